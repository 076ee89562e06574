// The find box's row painting; see find_row_painter.h.
#include "app/qt/find_row_painter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace {

// Texts kept at most; a box open for long forgets them all at once and shapes them again.
constexpr qsizetype kMostTextsKept = 4096;

}  // namespace

FindRowPainter::Shaped& FindRowPainter::Shape(const QString& text, const QFont& font) const {
    if (font != m_font || m_shaped.size() >= kMostTextsKept) {
        if (font != m_font) m_rowHeight = -1;
        m_shaped.clear();
        m_font = font;
    }
    auto found = m_shaped.find(text);
    if (found != m_shaped.end()) return *found;
    Shaped shaped;
    shaped.whole.setText(text);
    shaped.whole.setTextFormat(Qt::PlainText);  // a unit's name may hold '<'
    shaped.whole.prepare(QTransform(), font);
    shaped.width = qRound(shaped.whole.size().width());
    return *m_shaped.insert(text, std::move(shaped));
}

namespace {

bool IsPlain(const QStyleOptionViewItem& row) {
    return (row.features & ~QStyleOptionViewItem::ViewItemFeatures(QStyleOptionViewItem::HasDisplay)) ==
               QStyleOptionViewItem::None && !row.text.isEmpty();
}

int TextMargin(const QStyleOptionViewItem& row) {
    const QStyle* style = row.widget != nullptr ? row.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, row.widget) + 1;
}

}  // namespace

QSize FindRowPainter::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    if (!IsPlain(row)) return QStyledItemDelegate::sizeHint(option, index);
    const Shaped& shaped = Shape(row.text, row.font);
    if (m_rowHeight < 0) m_rowHeight = QStyledItemDelegate::sizeHint(option, index).height();
    return {qCeil(shaped.whole.size().width()) + 2 * TextMargin(row), m_rowHeight};
}

int FindRowPainter::TextWidth(const QString& text, const QFont& font) const { return Shape(text, font).width; }

void FindRowPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // Rows of other kinds than plain text, and the row with the focus frame, as the style paints them.
    if (!IsPlain(row) || (row.state & QStyle::State_HasFocus) || (row.state & QStyle::State_Editing)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = row.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    painter->save();
    painter->setClipRect(row.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);
    QPalette::ColorGroup group = (row.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(row.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->setPen(row.palette.color(group, (row.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    // The text stands inside the focus frame's margin, centred in the row's height, and elided
    // in the middle when it is wider than the room.
    const int margin = TextMargin(row);
    const QRect room = row.rect.adjusted(margin, 0, -margin, 0);
    Shaped& shaped = Shape(row.text, row.font);
    const QStaticText* text = &shaped.whole;
    int width = shaped.width;
    if (shaped.whole.size().width() > room.width()) {
        if (shaped.elidedTo != room.width()) {
            shaped.elided.setText(QFontMetrics(row.font).elidedText(row.text, row.textElideMode, room.width()));
            shaped.elided.setTextFormat(Qt::PlainText);
            shaped.elided.prepare(QTransform(), row.font);
            shaped.elidedTo = room.width();
        }
        text = &shaped.elided;
        width = qCeil(shaped.elided.size().width());
    }
    const QSize size(width, qCeil(text->size().height()));
    const QRect place = QStyle::alignedRect(row.direction, row.displayAlignment, size, room);
    painter->drawStaticText(place.topLeft(), *text);
    painter->restore();
}
