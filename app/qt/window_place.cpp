// The title bar is what the user drags the window by: a stored position counts as reachable when
// enough of it to grab lies on one screen.
#include "app/qt/window_place.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kGripWidth = 40;  // title-bar pixels a user needs to grab the window

long long DistanceSquared(const QRect& a, const QRect& b) {
    auto gap = [](int aLow, int aHigh, int bLow, int bHigh) -> long long {
        if (aHigh < bLow) return static_cast<long long>(bLow) - aHigh;
        if (bHigh < aLow) return static_cast<long long>(aLow) - bHigh;
        return 0;
    };
    long long dx = gap(a.left(), a.right(), b.left(), b.right());
    long long dy = gap(a.top(), a.bottom(), b.top(), b.bottom());
    return dx * dx + dy * dy;
}

}  // namespace

QPoint PlaceOnScreens(const QRect& frame, int titleHeight, const QList<QRect>& screens) {
    if (screens.isEmpty()) return frame.topLeft();
    titleHeight = std::max(1, titleHeight);
    QRect title(frame.left(), frame.top(), frame.width(), titleHeight);
    int grip = std::min(kGripWidth, frame.width());
    for (const QRect& screen : screens) {
        QRect shown = title.intersected(screen);
        if (shown.width() >= grip && shown.height() >= (titleHeight + 1) / 2) return frame.topLeft();
    }
    // The nearest screen, and on it the closest place where the whole window fits (its top-left
    // corner when the window is larger than the screen).
    const QRect* nearest = &screens.front();
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& screen : screens) {
        long long d = DistanceSquared(frame, screen);
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    int x = std::clamp(frame.left(), nearest->left(), std::max(nearest->left(), nearest->right() + 1 - frame.width()));
    int y = std::clamp(frame.top(), nearest->top(), std::max(nearest->top(), nearest->bottom() + 1 - frame.height()));
    return {x, y};
}
