// The calculator inside the real main dialog: the dialog's start-up, its event table, and the
// change guards kept in whichever category the units panel shows.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/main_dialog.h"
#include "platform/memory_host.h"
#include "tests/calculator/calc_harness.h"

namespace {

// Runs the calculator inside a MainDialog on an in-memory host, so that clicks and typing reach it
// as host events rather than as direct calls. The constructor registers the dialog before Create,
// so that it can handle the events of its own start-up, and then drops what start-up recorded. The
// tests send input through PressAll and Type and ask GuardsClear whether a change guard was left
// set. The host is declared first because the engine and the dialog are built on it, and Destroy
// runs while all three still exist.
class DialogCalc : public ::testing::Test {
protected:
    DialogCalc() : m_dialog(m_host, m_engine.Get()) {
        m_host.SetEvents(&m_dialog);
        m_host.Create();
        m_host.ClearRecords();
    }
    ~DialogCalc() override { m_host.Destroy(); }

    std::string PressAll(const std::string& keys) {
        for (const std::string& key : SplitWords(keys)) m_host.UserClick(KeyId(key));
        return m_host.GetControl(IDC_DISPLAY).text;
    }
    void Type(const std::string& text) {
        // The range 0 to -1 takes in the whole text, so the typing replaces the old display
        // instead of extending it.
        m_host.SelectText(IDC_DISPLAY, 0, -1);
        m_host.UserType(IDC_DISPLAY, text);
    }
    bool GuardsClear() {
        return !m_dialog.Calculator().AnyChangeGuardSet() && !m_dialog.Units().AnyChangeGuardSet();
    }

    MemoryHost m_host;
    DialogEngine m_engine{m_host, std::cerr};
    MainDialog m_dialog;
};

TEST_F(DialogCalc, StartsInDecimalWithZero) {
    EXPECT_EQ(m_host.GetControl(IDC_DISPLAY).text, "0");
    EXPECT_EQ(m_host.CheckState(IDC_MODE_DECIMAL), 1);
    EXPECT_EQ(m_dialog.Calculator().Mode(), CalcMode::Decimal);
    EXPECT_FALSE(m_dialog.Calculator().Registers().m_entering);
    EXPECT_EQ(m_host.GetControl(IDC_MEMORY).text, "");
    EXPECT_TRUE(GuardsClear());
}

TEST_F(DialogCalc, KeysTypingAndModesThroughTheEventTable) {
    const struct {
        const char* tag;
        const char* keys;
        const char* typed;  // typed after the keys, when not null
        const char* expected;
    } cases[] = {
        {"keys", "1 2 + 3 0 =", nullptr, "42"},
        {"typed sum", "", "12+30=", "42"},
        {"typed return", "", "5+3\r=", "11"},
        {"signed hex by the radio", "[shex] f + 3 =", nullptr, "2"},
        {"unsigned hex typed with a flagged letter", "[uhex]", "1G2=", "12"},
        {"function key", "1 0 0 0 log10", nullptr, "3"},
        {"C also clears the memory", "4 M+ C MR", nullptr, "0"},
        {"memory recall", "4 MS CE MR", nullptr, "4"},
    };
    for (const auto& c : cases) {
        // The cases share one dialog. The second C matters after a hex or binary case, because
        // leaving those modes turns an empty memory into 0.
        PressAll("C [dec] C");
        PressAll(c.keys);
        if (c.typed != nullptr) Type(c.typed);
        EXPECT_EQ(m_host.GetControl(IDC_DISPLAY).text, c.expected) << c.tag;
        EXPECT_TRUE(GuardsClear()) << c.tag;
    }
}

// The guards are those of the category shown; the calculator follows a category change.
TEST_F(DialogCalc, FollowsTheCurrentCategory) {
    ASSERT_GT(m_host.LineCount(IDC_CATEGORY_LIST), 3);
    PressAll("7 MS");
    m_host.UserPick(IDC_CATEGORY_LIST, 3);
    // The 7 shown before the category change is still the left operand: 7 + 5 = 12.
    EXPECT_EQ(PressAll("+ 5 ="), "12");
    Type("1+1=");
    EXPECT_EQ(m_host.GetControl(IDC_DISPLAY).text, "2");
    EXPECT_EQ(m_host.GetControl(IDC_MEMORY).text, "7");
    EXPECT_TRUE(GuardsClear());
}

}  // namespace
