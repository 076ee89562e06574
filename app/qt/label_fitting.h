// Texts fitted to the controls that show them: a key's label to its key, a combo box's
// drop-down list to its longest line.
#pragma once

#include <QFont>

class QComboBox;
class QPushButton;

// Labels are fixed by the template and button widths by dialog units; a label wider than its
// button ("log10") gets a smaller font than `base` rather than touching the button's edges.
void FitLabel(QPushButton* button, const QFont& base);
// The drop-down list is as wide as its longest line, so no name is cut in the middle.
void FitPopupWidth(QComboBox* combo);
