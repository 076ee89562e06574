// Number text without the process locale: std::to_chars and std::from_chars only.
#include "engine/number_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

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

std::string FormatG(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    auto sci = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 5);
    std::string_view text(buf, static_cast<size_t>(sci.ptr - buf));
    size_t e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    if (text[e + 1] == '-') exponent = -exponent;
    if (exponent < -4 || exponent >= 6) {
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
    auto f = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed, 5 - exponent);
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
