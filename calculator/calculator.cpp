// The keypad and the register machine behind it: digit entry, the operator step, the operation
// routine shared by operators, memory keys and bitwise keys, and the sign change.
#include "calculator/calculator.h"

#include "engine/engine.h"
#include "engine/number_format.h"
#include "engine/text_evaluation.h"
#include "platform/event_table.h"

namespace {

// The calculator's rows of the window's event table.
constexpr EventRow<KeypadCalculator> kCalculatorEvents[] = {
    OnEvent(Notify::TextChanged, IDC_DISPLAY, &KeypadCalculator::OnDisplayChanged),
    OnEvent(Notify::TextChanged, IDC_MEMORY, &KeypadCalculator::OnMemoryFieldChanged),
    OnEvent(Notify::TextChanged, IDC_OPERAND, &KeypadCalculator::OnOperandFieldChanged),
    OnClickedRange(IDC_KEY_FIRST, IDC_KEY_LAST, &KeypadCalculator::OnKeypad),
    OnClickedRange(IDC_KEY_FIRST_FUNCTION, IDC_KEY_LAST_FUNCTION, &KeypadCalculator::OnFunctionKey),
    OnClickedRange(IDC_MODE_FIRST, IDC_MODE_LAST, &KeypadCalculator::OnModeRadio),
};

// Toggles a leading minus. A leading plus (the engine writes exponents as e+010) becomes a
// minus rather than gaining one in front, which would give the unreadable 1e-+010.
std::string ToggleExponentSign(const std::string& exponent) {
    if (!exponent.empty() && exponent[0] == '-') return exponent.substr(1);
    if (!exponent.empty() && exponent[0] == '+') return "-" + exponent.substr(1);
    return "-" + exponent;
}

}  // namespace

KeypadCalculator::KeypadCalculator(DialogPort& port, Engine& engine)
    : m_port(port),
      m_engine(engine),
      m_editDisplay(&port, IDC_DISPLAY),
      m_editOperand(&port, IDC_OPERAND),
      m_editMemory(&port, IDC_MEMORY) {}

void KeypadCalculator::OnControlsReady() {
    SetRadioGroupValue(m_port, IDC_MODE_FIRST, kCalcModeCount, ModeIndex(m_calcMode));
    m_editDisplay.GuardedSetText("0");
}

bool KeypadCalculator::OnNotify(int control, Notify code) {
    return RouteEvent<KeypadCalculator>(*this, kCalculatorEvents, control, code);
}

bool KeypadCalculator::CheckHexOverflow(EditControl& field) {
    if (!IsHexMode(m_calcMode)) return true;
    std::string text = field.Text();
    if (!HasOverlongHexRun(text)) return true;
    ReportOverflow(text);
    field.SetText("0");        // unguarded: the change handler sees a plain "0"
    return false;
}

void KeypadCalculator::CheckDisplay() {
    if (!CheckHexOverflow(m_editDisplay)) m_reg.m_entering = false;
}

void KeypadCalculator::OnKeypad(int id) {
    if (id < IDC_KEY_FIRST || id > IDC_KEY_LAST) return;
    m_reg.m_arc = false;
    m_reg.m_hyperbolic = false;
    if (id <= IDC_KEY_9)
        AppendToEntry(static_cast<char>('0' + (id - IDC_KEY_0)));
    else if (id == IDC_KEY_POINT)
        AppendToEntry('.');
    else if (id == IDC_KEY_EXPONENT)
        AppendToEntry('e');  // the display writes the exponent letter in lower case
    else
        OnCalcKey(id);
}

void KeypadCalculator::OnCalcKey(int id) {
    switch (id) {
        case IDC_KEY_EQUALS: OnOperator('='); break;
        case IDC_KEY_PLUS: OnOperator('+'); break;
        case IDC_KEY_MINUS: OnOperator('-'); break;
        case IDC_KEY_TIMES: OnOperator('*'); break;
        case IDC_KEY_DIVIDE: OnOperator('/'); break;
        case IDC_KEY_MEMORY_CLEAR: m_editMemory.GuardedSetText(""); break;
        case IDC_KEY_MEMORY_STORE:
            CheckDisplay();
            m_editMemory.GuardedSetText(m_editDisplay.Text());
            break;
        case IDC_KEY_MEMORY_ADD:  // memory = display + (memory)
            ApplyOperation('+', m_editMemory, m_editDisplay);
            m_reg.m_entering = false;
            break;
        case IDC_KEY_MEMORY_SUBTRACT:  // memory = memory - (display)
            ApplyOperation('-', m_editMemory, m_editDisplay);
            m_reg.m_entering = false;
            break;
        case IDC_KEY_CLEAR_ENTRY:  // the pending operator and the operand stay
            m_reg.m_accumulator = "0";
            m_editDisplay.GuardedSetText("0");
            m_reg.m_entering = false;
            break;
        case IDC_KEY_CLEAR:  // everything, the memory included
            m_reg.m_accumulator = "0";
            m_reg.m_operand = "0";
            m_editDisplay.GuardedSetText("0");
            m_editOperand.GuardedSetText("");
            m_editMemory.GuardedSetText("");
            m_reg.m_entering = false;
            m_reg.m_afterEquals = false;
            m_reg.m_pendingOperator = 0;
            break;
        case IDC_KEY_CHANGE_SIGN: ChangeSign(); break;
        case IDC_KEY_MEMORY_RECALL: {
            std::string memory = m_editMemory.Text();
            if (memory.empty()) break;
            // Digits keyed next extend the recalled value; the next operator takes it.
            m_reg.m_entering = true;
            m_editDisplay.GuardedSetText(memory);
            break;
        }
        default: break;
    }
}

// AppendToEntry: a new number replaces the display; one "." per number; "e" once, and never
// as the first character of a number. Refusals beep and change nothing.
void KeypadCalculator::AppendToEntry(char c) {
    std::string working;
    if (m_reg.m_entering) {
        CheckDisplay();
        working = m_editDisplay.Text();
    }
    const bool refused = (c == '.' && working.find('.') != std::string::npos) ||
                         (c == 'e' && (working.find('e') != std::string::npos || !m_reg.m_entering));
    if (refused) {
        m_port.Beep(BeepKind::Plain);
        return;
    }
    m_reg.m_entering = true;
    working += c;
    m_editDisplay.GuardedSetText(working);
}

void KeypadCalculator::AppendRunToEntry(std::string_view keys) {
    if (keys.empty()) return;
    m_reg.m_arc = false;
    m_reg.m_hyperbolic = false;
    bool entering = m_reg.m_entering;
    std::string working = entering ? m_editDisplay.Text() : std::string();
    bool hasPoint = working.find('.') != std::string::npos;
    bool hasExponent = working.find('e') != std::string::npos;
    bool changed = false;
    for (char c : keys) {
        if ((c == '.' && hasPoint) || (c == 'e' && (hasExponent || !entering))) {
            m_port.Beep(BeepKind::Plain);
            continue;
        }
        entering = true;
        changed = true;
        working += c;
        hasPoint = hasPoint || c == '.';
        hasExponent = hasExponent || c == 'e';
    }
    if (!changed) return;
    m_reg.m_entering = true;
    m_editDisplay.GuardedSetText(working);
}

// OnOperator: with an operation pending (and not merely after "="), complete it, taking the
// display as operand only while a number is being keyed; otherwise start a new chain with the
// display as operand and accumulator.
void KeypadCalculator::OnOperator(char op) {
    if ((op == '=' || !m_reg.m_afterEquals) && m_reg.m_pendingOperator != 0) {
        if (m_reg.m_entering) {
            CheckDisplay();
            m_reg.m_operand = m_editDisplay.Text();
            m_editOperand.GuardedSetText(m_reg.m_operand);
        }
        m_editDisplay.GuardedSetText(m_reg.m_accumulator);
        ApplyOperation(m_reg.m_pendingOperator, m_editDisplay, m_editOperand);
        RecordOperator(op);
        m_reg.m_entering = false;
        return;
    }
    CheckDisplay();
    m_reg.m_operand = m_editDisplay.Text();
    m_editOperand.GuardedSetText(m_reg.m_operand);
    m_reg.m_accumulator = m_reg.m_operand;
    RecordOperator(op);
}

// RecordOperator: "=" keeps the pending operator, so a second "=" repeats it.
void KeypadCalculator::RecordOperator(char op) {
    if (op == '=') {
        m_reg.m_afterEquals = true;
        m_reg.m_entering = false;
        return;
    }
    m_reg.m_pendingOperator = op;
    m_reg.m_afterEquals = false;
    m_reg.m_entering = false;
}

std::string KeypadCalculator::ModeToDecimal(const std::string& text) {
    switch (m_calcMode) {
        case CalcMode::SignedHex: return HexToDecimal(text, true);
        case CalcMode::UnsignedHex: return HexToDecimal(text, false);
        case CalcMode::Binary: return BinaryToDecimal(text);
        default: return text;
    }
}

std::string KeypadCalculator::DecimalToMode(const std::string& decimal) {
    ConvertResult converted;
    switch (m_calcMode) {
        case CalcMode::SignedHex: converted = DecimalToHex(decimal, true); break;
        case CalcMode::UnsignedHex: converted = DecimalToHex(decimal, false); break;
        case CalcMode::Binary: converted = DecimalToBinary(decimal); break;
        default: return decimal;
    }
    if (converted.refused) ReportOverflow(decimal);
    return converted.text;
}

// The chain hands every result on as text, so it must read back as a number: a non-finite result
// goes on as the engine's out-of-range value (FiniteValue). An "ERROR %d" text stays as it is.
std::string KeypadCalculator::EvalDecimal(const std::string& expression) {
    double value = 0;
    std::string text = EvalToString(m_engine, expression, &value, m_digits);
    return m_engine.GetEngineError() != 0 ? text : ValueText(value, m_digits);
}

// ApplyOperation: "-" and "/" compute target op source, every other operator source op target;
// in Decimal the engine evaluates L op (R), only the right operand in parentheses.
void KeypadCalculator::ApplyOperation(char op, GuardedEdit& target, EditControl& source) {
    if (source.Id() == IDC_DISPLAY) CheckDisplay();
    std::string s = source.Text();
    if (s.empty()) s = "0";
    if (target.Id() == IDC_DISPLAY) CheckDisplay();
    std::string t = target.Text();
    if (t.empty()) t = "0";
    if (IsIntegerMode(m_calcMode)) {
        s = ModeToDecimal(s);
        t = ModeToDecimal(t);
    }
    const bool targetFirst = op == '-' || op == '/';
    const std::string& left = targetFirst ? t : s;
    const std::string& right = targetFirst ? s : t;
    if (m_calcMode == CalcMode::Decimal) {
        std::string expression = left;
        expression += op;
        expression += '(';
        expression += right;
        expression += ')';
        m_reg.m_accumulator = EvalDecimal(expression);
    } else {
        IntegerResult result = IntegerOperation(left, op, right, m_calcMode == CalcMode::SignedHex);
        m_reg.m_accumulator = result.text;
        FinishIntegerOperation(left, right, result.status);
    }
    target.GuardedSetText(m_reg.m_accumulator);
}

// Operand check, result check, conversion back. Signed Hex shows every result from
// -2147483648 to 2147483647 and refuses the others by their exact value; Unsigned Hex and
// Binary show only results from 0 to 2147483647. Division by zero is refused like a result
// that fails the check, so the accumulator never holds a made-up number.
void KeypadCalculator::FinishIntegerOperation(const std::string& left, const std::string& right, IntegerStatus status) {
    DecimalToMode(left);  // only the report matters: the operands themselves stay
    DecimalToMode(right);
    const bool outOfRange = m_calcMode == CalcMode::SignedHex ? status == IntegerStatus::Overflow
                                                         : FailsUnsignedRoundTrip(m_reg.m_accumulator);
    bool failed = true;
    if (status == IntegerStatus::DivisionByZero)
        m_port.ShowWarning(DivisionByZeroMessage());
    else if (outOfRange)
        ReportOverflow(m_reg.m_accumulator);
    else
        failed = false;
    if (failed) {
        m_port.Beep(BeepKind::Stop);
        m_reg.m_accumulator = "0";
        m_reg.m_entering = false;
    }
    m_reg.m_accumulator = DecimalToMode(m_reg.m_accumulator);
}

// "+/-": Decimal toggles the sign of the number, or of its exponent once an "e" is keyed;
// Signed Hex negates in two's complement. The write is unguarded, as if typed.
void KeypadCalculator::ChangeSign() {
    CheckDisplay();
    std::string t = m_editDisplay.Text();
    if (m_calcMode == CalcMode::Decimal) {
        std::string::size_type e = t.find('e');
        if (t.empty())
            t = "-";
        else if (e == std::string::npos)
            t = t[0] == '-' ? t.substr(1) : "-" + t;
        else if (e + 1 == t.size())
            t += '-';  // a negative exponent starts
        else
            t = t.substr(0, e + 1) + ToggleExponentSign(t.substr(e + 1));
        m_editDisplay.SetText(t);
    } else if (m_calcMode == CalcMode::SignedHex) {
        m_editDisplay.SetText(FormatX(0u - ReadHex32(t)));
    }
}
