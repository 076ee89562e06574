// The two naming tables, for the controls by role and for the keys by label, and their lookup.
#include "app/qt/accessible_names.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Names of the controls that carry no label of their own.
struct RoleName {
    int id;
    const char* name;
};
constexpr RoleName kRoleNames[] = {
    {IDC_DISPLAY, "Calculator display"},
    {IDC_CATEGORY_LIST, "Category"},
    {IDC_FROM_UNIT, "From unit"},
    {IDC_FROM_VALUE, "From value"},
    {IDC_TO_UNIT, "To unit"},
    {IDC_TO_VALUE, "To value"},
    {IDC_RESULT, "Result"},
    {IDC_EXPRESSION, "Expression"},
    {IDC_OPERAND, "Operand"},
    {IDC_MEMORY, "Memory"},
};

// What a screen reader says for a key whose label is a symbol or an abbreviation. Keys change
// their labels with the number mode, so the name follows the label; a few labels mean different
// things on different keys ("C" clears on the keypad and is a hex digit among the function keys).
struct KeyWord {
    int id;  // 0: any key with this label
    const char* label;
    const char* words;
};
constexpr KeyWord kKeyWords[] = {
    {IDC_KEY_CLEAR, "C", "clear"},
    {IDC_KEY_EXPONENT, "E", "exponent"},
    {0, "A", "hex digit A"},
    {0, "B", "hex digit B"},
    {0, "C", "hex digit C"},
    {0, "D", "hex digit D"},
    {0, "E", "hex digit E"},
    {0, "F", "hex digit F"},
    {0, ".", "decimal point"},
    {0, "=", "equals"},
    {0, "+", "plus"},
    {0, "-", "minus"},
    {0, "X", "multiply"},
    {0, "/", "divide"},
    {0, "CE", "clear entry"},
    {0, "+/-", "change sign"},
    {0, "MS", "memory store"},
    {0, "MR", "memory recall"},
    {0, "MC", "memory clear"},
    {0, "M+", "memory add"},
    {0, "M-", "memory subtract"},
    {0, "arc", "arc, inverse function"},
    {0, "sin", "sine"},
    {0, "cos", "cosine"},
    {0, "tan", "tangent"},
    {0, "ln", "natural logarithm"},
    {0, "log10", "logarithm to base 10"},
    {0, "exp", "exponential"},
    {0, "sqrt", "square root"},
    {0, "sgn", "sign"},
    {0, "abs", "absolute value"},
    {0, "and", "bitwise and"},
    {0, "or", "bitwise or"},
    {0, "xor", "bitwise exclusive or"},
    {0, "not", "bitwise not"},
    {0, "<<", "shift left"},
    {0, ">>", "shift right"},
};

// A control's name by its template line.
QString RoleNameOf(int id, ControlKind kind, const char* templateLabel) {
    for (const RoleName& r : kRoleNames)
        if (r.id == id) return QString::fromLatin1(r.name);
    QString label = QString::fromUtf8(templateLabel);
    label.remove(QLatin1Char('&'));
    if (label.isEmpty() && kind == ControlKind::GroupBox) return QStringLiteral("Memory keys");
    return label;
}

}  // namespace

QString KeyName(int id, const QString& label) {
    QString plain = label;
    plain.remove(QLatin1Char('&'));
    for (const KeyWord& k : kKeyWords)
        if ((k.id == 0 || k.id == id) && plain == QLatin1String(k.label)) return QString::fromLatin1(k.words);
    return plain;
}

void NameControl(QWidget* control, int id, ControlKind kind, const char* templateLabel) {
    auto* push = qobject_cast<QPushButton*>(control);
    const QString name = push != nullptr ? KeyName(id, push->text()) : RoleNameOf(id, kind, templateLabel);
    control->setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->lineEdit()->setAccessibleName(name + QStringLiteral(" field"));
        combo->view()->setAccessibleName(name + QStringLiteral(" list"));
    }
}
