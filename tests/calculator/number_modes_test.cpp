// The number modes' pure functions: conversions, the 32-bit operation and the overflow tests.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "calculator/number_modes.h"

namespace {

// Checks the conversions between decimal, hex and binary text, the 32-bit integer operation and
// the tests on input text, by comparing returned strings, flags and statuses with literal
// expectations. Most tests are a local table and a loop over it; the tag names the failing row,
// and the EXPECT macros let the remaining rows run. One test instead chains the conversions and
// demands the starting number back. The tests share no data, and only the locale test changes
// process-wide state.
struct HexToDecimalCase {
    const char* tag;
    const char* text;
    bool isSigned;
    const char* expected;
};

// Signed reading takes its width from the text: a first digit of 8 or more makes the number
// negative, and n digits stand for 4n bits. So "F" is 15 - 16 = -1 and "80" is 128 - 256 = -128,
// while "0F" stays 15.
TEST(NumberModes, HexToDecimal) {
    // Only the last eight digits add value, so "123456789" reads as hex 23456789, which is
    // 591751049. An unreadable character adds 0 but holds its place: "1G" is 1 * 16 + 0. In "G1"
    // the first character still counts as a negative sign, so its weight of 128 comes off and only
    // the 1 is added, giving -127.
    const HexToDecimalCase cases[] = {
        {"signed F is minus one", "F", true, "-1"},
        {"signed 80 is minus 128", "80", true, "-128"},
        {"signed leading zero keeps positive", "0F", true, "15"},
        {"signed FFFFFFFB", "FFFFFFFB", true, "-5"},
        {"signed 8 is minus 8", "8", true, "-8"},
        {"signed 08", "08", true, "8"},
        {"signed largest", "7FFFFFFF", true, "2147483647"},
        {"signed smallest", "80000000", true, "-2147483648"},
        {"signed all ones", "FFFFFFFF", true, "-1"},
        {"unsigned all ones", "FFFFFFFF", false, "4294967295"},
        {"lower case digits", "ff", true, "-1"},
        {"empty is zero", "", true, "0"},
        {"foreign character keeps its position", "1G", false, "16"},
        {"foreign first character of a negative adds nothing", "G1", true, "-127"},
        {"ninth digit from the right adds nothing", "123456789", false, "591751049"},
        {"wide negative loses the sign weight", "FFFFFFFFF", true, "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(HexToDecimal(c.text, c.isSigned), c.expected) << c.tag;
}

// Serves the DecimalToBinary table as well, so a change to the fields or their order touches both.
struct DecimalToHexCase {
    const char* tag;
    const char* text;
    bool isSigned;
    const char* expected;
    // Tells a refusal from a real zero, since both give the text "0".
    bool refused;
};

// Fractions round down, not toward zero: 1.9 becomes 1, but -0.5 becomes -1 and so "F". The upper
// limit of 2147483647 holds for unsigned conversion too, which also refuses negative numbers.
TEST(NumberModes, DecimalToHex) {
    // Signed text must show its sign in the first digit. 8 is written "08" because "8" reads back
    // as -8, and -9 needs a second digit because one digit reaches down only to -8: "F7" is 247 -
    // 256. Empty input stays empty here, while HexToDecimal turns it into "0".
    const DecimalToHexCase cases[] = {
        {"fraction truncated", "1.9", false, "1", false},
        {"negative fraction rounds down", "-0.5", true, "F", false},
        {"smallest signed", "-2147483648", true, "80000000", false},
        {"too large", "3000000000", true, "0", true},
        {"just too large", "2147483648", false, "0", true},
        {"largest", "2147483647", false, "7FFFFFFF", false},
        {"minus one", "-1", true, "F", false},
        {"minus eight", "-8", true, "8", false},
        {"minus nine", "-9", true, "F7", false},
        {"minus sixteen", "-16", true, "F0", false},
        {"minus 129", "-129", true, "F7F", false},
        // A power of 16 widens by one digit more, or its text would read back as 16 times less.
        {"minus 256 keeps three digits", "-256", true, "F00", false},
        {"minus 257", "-257", true, "EFF", false},
        {"minus 255 keeps its zero digit", "-255", true, "F01", false},
        {"minus 65535", "-65535", true, "F0001", false},
        {"minus 17", "-17", true, "EF", false},
        {"minus 255.5 rounds down to minus 256", "-255.5", true, "F00", false},
        {"minus 4096", "-4096", true, "F000", false},
        {"minus 65536", "-65536", true, "F0000", false},
        {"minus 16 to the seventh", "-268435456", true, "F0000000", false},
        {"eight gets a leading zero", "8", true, "08", false},
        {"255 signed", "255", true, "0FF", false},
        {"255 unsigned", "255", false, "FF", false},
        {"zero", "0", true, "0", false},
        {"negative refused unsigned", "-5", false, "0", true},
        {"empty stays empty", "", true, "", false},
        {"nothing readable is zero", "abc", true, "0", false},
        {"leading number only", "12abc", false, "C", false},
        {"leading blanks", " 42", false, "2A", false},
        {"infinity refused", "inf", true, "0", true},
        {"nan refused", "nan", true, "0", true},
        {"typed huge exponent refused", "1e999", true, "0", true},
        {"engine exponent form", "1e+002", false, "64", false},
        {"tiny negative is minus one", "-1e-300", true, "F", false},
    };
    for (const auto& c : cases) {
        ConvertResult r = DecimalToHex(c.text, c.isSigned);
        EXPECT_EQ(r.text, c.expected) << c.tag;
        EXPECT_EQ(r.refused, c.refused) << c.tag;
    }
}

// Every negative value written in Signed Hex reads back as itself, the powers of 16 included.
TEST(NumberModes, SignedHexReadsBackEveryNegativeValue) {
    std::vector<int64_t> values;
    // Runs a little past -65536, so each text length from one to five digits is covered without
    // gaps.
    for (int64_t v = -70000; v < 0; ++v) values.push_back(v);
    // The last power is 16 to the seventh. The next multiplication gives 4294967296, which ends
    // the loop and needs the 64-bit type.
    for (int64_t power = 16; power <= 268435456; power *= 16)
        for (int64_t near : {power - 1, power, power + 1}) values.push_back(-near);
    // The bottom of the signed range, which the neighbours of the powers do not reach.
    values.push_back(-2147483647);
    values.push_back(-2147483648LL);
    for (int64_t v : values) {
        const std::string decimal = std::to_string(v);
        const ConvertResult hex = DecimalToHex(decimal, true);
        // ASSERT ends the test at the first bad value, where EXPECT could print tens of thousands
        // of failures.
        ASSERT_FALSE(hex.refused) << decimal;
        ASSERT_EQ(HexToDecimal(hex.text, true), decimal) << hex.text;
        // The same trip by way of binary. It works because a negative number's binary text fills
        // whole groups of four bits: -5 gives "1011", then "B", then -5 again.
        ASSERT_EQ(HexToDecimal(BinaryToHex(DecimalToBinary(decimal).text), true), decimal) << decimal;
    }
}

struct TextCase {
    const char* tag;
    const char* text;
    const char* expected;
};

// The first digit is written without leading zeros and each later one as four bits: "10" is "1"
// and "0000", and "0F" is "0" and "1111". Unlike in HexToDecimal, a foreign character takes no
// place at all, so "1-G1" equals "11".
TEST(NumberModes, HexToBinary) {
    const TextCase cases[] = {
        {"first digit without leading zeros", "0F", "01111"},
        {"empty", "", ""},
        {"one digit", "F", "1111"},
        {"zero digit after first", "10", "10000"},
        {"eight has four bits", "8", "1000"},
        {"lower case", "a5", "10100101"},
        {"foreign characters skipped", "1-G1", "10001"},
        {"no digit at all", "G", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HexToBinary(c.text), c.expected) << c.tag;
}

// Counts from the left: the first 32 characters matter and later ones are dropped, whereas
// HexToDecimal keeps the last eight digits. A character other than 1 still takes a place as 0, so
// "12" is binary 10.
TEST(NumberModes, BinaryToDecimalAndHex) {
    const struct {
        const char* tag;
        // Owns its text because some rows build theirs at run time; a pointer into such a
        // temporary would dangle.
        std::string text;
        const char* decimal;
        const char* hex;
    } cases[] = {
        {"33 ones count their first 32", std::string(33, '1'), "4294967295", "FFFFFFFF"},
        {"characters after the 32nd dropped", "1" + std::string(31, '0') + "01", "2147483648", "80000000"},
        {"empty", "", "0", "0"},
        {"eleven", "1011", "11", "B"},
        {"other characters count as 0", "12", "2", "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BinaryToDecimal(c.text), c.decimal) << c.tag;
        EXPECT_EQ(BinaryToHex(c.text), c.hex) << c.tag;
    }
}

// The binary follows the signed hex digit by digit: 8 is "08" and so "0" and "1000", and 255 is
// "0FF" and so a 0 before eight ones.
TEST(NumberModes, DecimalToBinary) {
    const DecimalToHexCase cases[] = {
        {"minus one", "-1", true, "1111", false},
        {"minus five", "-5", true, "1011", false},
        {"minus sixteen", "-16", true, "11110000", false},
        {"minus 256", "-256", true, "111100000000", false},
        {"minus 4096", "-4096", true, "1111000000000000", false},
        {"minus 65536", "-65536", true, "11110000000000000000", false},
        {"smallest signed", "-2147483648", true, "10000000000000000000000000000000", false},
        {"eight keeps a leading zero", "8", true, "01000", false},
        {"255", "255", true, "011111111", false},
        {"refused", "3000000000", true, "0", true},
        {"empty", "", true, "", false},
    };
    for (const auto& c : cases) {
        // There is no unsigned form to choose, so the row's isSigned is not passed on.
        ConvertResult r = DecimalToBinary(c.text);
        EXPECT_EQ(r.text, c.expected) << c.tag;
        EXPECT_EQ(r.refused, c.refused) << c.tag;
    }
}

struct OperationCase {
    const char* tag;
    const char* left;
    char op;
    const char* right;
    bool signedArithmetic;
    // With Overflow this is the exact result, which needs more than 32 bits; with DivisionByZero
    // it is "0".
    const char* expected;
    IntegerStatus status;
};

// Signed arithmetic reports Overflow, while unsigned arithmetic wraps with status Ok: 4294967295 +
// 1 is 0.
TEST(NumberModes, IntegerOperation) {
    using S = IntegerStatus;
    // '!' and the shifts work on the left operand alone, and a shift moves one place although its
    // right operand is "0". Shifting right fills with zero even when signed: -2 is FFFFFFFE, which
    // becomes 7FFFFFFF, or 2147483647. An unknown operator gives "0" with status Ok.
    const OperationCase cases[] = {
        {"signed add", "-1", '+', "3", true, "2", S::Ok},
        {"signed subtract", "3", '-', "5", true, "-2", S::Ok},
        {"signed smallest reached", "-2147483647", '-', "1", true, "-2147483648", S::Ok},
        {"signed largest reached", "2147483646", '+', "1", true, "2147483647", S::Ok},
        // Beyond 32 bits the exact result is kept for the refusal, never the wrapped one.
        {"signed add beyond the range is exact", "2147483647", '+', "1", true, "2147483648", S::Overflow},
        {"signed subtract beyond the range is exact", "-2147483648", '-', "1", true, "-2147483649", S::Overflow},
        {"signed multiply beyond 32 bits is exact", "65536", '*', "65536", true, "4294967296", S::Overflow},
        {"signed largest product", "-2147483648", '*', "-2147483648", true, "4611686018427387904", S::Overflow},
        {"signed negative product", "-65536", '*', "32768", true, "-2147483648", S::Ok},
        {"signed divide truncates toward zero", "-7", '/', "2", true, "-3", S::Ok},
        {"signed smallest by minus one", "-2147483648", '/', "-1", true, "2147483648", S::Overflow},
        {"signed divide by zero", "5", '/', "0", true, "0", S::DivisionByZero},
        // Bitwise results are the 32-bit pattern read as signed.
        {"signed not of minus one", "-1", '!', "0", true, "0", S::Ok},
        {"signed not of zero", "0", '!', "0", true, "-1", S::Ok},
        {"signed shift into the sign bit", "1073741824", '<', "0", true, "-2147483648", S::Ok},
        {"signed shift right zero fills", "-2", '>', "0", true, "2147483647", S::Ok},
        {"signed and of negatives", "-4", '&', "-3", true, "-4", S::Ok},
        {"unsigned add wraps", "4294967295", '+', "1", false, "0", S::Ok},
        {"unsigned subtract wraps", "1", '-', "2", false, "4294967295", S::Ok},
        {"unsigned minus sign negates", "-1", '+', "0", false, "4294967295", S::Ok},
        {"unsigned divide", "7", '/', "2", false, "3", S::Ok},
        {"unsigned divide by zero", "4294967295", '/', "0", false, "0", S::DivisionByZero},
        {"unsigned smallest by minus one is plain", "2147483648", '/', "4294967295", false, "0", S::Ok},
        {"and", "6", '&', "3", false, "2", S::Ok},
        {"or", "12", '|', "3", false, "15", S::Ok},
        {"xor", "12", '^', "10", false, "6", S::Ok},
        {"not of zero", "0", '!', "123", false, "4294967295", S::Ok},
        {"shift left", "1073741824", '<', "0", false, "2147483648", S::Ok},
        {"shift left drops the top bit", "2147483648", '<', "0", false, "0", S::Ok},
        {"shift right zero fills", "4294967295", '>', "0", false, "2147483647", S::Ok},
        {"unknown operator", "5", '%', "3", false, "0", S::Ok},
        {"nothing readable is zero", "abc", '+', "2", false, "2", S::Ok},
    };
    for (const auto& c : cases) {
        IntegerResult r = IntegerOperation(c.left, c.op, c.right, c.signedArithmetic);
        EXPECT_EQ(r.text, c.expected) << c.tag;
        EXPECT_EQ(r.status, c.status) << c.tag;
    }
}

// The limit of eight applies to each unbroken run, not to the whole text: "12345+1234+12345" has
// 14 digits but no run above five.
TEST(NumberModes, HasOverlongHexRun) {
    const struct {
        const char* tag;
        const char* text;
        bool expected;
    } cases[] = {
        {"nine digits", "123456789", true},
        {"runs split by operators", "12345+1234+12345", false},
        {"eight digits", "12345678", false},
        {"empty", "", false},
        {"run at the end", "x+ABCDEF012", true},
        {"letters in either case", "abcdefABC", true},
        {"split by a foreign letter", "12345678G12345678", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasOverlongHexRun(c.text), c.expected) << c.tag;
}

// True when the text is not the plain spelling of an unsigned 32-bit number. "007" fails although
// its value fits, because 7 is written back without the zeros; empty text is let through.
TEST(NumberModes, FailsUnsignedRoundTrip) {
    const struct {
        const char* tag;
        const char* text;
        bool expected;
    } cases[] = {
        {"empty", "", false},
        {"zero", "0", false},
        {"largest", "4294967295", false},
        {"above the signed range", "2147483648", false},
        {"negative", "-1", true},
        {"beyond 32 bits", "4294967296", true},
        {"leading zeros", "007", true},
    };
    for (const auto& c : cases) EXPECT_EQ(FailsUnsignedRoundTrip(c.text), c.expected) << c.tag;
}

TEST(NumberModes, OverflowMessageNamesTheValue) {
    EXPECT_EQ(OverflowMessage("-2"), "The value -2 overflows the hex accumulator.");
}

// Decimal points and number reading must not follow the user's locale.
TEST(NumberModes, IgnoresTheProcessLocale) {
    // A null return leaves the locale unchanged, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    EXPECT_EQ(DecimalToHex("2.5", true).text, "2");
    // German uses a decimal comma, so a reader that followed the locale would stop at the point,
    // see -0 and give "0" instead of "F".
    EXPECT_EQ(DecimalToHex("-0.5", true).text, "F");
    // The locale belongs to the whole process, so later tests would inherit it. The checks above
    // are EXPECT, not ASSERT, so that a failure still reaches this line.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
