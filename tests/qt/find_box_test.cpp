// The find box and the "Digits shown" choice on the real window, offscreen: Ctrl+F from anywhere,
// the list as letters are typed, the picks through the units panel, Escape that closes only the
// box, its names and keyboard order, and the context menu's entries.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/qt/find_and_digits_menu.h"
#include "app/qt/unit_find_box.h"
#include "tests/qt/window_fixture.h"

namespace {

const char kApp[] = "scalvane-find-box-test";

class FindBoxTest : public ::testing::Test {
protected:
    FindBoxTest() {
        ClearSettings(kApp);
        w = std::make_unique<ScalvaneWindow>(std::string(), kApp);
        extras = std::make_unique<FindAndDigitsMenu>(w->host, w->dialog);
    }
    // Ctrl+F with the focus in control `from`; the box that opened, or nullptr.
    UnitFindBox* PressCtrlF(int from) {
        w->user.PressChar('f', true, from);
        return extras->FindBox() != nullptr && extras->FindBox()->isVisible() ? extras->FindBox() : nullptr;
    }
    QStringList Lines(UnitFindBox* box) {
        QStringList lines;
        for (int i = 0; i < box->RowCount(); ++i) lines << box->RowText(i);
        return lines;
    }
    void TypeInto(UnitFindBox* box, const char* text) {
        box->TextField()->selectAll();
        QTest::keyClicks(box->TextField(), QString::fromUtf8(text));
    }
    std::string Text(int id) { return w->Text(id); }

    std::unique_ptr<ScalvaneWindow> w;
    std::unique_ptr<FindAndDigitsMenu> extras;
};

TEST_F(FindBoxTest, NothingIsBuiltUntilTheBoxIsFirstOpened) {
    EXPECT_EQ(extras->FindBox(), nullptr);
    EXPECT_EQ(w->host.findChild<QLineEdit*>(QString::number(IDC_FIND_TEXT)), nullptr);
    ASSERT_NE(PressCtrlF(IDC_DISPLAY), nullptr);
    EXPECT_EQ(w->host.findChild<QLineEdit*>(QString::number(IDC_FIND_TEXT)), extras->FindBox()->TextField());
}

// Ctrl+F opens the box from any control; the list follows each letter, every line with its
// category; the arrow keys move and Enter picks the category and the from unit.
TEST_F(FindBoxTest, TypedLettersListTheUnitsAndEnterPicksOne) {
    for (int from : {IDC_DISPLAY, IDC_EXPRESSION, IDC_TO_VALUE, IDC_KEY_7}) {
        SCOPED_TRACE(from);
        UnitFindBox* box = PressCtrlF(from);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->TextField()->hasFocus());
        QTest::keyClick(box->TextField(), Qt::Key_Escape);
    }
    UnitFindBox* box = PressCtrlF(IDC_DISPLAY);
    ASSERT_NE(box, nullptr);
    // Over the units panel, in front of it.
    EXPECT_TRUE(box->geometry().contains(w->host.Control(IDC_CATEGORY_LIST)->geometry()));
    EXPECT_EQ(w->host.childAt(w->host.Control(IDC_TO_UNIT)->geometry().center())->window(), &w->host);
    EXPECT_TRUE(box->isAncestorOf(w->host.childAt(w->host.Control(IDC_TO_UNIT)->geometry().center())));

    QTest::keyClicks(box->TextField(), QStringLiteral("o"));
    const int manyLines = box->RowCount();
    QTest::keyClicks(box->TextField(), QStringLiteral("unc"));
    EXPECT_LT(box->RowCount(), manyLines);
    EXPECT_EQ(Lines(box), (QStringList{QStringLiteral("ounce \u2014 Mass")}));
    TypeInto(box, "POUND");  // any case; the equal name first, then the beginnings, then the rest
    EXPECT_EQ(Lines(box), (QStringList{QStringLiteral("pound \u2014 Mass"), QStringLiteral("pounds \u2014 Force"),
                                       QStringLiteral("foot-pound \u2014 Energy")}));

    // As wide as the longest row in view within the window, and narrow again for short rows when
    // the typing pauses.
    const int panel = box->width();
    TypeInto(box, "no such name at all, nowhere");
    const int wide = box->width();
    EXPECT_GT(wide, panel);
    EXPECT_LE(box->geometry().right(), w->host.rect().right());
    TypeInto(box, "inch");
    EXPECT_EQ(box->width(), wide);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->width() < wide; }, 5000));
    ASSERT_GE(box->RowCount(), 2);
    EXPECT_EQ(box->RowText(0), QStringLiteral("inch \u2014 Distance"));
    EXPECT_EQ(box->CurrentRow(), 0);
    QTest::keyClick(box->TextField(), Qt::Key_Down);
    QTest::keyClick(box->TextField(), Qt::Key_Down);
    QTest::keyClick(box->TextField(), Qt::Key_Up);
    EXPECT_EQ(box->CurrentRow(), 1);
    EXPECT_TRUE(box->TextField()->hasFocus());
    EXPECT_EQ(box->RowText(box->CurrentRow()), QStringLiteral("inch^2 \u2014 Area"));
    QTest::keyClick(box->TextField(), Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(w->host.LineText(IDC_CATEGORY_LIST, w->host.SelectedLine(IDC_CATEGORY_LIST)), "Area");
    EXPECT_EQ(Text(IDC_FROM_UNIT), "inch^2");
    EXPECT_EQ(w->user.Focus(), IDC_FROM_VALUE);
    EXPECT_FALSE(w->host.Ended());
}

// 'A to B' and 'A in B' pick both sides in the category that holds them, and the value converts
// as after the user's own picks; a constant picks its heading and itself.
TEST_F(FindBoxTest, BothSidesAndConstantsArePickedAsTheUserWould) {
    const struct {
        const char* tag;
        const char* text;
        const char* firstLine;
        const char* fromUnit;
        const char* toUnit;
        const char* toValue;
    } rows[] = {
        {"to", "mile to km", "mile to km \u2014 Distance", "mile", "km", nullptr},
        {"in, any case", "Pound in OUNCE", "pound to ounce \u2014 Mass", "pound", "ounce", nullptr},
        {"constant", "pi", "pi \u2014 Constants, Mathematical", "Mathematical", "pi", "3.14159"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        UnitFindBox* box = PressCtrlF(IDC_DISPLAY);
        ASSERT_NE(box, nullptr);
        TypeInto(box, row.text);
        ASSERT_GT(box->RowCount(), 0);
        EXPECT_EQ(box->RowText(0).toStdString(), row.firstLine);
        QTest::keyClick(box->TextField(), Qt::Key_Return);
        EXPECT_EQ(Text(IDC_FROM_UNIT), row.fromUnit);
        EXPECT_EQ(Text(IDC_TO_UNIT), row.toUnit);
        if (row.toValue != nullptr) {
            EXPECT_EQ(Text(IDC_TO_VALUE), row.toValue);
        }
    }
    // The conversion runs as after a pick: a value typed next converts mile to km.
    UnitFindBox* box = PressCtrlF(IDC_DISPLAY);
    TypeInto(box, "mile to km");
    QTest::keyClick(box->TextField(), Qt::Key_Return);
    w->user.Type(IDC_FROM_VALUE, "10");  // over the value shown, selected by the pick
    EXPECT_EQ(Text(IDC_TO_VALUE), "16.0934");
}

// Each side of 'A to B' is found as a single name is (other names, beginnings); agreeing twins are
// one line; a leading value is typed as the from value; names of several sizes list each; rows
// keep their whole text for the tooltip and a screen reader.
TEST(FindBoxRequests, OtherNamesTwinsAndALeadingValue) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "scalvane_find_box_requests";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Scalvane.Dat") << "2;Road;m=1;km=1e3;mile=1609.344;\n"
                                           "2;Kitchen;mL=1;US cup=236.5882365;metric cup=250;\n";
    std::filesystem::current_path(dir);
    {
        ClearSettings(kApp);
        ScalvaneWindow w(std::string(), kApp);
        FindAndDigitsMenu extras(w.host, w.dialog);
        w.user.PressChar('f', true, IDC_DISPLAY);
        UnitFindBox* box = extras.FindBox();
        ASSERT_NE(box, nullptr);
        auto type = [&](const char* text) {
            box->TextField()->selectAll();
            QTest::keyClicks(box->TextField(), QString::fromUtf8(text));
        };
        type("mi to km");
        ASSERT_GT(box->RowCount(), 0);
        EXPECT_EQ(box->RowText(0), QStringLiteral("mile to km \u2014 Distance"));
        for (int row = 1; row < box->RowCount(); ++row)
            EXPECT_NE(box->RowText(row), QStringLiteral("mile to km \u2014 Road")) << "a twin that agrees";
        const QModelIndex first = box->List()->model()->index(0, 0);
        EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), box->RowText(0));
        EXPECT_EQ(first.data(Qt::AccessibleTextRole).toString(), box->RowText(0));

        type("cup to ml");
        ASSERT_GE(box->RowCount(), 2);
        EXPECT_EQ(box->RowText(0), QStringLiteral("US cup to mL \u2014 Kitchen"));
        EXPECT_EQ(box->RowText(1), QStringLiteral("metric cup to mL \u2014 Kitchen"));

        type("5 miles to km");
        QTest::keyClick(box->TextField(), Qt::Key_Return);
        EXPECT_EQ(w.Text(IDC_FROM_UNIT), "mile");
        EXPECT_EQ(w.Text(IDC_FROM_VALUE), "5");
        EXPECT_EQ(w.Text(IDC_TO_VALUE), "8.04672");

        w.user.PressChar('f', true, IDC_DISPLAY);
        type("72 f to c");
        ASSERT_GT(box->RowCount(), 1);
        // A text that begins with a value has its answer first; Enter on it picks the pair.
        EXPECT_EQ(box->RowText(0), QStringLiteral("72 f = 22.2222 c"));
        EXPECT_EQ(box->RowText(1), QStringLiteral("Fahrenheit to Celsius \u2014 Temperature"));
        QTest::keyClick(box->TextField(), Qt::Key_Return);
        EXPECT_EQ(w.Text(IDC_TO_VALUE), "22.2222");
    }
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}

// A request of unit expressions: its answer is the first line, and Enter copies it; a request
// without an answer, and a text without a value, list names as they always did.
TEST_F(FindBoxTest, ARequestShowsItsAnswerAndEnterCopiesIt) {
    UnitFindBox* box = PressCtrlF(IDC_DISPLAY);
    ASSERT_NE(box, nullptr);
    // The built-in Force calls the pound-force "pounds".
    TypeInto(box, "9.81 kg*m/s^2 to pounds");
    ASSERT_GT(box->RowCount(), 0);
    EXPECT_EQ(box->RowText(0), QStringLiteral("9.81 kg*m/s^2 = 2.20538 pounds"));
    // An answered request is no unknown name: no "no unit is named" row beneath it.
    for (const QString& line : Lines(box)) EXPECT_FALSE(line.startsWith(QStringLiteral("no unit"))) << line.toStdString();
    EXPECT_EQ(box->CurrentRow(), 0);
    const std::string fromUnit = Text(IDC_FROM_UNIT);
    QApplication::clipboard()->clear();
    QTest::keyClick(box->TextField(), Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "2.20538");
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(Text(IDC_FROM_UNIT), fromUnit);  // nothing picked

    box = PressCtrlF(IDC_DISPLAY);
    TypeInto(box, "1 rpm to Hz");
    for (const QString& line : Lines(box)) EXPECT_FALSE(line.contains(QStringLiteral(" = "))) << line.toStdString();
    TypeInto(box, "kg*m/s^2 to pounds");
    for (const QString& line : Lines(box)) EXPECT_FALSE(line.contains(QStringLiteral(" = "))) << line.toStdString();
}

// Escape closes the box and nothing else: the window stays, the focus goes back, nothing is
// picked; a text that finds nothing says so and Enter picks nothing.
TEST_F(FindBoxTest, EscapeClosesOnlyTheBox) {
    const std::string unit = Text(IDC_TO_UNIT);
    UnitFindBox* box = PressCtrlF(IDC_EXPRESSION);
    ASSERT_NE(box, nullptr);
    TypeInto(box, "zzqx");
    ASSERT_EQ(box->RowCount(), 1);  // a line that says so, with the nearest names, and no pick
    EXPECT_TRUE(box->RowText(0).startsWith(QStringLiteral("no unit is named 'zzqx'; nearest by spelling: '")))
        << box->RowText(0).toStdString();
    QTest::keyClick(box->TextField(), Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());
    TypeInto(box, "km");
    box->List()->setFocus();
    QTest::keyClick(box->List(), Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(w->host.Ended());
    EXPECT_TRUE(w->host.isVisible());
    EXPECT_EQ(w->user.Focus(), IDC_EXPRESSION);
    EXPECT_EQ(Text(IDC_TO_UNIT), unit);
    EXPECT_EQ(w->host.SelectedLine(IDC_CATEGORY_LIST), 0);
    // With the box closed, Escape closes the window as ever.
    w->user.PressKey(Key::Escape, IDC_EXPRESSION);
    EXPECT_TRUE(w->host.Ended());
}

// As for every control: a name for a screen reader, and a place in the keyboard order (the box
// stands ahead of the category list it covers).
TEST_F(FindBoxTest, TheBoxIsNamedAndInTheKeyboardOrder) {
    UnitFindBox* box = PressCtrlF(IDC_DISPLAY);
    ASSERT_NE(box, nullptr);
    TypeInto(box, "inch");
    QAccessible::setActive(true);
    for (QWidget* part : {static_cast<QWidget*>(box->TextField()), static_cast<QWidget*>(box->List())}) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(part);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(box->TextField()->objectName(), QString::number(IDC_FIND_TEXT));
    EXPECT_EQ(box->List()->objectName(), QString::number(IDC_FIND_LIST));
    QTest::keyClick(box->TextField(), Qt::Key_Tab);
    EXPECT_TRUE(box->List()->hasFocus());
    QTest::keyClick(box->List(), Qt::Key_Tab);
    // The category list it covers comes next; the focus leaving it closes the box.
    EXPECT_EQ(w->user.Focus(), IDC_CATEGORY_LIST);
    EXPECT_FALSE(box->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    const int back = w->user.Focus();
    EXPECT_TRUE(back >= IDC_MODE_FIRST && back <= IDC_MODE_LAST) << back << ": hidden, the box is no stop";
}

// The context menu opens the box and holds the digits choice, checked at the dialog's digits;
// a choice goes to the dialog, which stores it with the window's settings.
TEST_F(FindBoxTest, TheContextMenuFindsAndChoosesTheDigits) {
    auto openMenu = [&] {
        w->user.RightClickBackground();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QList<QAction*> items = menu->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Find a unit...\tCtrl+F"));
    ASSERT_NE(items[1]->menu(), nullptr);
    EXPECT_EQ(items[1]->text(), QStringLiteral("&Digits shown"));
    EXPECT_EQ(items.back()->text(), QStringLiteral("&About Scalvane..."));
    QStringList choices, checked;
    for (QAction* a : items[1]->menu()->actions()) {
        choices << a->text();
        if (a->isChecked()) checked << a->text();
    }
    EXPECT_EQ(choices, (QStringList{"6", "10", "15"}));
    EXPECT_EQ(checked, QStringList{"6"});
    QAction* fifteen = items[1]->menu()->actions().back();
    menu->close();
    fifteen->trigger();
    EXPECT_EQ(w->dialog.Digits(), 15);
    EXPECT_EQ(Text(IDC_TO_VALUE), "3.14159265358979");
    EXPECT_EQ(QSettings(kOrganizationName, QString::fromLatin1(kApp)).value("Preferences/digits").toInt(), 15);

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QAction* find = menu->actions()[0];
    for (QAction* a : menu->actions()[1]->menu()->actions())
        if (a->isChecked()) {
            EXPECT_EQ(a->text(), QStringLiteral("15"));
        }
    menu->close();
    find->trigger();
    ASSERT_NE(extras->FindBox(), nullptr);
    EXPECT_TRUE(extras->FindBox()->isVisible());
    EXPECT_TRUE(extras->FindBox()->TextField()->hasFocus());
}

}  // namespace
