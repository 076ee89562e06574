// Typing into the display: each change is checked against the mode's characters, and once an
// "=" is typed the whole text is replayed as if its characters had been pressed as keys.
#include "calculator/calculator.h"

namespace {

// Replay tables: position p of a typed character is keypad button IDC_KEY_0 + p; the "?" positions
// are keys without a typed form. In the hex table positions 15 and up are the letters A-F.
constexpr std::string_view kDecimalReplayTable = "0123456789=+-*/??????.?e?";
constexpr std::string_view kHexReplayTable = "0123456789=+-*/ABCDEFabcdef";
constexpr size_t kFirstLetterPosition = 15;

// Whether character c stands in table at the position of key id.
constexpr bool KeyAt(std::string_view table, char c, int id) {
    return table.find(c) == static_cast<size_t>(id - IDC_KEY_0);
}

// The positions below the letters name the same keys in both tables, each within the keypad.
constexpr bool ReplayTablesMatchTheKeys() {
    for (const std::string_view table : {kDecimalReplayTable, kHexReplayTable}) {
        for (int digit = 0; digit < 10; ++digit)
            if (!KeyAt(table, static_cast<char>('0' + digit), IDC_KEY_0 + digit)) return false;
        if (!KeyAt(table, '=', IDC_KEY_EQUALS) || !KeyAt(table, '+', IDC_KEY_PLUS) || !KeyAt(table, '-', IDC_KEY_MINUS) ||
            !KeyAt(table, '*', IDC_KEY_TIMES) || !KeyAt(table, '/', IDC_KEY_DIVIDE))
            return false;
    }
    return KeyAt(kDecimalReplayTable, '.', IDC_KEY_POINT) && KeyAt(kDecimalReplayTable, 'e', IDC_KEY_EXPONENT) &&
           kDecimalReplayTable.size() == static_cast<size_t>(IDC_KEY_LAST - IDC_KEY_0 + 1) &&
           kHexReplayTable.substr(kFirstLetterPosition) == "ABCDEFabcdef";
}
static_assert(ReplayTablesMatchTheKeys(), "a replay table's positions must be its keys' distances from IDC_KEY_0");

bool IsEntryChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '.';
}

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void KeypadCalculator::OnDisplayChanged() {
    m_displayText.Update(m_editDisplay, m_calcMode);   // every change, our own writes too
    if (m_editDisplay.TestAndClearChangeGuard()) return;  // our own write
    // CheckDisplay, asked of the summary first: only a refusal reads the whole text.
    if (IsHexMode(m_calcMode) && m_displayText.HasOverlongHexRun(m_editDisplay)) CheckDisplay();

    if (IsIntegerMode(m_calcMode)) {
        // Flag every foreign character; the last one stays selected so the next key replaces it.
        for (int i : m_displayText.Refused()) {
            m_port.Beep(BeepKind::Stop);
            m_editDisplay.SelectText(i, i + 1);
            m_editDisplay.ScrollToCaret();
        }
    }

    // Return stands for the pending operator ("+" when none) and never for "=", so without an
    // "=" there is nothing to replay, and a key costs the same however long the text is.
    if (!m_displayText.HasEquals()) return;  // the display keeps the text as typed
    const std::string t = m_editDisplay.Text();
    std::string work;
    work.reserve(t.size());
    for (char c : t) {
        if (c == '\r')
            work += m_reg.m_pendingOperator != 0 ? m_reg.m_pendingOperator : '+';
        else if (c != '\n')
            work += c;
    }
    work.resize(work.find('=') + 1);
    m_editDisplay.GuardedSetText(work);
    ReplayFieldText(m_editDisplay);
}

void KeypadCalculator::OnOperandFieldChanged() {
    if (!m_editOperand.TestAndClearChangeGuard()) ReplayFieldText(m_editOperand);
}

void KeypadCalculator::OnMemoryFieldChanged() {
    if (!m_editMemory.TestAndClearChangeGuard()) ReplayFieldText(m_editMemory);
}

// ReplayFieldText: digits build the number, each operator completes the pending operation and
// clears the field, "=" leaves the accumulator in it. Characters without a key are skipped.
//
// A pasted text may be long. Where no overflow check can intervene (Decimal, Binary), a run of
// keyed characters is appended in one write, and the caret, which nothing reads meanwhile, is
// placed once before the next key: the outcome is that of one key per character, in linear
// rather than quadratic time.
void KeypadCalculator::ReplayFieldText(GuardedEdit& field) {
    if (field.Id() == IDC_DISPLAY) CheckDisplay();
    const std::string t = field.Text();
    if (t.empty()) return;
    field.GuardedSetText("");

    const bool integer = IsIntegerMode(m_calcMode);
    const bool hex = IsHexMode(m_calcMode);
    const std::string_view table = hex ? kHexReplayTable : kDecimalReplayTable;
    std::string run;  // keyed characters not yet appended
    int caret = -1;   // caret position not yet placed
    auto settle = [&] {
        AppendRunToEntry(run);
        run.clear();
        if (caret >= 0) {
            field.SelectText(caret, caret);
            field.ScrollToCaret();
            caret = -1;
        }
    };

    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        const std::string_view::size_type p = table.find(c);
        if (p == std::string_view::npos || c == '?') continue;
        const bool entry = IsEntryChar(c) || c == 'e';
        if (integer && p >= kFirstLetterPosition) {
            // A hex letter, in either case; in Binary "." and "e" are no keys at all.
            if (hex) {
                settle();
                OnFunctionKey(IDC_KEY_HEX_A + (ToUpper(c) - 'A'));
            }
        } else if (!hex && entry) {
            run += c;
        } else {
            settle();
            OnKeypad(IDC_KEY_0 + static_cast<int>(p));
        }
        caret = static_cast<int>(i + 1);
        if (entry) continue;

        // An operator or "=": the field shows the result after "=", nothing after an operator.
        settle();
        if (c == '=') {
            field.GuardedSetText(m_reg.m_accumulator);
            const int end = static_cast<int>(m_reg.m_accumulator.size());
            field.SelectText(end, end);
            field.ScrollToCaret();
        } else {
            field.GuardedSetText("");
        }
        m_reg.m_entering = false;
    }
    settle();
}
