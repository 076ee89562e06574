// The main window on a real X server under a real window manager (openbox, through
// openbox_run.sh): a window that would not fit the screen at its natural size is laid out from a
// smaller font and lies, title bar and all, within the available area; one that fits keeps its
// natural size. SCALVANE_TEST_FIT says which the screen is meant to give: "natural" or "smaller".
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/qt/dialog_units.h"
#include "app/qt/window_fit.h"
#include "tests/qt/window_fixture.h"

namespace {

TEST(WindowFitsScreen, TheFramedWindowLiesWithinTheAvailableArea) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run me through openbox_run.sh";
    const QString expected = qEnvironmentVariable("SCALVANE_TEST_FIT");
    ASSERT_TRUE(expected == QLatin1String("natural") || expected == QLatin1String("smaller"));
    ClearSettings("scalvane-fit-screen-test");
    const DialogTemplate* dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    const QSize natural = DialogUnits(QApplication::font()).Size(dialog->cx, dialog->cy);

    ScalvaneWindow w({}, "scalvane-fit-screen-test");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.host.frameGeometry() != w.host.geometry(); }, 5000)) << "no frame";
    QTest::qWait(300);
    const QRect area = w.host.screen()->availableGeometry();
    const QRect frame = w.host.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " on " << area.width() << "x" << area.height();
    if (expected == QLatin1String("natural")) {
        EXPECT_EQ(w.host.size(), natural);
        EXPECT_EQ(w.host.font(), QApplication::font());
    } else {
        EXPECT_LT(w.host.width(), natural.width());
        EXPECT_LT(w.host.font().pointSizeF(), QApplication::font().pointSizeF());
        // Every control is laid out from the smaller font and reachable on screen.
        for (int id : {IDC_MODE_BINARY, IDC_HELP, IDC_KEY_ABS, IDC_TO_VALUE}) {
            QWidget* control = w.host.Control(id);
            EXPECT_TRUE(area.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << id;
            EXPECT_NE(w.user.Reachable(id), nullptr) << id;
        }
    }
    EXPECT_EQ(w.host.minimumSize(), w.host.maximumSize());
}

// The largest font that fits: the base when it fits, a smaller size than the base when not, and
// every size between the two too large.
TEST(WindowFitsScreen, TheFontIsTheLargestThatFits) {
    const DialogTemplate* dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    QFont base = QApplication::font();
    base.setPointSizeF(10);
    const QSize natural = DialogUnits(base).Size(dialog->cx, dialog->cy);
    EXPECT_EQ(FontThatFits(base, dialog->cx, dialog->cy, natural), base);
    const QSize room(natural.width() * 3 / 4, natural.height());
    const QFont fitted = FontThatFits(base, dialog->cx, dialog->cy, room);
    const QSize size = DialogUnits(fitted).Size(dialog->cx, dialog->cy);
    EXPECT_LT(fitted.pointSizeF(), base.pointSizeF());
    EXPECT_LE(size.width(), room.width());
    QFont larger = fitted;
    larger.setPointSizeF(fitted.pointSizeF() + 0.25);
    EXPECT_GT(DialogUnits(larger).Size(dialog->cx, dialog->cy).width(), room.width());
}

}  // namespace
