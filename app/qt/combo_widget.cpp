// The unit combo box opening its list.
#include "app/qt/combo_widget.h"

#include "app/qt/label_fitting.h"

void ComboWidget::showPopup() {
    FitPopupWidth(this);
    QComboBox::showPopup();
}
