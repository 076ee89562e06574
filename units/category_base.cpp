// Selections, change guards and the evaluation services of the category base: EvalToString, its
// quiet form for the live conversion, and the text that hands a result on with every digit.
#include "units/category_base.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/engine.h"
#include "engine/lexer.h"
#include "engine/number_format.h"

void CCategory::SetSelection(int32_t from, int32_t to) {
    if (from != -1) m_nFrom = from;
    if (to != -1) m_nTo = to;
}

void CCategory::SetChangeGuard(int index) {
    if (index >= 0 && index < kChangeGuardCount) m_bChangeGuards[index] = 1;
}

bool CCategory::TestAndClearChangeGuard(int index) {
    if (index < 0 || index >= kChangeGuardCount) return false;
    bool wasSet = m_bChangeGuards[index] != 0;
    m_bChangeGuards[index] = 0;
    return wasSet;
}

std::string CCategory::EvalToString(Engine& engine, const std::string& text, double* value) {
    double result = engine.EvalText(text);
    int error = engine.GetEngineError();
    if (error != 0) return "ERROR " + FormatD(error);
    if (value != nullptr) *value = result;
    return FormatG(result);
}

QuietResult CCategory::EvalQuietly(Engine& engine, const std::string& text) {
    QuietEvaluation evaluation = engine.EvalTextQuietly(text);
    QuietResult result;
    int error = engine.GetEngineError();
    if (error != 0) {
        result.outcome = EvalOutcome::EngineError;
        result.text = "ERROR " + FormatD(error);
    } else if (!evaluation.evaluated) {
        result.outcome = EvalOutcome::Unevaluable;
        result.why = std::move(evaluation.message);
    } else {
        result.outcome = EvalOutcome::Number;
        result.text = FormatG(evaluation.value);
        result.value = evaluation.value;
    }
    return result;
}

namespace {

// A value in decimal: its sign, its significant digits and the power of ten of the first.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// value correctly rounded to the given number of significant digits.
Decimal RoundedDecimal(double value, int precision) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf));  // [-]d[.ddd]e(+|-)dd
    size_t e = text.find('e');
    int magnitude = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), magnitude);
    Decimal decimal;
    decimal.negative = text[0] == '-';
    decimal.exponent = text[e + 1] == '-' ? -magnitude : magnitude;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') decimal.digits += c;
    return decimal;
}

// The decimal laid out as "%g" lays out six or more significant digits (so a value that six
// digits hold reads as the text shown for it), whatever the locale.
std::string LayOut(Decimal decimal, int precision) {
    std::string& digits = decimal.digits;
    const int exponent = decimal.exponent;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = decimal.negative ? "-" : "";
    if (exponent < -4 || exponent >= std::max(precision, 6)) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        if (magnitude < 100) out += '0';
        if (magnitude < 10) out += '0';
        out += FormatD(magnitude);
    } else if (exponent >= 0) {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() < whole) digits.append(whole - digits.size(), '0');
        out += digits.substr(0, whole);
        if (digits.size() > whole) out += "." + digits.substr(whole);
    } else {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

// value with the given number of significant digits, laid out as LayOut does.
std::string FormatSignificant(double value, int precision) { return LayOut(RoundedDecimal(value, precision), precision); }

// The value's digits to some precision rounded to fewer: the same digits as rounding the value
// itself, except where the digits cut off are exactly a half, which the value itself may lie on
// either side of. Those give no answer.
bool RoundFurther(const Decimal& longer, int precision, Decimal& out) {
    const std::string_view cut = std::string_view(longer.digits).substr(static_cast<size_t>(precision));
    const bool half = cut[0] == '5' && cut.find_first_not_of('0', 1) == std::string_view::npos;
    if (half) return false;
    out.negative = longer.negative;
    out.exponent = longer.exponent;
    out.digits.assign(longer.digits, 0, static_cast<size_t>(precision));
    if (cut[0] >= '5') {
        int i = precision - 1;
        for (; i >= 0 && out.digits[static_cast<size_t>(i)] == '9'; --i) out.digits[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
            ++out.digits[static_cast<size_t>(i)];
        } else {  // 9.99 to 10.0
            out.digits.insert(out.digits.begin(), '1');
            out.digits.pop_back();
            ++out.exponent;
        }
    }
    return true;
}

}  // namespace

// The engine's own reading decides: its reader is not correctly rounded for every literal, so the
// shortest correctly rounded digits may read back as a neighbour, and the value of a literal such
// as 6.626075e-34 has a shortest text of 16 digits that only the engine's reading shortens again.
//
// A whole evaluation for every precision tried costs more than building the window's constants
// list did otherwise. The engine's value of a signed literal is its number reader's, so between
// the out-of-range limits the reader alone passes over the precisions that cannot do, and one
// evaluation confirms the precision it stops at; the engine is left as that evaluation leaves it,
// as when each precision was evaluated in turn. Should the two ever differ, every precision is
// evaluated as before.
std::string CCategory::FullValueText(Engine& engine, double value) {
    if (!std::isfinite(value)) value = std::isinf(value) && value < 0 ? -OUT_OF_RANGE_VALUE : OUT_OF_RANGE_VALUE;
    constexpr int kMostDigits = 17;  // enough for any double
    const double magnitude = std::fabs(value);
    if (magnitude < 1e90 && (magnitude == 0 || magnitude > 1e-250)) {
        // The digits at every precision are rounded from one conversion to the most digits.
        const Decimal most = RoundedDecimal(value, kMostDigits);
        Decimal rounded;
        int precision = 1;
        std::string text;
        for (; precision < kMostDigits; ++precision) {
            text = RoundFurther(most, precision, rounded) ? LayOut(rounded, precision) : FormatSignificant(value, precision);
            const char* cursor = text.c_str();
            bool failed = false;
            const double read = ScanNumber(cursor, failed);
            if (!failed && *cursor == '\0' && read == value) break;
        }
        const bool found = precision < kMostDigits;
        if (!found) text = FormatSignificant(value, kMostDigits - 1);
        QuietEvaluation back = engine.EvalTextQuietly(text);
        if (back.evaluated && back.value == value) {
            if (found) return text;
        } else if (!found) {
            return FormatSignificant(value, kMostDigits);
        }
    }
    return FullValueTextByEvaluation(engine, value);
}

std::string CCategory::FullValueTextByEvaluation(Engine& engine, double value) {
    if (!std::isfinite(value)) value = std::isinf(value) && value < 0 ? -OUT_OF_RANGE_VALUE : OUT_OF_RANGE_VALUE;
    constexpr int kMostDigits = 17;  // enough for any double
    for (int precision = 1; precision < kMostDigits; ++precision) {
        std::string text = FormatSignificant(value, precision);
        QuietEvaluation back = engine.EvalTextQuietly(text);
        if (back.evaluated && back.value == value) return text;
    }
    return FormatSignificant(value, kMostDigits);
}
