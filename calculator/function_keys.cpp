// The thirteen keys beside the keypad (1036-1048). In Decimal they apply an engine function to
// the display, with "arc" and "hyperbolic" as modifiers of the next sine, cosine or tangent;
// in the integer modes they are the hex letters A-F and the bitwise operators.
#include "calculator/calculator.h"

namespace {

constexpr int kKeyHyperbolic = 1036;
constexpr int kKeyArc = 1037;
constexpr int kKeyLetterA = 1037;
constexpr int kKeyLetterF = 1042;
constexpr int kFirstFunctionKey = 1036;
constexpr int kLastFunctionKey = 1048;

// Decimal meaning of the function keys: the engine's name, and whether the modifiers apply.
struct DecimalFunction {
    int id;
    const char* name;
    bool trig;
};
constexpr DecimalFunction kDecimalFunctions[] = {
    {1040, "sin", true},
    {1041, "cos", true},
    {1042, "tan", true},
    {1043, "ln", false},
    {1044, "log", false},  // the "log10" key: the engine's log is base 10
    {1045, "exp", false},
    {1046, "sqrt", false},
    {1047, "sgn", false},
    {1048, "abs", false},
};

// Integer-mode operators of the keys 1043-1048; the last three are unary and act at once.
struct BitwiseKey {
    int id;
    char op;
    bool unary;
};
constexpr BitwiseKey kBitwiseKeys[] = {
    {1043, '&', false},  // and
    {1044, '|', false},  // or
    {1045, '^', false},  // xor
    {1046, '!', true},   // not
    {1047, '<', true},   // <<
    {1048, '>', true},   // >>
};

}  // namespace

void CCalculator::OnFunctionKey(int id) {
    if (id < kFirstFunctionKey || id > kLastFunctionKey) return;
    CheckDisplay();
    const std::string t = m_editDisplay.GetWindowText();

    if (g_nCalcMode == CalcMode::Decimal) {
        if (t.empty()) {  // nothing to work on: even a modifier is dropped
            m_bArc = false;
            m_bHyperbolic = false;
            m_bEntering = false;
            return;
        }
        if (id == kKeyHyperbolic) {
            m_bHyperbolic = true;
            return;
        }
        if (id == kKeyArc) {
            m_bArc = true;
            return;
        }
        for (const DecimalFunction& f : kDecimalFunctions) {
            if (f.id != id) continue;
            std::string expression;
            if (f.trig && m_bArc) expression += 'a';
            expression += f.name;
            if (f.trig && m_bHyperbolic) expression += 'h';
            expression += '(';
            expression += t;
            expression += ')';
            // Unguarded, like typing: the change handler finds no "=" and leaves it.
            m_editDisplay.SetWindowText(EvalDecimal(expression));
            m_bArc = false;
            m_bHyperbolic = false;
            m_bEntering = false;
            return;
        }
        return;  // 1038, 1039: hidden in Decimal, no meaning
    }

    if (id >= kKeyLetterA && id <= kKeyLetterF) {
        if (IsHexMode(g_nCalcMode)) AppendToEntry(static_cast<char>('A' + (id - kKeyLetterA)));
        return;  // Binary has no letters
    }
    for (const BitwiseKey& key : kBitwiseKeys) {
        if (key.id != id) continue;
        OnOperator(key.op);
        if (key.unary) OnOperator('=');  // through the "=" path: leaves m_bAfterEquals set
        return;
    }
    // 1036 has no integer-mode meaning.
}
