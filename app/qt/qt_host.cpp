// The window host on Qt widgets. Qt's own signals are never the notifications: every program
// write runs with the widget's signals blocked and delivers its notification itself, and user
// changes come only from the signals that Qt raises for user input (textEdited, activated,
// clicked, and the list box's own pick signal).
#include "app/qt/qt_host.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/qt/about_dlg.h"
#include "app/qt/app_icon.h"
#include "app/qt/dialog_units.h"
#include "app/qt/help_viewer.h"
#include "app/qt/qt_text.h"
#include "app/qt/settings_check.h"
#include "app/qt/window_place.h"

namespace {

// Names for screen readers and tests of the controls that carry no label of their own.
struct RoleName {
    int id;
    const char* name;
};
constexpr RoleName kRoleNames[] = {
    {IDC_DISPLAY, "Calculator display"},
    {IDC_CATEGORY_LIST, "Category"},
    {IDC_FROM_UNIT, "From unit"},
    {IDC_FROM_VALUE, "From value"},
    {IDC_TO_UNIT, "To unit"},
    {IDC_TO_VALUE, "To value"},
    {IDC_RESULT, "Result"},
    {IDC_EXPRESSION, "Expression"},
    {IDC_OPERAND, "Operand"},
    {IDC_MEMORY, "Memory"},
};

// What a screen reader says for a key whose label is a symbol or an abbreviation. Keys change
// their labels with the number mode, so the name follows the label; a few labels mean different
// things on different keys ("C" clears on the keypad and is a hex digit among the function keys).
struct KeyWord {
    int id;  // 0: any key with this label
    const char* label;
    const char* words;
};
constexpr KeyWord kKeyWords[] = {
    {IDC_KEY_CLEAR, "C", "clear"},
    {IDC_KEY_EXPONENT, "E", "exponent"},
    {0, "A", "hex digit A"},
    {0, "B", "hex digit B"},
    {0, "C", "hex digit C"},
    {0, "D", "hex digit D"},
    {0, "E", "hex digit E"},
    {0, "F", "hex digit F"},
    {0, ".", "decimal point"},
    {0, "=", "equals"},
    {0, "+", "plus"},
    {0, "-", "minus"},
    {0, "X", "multiply"},
    {0, "/", "divide"},
    {0, "CE", "clear entry"},
    {0, "+/-", "change sign"},
    {0, "MS", "memory store"},
    {0, "MR", "memory recall"},
    {0, "MC", "memory clear"},
    {0, "M+", "memory add"},
    {0, "M-", "memory subtract"},
    {0, "arc", "arc, inverse function"},
    {0, "sin", "sine"},
    {0, "cos", "cosine"},
    {0, "tan", "tangent"},
    {0, "ln", "natural logarithm"},
    {0, "log10", "logarithm to base 10"},
    {0, "exp", "exponential"},
    {0, "sqrt", "square root"},
    {0, "sgn", "sign"},
    {0, "abs", "absolute value"},
    {0, "and", "bitwise and"},
    {0, "or", "bitwise or"},
    {0, "xor", "bitwise exclusive or"},
    {0, "not", "bitwise not"},
    {0, "<<", "shift left"},
    {0, ">>", "shift right"},
};

QString KeyName(int id, const QString& label) {
    QString plain = label;
    plain.remove(QLatin1Char('&'));
    for (const KeyWord& k : kKeyWords)
        if ((k.id == 0 || k.id == id) && plain == QLatin1String(k.label)) return QString::fromLatin1(k.words);
    return plain;
}

// A control's name by its template line; a key's follows its label (KeyName).
QString RoleNameOf(int id, ControlKind kind, const char* templateLabel) {
    for (const RoleName& r : kRoleNames)
        if (r.id == id) return QString::fromLatin1(r.name);
    QString label = QString::fromUtf8(templateLabel);
    label.remove(QLatin1Char('&'));
    if (label.isEmpty() && kind == ControlKind::GroupBox) return QStringLiteral("Memory keys");
    return label;
}

// A field that the program writes and the user only reads (a disabled edit of the template):
// drawn on the window's background, as read-only fields are, but in the full text colour, so it
// stays legible; its text can still be selected and copied.
class CFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void initStyleOption(QStyleOptionFrame* option) const override {
        QLineEdit::initStyleOption(option);
        if (isReadOnly()) option->palette.setBrush(QPalette::Base, option->palette.window());
    }
};

void FitPopupWidth(QComboBox* combo);

// The unit combo boxes, a class of their own so that they get the accessible interface below.
// The drop-down list is fitted to its lines when it opens; until then nobody sees it.
class CComboWidget : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        FitPopupWidth(this);
        QComboBox::showPopup();
    }
};

// Qt's own interface for combo boxes names them by their current line on Linux and expects a
// label beside them to say what they are. These have no label: their name is their own.
class CComboAccessible : public QAccessibleWidget {
public:
    explicit CComboAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("activated(int)"));
    }
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Combo()->lineEdit() != nullptr ? Combo()->lineEdit()->text() : Combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return Combo()->lineEdit() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->lineEdit() != nullptr) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        if (child->object() == Combo()->view()) return 0;
        if (Combo()->lineEdit() != nullptr && child->object() == Combo()->lineEdit()) return 1;
        return -1;
    }
    QStringList actionNames() const override {
        return {showMenuAction(), pressAction()};
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) Combo()->showPopup();
    }
};

QAccessibleInterface* ComboAccessibleFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("CComboWidget") && object != nullptr && object->isWidgetType())
        return new CComboAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// Shows the whole text selected with its start in view: typing replaces it, and a long name
// shows its symbol rather than its end.
void SelectAllFromStart(QLineEdit* field) {
    int n = static_cast<int>(field->text().size());
    if (n == 0)
        field->setCursorPosition(0);
    else
        field->setSelection(n, -n);  // the caret ends at the start
}

// A selection is drawn only where the focus is; elsewhere it is kept but drawn as plain text,
// so that no two fields look active at once.
void DrawSelection(QWidget* field, bool draw) {
    if (draw) {
        if (field->testAttribute(Qt::WA_SetPalette)) field->setPalette(QPalette());
        return;
    }
    QWidget* parent = field->parentWidget();
    QPalette natural = parent != nullptr ? parent->palette() : QApplication::palette();
    QPalette quiet;
    quiet.setBrush(QPalette::Highlight, natural.brush(QPalette::Base));
    quiet.setBrush(QPalette::HighlightedText, natural.brush(QPalette::Text));
    field->setPalette(quiet);
}

bool IsField(QObject* o) { return qobject_cast<QLineEdit*>(o) != nullptr || qobject_cast<QPlainTextEdit*>(o) != nullptr; }

// The widget that draws the text of a control with a text field, or nullptr. An editable combo
// box keeps the focus itself and hands its focus events to its field directly.
QWidget* FieldOf(QObject* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    if (IsField(control) && qobject_cast<QComboBox*>(static_cast<QWidget*>(control)->parentWidget()) == nullptr)
        return static_cast<QWidget*>(control);
    return nullptr;
}

// Labels are fixed by the template and button widths by dialog units; a label wider than its
// button ("log10") gets a smaller font rather than touching the button's edges.
void FitLabel(QPushButton* button, const QFont& base) {
    int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    int room = button->width() - 2 * (frame + 2);
    QFont font = base;
    const QString text = button->text().remove(QLatin1Char('&'));
    // Shaping a label costs a hundred times more than adding up its letters' widths, which is
    // what shaping gives but for kerning: a label whose letters fit with a pixel to spare for
    // that fits, and only the others are shaped.
    {
        QFontMetricsF metrics(font);
        qreal letters = 0;
        for (QChar c : text) letters += metrics.horizontalAdvance(c);
        if (std::ceil(letters) + 1 <= room) {
            if (button->testAttribute(Qt::WA_SetFont)) button->setFont(QFont());
            return;
        }
    }
    // The label takes the largest of the sizes 0.5 pt apart, down from the base size, at which it
    // fits. Every size measured loads a font that is kept, so rather than measuring each size on the
    // way down, the size is scaled from the base width, and only a scaled size that turns out too
    // wide for the key is stepped down from.
    qreal size = font.pointSizeF();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (size > 4 && width > room) {
        // Fonts are drawn at whole pixel sizes, so widths go with those rather than with points.
        const qreal pixelsPerPoint = button->logicalDpiY() / 72.0;
        const auto pixels = [&](qreal points) { return std::max(1, qRound(points * pixelsPerPoint)); };
        const qreal perPixel = qreal(width) / pixels(size);
        qreal guess = size - 0.5;
        // A pixel of slack for rounding and hinting: a guess too large only costs one more step.
        while (guess > 4 && perPixel * pixels(guess) > room + 1) guess -= 0.5;
        size = guess;
        font.setPointSizeF(size);
        while (size > 4 && QFontMetrics(font).horizontalAdvance(text) > room) {
            size -= 0.5;
            font.setPointSizeF(size);
        }
    }
    if (font == base) {
        if (button->testAttribute(Qt::WA_SetFont)) button->setFont(QFont());
    } else {
        button->setFont(font);
    }
}

// The drop-down list is as wide as its longest line, so no name is cut in the middle.
void FitPopupWidth(QComboBox* combo) {
    combo->view()->setTextElideMode(Qt::ElideRight);
    QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    int chrome = 2 * combo->view()->frameWidth() + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo) +
                 4 * combo->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, combo) + metrics.averageCharWidth() * 2;
    combo->view()->setMinimumWidth(std::max(combo->width(), widest + chrome));
}

// The list box reports picks made by mouse or keyboard; a program selection raises nothing.
// A click on the line already chosen is a pick too, as the memory host's UserPick is.
class CListBoxWidget : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

    int SelectedRow() const {
        const QList<QListWidgetItem*> items = selectedItems();
        return items.isEmpty() ? -1 : row(items.first());
    }

signals:
    void picked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QListWidget::mousePressEvent(event);
        QListWidgetItem* it = itemAt(event->position().toPoint());
        if (it != nullptr && it->isSelected()) emit picked();
    }
    void keyPressEvent(QKeyEvent* event) override {
        int before = SelectedRow();
        QListWidget::keyPressEvent(event);
        if (SelectedRow() != before && SelectedRow() >= 0) emit picked();
    }
};

int Clamp32(qsizetype n) { return static_cast<int>(std::min<qsizetype>(n, std::numeric_limits<int>::max())); }

// A text whose program form has one byte per Qt character at the same position: ASCII without
// line breaks (a document shows its paragraph ends as U+2029, beyond ASCII too).
bool IsPlainAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c != u'\n' && c != u'\r'; });
}
bool IsPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\n' && c != '\r'; });
}

int DocumentLength(const QPlainTextEdit* edit) { return edit->document()->characterCount() - 1; }

// Characters start to end of a document, without reading the rest of it.
QString DocumentRange(const QPlainTextEdit* edit, int start, int end) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

}  // namespace

CQtHost::CQtHost(const DialogTemplate* dialog, QString applicationName, QWidget* parent)
    : QDialog(parent), m_strApplicationName(std::move(applicationName)) {
    if (dialog == nullptr) dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    setObjectName(QString::number(dialog->id));
    setWindowTitle(QString::fromUtf8(dialog->caption));
    // Title bar, system menu and fixed frame: no minimise, maximise or context-help buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    m_fnMessage = [this](const Message& m) {
        // The engine's plain boxes have no owner of their own; they go over the main window, so
        // that no window manager puts them behind it or far from it.
        QWidget* owner = m.plain ? this : (QApplication::activeWindow() ? QApplication::activeWindow() : this);
        QMessageBox box(m.plain ? QMessageBox::NoIcon : QMessageBox::Warning, QString::fromStdString(m.caption),
                        QString::fromStdString(m.text), QMessageBox::Ok, owner);
        box.setTextFormat(Qt::PlainText);  // engine texts may hold "<" and must not turn into markup
        if (m.plain) box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    };
    m_fnBeep = [](BeepKind) { QApplication::beep(); };
    static const bool factory = [] {
        QAccessible::installFactory(ComboAccessibleFactory);
        return true;
    }();
    (void)factory;
    BuildControls(*dialog);
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive()) NameControls();
}

// The dialog object may already be gone when the window is: no event from here.
CQtHost::~CQtHost() {
    QAccessible::removeActivationObserver(this);
    m_pEvents = nullptr;
}

void CQtHost::accessibilityActiveChanged(bool active) {
    if (active) NameControls();
}

void CQtHost::NameControls() {
    if (m_bNamed) return;
    m_bNamed = true;
    for (const Entry& e : m_aControls) {
        // A key is named by the label it shows now, which follows the number mode.
        auto* push = qobject_cast<QPushButton*>(e.widget);
        const QString name = push != nullptr ? KeyName(e.id, push->text()) : RoleNameOf(e.id, e.kind, e.label);
        e.widget->setAccessibleName(name);
        if (auto* combo = qobject_cast<QComboBox*>(e.widget)) {
            combo->lineEdit()->setAccessibleName(name + QStringLiteral(" field"));
            combo->view()->setAccessibleName(name + QStringLiteral(" list"));
        }
    }
}

void CQtHost::BuildControls(const DialogTemplate& dialog) {
    CDialogUnits du(font());
    setFixedSize(du.Size(dialog.cx, dialog.cy));

    QButtonGroup* radios = nullptr;
    QWidget* previousFocusable = nullptr;
    for (const ControlTemplate& t : dialog.controls) {
        Entry e;
        e.label = t.label;
        e.id = t.id;
        e.kind = t.kind;
        e.style = t.style;
        QString label = QString::fromUtf8(t.label);
        QRect rect = du.Rect(t.x, t.y, t.cx, t.cy);
        if (t.kind != ControlKind::RadioButton) radios = nullptr;

        switch (t.kind) {
            case ControlKind::Edit:
                if ((t.style & kMultiLine) != 0) {
                    auto* edit = new QPlainTextEdit(this);
                    edit->setTabChangesFocus(true);  // Tab moves on, as in every dialog
                    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    edit->setVerticalScrollBarPolicy((t.style & kVScroll) != 0 ? Qt::ScrollBarAlwaysOn
                                                                                : Qt::ScrollBarAlwaysOff);
                    if ((t.style & kVScroll) == 0) edit->document()->setDocumentMargin(1);
                    // The document reports where it changed before the edit reports that it did.
                    connect(edit->document(), &QTextDocument::contentsChange, this,
                            [this, id = t.id](int position, int removed, int added) { OnContentsChange(id, position, removed, added); });
                    connect(edit, &QPlainTextEdit::textChanged, this, [this, id = t.id] { Deliver(id, Notify::TextChanged); });
                    e.widget = edit;
                } else {
                    auto* edit = new CFieldEdit(this);
                    connect(edit, &QLineEdit::textEdited, this, [this, id = t.id] { Deliver(id, Notify::TextChanged); });
                    e.widget = edit;
                }
                break;
            case ControlKind::RadioButton: {
                auto* radio = new QRadioButton(label, this);
                if (radios == nullptr || (t.style & kGroup) != 0) {
                    radios = new QButtonGroup(this);
                    radios->setExclusive(true);
                }
                radios->addButton(radio);
                e.group = radios;
                connect(radio, &QRadioButton::clicked, this, [this, id = t.id] { Deliver(id, Notify::Clicked); });
                e.widget = radio;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new CListBoxWidget(this);
                list->setSelectionMode(QAbstractItemView::SingleSelection);
                list->setUniformItemSizes(true);
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                connect(list, &CListBoxWidget::picked, this, [this, id = t.id] { Deliver(id, Notify::SelChange); });
                e.widget = list;
                break;
            }
            case ControlKind::ComboBox: {
                auto* combo = new CComboWidget(this);
                // The field takes exactly what is typed, so it has no completer. A combo box made
                // editable builds one over its whole list unless its field brings one along: the
                // field gets an empty stand-in for that moment, dropped as soon as it is in place.
                auto* typed = new QLineEdit(combo);
                {
                    QCompleter standIn;
                    typed->setCompleter(&standIn);
                    combo->setLineEdit(typed);
                    typed->setCompleter(nullptr);
                }
                combo->setInsertPolicy(QComboBox::NoInsert);      // Return never adds a line
                combo->setDuplicatesEnabled(true);
                QLineEdit* field = combo->lineEdit();
                // When the field loses focus Qt would choose the line matching its text and report
                // it as a pick; a rename typed into the field must stay a rename.
                disconnect(field, &QLineEdit::editingFinished, combo, nullptr);
                connect(field, &QLineEdit::textEdited, this, [this, id = t.id] { Deliver(id, Notify::EditChange); });
                connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, id = t.id](int) {
                    SelectAllFromStart(combo->lineEdit());  // a picked line shows fully selected
                    Deliver(id, Notify::SelChange);
                });
                // The template height is the dropped-down list; the field is as tall as the font needs.
                int fieldHeight = std::min(rect.height(), combo->sizeHint().height());
                int rowHeight = std::max(1, combo->fontMetrics().height() + 2);
                combo->setMaxVisibleItems(std::max(3, (rect.height() - fieldHeight) / rowHeight));
                rect.setHeight(fieldHeight);
                e.widget = combo;
                break;
            }
            case ControlKind::CheckBox: {
                auto* check = new QCheckBox(label, this);
                connect(check, &QCheckBox::clicked, this, [this, id = t.id] { Deliver(id, Notify::Clicked); });
                e.widget = check;
                break;
            }
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: {
                auto* button = new QPushButton(label, this);
                // No button answers Enter on its own: the dialog decides (see keyPressEvent).
                button->setAutoDefault(false);
                button->setDefault(false);
                connect(button, &QPushButton::clicked, this, [this, id = t.id] { Deliver(id, Notify::Clicked); });
                e.widget = button;
                break;
            }
            case ControlKind::GroupBox:
                e.widget = new QGroupBox(label, this);
                break;
            case ControlKind::Icon: {
                auto* icon = new QLabel(this);
                icon->setPixmap(AppIcon().pixmap(rect.size()));
                e.widget = icon;
                break;
            }
            case ControlKind::Static: {
                auto* text = new QLabel(label, this);
                text->setTextFormat(Qt::PlainText);
                e.widget = text;
                break;
            }
        }

        e.widget->setGeometry(rect);
        if (t.id != IDC_STATIC) e.widget->setObjectName(QString::number(t.id));
        if (QWidget* field = FieldOf(e.widget)) DrawSelection(field, false);
        if (auto* button = qobject_cast<QPushButton*>(e.widget)) FitLabel(button, font());
        if ((t.style & kHidden) != 0) e.widget->setHidden(true);
        if ((t.style & kDisabled) != 0) EnableControl(e, false);
        // Frames sit behind the controls they surround, so they never take their clicks.
        if (t.kind == ControlKind::GroupBox) e.widget->lower();
        if (t.kind != ControlKind::GroupBox && t.kind != ControlKind::Static && t.kind != ControlKind::Icon) {
            e.widget->installEventFilter(this);
            if (t.kind == ControlKind::ComboBox) static_cast<QComboBox*>(e.widget)->lineEdit()->installEventFilter(this);
            if (previousFocusable != nullptr) setTabOrder(previousFocusable, e.widget);
            previousFocusable = e.widget;
        }
        if (t.id != IDC_STATIC) m_mapIndex[t.id] = m_aControls.size();
        m_aControls.push_back(e);
    }
}

CQtHost::Entry* CQtHost::Find(int id) {
    auto it = m_mapIndex.find(id);
    return it == m_mapIndex.end() ? nullptr : &m_aControls[it->second];
}

QWidget* CQtHost::Control(int id) const {
    auto it = m_mapIndex.find(id);
    return it == m_mapIndex.end() ? nullptr : m_aControls[it->second].widget;
}

void CQtHost::Deliver(int id, Notify code) {
    if (m_pEvents != nullptr && !m_bDestroyed) m_pEvents->OnNotify(id, code);
}

bool CQtHost::ControlEnabled(const Entry& e) {
    if (auto* field = qobject_cast<CFieldEdit*>(e.widget); field != nullptr && field->isReadOnly()) return false;
    return e.widget->isEnabled();
}

void CQtHost::EnableControl(Entry& e, bool enable) {
    // A disabled single-line edit stays readable: read-only and out of the tab order, but its
    // text can be selected with the mouse and copied.
    if (auto* field = qobject_cast<CFieldEdit*>(e.widget)) {
        field->setReadOnly(!enable);
        field->setFocusPolicy(enable ? Qt::StrongFocus : Qt::ClickFocus);
        if (!enable && field->hasFocus()) focusNextChild();
        return;
    }
    e.widget->setEnabled(enable);
}

bool CQtHost::TakesFocus(const Entry& e) const {
    if (e.id == IDC_STATIC || e.widget->isHidden() || !ControlEnabled(e)) return false;
    return e.kind != ControlKind::GroupBox && e.kind != ControlKind::Static && e.kind != ControlKind::Icon;
}

// --- life cycle ---

void CQtHost::Create() {
    if (m_bCreated) return;
    m_bCreated = true;
    bool focusFirst = m_pEvents == nullptr || m_pEvents->OnInitDialog();
    if (focusFirst) {
        for (const Entry& e : m_aControls) {
            if (TakesFocus(e)) {
                e.widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

int CQtHost::Run() {
    Create();
    if (!m_bEnded) exec();
    Destroy();
    return m_nEndResult;
}

void CQtHost::Destroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    if (m_pEvents != nullptr) m_pEvents->OnDestroy();
    m_pEvents = nullptr;
}

void CQtHost::EndDialog(int result) {
    m_bEnded = true;
    m_nEndResult = result;
    done(result);
}

void CQtHost::accept() {
    if (m_pEvents != nullptr) m_pEvents->OnCommand(IDOK);
}

void CQtHost::reject() {
    if (m_pEvents != nullptr)
        m_pEvents->OnCommand(IDCANCEL);
    else
        EndDialog(IDCANCEL);
}

void CQtHost::closeEvent(QCloseEvent* event) {
    if (!m_bEnded && m_pEvents != nullptr) m_pEvents->OnClose();
    if (m_bEnded || m_pEvents == nullptr)
        event->accept();
    else
        event->ignore();
}

// --- keys ---

bool CQtHost::eventFilter(QObject* watched, QEvent* event) {
    if (QWidget* field = FieldOf(watched)) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            DrawSelection(field, event->type() == QEvent::FocusIn);
        else if (event->type() == QEvent::PaletteChange && !static_cast<QWidget*>(watched)->hasFocus())
            DrawSelection(field, false);  // the quiet colours follow a new palette
    }
    // Installed on the controls only: a key seen here is at its first stop, before the control.
    if (event->type() == QEvent::KeyPress && m_pEvents != nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            m_pEvents->OnHelpInfo();
            return true;
        }
        Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        bool letter = (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) || (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9);
        if (letter && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
            int command = m_pEvents->TranslateAccelerator(static_cast<char>(key->key()), mods == Qt::ControlModifier);
            if (command != 0) {
                m_pEvents->OnCommand(command);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CQtHost::keyPressEvent(QKeyEvent* event) {
    if (m_pEvents == nullptr) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Keys come here when no control took them. With no control focused, the dialog is their
    // first stop, and the accelerators and F1 are looked up here instead of in eventFilter.
    QWidget* focus = focusWidget();
    bool firstStop = focus == nullptr || focus == this;
    if (firstStop && eventFilter(this, event)) return;
    Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (mods != Qt::NoModifier) break;
            if (auto* button = qobject_cast<QPushButton*>(focus); button != nullptr && button->isEnabled()) {
                button->click();
            } else {
                m_pEvents->OnCommand(IDOK);
            }
            return;
        case Qt::Key_Escape:
            if (mods != Qt::NoModifier) break;
            m_pEvents->OnCommand(IDCANCEL);
            return;
        default:
            break;
    }
    event->ignore();
}

// --- the About item's home: the window's context menu ---

QMenu* CQtHost::CreateWindowMenu(QWidget* parent) {
    bool any = std::any_of(m_aMenu.begin(), m_aMenu.end(), [](const auto& item) { return item.first != 0; });
    if (!any) return nullptr;
    auto* menu = new QMenu(parent);
    for (const auto& [command, text] : m_aMenu) {
        if (command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(text));
        connect(action, &QAction::triggered, this, [this, command = command] {
            if (m_pEvents != nullptr) m_pEvents->OnSysCommand(command);
        });
    }
    return menu;
}

void CQtHost::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateWindowMenu(this);
    if (menu == nullptr) {
        event->ignore();
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void CQtHost::AppendSystemMenuSeparator() { m_aMenu.emplace_back(0, std::string()); }

void CQtHost::AppendSystemMenuItem(int command, std::string_view text) {
    if (command != 0) m_aMenu.emplace_back(command, std::string(text));
}

// --- texts ---

std::string CQtHost::FieldText(const Entry& e) const {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(e.widget)) return FromQtText(plain->toPlainText(), true);
    if (auto* line = qobject_cast<QLineEdit*>(e.widget)) return line->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(e.widget)) return combo->lineEdit()->text().toStdString();
    return {};
}

void CQtHost::SetWindowText(int id, std::string_view text) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    QWidget* w = e->widget;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        // One change of the whole text, in the program's positions, whatever the text holds.
        const int before = e->ascii ? DocumentLength(plain) : Clamp32(static_cast<qsizetype>(FieldText(*e).size()));
        {
            QSignalBlocker block(plain);  // setPlainText would notify by itself, even for the same text
            m_nWholeWrite = id;
            plain->setPlainText(ToQtText(text, true));
            m_nWholeWrite = 0;
        }
        e->qtLength = DocumentLength(plain);
        e->ascii = IsPlainAscii(text);
        const int after = e->ascii ? e->qtLength : Clamp32(static_cast<qsizetype>(FieldText(*e).size()));
        e->change = {e->change.serial + 1, 0, before, after, true};
        Deliver(id, Notify::TextChanged);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        {
            QSignalBlocker block(line);  // setText with the same text would not notify at all
            line->setText(ToQtText(text, false));
            line->setCursorPosition(0);
        }
        Deliver(id, Notify::TextChanged);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QSignalBlocker block(combo->lineEdit());
        combo->lineEdit()->setText(ToQtText(text, false));
        combo->lineEdit()->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(ToQtText(text, false));
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            if (m_bNamed) push->setAccessibleName(KeyName(id, push->text()));
            FitLabel(push, font());
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(ToQtText(text, false));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(ToQtText(text, false));
    }
}

std::string CQtHost::GetWindowText(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return {};
    QWidget* w = e->widget;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
    return FieldText(*e);
}

void CQtHost::OnContentsChange(int id, int position, int removed, int added) {
    Entry* e = Find(id);
    if (e == nullptr || id == m_nWholeWrite) return;  // SetWindowText records its change itself
    auto* plain = qobject_cast<QPlainTextEdit*>(e->widget);
    if (plain == nullptr) return;
    const int before = e->qtLength;
    const int after = DocumentLength(plain);
    e->qtLength = after;
    // A change that reaches the end of the text can count the document's closing paragraph end
    // as removed and added again; past the text nothing changed.
    if (const int beyond = position + removed - before; beyond > 0) {
        removed -= beyond;
        added -= beyond;
    }
    TextChange change{e->change.serial + 1, position, removed, added, false};
    if (position >= 0 && removed >= 0 && added >= 0 && before - removed + added == after) {
        if (e->ascii) e->ascii = IsPlainAscii(DocumentRange(plain, position, position + added));
        change.known = e->ascii;
    } else {
        e->ascii = IsPlainAscii(plain->toPlainText());  // a report that does not add up tells nothing
    }
    e->change = change;
}

int CQtHost::GetWindowTextLength(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return 0;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(e->widget); plain != nullptr && e->ascii) return DocumentLength(plain);
    return Clamp32(static_cast<qsizetype>(GetWindowText(id).size()));
}

std::string CQtHost::GetTextRange(int id, int start, int end) {
    Entry* e = Find(id);
    if (e == nullptr) return {};
    if (auto* plain = qobject_cast<QPlainTextEdit*>(e->widget); plain != nullptr && e->ascii) {
        const int len = DocumentLength(plain);
        start = std::clamp(start, 0, len);
        end = std::clamp(end, start, len);
        return DocumentRange(plain, start, end).toStdString();
    }
    const std::string text = GetWindowText(id);
    const int len = Clamp32(static_cast<qsizetype>(text.size()));
    start = std::clamp(start, 0, len);
    end = std::clamp(end, start, len);
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

TextChange CQtHost::GetLastTextChange(int id) {
    Entry* e = Find(id);
    if (e == nullptr || qobject_cast<QPlainTextEdit*>(e->widget) == nullptr) return {};
    return e->change;
}

void CQtHost::SetSel(int id, int start, int end) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(e->widget); plain != nullptr && e->ascii) {
        // Positions are the document's own: no need to read the text.
        const int len = DocumentLength(plain);
        QTextCursor c = plain->textCursor();
        if (start < 0) {  // no selection: the caret stays where the selection ended
            start = end = c.selectionEnd();
        } else {
            if (end < 0 || end > len) end = len;
            start = std::min(start, len);
            if (start > end) std::swap(start, end);
        }
        QSignalBlocker block(plain);
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        plain->setTextCursor(c);
        return;
    }
    std::string text = FieldText(*e);
    bool multi = MultiLine(*e);
    int len = Clamp32(static_cast<qsizetype>(text.size()));
    int s = 0, t = 0;
    GetSel(id, s, t);
    if (start < 0) {  // no selection: the caret stays where the selection ended
        start = end = t;
    } else {
        if (end < 0 || end > len) end = len;
        start = std::min(start, len);
        if (start > end) std::swap(start, end);
    }
    int qs = QtPosFromPort(text, start, multi), qe = QtPosFromPort(text, end, multi);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(e->widget)) {
        QSignalBlocker block(plain);
        QTextCursor c = plain->textCursor();
        c.setPosition(qs);
        c.setPosition(qe, QTextCursor::KeepAnchor);
        plain->setTextCursor(c);
        return;
    }
    QLineEdit* line = qobject_cast<QLineEdit*>(e->widget);
    if (line == nullptr) {
        if (auto* combo = qobject_cast<QComboBox*>(e->widget)) line = combo->lineEdit();
    }
    if (line == nullptr) return;
    QSignalBlocker block(line);
    if (qs == qe) {
        line->deselect();
        line->setCursorPosition(qs);
    } else {
        line->setSelection(qs, qe - qs);
    }
}

void CQtHost::GetSel(int id, int& start, int& end) {
    start = end = 0;
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(e->widget)) {
        QTextCursor c = plain->textCursor();
        if (e->ascii) {
            start = c.selectionStart();
            end = c.selectionEnd();
            return;
        }
        QString text = plain->toPlainText();
        start = PortPosFromQt(text, c.selectionStart(), true);
        end = PortPosFromQt(text, c.selectionEnd(), true);
        return;
    }
    QLineEdit* line = qobject_cast<QLineEdit*>(e->widget);
    if (line == nullptr) {
        if (auto* combo = qobject_cast<QComboBox*>(e->widget)) line = combo->lineEdit();
    }
    if (line == nullptr) return;
    int qs = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    int qe = line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
    start = PortPosFromQt(line->text(), qs, false);
    end = PortPosFromQt(line->text(), qe, false);
}

void CQtHost::ReplaceSel(int id, std::string_view text) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(e->widget)) {
        {
            QSignalBlocker block(plain);
            QTextCursor c = plain->textCursor();
            c.insertText(ToQtText(text, true));
            plain->setTextCursor(c);
        }
        Deliver(id, Notify::TextChanged);
    } else if (auto* line = qobject_cast<QLineEdit*>(e->widget)) {
        {
            QSignalBlocker block(line);
            line->insert(ToQtText(text, false));
        }
        Deliver(id, Notify::TextChanged);
    } else if (auto* combo = qobject_cast<QComboBox*>(e->widget)) {
        QSignalBlocker block(combo->lineEdit());
        combo->lineEdit()->insert(ToQtText(text, false));
    }
}

void CQtHost::ScrollCaret(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(e->widget)) plain->ensureCursorVisible();
}

// --- lines of list and combo boxes ---

namespace {

// Program changes to a combo box's lines leave its choice and its field as they were, the way
// the in-memory host does; Qt would choose the first line of an empty box by itself.
class CComboKeeper {
public:
    explicit CComboKeeper(QComboBox* combo)
        : m_pCombo(combo), m_block(combo), m_fieldBlock(combo->lineEdit()), m_strText(combo->lineEdit()->text()),
          m_nCursor(combo->lineEdit()->cursorPosition()), m_nSelStart(combo->lineEdit()->selectionStart()),
          m_nSelLength(combo->lineEdit()->selectionLength()) {}
    void Restore(int current) {
        if (m_pCombo->currentIndex() != current) m_pCombo->setCurrentIndex(current);
        QLineEdit* field = m_pCombo->lineEdit();
        if (field->text() != m_strText) field->setText(m_strText);
        if (m_nSelStart >= 0 && m_nSelLength > 0)
            field->setSelection(m_nSelStart, m_nSelLength);
        else
            field->setCursorPosition(m_nCursor);
    }

private:
    QComboBox* m_pCombo;
    QSignalBlocker m_block;
    QSignalBlocker m_fieldBlock;
    QString m_strText;
    int m_nCursor, m_nSelStart, m_nSelLength;
};

}  // namespace

void CQtHost::ResetContent(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* list = qobject_cast<QListWidget*>(e->widget)) {
        QSignalBlocker block(list);
        list->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(e->widget)) {
        QSignalBlocker block(combo);
        QSignalBlocker fieldBlock(combo->lineEdit());
        combo->clear();
        combo->lineEdit()->clear();
    }
}

int CQtHost::AddString(int id, std::string_view text) { return InsertString(id, -1, text); }

int CQtHost::InsertString(int id, int index, std::string_view text) {
    Entry* e = Find(id);
    if (e == nullptr) return -1;
    QString item = ToQtText(text, false);
    if (auto* list = qobject_cast<QListWidget*>(e->widget)) {
        int count = list->count();
        if (index < 0) index = count;
        if (index > count) return -1;
        QSignalBlocker block(list);
        list->insertItem(index, item);
        return index;
    }
    if (auto* combo = qobject_cast<QComboBox*>(e->widget)) {
        int count = combo->count();
        if (index < 0) index = count;
        if (index > count) return -1;
        int current = combo->currentIndex();
        if (current >= index) ++current;
        CComboKeeper keep(combo);
        combo->insertItem(index, item);
        keep.Restore(current);
        return index;
    }
    return -1;
}

int CQtHost::DeleteString(int id, int index) {
    Entry* e = Find(id);
    if (e == nullptr) return -1;
    if (auto* list = qobject_cast<QListWidget*>(e->widget)) {
        if (index < 0 || index >= list->count()) return -1;
        QSignalBlocker block(list);
        delete list->takeItem(index);
        return list->count();
    }
    if (auto* combo = qobject_cast<QComboBox*>(e->widget)) {
        if (index < 0 || index >= combo->count()) return -1;
        int current = combo->currentIndex();
        if (current == index)
            current = -1;  // the field keeps its text
        else if (current > index)
            --current;
        CComboKeeper keep(combo);
        combo->removeItem(index);
        keep.Restore(current);
        return combo->count();
    }
    return -1;
}

int CQtHost::GetCount(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return -1;
    if (auto* list = qobject_cast<QListWidget*>(e->widget)) return list->count();
    if (auto* combo = qobject_cast<QComboBox*>(e->widget)) return combo->count();
    return -1;
}

std::string CQtHost::GetItemText(int id, int index) {
    Entry* e = Find(id);
    if (e == nullptr) return {};
    if (auto* list = qobject_cast<QListWidget*>(e->widget)) {
        QListWidgetItem* it = list->item(index);
        return it != nullptr ? it->text().toStdString() : std::string();
    }
    if (auto* combo = qobject_cast<QComboBox*>(e->widget)) {
        if (index < 0 || index >= combo->count()) return {};
        return combo->itemText(index).toStdString();
    }
    return {};
}

int CQtHost::SetCurSel(int id, int index) {
    Entry* e = Find(id);
    if (e == nullptr) return -1;
    if (auto* list = qobject_cast<QListWidget*>(e->widget)) {
        QSignalBlocker block(list);
        QSignalBlocker modelBlock(list->selectionModel());
        if (index < 0 || index >= list->count()) {
            list->clearSelection();
            list->setCurrentItem(nullptr);
            return -1;
        }
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(index));
        return index;
    }
    if (auto* combo = qobject_cast<QComboBox*>(e->widget)) {
        QSignalBlocker block(combo);
        QSignalBlocker fieldBlock(combo->lineEdit());
        if (index < 0 || index >= combo->count()) {
            combo->setCurrentIndex(-1);
            combo->lineEdit()->clear();
            return -1;
        }
        combo->setCurrentIndex(index);
        combo->lineEdit()->setText(combo->itemText(index));  // the field shows the line, all selected
        SelectAllFromStart(combo->lineEdit());
        return index;
    }
    return -1;
}

int CQtHost::GetCurSel(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return -1;
    if (auto* list = qobject_cast<CListBoxWidget*>(e->widget)) return list->SelectedRow();
    if (auto* combo = qobject_cast<QComboBox*>(e->widget)) return combo->currentIndex();
    return -1;
}

// --- buttons and state ---

int CQtHost::GetCheck(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return 0;
    auto* button = qobject_cast<QAbstractButton*>(e->widget);
    return button != nullptr && button->isCheckable() && button->isChecked() ? 1 : 0;
}

void CQtHost::SetCheck(int id, int state) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    auto* button = qobject_cast<QAbstractButton*>(e->widget);
    if (button == nullptr || !button->isCheckable()) return;
    QSignalBlocker block(button);
    // A program check touches this button only, and may clear the checked radio of the group,
    // which an exclusive group would refuse.
    if (e->group != nullptr) e->group->setExclusive(false);
    button->setChecked(state != 0);
    if (e->group != nullptr) e->group->setExclusive(true);
}

void CQtHost::ShowWindow(int id, bool show) {
    if (Entry* e = Find(id)) e->widget->setHidden(!show);
}

void CQtHost::EnableWindow(int id, bool enable) {
    if (Entry* e = Find(id)) EnableControl(*e, enable);
}

bool CQtHost::IsWindowVisible(int id) {
    Entry* e = Find(id);
    return e != nullptr && !e->widget->isHidden();
}

bool CQtHost::IsWindowEnabled(int id) {
    Entry* e = Find(id);
    return e != nullptr && ControlEnabled(*e);
}

void CQtHost::SetFocus(int id) {
    Entry* e = Find(id);
    if (e != nullptr && TakesFocus(*e)) e->widget->setFocus(Qt::OtherFocusReason);
}

// --- messages, strings, settings ---

void CQtHost::MessageBox(std::string_view text) {
    RunDeferred();  // a box ahead of the window's first paint finds the icons in place
    if (m_fnMessage) m_fnMessage({std::string(text), m_strApplicationName.toStdString(), false});
}

void CQtHost::PlainMessageBox(std::string_view text, std::string_view caption) {
    RunDeferred();
    if (m_fnMessage) m_fnMessage({std::string(text), std::string(caption), true});
}

void CQtHost::MessageBeep(BeepKind kind) {
    if (m_fnBeep) m_fnBeep(kind);
}

std::string CQtHost::LoadString(int id) {
    auto it = m_mapStrings.find(id);
    if (it != m_mapStrings.end()) return it->second;
    return LoadResourceString(id);
}

QSettings& CQtHost::Settings() {
    if (!m_pSettings) m_pSettings = std::make_unique<QSettings>(m_strOrganization, m_strApplicationName);
    return *m_pSettings;
}

int CQtHost::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) {
    QString key = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + QLatin1Char('/') +
                  QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    QVariant value = Settings().value(key);
    if (!value.isValid()) return defaultValue;
    // A store that cannot be read or holds something else than a 32-bit integer reads as missing.
    bool ok = false;
    qlonglong n = value.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

void CQtHost::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    QString key = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + QLatin1Char('/') +
                  QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    Settings().setValue(key, value);
    Settings().sync();
    if (Settings().status() != QSettings::NoError) ReportSettingsFailure(Settings());
}

bool CQtHost::PlacesItsWindows() {
    // Under Wayland the compositor alone decides where windows go; a client is never told.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

WindowPos CQtHost::GetWindowPos() {
    if (!PlacesItsWindows()) return m_posRequested;  // what was stored stays stored
    QPoint p = frameGeometry().topLeft();
    return {p.x(), p.y()};
}

void CQtHost::MoveWindow(int x, int y) {
    m_posRequested = {x, y};
    if (!PlacesItsWindows()) return;
    // Far beyond any screen, and small enough that the rectangles below cannot overflow.
    constexpr int kFar = 1 << 24;
    QPoint corner(std::clamp(x, -kFar, kFar), std::clamp(y, -kFar, kFar));
    int title = std::max(frameGeometry().height() - height(), style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens.append(screen->geometry());
    move(PlaceOnScreens(QRect(corner, QSize(frameGeometry().width(), height() + title)), title, screens));
}

void CQtHost::SetIcon(int iconId) {
    // Every size of the icon is decoded (and on X11 converted for the window manager) when it is
    // set; the first paint does not show it.
    if (iconId == IDR_MAINFRAME) AfterFirstPaint([this] { setWindowIcon(AppIcon()); });
}

void CQtHost::AfterFirstPaint(std::function<void()> work) {
    if (m_bPainted)
        work();
    else
        m_aDeferred.push_back(std::move(work));
}

void CQtHost::RunDeferred() {
    m_bPainted = true;
    std::vector<std::function<void()>> work;
    work.swap(m_aDeferred);
    for (const auto& w : work) w();
}

void CQtHost::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The waiting work runs once this paint, the controls' included, has reached the screen.
    if (!m_bPaintSeen) {
        m_bPaintSeen = true;
        QTimer::singleShot(0, this, [this] { RunDeferred(); });
    }
}

void CQtHost::RunAboutBox() {
    CAboutDlg about(this);
    about.exec();
}

int CQtHost::CallHtmlHelp(const std::string& helpFile) {
    // A window of the main window: it stays in front of it and goes with it.
    if (m_pHelp == nullptr) m_pHelp = new CHelpViewer(this);
    bool opened = m_pHelp->Open(QString::fromStdString(helpFile));
    if (!m_pHelp->isVisible()) m_pHelp->FitScreen(this);
    m_pHelp->show();
    m_pHelp->raise();
    m_pHelp->activateWindow();
    return opened ? 1 : 0;
}

#include "qt_host.moc"
