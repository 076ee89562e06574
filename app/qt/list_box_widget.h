// The list box: it reports picks made by mouse or keyboard, and a program selection raises
// nothing. A click on the line already chosen is a pick too, as the memory host's UserPick is.
#pragma once

#include <QListWidget>

class ListBoxWidget : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

    int SelectedRow() const;  // -1 when no line is selected

signals:
    void picked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
