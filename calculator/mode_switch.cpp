// Switching the number mode: relabelling, showing and enabling the keys for the new mode, and
// converting the display, operand field and memory field to its notation.
#include "calculator/calculator.h"

namespace {

// Labels the switch writes; IDC_KEY_HEX_B "B" and IDC_KEY_HEX_C "C" keep the template's. Key
// labels are names and symbols, the same in every language.
struct ModeLabel {
    int id;
    const char* decimal;
    const char* integer;  // Signed Hex, Unsigned Hex and Binary alike
};
constexpr ModeLabel kModeKeyLabels[] = {
    {IDC_KEY_ARC, "arc", "A"},
    {IDC_KEY_SIN, "sin", "D"},
    {IDC_KEY_COS, "cos", "E"},
    {IDC_KEY_TAN, "tan", "F"},
    {IDC_KEY_LN, "ln", "and"},
    {IDC_KEY_LOG10, "log10", "or"},
    {IDC_KEY_EXP, "exp", "xor"},
    {IDC_KEY_SQRT, "sqrt", "not"},
    {IDC_KEY_SGN, "sgn", "<<"},
    {IDC_KEY_ABS, "abs", ">>"},
};
// Group box titles, translated where they are written.
constexpr ModeLabel kModeGroupTitles[] = {
    {IDC_GROUP_TRIG, TrNoop("Trig"), TrNoop("Hex Input")},
    {IDC_GROUP_TRANSCENDENTAL, TrNoop("Transcendental"), TrNoop("Binary Bitwise Ops")},
    {IDC_GROUP_MISC, TrNoop("Misc"), TrNoop("Unary Bitwise Ops")},  // the template says "Misc."
};

// A range of controls and its state per mode, indexed by CalcMode (ORDER CalcMode).
struct ModeState {
    int first;
    int last;
    bool on[kCalcModeCount];  // Decimal, Signed Hex, Unsigned Hex, Binary
};
constexpr ModeState kModeVisibility[] = {
    {IDC_KEY_HYPERBOLIC, IDC_KEY_HYPERBOLIC, {true, false, false, false}},  // "hyperbolic"
    {IDC_KEY_HEX_B, IDC_KEY_HEX_C, {false, true, true, true}},    // "B", "C"
};
constexpr ModeState kModeEnabling[] = {
    {IDC_KEY_POINT, IDC_KEY_POINT, {true, false, false, false}},  // "."
    {IDC_KEY_EXPONENT, IDC_KEY_EXPONENT, {true, false, false, false}},  // "E"
    {IDC_KEY_CHANGE_SIGN, IDC_KEY_CHANGE_SIGN, {true, true, false, false}},   // "+/-"
    {IDC_KEY_2, IDC_KEY_9, {true, true, true, false}},    // digits 2 to 9
    {IDC_KEY_ARC, IDC_KEY_TAN, {true, true, true, false}},    // A to F, or arc, sin, cos, tan
};

}  // namespace

void KeypadCalculator::SetModeControls() {
    const bool decimal = m_calcMode == CalcMode::Decimal;
    for (const ModeLabel& label : kModeKeyLabels) m_port.SetText(label.id, decimal ? label.decimal : label.integer);
    for (const ModeLabel& title : kModeGroupTitles) m_port.SetText(title.id, Tr(decimal ? title.decimal : title.integer));
    for (const ModeState& row : kModeVisibility)
        for (int id = row.first; id <= row.last; ++id) m_port.Show(id, row.on[ModeIndex(m_calcMode)]);
    for (const ModeState& row : kModeEnabling)
        for (int id = row.first; id <= row.last; ++id) m_port.Enable(id, row.on[ModeIndex(m_calcMode)]);
}

// One field's text in the notation of mode `to`, read in that of mode `from`.
std::string KeypadCalculator::ConvertForModeSwitch(const std::string& text, CalcMode from, CalcMode to, bool& refused) {
    refused = false;
    if (to == CalcMode::Decimal) {
        if (from == CalcMode::Binary) return BinaryToDecimal(text);
        return HexToDecimal(text, from == CalcMode::SignedHex);
    }
    if (from == CalcMode::Decimal) {
        ConvertResult converted = to == CalcMode::Binary ? DecimalToBinary(text) : DecimalToHex(text, to == CalcMode::SignedHex);
        refused = converted.refused;
        return converted.text;
    }
    if (to == CalcMode::Binary) return HexToBinary(text);
    if (from == CalcMode::Binary) return BinaryToHex(text);
    return text;  // between the two hex modes the digits stay; only their reading changes
}

// OnModeRadio: the accumulator, the pending operator and the flags are not converted; the next
// operation reads the accumulator text in the new notation.
void KeypadCalculator::OnModeRadio(int id) {
    const int index = id - IDC_MODE_FIRST;
    if (index < 0 || index >= kCalcModeCount) return;
    const CalcMode mode = static_cast<CalcMode>(index);
    const CalcMode old = m_calcMode;
    m_calcMode = mode;
    SetModeControls();
    if (mode != old) {
        for (GuardedEdit* field : {&m_editDisplay, &m_editOperand, &m_editMemory}) {
            const std::string text = field->Text();
            bool refused = false;
            std::string converted = ConvertForModeSwitch(text, old, mode, refused);
            if (refused) ReportOverflow(text);
            field->GuardedSetText(converted);
        }
    }
    SetRadioGroupValue(m_port, IDC_MODE_FIRST, kCalcModeCount, ModeIndex(m_calcMode));
}
