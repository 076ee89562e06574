// A single-line edit that the program can make read-only (a disabled edit of the template) and
// that stays legible then: drawn on the window's background, as read-only fields are, but in the
// full text colour; its text can still be selected and copied.
#pragma once

#include <QLineEdit>

class FieldEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void initStyleOption(QStyleOptionFrame* option) const override;
};
