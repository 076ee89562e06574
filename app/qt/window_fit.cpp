// Fitting a template's window to its screen by its font; see window_fit.h.
#include "app/qt/window_fit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

#include "app/qt/dialog_units.h"

namespace {

constexpr double kSmallestPointSize = 4.0;
constexpr double kPointStep = 0.25;
constexpr int kSmallestPixelSize = 6;
// Each border of a manager's frame, at most, as the common window managers draw them.
constexpr int kBorderAllowance = 8;

bool Fits(const QFont& font, int cx, int cy, const QSize& room) {
    const QSize size = DialogUnits(font).Size(cx, cy);
    return size.width() <= room.width() && size.height() <= room.height();
}

}  // namespace

QFont FontThatFits(const QFont& base, int cx, int cy, const QSize& room) {
    if (Fits(base, cx, cy, room)) return base;
    QFont font = base;
    if (base.pointSizeF() > 0) {
        for (double size = base.pointSizeF() - kPointStep; size >= kSmallestPointSize; size -= kPointStep) {
            font.setPointSizeF(size);
            if (Fits(font, cx, cy, room)) return font;
        }
        font.setPointSizeF(kSmallestPointSize);
    } else {
        for (int size = base.pixelSize() - 1; size >= kSmallestPixelSize; --size) {
            font.setPixelSize(size);
            if (Fits(font, cx, cy, room)) return font;
        }
        font.setPixelSize(kSmallestPixelSize);
    }
    return font;
}

QSize ClientRoom(const QWidget& window) {
    QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize available = screen->availableGeometry().size();
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QSize(available.width() - 2 * kBorderAllowance, available.height() - title - 2 * kBorderAllowance);
}

double FitFontToScreen(QWidget& window, int cx, int cy) {
    const QFont base = window.font();
    const QFont fitted = FontThatFits(base, cx, cy, ClientRoom(window));
    if (fitted == base) return 1.0;
    window.setFont(fitted);
    return DialogUnits(fitted).Size(100, 100).width() / double(DialogUnits(base).Size(100, 100).width());
}

// The style draws the indicators at its own size, whatever the font: scaled by the font's shrink,
// they keep their share of the controls laid out from it. Only these controls get a style sheet,
// so that nothing else changes how it inherits its font.
void ScaleIndicators(QWidget& window, double scale) {
    if (scale >= 1.0) return;
    const QStyle* style = window.style();
    const int radio = std::max(6, qRound(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &window) * scale));
    const int check = std::max(6, qRound(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &window) * scale));
    for (QRadioButton* button : window.findChildren<QRadioButton*>())
        button->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: %1px; height: %1px; }").arg(radio));
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(check));
}
