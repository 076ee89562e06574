// The category base's evaluation services: the quiet form the live conversion uses, and the text
// that hands a result on to the next evaluation with every digit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "panel_harness.h"
#include "engine/number_format.h"
#include "engine/text_evaluation.h"

namespace {

TEST(CategoryEval, QuietFormTellsNumberFromNoNumber) {
    const struct {
        const char* tag;
        const char* text;
        EvalOutcome outcome;
        const char* shown;
        const char* why;
    } rows[] = {
        {"number", "2*3", EvalOutcome::Number, "6", ""},
        {"clamped_number", "1/0", EvalOutcome::Number, "1e+100", ""},
        {"incomplete", "2*", EvalOutcome::Unevaluable, "", " parse tree build failed "},
        {"misplaced_comma", "(1, 2)", EvalOutcome::Unevaluable, "", " error in evaluating equation "},
    };
    EngineRecorder recorder;
    Engine engine(&recorder);
    for (const auto& row : rows) {
        QuietResult result = EvalQuietly(engine, row.text);
        EXPECT_EQ(result.outcome, row.outcome) << row.tag;
        EXPECT_EQ(result.text, row.shown) << row.tag;
        EXPECT_EQ(result.why, row.why) << row.tag;
    }
    EXPECT_TRUE(recorder.m_boxes.empty());
    EXPECT_TRUE(recorder.m_diagnostics.empty());
}

// The shortest text in the form of "%g" that the engine reads back as the same number.
TEST(CategoryEval, FullValueTextReadsBackAsTheSameNumber) {
    const struct {
        const char* tag;
        const char* expression;  // evaluated by the engine to give the value
        const char* text;
    } rows[] = {
        {"zero", "0", "0"},
        {"short_integer", "100", "100"},
        {"million_as_shown", "1e6", "1e+006"},
        {"more_digits_than_shown", "12345678", "12345678"},
        {"large_integer_stays_fixed", "2^40", "1099511627776"},
        {"long_value_in_exponent_form", "2^60", "1.152921504606847e+018"},
        {"repeating_fraction", "1/3", "0.3333333333333333"},
        {"negative", "-2.5", "-2.5"},
        {"small_fixed", "0.0001", "0.0001"},
        {"small_exponent", "1e-5", "1e-005"},
        {"literal_the_engine_rounds_its_own_way", "6.626075e-34", "6.626075e-034"},
        {"out_of_range_value", "1e100", "1e+100"},
    };
    Engine engine;
    for (const auto& row : rows) {
        double value = engine.EvalText(row.expression);
        std::string text = FullValueText(engine, value);
        EXPECT_EQ(text, row.text) << row.tag;
        EXPECT_EQ(engine.EvalText(text), value) << row.tag;
    }
    // "inf" or "nan" would read back as a name; the out-of-range value keeps the sign.
    EXPECT_EQ(FullValueText(engine, std::numeric_limits<double>::infinity()), "1e+100");
    EXPECT_EQ(FullValueText(engine, -std::numeric_limits<double>::infinity()), "-1e+100");
    EXPECT_EQ(FullValueText(engine, std::numeric_limits<double>::quiet_NaN()), "1e+100");
}

// The shortcut through the engine's number reader gives the text that evaluating every precision
// gives, and leaves the engine's result as that does: literals of every length and exponent as a catalogue
// writes them, results of arithmetic, arbitrary bit patterns, and the edges of the reader's range.
TEST(CategoryEval, FullValueTextIsTheTextThatEvaluatingEveryPrecisionFinds) {
    std::vector<double> values = {0.0, -0.0, 1e90, -1e90, 9.999999999999999e89, 1e-250, 1.0000000000000001e-250,
                                  9.99e-251, 1e99, 1e100, 1.5e100, 1e200, -1e300, 1e-300, 5e-324, 2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(), 6.626075e-34, 1.0 / 3, 0.1 + 0.2,
                                  // halves and carries at some precision
                                  0.125, 2.5, -9.5, 99.95, 999999.5, 0.9999999999, 9.999999999999999e22, 1.5e-5};
    std::mt19937_64 random(20261222);
    Engine literals;
    for (int i = 0; i < 5000; ++i) {  // a literal of 1 to 17 digits, read as the catalogue's are read
        std::string digits = std::to_string(random() % 9 + 1);
        for (int n = static_cast<int>(random() % 17); n > 0; --n) digits += static_cast<char>('0' + random() % 10);
        std::string literal = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(static_cast<int>(random() % 200) - 100);
        double value = literals.EvalText(literal);
        values.push_back(random() % 2 == 0 ? value : -value);
    }
    for (int i = 0; i < 400; ++i) {  // quotients and products, which rarely have short texts
        double a = static_cast<double>(random() % 100000 + 1), b = static_cast<double>(random() % 997 + 1);
        values.push_back(i % 2 == 0 ? a / b : a * b * 1e-7);
    }
    for (int i = 0; i < 400; ++i) {  // any finite double
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    // Every caller hands on a value an evaluation has just given: the quick engine evaluates the
    // value's text first, as a caller would have, and is then left as the slow way leaves its own.
    Engine quick, slow;
    for (double value : values) {
        SCOPED_TRACE(value);
        const std::string slowText = FullValueTextByEvaluation(slow, value);
        quick.EvalText(slowText);
        const std::string text = FullValueText(quick, value);
        EXPECT_EQ(text, slowText);
        EXPECT_EQ(quick.GetEngineError(), slow.GetEngineError());
        const double results[] = {quick.EngineResult(), slow.EngineResult()};
        EXPECT_EQ(std::memcmp(&results[0], &results[1], sizeof(double)), 0) << text;
    }
}

}  // namespace
