// The contract every host of the dialog port keeps, as one GoogleTest suite. A host's test
// executable includes this header in exactly one file and instantiates the suite with a
// factory for its harness:
//
//   INSTANTIATE_TEST_SUITE_P(MemoryHost, PortContract, ::testing::Values(PortHarnessFactory(...)));
//
// The harness builds template 102 with the recorder below as its events, and plays the user.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/memory_host.h"
#include "platform/port.h"
#include "tests/platform/text_change_check.h"

// Drives a dialog host from two sides, as the program through DialogPort and as the user through
// PortHarness, and checks what comes back. For each test the fixture makes a new harness, gives
// the recorder its port, builds the window and empties the log, so a test sees only its own
// events. The recorder logs a notification as a line and then runs an optional hook, where a test
// can write again or read the port in the middle of a change. Display edits are also checked as
// tables of steps, comparing the position and byte lengths of each change.
class PortHarness {
public:
    virtual ~PortHarness() = default;
    // Must work before Create, because the fixture hands this port to the recorder first.
    virtual DialogPort& Port() = 0;
    // Builds the window from template 102, attaches events and runs the init hook.
    virtual void Create(DialogEvents& events) = 0;
    // Goes in at the caret or over the selection, one notification per keystroke; a hidden control
    // takes nothing.
    virtual void UserType(int id, std::string_view text) = 0;
    virtual void UserPaste(int id, std::string_view text) = 0;  // over the selection, one change
    virtual void UserPick(int id, int index) = 0;
    virtual void UserClick(int id) = 0;
    // The focus argument names the control that is to receive the key.
    virtual void UserPressKey(Key key, int focus) = 0;
    // The key may come in lower case: the accelerator test sends 'r' with control and expects the
    // command registered for 'R'.
    virtual void UserPressChar(char key, bool control, int focus) = 0;
    virtual int Focus() = 0;
};

struct PortHarnessFactory {
    std::string name;
    // Called once per test by SetUp, which takes ownership of the new harness.
    std::function<std::unique_ptr<PortHarness>()> make;
};
// GoogleTest uses this to print the parameter; a readable name then stands in failure output in
// place of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const PortHarnessFactory& f) { return os << f.name; }

// Records every event as a line of text; a hook may act inside a notification.
class RecordingEvents : public DialogEvents {
public:
    // The port may be null. Notifications are then logged with the control's id and the code's
    // name only, without text, line or check state.
    explicit RecordingEvents(DialogPort* port = nullptr) : m_port(port) {}
    // Needed by the fixture, whose recorder exists before the harness has made a port.
    void Attach(DialogPort& port) { m_port = &port; }

    std::vector<std::string> log;
    // Runs after the line has been logged, so a write made in the hook logs its own line after the
    // outer one.
    std::function<void(int, Notify)> onNotify;
    // The answer OnControlsReady gives the host. A test that wants another answer must set it
    // before Create; with true, the focus starts on the display.
    bool focusFirst = true;

    // Two log names differ from the enumerators: LinePicked is logged as SelChange and FieldTyped
    // as EditChange. Expected logs must use these spellings.
    static const char* Name(Notify code) {
        switch (code) {
            case Notify::Clicked: return "Clicked";
            case Notify::TextChanged: return "TextChanged";
            case Notify::LinePicked: return "SelChange";
            case Notify::FieldTyped: return "EditChange";
        }
        return "?";
    }

    bool OnControlsReady() override {
        log.push_back("init");
        return focusFirst;
    }
    void OnNotify(int control, Notify code) override {
        std::string line = std::to_string(control) + " " + Name(code);
        // Reads the control during the notification, so the log proves that the host stored the
        // new text before it notified. The same holds for the picked line and the check state
        // below.
        if (m_port != nullptr && code == Notify::TextChanged) line += " [" + m_port->Text(control) + "]";
        if (m_port != nullptr && code == Notify::LinePicked) line += " #" + std::to_string(m_port->SelectedLine(control));
        if (m_port != nullptr && code == Notify::Clicked) line += " check=" + std::to_string(m_port->CheckState(control));
        log.push_back(line);
        if (onNotify) onNotify(control, code);
    }
    void OnCommand(int command) override { log.push_back("command " + std::to_string(command)); }
    void OnSystemMenuCommand(int command) override { log.push_back("syscommand " + std::to_string(command)); }
    void OnHelpKey() override { log.push_back("help"); }
    void OnClose() override { log.push_back("close"); }
    void OnDestroy() override { log.push_back("destroy"); }
    // Matches upper-case 'R' only, so the host has to fold the letter before asking. 0 stands for
    // no shortcut.
    int ShortcutCommand(char key, bool control) override { return (control && key == 'R') ? IDC_EVALUATE : 0; }

private:
    DialogPort* m_port = nullptr;
};

class PortContract : public ::testing::TestWithParam<PortHarnessFactory> {
protected:
    // The order matters: the recorder needs the port before Create can send events, and clearing
    // last removes the init line and whatever else building the window logged.
    void SetUp() override {
        harness = GetParam().make();
        events.Attach(harness->Port());
        harness->Create(events);
        events.log.clear();
    }
    DialogPort& port() { return harness->Port(); }

    std::unique_ptr<PortHarness> harness;
    RecordingEvents events;
};

using Log = std::vector<std::string>;

TEST_P(PortContract, FocusStartsOnTheDisplay) { EXPECT_EQ(harness->Focus(), IDC_DISPLAY); }

TEST_P(PortContract, EveryProgramWriteToAnEditNotifiesOnceEvenWhenUnchanged) {
    // The same text is written twice on purpose: a host that skips unchanged writes would log two
    // lines here in place of four.
    port().SetText(IDC_FROM_VALUE, "12");
    port().SetText(IDC_FROM_VALUE, "12");
    port().SetText(IDC_EXPRESSION, "a=1\r\nb");
    port().SetText(IDC_EXPRESSION, "a=1\r\nb");
    EXPECT_EQ(events.log, (Log{"1003 TextChanged [12]", "1003 TextChanged [12]", "1030 TextChanged [a=1\r\nb]",
                               "1030 TextChanged [a=1\r\nb]"}));
    // Line breaks come back as the same two bytes, "\r\n", that were written.
    EXPECT_EQ(port().Text(IDC_EXPRESSION), "a=1\r\nb");
}

TEST_P(PortContract, NotificationArrivesInsideTheWriteAndMayNest) {
    std::vector<std::string> order;
    events.onNotify = [&](int id, Notify) {
        order.push_back("in " + std::to_string(id));
        // Only the first field triggers the nested write, so the notification for 1004 writes
        // nothing and the nesting ends at depth two.
        if (id == IDC_FROM_VALUE) port().SetText(IDC_TO_VALUE, "nested");
        order.push_back("out " + std::to_string(id));
    };
    port().SetText(IDC_FROM_VALUE, "x");
    order.push_back("returned");
    // "in 1004" and "out 1004" lie between the outer pair, and "returned" comes last: the host
    // calls back before SetText returns and does not queue the notification.
    EXPECT_EQ(order, (std::vector<std::string>{"in 1003", "in 1004", "out 1004", "out 1003", "returned"}));
    EXPECT_EQ(port().Text(IDC_TO_VALUE), "nested");
}

TEST_P(PortContract, ComboAndButtonWritesSendNothing) {
    port().AddLine(IDC_FROM_UNIT, "mm");
    port().AddLine(IDC_FROM_UNIT, "cm");
    port().SelectLine(IDC_FROM_UNIT, 1);
    port().SetText(IDC_FROM_UNIT, "typed");
    port().SetText(IDC_EVALUATE, "Go");
    // Checked before the texts are read: filling, selecting and writing by the program must leave
    // the log empty, unlike writes to an edit.
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(port().Text(IDC_FROM_UNIT), "typed");
    EXPECT_EQ(port().Text(IDC_EVALUATE), "Go");
}

TEST_P(PortContract, ListLinesKeepInsertionOrder) {
    // AddLine returns the index of the new line, so "b" then "a" give 0 and 1. A host that sorted
    // its lines would fail here.
    EXPECT_EQ(port().AddLine(IDC_TO_UNIT, "b"), 0);
    EXPECT_EQ(port().AddLine(IDC_TO_UNIT, "a"), 1);
    // Inserting at 1 pushes "a" down to 2, giving b, c, a.
    EXPECT_EQ(port().InsertLine(IDC_TO_UNIT, 1, "c"), 1);
    EXPECT_EQ(port().LineCount(IDC_TO_UNIT), 3);
    EXPECT_EQ(port().LineText(IDC_TO_UNIT, 0), "b");
    EXPECT_EQ(port().LineText(IDC_TO_UNIT, 1), "c");
    EXPECT_EQ(port().LineText(IDC_TO_UNIT, 2), "a");
    // DeleteLine returns the number of lines left, here 3 - 1 = 2, not the index.
    EXPECT_EQ(port().DeleteLine(IDC_TO_UNIT, 0), 2);
    EXPECT_EQ(port().LineText(IDC_TO_UNIT, 0), "c");
    // An index past the end is refused with -1 and no line is removed.
    EXPECT_EQ(port().DeleteLine(IDC_TO_UNIT, 5), -1);
    port().ClearLines(IDC_TO_UNIT);
    EXPECT_EQ(port().LineCount(IDC_TO_UNIT), 0);
    // -1 means that no line is selected.
    EXPECT_EQ(port().SelectedLine(IDC_TO_UNIT), -1);

    // The same calls must work on a plain list box, where adding lines selects none of them.
    EXPECT_EQ(port().AddLine(IDC_CATEGORY_LIST, "Constants"), 0);
    EXPECT_EQ(port().AddLine(IDC_CATEGORY_LIST, "Distance"), 1);
    EXPECT_EQ(port().SelectedLine(IDC_CATEGORY_LIST), -1);
    port().SelectLine(IDC_CATEGORY_LIST, 1);
    EXPECT_EQ(port().SelectedLine(IDC_CATEGORY_LIST), 1);
    EXPECT_TRUE(events.log.empty());
}

TEST_P(PortContract, ComboSelectionShowsTheLineInTheField) {
    for (const char* unit : {"mm", "cm", "inch"}) port().AddLine(IDC_FROM_UNIT, unit);
    port().SelectLine(IDC_FROM_UNIT, 2);
    EXPECT_EQ(port().SelectedLine(IDC_FROM_UNIT), 2);
    EXPECT_EQ(port().Text(IDC_FROM_UNIT), "inch");
    // Deleting and inserting the current line, as a rename does.
    port().DeleteLine(IDC_FROM_UNIT, 2);
    port().InsertLine(IDC_FROM_UNIT, 2, "inches");
    // The line has to be selected again after the rebuild for the field to show "inches".
    port().SelectLine(IDC_FROM_UNIT, 2);
    EXPECT_EQ(port().Text(IDC_FROM_UNIT), "inches");
    EXPECT_TRUE(events.log.empty());
}

TEST_P(PortContract, UserPickNotifiesWithTheNewSelection) {
    for (const char* unit : {"mm", "cm", "inch"}) port().AddLine(IDC_TO_UNIT, unit);
    port().SelectLine(IDC_TO_UNIT, 0);
    harness->UserPick(IDC_TO_UNIT, 2);
    // A single entry shows two things: the program's SelectLine above stayed silent, and the
    // user's pick notified with the new line already current.
    EXPECT_EQ(events.log, (Log{"1002 SelChange #2"}));
    EXPECT_EQ(port().Text(IDC_TO_UNIT), "inch");

    port().AddLine(IDC_CATEGORY_LIST, "Constants");
    port().AddLine(IDC_CATEGORY_LIST, "Distance");
    harness->UserPick(IDC_CATEGORY_LIST, 1);
    EXPECT_EQ(events.log.back(), "1049 SelChange #1");
}

TEST_P(PortContract, TypingNotifiesPerKeystroke) {
    port().SetText(IDC_FROM_VALUE, "");
    // The program's own write notifies too, so its line is dropped before the typing.
    events.log.clear();
    harness->UserType(IDC_FROM_VALUE, "12");
    EXPECT_EQ(events.log, (Log{"1003 TextChanged [1]", "1003 TextChanged [12]"}));
}

TEST_P(PortContract, TypingIntoAComboFieldNotifiesEditChange) {
    for (const char* unit : {"mm", "cm"}) port().AddLine(IDC_FROM_UNIT, unit);
    port().SelectLine(IDC_FROM_UNIT, 1);
    port().SelectText(IDC_FROM_UNIT, 2, 2);  // caret after "cm"
    harness->UserType(IDC_FROM_UNIT, "x");
    // A combo field reports typing as EditChange and not as TextChanged, and the recorder adds no
    // text to such a line.
    EXPECT_EQ(events.log, (Log{"1001 EditChange"}));
    EXPECT_EQ(port().Text(IDC_FROM_UNIT), "cmx");
    // The program puts the caret at the start: typing goes there.
    port().SelectText(IDC_FROM_UNIT, 0, 0);
    harness->UserType(IDC_FROM_UNIT, "y");
    EXPECT_EQ(port().Text(IDC_FROM_UNIT), "ycmx");
}

// A rename reads where the typing left the caret in a combo field and puts it back after the
// line has been rebuilt, so both hosts report the field's caret and move it as a user does.
TEST_P(PortContract, ComboFieldReportsAndKeepsTheCaret) {
    for (const char* unit : {"mm", "inch"}) port().AddLine(IDC_FROM_UNIT, unit);
    port().SelectLine(IDC_FROM_UNIT, 1);
    int start = -1, end = -1;
    port().GetSelection(IDC_FROM_UNIT, start, end);
    EXPECT_EQ(start, 0);  // a selected line shows fully selected
    EXPECT_EQ(end, 4);

    // In both rows the caret starts at 2 in "inch". Home moves it to 0, so X gives "Xinch" with
    // the caret at 1; Left moves it to 1, so X gives "iXnch" with the caret at 2.
    const struct {
        const char* tag;
        Key key;  // pressed with the caret after the second character
        const char* typed;
        const char* text;
        int caret;
    } rows[] = {
        {"home", Key::Home, "X", "Xinch", 1},
        {"left", Key::Left, "X", "iXnch", 2},
    };
    for (const auto& row : rows) {
        // Puts "inch" back into the field, since the row before has typed into it.
        port().SelectLine(IDC_FROM_UNIT, 1);
        port().SelectText(IDC_FROM_UNIT, 2, 2);
        harness->UserPressKey(row.key, IDC_FROM_UNIT);
        harness->UserType(IDC_FROM_UNIT, row.typed);
        EXPECT_EQ(port().Text(IDC_FROM_UNIT), row.text) << row.tag;
        port().GetSelection(IDC_FROM_UNIT, start, end);
        EXPECT_EQ(start, row.caret) << row.tag;
        EXPECT_EQ(end, row.caret) << row.tag;
    }

    // Left over a selection steps back from its end, where the caret is; a line rebuilt and
    // selected again keeps the caret the program gives it.
    port().SelectLine(IDC_FROM_UNIT, 1);
    // Selects "nc", positions 1 to 3. Left must end at 3 - 1 = 2, not at the selection's start.
    port().SelectText(IDC_FROM_UNIT, 1, 3);
    harness->UserPressKey(Key::Left, IDC_FROM_UNIT);
    port().GetSelection(IDC_FROM_UNIT, start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
    port().DeleteLine(IDC_FROM_UNIT, 1);
    port().InsertLine(IDC_FROM_UNIT, 1, "inches");
    port().SelectLine(IDC_FROM_UNIT, 1);
    port().SelectText(IDC_FROM_UNIT, 3, 3);
    port().GetSelection(IDC_FROM_UNIT, start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
    harness->UserType(IDC_FROM_UNIT, "Y");
    EXPECT_EQ(port().Text(IDC_FROM_UNIT), "incYhes");
    // The three entries are the X of each row and the final Y. Rebuilding and selecting lines adds
    // none.
    EXPECT_EQ(events.log, (Log(3, "1001 EditChange")));  // the keys themselves notify nothing
}

TEST_P(PortContract, SelectionAndReplace) {
    port().SetText(IDC_DISPLAY, "12345");
    events.log.clear();
    port().SelectText(IDC_DISPLAY, 1, 3);
    int start = -1, end = -1;
    port().GetSelection(IDC_DISPLAY, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // Positions 1 to 3 of "12345" cover "23", the end being exclusive, so "x" gives "1x45" in one
    // change.
    port().ReplaceSelection(IDC_DISPLAY, "x");
    EXPECT_EQ(port().Text(IDC_DISPLAY), "1x45");
    EXPECT_EQ(events.log, (Log{"1100 TextChanged [1x45]"}));
    // The next keystroke replaces a selected character.
    port().SelectText(IDC_DISPLAY, 1, 2);
    harness->UserType(IDC_DISPLAY, "9");
    EXPECT_EQ(port().Text(IDC_DISPLAY), "1945");
}

// Inside each notification of an edit, its length and parts agree with its text, and the latest
// change, where the host can tell it, turns the text before into the text now.
TEST_P(PortContract, PartsOfAnEditAndItsLatestChange) {
    // Text and change are read before the first write, so that the first notification has
    // something to be compared with.
    std::string before = port().Text(IDC_DISPLAY);
    TextChange previous = port().LastTextChange(IDC_DISPLAY);
    int notified = 0;
    events.onNotify = [&](int id, Notify code) {
        if (id != IDC_DISPLAY || code != Notify::TextChanged) return;
        ++notified;
        const std::string now = port().Text(IDC_DISPLAY);
        EXPECT_EQ(port().TextLength(IDC_DISPLAY), static_cast<int>(now.size())) << now;
        // The range 1 to 3 holds at most two bytes. The min keeps substr from throwing when the
        // text is empty, as it is after the last step.
        EXPECT_EQ(port().TextRange(IDC_DISPLAY, 1, 3), now.substr(std::min<size_t>(1, now.size()), 2)) << now;
        EXPECT_EQ(port().TextRange(IDC_DISPLAY, -5, 1000), now) << "clamped to the text";
        const TextChange change = port().LastTextChange(IDC_DISPLAY);
        if (change.known) {
            // Serials are compared only between two known changes; the next known one after an
            // unknown change is still checked against the text.
            if (previous.known) {
                EXPECT_EQ(change.serial, previous.serial + 1) << now;
            }
            ExpectChangeLeadsFromTo(change, before, now);
        }
        // Both are moved on even when the change is unknown, or the next comparison would start
        // from a stale text.
        previous = change;
        before = now;
    };
    port().SetText(IDC_DISPLAY, "12345");
    port().SelectText(IDC_DISPLAY, 1, 3);
    port().ReplaceSelection(IDC_DISPLAY, "x");
    port().SelectText(IDC_DISPLAY, 4, 4);
    harness->UserType(IDC_DISPLAY, "67");
    port().SelectText(IDC_DISPLAY, 0, 2);
    harness->UserType(IDC_DISPLAY, "y");
    port().SelectText(IDC_DISPLAY, 2, 2);
    harness->UserPressKey(Key::Enter, IDC_DISPLAY);
    // An end of -1 selects up to the end of the text.
    port().SelectText(IDC_DISPLAY, 0, -1);
    port().ReplaceSelection(IDC_DISPLAY, "");
    // Seven changes: the write, the replacement, "6", "7", "y", Enter and the final deletion.
    // Moving the selection does not count.
    EXPECT_EQ(notified, 7);
    EXPECT_EQ(port().Text(IDC_DISPLAY), "");
}

// The display's changes as its notifications see them: the text and the latest change.
struct SeenChange {
    std::string text;
    // Read inside the notification, together with the text, so later changes cannot alter what was
    // seen.
    TextChange change;
};

class DisplayChanges {
public:
    // Takes over the recorder's only hook, replacing an earlier one. The hook keeps the addresses
    // of this object and the port, so the object must not be moved or destroyed while the display
    // can still notify.
    DisplayChanges(DialogPort& port, RecordingEvents& events) {
        events.onNotify = [this, &port](int id, Notify code) {
            if (id == IDC_DISPLAY && code == Notify::TextChanged) seen.push_back({port.Text(IDC_DISPLAY), port.LastTextChange(IDC_DISPLAY)});
        };
    }
    std::vector<SeenChange> seen;
};

// One row of a table of changes. Rows depend on each other: each starts from the text the row
// before it left.
struct ChangeStep {
    const char* tag;
    std::function<void(DialogPort&, PortHarness&)> act;
    const char* text;  // after the step
    // Offsets and lengths in bytes: at position, removed bytes of the old text gave way to
    // inserted bytes of the new.
    int position, removed, inserted;
    bool mayBeUnknown;  // a host may be unable to tell this change
};

// Each step is one change of the display: one notification that sees the new text and the
// change that made it, counted on from the one before.
void ExpectChanges(DialogPort& port, PortHarness& harness, DisplayChanges& changes, const std::vector<ChangeStep>& steps) {
    for (const ChangeStep& step : steps) {
        SCOPED_TRACE(step.tag);
        // Read afresh for each step, so the serial needs no fixed start and selection moves inside
        // the step must not raise it.
        const unsigned serial = port.LastTextChange(IDC_DISPLAY).serial;
        changes.seen.clear();
        step.act(port, harness);
        // Guards the front() below. A failure leaves only this helper, so the calling test goes on
        // after it.
        ASSERT_EQ(changes.seen.size(), 1u);
        const SeenChange& seen = changes.seen.front();
        EXPECT_EQ(seen.text, step.text);
        // Checked before the known flag: a change the host cannot describe must still raise the
        // serial by one.
        EXPECT_EQ(seen.change.serial, serial + 1);
        if (!seen.change.known) {
            EXPECT_TRUE(step.mayBeUnknown);
            // Position and lengths mean nothing for an unknown change; the text and the serial
            // have been checked already.
            continue;
        }
        EXPECT_EQ(seen.change.position, step.position);
        EXPECT_EQ(seen.change.removed, step.removed);
        EXPECT_EQ(seen.change.inserted, step.inserted);
    }
}

// A write replaces the whole text, so its row expects position 0, the old length removed and the
// new length inserted. The pointer is kept, not the characters, so pass a literal.
auto Write(const char* text) {
    return [text](DialogPort& port, PortHarness&) { port.SetText(IDC_DISPLAY, text); };
}
// Equal start and end place the caret. In a row for ExpectChanges the text must be one character,
// as each keystroke is a change of its own.
auto TypeAt(int start, int end, const char* text) {
    return [=](DialogPort& port, PortHarness& harness) {
        port.SelectText(IDC_DISPLAY, start, end);
        harness.UserType(IDC_DISPLAY, text);
    };
}
// Unlike TypeAt, this may carry several characters in one row, since a paste is one change.
auto PasteAt(int start, int end, const char* text) {
    return [=](DialogPort& port, PortHarness& harness) {
        port.SelectText(IDC_DISPLAY, start, end);
        harness.UserPaste(IDC_DISPLAY, text);
    };
}
// With a bare caret it removes the character before it: at 2 in "1x456" it takes the "x" at
// position 1. With a selection it removes just the selection.
auto BackspaceAt(int start, int end) {
    return [=](DialogPort& port, PortHarness& harness) {
        port.SelectText(IDC_DISPLAY, start, end);
        harness.UserPressKey(Key::Backspace, IDC_DISPLAY);
    };
}
auto ReplaceAt(int start, int end, const char* text) {
    return [=](DialogPort& port, PortHarness&) {
        port.SelectText(IDC_DISPLAY, start, end);
        port.ReplaceSelection(IDC_DISPLAY, text);
    };
}

TEST_P(PortContract, EveryChangeOfASingleLineTextIsToldExactly) {
    DisplayChanges changes(port(), events);
    // Counts follow the text the row before left: pasting "77" over "1+-*6" removes 5 and inserts
    // 2. Writing "abc" over "abc" still reports 3 removed and 3 inserted, not an empty change.
    ExpectChanges(port(), *harness, changes,
                  {
                      {"write", Write("12345"), "12345", 0, 0, 5, false},
                      {"type at the end", TypeAt(5, 5, "6"), "123456", 5, 0, 1, false},
                      {"type over a selection", TypeAt(1, 3, "x"), "1x456", 1, 2, 1, false},
                      {"backspace", BackspaceAt(2, 2), "1456", 1, 1, 0, false},
                      {"backspace over a selection", BackspaceAt(1, 3), "16", 1, 2, 0, false},
                      {"paste inside", PasteAt(1, 1, "+-*"), "1+-*6", 1, 0, 3, false},
                      {"paste over everything", PasteAt(0, -1, "77"), "77", 0, 5, 2, false},
                      {"type at the end again", TypeAt(2, 2, "8"), "778", 2, 0, 1, false},
                      {"type at the start", TypeAt(0, 0, "0"), "0778", 0, 0, 1, false},
                      {"replace by program", ReplaceAt(0, 2, "9"), "978", 0, 2, 1, false},
                      {"delete everything by program", ReplaceAt(0, -1, ""), "", 0, 3, 0, false},
                      {"write into the empty text", Write("abc"), "abc", 0, 0, 3, false},
                      {"write the same text", Write("abc"), "abc", 0, 3, 3, false},
                  });
    // Backspace with nothing before the caret changes nothing and says nothing.
    changes.seen.clear();
    // Run by hand, because ExpectChanges insists on exactly one change per step.
    BackspaceAt(0, 0)(port(), *harness);
    EXPECT_TRUE(changes.seen.empty());
    EXPECT_EQ(port().Text(IDC_DISPLAY), "abc");
}

// Line breaks and characters beyond ASCII: a whole write is always told, a change inside such
// a text may be unknown, and a plain text written afterwards is followed exactly again. Length
// and parts are the program's bytes throughout.
TEST_P(PortContract, ChangesInTextsWithLineBreaksOrBeyondAsciiStayConsistent) {
    DisplayChanges changes(port(), events);
    // A line break counts as two bytes, and so does the degree sign. "45" therefore removes the 7
    // bytes of "1\r\n\r\n23", and the last write removes 5 and inserts 3.
    ExpectChanges(port(), *harness, changes,
                  {
                      {"write two lines", Write("1\r\n2"), "1\r\n2", 0, 0, 4, false},
                      {"type on the second line", TypeAt(4, 4, "3"), "1\r\n23", 4, 0, 1, true},
                      {"enter", [](DialogPort& port, PortHarness& harness) {
                           port.SelectText(IDC_DISPLAY, 1, 1);
                           harness.UserPressKey(Key::Enter, IDC_DISPLAY);
                       }, "1\r\n\r\n23", 1, 0, 2, true},
                      {"write a plain text over the lines", Write("45"), "45", 0, 7, 2, false},
                      {"type after it", TypeAt(2, 2, "6"), "456", 2, 0, 1, false},
                      {"paste a line break", PasteAt(1, 1, "\r\n"), "4\r\n56", 1, 0, 2, true},
                      {"write beyond ASCII", Write("5\xc2\xb0"), "5\xc2\xb0", 0, 5, 3, false},
                      {"type after the degree sign", TypeAt(3, 3, "x"), "5\xc2\xb0x", 3, 0, 1, true},
                  });
    // One byte for "5", two for the degree sign and one for "x".
    EXPECT_EQ(port().TextLength(IDC_DISPLAY), 4);
    EXPECT_EQ(port().TextRange(IDC_DISPLAY, 0, 1), "5");
    EXPECT_EQ(port().TextRange(IDC_DISPLAY, 1, 4), "\xc2\xb0x");
    port().SetText(IDC_DISPLAY, "a\r\nbc");
    EXPECT_EQ(port().TextLength(IDC_DISPLAY), 5);
    EXPECT_EQ(port().TextRange(IDC_DISPLAY, 1, 4), "\r\nb");
    int start = -1, end = -1;
    // The offsets count both bytes of the line break, so 3 to 5 is "bc" on the second line.
    port().SelectText(IDC_DISPLAY, 3, 5);
    port().GetSelection(IDC_DISPLAY, start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 5);
}

TEST_P(PortContract, EnterBreaksLinesOnlyInMultiLineEdits) {
    port().SetText(IDC_EXPRESSION, "a");
    // Sets the caret after "a", so the break and the "b" go in behind it.
    port().SelectText(IDC_EXPRESSION, 1, 1);
    events.log.clear();
    harness->UserPressKey(Key::Enter, IDC_EXPRESSION);
    harness->UserType(IDC_EXPRESSION, "b");
    EXPECT_EQ(port().Text(IDC_EXPRESSION), "a\r\nb");

    events.log.clear();
    harness->UserPressKey(Key::Enter, IDC_FROM_VALUE);
    // In a single-line edit Enter becomes command 1, the standard OK id.
    EXPECT_EQ(events.log, (Log{"command 1"}));  // no button is clicked
}

TEST_P(PortContract, EscapeF1AndAccelerators) {
    harness->UserPressKey(Key::Escape, IDC_FROM_VALUE);
    harness->UserPressKey(Key::F1, IDC_RESULT);
    harness->UserPressChar('r', true, IDC_FROM_VALUE);
    // Escape sends command 2, the standard cancel id; F1 goes to the help hook; control with R
    // sends the id that ShortcutCommand returned.
    EXPECT_EQ(events.log, (Log{"command 2", "help", "command 1032"}));
}

TEST_P(PortContract, ClicksSeeTheNewCheckState) {
    harness->UserClick(IDC_SHOW_CONSTANTS);
    harness->UserClick(IDC_SHOW_CONSTANTS);
    // The box is toggled before the notification goes out: the first click reads 1 and the second
    // 0.
    EXPECT_EQ(events.log, (Log{"1035 Clicked check=1", "1035 Clicked check=0"}));
}

TEST_P(PortContract, RadioClickChecksOneOfTheGroup) {
    // Sets the starting choice by program; the log below shows that this sends no notification.
    SetRadioGroupValue(port(), IDC_MODE_DECIMAL, 4, 0);
    harness->UserClick(IDC_MODE_UNSIGNED_HEX);
    EXPECT_EQ(events.log, (Log{"1053 Clicked check=1"}));
    // The value is the zero-based place in the group of four, so 2 is the third button. The line
    // below checks that the old choice was cleared.
    EXPECT_EQ(GetRadioGroupValue(port(), IDC_MODE_DECIMAL, 4), 2);
    EXPECT_EQ(port().CheckState(IDC_MODE_DECIMAL), 0);
}

TEST_P(PortContract, HiddenAndDisabledControlsTakeNoInput) {
    EXPECT_FALSE(port().IsVisible(IDC_OPERAND));         // hidden in the template
    EXPECT_FALSE(port().IsEnabled(IDC_MEMORY));         // disabled in the template
    EXPECT_FALSE(port().IsVisible(IDC_KEY_HEX_B));
    port().Enable(IDC_KEY_2, false);
    harness->UserClick(IDC_KEY_2);
    port().Show(IDC_FROM_VALUE, false);
    harness->UserType(IDC_FROM_VALUE, "5");
    // Covers both attempts: the click on the disabled key and the typing into the hidden field.
    EXPECT_TRUE(events.log.empty());
    port().Enable(IDC_KEY_2, true);
    harness->UserClick(IDC_KEY_2);
    // The same key answers once enabled again, so the earlier silence came from its state. A push
    // button reports check=0.
    EXPECT_EQ(events.log, (Log{"1007 Clicked check=0"}));
}

TEST_P(PortContract, ProfileIntegersKeepTheirValue) {
    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_EQ(port().ReadSetting("Preferences", "left", 7), 7);
    port().WriteSetting("Preferences", "left", -25);
    // The stored value wins over the default 0, and its minus sign survives storage.
    EXPECT_EQ(port().ReadSetting("Preferences", "left", 0), -25);
}

TEST_P(PortContract, StringsComeFromTheTable) {
    EXPECT_EQ(port().ResourceText(101), "&About Scalvane...");
    // An id that is not in the table gives an empty text and not an error.
    EXPECT_EQ(port().ResourceText(4242), "");
}
