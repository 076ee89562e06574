// The category base's evaluation services: the quiet form the live conversion uses, and the text
// that hands a result on to the next evaluation with every digit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "panel_harness.h"
#include "units/category_base.h"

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
    CEngineRecorder recorder;
    Engine engine(&recorder);
    for (const auto& row : rows) {
        QuietResult result = CCategory::EvalQuietly(engine, row.text);
        EXPECT_EQ(result.outcome, row.outcome) << row.tag;
        EXPECT_EQ(result.text, row.shown) << row.tag;
        EXPECT_EQ(result.why, row.why) << row.tag;
    }
    EXPECT_TRUE(recorder.m_aBoxes.empty());
    EXPECT_TRUE(recorder.m_aDiagnostics.empty());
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
        std::string text = CCategory::FullValueText(engine, value);
        EXPECT_EQ(text, row.text) << row.tag;
        EXPECT_EQ(engine.EvalText(text), value) << row.tag;
    }
    // "inf" or "nan" would read back as a name; the out-of-range value keeps the sign.
    EXPECT_EQ(CCategory::FullValueText(engine, std::numeric_limits<double>::infinity()), "1e+100");
    EXPECT_EQ(CCategory::FullValueText(engine, -std::numeric_limits<double>::infinity()), "-1e+100");
    EXPECT_EQ(CCategory::FullValueText(engine, std::numeric_limits<double>::quiet_NaN()), "1e+100");
}

}  // namespace
