// The legible read-only field: only its background follows the read-only look.
#include "app/qt/field_edit.h"

#include <QStyleOptionFrame>

void FieldEdit::initStyleOption(QStyleOptionFrame* option) const {
    QLineEdit::initStyleOption(option);
    if (isReadOnly()) option->palette.setBrush(QPalette::Base, option->palette.window());
}
