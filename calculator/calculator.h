// The keypad calculator: a left-to-right accumulator machine with memory, in four number modes.
// The display (IDC_DISPLAY), the operand field (IDC_OPERAND) and the memory field (IDC_MEMORY)
// hold their numbers as the texts they show, and the machine reads them back from there: the user
// may type or paste into any of them, and what is read is what is shown. The registers and flags
// below are the machine's own; the edits are owned here with their change guards.
#pragma once

#include <string>
#include <string_view>

#include "calculator/display_text.h"
#include "calculator/number_modes.h"
#include "platform/controls.h"
#include "platform/port.h"

class Engine;

// The register machine's state besides the three fields, start values as at dialog construction.
struct CalcRegisters {
    char m_pendingOperator = 0;  // pending operator character; 0 = none
    bool m_entering = false;       // a number is being keyed into the display
    bool m_afterEquals = false;    // the last step was "=": a second "=" repeats the pending operator
    std::string m_operand;         // the right operand of the pending operation
    std::string m_accumulator;     // the chain's result so far, in the mode's notation
    bool m_arc = false;            // "arc" pressed: the next sin, cos or tan is the inverse
    bool m_hyperbolic = false;     // "hyperbolic" pressed: the next one is hyperbolic
};

class KeypadCalculator {
public:
    // engine: what Decimal mode evaluates with; it outlives the calculator.
    KeypadCalculator(DialogPort& port, Engine& engine);

    // The calculator's start-up step: the radio group shows the number mode, and the display
    // shows "0" (a guarded write, so the change handler leaves it alone).
    void OnControlsReady();
    // Hands a notification of the calculator's controls to its handler; false for any other.
    bool OnNotify(int control, Notify code);

    // --- event handlers ---
    void OnKeypad(int id);       // IDC_KEY_FIRST..IDC_KEY_LAST
    void OnFunctionKey(int id);  // IDC_KEY_FIRST_FUNCTION..IDC_KEY_LAST_FUNCTION
    void OnModeRadio(int id);    // IDC_MODE_FIRST..IDC_MODE_LAST
    void OnDisplayChanged();
    void OnOperandFieldChanged();
    void OnMemoryFieldChanged();

    // Significant digits of Decimal mode's results, shown and handed on along the chain (6
    // unless set); the integer modes have no use for them.
    static constexpr int kDefaultDigits = 6;
    int Digits() const { return m_digits; }
    void SetDigits(int digits) { m_digits = digits; }

    // Read access for the command line tool and tests.
    const CalcRegisters& Registers() const { return m_reg; }
    CalcMode Mode() const { return m_calcMode; }
    // Whether one of the fields' change guards is left set (a write whose notification never came).
    bool AnyChangeGuardSet() const {
        return m_editDisplay.ChangeGuardSet() || m_editOperand.ChangeGuardSet() || m_editMemory.ChangeGuardSet();
    }

private:
    // --- the steps the handlers share ---
    // Appends a digit, ".", "e" or a hex letter to the number being keyed.
    void AppendToEntry(char c);
    // The keypad keys that do not append: operators, "=", memory keys, "CE", "C", "+/-".
    void OnCalcKey(int id);
    // One register-machine step with an operator character or "=".
    void OnOperator(char op);
    void RecordOperator(char op);
    // target op source into m_accumulator, shown in target (a guarded write).
    void ApplyOperation(char op, GuardedEdit& target, EditControl& source);
    // Replays a field's text as key presses (typed text in the display once "=" arrives).
    void ReplayFieldText(GuardedEdit& field);
    // Hex modes: refuses a field with more than 8 hex digits in a row, leaving "0" in it.
    // Returns true when the field is accepted.
    bool CheckHexOverflow(EditControl& field);

    // CheckHexOverflow of the display; a refusal ends the number being keyed.
    void CheckDisplay();
    void ChangeSign();
    void ReportOverflow(std::string_view value) { m_port.ShowWarning(OverflowMessage(value)); }
    // Decimal mode's evaluation: EvalToString at the calculator's digits, with a non-finite value
    // carried as the engine's out-of-range value with its sign, so the text reads back as a number.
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

    DialogPort& m_port;
    Engine& m_engine;
    CalcRegisters m_reg;
    CalcMode m_calcMode = CalcMode::Decimal;
    int m_digits = kDefaultDigits;
    GuardedEdit m_editDisplay;   // IDC_DISPLAY
    GuardedEdit m_editOperand;   // IDC_OPERAND
    GuardedEdit m_editMemory;    // IDC_MEMORY
    DisplayText m_displayText;   // what OnDisplayChanged needs of the display's text
};
