// The text fields inside the controls, and how their selection shows: only the focused field
// draws its selection, and a line picked or set by the program shows whole and selected.
#pragma once

class QLineEdit;
class QObject;
class QWidget;

// Selects the whole text with its start in view: typing replaces it, and a long name shows its
// symbol rather than its end.
void SelectAllFromStart(QLineEdit* field);
// Draws the selection of `field` (`draw`), or keeps it but draws it as plain text, so that no
// two fields look active at once.
void DrawSelection(QWidget* field, bool draw);
// The widget that draws the text of a control with a text field, or nullptr. An editable combo
// box keeps the focus itself and hands its focus events to its field directly.
QWidget* FieldOf(QObject* control);
