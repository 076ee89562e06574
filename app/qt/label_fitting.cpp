// Fitting labels and list lines into the width their control has.
#include "app/qt/label_fitting.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

void FitLabel(QPushButton* button, const QFont& base) {
    int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    int room = button->width() - 2 * (frame + 2);
    QFont font = base;
    const QString text = button->text().remove(QLatin1Char('&'));
    // Shaping a label costs a hundred times more than adding up its letters' widths, which is
    // what shaping gives but for kerning: a label whose letters fit with a pixel to spare for
    // that fits, and only the others are shaped.
    {
        QFontMetricsF metrics(font);
        qreal letters = 0;
        for (QChar c : text) letters += metrics.horizontalAdvance(c);
        if (std::ceil(letters) + 1 <= room) {
            if (button->testAttribute(Qt::WA_SetFont)) button->setFont(QFont());
            return;
        }
    }
    // The label takes the largest of the sizes 0.5 pt apart, down from the base size, at which it
    // fits. Every size measured loads a font that is kept, so rather than measuring each size on the
    // way down, the size is scaled from the base width, and only a scaled size that turns out too
    // wide for the key is stepped down from.
    qreal size = font.pointSizeF();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (size > 4 && width > room) {
        // Fonts are drawn at whole pixel sizes, so widths go with those rather than with points.
        const qreal pixelsPerPoint = button->logicalDpiY() / 72.0;
        const auto pixels = [&](qreal points) { return std::max(1, qRound(points * pixelsPerPoint)); };
        const qreal perPixel = qreal(width) / pixels(size);
        qreal guess = size - 0.5;
        // A pixel of slack for rounding and hinting: a guess too large only costs one more step.
        while (guess > 4 && perPixel * pixels(guess) > room + 1) guess -= 0.5;
        size = guess;
        font.setPointSizeF(size);
        while (size > 4 && QFontMetrics(font).horizontalAdvance(text) > room) {
            size -= 0.5;
            font.setPointSizeF(size);
        }
    }
    if (font == base) {
        if (button->testAttribute(Qt::WA_SetFont)) button->setFont(QFont());
    } else {
        button->setFont(font);
    }
}

void FitPopupWidth(QComboBox* combo) {
    combo->view()->setTextElideMode(Qt::ElideRight);
    QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    int chrome = 2 * combo->view()->frameWidth() + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo) +
                 4 * combo->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, combo) + metrics.averageCharWidth() * 2;
    combo->view()->setMinimumWidth(std::max(combo->width(), widest + chrome));
}
