// What the Qt host does beyond the shared port contract: the Qt behaviours it must undo
// (auto-default buttons, a combo box that chooses lines by itself, exclusive radio groups),
// layout in dialog units, the window menu, message boxes and settings.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/qt/dialog_units.h"
#include "app/qt/qt_host.h"
#include "tests/platform/text_change_check.h"
#include "tests/qt/qt_user.h"

namespace {

using Log = std::vector<std::string>;

class FakeDialog : public DialogEvents {
public:
    explicit FakeDialog(QtHost& host) : m_host(host) {}
    Log log;
    std::function<void()> onInit;
    std::function<void(int, Notify)> onNotify;
    bool endOnCancel = false;

    bool OnControlsReady() override {
        if (onInit) onInit();
        return true;
    }
    void OnNotify(int id, Notify code) override {
        static const char* names[] = {"Clicked", "TextChanged", "SelChange", "EditChange"};
        log.push_back(std::to_string(id) + " " + names[static_cast<int>(code)]);
        if (onNotify) onNotify(id, code);
    }
    void OnCommand(int command) override {
        log.push_back("command " + std::to_string(command));
        if (command == IDCANCEL && endOnCancel) m_host.Finish(IDCANCEL);
    }
    void OnSystemMenuCommand(int command) override { log.push_back("syscommand " + std::to_string(command)); }
    void OnHelpKey() override { log.push_back("help"); }
    void OnClose() override {
        log.push_back("close");
        OnCommand(IDCANCEL);
    }
    void OnDestroy() override { log.push_back("destroy"); }
    int ShortcutCommand(char key, bool control) override { return control && key == 'R' ? IDC_EVALUATE : 0; }

private:
    QtHost& m_host;
};

class QtHostTest : public ::testing::Test {
protected:
    QtHostTest() : host(nullptr, QStringLiteral("scalvane-host-test")), dialog(host), user(host) {
        QSettings(kOrganizationName, QStringLiteral("scalvane-host-test")).clear();
        host.SetMessagePresenter([this](const QtHost::Message& m) { messages.push_back(m); });
        host.SetEvents(&dialog);
    }
    void Start() {
        host.Create();
        user.Show();
        dialog.log.clear();
    }
    template <class T>
    T* Widget(int id) {
        return qobject_cast<T*>(host.Control(id));
    }
    // Checks every change the display tells against the texts before and after it, counting them;
    // with mustKnow, every change must say what it was.
    void FollowDisplayChanges(std::string& before, int& told, bool mustKnow) {
        dialog.onNotify = [this, &before, &told, mustKnow](int id, Notify code) {
            if (id != IDC_DISPLAY || code != Notify::TextChanged) return;
            const std::string now = host.Text(IDC_DISPLAY);
            const TextChange change = host.LastTextChange(IDC_DISPLAY);
            if (mustKnow) EXPECT_TRUE(change.known);
            if (change.known) ExpectChangeLeadsFromTo(change, before, now);
            ++told;
            before = now;
        };
    }

    QtHost host;
    FakeDialog dialog;
    QtUser user;
    std::vector<QtHost::Message> messages;
};

TEST_F(QtHostTest, NoButtonIsDefaultSoEnterNeverClicksOne) {
    Start();
    for (QPushButton* b : host.findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->autoDefault());
        EXPECT_FALSE(b->isDefault());
    }
    for (int id : {IDC_FROM_VALUE, IDC_TO_VALUE, IDC_RESULT, IDC_FROM_UNIT}) {
        user.PressKey(Key::Enter, id);
        EXPECT_TRUE(host.isVisible());
    }
    EXPECT_EQ(dialog.log, (Log{"command 1", "command 1", "command 1", "command 1"}));
}

TEST_F(QtHostTest, EnterOnAFocusedButtonClicksItAndBreaksLinesInTheDisplay) {
    Start();
    user.PressKey(Key::Enter, IDC_EVALUATE);
    host.SetText(IDC_DISPLAY, "12");
    host.SelectText(IDC_DISPLAY, 2, 2);
    dialog.log.clear();
    user.PressKey(Key::Enter, IDC_DISPLAY);
    EXPECT_EQ(dialog.log, (Log{"1100 TextChanged"}));
    EXPECT_EQ(host.Text(IDC_DISPLAY), "12\r\n");
}

// The display's document positions are the program's only while its text is ASCII on one line;
// past a line break or a character beyond ASCII the host says it cannot tell a change, until a
// whole write gives it a plain text again.
TEST_F(QtHostTest, TheDisplaysChangesAreToldWhileItsTextMapsOneToOne) {
    Start();
    auto known = [&] { return host.LastTextChange(IDC_DISPLAY).known; };
    host.SetText(IDC_DISPLAY, "12");
    host.SelectText(IDC_DISPLAY, 2, 2);
    user.Type(IDC_DISPLAY, "3");
    EXPECT_TRUE(known());
    user.PressKey(Key::Enter, IDC_DISPLAY);
    EXPECT_FALSE(known());
    user.Type(IDC_DISPLAY, "4");
    EXPECT_FALSE(known());
    EXPECT_EQ(host.TextRange(IDC_DISPLAY, 3, 6), "\r\n4");

    host.SetText(IDC_DISPLAY, "56");
    EXPECT_TRUE(known());
    host.SelectText(IDC_DISPLAY, 2, 2);
    user.Type(IDC_DISPLAY, "7");
    EXPECT_TRUE(known());
    user.Paste(IDC_DISPLAY, "\xc2\xb0");
    EXPECT_FALSE(known());
    EXPECT_EQ(host.Text(IDC_DISPLAY), "567\xc2\xb0");
    EXPECT_EQ(host.TextLength(IDC_DISPLAY), 5);
}

// A long text typed key by key: the display's document holds only a part of it near the caret,
// while the program reads and changes all of it, every change told truly; a program selection
// or a click before that part gives the document the whole text again.
TEST_F(QtHostTest, ALongDisplayTextStaysWholeToTheProgram) {
    Start();
    auto* display = Widget<QPlainTextEdit>(IDC_DISPLAY);
    std::string before;
    int told = 0;
    FollowDisplayChanges(before, told, true);
    host.SetText(IDC_DISPLAY, "");
    std::string typed;
    for (int i = 0; i < 300; ++i) typed += "1234567890";
    user.Type(IDC_DISPLAY, typed);
    EXPECT_EQ(told, 1 + static_cast<int>(typed.size()));
    EXPECT_LT(display->document()->characterCount(), static_cast<int>(typed.size()));
    EXPECT_EQ(host.Text(IDC_DISPLAY), typed);
    EXPECT_EQ(host.TextLength(IDC_DISPLAY), static_cast<int>(typed.size()));
    EXPECT_EQ(host.TextRange(IDC_DISPLAY, 0, 4), "1234");
    int start = 0, end = 0;
    host.GetSelection(IDC_DISPLAY, start, end);
    EXPECT_EQ(start, static_cast<int>(typed.size()));
    EXPECT_EQ(end, start);
    user.PressKey(Key::Backspace, IDC_DISPLAY);
    typed.pop_back();
    EXPECT_EQ(host.Text(IDC_DISPLAY), typed);

    host.SelectText(IDC_DISPLAY, 1, 3);
    host.GetSelection(IDC_DISPLAY, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    host.ReplaceSelection(IDC_DISPLAY, "ab");
    typed.replace(1, 2, "ab");
    EXPECT_EQ(host.Text(IDC_DISPLAY), typed);
    EXPECT_EQ(display->toPlainText().toStdString(), typed);

    host.SelectText(IDC_DISPLAY, -1, -1);
    host.SelectText(IDC_DISPLAY, static_cast<int>(typed.size()), -1);
    user.Type(IDC_DISPLAY, typed.substr(0, 1000));
    typed += typed.substr(0, 1000);
    EXPECT_LT(display->document()->characterCount(), static_cast<int>(typed.size()));
    QTest::mouseClick(display->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(display->toPlainText().toStdString(), typed);
    EXPECT_EQ(host.Text(IDC_DISPLAY), typed);
}

// A long paste, over a selection and with line ends, is one change told truly; the document takes
// only its end near the caret. The program's writes reach the document by the next event: the
// last of a run shows, with its selection, and only near the caret when the text is long.
TEST_F(QtHostTest, ALongPasteAndTheProgramsWritesReachTheDocumentInPart) {
    Start();
    auto* display = Widget<QPlainTextEdit>(IDC_DISPLAY);
    std::string before;
    int told = 0;
    FollowDisplayChanges(before, told, false);
    host.SetText(IDC_DISPLAY, "abcdef");
    host.SelectText(IDC_DISPLAY, 2, 4);
    std::string pasted;
    for (int i = 0; i < 2000; ++i) pasted += "12345";
    told = 0;
    user.Paste(IDC_DISPLAY, pasted);
    std::string whole = "ab" + pasted + "ef";
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(host.LastTextChange(IDC_DISPLAY).known);
    EXPECT_EQ(host.Text(IDC_DISPLAY), whole);
    EXPECT_LT(display->document()->characterCount(), 2000);
    EXPECT_TRUE(display->toPlainText().endsWith(QStringLiteral("12345ef")));
    int start = 0, end = 0;
    host.GetSelection(IDC_DISPLAY, start, end);
    EXPECT_EQ(start, static_cast<int>(whole.size()) - 2);
    EXPECT_EQ(end, start);
    QTest::mouseClick(display->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(display->toPlainText().toStdString(), whole);

    // Line ends, Qt's and the program's, become one paragraph end each.
    host.SelectText(IDC_DISPLAY, 0, -1);
    user.Paste(IDC_DISPLAY, pasted + "\r\n6\n7");
    EXPECT_EQ(host.Text(IDC_DISPLAY), pasted + "\r\n6\r\n7");
    EXPECT_TRUE(display->toPlainText().endsWith(QStringLiteral("12345\n6\n7")));
    host.GetSelection(IDC_DISPLAY, start, end);
    EXPECT_EQ(start, static_cast<int>(pasted.size()) + 6);

    told = 0;
    host.SetText(IDC_DISPLAY, "first");
    host.SetText(IDC_DISPLAY, "second");
    host.SelectText(IDC_DISPLAY, 1, 3);
    EXPECT_EQ(told, 2);
    host.GetSelection(IDC_DISPLAY, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    QApplication::processEvents();
    EXPECT_EQ(display->toPlainText(), QStringLiteral("second"));
    EXPECT_EQ(display->textCursor().selectedText(), QStringLiteral("ec"));

    const std::string longText(20000, '7');
    host.SetText(IDC_DISPLAY, longText + "8");
    host.SelectText(IDC_DISPLAY, 20000, -1);
    host.ScrollToCaret(IDC_DISPLAY);
    QApplication::processEvents();
    EXPECT_LT(display->document()->characterCount(), 2000);
    EXPECT_EQ(display->textCursor().selectedText(), QStringLiteral("8"));
    EXPECT_EQ(host.Text(IDC_DISPLAY), longText + "8");
    host.SelectText(IDC_DISPLAY, 0, 1);
    host.ReplaceSelection(IDC_DISPLAY, "x");
    EXPECT_EQ(display->toPlainText().toStdString(), "x" + longText.substr(1) + "8");
}

// Qt's own undo replays changes the host never made itself; whatever it reports of them turns
// the text before into the text after.
TEST_F(QtHostTest, UndoneChangesAreToldTruly) {
    Start();
    std::string before;
    int checked = 0;
    dialog.onNotify = [&](int id, Notify code) {
        if (id != IDC_DISPLAY || code != Notify::TextChanged) return;
        const std::string now = host.Text(IDC_DISPLAY);
        const TextChange change = host.LastTextChange(IDC_DISPLAY);
        if (change.known) {
            ++checked;
            ExpectChangeLeadsFromTo(change, before, now);
        }
        before = now;
    };
    host.SetText(IDC_DISPLAY, "123");
    host.SelectText(IDC_DISPLAY, 0, -1);
    user.Paste(IDC_DISPLAY, "9");
    host.SelectText(IDC_DISPLAY, 1, 1);
    user.Type(IDC_DISPLAY, "8");
    user.PressChar('z', true, IDC_DISPLAY);  // the paste and the key are one step back
    EXPECT_EQ(host.Text(IDC_DISPLAY), "123");
    QTest::keyClick(Widget<QPlainTextEdit>(IDC_DISPLAY), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host.Text(IDC_DISPLAY), "98");
    EXPECT_GE(checked, 3);
}

TEST_F(QtHostTest, EscapeAndTheCloseBoxLeaveTheDecisionToTheDialog) {
    Start();
    user.PressKey(Key::Escape, IDC_FROM_VALUE);
    host.close();
    EXPECT_TRUE(host.isVisible());  // the dialog did not end it
    EXPECT_EQ(dialog.log, (Log{"command 2", "close", "command 2"}));

    dialog.endOnCancel = true;
    host.close();
    EXPECT_FALSE(host.isVisible());
    EXPECT_TRUE(host.Ended());
    EXPECT_EQ(host.EndResult(), IDCANCEL);
}

TEST_F(QtHostTest, AddingLinesToAnEmptyComboChoosesNothing) {
    Start();
    host.SetText(IDC_FROM_UNIT, "kept");
    host.AddLine(IDC_FROM_UNIT, "mm");
    host.AddLine(IDC_FROM_UNIT, "cm");
    EXPECT_EQ(host.SelectedLine(IDC_FROM_UNIT), -1);
    EXPECT_EQ(host.Text(IDC_FROM_UNIT), "kept");
    host.SelectLine(IDC_FROM_UNIT, 1);
    host.DeleteLine(IDC_FROM_UNIT, 1);    // the current line goes; the field keeps its text
    EXPECT_EQ(host.SelectedLine(IDC_FROM_UNIT), -1);
    EXPECT_EQ(host.Text(IDC_FROM_UNIT), "cm");
    host.ClearLines(IDC_FROM_UNIT);
    EXPECT_EQ(host.Text(IDC_FROM_UNIT), "");
    EXPECT_TRUE(dialog.log.empty());
}

TEST_F(QtHostTest, ARenameTypedIntoAComboFieldStaysARenameWhenFocusLeaves) {
    Start();
    for (const char* unit : {"mm", "cm", "m"}) host.AddLine(IDC_TO_UNIT, unit);
    host.SelectLine(IDC_TO_UNIT, 0);
    host.SelectText(IDC_TO_UNIT, 0, -1);
    user.Type(IDC_TO_UNIT, "c");  // replaces "mm" by "c"
    user.Type(IDC_TO_UNIT, "m");  // now reads "cm", the text of line 1
    user.PressKey(Key::Tab, IDC_TO_UNIT);
    EXPECT_EQ(dialog.log, (Log{"1002 EditChange", "1002 EditChange"}));
    EXPECT_EQ(host.SelectedLine(IDC_TO_UNIT), 0);
    EXPECT_EQ(host.Text(IDC_TO_UNIT), "cm");
    EXPECT_EQ(user.Focus(), IDC_TO_VALUE);
}

TEST_F(QtHostTest, PickingAComboLineSelectsItsWholeText) {
    Start();
    for (const char* unit : {"mm", "cm", "inch"}) host.AddLine(IDC_FROM_UNIT, unit);
    user.Pick(IDC_FROM_UNIT, 2);
    int start = -1, end = -1;
    host.GetSelection(IDC_FROM_UNIT, start, end);
    EXPECT_EQ(dialog.log, (Log{"1001 SelChange"}));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
}

TEST_F(QtHostTest, AProgramCheckTouchesOneRadioOnly) {
    Start();
    host.SetCheckState(IDC_MODE_DECIMAL, 1);
    host.SetCheckState(IDC_MODE_SIGNED_HEX, 1);  // an exclusive group would clear 1051 by itself
    EXPECT_EQ(host.CheckState(IDC_MODE_DECIMAL), 1);
    host.SetCheckState(IDC_MODE_DECIMAL, 0);
    host.SetCheckState(IDC_MODE_SIGNED_HEX, 0);  // and would refuse to leave the group with none checked
    EXPECT_EQ(host.CheckState(IDC_MODE_SIGNED_HEX), 0);
    user.Click(IDC_MODE_BINARY);
    EXPECT_EQ(host.CheckState(IDC_MODE_BINARY), 1);
    user.Click(IDC_MODE_UNSIGNED_HEX);
    EXPECT_EQ(host.CheckState(IDC_MODE_BINARY), 0);  // the user's click still keeps the group exclusive
    EXPECT_EQ(dialog.log, (Log{"1054 Clicked", "1053 Clicked"}));
}

TEST_F(QtHostTest, EveryControlSitsAtItsTemplatePlaceInDialogUnits) {
    Start();
    QAccessible::setActive(true);  // as a screen reader does: the controls are named then
    DialogUnits du(host.font());
    const DialogTemplate* dialogTemplate = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    EXPECT_EQ(host.size(), du.Size(dialogTemplate->cx, dialogTemplate->cy));
    EXPECT_EQ(host.minimumSize(), host.maximumSize());  // not resizable
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Units Scalvane and Calculator"));
    for (const ControlTemplate& t : dialogTemplate->controls) {
        if (t.id == IDC_STATIC) continue;
        SCOPED_TRACE(t.id);
        QWidget* w = host.Control(t.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::number(t.id));
        EXPECT_FALSE(w->accessibleName().isEmpty());
        QRect expected = du.Rect(t.x, t.y, t.cx, t.cy);
        EXPECT_EQ(w->pos(), expected.topLeft());
        EXPECT_EQ(w->width(), expected.width());
        if (t.kind != ControlKind::ComboBox) {
            EXPECT_EQ(w->height(), expected.height());
        }
        // Frames lie behind the controls: every visible control takes its own clicks.
        if (t.kind != ControlKind::GroupBox && (t.style & kHidden) == 0) {
            EXPECT_EQ(user.Reachable(t.id), w);
        }
    }
    EXPECT_EQ(host.Control(IDC_FROM_VALUE)->accessibleName(), QStringLiteral("From value"));
    EXPECT_EQ(host.Control(IDC_DISPLAY)->accessibleName(), QStringLiteral("Calculator display"));
}

TEST(DialogUnits, FollowTheFontSoTheLayoutKeepsItsProportions) {
    QFont small = QApplication::font();
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    DialogUnits a(small), b(large);
    EXPECT_GT(b.X(447), a.X(447) * 17 / 10);
    EXPECT_GT(b.Y(167), a.Y(167) * 17 / 10);
    EXPECT_EQ(a.X(4), a.BaseX());
    EXPECT_EQ(a.Y(8), a.BaseY());
}

TEST_F(QtHostTest, TabFollowsTheTemplateOrderAndFocusStartsOnTheDisplay) {
    Start();
    EXPECT_EQ(user.Focus(), IDC_DISPLAY);
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(user.Focus());
    }
    // 1100, then the checked radio of the group (none is checked yet: the first), the list, ...
    EXPECT_EQ(order.front(), IDC_MODE_DECIMAL);
    EXPECT_NE(std::find(order.begin(), order.end(), IDC_CATEGORY_LIST), order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), IDC_FROM_UNIT), order.end());
}

TEST_F(QtHostTest, AcceleratorsAndHelpWorkFromAnyControl) {
    Start();
    for (int id : {IDC_CATEGORY_LIST, IDC_EVALUATE, IDC_SHOW_CONSTANTS, IDC_FROM_UNIT, IDC_EXPRESSION}) {
        user.PressChar('r', true, id);
        user.PressKey(Key::F1, id);
    }
    user.PressChar('x', true, IDC_FROM_VALUE);  // not in the table: nothing
    EXPECT_EQ(dialog.log, (Log{"command 1032", "help", "command 1032", "help", "command 1032", "help",
                               "command 1032", "help", "command 1032", "help"}));
    EXPECT_EQ(host.Text(IDC_EXPRESSION), "");           // the keys did not reach the edit
}

TEST_F(QtHostTest, TheWindowMenuHoldsTheAppendedItemsAndDeliversTheirCommand) {
    dialog.onInit = [this] {
        host.AppendSystemMenuSeparator();
        host.AppendSystemMenuItem(IDM_ABOUTBOX, host.ResourceText(IDS_ABOUTBOX));
    };
    Start();
    QMenu* shown = nullptr;
    user.RightClickBackground();
    shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    QList<QAction*> actions = shown->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[1]->text(), QStringLiteral("&About Scalvane..."));  // "&" marks the mnemonic
    QTest::keyClick(shown, Qt::Key_A);  // the mnemonic chooses it
    EXPECT_EQ(dialog.log, (Log{"syscommand 16"}));

    // The menu key on a control without a menu of its own opens it too.
    user.PressKey(Key::ContextMenu, IDC_EVALUATE);
    shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    shown->close();
}

TEST_F(QtHostTest, NoItemsNoWindowMenu) {
    Start();
    user.RightClickBackground();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(QtHostTest, MessageBoxesAreRealModalWarnings) {
    QtHost real(nullptr, QStringLiteral("scalvane-host-test"));   // with the window's own presenter
    real.show();
    (void)QTest::qWaitForWindowExposed(&real);
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        bool modal = false;
    };
    std::vector<Seen> seen;
    auto closeNext = [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            seen.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->isModal()});
            QTest::keyClick(box, Qt::Key_Return);  // OK
        });
    };
    closeNext();
    real.ShowWarning("The value <1> overflows the hex accumulator.");
    closeNext();
    real.ShowPlainMessage(" parse tree build failed ", "Scalvane");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, QStringLiteral("scalvane-host-test"));
    EXPECT_EQ(seen[0].text, QStringLiteral("The value <1> overflows the hex accumulator."));
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seen[0].format, Qt::PlainText);
    EXPECT_TRUE(seen[0].modal);
    EXPECT_EQ(seen[1].title, QStringLiteral("Scalvane"));
    EXPECT_EQ(seen[1].text, QStringLiteral(" parse tree build failed "));
}

TEST_F(QtHostTest, ProfileIntegersSurviveAndGarbageReadsAsTheDefault) {
    host.WriteSetting("Preferences", "left", -40);
    host.WriteSetting("Preferences", "top", 2147483647);
    QtHost second(nullptr, QStringLiteral("scalvane-host-test"));
    EXPECT_EQ(second.ReadSetting("Preferences", "left", 0), -40);
    EXPECT_EQ(second.ReadSetting("Preferences", "top", 0), 2147483647);
    QString file = QSettings(kOrganizationName, QStringLiteral("scalvane-host-test")).fileName();
    EXPECT_TRUE(file.endsWith(QStringLiteral("Kelmarq/scalvane-host-test.conf"))) << file.toStdString();

    struct Case {
        const char* tag;
        QByteArray content;
    };
    const Case cases[] = {
        {"words", "[Preferences]\nleft=twelve\ntop=3x\n"},
        {"too_large", "[Preferences]\nleft=2147483648\ntop=-2147483649\n"},
        {"binary", QByteArray("\x00\xff\xfe[Pref\x01", 10)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        QtHost reader(nullptr, QStringLiteral("scalvane-host-test"));
        EXPECT_EQ(reader.ReadSetting("Preferences", "left", 0), 0);
        EXPECT_EQ(reader.ReadSetting("Preferences", "top", 0), 0);
    }
    // A store that cannot be read at all.
    QFile::setPermissions(file, QFileDevice::Permissions());
    QtHost locked(nullptr, QStringLiteral("scalvane-host-test"));
    EXPECT_EQ(locked.ReadSetting("Preferences", "left", 0), 0);
    locked.WriteSetting("Preferences", "left", 5);     // fails quietly
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(QtHostTest, WindowPositionIsTheOuterCorner) {
    Start();
    host.MoveTo(25, 0);
    ScreenPoint p = host.WindowPosition();
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(host.frameGeometry().topLeft(), QPoint(25, 0));
}

TEST_F(QtHostTest, OnDestroyArrivesOnceAndEndsDelivery) {
    Start();
    host.Destroy();
    host.Destroy();
    host.SetText(IDC_FROM_VALUE, "x");
    EXPECT_EQ(dialog.log, (Log{"destroy"}));
}

}  // namespace
