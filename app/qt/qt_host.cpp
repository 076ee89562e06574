// The window host on Qt widgets: the dialog port on the controls that control_builder.h makes.
// Qt's own signals are never the notifications: every program write runs with the widget's
// signals blocked and delivers its notification itself, and user changes come only from the
// user's signals that the builder connects.
#include "app/qt/qt_host.h"

#include "app/qt/expression_note.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "app/qt/about_box.h"
#include "app/qt/accessible_names.h"
#include "app/qt/app_icon.h"
#include "app/qt/combo_accessible.h"
#include "app/qt/dialog_units.h"
#include "app/qt/field_edit.h"
#include "app/qt/field_selection.h"
#include "app/qt/help_viewer.h"
#include "app/qt/label_fitting.h"
#include "app/qt/list_box_widget.h"
#include "app/qt/multi_line_edit.h"
#include "app/qt/qt_text.h"
#include "app/qt/settings_check.h"
#include "app/qt/window_fit.h"
#include "app/qt/window_place.h"

namespace {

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

int PlainTextLength(const MultiLineEdit* edit) { return static_cast<int>(edit->Text().size()); }

// A document's characters as toPlainText gives them: its paragraph and line ends as "\n", its
// non-breaking spaces as plain ones.
QString PlainForm(QStringView text) {
    QString plain = text.toString();
    for (QChar& c : plain) {
        switch (c.unicode()) {
            case 0xfdd0:
            case 0xfdd1:
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator: c = u'\n'; break;
            case QChar::Nbsp: c = u' '; break;
            default: break;
        }
    }
    return plain;
}

// The field of a single-line edit or a combo box, or nullptr.
QLineEdit* LineOf(QWidget* control) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line;
    auto* combo = qobject_cast<QComboBox*>(control);
    return combo != nullptr ? combo->lineEdit() : nullptr;
}

// The selection that SelectText(start, end) asks for in a text of `len` positions: with start < 0
// none, the caret staying where the selection ended (`caret`); an end < 0 or past the text is
// the text's end.
void ClampSelection(int& start, int& end, int len, int caret) {
    if (start < 0) {
        start = end = caret;
        return;
    }
    if (end < 0 || end > len) end = len;
    start = std::min(start, len);
    if (start > end) std::swap(start, end);
}

}  // namespace

QtHost::QtHost(const DialogTemplate* dialog, QString applicationName, QWidget* parent)
    : QDialog(parent), m_applicationName(std::move(applicationName)) {
    if (dialog == nullptr) dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    setObjectName(QString::number(dialog->id));
    setWindowTitle(QString::fromUtf8(dialog->caption));
    // Title bar, system menu and fixed frame: no minimise, maximise or context-help buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    m_messagePresenter = [this](const Message& m) {
        // The engine's plain boxes have no owner of their own; they go over the main window, so
        // that no window manager puts them behind it or far from it.
        QWidget* owner = m.plain ? this : (QApplication::activeWindow() ? QApplication::activeWindow() : this);
        QMessageBox box(m.plain ? QMessageBox::NoIcon : QMessageBox::Warning, QString::fromStdString(m.caption),
                        QString::fromStdString(m.text), QMessageBox::Ok, owner);
        box.setTextFormat(Qt::PlainText);  // engine texts may hold "<" and must not turn into markup
        if (m.plain) box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    };
    m_beepPresenter = [](BeepKind) { QApplication::beep(); };
    InstallComboAccessible();
    BuildControls(*dialog);
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive()) NameControls();
}

// The dialog object may already be gone when the window is: no event from here.
QtHost::~QtHost() {
    QAccessible::removeActivationObserver(this);
    m_events = nullptr;
}

void QtHost::accessibilityActiveChanged(bool active) {
    if (!active) return;
    NameControls();
    // An assistive tool reads a multi-line edit's document: it holds the whole text from here on.
    for (const Entry& e : m_controls)
        if (auto* edit = qobject_cast<MultiLineEdit*>(e.widget)) edit->ShowAll();
}

void QtHost::NameControls() {
    if (m_named) return;
    m_named = true;
    for (const Entry& e : m_controls) NameControl(e.widget, e.id, e.kind, e.label);
}

void QtHost::BuildControls(const DialogTemplate& dialog) {
    const double shrink = FitFontToScreen(*this, dialog.cx, dialog.cy);
    DialogUnits du(font());
    setFixedSize(du.Size(dialog.cx, dialog.cy));
    ControlBuilder builder(this, *this);
    QWidget* previousFocusable = nullptr;
    for (const ControlTemplate& t : dialog.controls) {
        const BuiltControl built = builder.Build(t, du.Rect(t.x, t.y, t.cx, t.cy));
        Entry e;
        e.label = t.label;
        e.id = t.id;
        e.kind = t.kind;
        e.style = t.style;
        e.widget = built.widget;
        e.group = built.group;
        if ((t.style & kDisabled) != 0) EnableControl(e, false);
        if (TakesInput(t.kind)) {
            e.widget->installEventFilter(this);
            if (t.kind == ControlKind::ComboBox) static_cast<QComboBox*>(e.widget)->lineEdit()->installEventFilter(this);
            if (previousFocusable != nullptr) setTabOrder(previousFocusable, e.widget);
            previousFocusable = e.widget;
        }
        if (t.id != IDC_STATIC) m_index[t.id] = m_controls.size();
        m_controls.push_back(e);
    }
    ScaleIndicators(*this, shrink);
}

QtHost::Entry* QtHost::Find(int id) {
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_controls[it->second];
}

QWidget* QtHost::Control(int id) const {
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : m_controls[it->second].widget;
}

void QtHost::Deliver(int id, Notify code) {
    if (m_events != nullptr && !m_destroyed) m_events->OnNotify(id, code);
}

bool QtHost::ControlEnabled(const Entry& e) {
    if (auto* field = qobject_cast<FieldEdit*>(e.widget); field != nullptr && field->isReadOnly()) return false;
    return e.widget->isEnabled();
}

void QtHost::EnableControl(Entry& e, bool enable) {
    // A disabled single-line edit stays readable: read-only and out of the tab order, but its
    // text can be selected with the mouse and copied.
    if (auto* field = qobject_cast<FieldEdit*>(e.widget)) {
        field->setReadOnly(!enable);
        field->setFocusPolicy(enable ? Qt::StrongFocus : Qt::ClickFocus);
        if (!enable && field->hasFocus()) focusNextChild();
        return;
    }
    e.widget->setEnabled(enable);
}

bool QtHost::TakesInput(ControlKind kind) {
    return kind != ControlKind::GroupBox && kind != ControlKind::Static && kind != ControlKind::Icon;
}

bool QtHost::TakesFocus(const Entry& e) const {
    return e.id != IDC_STATIC && !e.widget->isHidden() && ControlEnabled(e) && TakesInput(e.kind);
}

// --- life cycle ---

void QtHost::Create() {
    if (m_created) return;
    m_created = true;
    bool focusFirst = m_events == nullptr || m_events->OnControlsReady();
    if (focusFirst) {
        for (const Entry& e : m_controls) {
            if (TakesFocus(e)) {
                e.widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

int QtHost::Run() {
    Create();
    if (!m_ended) exec();
    Destroy();
    return m_endResult;
}

void QtHost::Destroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    if (m_events != nullptr) m_events->OnDestroy();
    m_events = nullptr;
}

void QtHost::Finish(int result) {
    m_ended = true;
    m_endResult = result;
    done(result);
}

void QtHost::accept() {
    if (m_events != nullptr) m_events->OnCommand(IDOK);
}

void QtHost::reject() {
    if (m_events != nullptr)
        m_events->OnCommand(IDCANCEL);
    else
        Finish(IDCANCEL);
}

void QtHost::closeEvent(QCloseEvent* event) {
    if (!m_ended && m_events != nullptr) m_events->OnClose();
    if (m_ended || m_events == nullptr)
        event->accept();
    else
        event->ignore();
}

// --- keys ---

bool QtHost::eventFilter(QObject* watched, QEvent* event) {
    if (QWidget* field = FieldOf(watched)) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            DrawSelection(field, event->type() == QEvent::FocusIn);
        else if (event->type() == QEvent::PaletteChange && !static_cast<QWidget*>(watched)->hasFocus())
            DrawSelection(field, false);  // the quiet colours follow a new palette
    }
    // Installed on the controls only: a key seen here is at its first stop, before the control.
    if (event->type() == QEvent::KeyPress && m_events != nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_additions != nullptr && m_additions->TakeKey(*key)) return true;
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            m_events->OnHelpKey();
            return true;
        }
        Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        bool letter = (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) || (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9);
        if (letter && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
            int command = m_events->ShortcutCommand(static_cast<char>(key->key()), mods == Qt::ControlModifier);
            if (command != 0) {
                m_events->OnCommand(command);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QtHost::keyPressEvent(QKeyEvent* event) {
    if (m_events == nullptr) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Keys come here when no control took them. With no control focused, the dialog is their
    // first stop, and the shortcuts and F1 are looked up here instead of in eventFilter.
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
                m_events->OnCommand(IDOK);
            }
            return;
        case Qt::Key_Escape:
            if (mods != Qt::NoModifier) break;
            m_events->OnCommand(IDCANCEL);
            return;
        default:
            break;
    }
    event->ignore();
}

// --- the About item's home: the window's context menu ---

QMenu* QtHost::CreateWindowMenu(QWidget* parent) {
    bool any = std::any_of(m_menu.begin(), m_menu.end(), [](const auto& item) { return item.first != 0; });
    if (!any) return nullptr;
    auto* menu = new QMenu(parent);
    if (m_additions != nullptr) m_additions->AddMenuItems(*menu);
    for (const auto& [command, text] : m_menu) {
        if (command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(text));
        connect(action, &QAction::triggered, this, [this, command = command] {
            if (m_events != nullptr) m_events->OnSystemMenuCommand(command);
        });
    }
    return menu;
}

void QtHost::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateWindowMenu(this);
    if (menu == nullptr) {
        event->ignore();
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void QtHost::AppendSystemMenuSeparator() { m_menu.emplace_back(0, std::string()); }

void QtHost::AppendSystemMenuItem(int command, std::string_view text) {
    if (command != 0) m_menu.emplace_back(command, std::string(text));
}

// --- texts ---

std::string QtHost::FieldText(const Entry& e) const {
    if (auto* plain = qobject_cast<MultiLineEdit*>(e.widget)) return FromQtText(PlainForm(plain->Text()), true);
    if (auto* line = qobject_cast<QLineEdit*>(e.widget)) return line->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(e.widget)) return combo->lineEdit()->text().toStdString();
    return {};
}

void QtHost::SetText(int id, std::string_view text) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    QWidget* w = e->widget;
    if (auto* plain = qobject_cast<MultiLineEdit*>(w)) {
        // One change of the whole text, in the program's positions, whatever the text holds.
        const int before = e->ascii ? PlainTextLength(plain) : Clamp32(static_cast<qsizetype>(FieldText(*e).size()));
        plain->SetText(ToQtText(text, true));  // without a signal, even for the same text
        e->ascii = IsPlainAscii(text);
        const int after = e->ascii ? PlainTextLength(plain) : Clamp32(static_cast<qsizetype>(FieldText(*e).size()));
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
            if (m_named) push->setAccessibleName(KeyName(id, push->text()));
            FitLabel(push, font());
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(ToQtText(text, false));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (id == IDC_EXPRESSION_NOTE) {
            SetExpressionNoteText(*label, ToQtText(text, false));
            ArrangeExpressionNote(*this);
        } else {
            label->setText(ToQtText(text, false));
        }
    }
}

std::string QtHost::Text(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return {};
    QWidget* w = e->widget;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QVariant whole = label->property(kExpressionNoteText);
        return (whole.isValid() ? whole.toString() : label->text()).toStdString();
    }
    return FieldText(*e);
}

void QtHost::OnContentsChange(int id, int position, int removed, int added, bool known) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    auto* plain = qobject_cast<MultiLineEdit*>(e->widget);
    if (plain == nullptr) return;
    TextChange change{e->change.serial + 1, position, removed, added, false};
    if (known) {
        if (e->ascii) e->ascii = IsPlainAscii(QStringView(plain->Text()).mid(position, added));
        change.known = e->ascii;
    } else {
        e->ascii = IsPlainAscii(plain->Text());  // a report that does not add up tells nothing
    }
    e->change = change;
}

int QtHost::TextLength(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return 0;
    if (auto* plain = qobject_cast<MultiLineEdit*>(e->widget); plain != nullptr && e->ascii) return PlainTextLength(plain);
    return Clamp32(static_cast<qsizetype>(Text(id).size()));
}

std::string QtHost::TextRange(int id, int start, int end) {
    Entry* e = Find(id);
    if (e == nullptr) return {};
    if (auto* plain = qobject_cast<MultiLineEdit*>(e->widget); plain != nullptr && e->ascii) {
        const int len = PlainTextLength(plain);
        start = std::clamp(start, 0, len);
        end = std::clamp(end, start, len);
        return QStringView(plain->Text()).mid(start, end - start).toString().toStdString();
    }
    const std::string text = Text(id);
    const int len = Clamp32(static_cast<qsizetype>(text.size()));
    start = std::clamp(start, 0, len);
    end = std::clamp(end, start, len);
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

TextChange QtHost::LastTextChange(int id) {
    Entry* e = Find(id);
    if (e == nullptr || qobject_cast<MultiLineEdit*>(e->widget) == nullptr) return {};
    return e->change;
}

void QtHost::SelectText(int id, int start, int end) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* plain = qobject_cast<MultiLineEdit*>(e->widget); plain != nullptr && e->ascii) {
        // Positions are the edit's own: no need to convert the text.
        int from = 0, to = 0;
        plain->Selection(from, to);
        ClampSelection(start, end, PlainTextLength(plain), to);
        plain->Select(start, end);
        return;
    }
    std::string text = FieldText(*e);
    bool multi = MultiLine(*e);
    int len = Clamp32(static_cast<qsizetype>(text.size()));
    int s = 0, t = 0;
    GetSelection(id, s, t);
    ClampSelection(start, end, len, t);
    int qs = QtPosFromPort(text, start, multi), qe = QtPosFromPort(text, end, multi);
    if (auto* plain = qobject_cast<MultiLineEdit*>(e->widget)) {
        plain->Select(qs, qe);
        return;
    }
    QLineEdit* line = LineOf(e->widget);
    if (line == nullptr) return;
    QSignalBlocker block(line);
    if (qs == qe) {
        line->deselect();
        line->setCursorPosition(qs);
    } else {
        line->setSelection(qs, qe - qs);
    }
}

void QtHost::GetSelection(int id, int& start, int& end) {
    start = end = 0;
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* plain = qobject_cast<MultiLineEdit*>(e->widget)) {
        int from = 0, to = 0;
        plain->Selection(from, to);
        if (e->ascii) {
            start = from;
            end = to;
            return;
        }
        const QString text = PlainForm(plain->Text());
        start = PortPosFromQt(text, from, true);
        end = PortPosFromQt(text, to, true);
        return;
    }
    QLineEdit* line = LineOf(e->widget);
    if (line == nullptr) return;
    int qs = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    int qe = line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
    start = PortPosFromQt(line->text(), qs, false);
    end = PortPosFromQt(line->text(), qe, false);
}

void QtHost::ReplaceSelection(int id, std::string_view text) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* plain = qobject_cast<MultiLineEdit*>(e->widget)) {
        plain->Insert(ToQtText(text, true));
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

void QtHost::ScrollToCaret(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    if (auto* plain = qobject_cast<MultiLineEdit*>(e->widget))
        plain->ScrollToCaret();
    else if (auto* other = qobject_cast<QPlainTextEdit*>(e->widget))
        other->ensureCursorVisible();
}

// --- lines of list and combo boxes ---

namespace {

// Program changes to a combo box's lines leave its choice and its field as they were, the way
// the in-memory host does; Qt would choose the first line of an empty box by itself.
class ComboKeeper {
public:
    explicit ComboKeeper(QComboBox* combo)
        : m_combo(combo), m_block(combo), m_fieldBlock(combo->lineEdit()), m_text(combo->lineEdit()->text()),
          m_cursor(combo->lineEdit()->cursorPosition()), m_selectionStart(combo->lineEdit()->selectionStart()),
          m_selectionLength(combo->lineEdit()->selectionLength()) {}
    void Restore(int current) {
        if (m_combo->currentIndex() != current) m_combo->setCurrentIndex(current);
        QLineEdit* field = m_combo->lineEdit();
        if (field->text() != m_text) field->setText(m_text);
        if (m_selectionStart >= 0 && m_selectionLength > 0)
            field->setSelection(m_selectionStart, m_selectionLength);
        else
            field->setCursorPosition(m_cursor);
    }

private:
    QComboBox* m_combo;
    QSignalBlocker m_block;
    QSignalBlocker m_fieldBlock;
    QString m_text;
    int m_cursor, m_selectionStart, m_selectionLength;
};

}  // namespace

void QtHost::ClearLines(int id) {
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

int QtHost::AddLine(int id, std::string_view text) { return InsertLine(id, -1, text); }

int QtHost::InsertLine(int id, int index, std::string_view text) {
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
        ComboKeeper keep(combo);
        combo->insertItem(index, item);
        keep.Restore(current);
        return index;
    }
    return -1;
}

int QtHost::DeleteLine(int id, int index) {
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
        ComboKeeper keep(combo);
        combo->removeItem(index);
        keep.Restore(current);
        return combo->count();
    }
    return -1;
}

int QtHost::LineCount(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return -1;
    if (auto* list = qobject_cast<QListWidget*>(e->widget)) return list->count();
    if (auto* combo = qobject_cast<QComboBox*>(e->widget)) return combo->count();
    return -1;
}

std::string QtHost::LineText(int id, int index) {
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

int QtHost::SelectLine(int id, int index) {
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

int QtHost::SelectedLine(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return -1;
    if (auto* list = qobject_cast<ListBoxWidget*>(e->widget)) return list->SelectedRow();
    if (auto* combo = qobject_cast<QComboBox*>(e->widget)) return combo->currentIndex();
    return -1;
}

// --- buttons and state ---

int QtHost::CheckState(int id) {
    Entry* e = Find(id);
    if (e == nullptr) return 0;
    auto* button = qobject_cast<QAbstractButton*>(e->widget);
    return button != nullptr && button->isCheckable() && button->isChecked() ? 1 : 0;
}

void QtHost::SetCheckState(int id, int state) {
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

void QtHost::Show(int id, bool show) {
    Entry* e = Find(id);
    if (e == nullptr) return;
    const bool changed = e->widget->isHidden() == show;
    e->widget->setHidden(!show);
    // A new text is arranged (and announced) when it is set; showing or hiding arranges once more.
    if (id == IDC_EXPRESSION_NOTE && changed) ArrangeExpressionNote(*this);
}

void QtHost::Enable(int id, bool enable) {
    if (Entry* e = Find(id)) EnableControl(*e, enable);
}

bool QtHost::IsVisible(int id) {
    Entry* e = Find(id);
    return e != nullptr && !e->widget->isHidden();
}

bool QtHost::IsEnabled(int id) {
    Entry* e = Find(id);
    return e != nullptr && ControlEnabled(*e);
}

void QtHost::SetFocus(int id) {
    Entry* e = Find(id);
    if (e != nullptr && TakesFocus(*e)) e->widget->setFocus(Qt::OtherFocusReason);
}

// --- messages, strings, settings ---

void QtHost::ShowWarning(std::string_view text) {
    RunDeferred();  // a box ahead of the window's first paint finds the icons in place
    if (m_messagePresenter) m_messagePresenter({std::string(text), m_applicationName.toStdString(), false});
}

void QtHost::ShowPlainMessage(std::string_view text, std::string_view caption) {
    RunDeferred();
    if (m_messagePresenter) m_messagePresenter({std::string(text), std::string(caption), true});
}

void QtHost::Beep(BeepKind kind) {
    if (m_beepPresenter) m_beepPresenter(kind);
}

std::string QtHost::ResourceText(int id) {
    auto it = m_strings.find(id);
    if (it != m_strings.end()) return it->second;
    return LoadResourceString(id);
}

QSettings& QtHost::Settings() {
    if (!m_settings) {
        m_settings = std::make_unique<QSettings>(m_organization, m_applicationName);
        m_settingsRefused = RefuseForeignSettings(*m_settings);
    }
    return *m_settings;
}

int QtHost::ReadSetting(std::string_view section, std::string_view entry, int defaultValue) {
    QString key = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + QLatin1Char('/') +
                  QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    QSettings& settings = Settings();
    if (m_settingsRefused) return defaultValue;
    QVariant value = settings.value(key);
    if (!value.isValid()) return defaultValue;
    // A store that cannot be read or holds something else than a 32-bit integer reads as missing.
    bool ok = false;
    qlonglong n = value.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

void QtHost::WriteSetting(std::string_view section, std::string_view entry, int value) {
    QString key = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + QLatin1Char('/') +
                  QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    QSettings& settings = Settings();
    if (m_settingsRefused) return;   // nothing is written over a file that is not ours
    settings.setValue(key, value);
    Settings().sync();
    if (Settings().status() != QSettings::NoError) ReportSettingsFailure(Settings());
}

bool QtHost::PlacesItsWindows() {
    // Under Wayland the compositor alone decides where windows go; a client is never told.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

ScreenPoint QtHost::WindowPosition() {
    if (!PlacesItsWindows()) return m_posRequested;  // what was stored stays stored
    QPoint p = frameGeometry().topLeft();
    return {p.x(), p.y()};
}

void QtHost::MoveTo(int x, int y) {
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

void QtHost::SetIcon(int iconId) {
    // Every size of the icon is decoded (and on X11 converted for the window manager) when it is
    // set; the first paint does not show it.
    if (iconId == IDR_MAINFRAME) AfterFirstPaint([this] { setWindowIcon(AppIcon()); });
}

void QtHost::AfterFirstPaint(std::function<void()> work) {
    if (m_painted)
        work();
    else
        m_deferred.push_back(std::move(work));
}

void QtHost::RunDeferred() {
    m_painted = true;
    std::vector<std::function<void()>> work;
    work.swap(m_deferred);
    for (const auto& w : work) w();
}

void QtHost::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The waiting work runs once this paint, the controls' included, has reached the screen.
    if (!m_paintSeen) {
        m_paintSeen = true;
        QTimer::singleShot(0, this, [this] { RunDeferred(); });
    }
}

void QtHost::RunAboutBox() {
    AboutBox about(this);
    about.exec();
}

int QtHost::OpenHelp(const std::string& helpFile) {
    // A window of the main window: it stays in front of it and goes with it.
    if (m_help == nullptr) m_help = new HelpWindow(this);
    bool opened = m_help->Open(HelpWindow::FileForLanguage(QString::fromStdString(helpFile)));
    if (!m_help->isVisible()) m_help->FitScreen(this);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
    return opened ? 1 : 0;
}
