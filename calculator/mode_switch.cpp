// Switching the number mode: relabelling, showing and enabling the keys for the new mode, and
// converting the display, operand field and memory field to its notation.
#include "calculator/calculator.h"

namespace {

// Labels the switch writes; 1038 "B" and 1039 "C" keep the template's.
struct ModeLabel {
    int id;
    const char* decimal;
    const char* integer;  // Signed Hex, Unsigned Hex and Binary alike
};
constexpr ModeLabel kModeLabels[] = {
    {1037, "arc", "A"},
    {1040, "sin", "D"},
    {1041, "cos", "E"},
    {1042, "tan", "F"},
    {1043, "ln", "and"},
    {1044, "log10", "or"},
    {1045, "exp", "xor"},
    {1046, "sqrt", "not"},
    {1047, "sgn", "<<"},
    {1048, "abs", ">>"},
    {1055, "Trig", "Hex Input"},                 // group box
    {1056, "Transcendental", "Binary Bitwise Ops"},  // group box
    {1057, "Misc", "Unary Bitwise Ops"},         // group box; the template says "Misc."
};

// A range of controls and its state per mode, indexed by CalcMode (ORDER CalcMode).
struct ModeState {
    int first;
    int last;
    bool on[kCalcModeCount];  // Decimal, Signed Hex, Unsigned Hex, Binary
};
constexpr ModeState kModeVisibility[] = {
    {1036, 1036, {true, false, false, false}},  // "hyperbolic"
    {1038, 1039, {false, true, true, true}},    // "B", "C"
};
constexpr ModeState kModeEnabling[] = {
    {1026, 1026, {true, false, false, false}},  // "."
    {1028, 1028, {true, false, false, false}},  // "E"
    {1027, 1027, {true, true, false, false}},   // "+/-"
    {1007, 1014, {true, true, true, false}},    // digits 2 to 9
    {1037, 1042, {true, true, true, false}},    // A to F, or arc, sin, cos, tan
};

}  // namespace

void CCalculator::SetModeControls() {
    const bool decimal = g_nCalcMode == CalcMode::Decimal;
    for (const ModeLabel& label : kModeLabels) m_port.SetWindowText(label.id, decimal ? label.decimal : label.integer);
    for (const ModeState& row : kModeVisibility)
        for (int id = row.first; id <= row.last; ++id) m_port.ShowWindow(id, row.on[ModeIndex(g_nCalcMode)]);
    for (const ModeState& row : kModeEnabling)
        for (int id = row.first; id <= row.last; ++id) m_port.EnableWindow(id, row.on[ModeIndex(g_nCalcMode)]);
}

// One field's text in the notation of mode `to`, read in that of mode `from`.
std::string CCalculator::ConvertForModeSwitch(const std::string& text, CalcMode from, CalcMode to, bool& refused) {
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
void CCalculator::OnModeRadio(int id) {
    const int index = id - kCalcFirstModeRadio;
    if (index < 0 || index >= kCalcModeCount) return;
    const CalcMode mode = static_cast<CalcMode>(index);
    const CalcMode old = g_nCalcMode;
    g_nCalcMode = mode;
    SetModeControls();
    if (mode != old) {
        struct Field {
            CEdit& edit;
            int guard;
        };
        Field fields[] = {{m_editDisplay, kGuardDisplay}, {m_editOperand, kGuardOperand}, {m_editMemory, kGuardMemory}};
        for (Field& f : fields) {
            const std::string text = f.edit.GetWindowText();
            bool refused = false;
            std::string converted = ConvertForModeSwitch(text, old, mode, refused);
            if (refused) ReportOverflow(text);
            GuardedWrite(f.edit, f.guard, converted);
        }
    }
    SetRadioGroupValue(m_port, kCalcFirstModeRadio, kCalcModeCount, ModeIndex(g_nCalcMode));
}
