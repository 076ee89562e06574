// Dialog units to pixels, from the dialog font's metrics: a horizontal unit is a quarter of the
// average character width over the 52 letters, a vertical unit an eighth of the font height.
// Every window built from a template uses this, so layouts keep their proportions with any font.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }
    QSize Size(int cx, int cy) const { return QSize(X(cx), Y(cy)); }

private:
    int m_baseX = 4;   // average character width in pixels
    int m_baseY = 8;   // font height in pixels
};
