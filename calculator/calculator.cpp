// The keypad and the register machine behind it: digit entry, the operator step, the operation
// routine shared by operators, memory keys and bitwise keys, and the sign change.
#include "calculator/calculator.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "platform/event_table.h"

namespace {

// Keypad command numbers.
constexpr int kKeyDigit0 = 1005;
constexpr int kKeyDigit9 = 1014;
constexpr int kKeyEquals = 1015;
constexpr int kKeyPlus = 1016;
constexpr int kKeyMinus = 1017;
constexpr int kKeyTimes = 1018;
constexpr int kKeyDivide = 1019;
constexpr int kKeyMemoryClear = 1020;
constexpr int kKeyMemoryStore = 1021;
constexpr int kKeyMemoryAdd = 1022;
constexpr int kKeyMemorySubtract = 1023;
constexpr int kKeyClearEntry = 1024;
constexpr int kKeyClear = 1025;
constexpr int kKeyPoint = 1026;
constexpr int kKeySign = 1027;
constexpr int kKeyExponent = 1028;
constexpr int kKeyMemoryRecall = 1029;

// The calculator's rows of the window's event table.
constexpr EventRow<CCalculator> kCalculatorEvents[] = {
    OnEvent(Notify::TextChanged, 1100, &CCalculator::OnChangeDisplay),
    OnEvent(Notify::TextChanged, 1101, &CCalculator::OnChangeMemoryField),
    OnEvent(Notify::TextChanged, 1102, &CCalculator::OnChangeOperandField),
    OnClickedRange(1005, 1029, &CCalculator::OnKeypad),
    OnClickedRange(1036, 1048, &CCalculator::OnFunctionKey),
    OnClickedRange(1051, 1054, &CCalculator::OnModeRadio),
};

// Toggles a leading minus. A leading plus (the engine writes exponents as e+010) becomes a
// minus rather than gaining one in front, which would give the unreadable 1e-+010.
std::string ToggleExponentSign(const std::string& exponent) {
    if (!exponent.empty() && exponent[0] == '-') return exponent.substr(1);
    if (!exponent.empty() && exponent[0] == '+') return "-" + exponent.substr(1);
    return "-" + exponent;
}

}  // namespace

CCalculator::CCalculator(CDialogPort& port, CCategoryTable& table)
    : m_port(port),
      m_table(table),
      m_editDisplay(&port, kCalcDisplay),
      m_editOperand(&port, kCalcOperandField),
      m_editMemory(&port, kCalcMemoryField) {}

void CCalculator::OnInitDialog() {
    SetRadioGroupValue(m_port, kCalcFirstModeRadio, kCalcModeCount, ModeIndex(g_nCalcMode));
    GuardedWrite(m_editDisplay, kGuardDisplay, "0");
}

bool CCalculator::OnNotify(int control, Notify code) {
    return RouteEvent<CCalculator>(*this, kCalculatorEvents, control, code);
}

void CCalculator::GuardedWrite(CEdit& field, int guard, std::string_view text) {
    m_table.GetCurrentCategory()->SetChangeGuard(guard);
    field.SetWindowText(text);
}

bool CCalculator::CheckHexOverflow(CEdit& field) {
    if (!IsHexMode(g_nCalcMode)) return true;
    std::string text = field.GetWindowText();
    if (!HasOverlongHexRun(text)) return true;
    ReportOverflow(text);
    field.SetWindowText("0");  // unguarded: the change handler sees a plain "0"
    return false;
}

void CCalculator::CheckDisplay() {
    if (!CheckHexOverflow(m_editDisplay)) m_bEntering = false;
}

void CCalculator::OnKeypad(int id) {
    if (id < kKeyDigit0 || id > kKeyMemoryRecall) return;
    m_bArc = false;
    m_bHyperbolic = false;
    if (id <= kKeyDigit9)
        AppendToEntry(static_cast<char>('0' + (id - kKeyDigit0)));
    else if (id == kKeyPoint)
        AppendToEntry('.');
    else if (id == kKeyExponent)
        AppendToEntry('e');  // the display writes the exponent letter in lower case
    else
        OnCalcKey(id);
}

void CCalculator::OnCalcKey(int id) {
    switch (id) {
        case kKeyEquals: OnOperator('='); break;
        case kKeyPlus: OnOperator('+'); break;
        case kKeyMinus: OnOperator('-'); break;
        case kKeyTimes: OnOperator('*'); break;
        case kKeyDivide: OnOperator('/'); break;
        case kKeyMemoryClear: GuardedWrite(m_editMemory, kGuardMemory, ""); break;
        case kKeyMemoryStore:
            CheckDisplay();
            GuardedWrite(m_editMemory, kGuardMemory, m_editDisplay.GetWindowText());
            break;
        case kKeyMemoryAdd:  // memory = display + (memory)
            ApplyOperation('+', m_editMemory, m_editDisplay, kGuardMemory);
            m_bEntering = false;
            break;
        case kKeyMemorySubtract:  // memory = memory - (display)
            ApplyOperation('-', m_editMemory, m_editDisplay, kGuardMemory);
            m_bEntering = false;
            break;
        case kKeyClearEntry:  // the pending operator and the operand stay
            m_strAccumulator = "0";
            GuardedWrite(m_editDisplay, kGuardDisplay, "0");
            m_bEntering = false;
            break;
        case kKeyClear:  // everything, the memory included
            m_strAccumulator = "0";
            m_strOperand = "0";
            GuardedWrite(m_editDisplay, kGuardDisplay, "0");
            GuardedWrite(m_editOperand, kGuardOperand, "");
            GuardedWrite(m_editMemory, kGuardMemory, "");
            m_bEntering = false;
            m_bAfterEquals = false;
            m_cPendingOp = 0;
            break;
        case kKeySign: ChangeSign(); break;
        case kKeyMemoryRecall: {
            std::string memory = m_editMemory.GetWindowText();
            if (memory.empty()) break;
            // Digits keyed next extend the recalled value; the next operator takes it.
            m_bEntering = true;
            GuardedWrite(m_editDisplay, kGuardDisplay, memory);
            break;
        }
        default: break;
    }
}

// AppendToEntry: a new number replaces the display; one "." per number; "e" once, and never
// as the first character of a number. Refusals beep and change nothing.
void CCalculator::AppendToEntry(char c) {
    std::string working;
    if (m_bEntering) {
        CheckDisplay();
        working = m_editDisplay.GetWindowText();
    }
    const bool refused = (c == '.' && working.find('.') != std::string::npos) ||
                         (c == 'e' && (working.find('e') != std::string::npos || !m_bEntering));
    if (refused) {
        m_port.MessageBeep(BeepKind::Plain);
        return;
    }
    m_bEntering = true;
    working += c;
    GuardedWrite(m_editDisplay, kGuardDisplay, working);
}

void CCalculator::AppendRunToEntry(std::string_view keys) {
    if (keys.empty()) return;
    m_bArc = false;
    m_bHyperbolic = false;
    bool entering = m_bEntering;
    std::string working = entering ? m_editDisplay.GetWindowText() : std::string();
    bool hasPoint = working.find('.') != std::string::npos;
    bool hasExponent = working.find('e') != std::string::npos;
    bool changed = false;
    for (char c : keys) {
        if ((c == '.' && hasPoint) || (c == 'e' && (hasExponent || !entering))) {
            m_port.MessageBeep(BeepKind::Plain);
            continue;
        }
        entering = true;
        changed = true;
        working += c;
        hasPoint = hasPoint || c == '.';
        hasExponent = hasExponent || c == 'e';
    }
    if (!changed) return;
    m_bEntering = true;
    GuardedWrite(m_editDisplay, kGuardDisplay, working);
}

// OnOperator: with an operation pending (and not merely after "="), complete it, taking the
// display as operand only while a number is being keyed; otherwise start a new chain with the
// display as operand and accumulator.
void CCalculator::OnOperator(char op) {
    if ((op == '=' || !m_bAfterEquals) && m_cPendingOp != 0) {
        if (m_bEntering) {
            CheckDisplay();
            m_strOperand = m_editDisplay.GetWindowText();
            GuardedWrite(m_editOperand, kGuardOperand, m_strOperand);
        }
        GuardedWrite(m_editDisplay, kGuardDisplay, m_strAccumulator);
        ApplyOperation(m_cPendingOp, m_editDisplay, m_editOperand, kGuardDisplay);
        RecordOperator(op);
        m_bEntering = false;
        return;
    }
    CheckDisplay();
    m_strOperand = m_editDisplay.GetWindowText();
    GuardedWrite(m_editOperand, kGuardOperand, m_strOperand);
    m_strAccumulator = m_strOperand;
    RecordOperator(op);
}

// RecordOperator: "=" keeps the pending operator, so a second "=" repeats it.
void CCalculator::RecordOperator(char op) {
    if (op == '=') {
        m_bAfterEquals = true;
        m_bEntering = false;
        return;
    }
    m_cPendingOp = op;
    m_bAfterEquals = false;
    m_bEntering = false;
}

std::string CCalculator::ModeToDecimal(const std::string& text) {
    switch (g_nCalcMode) {
        case CalcMode::SignedHex: return HexToDecimal(text, true);
        case CalcMode::UnsignedHex: return HexToDecimal(text, false);
        case CalcMode::Binary: return BinaryToDecimal(text);
        default: return text;
    }
}

std::string CCalculator::DecimalToMode(const std::string& decimal) {
    ConvertResult converted;
    switch (g_nCalcMode) {
        case CalcMode::SignedHex: converted = DecimalToHex(decimal, true); break;
        case CalcMode::UnsignedHex: converted = DecimalToHex(decimal, false); break;
        case CalcMode::Binary: converted = DecimalToBinary(decimal); break;
        default: return decimal;
    }
    if (converted.refused) ReportOverflow(decimal);
    return converted.text;
}

// The chain hands every result on as text; "inf" or "nan" would read back as a variable name
// (12345), so a non-finite result becomes 1e+100 or -1e+100 as the engine's own clamps do.
std::string CCalculator::EvalDecimal(const std::string& expression) {
    double value = 0;
    std::string text = CCategory::EvalToString(m_table.GetEngine(), expression, &value);
    if (std::isfinite(value)) return text;  // value stays 0 for an "ERROR %d" text
    return FormatG(std::signbit(value) ? -OUT_OF_RANGE_VALUE : OUT_OF_RANGE_VALUE);
}

// ApplyOperation: "-" and "/" compute target op source, every other operator source op target;
// in Decimal the engine evaluates L op (R), only the right operand in parentheses.
void CCalculator::ApplyOperation(char op, CEdit& target, CEdit& source, int guard) {
    if (source.GetDlgCtrlID() == kCalcDisplay) CheckDisplay();
    std::string s = source.GetWindowText();
    if (s.empty()) s = "0";
    if (target.GetDlgCtrlID() == kCalcDisplay) CheckDisplay();
    std::string t = target.GetWindowText();
    if (t.empty()) t = "0";
    if (IsIntegerMode(g_nCalcMode)) {
        s = ModeToDecimal(s);
        t = ModeToDecimal(t);
    }
    const bool targetFirst = op == '-' || op == '/';
    const std::string& left = targetFirst ? t : s;
    const std::string& right = targetFirst ? s : t;
    if (g_nCalcMode == CalcMode::Decimal) {
        std::string expression = left;
        expression += op;
        expression += '(';
        expression += right;
        expression += ')';
        m_strAccumulator = EvalDecimal(expression);
    } else {
        IntegerResult result = IntegerOperation(left, op, right, g_nCalcMode == CalcMode::SignedHex);
        m_strAccumulator = result.text;
        FinishIntegerOperation(left, right, result.status);
    }
    GuardedWrite(target, guard, m_strAccumulator);
}

// Operand check, result check, conversion back. Signed Hex shows every result from
// -2147483648 to 2147483647 and refuses the others by their exact value; Unsigned Hex and
// Binary show only results from 0 to 2147483647. Division by zero is refused like a result
// that fails the check, so the accumulator never holds a made-up number.
void CCalculator::FinishIntegerOperation(const std::string& left, const std::string& right, IntegerStatus status) {
    DecimalToMode(left);  // only the report matters: the operands themselves stay
    DecimalToMode(right);
    const bool outOfRange = g_nCalcMode == CalcMode::SignedHex ? status == IntegerStatus::Overflow
                                                         : FailsUnsignedRoundTrip(m_strAccumulator);
    bool failed = true;
    if (status == IntegerStatus::DivisionByZero)
        m_port.MessageBox(kDivisionByZeroMessage);
    else if (outOfRange)
        ReportOverflow(m_strAccumulator);
    else
        failed = false;
    if (failed) {
        m_port.MessageBeep(BeepKind::Stop);
        m_strAccumulator = "0";
        m_bEntering = false;
    }
    m_strAccumulator = DecimalToMode(m_strAccumulator);
}

// "+/-": Decimal toggles the sign of the number, or of its exponent once an "e" is keyed;
// Signed Hex negates in two's complement. The write is unguarded, as if typed.
void CCalculator::ChangeSign() {
    CheckDisplay();
    std::string t = m_editDisplay.GetWindowText();
    if (g_nCalcMode == CalcMode::Decimal) {
        std::string::size_type e = t.find('e');
        if (t.empty())
            t = "-";
        else if (e == std::string::npos)
            t = t[0] == '-' ? t.substr(1) : "-" + t;
        else if (e + 1 == t.size())
            t += '-';  // a negative exponent starts
        else
            t = t.substr(0, e + 1) + ToggleExponentSign(t.substr(e + 1));
        m_editDisplay.SetWindowText(t);
    } else if (g_nCalcMode == CalcMode::SignedHex) {
        m_editDisplay.SetWindowText(FormatX(0u - ReadHex32(t)));
    }
}
