// The keypad calculator: a left-to-right accumulator machine with memory, in four number modes.
// Its numbers live as texts in three edits of the dialog (display 1100, operand field 1102,
// memory field 1101); the object holds the registers and flags and reaches the change guards
// and the engine through the current category.
#pragma once

#include <string>
#include <string_view>

#include "calculator/display_text.h"
#include "calculator/number_modes.h"
#include "platform/controls.h"
#include "platform/port.h"
#include "units/category_table.h"

// The calculator's edits, with their change guards.
inline constexpr int kCalcDisplay = 1100;
inline constexpr int kCalcMemoryField = 1101;
inline constexpr int kCalcOperandField = 1102;
inline constexpr int kCalcFirstModeRadio = 1051;

class CCalculator {
public:
    CCalculator(CDialogPort& port, CCategoryTable& table);

    // The calculator's start-up step: the radio group shows the number mode, and the display
    // shows "0" (a guarded write, so the change handler leaves it alone).
    void OnInitDialog();
    // Hands a notification of the calculator's controls to its handler; false for any other.
    bool OnNotify(int control, Notify code);

    // --- event handlers ---
    void OnKeypad(int id);       // 1005..1029
    void OnFunctionKey(int id);  // 1036..1048
    void OnModeRadio(int id);    // 1051..1054
    void OnChangeDisplay();
    void OnChangeOperandField();
    void OnChangeMemoryField();

    // --- the steps the handlers share ---
    // Appends a digit, ".", "e" or a hex letter to the number being keyed.
    void AppendToEntry(char c);
    // The keypad keys that do not append: operators, "=", memory keys, "CE", "C", "+/-".
    void OnCalcKey(int id);
    // One register-machine step with an operator character or "=".
    void OnOperator(char op);
    void RecordOperator(char op);
    // target op source into m_strAccumulator, shown in target (guarded with guard).
    void ApplyOperation(char op, CEdit& target, CEdit& source, int guard);
    // Replays a field's text as key presses (typed text in the display once "=" arrives).
    void ReplayFieldText(int guard, CEdit& field);
    // Hex modes: refuses a field with more than 8 hex digits in a row, leaving "0" in it.
    // Returns true when the field is accepted.
    bool CheckHexOverflow(CEdit& field);

    // --- state, start values as at dialog construction ---
    char m_cPendingOp = 0;  // pending operator character; 0 = none
    bool m_bEntering = false;
    bool m_bAfterEquals = false;
    std::string m_strOperand;
    std::string m_strAccumulator;
    bool m_bArc = false;
    bool m_bHyperbolic = false;
    CalcMode g_nCalcMode = CalcMode::Decimal;  // kept per calculator so tests can start afresh

private:
    void GuardedWrite(CEdit& field, int guard, std::string_view text);
    // CheckHexOverflow of the display; a refusal ends the number being keyed.
    void CheckDisplay();
    void ChangeSign();
    void ReportOverflow(std::string_view value) { m_port.MessageBox(OverflowMessage(value)); }
    // Decimal mode's evaluation: EvalToString, with a non-finite value carried as the engine's
    // out-of-range value with its sign, so the text reads back as a number.
    std::string EvalDecimal(const std::string& expression);
    // The integer modes' end of ApplyOperation: operand check, result check, conversion.
    void FinishIntegerOperation(const std::string& left, const std::string& right, IntegerStatus status);
    // The mode's notation of a decimal text; a refusal is reported with the decimal text.
    std::string DecimalToMode(const std::string& decimal);
    std::string ModeToDecimal(const std::string& text);
    // Appends a run of keyed characters (digits, ".", "e") in one write of the display, with
    // the same beeps and end state as one AppendToEntry each. Only where CheckHexOverflow
    // cannot refuse (Decimal, Binary).
    void AppendRunToEntry(std::string_view keys);
    void SetModeControls();
    std::string ConvertForModeSwitch(const std::string& text, CalcMode from, CalcMode to, bool& refused);

    CDialogPort& m_port;
    CCategoryTable& m_table;
    CEdit m_editDisplay;  // 1100
    CEdit m_editOperand;  // 1102
    CEdit m_editMemory;   // 1101
    CDisplayText m_displayText;  // what OnChangeDisplay needs of the display's text
};
