// The two naming tables, for the controls by role and for the keys by label, and their lookup.
#include "app/qt/accessible_names.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "resources/translation/translate.h"

namespace {

// Names of the controls that carry no label of their own.
struct RoleName {
    int id;
    const char* name;
};
constexpr RoleName kRoleNames[] = {
    {IDC_DISPLAY, TrNoop("Calculator display")},
    {IDC_CATEGORY_LIST, TrNoop("Category")},
    {IDC_FROM_UNIT, TrNoop("From unit")},
    {IDC_FROM_VALUE, TrNoop("From value")},
    {IDC_TO_UNIT, TrNoop("To unit")},
    {IDC_TO_VALUE, TrNoop("To value")},
    {IDC_RESULT, TrNoop("Result")},
    {IDC_EXPRESSION_NOTE, TrNoop("Note on the result")},
    {IDC_EXPRESSION, TrNoop("Expression")},
    {IDC_OPERAND, TrNoop("Operand")},
    {IDC_MEMORY, TrNoop("Memory")},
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
    {IDC_KEY_CLEAR, "C", TrNoop("clear")},
    {IDC_KEY_EXPONENT, "E", TrNoop("exponent")},
    {0, "A", TrNoop("hex digit A")},
    {0, "B", TrNoop("hex digit B")},
    {0, "C", TrNoop("hex digit C")},
    {0, "D", TrNoop("hex digit D")},
    {0, "E", TrNoop("hex digit E")},
    {0, "F", TrNoop("hex digit F")},
    {0, ".", TrNoop("decimal point")},
    {0, "=", TrNoop("equals")},
    {0, "+", TrNoop("plus")},
    {0, "-", TrNoop("minus")},
    {0, "X", TrNoop("multiply")},
    {0, "/", TrNoop("divide")},
    {0, "CE", TrNoop("clear entry")},
    {0, "+/-", TrNoop("change sign")},
    {0, "MS", TrNoop("memory store")},
    {0, "MR", TrNoop("memory recall")},
    {0, "MC", TrNoop("memory clear")},
    {0, "M+", TrNoop("memory add")},
    {0, "M-", TrNoop("memory subtract")},
    {0, "arc", TrNoop("arc, inverse function")},
    {0, "sin", TrNoop("sine")},
    {0, "cos", TrNoop("cosine")},
    {0, "tan", TrNoop("tangent")},
    {0, "ln", TrNoop("natural logarithm")},
    {0, "log10", TrNoop("logarithm to base 10")},
    {0, "exp", TrNoop("exponential")},
    {0, "sqrt", TrNoop("square root")},
    {0, "sgn", TrNoop("sign")},
    {0, "abs", TrNoop("absolute value")},
    {0, "and", TrNoop("bitwise and")},
    {0, "or", TrNoop("bitwise or")},
    {0, "xor", TrNoop("bitwise exclusive or")},
    {0, "not", TrNoop("bitwise not")},
    {0, "<<", TrNoop("shift left")},
    {0, ">>", TrNoop("shift right")},
};

// A control's name by its template line.
QString RoleNameOf(int id, ControlKind kind, const char* templateLabel) {
    for (const RoleName& r : kRoleNames)
        if (r.id == id) return QString::fromUtf8(Tr(r.name));
    QString label = QString::fromUtf8(templateLabel);
    label.remove(QLatin1Char('&'));
    if (label.isEmpty() && kind == ControlKind::GroupBox) return QString::fromUtf8(Tr("Memory keys"));
    return label;
}

}  // namespace

QString KeyName(int id, const QString& label) {
    QString plain = label;
    plain.remove(QLatin1Char('&'));
    for (const KeyWord& k : kKeyWords)
        if ((k.id == 0 || k.id == id) && plain == QLatin1String(k.label)) return QString::fromUtf8(Tr(k.words));
    return plain;
}

void NameControl(QWidget* control, int id, ControlKind kind, const char* templateLabel) {
    auto* push = qobject_cast<QPushButton*>(control);
    const QString name = push != nullptr ? KeyName(id, push->text()) : RoleNameOf(id, kind, templateLabel);
    control->setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const std::string named = name.toStdString();
        // TRANSLATORS: the edit field of a combo box; %s is the box's name.
        combo->lineEdit()->setAccessibleName(QString::fromUtf8(FillText(Tr("%s field"), {named}).c_str()));
        // TRANSLATORS: the drop-down list of a combo box; %s is the box's name.
        combo->view()->setAccessibleName(QString::fromUtf8(FillText(Tr("%s list"), {named}).c_str()));
    }
}
