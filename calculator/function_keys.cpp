// The thirteen keys beside the keypad (IDC_KEY_FIRST_FUNCTION to IDC_KEY_LAST_FUNCTION). In Decimal they apply an engine function to
// the display, with "arc" and "hyperbolic" as modifiers of the next sine, cosine or tangent;
// in the integer modes they are the hex letters A-F and the bitwise operators.
#include "calculator/calculator.h"

namespace {

// Decimal meaning of the function keys: the engine's name, and whether the modifiers apply.
struct DecimalFunction {
    int id;
    const char* name;
    bool trig;
};
constexpr DecimalFunction kDecimalFunctions[] = {
    {IDC_KEY_SIN, "sin", true},
    {IDC_KEY_COS, "cos", true},
    {IDC_KEY_TAN, "tan", true},
    {IDC_KEY_LN, "ln", false},
    {IDC_KEY_LOG10, "log", false},  // the "log10" key: the engine's log is base 10
    {IDC_KEY_EXP, "exp", false},
    {IDC_KEY_SQRT, "sqrt", false},
    {IDC_KEY_SGN, "sgn", false},
    {IDC_KEY_ABS, "abs", false},
};

// Integer-mode operators of the keys IDC_KEY_LN to IDC_KEY_ABS; the last three are unary and act at once.
struct BitwiseKey {
    int id;
    char op;
    bool unary;
};
constexpr BitwiseKey kBitwiseKeys[] = {
    {IDC_KEY_AND, '&', false},  // and
    {IDC_KEY_OR, '|', false},  // or
    {IDC_KEY_XOR, '^', false},  // xor
    {IDC_KEY_NOT, '!', true},   // not
    {IDC_KEY_SHIFT_LEFT, '<', true},   // <<
    {IDC_KEY_SHIFT_RIGHT, '>', true},   // >>
};

}  // namespace

void KeypadCalculator::OnFunctionKey(int id) {
    if (id < IDC_KEY_FIRST_FUNCTION || id > IDC_KEY_LAST_FUNCTION) return;
    CheckDisplay();
    const std::string t = m_editDisplay.Text();

    if (m_calcMode == CalcMode::Decimal) {
        if (t.empty()) {  // nothing to work on: even a modifier is dropped
            m_reg.m_arc = false;
            m_reg.m_hyperbolic = false;
            m_reg.m_entering = false;
            return;
        }
        if (id == IDC_KEY_HYPERBOLIC) {
            m_reg.m_hyperbolic = true;
            return;
        }
        if (id == IDC_KEY_ARC) {
            m_reg.m_arc = true;
            return;
        }
        for (const DecimalFunction& f : kDecimalFunctions) {
            if (f.id != id) continue;
            std::string expression;
            if (f.trig && m_reg.m_arc) expression += 'a';
            expression += f.name;
            if (f.trig && m_reg.m_hyperbolic) expression += 'h';
            expression += '(';
            expression += t;
            expression += ')';
            // Unguarded, like typing: the change handler finds no "=" and leaves it.
            m_editDisplay.SetText(EvalDecimal(expression));
            m_reg.m_arc = false;
            m_reg.m_hyperbolic = false;
            m_reg.m_entering = false;
            return;
        }
        return;  // IDC_KEY_HEX_B, IDC_KEY_HEX_C: hidden in Decimal, no meaning
    }

    if (id >= IDC_KEY_HEX_A && id <= IDC_KEY_HEX_F) {
        if (IsHexMode(m_calcMode)) AppendToEntry(static_cast<char>('A' + (id - IDC_KEY_HEX_A)));
        return;  // Binary has no letters
    }
    for (const BitwiseKey& key : kBitwiseKeys) {
        if (key.id != id) continue;
        OnOperator(key.op);
        if (key.unary) OnOperator('=');  // through the "=" path: leaves m_reg.m_afterEquals set
        return;
    }
    // IDC_KEY_HYPERBOLIC has no integer-mode meaning.
}
