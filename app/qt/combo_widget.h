// The unit combo boxes: a class of their own so that they get their own accessible interface
// (combo_accessible.h), and a drop-down list fitted to its lines when it opens, not before,
// since until then nobody sees it.
#pragma once

#include <QComboBox>

class ComboWidget : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};
