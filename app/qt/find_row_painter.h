// How the find box paints its rows: as the style paints a plain text row (background, selection,
// text elided in the middle when it is wider than the row, focus frame), but with each text laid
// out once and kept. Laying out a text (shaping it) is the dearest part of painting a list; the
// style's own row painting does it several times per row and again at every repaint, and the
// box's width (UnitFindBox::FitToRows) wants each row's width once more. Here a text is shaped
// the first time it is shown or measured, and its width and its elided form come from that.
#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class FindRowPainter : public QStyledItemDelegate {
public:
    explicit FindRowPainter(QObject* parent) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // As the style sizes a plain text row: its height asked of the style once per font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width of text in font, as QFontMetrics::horizontalAdvance gives it.
    int TextWidth(const QString& text, const QFont& font) const;

private:
    struct Shaped {
        QStaticText whole;
        int width = 0;
        int elidedTo = -1;  // the room the elided form was made for, or -1
        QStaticText elided;
    };
    Shaped& Shape(const QString& text, const QFont& font) const;

    mutable QHash<QString, Shaped> m_shaped;  // per text, in m_font
    mutable QFont m_font;
    mutable int m_rowHeight = -1;  // in m_font, or -1
};
