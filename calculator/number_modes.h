// The calculator's four number modes as pure functions on texts: conversions between decimal,
// hexadecimal and base-2 notation, the 32-bit integer operation and the overflow tests. Nothing
// here touches a control; refusals come back as status values and the caller reports them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "resources/translation/translate.h"

// The calculator's number mode; its index is that of the mode radio (first radio IDC_MODE_FIRST).
enum class CalcMode : int {
    Decimal = 0,
    SignedHex = 1,
    UnsignedHex = 2,
    Binary = 3,
};
inline constexpr int kCalcModeCount = 4;
inline constexpr int ModeIndex(CalcMode mode) { return static_cast<int>(mode); }

inline bool IsIntegerMode(CalcMode mode) { return mode != CalcMode::Decimal; }
inline bool IsHexMode(CalcMode mode) { return mode == CalcMode::SignedHex || mode == CalcMode::UnsignedHex; }

// The calculator's messages, in one place, in English; they are shown translated.
// kOverflowMessage holds one %s for the value.
inline constexpr std::string_view kOverflowMessage = TrNoop("The value %s overflows the hex accumulator.");
inline constexpr std::string_view kDivisionByZeroMessage = TrNoop("Division by zero.");
std::string OverflowMessage(std::string_view value);  // translated, the value filled in
std::string DivisionByZeroMessage();  // translated

// A conversion that may refuse its input: on refusal text is "0" and the caller shows
// OverflowMessage of the input.
struct ConvertResult {
    std::string text;
    bool refused = false;
};

enum class IntegerStatus {
    Ok,
    DivisionByZero,  // "/" with a right operand of 0
    Overflow,        // signed arithmetic beyond -2147483648..2147483647; text is the exact result
};

struct IntegerResult {
    std::string text;  // the decimal result ("%d" or "%u" form); "0" unless Ok or Overflow
    IntegerStatus status = IntegerStatus::Ok;
};

// Hexadecimal text to decimal. Signed: a first character above "7" makes the text a two's
// complement number as wide as the text. Characters that are no hex digit count as 0 but keep
// their position; positions 8 and beyond add nothing (the hex accumulator has 32 bits).
std::string HexToDecimal(std::string_view text, bool isSigned);
// Decimal text (its leading number) to hexadecimal, uppercase. Refuses values above
// 2147483647, below -2147483648, negative values when not signed, and non-finite values.
// Signed: the shortest whole-digit two's complement text whose first digit tells the sign.
// An empty text gives an empty text.
ConvertResult DecimalToHex(std::string_view text, bool isSigned);
// Four bits per hex digit; the first digit written without leading zeros. Other characters
// are skipped.
std::string HexToBinary(std::string_view text);
// Only the first 32 characters count; the last counted one is bit 0, and each "1" sets its bit.
std::string BinaryToHex(std::string_view text);
std::string BinaryToDecimal(std::string_view text);
// HexToBinary of the signed DecimalToHex: two's complement for negative values.
ConvertResult DecimalToBinary(std::string_view text);

// One operation of an integer mode on decimal texts. signedArithmetic (Signed Hex) computes
// "+", "-", "*" and "/" exactly on the signed values (Overflow outside the signed 32-bit range)
// and reads the bitwise results as signed ("%d"); otherwise everything works on unsigned
// 32-bit values, wrapping, printed with "%u".
IntegerResult IntegerOperation(std::string_view left, char op, std::string_view right, bool signedArithmetic);

// True when more than 8 hexadecimal digits stand in a row anywhere in the text.
bool HasOverlongHexRun(std::string_view text);
// True when the decimal text is not its own unsigned 32-bit print form ("%u"); false for "".
bool FailsUnsignedRoundTrip(std::string_view text);

// Readers for the integer modes, as sscanf would read them but without the process locale:
// leading blanks, an optional sign that negates modulo 2^32, then the digits. Nothing readable
// gives 0. Digits beyond 64 bits saturate before the cut to 32 bits.
uint32_t ReadDecimal32(std::string_view text);
uint32_t ReadHex32(std::string_view text);
