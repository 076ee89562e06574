// Number text without the process locale: std::to_chars and std::from_chars only.
#include "engine/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "engine/engine.h"
#include "engine/lexer.h"

namespace {

std::string StripFraction(std::string_view digits) {
    // Trailing zeros and a trailing point go, as "%g" drops them.
    if (digits.find('.') == std::string_view::npos) return std::string(digits);
    size_t end = digits.size();
    while (end > 0 && digits[end - 1] == '0') --end;
    if (end > 0 && digits[end - 1] == '.') --end;
    return std::string(digits.substr(0, end));
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// from_chars leaves the value alone when it is out of range; strtod gives infinity for overflow and
// zero (or a subnormal) for underflow. The wider type settles most cases, the text the rest.
double OutOfRangeValue(const char* first, const char* last, std::chars_format format) {
    long double wide = 0;
    auto r = std::from_chars(first, last, wide, format);
    if (r.ec == std::errc()) return static_cast<double>(wide);
    bool hex = format == std::chars_format::hex;
    for (const char* p = first; p < last; ++p) {
        bool exponentMark = hex ? (*p == 'p' || *p == 'P') : (*p == 'e' || *p == 'E');
        if (exponentMark) return (p + 1 < last && p[1] == '-') ? 0.0 : HUGE_VAL;
    }
    for (const char* p = first; p < last && *p != '.'; ++p)
        if (*p != '0') return HUGE_VAL;
    return 0.0;
}

}  // namespace

std::string FormatG(double v) { return FormatG(v, 6); }

std::string FormatG(double v, int digits) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    digits = std::clamp(digits, 1, 17);
    char buf[64];
    auto sci = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    std::string_view text(buf, static_cast<size_t>(sci.ptr - buf));
    size_t e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    if (text[e + 1] == '-') exponent = -exponent;
    if (exponent < -4 || exponent >= digits) {
        std::string out = StripFraction(text.substr(0, e));
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 100) out += '0';
        if (magnitude < 10) out += '0';
        out += FormatD(magnitude);
        return out;
    }
    char fixed[64];
    auto f = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed, digits - 1 - exponent);
    return StripFraction(std::string_view(fixed, static_cast<size_t>(f.ptr - fixed)));
}

std::string FormatD(int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatU(uint32_t v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatX(uint32_t v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    for (char* p = buf; p < r.ptr; ++p)
        if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
    return std::string(buf, r.ptr);
}

bool ScanDouble(std::string_view text, double& out, size_t* consumed) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    while (p < end && IsCSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes its own minus sign, which must not be read a second time.
    if (p == end || *p == '+' || *p == '-') return false;

    double value = 0;
    const char* stop = nullptr;
    if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        (IsHexDigit(p[2]) || (p[2] == '.' && end - p >= 4 && IsHexDigit(p[3])))) {
        auto r = std::from_chars(p + 2, end, value, std::chars_format::hex);
        if (r.ec == std::errc::result_out_of_range)
            value = OutOfRangeValue(p + 2, r.ptr, std::chars_format::hex);
        if (r.ec == std::errc() || r.ec == std::errc::result_out_of_range) stop = r.ptr;
    }
    if (!stop) {
        auto r = std::from_chars(p, end, value, std::chars_format::general);
        if (r.ec == std::errc::invalid_argument) return false;
        if (r.ec == std::errc::result_out_of_range)
            value = OutOfRangeValue(p, r.ptr, std::chars_format::general);
        stop = r.ptr;
    }
    out = negative ? -value : value;
    if (consumed) *consumed = static_cast<size_t>(stop - begin);
    return true;
}

double FiniteValue(double value) {
    if (std::isnan(value)) return OUT_OF_RANGE_VALUE;
    if (std::isinf(value)) return value < 0 ? -OUT_OF_RANGE_VALUE : OUT_OF_RANGE_VALUE;
    return value;
}

std::string ValueText(double value, int digits) { return FormatG(FiniteValue(value), digits); }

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

// Whether the value lies at least a thousand units of its 17th significant digit away from its
// rounding to a precision: 50 ulps or more, far beyond what the engine's reader can be off by, so
// that the rounded text cannot read back as the value and need not be laid out and read.
class RoundingDistance {
public:
    explicit RoundingDistance(const Decimal& most) {
        // m_tail[p]: the digits from position p on as a number, in units of the last digit.
        uint64_t scale = 1;
        for (size_t p = most.digits.size(); p-- > 0;) {
            m_tail[p] = m_tail[p + 1] + static_cast<uint64_t>(most.digits[p] - '0') * scale;
            m_scale[p] = scale *= 10;
        }
        m_size = most.digits.size();
    }
    bool Far(int precision) const {
        const auto p = static_cast<size_t>(precision);
        if (p + 4 > m_size) return false;
        const uint64_t below = m_tail[p];
        return std::min(below, m_scale[p] - below) >= 1000;
    }

private:
    uint64_t m_tail[20] = {};
    uint64_t m_scale[20] = {};
    size_t m_size = 0;
};

}  // namespace

// The engine's own reading decides: its reader is not correctly rounded for every literal, so the
// shortest correctly rounded digits may read back as a neighbour, and the value of a literal such
// as 6.626075e-34 has a shortest text of 16 digits that only the engine's reading shortens again.
//
// The engine's value of a signed literal is its number reader's (ScanNumber, which the lexer reads
// every number with), so between the out-of-range limits the reader alone finds the precision; a
// test holds the result to evaluating every precision in turn over thousands of values. When no
// precision below 17 reads back, the engine is asked, as the slow way does.
std::string FullValueText(Engine& engine, double value) {
    value = FiniteValue(value);
    constexpr int kMostDigits = 17;  // enough for any double
    const double magnitude = std::fabs(value);
    if (magnitude < 1e90 && (magnitude == 0 || magnitude > 1e-250)) {
        // The digits at every precision are rounded from one conversion to the most digits.
        const Decimal most = RoundedDecimal(value, kMostDigits);
        const RoundingDistance distance(most);
        Decimal rounded;
        int precision = 1;
        std::string text;
        for (; precision < kMostDigits; ++precision) {
            if (distance.Far(precision)) continue;
            text = RoundFurther(most, precision, rounded) ? LayOut(rounded, precision) : FormatSignificant(value, precision);
            const char* cursor = text.c_str();
            bool failed = false;
            const double read = ScanNumber(cursor, failed);
            if (!failed && *cursor == '\0' && read == value) break;
        }
        if (precision < kMostDigits) return text;
        // No shorter text reads back: the 16 digits unless the engine reads even those as another
        // value, then the 17 that always do.
        text = FormatSignificant(value, kMostDigits - 1);
        QuietEvaluation back = engine.EvalTextQuietly(text);
        if (!back.evaluated || back.value != value) return FormatSignificant(value, kMostDigits);
    }
    return FullValueTextByEvaluation(engine, value);
}

std::string FullValueTextByEvaluation(Engine& engine, double value) {
    value = FiniteValue(value);
    constexpr int kMostDigits = 17;  // enough for any double
    for (int precision = 1; precision < kMostDigits; ++precision) {
        std::string text = FormatSignificant(value, precision);
        QuietEvaluation back = engine.EvalTextQuietly(text);
        if (back.evaluated && back.value == value) return text;
    }
    return FormatSignificant(value, kMostDigits);
}
