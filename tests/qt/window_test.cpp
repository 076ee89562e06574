// The whole program through its real widgets: start-up state, the units panel, the expression
// panel, the calculator, keys, the window menu with the About box, help, and the stored position.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QImage>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/qt/about_box.h"
#include "app/qt/help_viewer.h"
#include "app/qt/start.h"
#include "tests/qt/window_fixture.h"

#include <sstream>

#include "platform/memory_host.h"

namespace {

// Empty when the variable is not set.
std::string BuiltHelpFile() { return qEnvironmentVariable("SCALVANE_TEST_HELP_FILE").toStdString(); }

class WindowTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts without stored settings. The
    // name must match the default appName of ScalvaneWindow, or a position stored by one test
    // would move the window of the next.
    WindowTest() { ClearSettings("scalvane-window-test"); }
};

// A dark desktop theme reaches every control: nothing in the window fixes its own colours, and
// the drawn window is dark with light text.
TEST_F(WindowTest, FollowsADarkPalette) {
    QPalette dark;
    const QColor window(36, 36, 36), base(24, 24, 24), text(232, 232, 232);
    // The Disabled group is left alone, which is why the loop over the children below compares
    // colours of the Active group only.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::Base, base);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            dark.setColor(group, role, text);
    }
    // The palette belongs to the whole process. It is set before the window exists, so the
    // controls are created under it, and the default is put back at the end for the tests that
    // follow.
    QApplication::setPalette(dark);
    ScalvaneWindow w;
    for (QWidget* child : w.host.findChildren<QWidget*>()) {
        EXPECT_EQ(child->palette().color(QPalette::Active, QPalette::Text), text) << child->objectName().toStdString();
        EXPECT_EQ(child->palette().color(QPalette::Active, QPalette::Base), base) << child->objectName().toStdString();
    }
    QImage shot = w.host.grab().toImage();
    // The window colour has grey value 36, well under 80; a light background would be far above
    // it. The pixel lies near the lower left corner, 2 from the left edge.
    EXPECT_LT(qGray(shot.pixel(2, shot.height() - 3)), 80);  // the dialog's background
    auto* display = w.host.findChild<QWidget*>(QStringLiteral("1100"));
    ASSERT_NE(display, nullptr);
    QImage field = display->grab().toImage();
    // Counts the pixels brighter than 160. The field's base is grey 24 and its text grey 232, so
    // the limit tells the drawn digit from the background while allowing for smoothed edges.
    int light = 0;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) light += qGray(field.pixel(x, y)) > 160;
    EXPECT_GT(light, 5);  // the "0" is drawn in the light text colour
    QApplication::setPalette(QPalette());
}

TEST_F(WindowTest, StartsWithTheStartUpState) {
    ScalvaneWindow w;
    EXPECT_EQ(w.Text(IDC_DISPLAY), "0");
    // The start-up script gives a = 4 and b = 3, so a*b is 12.
    EXPECT_EQ(w.Text(IDC_RESULT), "12");
    EXPECT_EQ(w.Text(IDC_EXPRESSION), "a=2+2\r\nb=3\r\na*b");
    EXPECT_EQ(w.host.CheckState(IDC_MODE_DECIMAL), 1);
    EXPECT_EQ(w.host.CheckState(IDC_SHOW_CONSTANTS), 0);
    EXPECT_EQ(w.host.SelectedLine(IDC_CATEGORY_LIST), 0);
    EXPECT_EQ(w.host.LineText(IDC_CATEGORY_LIST, 0), "Constants");
    EXPECT_EQ(w.host.LineCount(IDC_CATEGORY_LIST), 10);
    // In the Constants category the left box holds a heading and the right box the constant's
    // name. There is nothing to convert from, so the left value field is hidden, as checked below.
    EXPECT_EQ(w.Text(IDC_FROM_UNIT), "Mathematical");
    EXPECT_EQ(w.Text(IDC_TO_UNIT), "pi");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "3.14159");
    EXPECT_FALSE(w.host.Control(IDC_FROM_VALUE)->isVisible());
    EXPECT_EQ(w.user.Focus(), IDC_DISPLAY);
    EXPECT_EQ(w.host.WindowMenuItems().back().second, "&About Scalvane...");
    // The icon is set right after the first paint, which does not show it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.host.windowIcon().isNull(); }, 2000));
    EXPECT_TRUE(w.messages.empty());
}

// The icon waits for the first paint, but a box that comes before it (an error at start-up)
// finds the window's icon in place.
TEST_F(WindowTest, ABoxBeforeTheFirstPaintFindsTheIconSet) {
    // QWidget::windowIcon() falls back to the application's icon, so the checks on the host mean
    // something only while the application has none.
    ASSERT_TRUE(QApplication::windowIcon().isNull());
    QtHost host(nullptr, QStringLiteral("scalvane-window-test"));
    std::vector<QtHost::Message> messages;
    host.SetMessagePresenter([&](const QtHost::Message& m) { messages.push_back(m); });
    // Only notes which icon is wanted: the check on the next line still finds none. The host is
    // never created or shown here, so no paint can set the icon, and it must be ShowWarning() that
    // does.
    host.SetIcon(IDR_MAINFRAME);
    EXPECT_TRUE(host.windowIcon().isNull());
    host.ShowWarning("The data file cannot be read");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(host.windowIcon().isNull());
}

TEST_F(WindowTest, DistanceMileToKmFollowsEveryKeystroke) {
    ScalvaneWindow w;
    w.user.Pick(IDC_CATEGORY_LIST, 1);
    EXPECT_EQ(w.Text(IDC_FROM_UNIT), "inch");
    // List positions, counted from 0: 7 is mile and 3 is km, as the two checks below confirm.
    w.user.Pick(IDC_FROM_UNIT, 7);
    w.user.Pick(IDC_TO_UNIT, 3);
    EXPECT_EQ(w.Text(IDC_FROM_UNIT), "mile");
    EXPECT_EQ(w.Text(IDC_TO_UNIT), "km");
    w.Retype(IDC_FROM_VALUE, "1");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "1.60934");
    // Type() continues at the caret, after the "1", where Retype() would replace the text. The
    // field then reads "10" and the result is 10 times 1.609344, shown with six significant
    // digits.
    w.user.Type(IDC_FROM_VALUE, "0");  // 10 miles
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "16.0934");
    // Typing on the right makes that side the source: 1 / 1.609344 is 0.621371.
    w.Retype(IDC_TO_VALUE, "1");  // and back the other way
    EXPECT_EQ(w.Text(IDC_FROM_VALUE), "0.621371");
}

// A half-typed expression shows no box, so no keystroke goes to one: the value follows each key.
TEST_F(WindowTest, TypingAnExpressionNeverRaisesABox) {
    ScalvaneWindow w;
    w.user.Pick(IDC_CATEGORY_LIST, 1);  // Distance, inch on both sides
    w.user.Pick(IDC_TO_UNIT, 1);  // cm
    // Selects the text once, so that "2" replaces it and the later keys are added behind. Retype()
    // would start over at each key.
    w.user.PressChar('a', true, IDC_FROM_VALUE);
    const struct {
        const char* key;
        const char* shown;  // edit 1004 afterwards
    } keys[] = {{"2", "5.08"}, {"*", ""}, {"3", "15.24"}};
    // With inch to cm, "2" gives 2 * 2.54 = 5.08, "2*" has no value and leaves the result empty,
    // and "2*3" gives 6 * 2.54 = 15.24.
    for (const auto& k : keys) {
        w.user.Type(IDC_FROM_VALUE, k.key);
        EXPECT_EQ(w.Text(IDC_TO_VALUE), k.shown) << "after " << k.key;
    }
    EXPECT_EQ(w.Text(IDC_FROM_VALUE), "2*3");

    w.user.Pick(IDC_CATEGORY_LIST, 3);  // Temperature
    w.user.Pick(IDC_TO_UNIT, 1);  // Fahrenheit
    // The incomplete "2+" clears the result. With the 3 it is 5 degrees Celsius, and 5 * 9 / 5 +
    // 32 = 41.
    w.Retype(IDC_FROM_VALUE, "2+");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "");
    w.user.Type(IDC_FROM_VALUE, "3");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "41");
    EXPECT_TRUE(w.messages.empty());
}

TEST_F(WindowTest, TemperatureByPickingUnits) {
    ScalvaneWindow w;
    w.user.Pick(IDC_CATEGORY_LIST, 3);
    EXPECT_EQ(w.Text(IDC_FROM_VALUE), "0");
    w.user.Pick(IDC_FROM_UNIT, 1);  // Fahrenheit
    w.user.Pick(IDC_TO_UNIT, 0);  // Celsius
    // (100 - 32) * 5 / 9 = 37.7778 in Celsius, and adding 273.15 gives the 310.928 expected for
    // Kelvin below.
    w.Retype(IDC_FROM_VALUE, "100");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "37.7778");
    w.user.Pick(IDC_TO_UNIT, 2);  // Kelvin: the from side's value is kept
    EXPECT_EQ(w.Text(IDC_FROM_VALUE), "100");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "310.928");
}

TEST_F(WindowTest, ARenameTypedIntoAUnitFieldTakesEveryKeystroke) {
    ScalvaneWindow w;
    w.user.Pick(IDC_CATEGORY_LIST, 4);  // Mass: gram kilogram ounce pound
    w.user.Pick(IDC_FROM_UNIT, 3);  // pound, shown fully selected: typing replaces it
    w.user.Type(IDC_FROM_UNIT, "l");
    EXPECT_EQ(w.host.LineText(IDC_FROM_UNIT, 3), "l");
    // A separate call to Type() sets the focus again. This must not select the field's text, or
    // the "b" would replace the "l" instead of following it.
    w.user.Type(IDC_FROM_UNIT, "b");
    EXPECT_EQ(w.host.LineText(IDC_FROM_UNIT, 3), "lb");
    EXPECT_EQ(w.host.LineText(IDC_TO_UNIT, 3), "lb");     // both lists show the same units
    EXPECT_EQ(w.Text(IDC_FROM_UNIT), "lb");
    EXPECT_EQ(w.host.SelectedLine(IDC_FROM_UNIT), 3);
    w.user.Type(IDC_FROM_UNIT, "s");
    EXPECT_EQ(w.Text(IDC_FROM_UNIT), "lbs");  // the caret stayed at the end
    // Units convert by position: the renamed pound converts as the pound does.
    w.user.Pick(IDC_TO_UNIT, 0);  // gram
    w.Retype(IDC_FROM_VALUE, "1");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "453.592");
}

// Each keystroke rebuilds the list line; the caret stays where the user's typing left it.
TEST_F(WindowTest, ARenameKeepsTheCaretWhereTheUserTypes) {
    ScalvaneWindow w;
    w.user.Pick(IDC_CATEGORY_LIST, 1);  // Distance, inch on both sides
    // Home puts the caret before "inch" and drops any selection, so "XY" is inserted in front and
    // does not replace the name.
    w.user.PressKey(Key::Home, IDC_FROM_UNIT);
    w.user.Type(IDC_FROM_UNIT, "XY");
    EXPECT_EQ(w.Text(IDC_FROM_UNIT), "XYinch");
    EXPECT_EQ(w.host.LineText(IDC_FROM_UNIT, 4), "XYinch");
    EXPECT_EQ(w.host.LineText(IDC_TO_UNIT, 4), "XYinch");
    // The caret goes from 2 to 1, between X and Y. The "-" typed there moves it back to 2, so an
    // empty selection at 2 is expected below. A rebuild of the line that put the caret at the end
    // would give 7.
    w.user.PressKey(Key::Left, IDC_FROM_UNIT);
    w.user.Type(IDC_FROM_UNIT, "-");
    EXPECT_EQ(w.Text(IDC_FROM_UNIT), "X-Yinch");
    int start = -1, end = -1;
    w.host.GetSelection(IDC_FROM_UNIT, start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);

    // A constant renamed in the other list's field.
    w.user.Pick(IDC_CATEGORY_LIST, 0);
    w.user.PressKey(Key::Home, IDC_TO_UNIT);  // pi
    w.user.Type(IDC_TO_UNIT, "my ");
    EXPECT_EQ(w.Text(IDC_TO_UNIT), "my pi");
    EXPECT_EQ(w.host.LineText(IDC_TO_UNIT, 0), "my pi");
}

TEST_F(WindowTest, CtrlREvaluatesFromAnywhereAndEnterNeverCloses) {
    ScalvaneWindow w;
    // The "\n" is typed as Enter, which starts a new line in this field, and the text is read back
    // with "\r\n".
    w.Retype(IDC_EXPRESSION, "x = 6\n7*x");
    EXPECT_EQ(w.Text(IDC_EXPRESSION), "x = 6\r\n7*x");
    w.user.PressChar('r', true, IDC_CATEGORY_LIST);
    EXPECT_EQ(w.Text(IDC_RESULT), "42");
    w.Retype(IDC_EXPRESSION, "zz_never_set");
    // The upper-case letter must work as the lower-case one did. A name that was never given a
    // value evaluates to 12345 here.
    w.user.PressChar('R', true, IDC_DISPLAY);
    EXPECT_EQ(w.Text(IDC_RESULT), "12345");

    // Enter is tried in single-line fields, a list and a unit box, where a dialog commonly takes
    // it for its default button.
    for (int id : {IDC_FROM_VALUE, IDC_TO_VALUE, IDC_RESULT, IDC_CATEGORY_LIST, IDC_FROM_UNIT}) w.user.PressKey(Key::Enter, id);
    EXPECT_FALSE(w.host.Ended());
    EXPECT_TRUE(w.host.isVisible());
}

TEST_F(WindowTest, AFailedScriptShowsTheEnginesBoxAndTheClampedValue) {
    ScalvaneWindow w;
    // The parenthesis is never closed, so the script fails. The message is compared with its
    // leading and trailing blanks, and the result field still gets a value.
    w.Retype(IDC_EXPRESSION, "y = (1");
    w.user.Click(IDC_EVALUATE);
    EXPECT_EQ(w.Text(IDC_RESULT), "1e+100");
    ASSERT_FALSE(w.messages.empty());
    EXPECT_EQ(w.messages.back().text, " parse tree build failed ");
    EXPECT_EQ(w.messages.back().caption, "Scalvane");
    EXPECT_TRUE(w.messages.back().plain);
}

TEST_F(WindowTest, ShowConstantsSwapsTheTexts) {
    ScalvaneWindow w;
    w.user.Click(IDC_SHOW_CONSTANTS);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the line for pi.
    EXPECT_EQ(w.Text(IDC_EXPRESSION).rfind("pi=3.141592653589793\r\n", 0), 0u);
    w.user.Click(IDC_SHOW_CONSTANTS);
    EXPECT_EQ(w.Text(IDC_EXPRESSION), "a=2+2\r\nb=3\r\na*b");
}

TEST_F(WindowTest, TheKeypadCalculates) {
    ScalvaneWindow w;
    // The keys work strictly from left to right, without precedence: (2 + 3) * 4 is 20, where the
    // usual rules would give 14.
    for (int id : {IDC_KEY_2, IDC_KEY_PLUS, IDC_KEY_3, IDC_KEY_TIMES, IDC_KEY_4, IDC_KEY_EQUALS}) w.user.Click(id);  // 2 + 3 X 4 =
    EXPECT_EQ(w.Text(IDC_DISPLAY), "20");
    w.user.Click(IDC_KEY_EQUALS);  // = again repeats "X 4"
    EXPECT_EQ(w.Text(IDC_DISPLAY), "80");
    w.user.Click(IDC_KEY_MEMORY_STORE);  // MS
    EXPECT_EQ(w.Text(IDC_MEMORY), "80");
    w.user.Click(IDC_KEY_CLEAR);  // C clears the memory too
    EXPECT_EQ(w.Text(IDC_DISPLAY), "0");
    EXPECT_EQ(w.Text(IDC_MEMORY), "");
}

// One calculator mode and what the keypad must look like in it. The text members hold the expected
// caption of IDC_KEY_SIN and of the group IDC_GROUP_TRIG; the flags belong to the
// IDC_KEY_HYPERBOLIC, IDC_KEY_HEX_B and IDC_KEY_9 buttons.
struct ModeCase {
    const char* tag;
    int radio;
    const char* d1040;
    const char* group1055;
    bool hyperbolicShown;
    bool bShown;
    bool digit9Enabled;
};

// All rows run in one window, which starts in decimal mode. Decimal therefore comes last, so that
// its row checks that the labels and keys changed by the other modes come back.
const ModeCase kModes[] = {
    {"signed_hex", IDC_MODE_SIGNED_HEX, "D", "Hex Input", false, true, true},
    {"unsigned_hex", IDC_MODE_UNSIGNED_HEX, "D", "Hex Input", false, true, true},
    {"binary", IDC_MODE_BINARY, "D", "Hex Input", false, true, false},
    {"decimal", IDC_MODE_DECIMAL, "sin", "Trig", true, false, true},
};

TEST_F(WindowTest, ModeRadiosRelabelTheFunctionKeys) {
    ScalvaneWindow w;
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.tag);
        w.user.Click(c.radio);
        EXPECT_EQ(w.host.CheckState(c.radio), 1);
        EXPECT_EQ(w.Text(IDC_KEY_SIN), c.d1040);
        EXPECT_EQ(w.Text(IDC_GROUP_TRIG), c.group1055);
        EXPECT_EQ(w.host.Control(IDC_KEY_HYPERBOLIC)->isVisible(), c.hyperbolicShown);
        EXPECT_EQ(w.host.Control(IDC_KEY_HEX_B)->isVisible(), c.bShown);
        EXPECT_EQ(w.host.Control(IDC_KEY_9)->isEnabled(), c.digit9Enabled);
    }
    // Signed Hex: keyed F is -1 in decimal.
    w.user.Click(IDC_MODE_SIGNED_HEX);
    // The key that reads "tan" in decimal mode enters the digit F here. Signed Hex takes the lone
    // F as negative, so the change to decimal shows -1 and not 15.
    w.user.Click(IDC_KEY_TAN);  // F
    EXPECT_EQ(w.Text(IDC_DISPLAY), "F");
    w.user.Click(IDC_MODE_DECIMAL);
    EXPECT_EQ(w.Text(IDC_DISPLAY), "-1");
}

TEST_F(WindowTest, TypingIntoTheDisplayReplaysTheKeys) {
    ScalvaneWindow w;
    w.Retype(IDC_DISPLAY, "12*3=");
    EXPECT_EQ(w.Text(IDC_DISPLAY), "36");
    w.user.Click(IDC_MODE_BINARY);  // Binary refuses other characters with a beep
    // Earlier steps may have beeped already, so only the increase is checked.
    int before = w.beeps;
    w.user.Type(IDC_DISPLAY, "7");
    EXPECT_GT(w.beeps, before);
}

// Typing into the display of the window comes out as it does on the in-memory host, which
// follows every change exactly: the display, the operand, the memory, the beeps and the boxes.
struct TypingCase {
    const char* tag;
    int radio;
    std::string typed;  // over the whole display; "\n" is Enter
};

// Joins the given number of ones with plus signs: Ones(3) is "1+1+1", and n terms take 2n - 1
// characters, so Ones(400) has 799. For 0 it still returns "1".
std::string Ones(size_t terms) {
    std::string text = "1";
    for (size_t i = 1; i < terms; ++i) text += "+1";
    return text;
}

TEST_F(WindowTest, TypingIntoTheDisplayComesOutAsOnTheMemoryHost) {
    // The rows mix short inputs, sums of several hundred characters, runs of hex digits on both
    // sides of the 8-digit limit, and characters that the mode refuses. No results are listed,
    // because the memory host supplies them.
    const TypingCase cases[] = {
        {"decimal sum", IDC_MODE_DECIMAL, "12*3="},
        {"decimal with Enter", IDC_MODE_DECIMAL, "7-2\n1="},
        {"decimal long sum", IDC_MODE_DECIMAL, Ones(400) + "="},
        {"decimal long sum typed on", IDC_MODE_DECIMAL, Ones(300) + "=*2="},
        {"unsigned hex within 8 digits", IDC_MODE_UNSIGNED_HEX, "FFFFFFFF+1="},
        {"unsigned hex run too long", IDC_MODE_UNSIGNED_HEX, "123456789"},
        {"unsigned hex long run in a long text", IDC_MODE_UNSIGNED_HEX, Ones(300) + "+ABCDEF0123"},
        {"signed hex letters", IDC_MODE_SIGNED_HEX, "a+b="},
        {"unsigned hex refused characters", IDC_MODE_UNSIGNED_HEX, "12G4.5="},
        {"binary refused characters", IDC_MODE_BINARY, "1012+1="},
        {"binary long sum", IDC_MODE_BINARY, Ones(300) + "="},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new window for each row, so that the beeps and messages counted at the end come from
        // this row alone.
        ScalvaneWindow w;
        w.user.Click(c.radio);
        // Selects the whole text, so the first typed character replaces the "0". The memory host
        // below gets the same steps in the same order; any difference between the two sequences
        // would make the comparison meaningless.
        w.host.SelectText(IDC_DISPLAY, 0, -1);
        w.user.Type(IDC_DISPLAY, c.typed);

        MemoryHost memory;
        std::ostringstream diagnostics;
        // A second dialog with its own engine, so nothing computed in the window carries over. The
        // events are connected before Create(), in the same order as in ScalvaneWindow.
        DialogEngine engine(memory, diagnostics);
        MainDialog dialog(memory, engine.Get());
        memory.SetEvents(&dialog);
        memory.Create();
        memory.UserClick(c.radio);
        memory.SelectText(IDC_DISPLAY, 0, -1);
        memory.UserType(IDC_DISPLAY, c.typed);

        for (int id : {IDC_DISPLAY, IDC_OPERAND, IDC_MEMORY}) EXPECT_EQ(w.Text(id), memory.Text(id)) << id;
        int start = -1, end = -1, memoryStart = -1, memoryEnd = -1;
        w.host.GetSelection(IDC_DISPLAY, start, end);
        memory.GetSelection(IDC_DISPLAY, memoryStart, memoryEnd);
        EXPECT_EQ(start, memoryStart);
        EXPECT_EQ(end, memoryEnd);
        EXPECT_EQ(w.beeps, static_cast<int>(memory.Beeps().size()));
        // Stops here when the counts differ, because the loop below uses one index for both lists.
        ASSERT_EQ(w.messages.size(), memory.Messages().size());
        for (size_t i = 0; i < w.messages.size(); ++i) EXPECT_EQ(w.messages[i].text, memory.Messages()[i].text);
        memory.Destroy();
    }
}

TEST_F(WindowTest, EscapeStoresThePositionAndTheNextStartRestoresIt) {
    {
        // The block destroys the first window before the settings are read and before a second
        // window is opened with the same name.
        ScalvaneWindow w;
        w.host.move(140, 90);  // the user moved the window
        w.user.PressKey(Key::Escape, IDC_DISPLAY);
        EXPECT_TRUE(w.host.Ended());
        EXPECT_FALSE(w.host.isVisible());
    }
    QSettings stored(kOrganizationName, QStringLiteral("scalvane-window-test"));
    EXPECT_EQ(stored.value(QStringLiteral("Preferences/left")).toInt(), 140);
    EXPECT_EQ(stored.value(QStringLiteral("Preferences/top")).toInt(), 90);
    ScalvaneWindow again;
    EXPECT_EQ(again.host.frameGeometry().topLeft(), QPoint(140, 90));
    // The close box stores it too.
    again.host.move(-20, 30);
    again.host.close();
    EXPECT_TRUE(again.host.Ended());
    QSettings after(kOrganizationName, QStringLiteral("scalvane-window-test"));
    // A negative position, left of the screen's edge, is stored as it is and not moved to 0.
    EXPECT_EQ(after.value(QStringLiteral("Preferences/left")).toInt(), -20);
}

TEST_F(WindowTest, F1AndTheHelpButtonOpenTheHelpWindow) {
    ScalvaneWindow w(BuiltHelpFile());
    w.user.PressKey(Key::F1, IDC_RESULT);
    HelpWindow* help = w.host.HelpViewer();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->IsOpen());
    EXPECT_GT(help->Contents()->topLevelItemCount(), 0);
    help->close();
    w.user.Click(IDC_HELP);
    // Closing only hides the help window: the button must bring back the same object, which is
    // also why the pointer may be used after close().
    EXPECT_EQ(w.host.HelpViewer(), help);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(WindowTest, F1WithoutAHelpFileSaysSoInTheHelpWindow) {
    ScalvaneWindow w("/nonexistent/scalvane.chm");
    w.user.PressKey(Key::F1, IDC_EXPRESSION);
    // A second F1 must be as quiet as the first: the help window itself carries the message, and
    // no message box is recorded.
    w.user.PressKey(Key::F1, IDC_EXPRESSION);
    HelpWindow* help = w.host.HelpViewer();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->IsOpen());
    EXPECT_TRUE(help->Message().contains(QStringLiteral("missing or cannot be read")));
    EXPECT_TRUE(w.messages.empty());
    EXPECT_TRUE(w.host.isVisible());
}

TEST_F(WindowTest, TheAboutItemOpensTheAboutBoxAndOkOrEscapeCloseIt) {
    ScalvaneWindow w;
    struct Seen {
        QString title, text;
        bool icon = false;
    };
    std::vector<Seen> seen;
    for (Qt::Key close : {Qt::Key_Return, Qt::Key_Escape}) {
        // The About box blocks inside trigger() below until it is closed, so this handler has to
        // be queued first. It runs from the box's own event loop, notes what the box shows and
        // sends the key that closes it.
        QTimer::singleShot(0, [&, close] {
            auto* about = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
            // Without an About box nothing is recorded, and the count of two after the loop fails.
            if (about == nullptr) return;
            Seen s{about->windowTitle(), {}, false};
            for (QLabel* label : about->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) s.text = label->text();
                if (!label->pixmap().isNull()) s.icon = true;
            }
            seen.push_back(s);
            QTest::keyClick(about->focusWidget() ? about->focusWidget() : about, close);
        });
        w.user.RightClickBackground();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // About is the last entry of the menu. The popup is closed before the entry is triggered,
        // so that it does not hold the input when the box opens; the action is used after that, so
        // it has to outlive close().
        QAction* item = menu->actions().back();
        menu->close();
        item->trigger();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, QStringLiteral("About Scalvane"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Scalvane Version 1.1"));
    EXPECT_TRUE(seen[0].icon);
    EXPECT_TRUE(w.host.isVisible());  // back to the main window, unchanged
    EXPECT_EQ(w.Text(IDC_RESULT), "12");
}

TEST_F(WindowTest, WithoutString101ThereIsNoAboutItem) {
    // The hook runs before host.Create(), so the override is in place when the window is built.
    // With no menu entries a right click must not open even an empty popup.
    ScalvaneWindow w({}, "scalvane-window-test", [](QtHost& h) { h.SetStringOverride(IDS_ABOUTBOX, ""); });
    EXPECT_TRUE(w.host.WindowMenuItems().empty());
    w.user.RightClickBackground();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// --- the application object ---

struct HelpPathCase {
    const char* tag;
    const char* program;
    const char* expected;  // relative to the temporary folder, or absolute when it starts with "/"
    const char* existing;  // a file to create first, or nullptr
};

// With no help file on disk the path beside the program is expected; the share folder is expected
// only in rows that create the file there. The name comes from dropping the last extension of the
// file name: "scalvane.exe.old" gives "scalvane.exe.chm", and dots in folder names do not count.
const HelpPathCase kHelpPaths[] = {
    {"beside_the_program", "bin/scalvane", "bin/scalvane.chm", nullptr},
    {"installed_share_folder", "bin/scalvane", "share/scalvane/scalvane.chm", "share/scalvane/scalvane.chm"},
    {"beside_wins_over_share", "bin/scalvane", "bin/scalvane.chm", "bin/scalvane.chm"},
    {"exe_suffix", "bin/Scalvane.exe", "bin/Scalvane.chm", nullptr},
    // Only the program's own ".exe" counts, never one in a folder name or inside the file name.
    {"exe_folder_with_exe_program", "tools.exe.d/scalvane.exe", "tools.exe.d/scalvane.chm", nullptr},
    {"exe_folder_beside_the_program", "tools.exe.d/scalvane", "tools.exe.d/scalvane.chm", nullptr},
    {"exe_folder_installed", "tools.exe.d/bin/scalvane", "tools.exe.d/share/scalvane/scalvane.chm",
     "tools.exe.d/share/scalvane/scalvane.chm"},
    {"exe_inside_the_file_name", "bin/scalvane.exe.old", "bin/scalvane.exe.chm", nullptr},
};

TEST(ScalvaneApp, HelpPathComesFromTheProgramPath) {
    for (const HelpPathCase& c : kHelpPaths) {
        SCOPED_TRACE(c.tag);
        // Each row gets its own empty folder, so a file created for one row cannot change the
        // answer for another.
        QTemporaryDir dir;
        if (c.existing != nullptr) {
            // QFile creates the file but not its folders. The file stays empty, as only its
            // presence matters.
            QDir().mkpath(QFileInfo(dir.filePath(c.existing)).path());
            QFile f(dir.filePath(c.existing));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(Program::HelpPathFor(dir.filePath(c.program)), dir.filePath(c.expected).toStdString());
    }
    // The folder and a final ".exe" are dropped, and upper and lower case are kept.
    EXPECT_EQ(Program::ApplicationNameFor(QStringLiteral("/usr/bin/scalvane")), QStringLiteral("scalvane"));
    EXPECT_EQ(Program::ApplicationNameFor(QStringLiteral("C:/x/Scalvane.exe")), QStringLiteral("Scalvane"));
}

TEST(ScalvaneApp, InitInstanceRunsTheWindowModallyAndRemembersWhereItWas) {
    const QString program = QDir(QDir::tempPath()).filePath(QStringLiteral("scalvane-app-test"));
    ClearSettings("scalvane-app-test");
    QPoint seenAtStart;
    // Runs the program once from start to end. Run() blocks while the window is open, so the
    // queued handler acts as the user: it notes where the window appeared, moves it and presses
    // Escape, which lets Run() return.
    auto runOnce = [&](QPoint moveTo) {
        QTimer::singleShot(0, [&, moveTo] {
            auto* host = qobject_cast<QtHost*>(QApplication::activeModalWidget());
            ASSERT_NE(host, nullptr);
            (void)QTest::qWaitForWindowExposed(host);
            seenAtStart = host->frameGeometry().topLeft();
            host->move(moveTo);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, Qt::Key_Escape);
        });
        Program app(program);
        // Keeps a data file that happens to exist on the machine out of the test.
        app.SetDataFileOption({DataFileOption::NoFile, {}});
        EXPECT_FALSE(app.Run());
        EXPECT_EQ(app.ApplicationName(), QStringLiteral("scalvane-app-test"));
        EXPECT_EQ(app.HelpFilePath(), (program + QStringLiteral(".chm")).toStdString());
    };
    runOnce(QPoint(33, 44));
    // The second run overwrites seenAtStart, so the check below sees where the window opened after
    // the first run had left it at (33, 44). This run then stores (0, 0).
    runOnce(QPoint(0, 0));
    EXPECT_EQ(seenAtStart, QPoint(33, 44));
    QSettings stored(kOrganizationName, QStringLiteral("scalvane-app-test"));
    EXPECT_EQ(stored.value(QStringLiteral("Preferences/left")).toInt(), 0);
}

// The window's --data-file and --no-data-file reach the catalogue it shows.
TEST(ScalvaneApp, DataFileOptionChoosesTheCatalogue) {
    QTemporaryDir dir;
    const QString dataFile = dir.filePath(QStringLiteral("Mine.Dat"));
    {
        // The inner block closes the file, so its text is on disk before the program reads it.
        QFile file(dataFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("2;Length;m=1;*ft=0.3048;\n2;Time;s=1;min=60\n");
    }
    struct Row {
        const char* tag;
        DataFileOption option;
        std::string path;
        int categories;
    };
    // The file holds two categories, Length and Time, which join the ten built-in ones: 12 with
    // the file, 10 without.
    const Row rows[] = {
        {"named", {DataFileOption::Named, dataFile.toStdString()}, dataFile.toStdString(), 12},
        {"none", {DataFileOption::NoFile, {}}, "", 10},
    };
    ClearSettings("scalvane-data-file-test");
    for (const Row& row : rows) {
        // No list has -1 lines, so the check fails if the handler never ran.
        int shown = -1;
        QTimer::singleShot(0, [&] {
            auto* host = qobject_cast<QtHost*>(QApplication::activeModalWidget());
            ASSERT_NE(host, nullptr);
            shown = host->LineCount(IDC_CATEGORY_LIST);
            // Ends the modal window, without which Run() below would not return.
            host->Finish(IDCANCEL);
        });
        Program app(dir.filePath(QStringLiteral("scalvane-data-file-test")));
        app.SetDataFileOption(row.option);
        EXPECT_FALSE(app.Run());
        EXPECT_EQ(app.DataFilePath(), row.path) << row.tag;
        EXPECT_EQ(shown, row.categories) << row.tag;
    }
}

}  // namespace
