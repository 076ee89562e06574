// The list box's picks: a click that leaves a line selected, a key that moves the selection.
#include "app/qt/list_box_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>

int ListBoxWidget::SelectedRow() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    QListWidgetItem* it = itemAt(event->position().toPoint());
    if (it != nullptr && it->isSelected()) emit picked();
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    int before = SelectedRow();
    QListWidget::keyPressEvent(event);
    if (SelectedRow() != before && SelectedRow() >= 0) emit picked();
}
