// The find box's lines, keys and picks; see unit_find_box.h.
#include "app/qt/unit_find_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <string>

#include "app/qt/qt_host.h"
#include "app/units_panel.h"
#include "resources/control_ids.h"
#include "resources/translate.h"
#include "units/constant_category.h"
#include "units/unit_search.h"

namespace {

// The controls the box covers: the whole units panel.
constexpr int kUnitsPanel[] = {IDC_CATEGORY_LIST, IDC_FROM_UNIT, IDC_FROM_VALUE, IDC_TO_UNIT, IDC_TO_VALUE};

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CUnitFindBox::CUnitFindBox(CQtHost& host, const CCategoryTable& table, CUnitsPanel& units)
    : QFrame(&host), m_host(host), m_table(table), m_units(units) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(QString::fromUtf8(Tr("Find a unit")));
    m_pText = new QLineEdit(this);
    m_pText->setObjectName(QString::number(IDC_FIND_TEXT));
    m_pText->setAccessibleName(QString::fromUtf8(Tr("Find a unit by name")));
    // TRANSLATORS: the search reads "to" and "in" between two unit names, in every language.
    m_pText->setPlaceholderText(QString::fromUtf8(Tr("Unit or constant, or 'mile to km'")));
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QString::number(IDC_FIND_LIST));
    m_pList->setAccessibleName(QString::fromUtf8(Tr("Units found")));
    m_pList->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_pText);
    layout->addWidget(m_pList);
    m_pText->installEventFilter(this);
    m_pList->installEventFilter(this);
    connect(m_pText, &QLineEdit::textChanged, this, [this] { Refresh(); });
    connect(m_pList, &QListWidget::itemActivated, this, [this] { PickCurrent(); });
    // A click elsewhere in the window leaves the box: it closes, and the focus stays where it went.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (isVisible() && now != nullptr && now->window() == window() && !isAncestorOf(now)) Close(false);
    });
    // In the keyboard order where the box stands: ahead of the category list.
    if (QWidget* category = m_host.Control(IDC_CATEGORY_LIST)) {
        QWidget* before = category->previousInFocusChain();
        if (before != nullptr && before != category) QWidget::setTabOrder(before, m_pText);
        QWidget::setTabOrder(m_pText, m_pList);
        QWidget::setTabOrder(m_pList, category);
    }
    hide();
}

void CUnitFindBox::Open() {
    if (!isVisible()) {
        QWidget* focus = QApplication::focusWidget();
        m_pReturnFocus = focus != nullptr && !isAncestorOf(focus) ? focus : nullptr;
    }
    PlaceOverUnitsPanel();
    Refresh();
    show();
    raise();
    m_pText->setFocus(Qt::ShortcutFocusReason);
    m_pText->selectAll();
}

void CUnitFindBox::PlaceOverUnitsPanel() {
    QRect area;
    for (int id : kUnitsPanel)
        if (QWidget* control = m_host.Control(id)) area = area.united(control->geometry());
    setGeometry(area);
}

void CUnitFindBox::AddLine(const QString& text, Line line) {
    m_pList->addItem(text);
    m_aLines.push_back(line);
}

void CUnitFindBox::Refresh() {
    m_pList->clear();
    m_aLines.clear();
    const std::string text = m_pText->text().toStdString();
    for (const UnitPair& pair : FindUnitPair(m_table, text)) {
        const CCategory& category = *m_table.Row(pair.category);
        // TRANSLATORS: a conversion the find box offers: from unit, to unit, category. The search
        // reads "to" and "in" between two unit names, so a line stays a search text with either.
        AddLine(QString::fromUtf8(FillText(Tr("%s to %s \u2014 %s"),
                                           {category.ShownItem(static_cast<size_t>(pair.from)),
                                            category.ShownItem(static_cast<size_t>(pair.to)), m_table.ShownName(pair.category)})
                                      .c_str()),
                {pair.category, pair.from, pair.to});
    }
    for (const UnitMatch& match : FindUnits(m_table, text)) {
        QString where = Utf8(m_table.ShownName(match.category));
        const std::string name = ShownMatchName(m_table, match);
        if (match.constant) {
            const auto& constants = static_cast<const CConstantCategory&>(*m_table.Row(match.category));
            if (match.heading >= 0 && static_cast<size_t>(match.heading) < constants.m_aHeadings.size())
                where += QStringLiteral(", ") + Utf8(constants.ShownHeading(static_cast<size_t>(match.heading)));
            AddLine(Utf8(name) + QStringLiteral(" \u2014 ") + where, {match.category, match.heading, match.position});
        } else {
            AddLine(Utf8(name) + QStringLiteral(" \u2014 ") + where, {match.category, match.position, -1});
        }
    }
    if (m_pList->count() > 0) m_pList->setCurrentRow(0);
}

void CUnitFindBox::PickCurrent() {
    const int row = m_pList->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= m_aLines.size()) return;
    const Line line = m_aLines[static_cast<size_t>(row)];
    Close(false);
    m_units.Pick(line.category, line.from, line.to);
    // The next step is a value for a unit, typed over the one shown; another constant for a constant.
    if (m_host.IsWindowVisible(IDC_FROM_VALUE)) {
        m_host.SetFocus(IDC_FROM_VALUE);
        m_host.SetSel(IDC_FROM_VALUE, 0, -1);
    } else {
        m_host.SetFocus(IDC_TO_UNIT);
    }
}

void CUnitFindBox::Close(bool restoreFocus) {
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (restoreFocus && hadFocus && m_pReturnFocus != nullptr) m_pReturnFocus->setFocus(Qt::OtherFocusReason);
}

bool CUnitFindBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QFrame::eventFilter(watched, event);
    switch (key->key()) {
        case Qt::Key_Escape:
            Close(true);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PickCurrent();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (watched == m_pText) {
                QApplication::sendEvent(m_pList, event);  // the list moves; the text keeps the focus
                return true;
            }
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}
