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

class PortHarness {
public:
    virtual ~PortHarness() = default;
    virtual CDialogPort& Port() = 0;
    // Builds the window from template 102, attaches events and runs the init hook.
    virtual void Create(CDialogEvents& events) = 0;
    virtual void UserType(int id, std::string_view text) = 0;
    virtual void UserPick(int id, int index) = 0;
    virtual void UserClick(int id) = 0;
    virtual void UserPressKey(Key key, int focus) = 0;
    virtual void UserPressChar(char key, bool control, int focus) = 0;
    virtual int Focus() = 0;
};

struct PortHarnessFactory {
    std::string name;
    std::function<std::unique_ptr<PortHarness>()> make;
};
inline std::ostream& operator<<(std::ostream& os, const PortHarnessFactory& f) { return os << f.name; }

// Records every event as a line of text; a hook may act inside a notification.
class RecordingEvents : public CDialogEvents {
public:
    explicit RecordingEvents(CDialogPort* port = nullptr) : m_port(port) {}
    void Attach(CDialogPort& port) { m_port = &port; }

    std::vector<std::string> log;
    std::function<void(int, Notify)> onNotify;
    bool focusFirst = true;

    static const char* Name(Notify code) {
        switch (code) {
            case Notify::Clicked: return "Clicked";
            case Notify::TextChanged: return "TextChanged";
            case Notify::SelChange: return "SelChange";
            case Notify::EditChange: return "EditChange";
        }
        return "?";
    }

    bool OnInitDialog() override {
        log.push_back("init");
        return focusFirst;
    }
    void OnNotify(int control, Notify code) override {
        std::string line = std::to_string(control) + " " + Name(code);
        if (m_port != nullptr && code == Notify::TextChanged) line += " [" + m_port->GetWindowText(control) + "]";
        if (m_port != nullptr && code == Notify::SelChange) line += " #" + std::to_string(m_port->GetCurSel(control));
        if (m_port != nullptr && code == Notify::Clicked) line += " check=" + std::to_string(m_port->GetCheck(control));
        log.push_back(line);
        if (onNotify) onNotify(control, code);
    }
    void OnCommand(int command) override { log.push_back("command " + std::to_string(command)); }
    void OnSysCommand(int command) override { log.push_back("syscommand " + std::to_string(command)); }
    void OnHelpInfo() override { log.push_back("help"); }
    void OnClose() override { log.push_back("close"); }
    void OnDestroy() override { log.push_back("destroy"); }
    int TranslateAccelerator(char key, bool control) override { return (control && key == 'R') ? 1032 : 0; }

private:
    CDialogPort* m_port = nullptr;
};

class PortContract : public ::testing::TestWithParam<PortHarnessFactory> {
protected:
    void SetUp() override {
        harness = GetParam().make();
        events.Attach(harness->Port());
        harness->Create(events);
        events.log.clear();
    }
    CDialogPort& port() { return harness->Port(); }

    std::unique_ptr<PortHarness> harness;
    RecordingEvents events;
};

using Log = std::vector<std::string>;

TEST_P(PortContract, FocusStartsOnTheDisplay) { EXPECT_EQ(harness->Focus(), 1100); }

TEST_P(PortContract, EveryProgramWriteToAnEditNotifiesOnceEvenWhenUnchanged) {
    port().SetWindowText(1003, "12");
    port().SetWindowText(1003, "12");
    port().SetWindowText(1030, "a=1\r\nb");
    port().SetWindowText(1030, "a=1\r\nb");
    EXPECT_EQ(events.log, (Log{"1003 TextChanged [12]", "1003 TextChanged [12]", "1030 TextChanged [a=1\r\nb]",
                               "1030 TextChanged [a=1\r\nb]"}));
    EXPECT_EQ(port().GetWindowText(1030), "a=1\r\nb");
}

TEST_P(PortContract, NotificationArrivesInsideTheWriteAndMayNest) {
    std::vector<std::string> order;
    events.onNotify = [&](int id, Notify) {
        order.push_back("in " + std::to_string(id));
        if (id == 1003) port().SetWindowText(1004, "nested");
        order.push_back("out " + std::to_string(id));
    };
    port().SetWindowText(1003, "x");
    order.push_back("returned");
    EXPECT_EQ(order, (std::vector<std::string>{"in 1003", "in 1004", "out 1004", "out 1003", "returned"}));
    EXPECT_EQ(port().GetWindowText(1004), "nested");
}

TEST_P(PortContract, ComboAndButtonWritesSendNothing) {
    port().AddString(1001, "mm");
    port().AddString(1001, "cm");
    port().SetCurSel(1001, 1);
    port().SetWindowText(1001, "typed");
    port().SetWindowText(1032, "Go");
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(port().GetWindowText(1001), "typed");
    EXPECT_EQ(port().GetWindowText(1032), "Go");
}

TEST_P(PortContract, ListLinesKeepInsertionOrder) {
    EXPECT_EQ(port().AddString(1002, "b"), 0);
    EXPECT_EQ(port().AddString(1002, "a"), 1);
    EXPECT_EQ(port().InsertString(1002, 1, "c"), 1);
    EXPECT_EQ(port().GetCount(1002), 3);
    EXPECT_EQ(port().GetItemText(1002, 0), "b");
    EXPECT_EQ(port().GetItemText(1002, 1), "c");
    EXPECT_EQ(port().GetItemText(1002, 2), "a");
    EXPECT_EQ(port().DeleteString(1002, 0), 2);
    EXPECT_EQ(port().GetItemText(1002, 0), "c");
    EXPECT_EQ(port().DeleteString(1002, 5), -1);
    port().ResetContent(1002);
    EXPECT_EQ(port().GetCount(1002), 0);
    EXPECT_EQ(port().GetCurSel(1002), -1);

    EXPECT_EQ(port().AddString(1049, "Constants"), 0);
    EXPECT_EQ(port().AddString(1049, "Distance"), 1);
    EXPECT_EQ(port().GetCurSel(1049), -1);
    port().SetCurSel(1049, 1);
    EXPECT_EQ(port().GetCurSel(1049), 1);
    EXPECT_TRUE(events.log.empty());
}

TEST_P(PortContract, ComboSelectionShowsTheLineInTheField) {
    for (const char* unit : {"mm", "cm", "inch"}) port().AddString(1001, unit);
    port().SetCurSel(1001, 2);
    EXPECT_EQ(port().GetCurSel(1001), 2);
    EXPECT_EQ(port().GetWindowText(1001), "inch");
    // Deleting and inserting the current line, as a rename does.
    port().DeleteString(1001, 2);
    port().InsertString(1001, 2, "inches");
    port().SetCurSel(1001, 2);
    EXPECT_EQ(port().GetWindowText(1001), "inches");
    EXPECT_TRUE(events.log.empty());
}

TEST_P(PortContract, UserPickNotifiesWithTheNewSelection) {
    for (const char* unit : {"mm", "cm", "inch"}) port().AddString(1002, unit);
    port().SetCurSel(1002, 0);
    harness->UserPick(1002, 2);
    EXPECT_EQ(events.log, (Log{"1002 SelChange #2"}));
    EXPECT_EQ(port().GetWindowText(1002), "inch");

    port().AddString(1049, "Constants");
    port().AddString(1049, "Distance");
    harness->UserPick(1049, 1);
    EXPECT_EQ(events.log.back(), "1049 SelChange #1");
}

TEST_P(PortContract, TypingNotifiesPerKeystroke) {
    port().SetWindowText(1003, "");
    events.log.clear();
    harness->UserType(1003, "12");
    EXPECT_EQ(events.log, (Log{"1003 TextChanged [1]", "1003 TextChanged [12]"}));
}

TEST_P(PortContract, TypingIntoAComboFieldNotifiesEditChange) {
    for (const char* unit : {"mm", "cm"}) port().AddString(1001, unit);
    port().SetCurSel(1001, 1);
    port().SetSel(1001, 2, 2);  // caret after "cm"
    harness->UserType(1001, "x");
    EXPECT_EQ(events.log, (Log{"1001 EditChange"}));
    EXPECT_EQ(port().GetWindowText(1001), "cmx");
    // The program puts the caret at the start: typing goes there.
    port().SetSel(1001, 0, 0);
    harness->UserType(1001, "y");
    EXPECT_EQ(port().GetWindowText(1001), "ycmx");
}

// A rename reads where the typing left the caret in a combo field and puts it back after the
// line has been rebuilt, so both hosts report the field's caret and move it as a user does.
TEST_P(PortContract, ComboFieldReportsAndKeepsTheCaret) {
    for (const char* unit : {"mm", "inch"}) port().AddString(1001, unit);
    port().SetCurSel(1001, 1);
    int start = -1, end = -1;
    port().GetSel(1001, start, end);
    EXPECT_EQ(start, 0);  // a selected line shows fully selected
    EXPECT_EQ(end, 4);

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
        port().SetCurSel(1001, 1);
        port().SetSel(1001, 2, 2);
        harness->UserPressKey(row.key, 1001);
        harness->UserType(1001, row.typed);
        EXPECT_EQ(port().GetWindowText(1001), row.text) << row.tag;
        port().GetSel(1001, start, end);
        EXPECT_EQ(start, row.caret) << row.tag;
        EXPECT_EQ(end, row.caret) << row.tag;
    }

    // Left over a selection steps back from its end, where the caret is; a line rebuilt and
    // selected again keeps the caret the program gives it.
    port().SetCurSel(1001, 1);
    port().SetSel(1001, 1, 3);
    harness->UserPressKey(Key::Left, 1001);
    port().GetSel(1001, start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
    port().DeleteString(1001, 1);
    port().InsertString(1001, 1, "inches");
    port().SetCurSel(1001, 1);
    port().SetSel(1001, 3, 3);
    port().GetSel(1001, start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
    harness->UserType(1001, "Y");
    EXPECT_EQ(port().GetWindowText(1001), "incYhes");
    EXPECT_EQ(events.log, (Log(3, "1001 EditChange")));  // the keys themselves notify nothing
}

TEST_P(PortContract, SelectionAndReplace) {
    port().SetWindowText(1100, "12345");
    events.log.clear();
    port().SetSel(1100, 1, 3);
    int start = -1, end = -1;
    port().GetSel(1100, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    port().ReplaceSel(1100, "x");
    EXPECT_EQ(port().GetWindowText(1100), "1x45");
    EXPECT_EQ(events.log, (Log{"1100 TextChanged [1x45]"}));
    // The next keystroke replaces a selected character.
    port().SetSel(1100, 1, 2);
    harness->UserType(1100, "9");
    EXPECT_EQ(port().GetWindowText(1100), "1945");
}

// Inside each notification of an edit, its length and parts agree with its text, and the latest
// change, where the host can tell it, turns the text before into the text now.
TEST_P(PortContract, PartsOfAnEditAndItsLatestChange) {
    std::string before = port().GetWindowText(1100);
    TextChange previous = port().GetLastTextChange(1100);
    int notified = 0;
    events.onNotify = [&](int id, Notify code) {
        if (id != 1100 || code != Notify::TextChanged) return;
        ++notified;
        const std::string now = port().GetWindowText(1100);
        EXPECT_EQ(port().GetWindowTextLength(1100), static_cast<int>(now.size())) << now;
        EXPECT_EQ(port().GetTextRange(1100, 1, 3), now.substr(std::min<size_t>(1, now.size()), 2)) << now;
        EXPECT_EQ(port().GetTextRange(1100, -5, 1000), now) << "clamped to the text";
        const TextChange change = port().GetLastTextChange(1100);
        if (change.known) {
            if (previous.known) {
                EXPECT_EQ(change.serial, previous.serial + 1) << now;
            }
            ASSERT_LE(change.position + change.removed, static_cast<int>(before.size())) << now;
            const size_t at = static_cast<size_t>(change.position);
            EXPECT_EQ(before.substr(0, at) + now.substr(at, static_cast<size_t>(change.inserted)) +
                          before.substr(at + static_cast<size_t>(change.removed)),
                      now);
        }
        previous = change;
        before = now;
    };
    port().SetWindowText(1100, "12345");
    port().SetSel(1100, 1, 3);
    port().ReplaceSel(1100, "x");
    port().SetSel(1100, 4, 4);
    harness->UserType(1100, "67");
    port().SetSel(1100, 0, 2);
    harness->UserType(1100, "y");
    port().SetSel(1100, 2, 2);
    harness->UserPressKey(Key::Enter, 1100);
    port().SetSel(1100, 0, -1);
    port().ReplaceSel(1100, "");
    EXPECT_EQ(notified, 7);
    EXPECT_EQ(port().GetWindowText(1100), "");
}

TEST_P(PortContract, EnterBreaksLinesOnlyInMultiLineEdits) {
    port().SetWindowText(1030, "a");
    port().SetSel(1030, 1, 1);
    events.log.clear();
    harness->UserPressKey(Key::Enter, 1030);
    harness->UserType(1030, "b");
    EXPECT_EQ(port().GetWindowText(1030), "a\r\nb");

    events.log.clear();
    harness->UserPressKey(Key::Enter, 1003);
    EXPECT_EQ(events.log, (Log{"command 1"}));  // no button is clicked
}

TEST_P(PortContract, EscapeF1AndAccelerators) {
    harness->UserPressKey(Key::Escape, 1003);
    harness->UserPressKey(Key::F1, 1031);
    harness->UserPressChar('r', true, 1003);
    EXPECT_EQ(events.log, (Log{"command 2", "help", "command 1032"}));
}

TEST_P(PortContract, ClicksSeeTheNewCheckState) {
    harness->UserClick(1035);
    harness->UserClick(1035);
    EXPECT_EQ(events.log, (Log{"1035 Clicked check=1", "1035 Clicked check=0"}));
}

TEST_P(PortContract, RadioClickChecksOneOfTheGroup) {
    SetRadioGroupValue(port(), 1051, 4, 0);
    harness->UserClick(1053);
    EXPECT_EQ(events.log, (Log{"1053 Clicked check=1"}));
    EXPECT_EQ(GetRadioGroupValue(port(), 1051, 4), 2);
    EXPECT_EQ(port().GetCheck(1051), 0);
}

TEST_P(PortContract, HiddenAndDisabledControlsTakeNoInput) {
    EXPECT_FALSE(port().IsWindowVisible(1102));   // hidden in the template
    EXPECT_FALSE(port().IsWindowEnabled(1101));   // disabled in the template
    EXPECT_FALSE(port().IsWindowVisible(1038));
    port().EnableWindow(1007, false);
    harness->UserClick(1007);
    port().ShowWindow(1003, false);
    harness->UserType(1003, "5");
    EXPECT_TRUE(events.log.empty());
    port().EnableWindow(1007, true);
    harness->UserClick(1007);
    EXPECT_EQ(events.log, (Log{"1007 Clicked check=0"}));
}

TEST_P(PortContract, ProfileIntegersKeepTheirValue) {
    EXPECT_EQ(port().GetProfileInt("Preferences", "left", 7), 7);
    port().WriteProfileInt("Preferences", "left", -25);
    EXPECT_EQ(port().GetProfileInt("Preferences", "left", 0), -25);
}

TEST_P(PortContract, StringsComeFromTheTable) {
    EXPECT_EQ(port().LoadString(101), "&About Scalvane...");
    EXPECT_EQ(port().LoadString(4242), "");
}
