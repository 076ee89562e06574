// The real window on a real X server: grabbed from the screen to a PNG kept as a test artifact,
// and checked for its size and for showing more than a blank rectangle.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>

#include "tests/qt/window_fixture.h"

namespace {

TEST(Screenshot, TheWindowIsDrawnAtItsTemplateSize) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run me through xvfb_screenshot.sh";
    ClearSettings("scalvane-screenshot-test");
    ScalvaneWindow w({}, "scalvane-screenshot-test");
    w.user.Pick(IDC_CATEGORY_LIST, 1);  // Distance, mile to km, 1
    w.user.Pick(IDC_FROM_UNIT, 7);
    w.user.Pick(IDC_TO_UNIT, 3);
    w.Retype(IDC_FROM_VALUE, "1");
    QTest::qWait(200);  // let the server finish drawing

    QImage shot = w.host.screen()->grabWindow(w.host.winId()).toImage();
    QString dir = qEnvironmentVariable("SCALVANE_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(dir);
    QString path = QDir(dir).filePath(QStringLiteral("scalvane.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();

    qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(qRound(shot.width() / dpr), w.host.width());
    EXPECT_EQ(qRound(shot.height() / dpr), w.host.height());
    EXPECT_GT(shot.width(), 600);  // 447 dialog units wide with any ordinary font

    // Not blank: many colours, and the frame of text in the middle is not one flat tone.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 16);
    QImage edit = shot.copy(w.host.Control(IDC_TO_VALUE)->geometry());
    QSet<QRgb> editColours;
    for (int y = 0; y < edit.height(); ++y)
        for (int x = 0; x < edit.width(); ++x) editColours.insert(edit.pixel(x, y));
    EXPECT_GT(editColours.size(), 3) << "the result 1.60934 is not drawn";
}

}  // namespace
