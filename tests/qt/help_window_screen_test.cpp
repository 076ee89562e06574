// The help window on a real X server under a real window manager (openbox, through
// openbox_run.sh): framed by the manager, the whole window lies within the screen's available
// area, and it is a window of the main window.
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "app/qt/help_viewer.h"
#include "tests/qt/window_fixture.h"

namespace {

TEST(HelpWindowOnScreen, TheFramedHelpWindowLiesWithinTheAvailableArea) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run me through openbox_run.sh";
    ClearSettings("scalvane-help-screen-test");
    // A desktop font a little larger than Qt's fallback, as many desktops set: the help window's
    // wish for 44 lines does not fit a 768-line screen.
    QFont font = QGuiApplication::font();
    font.setPointSize(11);
    QGuiApplication::setFont(font);
    ScalvaneWindow w(qEnvironmentVariable("SCALVANE_TEST_HELP_FILE").toStdString(), "scalvane-help-screen-test");
    w.user.PressKey(Key::F1, IDC_DISPLAY);
    HelpWindow* help = w.host.HelpViewer();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // The manager frames the window a moment after it maps; the help window fits itself again then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->frameGeometry() != help->geometry(); }, 5000)) << "no frame";
    QTest::qWait(300);
    QRect area = help->screen()->availableGeometry();
    QRect frame = help->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " on " << area.width() << "x" << area.height();
    EXPECT_GE(frame.height() * 2, area.height() / 2) << "not shrunk to nothing";
    EXPECT_EQ(help->windowHandle()->transientParent(), w.host.windowHandle());

    // The whole screen as people would see it, kept beside the other screenshots.
    QString dir = qEnvironmentVariable("SCALVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QString name = QStringLiteral("help-%1x%2.png").arg(help->screen()->size().width()).arg(help->screen()->size().height());
        help->screen()->grabWindow(0).save(QDir(dir).filePath(name));
    }
}

}  // namespace
