// A window built from a template that fits its screen: when it would not fit the screen's
// available area at its natural size, it is laid out from a smaller font, so that every control,
// the title bar included, can be reached.
#pragma once

#include <QFont>
#include <QSize>

class QWidget;

// The font a template of cx by cy dialog units is laid out from so that it fits `room` (the
// client area's room, in pixels): `base` when it fits at base, otherwise the largest size below
// base at which it does (a size of its own even when nothing fits, the smallest tried).
QFont FontThatFits(const QFont& base, int cx, int cy, const QSize& room);

// The client area's room on the screen `window` opens on: the available area less the window
// manager's frame (the title bar and the borders, estimated from the style).
QSize ClientRoom(const QWidget& window);

// Gives `window` the font that fits when its own does not; a window that fits keeps its font
// untouched (inherited from the application). Returns how much the font shrank the dialog units
// (1 when it kept its font).
double FitFontToScreen(QWidget& window, int cx, int cy);
// The radio buttons' and check boxes' indicators of `window`, scaled down by `scale` (below 1)
// once its controls are built.
void ScaleIndicators(QWidget& window, double scale);
