// Selections of the text fields: the quiet palette of an unfocused field, and the field of a control.
#include "app/qt/field_selection.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

// Works on a field's own selection and palette, and finds the field from the control around it.
// Quieting a field leaves its selection in place and only recolours the highlight, so drawing it
// again takes no more than dropping the field's own palette.
void SelectAllFromStart(QLineEdit* field) {
    int n = static_cast<int>(field->text().size());
    if (n == 0)
        field->setCursorPosition(0);
    else
        field->setSelection(n, -n);  // the caret ends at the start
}

void DrawSelection(QWidget* field, bool draw) {
    if (draw) {
        if (field->testAttribute(Qt::WA_SetPalette)) field->setPalette(QPalette());
        return;
    }
    // The colours come from the parent, since the field's own palette may already be the quiet
    // one.
    QWidget* parent = field->parentWidget();
    QPalette natural = parent != nullptr ? parent->palette() : QApplication::palette();
    QPalette quiet;
    quiet.setBrush(QPalette::Highlight, natural.brush(QPalette::Base));
    quiet.setBrush(QPalette::HighlightedText, natural.brush(QPalette::Text));
    field->setPalette(quiet);
}

namespace {

bool IsField(QObject* o) { return qobject_cast<QLineEdit*>(o) != nullptr || qobject_cast<QPlainTextEdit*>(o) != nullptr; }

}  // namespace

QWidget* FieldOf(QObject* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    // A line edit inside a combo box yields nullptr; the combo box itself answers for it.
    if (IsField(control) && qobject_cast<QComboBox*>(static_cast<QWidget*>(control)->parentWidget()) == nullptr)
        return static_cast<QWidget*>(control);
    return nullptr;
}
