// The main dialog on the in-memory host: start-up state, the expression panel, keys, the
// window position and the help and About routes. Every test runs in its own process, so the
// program's engine starts fresh each time.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "platform/memory_host.h"

namespace {

class DialogTest : public ::testing::Test {
protected:
    void Start() {
        dialog = std::make_unique<MainDialog>(host, engine.Get(), "/opt/scalvane/scalvane.chm");
        host.SetEvents(dialog.get());
        host.Create();
        host.ClearRecords();
    }
    void TearDown() override {
        if (dialog) host.Destroy();
    }
    std::string Text(int id) { return host.Text(id); }
    void Evaluate(const std::string& script) {
        host.UserReplaceText(IDC_EXPRESSION, script);
        host.UserClick(IDC_EVALUATE);
    }
    std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        for (const auto& m : host.Messages()) texts.push_back(m.text);
        return texts;
    }

    MemoryHost host;
    DialogEngine engine{host, std::cerr};
    std::unique_ptr<MainDialog> dialog;
};

TEST_F(DialogTest, StartUpState) {
    Start();
    EXPECT_EQ(Text(IDC_DISPLAY), "0");
    EXPECT_EQ(Text(IDC_RESULT), "12");
    EXPECT_EQ(Text(IDC_EXPRESSION), "a=2+2\r\nb=3\r\na*b");
    EXPECT_EQ(host.CheckState(IDC_MODE_DECIMAL), 1);
    EXPECT_EQ(host.CheckState(IDC_MODE_SIGNED_HEX), 0);
    EXPECT_EQ(host.CheckState(IDC_SHOW_CONSTANTS), 0);
    EXPECT_EQ(host.SelectedLine(IDC_CATEGORY_LIST), 0);
    EXPECT_EQ(host.LineText(IDC_CATEGORY_LIST, 0), "Constants");
    EXPECT_EQ(host.LineCount(IDC_CATEGORY_LIST), 10);
    EXPECT_EQ(Text(IDC_FROM_UNIT), "Mathematical");
    EXPECT_EQ(Text(IDC_TO_UNIT), "pi");
    EXPECT_EQ(Text(IDC_TO_VALUE), "3.14159");
    EXPECT_FALSE(host.IsVisible(IDC_FROM_VALUE));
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
    // Set before Start because the menu is extended while the window is created. With an empty
    // text the blank entry that normally precedes About is left out as well.
    host.SetStringOverride(101, "");
    Start();
    EXPECT_TRUE(host.SystemMenu().empty());
}

struct EvaluateCase {
    const char* tag;
    std::vector<std::string> scripts;  // typed into 1030 and evaluated in turn
    const char* result;                // 1031 afterwards
};
// GoogleTest finds this overload by argument-dependent lookup and prints the tag in place of the
// raw bytes of the row.
void PrintTo(const EvaluateCase& c, std::ostream* os) { *os << c.tag; }

class EvaluateTest : public DialogTest, public ::testing::WithParamInterface<EvaluateCase> {};

TEST_P(EvaluateTest, ShowsTheValue) {
    Start();
    // The scripts run in turn in one dialog and the result is read after the last. In
    // VariablesPersist the second script is just "a" and shows the 7 that the first one assigned.
    for (const std::string& s : GetParam().scripts) Evaluate(s);
    EXPECT_EQ(Text(IDC_RESULT), GetParam().result);
}

// The tags become part of the test names, so they must be unique and made of letters, digits or
// underscores. The squared speed of light tells full digits from rounded ones: 2.99792e8 squared
// would show 8.98752e+016, not 8.98755e+016. Likewise pi minus 3.14159 would be 0 if pi came from
// its six-digit text. The loop adds 1 to 10, giving 55, with line breaks between the clauses of
// the for.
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
    // Comparing whole lists also proves that exactly one box was shown; the blanks around the text
    // are part of it.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{" parse tree build failed "}));
    EXPECT_TRUE(host.Messages()[0].plain);
    EXPECT_EQ(host.Messages()[0].caption, "Scalvane");
}

// The constants text runs ahead of the script, and the panel shows the value of the last line
// evaluated. With no script that is the last constant, 1073741824 (2 to the power 30), shown in
// six digits.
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
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The assertion stops the test here, since the later steps rely on the constants
    // being in the box.
    ASSERT_EQ(constants.rfind("pi=3.141592653589793\r\ne=2.718281828459045\r\n", 0), 0u) << constants;
    EXPECT_EQ(constants, dialog->Constants());
    host.UserReplaceText(IDC_EXPRESSION, "pi=3\r\n");
    host.UserClick(IDC_EVALUATE);  // shown constants first, then the stored script
    // The edited pi is 3, so pi*2 gives 6; the catalogue's pi would give 6.28319.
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
    // The two texts are joined with nothing between them. "q=5" followed by "1\r\nq" makes q 51,
    // whereas a closing line break would have kept q at 5.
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
    host.SelectText(IDC_EXPRESSION, static_cast<int>(before.size()), static_cast<int>(before.size()));
    host.UserPressKey(Key::Enter, IDC_EXPRESSION);
    EXPECT_EQ(Text(IDC_EXPRESSION), before + "\r\n");
    EXPECT_FALSE(host.Ended());
}

TEST_F(DialogTest, EscapeAndTheCloseBoxStoreThePosition) {
    Start();
    host.MoveTo(-40, 25);
    host.UserPressKey(Key::Escape);
    EXPECT_TRUE(host.Ended());
    EXPECT_EQ(host.ReadSetting("Preferences", "left", 0), -40);
    EXPECT_EQ(host.ReadSetting("Preferences", "top", 0), 25);

    MemoryHost other;
    DialogEngine otherEngine(other, std::cerr);
    MainDialog second(other, otherEngine.Get());
    other.SetEvents(&second);
    other.Create();
    other.MoveTo(3, 4);
    second.OnClose();
    EXPECT_TRUE(other.Ended());
    EXPECT_EQ(other.ReadSetting("Preferences", "left", 0), 3);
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
    host.WriteSetting("Preferences", "left", GetParam().left);
    host.WriteSetting("Preferences", "top", GetParam().top);
    Start();
    ScreenPoint pos = host.WindowPosition();
    if (GetParam().moves) {
        EXPECT_EQ(pos.x, GetParam().left);
        EXPECT_EQ(pos.y, GetParam().top);
    } else {
        EXPECT_EQ(pos.x, 100);
        EXPECT_EQ(pos.y, 200);
    }
}

// Only the pair of zeros leaves the window where it opened; a single zero is a real coordinate, so
// 0 and 25 moves it to the left edge. Negative coordinates are restored unchanged, as a screen to
// the left of the main one needs them.
INSTANTIATE_TEST_SUITE_P(Preferences, PositionTest,
                         ::testing::Values(PositionCase{"BothZeroStays", 0, 0, false}, PositionCase{"TopOnly", 0, 25, true},
                                           PositionCase{"LeftOnly", 25, 0, true},
                                           PositionCase{"NegativeAsStored", -1200, -30, true}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(DialogTest, HelpFromF1AndTheButtonAndAboutFromTheMenu) {
    Start();
    host.UserPressKey(Key::F1, IDC_FROM_VALUE);
    host.UserClick(IDC_HELP);
    // One call from F1 and one from the button; both must have reached the help.
    EXPECT_EQ(host.HelpCalls(), 2);
    EXPECT_EQ(host.LastHelpFile(), "/opt/scalvane/scalvane.chm");
    host.UserChooseSystemMenu(16);
    EXPECT_EQ(host.AboutBoxRuns(), 1);
    EXPECT_FALSE(host.Ended());
}

// --- digits shown ---

struct DigitsCase {
    const char* tag;
    int digits;
    const char* pi;          // the constants browser, at start
    const char* mileInKm;    // Distance, 1 typed in mile, km on the other side
    const char* third;       // the expression result of 1/3
    // At six digits 1234567+1 is handed on as 1.23457e+006, which is 1234570, and taking 1234567
    // away leaves 3 where the exact answer is 1. In the next chain 1000002 becomes 1e+006, so 0
    // remains in place of 2.
    const char* chainSmall;  // the keypad: 1234567+1-1234567=
    const char* chainLarge;  // the keypad: 1000001+1-1000000=
};
void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.tag; }

class DigitsTest : public DialogTest, public ::testing::WithParamInterface<DigitsCase> {
protected:
    std::string PressKeys(std::string_view keys) {
        for (char key : keys) {
            // Relies on the ids of the digit keys being consecutive. Any character other than a
            // digit, plus or minus presses equals, so pass no others.
            const int id = key >= '0' && key <= '9' ? IDC_KEY_0 + (key - '0')
                           : key == '+'           ? IDC_KEY_PLUS
                           : key == '-'           ? IDC_KEY_MINUS
                                                  : IDC_KEY_EQUALS;
            host.UserClick(id);
        }
        return Text(IDC_DISPLAY);
    }
};

// The stored choice applies from start-up to every number shown in Decimal; the chain hands its
// results on with the same digits, so it adds up where six digits lose the units.
TEST_P(DigitsTest, EveryDecimalNumberHasTheStoredDigits) {
    const DigitsCase& c = GetParam();
    if (c.digits != 6) host.WriteSetting("Preferences", "digits", c.digits);
    Start();
    EXPECT_EQ(dialog->Digits(), c.digits);
    EXPECT_EQ(Text(IDC_TO_VALUE), c.pi);
    host.UserPick(IDC_CATEGORY_LIST, 1);
    host.UserPick(IDC_FROM_UNIT, 7);  // mile
    host.UserPick(IDC_TO_UNIT, 3);    // km
    host.UserReplaceText(IDC_FROM_VALUE, "1");
    EXPECT_EQ(Text(IDC_TO_VALUE), c.mileInKm);
    Evaluate("1/3");
    EXPECT_EQ(Text(IDC_RESULT), c.third);
    EXPECT_EQ(PressKeys("1234567+1-1234567="), c.chainSmall);
    EXPECT_EQ(PressKeys("1000001+1-1000000="), c.chainLarge);
}

// A mile is 1.609344 km, seven significant digits, so ten and fifteen show the same text without
// padding zeros, while six rounds it to 1.60934.
INSTANTIATE_TEST_SUITE_P(
    Choices, DigitsTest,
    ::testing::Values(DigitsCase{"Six", 6, "3.14159", "1.60934", "0.333333", "3", "0"},
                      DigitsCase{"Ten", 10, "3.141592654", "1.609344", "0.3333333333", "1", "2"},
                      DigitsCase{"Fifteen", 15, "3.14159265358979", "1.609344", "0.333333333333333", "1", "2"}),
    [](const auto& info) { return std::string(info.param.tag); });

// The menu's choice is stored, shows the conversion on screen and every converted side again at
// the new digits, and leaves a typed value as it was typed; a stored number that is no choice
// reads as six.
TEST_F(DialogTest, ChoosingDigitsConvertsAgainAndIsStored) {
    host.WriteSetting("Preferences", "digits", 7);
    Start();
    EXPECT_EQ(dialog->Digits(), 6);
    host.UserPick(IDC_CATEGORY_LIST, 1);
    host.UserPick(IDC_FROM_UNIT, 7);                 // mile
    host.UserPick(IDC_TO_UNIT, 3);                   // km
    host.UserReplaceText(IDC_TO_VALUE, "2");         // typed in km: mile is the converted side
    EXPECT_EQ(Text(IDC_FROM_VALUE), "1.24274");
    host.UserPick(IDC_CATEGORY_LIST, 4);             // Mass
    host.UserPick(IDC_TO_UNIT, 3);                   // pound
    host.UserReplaceText(IDC_FROM_VALUE, "1000");    // gram
    EXPECT_EQ(Text(IDC_TO_VALUE), "2.20462");

    host.UserChooseSystemMenu(IDM_DIGITS_15);
    EXPECT_EQ(dialog->Digits(), 15);
    EXPECT_EQ(host.ReadSetting("Preferences", "digits", 0), 15);
    EXPECT_EQ(Text(IDC_FROM_VALUE), "1000");
    EXPECT_EQ(Text(IDC_TO_VALUE), "2.20462262184878");
    host.UserPick(IDC_CATEGORY_LIST, 1);
    EXPECT_EQ(Text(IDC_FROM_VALUE), "1.24274238447467");
    EXPECT_EQ(Text(IDC_TO_VALUE), "2");

    // A constant's typed value text stays as typed at any digits; the others follow them.
    host.UserPick(IDC_CATEGORY_LIST, 0);
    EXPECT_EQ(Text(IDC_TO_VALUE), "3.14159265358979");
    host.UserReplaceText(IDC_TO_VALUE, "22/7");
    host.UserChooseSystemMenu(IDM_DIGITS_10);
    EXPECT_EQ(Text(IDC_TO_VALUE), "22/7");
    host.UserPick(IDC_TO_UNIT, 1);
    EXPECT_EQ(Text(IDC_TO_VALUE), "2.718281828");
    host.UserChooseSystemMenu(IDM_DIGITS_6);
    EXPECT_EQ(Text(IDC_TO_VALUE), "2.71828");
    EXPECT_EQ(host.ReadSetting("Preferences", "digits", 0), 6);
    EXPECT_TRUE(host.Messages().empty());
}

// --- picks by program ---

// Pick runs the same handlers as the user's picks in the three boxes, so both dialogs end alike.
TEST_F(DialogTest, APickByProgramEndsAsTheUsersPicks) {
    const struct {
        const char* tag;
        int category, from, to;
    } rows[] = {
        {"unit and unit", 1, 7, 3},
        {"from unit only", 4, 3, -1},
        {"heading and constant", 0, 0, 1},
        {"a line the box lacks", 1, 99, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        MemoryHost byProgram, byUser;
        DialogEngine programEngine{byProgram, std::cerr}, userEngine{byUser, std::cerr};
        MainDialog programDialog(byProgram, programEngine.Get()), userDialog(byUser, userEngine.Get());
        byProgram.SetEvents(&programDialog);
        byUser.SetEvents(&userDialog);
        byProgram.Create();
        byUser.Create();
        byUser.UserPick(IDC_CATEGORY_LIST, row.category);
        if (row.from < byUser.LineCount(IDC_FROM_UNIT) && row.from >= 0) byUser.UserPick(IDC_FROM_UNIT, row.from);
        if (row.to >= 0) byUser.UserPick(IDC_TO_UNIT, row.to);
        programDialog.Units().Pick(row.category, row.from, row.to);
        for (int id : {IDC_CATEGORY_LIST, IDC_FROM_UNIT, IDC_TO_UNIT})
            EXPECT_EQ(byProgram.SelectedLine(id), byUser.SelectedLine(id)) << id;
        for (int id : {IDC_FROM_UNIT, IDC_TO_UNIT, IDC_FROM_VALUE, IDC_TO_VALUE})
            EXPECT_EQ(byProgram.Text(id), byUser.Text(id)) << id;
        EXPECT_EQ(byProgram.IsVisible(IDC_FROM_VALUE), row.category != 0);
        EXPECT_EQ(byProgram.SelectedLine(IDC_CATEGORY_LIST), row.category);
        byProgram.Destroy();
        byUser.Destroy();
    }
}

}  // namespace

namespace {

// The note under the result: what the evaluation found, in a line of its own, shown only while
// there is something to say.
TEST_F(DialogTest, NoteUnderTheResult) {
    Start();
    EXPECT_FALSE(host.IsVisible(IDC_EXPRESSION_NOTE));
    const struct {
        const char* tag;
        const char* script;
        const char* result;
        const char* note;  // "" hidden
    } rows[] = {
        {"name never assigned", "kk*2", "24690", "'kk' is not defined; it reads 12345"},
        {"name holding an operator", "n=0\r\nn<11", "12345",
         "'n<11' is not defined; it reads 12345\n'n<11' is one name; write 'n < 11'"},
        {"nothing to say hides it", "a=2+2\r\nb=3\r\na*b", "12", ""},
        {"out of range",
         "1/0", "1e+100",
         "the result 1e+100 is the out-of-range value: a division by zero, an overflow or an argument out of its "
         "domain"},
        {"failed parse, lines of the script", "x=1\r\n2*", "1e+100", "line 2, after '*': an operand is missing"},
        {"constants' names draw no warning", "pi*2", "6.28319", ""},
    };
    for (const auto& row : rows) {
        Evaluate(row.script);
        EXPECT_EQ(Text(IDC_RESULT), row.result) << row.tag;
        EXPECT_EQ(Text(IDC_EXPRESSION_NOTE), row.note) << row.tag;
        EXPECT_EQ(host.IsVisible(IDC_EXPRESSION_NOTE), *row.note != '\0') << row.tag;
    }
    // The parse failure's box is the engine's, as it always was.
    Evaluate("2*");
    EXPECT_EQ(MessageTexts().back(), " parse tree build failed ");
}

// With the constants shown, the user's script follows them and its lines are counted from it.
TEST_F(DialogTest, NoteWhileTheConstantsAreShown) {
    Start();
    host.UserReplaceText(IDC_EXPRESSION, "y=3\r\ny*");
    host.UserClick(IDC_SHOW_CONSTANTS);
    host.UserClick(IDC_EVALUATE);
    EXPECT_EQ(Text(IDC_EXPRESSION_NOTE), "line 2, after '*': an operand is missing");
}

TEST_F(DialogTest, StartsWithTheSavedExpression) {
    dialog = std::make_unique<MainDialog>(host, engine.Get());
    dialog->SetStartExpression(SavedExpression{"x=5\r\nx*x", "25"});
    host.SetEvents(dialog.get());
    host.Create();
    EXPECT_EQ(Text(IDC_EXPRESSION), "x=5\r\nx*x");
    EXPECT_EQ(Text(IDC_RESULT), "25");
    host.UserReplaceText(IDC_EXPRESSION, "y=2");
    host.UserClick(IDC_EVALUATE);
    // The user's script is what is kept, also while the constants are shown.
    host.UserClick(IDC_SHOW_CONSTANTS);
    const SavedExpression now = dialog->CurrentExpression();
    EXPECT_EQ(now.script, "y=2");
    EXPECT_EQ(now.result, "2");
}

TEST_F(DialogTest, FirstStartShowsTheDefaultScript) {
    Start();
    EXPECT_EQ(Text(IDC_EXPRESSION), "a=2+2\r\nb=3\r\na*b");
    EXPECT_EQ(Text(IDC_RESULT), "12");
}

}  // namespace
