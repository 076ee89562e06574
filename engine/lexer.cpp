// The lexer's number reader. Names run to the next delimiter, so operators such as ">" or "&"
// written straight after an operand become part of its name or tail; an expression simply ends at
// the first character that cannot follow an operand (NextToken, in the header).
#include "engine/lexer.h"

#include <cmath>
#include <cstdint>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Exact powers of ten; the library's pow is the fallback beyond them.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double PowerOfTen(int64_t n) {
    if (n >= 0 && n <= 22) return kPowersOfTen[n];
    return std::pow(10.0, static_cast<double>(n));
}

// Exponent digits beyond the 32-bit range saturate; the power of ten is infinite or zero long before.
int32_t AppendDigit(int32_t value, char digit) {
    int64_t next = int64_t{value} * 10 + (digit - '0');
    return next > INT32_MAX ? INT32_MAX : static_cast<int32_t>(next);
}

// The mantissa is every digit of the literal as one number, each digit added as V = V * 10 + d in
// doubles. Below 2^53 those steps are exact, so an integer gives the same value more cheaply; the
// doubles take over where rounding could begin.
class Mantissa {
public:
    void Append(char digit) {
        const unsigned d = static_cast<unsigned>(digit - '0');
        if (m_exact) {
            if (m_whole < kExactLimit) {
                m_whole = m_whole * 10 + d;
                return;
            }
            m_value = static_cast<double>(m_whole);
            m_exact = false;
        }
        m_value = m_value * 10 + d;
    }
    double Value() const { return m_exact ? static_cast<double>(m_whole) : m_value; }

private:
    static constexpr uint64_t kExactLimit = ((uint64_t{1} << 53) - 9) / 10;  // whole * 10 + 9 < 2^53
    uint64_t m_whole = 0;
    double m_value = 0;
    bool m_exact = true;
};

}  // namespace

double ScanNumber(const char*& cursor, bool& failed) {
    const char* p = cursor;
    double sign = 1;
    if (*p == '+') ++p;
    if (*p == '-') {
        ++p;
        sign = -1;
    }
    if (!IsDigit(*p) && *p != '.') {
        failed = true;
        return 0;
    }
    failed = false;
    double value = ScanNumberAt(p);
    cursor = p;
    return sign * value;
}

double ScanNumberAt(const char*& cursor) {
    const char* p = cursor;
    Mantissa mantissa;
    int64_t shift = 0;  // decimal places, moved by the fraction digits and the scale suffix
    while (IsDigit(*p)) mantissa.Append(*p++);
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            mantissa.Append(*p++);
            --shift;
        }
    }
    double value = mantissa.Value();
    int32_t exponent = 0;
    int64_t exponentSign = 1;
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
        ++p;
        if (*p == '+') ++p;
        if (*p == '-') {
            ++p;
            exponentSign = -1;
        }
        while (IsDigit(*p)) exponent = AppendDigit(exponent, *p++);
    }
    switch (Upper(*p)) {
        case 'T': shift += 12; ++p; break;
        case 'G': shift += 9; ++p; break;
        case 'K': shift += 3; ++p; break;
        case 'U': shift -= 6; ++p; break;
        case 'N': shift -= 9; ++p; break;
        case 'P': shift -= 12; ++p; break;
        case 'F': shift -= 15; ++p; break;
        case 'M':
            if (Upper(p[1]) == 'E' && Upper(p[2]) == 'G') {
                shift += 6;
                p += 3;
            } else if (Upper(p[1]) == 'I' && Upper(p[2]) == 'L') {
                shift -= 6;  // thousandths of an inch, in metres
                value *= 25.4;
                p += 3;
            } else {
                shift -= 3;
                ++p;
            }
            break;
        default: break;
    }
    cursor = SkipToDelimiter(p);
    int64_t power = exponentSign * exponent + shift;
    // Dividing by an exact power of ten keeps ordinary literals such as 2.54 correctly rounded.
    if (power < 0 && power >= -22) return value / PowerOfTen(-power);
    if (power == 0) return value;
    return value * PowerOfTen(power);
}
