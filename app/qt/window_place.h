// Where a restored window goes: where it was stored, unless its title bar would then show on no
// screen at all (a screen since unplugged, a hand-edited setting), in which case it goes onto the
// nearest screen, where the user can reach it.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// `frame` is the window's outer rectangle at the stored position, `titleHeight` the height of
// its title bar, `screens` the available areas of all screens. Returns the top-left corner to use.
QPoint PlaceOnScreens(const QRect& frame, int titleHeight, const QList<QRect>& screens);
