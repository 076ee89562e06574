// The number formatter and reader against tables of "%g", "%d", "%u", "%X" and "%lf" behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/number_format.h"

namespace {

// The rows serve two tests: once with the default number of digits and once with 6 given
// explicitly.
struct FormatRow {
    const char* tag;
    double value;
    const char* expected;
};

// Fixed notation holds from 0.0001 up to six whole digits; beyond that the exponent form takes
// over, with at least three exponent digits. The choice is made after rounding: 999999.5 becomes
// 1000000, seven digits, and so prints as 1e+006. 500000500000 is exactly halfway between
// 5.00000e11 and 5.00001e11 and goes to the even digit. Negative zero keeps its sign, a NaN does
// not.
const FormatRow kFormatGRows[] = {
    {"zero", 0.0, "0"},
    {"negative_zero", -0.0, "-0"},
    {"one", 1.0, "1"},
    {"negative", -2.5, "-2.5"},
    {"half", 0.5, "0.5"},
    {"inch", 2.54, "2.54"},
    {"small_fixed_limit", 0.0001, "0.0001"},
    {"small_exponent", 1e-5, "1e-005"},
    {"negative_small_exponent", -1.5e-7, "-1.5e-007"},
    {"six_digits", 123456, "123456"},
    {"seven_digits_round", 1234567, "1.23457e+006"},
    {"rounds_up_to_exponent", 999999.5, "1e+006"},
    {"million", 1e6, "1e+006"},
    {"ten_billion", 1e10, "1e+010"},
    {"light_speed", 299792458, "2.99792e+008"},
    {"out_of_range_value", 1e100, "1e+100"},
    {"three_digit_negative_exponent", 4.64158883361278e-34, "4.64159e-034"},
    {"fraction_rounding", 37.77777777777778, "37.7778"},
    {"trailing_zeros_dropped", 12.5000001, "12.5"},
    {"exact_tie_rounds_to_even", 500000500000.0, "5e+011"},
    {"tiny_subnormal", 5e-324, "4.94066e-324"},
    {"max", std::numeric_limits<double>::max(), "1.79769e+308"},
    {"infinity", std::numeric_limits<double>::infinity(), "inf"},
    {"negative_infinity", -std::numeric_limits<double>::infinity(), "-inf"},
    {"nan", std::numeric_limits<double>::quiet_NaN(), "nan"},
    {"negative_nan", -std::numeric_limits<double>::quiet_NaN(), "nan"},
};

TEST(FormatG, MatchesPercentGWithThreeDigitExponent) {
    for (const FormatRow& row : kFormatGRows) EXPECT_EQ(FormatG(row.value), row.expected) << row.tag;
}

// More or fewer digits keep the style: the same exponent rule against the precision, three
// exponent digits, trailing zeros dropped.
TEST(FormatG, TakesItsNumberOfDigits) {
    const struct {
        const char* tag;
        double value;
        // These are significant digits, not decimal places, and they also set where the exponent
        // form begins: at 10, the ten-digit 5368709120 stays whole while the eleven-digit
        // 12345678901 does not. Values outside 1 to 17 are brought to the nearer limit.
        int digits;
        const char* expected;
    } rows[] = {
        {"kib_ten", 1000.0 / 1024, 10, "0.9765625"},
        {"gib_ten", 5.0 * 1024 * 1024 * 1024, 10, "5368709120"},
        {"gib_fifteen", 5.0 * 1024 * 1024 * 1024, 15, "5368709120"},
        {"boltzmann_ten", 1.380649e-23, 10, "1.380649e-023"},
        {"eleven_digits_at_ten", 12345678901.0, 10, "1.23456789e+010"},
        {"fifteen_digits", 0.1 + 0.2, 15, "0.3"},
        {"seventeen_digits", 0.1 + 0.2, 17, "0.30000000000000004"},
        {"one_digit", 2.54, 1, "3"},
        {"one_digit_exponent", 25.4, 1, "3e+001"},
        {"six_is_the_default", 299792458, 6, "2.99792e+008"},
        {"below_range_clamps_to_one", 2.54, 0, "3"},
        {"above_range_clamps_to_seventeen", 1.0 / 3, 40, "0.33333333333333331"},
    };
    for (const auto& row : rows) EXPECT_EQ(FormatG(row.value, row.digits), row.expected) << row.tag;
    // Giving 6 explicitly must match the default on every row of the first table.
    for (const FormatRow& row : kFormatGRows) EXPECT_EQ(FormatG(row.value, 6), row.expected) << row.tag;
}

TEST(FormatIntegers, DecimalUnsignedAndHex) {
    EXPECT_EQ(FormatD(0), "0");
    // Written as a difference because 2147483648 does not fit an int, so the smallest int cannot
    // be written as one negated int literal.
    EXPECT_EQ(FormatD(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatD(1234567), "1234567");  // no digit grouping, whatever the locale
    EXPECT_EQ(FormatU(4294967295u), "4294967295");
    EXPECT_EQ(FormatX(0xDEADBEEFu), "DEADBEEF");
    EXPECT_EQ(FormatX(0), "0");
}

struct ScanRow {
    const char* tag;
    const char* text;
    bool ok;
    double value;
    // Counted from the start of the text, leading blanks included: "  -2.5xyz" gives 2 + 4 = 6.
    size_t consumed;
};

// A scan takes the longest number it can and gives back the rest: "1e" consumes only the 1, "0x"
// only the 0. Overflow still succeeds, with an infinite value. A lone point fails here, whereas
// the expression lexer reads it as 0.
const ScanRow kScanRows[] = {
    {"plain", "2.5", true, 2.5, 3},
    {"leading_space_and_tail", "  -2.5xyz", true, -2.5, 6},
    {"plus_sign", "+7", true, 7, 2},
    {"exponent", "1e3", true, 1000, 3},
    {"exponent_without_digits", "1e", true, 1, 1},
    {"trailing_point", "5.", true, 5, 2},
    {"leading_point", ".25", true, 0.25, 3},
    {"hex_float", "0x1p4", true, 16, 5},
    {"hex_without_digits_reads_zero", "0x", true, 0, 1},
    {"comma_is_not_a_point", "1,5", true, 1, 1},
    {"overflow", "1e400", true, HUGE_VAL, 5},
    {"underflow", "1e-400", true, 0, 6},
    {"infinity", "-inf", true, -HUGE_VAL, 4},
    {"empty", "", false, 0, 0},
    {"letters", "abc", false, 0, 0},
    {"lone_point", ".", false, 0, 0},
    {"double_sign", "+-5", false, 0, 0},
};

TEST(ScanDouble, ReadsLikeScanfInTheCLocale) {
    for (const ScanRow& row : kScanRows) {
        // Neither this value nor the 999 below is expected by a row, so an output left unwritten
        // by a successful scan is noticed.
        double value = -12345;
        size_t consumed = 999;
        bool ok = ScanDouble(row.text, value, &consumed);
        ASSERT_EQ(ok, row.ok) << row.tag;
        // After a failure the two outputs are not checked, so the zeros in those rows are only
        // fillers.
        if (!ok) continue;
        EXPECT_EQ(value, row.value) << row.tag;
        EXPECT_EQ(consumed, row.consumed) << row.tag;
    }
    // NaN is kept out of the table because it compares unequal even to itself; the call also
    // leaves out the optional count.
    double nan = 0;
    EXPECT_TRUE(ScanDouble("nan", nan));
    EXPECT_TRUE(std::isnan(nan));
}

}  // namespace
