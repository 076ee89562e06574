// The main dialog on the in-memory host: start-up state, the expression panel, keys, the
// window position and the help and About routes. Every test runs in its own process, so the
// program's engine starts fresh each time.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/scalvane_dlg.h"
#include "platform/memory_host.h"

namespace {

class DialogTest : public ::testing::Test {
protected:
    void Start() {
        dialog = std::make_unique<CScalvaneDlg>(host, engine.Get(), "/opt/scalvane/scalvane.chm");
        host.SetEvents(dialog.get());
        host.Create();
        host.ClearRecords();
    }
    void TearDown() override {
        if (dialog) host.Destroy();
    }
    std::string Text(int id) { return host.GetWindowText(id); }
    void Evaluate(const std::string& script) {
        host.UserReplaceText(IDC_EXPRESSION, script);
        host.UserClick(IDC_EVALUATE);
    }
    std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        for (const auto& m : host.Messages()) texts.push_back(m.text);
        return texts;
    }

    CMemoryHost host;
    CDialogEngine engine{host, std::cerr};
    std::unique_ptr<CScalvaneDlg> dialog;
};

TEST_F(DialogTest, StartUpState) {
    Start();
    EXPECT_EQ(Text(IDC_DISPLAY), "0");
    EXPECT_EQ(Text(IDC_RESULT), "12");
    EXPECT_EQ(Text(IDC_EXPRESSION), "a=2+2\r\nb=3\r\na*b");
    EXPECT_EQ(host.GetCheck(IDC_MODE_DECIMAL), 1);
    EXPECT_EQ(host.GetCheck(IDC_MODE_SIGNED_HEX), 0);
    EXPECT_EQ(host.GetCheck(IDC_SHOW_CONSTANTS), 0);
    EXPECT_EQ(host.GetCurSel(IDC_CATEGORY_LIST), 0);
    EXPECT_EQ(host.GetItemText(IDC_CATEGORY_LIST, 0), "Constants");
    EXPECT_EQ(host.GetCount(IDC_CATEGORY_LIST), 10);
    EXPECT_EQ(Text(IDC_FROM_UNIT), "Mathematical");
    EXPECT_EQ(Text(IDC_TO_UNIT), "pi");
    EXPECT_EQ(Text(IDC_TO_VALUE), "3.14159");
    EXPECT_FALSE(host.IsWindowVisible(IDC_FROM_VALUE));
    EXPECT_EQ(host.Focus(), IDC_DISPLAY);
    EXPECT_EQ(host.SystemMenu(), (std::vector<std::string>{"", "&About Scalvane..."}));
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(host.Beeps().empty());
}

TEST_F(DialogTest, TheStartUpDisplayWriteIsSwallowedByItsGuard) {
    Start();
    // The guard set at start-up was consumed: a typed change is processed by the calculator.
    EXPECT_FALSE(dialog->Calculator().AnyChangeGuardSet());
}

TEST_F(DialogTest, AnEmptyAboutStringLeavesTheMenuAlone) {
    host.SetStringOverride(101, "");
    Start();
    EXPECT_TRUE(host.SystemMenu().empty());
}

struct EvaluateCase {
    const char* tag;
    std::vector<std::string> scripts;  // typed into 1030 and evaluated in turn
    const char* result;                // 1031 afterwards
};
void PrintTo(const EvaluateCase& c, std::ostream* os) { *os << c.tag; }

class EvaluateTest : public DialogTest, public ::testing::WithParamInterface<EvaluateCase> {};

TEST_P(EvaluateTest, ShowsTheValue) {
    Start();
    for (const std::string& s : GetParam().scripts) Evaluate(s);
    EXPECT_EQ(Text(IDC_RESULT), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, EvaluateTest,
    ::testing::Values(EvaluateCase{"DefaultScript", {"a=2+2\r\nb=3\r\na*b"}, "12"},
                      EvaluateCase{"VariablesPersist", {"a=7", "a"}, "7"},
                      EvaluateCase{"UnassignedName", {"zz"}, "12345"},
                      EvaluateCase{"CatalogueConstant", {"pi"}, "3.14159"},
                      EvaluateCase{"IdentifierOfAConstant", {"c_Speed_of_Light"}, "2.99792e+008"},
                      // Scripts get the constants with every digit, not their six-digit texts.
                      EvaluateCase{"ConstantSquared", {"c_Speed_of_Light^2"}, "8.98755e+016"},
                      EvaluateCase{"ConstantAtTheSixthDigit", {"(pi-3.14159)*1e6"}, "2.65359"},
                      EvaluateCase{"LoopScript", {"s = 0\r\nfor (i = 1\r\ni < 11\r\ni = i + 1)\r\ns = s + i"}, "55"},
                      EvaluateCase{"FailedParse", {"x = (1"}, "1e+100"}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(DialogTest, AFailedScriptShowsTheEnginesMessages) {
    Start();
    Evaluate("y = (1");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{" parse tree build failed "}));
    EXPECT_TRUE(host.Messages()[0].plain);
    EXPECT_EQ(host.Messages()[0].caption, "Scalvane");
}

TEST_F(DialogTest, AnEmptyBoxEvaluatesTheConstantsAlone) {
    Start();
    host.UserReplaceText(IDC_EXPRESSION, "");
    host.UserClick(IDC_EVALUATE);
    // The constants text ends with the line for GB.
    EXPECT_EQ(Text(IDC_RESULT), "1.07374e+009");
}

TEST_F(DialogTest, ShowConstantsSwapsTheTextsAndKeepsEdits) {
    Start();
    host.UserReplaceText(IDC_EXPRESSION, "pi*2");
    host.UserClick(IDC_SHOW_CONSTANTS);  // tick: the constants are shown
    std::string constants = Text(IDC_EXPRESSION);
    ASSERT_EQ(constants.rfind("pi=3.141592653589793\r\ne=2.718281828459045\r\n", 0), 0u) << constants;
    EXPECT_EQ(constants, dialog->Constants());
    host.UserReplaceText(IDC_EXPRESSION, "pi=3\r\n");
    host.UserClick(IDC_EVALUATE);  // shown constants first, then the stored script
    EXPECT_EQ(Text(IDC_RESULT), "6");
    host.UserClick(IDC_SHOW_CONSTANTS);  // untick: the script is back, the edited constants are kept
    EXPECT_EQ(Text(IDC_EXPRESSION), "pi*2");
    EXPECT_EQ(dialog->Constants(), "pi=3\r\n");
    host.UserClick(IDC_SHOW_CONSTANTS);
    EXPECT_EQ(Text(IDC_EXPRESSION), "pi=3\r\n");
    EXPECT_EQ(dialog->Expression(), "pi*2");
}

TEST_F(DialogTest, AConstantsTextWithoutItsLastLineBreakJoinsTheScript) {
    Start();
    host.UserClick(IDC_SHOW_CONSTANTS);
    host.UserReplaceText(IDC_EXPRESSION, "q=5");
    host.UserClick(IDC_SHOW_CONSTANTS);
    Evaluate("1\r\nq");
    // "q=51" then "q".
    EXPECT_EQ(Text(IDC_RESULT), "51");
}

TEST_F(DialogTest, CtrlREvaluatesFromAnywhere) {
    Start();
    host.UserReplaceText(IDC_EXPRESSION, "6*7");
    host.UserPressChar('r', true, IDC_FROM_VALUE);
    EXPECT_EQ(Text(IDC_RESULT), "42");
}

TEST_F(DialogTest, EnterNeverClosesTheWindow) {
    Start();
    host.UserPick(IDC_CATEGORY_LIST, 1);
    for (int id : {IDC_FROM_VALUE, IDC_TO_VALUE, IDC_RESULT}) host.UserPressKey(Key::Enter, id);
    EXPECT_FALSE(host.Ended());
    std::string before = Text(IDC_EXPRESSION);
    host.SetSel(IDC_EXPRESSION, static_cast<int>(before.size()), static_cast<int>(before.size()));
    host.UserPressKey(Key::Enter, IDC_EXPRESSION);
    EXPECT_EQ(Text(IDC_EXPRESSION), before + "\r\n");
    EXPECT_FALSE(host.Ended());
}

TEST_F(DialogTest, EscapeAndTheCloseBoxStoreThePosition) {
    Start();
    host.MoveWindow(-40, 25);
    host.UserPressKey(Key::Escape);
    EXPECT_TRUE(host.Ended());
    EXPECT_EQ(host.GetProfileInt("Preferences", "left", 0), -40);
    EXPECT_EQ(host.GetProfileInt("Preferences", "top", 0), 25);

    CMemoryHost other;
    CDialogEngine otherEngine(other, std::cerr);
    CScalvaneDlg second(other, otherEngine.Get());
    other.SetEvents(&second);
    other.Create();
    other.MoveWindow(3, 4);
    second.OnClose();
    EXPECT_TRUE(other.Ended());
    EXPECT_EQ(other.GetProfileInt("Preferences", "left", 0), 3);
    other.Destroy();
}

struct PositionCase {
    const char* tag;
    int left, top;
    bool moves;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.tag; }

class PositionTest : public DialogTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, StoredPositionIsRestored) {
    host.SetWindowPos(100, 200);  // where the window would open by itself
    host.WriteProfileInt("Preferences", "left", GetParam().left);
    host.WriteProfileInt("Preferences", "top", GetParam().top);
    Start();
    WindowPos pos = host.GetWindowPos();
    if (GetParam().moves) {
        EXPECT_EQ(pos.x, GetParam().left);
        EXPECT_EQ(pos.y, GetParam().top);
    } else {
        EXPECT_EQ(pos.x, 100);
        EXPECT_EQ(pos.y, 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Preferences, PositionTest,
                         ::testing::Values(PositionCase{"BothZeroStays", 0, 0, false}, PositionCase{"TopOnly", 0, 25, true},
                                           PositionCase{"LeftOnly", 25, 0, true},
                                           PositionCase{"NegativeAsStored", -1200, -30, true}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(DialogTest, HelpFromF1AndTheButtonAndAboutFromTheMenu) {
    Start();
    host.UserPressKey(Key::F1, IDC_FROM_VALUE);
    host.UserClick(IDC_HELP);
    EXPECT_EQ(host.HelpCalls(), 2);
    EXPECT_EQ(host.LastHelpFile(), "/opt/scalvane/scalvane.chm");
    host.UserChooseSystemMenu(16);
    EXPECT_EQ(host.AboutBoxRuns(), 1);
    EXPECT_FALSE(host.Ended());
}

}  // namespace
