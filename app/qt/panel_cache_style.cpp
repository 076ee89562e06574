// The text field's panel drawn once per look; see panel_cache_style.h.
#include "app/qt/panel_cache_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

// Looks kept at most: with and without the focus, in an active window or not, and one to spare.
constexpr size_t kMostLooks = 4;

}  // namespace

// Passing the style's name makes the proxy create its own instance as base; passing the
// application's style object itself would hand over its ownership.
PanelCacheStyle::PanelCacheStyle() : QProxyStyle(QApplication::style()->name()) {}

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr;
    // An empty rectangle must go this way too, since a pixmap without size cannot be painted on.
    if (element != PE_PanelLineEdit || frame == nullptr || parent == nullptr || !parent->autoFillBackground() ||
        parent->palette().brush(parent->backgroundRole()).style() != Qt::SolidPattern || option->rect.isEmpty() ||
        painter->device() == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QColor background = parent->palette().color(parent->backgroundRole());
    const qreal ratio = painter->device()->devicePixelRatio();
    // Every value is widened to qint64, so the array has no padding and equal looks compare equal
    // byte for byte. The position is left out: a field that only moves reuses its panel. A ratio
    // of 1.25 is kept as 1250.
    const qint64 values[] = {option->rect.width(), option->rect.height(), static_cast<qint64>(option->state),
                             option->direction, frame->lineWidth, frame->midLineWidth,
                             static_cast<qint64>(frame->features), frame->frameShape, background.rgba(),
                             static_cast<qint64>(ratio * 1000), option->palette.cacheKey()};
    const QByteArray look(reinterpret_cast<const char*>(values), sizeof values);
    auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.look == look; });
    if (kept == m_kept.end()) {
        // The front is the look drawn longest ago, however recently it was used; a fifth look
        // pushes it out.
        if (m_kept.size() >= kMostLooks) m_kept.erase(m_kept.begin());
        // Sized in device pixels: 200 x 24 at ratio 1.5 gives 300 x 36, while painting stays in
        // logical units.
        QPixmap panel(option->rect.size() * ratio);
        panel.setDevicePixelRatio(ratio);
        // The panel's smoothed edges blend with what lies beneath, so the background must be there
        // first.
        panel.fill(background);
        QPainter drawn(&panel);
        QStyleOptionFrame at(*frame);
        at.rect = QRect(QPoint(0, 0), option->rect.size());
        QProxyStyle::drawPrimitive(element, &at, &drawn, widget);
        drawn.end();
        m_kept.push_back({look, panel});
        kept = m_kept.end() - 1;
    }
    painter->drawPixmap(option->rect.topLeft(), kept->panel);
}
