// The dialog operations the program needs, as a small interface that knows no toolkit.
// Two hosts provide it: the Qt host of the window and the in-memory host of the command line
// tool and the tests. Controls are addressed by their number from the dialog template.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "resources/controls/control_ids.h"

// Notification codes a control sends to its dialog, with the control's number.
enum class Notify {
    Clicked,      // push button, check box or radio button; a check box's state is already toggled
    TextChanged,  // edit: every change, typed or written by the program, delivered synchronously
    LinePicked,   // list or combo box: the user picked a line (a selection made by program sends none)
    FieldTyped,   // combo box: the user typed into its edit field
};

enum class BeepKind { Plain, Stop };

// What a host delivers to its dialog. Every call happens on the one user-interface thread.
// Only notifications must be handled; the rest do nothing unless a dialog needs them.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;
    virtual bool OnControlsReady() { return true; }   // controls exist; return true to focus the first one
    virtual void OnNotify(int control, Notify code) = 0;
    // A command not tied to a control notification: a shortcut's command, or IDOK and IDCANCEL
    // (resources/controls/control_ids.h), which the host issues for Enter and Escape when no control takes them.
    virtual void OnCommand(int) {}
    virtual void OnSystemMenuCommand(int) {}          // system menu item (IDM_ABOUTBOX)
    virtual void OnHelpKey() {}                       // F1
    virtual void OnClose() {}                         // close box
    virtual void OnDestroy() {}                       // the window is going away
    // Called before the host's own key handling; returns the command of a shortcut, or 0.
    virtual int ShortcutCommand(char, bool) { return 0; }
};

// The latest change of an edit's text: `removed` characters at `position` gave way to `inserted`
// ones. `serial` counts the edit's changes, so a reader can tell whether it saw every one. A host
// that cannot tell what changed reports known = false.
struct TextChange {
    unsigned serial = 0;
    int position = 0;
    int removed = 0;
    int inserted = 0;
    bool known = false;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The operations themselves. Integer results follow the classic control conventions: -1 for
// "no line" and for a failed operation.
class DialogPort {
public:
    virtual ~DialogPort() = default;

    // Text of an edit, combo box field, button or group box. Setting an edit's text delivers
    // exactly one TextChanged before returning, also when the text does not change.
    virtual void SetText(int id, std::string_view text) = 0;
    // The whole text; a multi-line edit joins its lines with "\r\n".
    virtual std::string Text(int id) = 0;

    // Parts of an edit's text without copying all of it, for handlers that follow long texts change
    // by change. The defaults read the whole text; a host that keeps the text at hand does better.
    virtual int TextLength(int id) { return static_cast<int>(Text(id).size()); }
    // Characters start to end (clamped to the text), positions as for SelectText.
    virtual std::string TextRange(int id, int start, int end) {
        std::string text = Text(id);
        const size_t from = static_cast<size_t>(std::max(start, 0));
        if (from >= text.size() || end <= start) return {};
        return text.substr(from, static_cast<size_t>(end - start));
    }
    virtual TextChange LastTextChange(int) { return {}; }

    // Edit, or the field of a combo box: selection as character positions; start == end places
    // the caret. -1 as start removes the selection; -1 as end means the end of the text.
    virtual void SelectText(int id, int start, int end) = 0;
    virtual void GetSelection(int id, int& start, int& end) = 0;
    // Replaces the selection (an empty text deletes it); an edit then reports TextChanged.
    virtual void ReplaceSelection(int id, std::string_view text) = 0;
    virtual void ScrollToCaret(int id) = 0;

    // Lines of a combo box or list box, in insertion order.
    virtual void ClearLines(int id) = 0;
    virtual int AddLine(int id, std::string_view text) = 0;
    virtual int InsertLine(int id, int index, std::string_view text) = 0;    // -1 appends
    virtual int DeleteLine(int id, int index) = 0;                            // remaining count, or -1
    virtual int LineCount(int id) = 0;
    virtual std::string LineText(int id, int index) = 0;
    // Selects a line (-1: none) without any notification; a combo box shows it in its field.
    virtual int SelectLine(int id, int index) = 0;
    virtual int SelectedLine(int id) = 0;

    // Check boxes and radio buttons.
    virtual int CheckState(int id) = 0;
    virtual void SetCheckState(int id, int state) = 0;

    virtual void Show(int id, bool show) = 0;
    virtual void Enable(int id, bool enable) = 0;
    virtual bool IsVisible(int id) = 0;
    virtual bool IsEnabled(int id) = 0;
    virtual void SetFocus(int id) = 0;

    // Modal, owned by the active window, caption = application name, warning icon, OK.
    virtual void ShowWarning(std::string_view text) = 0;
    // Modal, no owner, OK.
    virtual void ShowPlainMessage(std::string_view text, std::string_view caption) = 0;
    virtual void Beep(BeepKind kind) = 0;

    virtual std::string ResourceText(int id) = 0;  // empty when missing
    virtual int ReadSetting(std::string_view section, std::string_view entry, int defaultValue) = 0;
    virtual void WriteSetting(std::string_view section, std::string_view entry, int value) = 0;

    // Outer top-left corner of the window in screen coordinates.
    virtual ScreenPoint WindowPosition() = 0;
    virtual void MoveTo(int x, int y) = 0;      // keeps size and stacking order

    virtual bool HasSystemMenu() = 0;
    virtual void AppendSystemMenuSeparator() = 0;
    virtual void AppendSystemMenuItem(int command, std::string_view text) = 0;
    virtual void SetIcon(int iconId) = 0;

    virtual void Finish(int result) = 0;
    virtual void RunAboutBox() = 0;  // template 100, modal
    // Presents the compiled help file at its table of contents; 1 when it could be opened, 0
    // when not (the host then says so in the help window, nothing else).
    virtual int OpenHelp(const std::string& helpFile) = 0;
};
