// The in-memory host: a dialog without a screen. It keeps every control's state, delivers
// notifications exactly as the window does, and offers the user's side (typing, picking,
// clicking, keys) so that the command line tool and the tests can drive the real dialog code.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/port.h"
#include "resources/templates/window_tables.h"

// Keys the host routes the way a dialog does. Home and Left move the caret of the focused
// edit or combo box field and clear any selection: Home to the start of the line, Left one
// character back from the caret (the end of a selection). Backspace deletes the selection, or
// the character before the caret (a line break as one).
enum class Key { Enter, Escape, F1, Tab, ContextMenu, Home, Left, Backspace };

class MemoryHost : public DialogPort {
public:
    struct Control {
        int id = 0;
        ControlKind kind = ControlKind::Static;
        unsigned style = 0;
        std::string text;                // edit text ("\r\n" between lines), combo field, label
        std::vector<std::string> items;  // combo and list boxes
        int curSel = -1;
        int selStart = 0, selEnd = 0;    // edit or combo field selection
        TextChange lastChange;           // of the text, counted from the first
        int check = 0;
        bool visible = true;
        bool enabled = true;
    };

    struct Message {
        std::string text;
        std::string caption;
        bool plain = false;  // plain message box (no owner) rather than the owned one
    };

    // Builds the controls of a template (102 when none is given). Events go to `events`,
    // which may be set later; until then nothing is delivered.
    explicit MemoryHost(const DialogTemplate* dialog = nullptr, std::string applicationName = "scalvane");

    void SetEvents(DialogEvents* events) { m_events = events; }
    // Runs the dialog's initialisation as the toolkit does when the window is created, then
    // focuses the first focusable control when the hook asks for it.
    void Create();
    // Ends the window: delivers OnDestroy once.
    void Destroy();

    // --- the user's side ---
    // Types text into an edit or a combo box field, one character at a time at the caret,
    // replacing the selection, with one notification per character. In a multi-line edit "\n"
    // (or "\r\n") is the Enter key and inserts "\r\n".
    void UserType(int id, std::string_view text);
    // Replaces the whole text as one change (a paste over everything): one notification.
    void UserReplaceText(int id, std::string_view text);
    // Pastes text over the selection as one change: one notification.
    void UserPaste(int id, std::string_view text);
    // Picks a line of a list or combo box: it becomes the current line, the combo field shows
    // it, and LinePicked is delivered.
    void UserPick(int id, int index);
    // Clicks a button, check box (toggles first) or radio button (checks it, clears the other
    // radios of its group). Disabled or hidden controls take no clicks.
    void UserClick(int id);
    // A key pressed while `focus` has the keyboard (0: the control that has focus now).
    void UserPressKey(Key key, int focus = 0);
    // Ctrl or plain character keys go through the shortcut table first.
    void UserPressChar(char key, bool control, int focus = 0);
    void UserChooseSystemMenu(int command);

    // --- inspection ---
    Control& GetControl(int id);  // an unknown number is a programming error (aborts)
    bool HasControl(int id) const;
    int Focus() const { return m_focus; }
    bool Ended() const { return m_ended; }
    int EndResult() const { return m_endResult; }
    const std::vector<Message>& Messages() const { return m_messages; }
    const std::vector<BeepKind>& Beeps() const { return m_beeps; }
    const std::vector<std::string>& SystemMenu() const { return m_systemMenu; }   // "" = separator
    int AboutBoxRuns() const { return m_aboutRuns; }
    int HelpCalls() const { return m_helpCalls; }
    const std::string& LastHelpFile() const { return m_lastHelpFile; }
    int NotificationCount() const { return m_notifications; }
    void ClearRecords();

    // Where message boxes and beeps also go as they happen (the command line tool: stderr).
    // "Scalvane:"-style lines are the caller's business; the echo gets the message records.
    class Echo {
    public:
        virtual ~Echo() = default;
        virtual void OnMessage(const Message& message) = 0;
        virtual void OnBeep(BeepKind kind) = 0;
    };
    void SetEcho(Echo* echo) { m_echo = echo; }

    // Settings kept in memory; tests may preset them.
    std::map<std::string, int>& Settings() { return m_settings; }
    void SetStringOverride(int id, std::string text) { m_strings[id] = std::move(text); }
    void SetWindowPos(int x, int y) { m_pos = {x, y}; }

    // --- DialogPort ---
    void SetText(int id, std::string_view text) override;
    std::string Text(int id) override;
    int TextLength(int id) override;
    std::string TextRange(int id, int start, int end) override;
    TextChange LastTextChange(int id) override;
    void SelectText(int id, int start, int end) override;
    void GetSelection(int id, int& start, int& end) override;
    void ReplaceSelection(int id, std::string_view text) override;
    void ScrollToCaret(int id) override;
    void ClearLines(int id) override;
    int AddLine(int id, std::string_view text) override;
    int InsertLine(int id, int index, std::string_view text) override;
    int DeleteLine(int id, int index) override;
    int LineCount(int id) override;
    std::string LineText(int id, int index) override;
    int SelectLine(int id, int index) override;
    int SelectedLine(int id) override;
    int CheckState(int id) override;
    void SetCheckState(int id, int state) override;
    void Show(int id, bool show) override;
    void Enable(int id, bool enable) override;
    bool IsVisible(int id) override;
    bool IsEnabled(int id) override;
    void SetFocus(int id) override;
    void ShowWarning(std::string_view text) override;
    void ShowPlainMessage(std::string_view text, std::string_view caption) override;
    void Beep(BeepKind kind) override;
    std::string ResourceText(int id) override;
    int ReadSetting(std::string_view section, std::string_view entry, int defaultValue) override;
    void WriteSetting(std::string_view section, std::string_view entry, int value) override;
    ScreenPoint WindowPosition() override;
    void MoveTo(int x, int y) override;
    bool HasSystemMenu() override { return true; }
    void AppendSystemMenuSeparator() override;
    void AppendSystemMenuItem(int command, std::string_view text) override;
    void SetIcon(int iconId) override { m_iconId = iconId; }
    void Finish(int result) override;
    void RunAboutBox() override { ++m_aboutRuns; }
    int OpenHelp(const std::string& helpFile) override;

private:
    void Deliver(int id, Notify code);
    void TypeChar(Control& c, std::string_view piece);
    // Replaces characters start to end of the control's text and records the change.
    static void Splice(Control& c, int start, int end, std::string_view text);
    bool TakesFocus(const Control& c) const;
    int FirstFocusable() const;

    std::string m_applicationName;
    std::vector<Control> m_controls;    // template order
    std::map<int, size_t> m_index;      // control number -> position
    DialogEvents* m_events = nullptr;
    Echo* m_echo = nullptr;
    int m_focus = 0;
    bool m_created = false;
    bool m_ended = false;
    bool m_destroyed = false;
    int m_endResult = 0;
    int m_iconId = 0;
    int m_aboutRuns = 0;
    int m_helpCalls = 0;
    int m_notifications = 0;
    std::string m_lastHelpFile;
    ScreenPoint m_pos;
    std::vector<Message> m_messages;
    std::vector<BeepKind> m_beeps;
    std::vector<std::string> m_systemMenu;
    std::map<std::string, int> m_settings;    // "section/entry"
    std::map<int, std::string> m_strings;
};
