// The in-memory host. It behaves as the window's controls do, minus the drawing: the same
// notifications in the same order, the same selection rules, the same routing of keys.
#include "platform/memory_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsEdit(const MemoryHost::Control& c) { return c.kind == ControlKind::Edit; }
bool IsCombo(const MemoryHost::Control& c) { return c.kind == ControlKind::ComboBox; }
bool HasField(const MemoryHost::Control& c) { return IsEdit(c) || IsCombo(c); }
bool IsList(const MemoryHost::Control& c) { return c.kind == ControlKind::ListBox || IsCombo(c); }
// Capped at the largest int, so the narrowing cannot turn a huge size negative.
int Length(const std::string& s) { return static_cast<int>(std::min<size_t>(s.size(), 0x7fffffff)); }

// Reading and writing a setting both build their key here: section "View" and entry "Mode" give
// "View/Mode".
std::string SettingsKey(std::string_view section, std::string_view entry) {
    std::string key(section);
    key += '/';
    key += entry;
    return key;
}

}  // namespace

// A null dialog selects the program's main dialog template. Controls are stored in template order,
// and that order matters later: Tab walks it, the first focus is searched along it, and radio
// groups are found by their neighbours in it.
MemoryHost::MemoryHost(const DialogTemplate* dialog, std::string applicationName)
    : m_applicationName(std::move(applicationName)) {
    if (dialog == nullptr) dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    for (const ControlTemplate& t : dialog->controls) {
        Control c;
        c.id = t.id;
        c.kind = t.kind;
        c.style = t.style;
        // Edits, combo boxes and list boxes start empty; the other kinds take their text from the
        // template's label.
        if (c.kind != ControlKind::Edit && c.kind != ControlKind::ComboBox && c.kind != ControlKind::ListBox)
            c.text = t.label;
        c.visible = (t.style & kHidden) == 0;
        c.enabled = (t.style & kDisabled) == 0;
        // IDC_STATIC controls keep their place in the order but get no index entry, so GetControl
        // aborts when asked for that id.
        if (t.id != IDC_STATIC) m_index[t.id] = m_controls.size();
        m_controls.push_back(std::move(c));
    }
}

// Runs once; the flag is set before the callback, so a nested call returns at once. The first
// focusable control gets the focus unless OnControlsReady returns false or has already placed the
// focus itself.
void MemoryHost::Create() {
    if (m_created) return;
    m_created = true;
    bool focusFirst = m_events == nullptr || m_events->OnControlsReady();
    if (focusFirst && m_focus == 0) m_focus = FirstFocusable();
}

// OnDestroy is sent at most once, even if the handler calls Destroy again.
void MemoryHost::Destroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    if (m_events != nullptr) m_events->OnDestroy();
}

// An unknown id is a programming error and ends the process, so callers need no null check. Code
// that may hold an id without a control asks HasControl first.
MemoryHost::Control& MemoryHost::GetControl(int id) {
    auto it = m_index.find(id);
    if (it == m_index.end()) {
        std::fprintf(stderr, "in-memory host: no control %d\n", id);
        std::abort();
    }
    return m_controls[it->second];
}

bool MemoryHost::HasControl(int id) const { return m_index.count(id) != 0; }

// Empties just the records of messages, beeps and notifications; control contents, settings, focus
// and the help call count stay.
void MemoryHost::ClearRecords() {
    m_messages.clear();
    m_beeps.clear();
    m_notifications = 0;
}

// Runs the handler synchronously, and the handler may call back into the host. Callers therefore
// finish the text, selection or check state first, so that the handler reads the new state. The
// count goes up even when no handler is attached.
void MemoryHost::Deliver(int id, Notify code) {
    ++m_notifications;
    if (m_events != nullptr) m_events->OnNotify(id, code);
}

bool MemoryHost::TakesFocus(const Control& c) const {
    if (!c.visible || !c.enabled || c.id == IDC_STATIC) return false;
    return c.kind != ControlKind::GroupBox && c.kind != ControlKind::Static && c.kind != ControlKind::Icon;
}

// Zero means that no control can take the focus; UserPressKey and UserPressChar read a zero focus
// the same way.
int MemoryHost::FirstFocusable() const {
    for (const Control& c : m_controls)
        if (TakesFocus(c)) return c.id;
    return 0;
}

// --- program side ---

void MemoryHost::Splice(Control& c, int start, int end, std::string_view text) {
    // Callers pass 0 <= start <= end <= length, because string::replace throws for a start past
    // the end. Selection and notification are left to the caller, since these differ between
    // program writes and user input.
    c.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), text);
    const int inserted = static_cast<int>(std::min<size_t>(text.size(), 0x7fffffff));
    // Records where the change began, how much went and how much came: replacing 1..3 of "abcd"
    // with "X" gives "aXd" and start 1, removed 2, inserted 1. The serial rises even when the new
    // text equals the old.
    c.lastChange = {c.lastChange.serial + 1, start, end - start, inserted, true};
}

// The caret goes to the start of a field. Edits alone notify: a program write to a combo box's
// field is silent, while typing into it is reported as FieldTyped.
void MemoryHost::SetText(int id, std::string_view text) {
    Control& c = GetControl(id);
    Splice(c, 0, Length(c.text), text);
    if (HasField(c)) c.selStart = c.selEnd = 0;
    if (IsEdit(c)) Deliver(id, Notify::TextChanged);
}

std::string MemoryHost::Text(int id) { return GetControl(id).text; }

int MemoryHost::TextLength(int id) { return Length(GetControl(id).text); }

// Out-of-range bounds are pulled in instead of failing: on "hello", 3 to 99 gives "lo", and an end
// before the start gives an empty string.
std::string MemoryHost::TextRange(int id, int start, int end) {
    const std::string& text = GetControl(id).text;
    const int len = Length(text);
    start = std::clamp(start, 0, len);
    end = std::clamp(end, start, len);
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

TextChange MemoryHost::LastTextChange(int id) { return GetControl(id).lastChange; }

void MemoryHost::SelectText(int id, int start, int end) {
    Control& c = GetControl(id);
    if (!HasField(c)) return;
    int len = Length(c.text);
    if (start < 0) {  // no selection: the caret stays where the selection ended
        c.selStart = c.selEnd;
        return;
    }
    // A negative end means the end of the text, so 0 to -1 selects everything. Reversed bounds are
    // swapped: 4 to 1 on "hello" is stored as 1 to 4.
    if (end < 0 || end > len) end = len;
    start = std::min(start, len);
    if (start > end) std::swap(start, end);
    c.selStart = start;
    c.selEnd = end;
}

void MemoryHost::GetSelection(int id, int& start, int& end) {
    Control& c = GetControl(id);
    start = c.selStart;
    end = c.selEnd;
}

// With no selection the text goes in at the caret; with empty text the selection is deleted.
// Either way the caret ends up after the inserted text, and an edit notifies even if nothing
// changed.
void MemoryHost::ReplaceSelection(int id, std::string_view text) {
    Control& c = GetControl(id);
    if (!HasField(c)) return;
    int len = Length(c.text);
    int start = std::clamp(c.selStart, 0, len), end = std::clamp(c.selEnd, 0, len);
    Splice(c, start, end, text);
    c.selStart = c.selEnd = start + Length(std::string(text));
    if (IsEdit(c)) Deliver(id, Notify::TextChanged);
}

void MemoryHost::ScrollToCaret(int id) { (void)GetControl(id); }

// For a combo box the field is emptied along with the lines. No notification is sent.
void MemoryHost::ClearLines(int id) {
    Control& c = GetControl(id);
    c.items.clear();
    c.curSel = -1;
    if (IsCombo(c)) {
        Splice(c, 0, Length(c.text), "");
        c.selStart = c.selEnd = 0;
    }
}

int MemoryHost::AddLine(int id, std::string_view text) {
    Control& c = GetControl(id);
    if (!IsList(c)) return -1;
    c.items.emplace_back(text);
    return static_cast<int>(c.items.size()) - 1;
}

// A negative index appends, as does an index equal to the line count; anything larger is refused
// with -1.
int MemoryHost::InsertLine(int id, int index, std::string_view text) {
    Control& c = GetControl(id);
    if (!IsList(c)) return -1;
    int count = static_cast<int>(c.items.size());
    if (index < 0) index = count;
    if (index > count) return -1;
    c.items.insert(c.items.begin() + index, std::string(text));
    if (c.curSel >= index) ++c.curSel;
    return index;
}

// Returns the number of lines left, or -1 when nothing was deleted. A selection below the deleted
// line moves up with its text: selected 3, deleted 1, gives 2.
int MemoryHost::DeleteLine(int id, int index) {
    Control& c = GetControl(id);
    if (!IsList(c)) return -1;
    int count = static_cast<int>(c.items.size());
    if (index < 0 || index >= count) return -1;
    c.items.erase(c.items.begin() + index);
    if (c.curSel == index)
        c.curSel = -1;  // the field keeps its text
    else if (c.curSel > index)
        --c.curSel;
    return count - 1;
}

int MemoryHost::LineCount(int id) {
    Control& c = GetControl(id);
    return IsList(c) ? static_cast<int>(c.items.size()) : -1;
}

std::string MemoryHost::LineText(int id, int index) {
    Control& c = GetControl(id);
    if (!IsList(c) || index < 0 || index >= static_cast<int>(c.items.size())) return {};
    return c.items[static_cast<size_t>(index)];
}

// The program's selection, which sends no notification; UserPick calls this and then adds
// LinePicked. An index outside the list clears the selection, and for a combo box the field too,
// and returns -1.
int MemoryHost::SelectLine(int id, int index) {
    Control& c = GetControl(id);
    if (!IsList(c)) return -1;
    if (index < 0 || index >= static_cast<int>(c.items.size())) {
        c.curSel = -1;
        if (IsCombo(c)) {
            Splice(c, 0, Length(c.text), "");
            c.selStart = c.selEnd = 0;
        }
        return -1;
    }
    c.curSel = index;
    if (IsCombo(c)) {  // the field shows the line, all of it selected
        Splice(c, 0, Length(c.text), c.items[static_cast<size_t>(index)]);
        c.selStart = 0;
        c.selEnd = Length(c.text);
    }
    return index;
}

int MemoryHost::SelectedLine(int id) {
    Control& c = GetControl(id);
    return IsList(c) ? c.curSel : -1;
}

int MemoryHost::CheckState(int id) { return GetControl(id).check; }
void MemoryHost::SetCheckState(int id, int state) { GetControl(id).check = state; }
void MemoryHost::Show(int id, bool show) { GetControl(id).visible = show; }
void MemoryHost::Enable(int id, bool enable) { GetControl(id).enabled = enable; }
bool MemoryHost::IsVisible(int id) { return GetControl(id).visible; }
bool MemoryHost::IsEnabled(int id) { return GetControl(id).enabled; }

// Ignored when the control is hidden, disabled or of a kind that takes no focus; the old focus
// then stays.
void MemoryHost::SetFocus(int id) {
    if (TakesFocus(GetControl(id))) m_focus = id;
}

// Does not wait for anyone: the message is recorded, then the echo, if set, gets the stored entry.
void MemoryHost::ShowWarning(std::string_view text) {
    m_messages.push_back({std::string(text), m_applicationName, false});
    if (m_echo != nullptr) m_echo->OnMessage(m_messages.back());
}

void MemoryHost::ShowPlainMessage(std::string_view text, std::string_view caption) {
    m_messages.push_back({std::string(text), std::string(caption), true});
    if (m_echo != nullptr) m_echo->OnMessage(m_messages.back());
}

void MemoryHost::Beep(BeepKind kind) {
    m_beeps.push_back(kind);
    if (m_echo != nullptr) m_echo->OnBeep(kind);
}

// A text set in m_strings takes precedence over the program's resource of the same id.
std::string MemoryHost::ResourceText(int id) {
    auto it = m_strings.find(id);
    if (it != m_strings.end()) return it->second;
    return LoadResourceString(id);
}

int MemoryHost::ReadSetting(std::string_view section, std::string_view entry, int defaultValue) {
    auto it = m_settings.find(SettingsKey(section, entry));
    return it == m_settings.end() ? defaultValue : it->second;
}

void MemoryHost::WriteSetting(std::string_view section, std::string_view entry, int value) {
    m_settings[SettingsKey(section, entry)] = value;
}

ScreenPoint MemoryHost::WindowPosition() { return m_pos; }
void MemoryHost::MoveTo(int x, int y) { m_pos = {x, y}; }
// A separator is kept as an empty string among the item texts.
void MemoryHost::AppendSystemMenuSeparator() { m_systemMenu.emplace_back(); }
// The item's command number is not kept; UserChooseSystemMenu passes on whatever command it is
// given.
void MemoryHost::AppendSystemMenuItem(int, std::string_view text) { m_systemMenu.emplace_back(text); }

// Records the end without calling OnDestroy; UserType looks at m_ended to stop typing.
void MemoryHost::Finish(int result) {
    m_ended = true;
    m_endResult = result;
}

int MemoryHost::OpenHelp(const std::string& helpFile) {
    ++m_helpCalls;
    m_lastHelpFile = helpFile;
    return 0;
}

// --- user side ---

void MemoryHost::TypeChar(Control& c, std::string_view piece) {
    // The shared path of typing, replacing and pasting. The piece may be of any length and makes
    // one change and one notification, so a paste of 1000 characters notifies once where typing
    // them notifies 1000 times.
    int len = Length(c.text);
    int start = std::clamp(c.selStart, 0, len), end = std::clamp(c.selEnd, 0, len);
    Splice(c, start, end, piece);
    c.selStart = c.selEnd = start + static_cast<int>(piece.size());
    Deliver(c.id, IsEdit(c) ? Notify::TextChanged : Notify::FieldTyped);
}

// Each byte is a keystroke of its own with its own notification. Line breaks go through the Enter
// key instead of into the text, so they may press a default command; "\r\n", "\r" and "\n" each
// count as one Enter.
void MemoryHost::UserType(int id, std::string_view text) {
    Control& c = GetControl(id);
    if (!HasField(c) || !c.visible || !c.enabled) return;
    m_focus = id;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // one Enter
            UserPressKey(Key::Enter, id);
            // That Enter may have ended the dialog, in which case the rest of the text is dropped.
            if (m_ended) return;
            continue;
        }
        TypeChar(GetControl(id), std::string_view(&text[i], 1));
    }
}

// Selects everything and types over it, so the handler sees one change from the old text to the
// new one.
void MemoryHost::UserReplaceText(int id, std::string_view text) {
    Control& c = GetControl(id);
    if (!HasField(c) || !c.visible || !c.enabled) return;
    m_focus = id;
    c.selStart = 0;
    c.selEnd = Length(c.text);
    TypeChar(c, text);
}

// Unlike UserType, line breaks stay in the text as characters and do not press Enter.
void MemoryHost::UserPaste(int id, std::string_view text) {
    Control& c = GetControl(id);
    if (!HasField(c) || !c.visible || !c.enabled) return;
    m_focus = id;
    TypeChar(c, text);
}

// The line is selected before the handler runs, so it reads the new choice. Picking the line that
// is already selected notifies again.
void MemoryHost::UserPick(int id, int index) {
    Control& c = GetControl(id);
    if (!IsList(c) || !c.visible || !c.enabled) return;
    if (index < 0 || index >= static_cast<int>(c.items.size())) return;
    m_focus = id;
    SelectLine(id, index);
    Deliver(id, Notify::LinePicked);
}

void MemoryHost::UserClick(int id) {
    Control& c = GetControl(id);
    if (!c.visible || !c.enabled) return;
    switch (c.kind) {
        case ControlKind::CheckBox:
            c.check = c.check ? 0 : 1;
            break;
        case ControlKind::RadioButton: {
            // The group runs from its first radio (kGroup) to the next group start.
            size_t pos = m_index[id];
            // With radios at 4 to 7 and kGroup on 4 and 7, a click on 6 walks back to 4, then sets
            // 4 to 6, checking 6 and clearing the others. Radio 7 starts the next group and keeps
            // its state.
            size_t first = pos;
            while (first > 0 && (m_controls[first].style & kGroup) == 0 &&
                   m_controls[first - 1].kind == ControlKind::RadioButton)
                --first;
            for (size_t i = first; i < m_controls.size() && m_controls[i].kind == ControlKind::RadioButton; ++i) {
                // The first radio may carry kGroup itself, so it must not end the loop.
                if (i != first && (m_controls[i].style & kGroup) != 0) break;
                m_controls[i].check = i == pos ? 1 : 0;
            }
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            break;
        // Other kinds ignore a click: no focus change and no notification.
        default:
            return;
    }
    m_focus = id;
    Deliver(id, Notify::Clicked);
}

// A focus of 0 means the control that has the focus now. Tests can name another control to press
// the key there.
void MemoryHost::UserPressKey(Key key, int focus) {
    if (focus == 0) focus = m_focus;
    switch (key) {
        case Key::F1:
            if (m_events != nullptr) m_events->OnHelpKey();
            return;
        case Key::Escape:
            if (m_events != nullptr) m_events->OnCommand(IDCANCEL);
            return;
        case Key::Enter: {
            if (focus != 0 && HasControl(focus)) {
                Control& c = GetControl(focus);
                // Enter is decided in order: a multi-line edit that wants it takes a line break, a
                // button is clicked, and anything else sends IDOK to the dialog.
                if (IsEdit(c) && (c.style & kWantReturn) != 0 && c.visible && c.enabled) {
                    m_focus = focus;
                    TypeChar(c, "\r\n");
                    return;
                }
                if (c.kind == ControlKind::PushButton || c.kind == ControlKind::DefPushButton) {
                    UserClick(focus);
                    return;
                }
            }
            if (m_events != nullptr) m_events->OnCommand(IDOK);
            return;
        }
        case Key::Tab: {
            // Looks from the control after the focus and wraps round: with four controls and the
            // focus at position 3, it tries 0, 1, 2 and then 3 again. If none takes the focus,
            // nothing changes.
            size_t start = HasControl(focus) ? m_index[focus] : 0;
            for (size_t step = 1; step <= m_controls.size(); ++step) {
                const Control& c = m_controls[(start + step) % m_controls.size()];
                if (TakesFocus(c)) {
                    m_focus = c.id;
                    return;
                }
            }
            return;
        }
        case Key::ContextMenu:
            return;
        case Key::Backspace: {
            if (focus == 0 || !HasControl(focus)) return;
            Control& c = GetControl(focus);
            if (!HasField(c) || !c.visible || !c.enabled) return;
            m_focus = focus;
            const int len = Length(c.text);
            int start = std::clamp(std::min(c.selStart, c.selEnd), 0, len);
            const int end = std::clamp(std::max(c.selStart, c.selEnd), 0, len);
            // A selection is deleted as it stands; a bare caret first reaches back over what
            // precedes it. With the caret at the end of "ab\r\n" both characters of the break go,
            // leaving "ab".
            if (start == end) {
                if (start == 0) return;  // nothing before the caret: no change
                start -= start >= 2 && c.text.compare(static_cast<size_t>(start - 2), 2, "\r\n") == 0 ? 2 : 1;
            }
            Splice(c, start, end, "");
            c.selStart = c.selEnd = start;
            Deliver(c.id, IsEdit(c) ? Notify::TextChanged : Notify::FieldTyped);
            return;
        }
        case Key::Home:
        case Key::Left: {
            if (focus == 0 || !HasControl(focus)) return;
            Control& c = GetControl(focus);
            if (!HasField(c) || !c.visible || !c.enabled) return;
            m_focus = focus;
            // The caret is the end of a selection, as the program's selections put it.
            int caret = std::clamp(c.selEnd, 0, Length(c.text));
            // The search starts at caret - 2 so that a break found lies wholly before the caret.
            // In "ab\r\ncd" with the caret at 6 it finds the break at 2 and moves to 4; on the
            // first line there is none and the caret goes to 0.
            if (key == Key::Home) {
                // The start of the caret's line: multi-line edits hold "\r\n" between lines.
                std::string::size_type lineBreak =
                    caret >= 2 ? c.text.rfind("\r\n", static_cast<size_t>(caret - 2)) : std::string::npos;
                caret = lineBreak == std::string::npos ? 0 : static_cast<int>(lineBreak) + 2;
            } else if (caret > 0) {
                bool lineBreak = caret >= 2 && c.text.compare(static_cast<size_t>(caret - 2), 2, "\r\n") == 0;
                caret -= lineBreak ? 2 : 1;  // a line break is one step
            }
            // Any selection collapses to the caret. The text is unchanged, so no notification is
            // sent.
            c.selStart = c.selEnd = caret;
            return;
        }
    }
}

// Shortcuts come first: a key bound to a command sends it and types nothing. Letters are raised to
// capitals for that lookup, while typing uses the key as pressed.
void MemoryHost::UserPressChar(char key, bool control, int focus) {
    if (focus == 0) focus = m_focus;
    char upper = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
    if (m_events != nullptr) {
        int command = m_events->ShortcutCommand(upper, control);
        if (command != 0) {
            m_events->OnCommand(command);
            return;
        }
    }
    if (control) return;  // an unbound Ctrl key does nothing here
    if (focus != 0) UserType(focus, std::string_view(&key, 1));
}

void MemoryHost::UserChooseSystemMenu(int command) {
    if (m_events != nullptr) m_events->OnSystemMenuCommand(command);
}
