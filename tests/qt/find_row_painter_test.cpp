// The find box's rows must look exactly as the style's own row painting makes them: the same
// list painted both ways, pixel for pixel, with short texts, texts elided in the middle, a
// selected row, a name holding '<', an inactive window and a narrower list after a wider one
// (the elided form is made again for the new room). Its text field's kept panel the same.
#include <QApplication>
#include <QImage>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QProxyStyle>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

#include "app/qt/find_row_painter.h"
#include "app/qt/panel_cache_style.h"

namespace {

const QStringList kRows = {
    QStringLiteral("mile to km \u2014 Distance"),
    QStringLiteral("Fahrenheit to Celsius \u2014 Temperature (full set of every scale there is)"),
    QStringLiteral("a<b> \u2014 Names of one's own"),
    QStringLiteral("and 13,328 more: type more of the name"),
    QStringLiteral("US cup \u2014 Volume"),
};

QImage Paint(QAbstractItemDelegate* delegate, int width, int selected, bool active) {
    QStringListModel model(kRows);
    QListView list;
    list.setUniformItemSizes(true);
    list.setTextElideMode(Qt::ElideMiddle);
    list.setModel(&model);
    if (delegate != nullptr) list.setItemDelegate(delegate);
    list.resize(width, 160);
    if (active) {
        list.show();
        list.activateWindow();
    }
    if (selected >= 0) list.setCurrentIndex(model.index(selected));
    QApplication::processEvents();
    return list.viewport()->grab().toImage();
}

TEST(FindRowPainter, PaintsRowsAsTheStyleDoes) {
    FindRowPainter painter(nullptr);
    for (const int width : {520, 240, 130})
        for (const int selected : {-1, 1})
            for (const bool active : {false, true}) {
                SCOPED_TRACE(testing::Message() << "width " << width << ", selected " << selected << ", active " << active);
                const QImage theirs = Paint(nullptr, width, selected, active);
                const QImage ours = Paint(&painter, width, selected, active);
                ASSERT_EQ(theirs.size(), ours.size());
                int differing = 0;
                for (int y = 0; y < theirs.height(); ++y)
                    for (int x = 0; x < theirs.width(); ++x) differing += theirs.pixel(x, y) != ours.pixel(x, y);
                EXPECT_EQ(differing, 0);
            }
}

TEST(FindRowPainter, SizesAreTheFontsAndTheStylesOwn) {
    FindRowPainter painter(nullptr);
    QStyledItemDelegate theirs;
    QStringListModel model(kRows);
    QListView list;
    list.setModel(&model);
    QFont font = QApplication::font();
    for (const int size : {9, 13}) {
        font.setPointSize(size);
        list.setFont(font);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.font = font;
        for (int row = 0; row < kRows.size(); ++row) {
            SCOPED_TRACE(kRows[row].toStdString());
            EXPECT_EQ(painter.TextWidth(kRows[row], font), QFontMetrics(font).horizontalAdvance(kRows[row]));
            EXPECT_EQ(painter.sizeHint(option, model.index(row)), theirs.sizeHint(option, model.index(row)));
        }
    }
}

// A text field in a box that fills its background, as the find box's: painted with the style's
// own panel and with the kept one, with and without the focus, twice (drawn, then copied), and
// with another width.
TEST(PanelCacheStyle, PaintsTheFieldAsTheStyleDoes) {
    auto paint = [](QStyle* style, int width, bool focus) {
        QFrame box;
        box.setAutoFillBackground(true);
        box.resize(width + 20, 44);
        QLineEdit field(&box);
        field.setStyle(style);
        field.setText(QStringLiteral("mi to km"));
        field.setGeometry(6, 6, width, 28);
        box.show();
        if (focus) {
            box.activateWindow();
            field.setFocus();
        }
        QApplication::processEvents();
        QImage first = box.grab().toImage();
        field.update();
        QApplication::processEvents();
        return std::make_pair(first, box.grab().toImage());
    };
    QProxyStyle theirs(QApplication::style()->name());
    PanelCacheStyle ours;
    for (const int width : {300, 180})
        for (const bool focus : {false, true}) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", focus " << focus);
            const auto expected = paint(&theirs, width, focus);
            const auto got = paint(&ours, width, focus);
            for (const QImage& image : {got.first, got.second}) {
                ASSERT_EQ(image.size(), expected.first.size());
                int differing = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) differing += image.pixel(x, y) != expected.first.pixel(x, y);
                EXPECT_EQ(differing, 0);
            }
        }
}

}  // namespace
