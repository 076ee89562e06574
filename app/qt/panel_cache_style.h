// The application's style for one text field that is painted again at every key (the find box's):
// the field's panel (its frame and base) is drawn by the style once per look and then copied.
// Drawing the panel strokes a rounded, smoothed path, which costs more than the field's text; a
// copy costs little. The copy is taken over the parent's plain background, so it comes out the
// same to the pixel; over a parent that does not fill its background with one colour the panel
// is drawn as usual.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

#include <cstdint>
#include <vector>

class PanelCacheStyle : public QProxyStyle {
public:
    // A style of the same kind as the application's.
    PanelCacheStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    struct Kept {
        QByteArray look;  // everything of the option and the background that the panel shows
        QPixmap panel;
    };
    mutable std::vector<Kept> m_kept;  // the last few looks (focus, window active or not)
};
