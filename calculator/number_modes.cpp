// Conversions and 32-bit arithmetic of the integer modes. All integer work is done in uint32_t,
// so wrapping is defined; a value becomes signed only to be printed.
#include "calculator/number_modes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/byte_set.h"
#include "engine/number_format.h"

namespace {

// 0-15 for a hexadecimal digit in either case, -1 for anything else.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// White space, a sign, then digits of the base; the magnitude saturates at 64 bits.
uint32_t ReadInteger32(std::string_view text, int base) {
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    uint64_t magnitude = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, magnitude, base);
    if (end == first) return 0;
    if (error == std::errc::result_out_of_range) magnitude = std::numeric_limits<uint64_t>::max();
    uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

// The leading number of a decimal text, as "%lf" reads it; 0 when nothing is readable.
double ReadLeadingDouble(std::string_view text) {
    double value = 0;
    if (!ScanDouble(text, value)) return 0;
    return value;
}

uint32_t BinaryValue(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), 32);
    uint32_t value = 0;
    for (size_t i = 0; i < n; ++i)
        if (text[i] == '1') value |= uint32_t{1} << (n - 1 - i);
    return value;
}

}  // namespace

std::string OverflowMessage(std::string_view value) {
    std::string message(Tr(kOverflowMessage.data()));
    const std::string::size_type at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, value);
    return message;
}

std::string DivisionByZeroMessage() { return Tr(kDivisionByZeroMessage.data()); }

uint32_t ReadDecimal32(std::string_view text) { return ReadInteger32(text, 10); }
uint32_t ReadHex32(std::string_view text) { return ReadInteger32(text, 16); }

std::string HexToDecimal(std::string_view text, bool isSigned) {
    const size_t n = text.size();
    if (n == 0) return "0";
    const bool negative = isSigned && static_cast<unsigned char>(text[0]) > '7';
    uint32_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t position = n - 1 - i;
        if (position >= 8) continue;  // 16^8 and above vanish modulo 2^32
        int value = HexDigitValue(text[i]);
        uint32_t digit = value < 0 ? 0 : static_cast<uint32_t>(value);
        if (i == 0 && negative) digit = value >= 8 ? static_cast<uint32_t>(value - 8) : 0;
        total += digit << (4 * position);
    }
    if (negative) {
        // The sign bit's weight, 2^(4n-1), is 0 modulo 2^32 once the text is wider than 8 digits.
        const size_t signBit = 4 * n - 1;
        if (signBit < 32) total -= uint32_t{1} << signBit;
        return FormatD(static_cast<int32_t>(total));
    }
    return FormatU(total);
}

ConvertResult DecimalToHex(std::string_view text, bool isSigned) {
    if (text.empty()) return {};
    const double x = ReadLeadingDouble(text);
    // NaN fails every comparison, so finiteness is tested on its own.
    if (!std::isfinite(x) || x > 2147483647.0 || x < -2147483648.0 || (x < 0 && !isSigned)) return {"0", true};
    const bool negative = x < 0;
    // Rounding down first and then adding 16^k gives the same digits as adding 16^k to the
    // double and truncating, without the rounding of tiny negative fractions up to 16^k.
    int64_t value = static_cast<int64_t>(std::floor(x));
    size_t width = 0;  // a negative value is written in k whole digits, leading zeros kept
    if (negative) {
        // 16^k for the smallest k with value > -16^k (k is at most 8): -16^k itself needs the
        // digit above, or "F0" for -256 would read back as -16.
        int64_t span = 16;
        width = 1;
        while (value <= -span) {
            span *= 16;
            ++width;
        }
        value += span;
    }
    std::string digits = FormatX(static_cast<uint32_t>(value));
    // -255 is 01 in two digits, so F01; without its zero, F1 would read back as -15.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    if (isSigned) {
        const int first = HexDigitValue(digits[0]);
        if (!negative && first >= 8) digits.insert(0, "0");
        if (negative && first < 8) digits.insert(0, "F");
    }
    return {digits, false};
}

std::string HexToBinary(std::string_view text) {
    static constexpr const char* kFirstDigit[16] = {"0",    "1",    "10",   "11",   "100",  "101",  "110",  "111",
                                                    "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
    std::string bits;
    for (char c : text) {
        const int value = HexDigitValue(c);
        if (value < 0) continue;
        if (bits.empty()) {
            bits = kFirstDigit[value];
            continue;
        }
        for (int bit = 3; bit >= 0; --bit) bits += ((value >> bit) & 1) ? '1' : '0';
    }
    return bits;
}

std::string BinaryToHex(std::string_view text) { return FormatX(BinaryValue(text)); }
std::string BinaryToDecimal(std::string_view text) { return FormatU(BinaryValue(text)); }

ConvertResult DecimalToBinary(std::string_view text) {
    ConvertResult hex = DecimalToHex(text, true);
    return {HexToBinary(hex.text), hex.refused};
}

// Signed Hex: "+", "-", "*", "/" exactly on the signed values, so that a result beyond 32 bits
// is reported as what it is rather than wrapped; the bitwise operators work on the pattern,
// which is then read as a signed value. Everything else: unsigned 32-bit values, shifts by one
// bit, unknown ops 0.
IntegerResult IntegerOperation(std::string_view left, char op, std::string_view right, bool signedArithmetic) {
    const uint32_t l = ReadDecimal32(left);
    const uint32_t r = ReadDecimal32(right);
    const bool arithmetic = op == '+' || op == '-' || op == '*' || op == '/';
    if (op == '/' && r == 0) return {"0", IntegerStatus::DivisionByZero};
    if (signedArithmetic && arithmetic) {
        // Two 32-bit operands: every sum, difference, product and quotient fits in 64 bits.
        const int64_t a = static_cast<int32_t>(l);
        const int64_t b = static_cast<int32_t>(r);
        int64_t exact = 0;
        switch (op) {
            case '+': exact = a + b; break;
            case '-': exact = a - b; break;
            case '*': exact = a * b; break;
            default: exact = a / b; break;  // truncates toward zero; -2147483648 / -1 is 2147483648
        }
        const bool fits = exact >= std::numeric_limits<int32_t>::min() && exact <= std::numeric_limits<int32_t>::max();
        return {FormatD(exact), fits ? IntegerStatus::Ok : IntegerStatus::Overflow};
    }
    uint32_t result = 0;
    switch (op) {
        case '+': result = l + r; break;
        case '-': result = l - r; break;
        case '*': result = l * r; break;
        case '/': result = l / r; break;
        case '&': result = l & r; break;
        case '|': result = l | r; break;
        case '^': result = l ^ r; break;
        case '!': result = ~l; break;
        case '<': result = l << 1; break;
        case '>': result = l >> 1; break;
        default: result = 0; break;
    }
    if (signedArithmetic) return {FormatD(static_cast<int32_t>(result)), IntegerStatus::Ok};
    return {FormatU(result), IntegerStatus::Ok};
}

// Runs on every change of the display in the hex modes, so on every keystroke: a table lookup
// per character keeps a long typed text from crawling.
bool HasOverlongHexRun(std::string_view text) {
    static constexpr ByteSet kHexDigits = ByteSet::Where([](char c) { return HexDigitValue(c) >= 0; });
    size_t run = 0;
    for (char c : text) {
        run = kHexDigits.Contains(c) ? run + 1 : 0;
        if (run > 8) return true;
    }
    return false;
}

bool FailsUnsignedRoundTrip(std::string_view text) {
    if (text.empty()) return false;
    return FormatU(ReadDecimal32(text)) != text;
}
