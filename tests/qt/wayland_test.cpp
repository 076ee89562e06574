// The window as a Wayland client (through weston_run.sh): it maps, takes keys, opens and closes
// its help, and leaves the stored position alone, since the compositor places windows there.
// The headless compositor has no input device, so keys are sent in-process.
#include <QGuiApplication>
#include <QTest>

#include "app/qt/help_viewer.h"
#include "tests/qt/window_fixture.h"

namespace {

const char kApp[] = "scalvane-wayland-test";

TEST(Wayland, TheWindowMapsTakesKeysAndKeepsTheStoredPosition) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland")) << "run me through weston_run.sh";
    ClearSettings(kApp);
    {
        QSettings stored(QStringLiteral("Kelmarq"), QString::fromLatin1(kApp));
        stored.setValue(QStringLiteral("Preferences/left"), 123);
        stored.setValue(QStringLiteral("Preferences/top"), 45);
    }
    {
        ScalvaneWindow w(qEnvironmentVariable("SCALVANE_TEST_HELP_FILE").toStdString(), kApp);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.host));
        EXPECT_FALSE(QtHost::PlacesItsWindows());

        w.Retype(IDC_DISPLAY, "12*3=");
        EXPECT_EQ(w.Text(IDC_DISPLAY), "36");

        w.user.PressKey(Key::F1, IDC_DISPLAY);
        HelpWindow* help = w.host.HelpViewer();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
        EXPECT_TRUE(help->IsOpen());
        QTest::keyClick(help->focusWidget() != nullptr ? help->focusWidget() : help, Qt::Key_Escape);
        EXPECT_FALSE(help->isVisible());

        w.user.PressKey(Key::Escape, IDC_DISPLAY);
        EXPECT_TRUE(w.host.Ended());
    }
    QSettings after(QStringLiteral("Kelmarq"), QString::fromLatin1(kApp));
    EXPECT_EQ(after.value(QStringLiteral("Preferences/left")).toInt(), 123);
    EXPECT_EQ(after.value(QStringLiteral("Preferences/top")).toInt(), 45);
}

}  // namespace
