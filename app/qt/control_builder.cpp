// Building the controls: each kind's widget, set up and connected to the user's signals of its
// kind (textEdited, activated, clicked, the list box's pick), then what every control gets.
#include "app/qt/control_builder.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "app/qt/app_icon.h"
#include "app/qt/combo_widget.h"
#include "app/qt/field_edit.h"
#include "app/qt/field_selection.h"
#include "app/qt/label_fitting.h"
#include "app/qt/list_box_widget.h"
#include "app/qt/multi_line_edit.h"

template <typename Sender, typename Signal>
void ControlBuilder::Report(Sender* sender, Signal signal, int id, Notify code) {
    QObject::connect(sender, signal, m_dialog, [to = &m_listener, id, code] { to->Deliver(id, code); });
}

BuiltControl ControlBuilder::Build(const ControlTemplate& t, QRect rect) {
    if (t.kind != ControlKind::RadioButton) m_radios = nullptr;
    QWidget* w = nullptr;
    switch (t.kind) {
        case ControlKind::Edit: w = (t.style & kMultiLine) != 0 ? BuildMultiLineEdit(t) : BuildEdit(t); break;
        case ControlKind::RadioButton: w = BuildRadioButton(t); break;
        case ControlKind::ListBox: w = BuildListBox(t); break;
        case ControlKind::ComboBox: w = BuildComboBox(t, rect); break;
        case ControlKind::CheckBox: w = BuildCheckBox(t); break;
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: w = BuildPushButton(t); break;
        case ControlKind::GroupBox: w = BuildGroupBox(t); break;
        case ControlKind::Icon: w = BuildIcon(rect.size()); break;
        case ControlKind::Static: w = BuildStatic(t); break;
    }
    w->setGeometry(rect);
    if (t.id != IDC_STATIC) w->setObjectName(QString::number(t.id));
    if (QWidget* field = FieldOf(w)) DrawSelection(field, false);
    if (auto* button = qobject_cast<QPushButton*>(w)) FitLabel(button, m_dialog->font());
    if ((t.style & kHidden) != 0) w->setHidden(true);
    return {w, t.kind == ControlKind::RadioButton ? m_radios : nullptr};
}

QWidget* ControlBuilder::BuildEdit(const ControlTemplate& t) {
    auto* edit = new FieldEdit(m_dialog);
    Report(edit, &QLineEdit::textEdited, t.id, Notify::TextChanged);
    return edit;
}

QWidget* ControlBuilder::BuildMultiLineEdit(const ControlTemplate& t) {
    auto* edit = new MultiLineEdit(m_dialog);
    edit->setTabChangesFocus(true);  // Tab moves on, as in every dialog
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const bool scrolls = (t.style & kVScroll) != 0;
    edit->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (!scrolls) edit->document()->setDocumentMargin(1);
    // The edit reports where its text changed before it reports that it did.
    edit->SetChangeListener([to = &m_listener, id = t.id](int position, int removed, int added, bool known) {
        to->OnContentsChange(id, position, removed, added, known);
    });
    Report(edit, &QPlainTextEdit::textChanged, t.id, Notify::TextChanged);
    return edit;
}

QWidget* ControlBuilder::BuildRadioButton(const ControlTemplate& t) {
    auto* radio = new QRadioButton(QString::fromUtf8(t.label), m_dialog);
    if (m_radios == nullptr || (t.style & kGroup) != 0) {
        m_radios = new QButtonGroup(m_dialog);
        m_radios->setExclusive(true);
    }
    m_radios->addButton(radio);
    Report(radio, &QRadioButton::clicked, t.id, Notify::Clicked);
    return radio;
}

QWidget* ControlBuilder::BuildListBox(const ControlTemplate& t) {
    auto* list = new ListBoxWidget(m_dialog);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Report(list, &ListBoxWidget::picked, t.id, Notify::LinePicked);
    return list;
}

QWidget* ControlBuilder::BuildComboBox(const ControlTemplate& t, QRect& rect) {
    auto* combo = new ComboWidget(m_dialog);
    // The field takes exactly what is typed, so it has no completer. A combo box made editable
    // builds one over its whole list unless its field brings one along: the field gets an empty
    // stand-in for that moment, dropped as soon as it is in place.
    auto* typed = new QLineEdit(combo);
    {
        QCompleter standIn;
        typed->setCompleter(&standIn);
        combo->setLineEdit(typed);
        typed->setCompleter(nullptr);
    }
    combo->setInsertPolicy(QComboBox::NoInsert);  // Return never adds a line
    combo->setDuplicatesEnabled(true);
    QLineEdit* field = combo->lineEdit();
    // When the field loses focus Qt would choose the line matching its text and report it as a
    // pick; a rename typed into the field must stay a rename.
    QObject::disconnect(field, &QLineEdit::editingFinished, combo, nullptr);
    Report(field, &QLineEdit::textEdited, t.id, Notify::FieldTyped);
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), m_dialog, [to = &m_listener, combo, id = t.id](int) {
        SelectAllFromStart(combo->lineEdit());  // a picked line shows fully selected
        to->Deliver(id, Notify::LinePicked);
    });
    // The template height is the dropped-down list; the field is as tall as the font needs.
    int fieldHeight = std::min(rect.height(), combo->sizeHint().height());
    int rowHeight = std::max(1, combo->fontMetrics().height() + 2);
    combo->setMaxVisibleItems(std::max(3, (rect.height() - fieldHeight) / rowHeight));
    rect.setHeight(fieldHeight);
    return combo;
}

QWidget* ControlBuilder::BuildCheckBox(const ControlTemplate& t) {
    auto* check = new QCheckBox(QString::fromUtf8(t.label), m_dialog);
    Report(check, &QCheckBox::clicked, t.id, Notify::Clicked);
    return check;
}

QWidget* ControlBuilder::BuildPushButton(const ControlTemplate& t) {
    auto* button = new QPushButton(QString::fromUtf8(t.label), m_dialog);
    // No button answers Enter on its own: the dialog decides (QtHost::keyPressEvent).
    button->setAutoDefault(false);
    button->setDefault(false);
    Report(button, &QPushButton::clicked, t.id, Notify::Clicked);
    return button;
}

QWidget* ControlBuilder::BuildGroupBox(const ControlTemplate& t) {
    auto* frame = new QGroupBox(QString::fromUtf8(t.label), m_dialog);
    frame->lower();  // behind the controls it surrounds, so it never takes their clicks
    return frame;
}

QWidget* ControlBuilder::BuildIcon(QSize size) {
    auto* icon = new QLabel(m_dialog);
    icon->setPixmap(AppIcon().pixmap(size));
    return icon;
}

QWidget* ControlBuilder::BuildStatic(const ControlTemplate& t) {
    auto* text = new QLabel(QString::fromUtf8(t.label), m_dialog);
    text->setTextFormat(Qt::PlainText);
    return text;
}
