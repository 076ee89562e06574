// The converter by itself: a category parsed from a catalogue body, two unit positions, a value
// text and an engine in; the text shown, the full value and why no number came out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "units/catalogue.h"
#include "units/converter.h"

namespace {

class BoxCounter : public EngineSink {
public:
    void ShowPlainMessage(std::string_view, std::string_view) override { ++m_boxes; }
    void Diagnostic(std::string_view) override { ++m_lines; }
    void StandardOutput(std::string_view) override { ++m_lines; }
    int m_boxes = 0;
    int m_lines = 0;
};

// Positions: mm 0, cm 1, inch 2, mile 3, third 4.
constexpr const char* kLengths = "mm=.1;cm=1;*inch=2.54;mile=160934.4;third=1/3;";
// Positions: C 0, F 1, K 2, gap 3 (no piece for F or K), bare 4 (a piece without "#").
constexpr const char* kTemperatures =
    "C=1:#,   2:5/9*(#-32),   3:#-273.15,;F=1:#*9/5+32,   2:#,   3:(#-273.15)*9/5+32,;K=1:#+273.15,   2:5/9*(#-32)+273.15,   3:#,;"
    "gap=1:#,;bare=1:7,   2:7,   3:7,";

struct Row {
    const char* tag;
    int32_t kind;
    int32_t source;
    int32_t target;
    const char* text;
    Occasion occasion;
    int digits;
    const char* shown;
    bool stores;
    bool hasValue;
    double value;     // the full value, when hasValue
    const char* why;
};

TEST(Converter, ConvertsByKindAndSaysWhyNothingCameOut) {
    const Occasion typed = Occasion::Typed, picked = Occasion::UnitPicked;
    const Row rows[] = {
        // By factor: x * factor(source) / factor(target), only the result cut to its digits.
        {"factor", FactorUnits, 2, 1, "1", typed, 6, "2.54", true, true, 2.54, ""},
        {"factor_leading_point", FactorUnits, 0, 1, "1", typed, 6, "0.1", true, true, 0.1, ""},
        {"factor_full_value_beyond_digits", FactorUnits, 3, 1, "1", typed, 6, "160934", true, true, 160934.4, ""},
        {"factor_full_value_of_a_fraction", FactorUnits, 1, 4, "1", typed, 6, "3", true, true, 3.0, ""},
        {"factor_repeating_fraction", FactorUnits, 4, 1, "1", typed, 6, "0.333333", true, true, 1.0 / 3, ""},
        {"factor_more_digits", FactorUnits, 4, 1, "1", typed, 10, "0.3333333333", true, true, 1.0 / 3, ""},
        {"factor_expression_evaluated_first", FactorUnits, 2, 1, "2+3", typed, 6, "12.7", true, true, 12.7, ""},
        {"factor_out_of_range_is_a_number", FactorUnits, 2, 1, "1/0", typed, 6, "2.54e+100", true, true, 2.54e100, ""},
        // By formula: the target's piece for the source, the text bracketed in place of "#".
        {"formula", FormulaUnits, 1, 0, "212", typed, 6, "100", true, true, 100.0, ""},
        {"formula_brackets_a_sum", FormulaUnits, 0, 1, "2+3", typed, 6, "41", true, true, 41.0, ""},
        {"formula_brackets_a_negative", FormulaUnits, 0, 1, "-40", typed, 6, "-40", true, true, -40.0, ""},
        {"formula_bracketed_piece", FormulaUnits, 2, 1, "0", typed, 6, "-459.67", true, true, -459.67, ""},
        {"formula_full_value", FormulaUnits, 1, 0, "100", typed, 6, "37.7778", true, true, 5.0 / 9 * 68, ""},
        {"formula_piece_missing", FormulaUnits, 1, 3, "5", typed, 6, "ERROR: not found", false, false, 0, ""},
        {"formula_piece_without_hash", FormulaUnits, 0, 4, "5", typed, 6, "ERROR: not found", false, false, 0, ""},
        // Failures: no number, and the engine message that was held back.
        {"factor_unparsable", FactorUnits, 2, 1, "2*", typed, 6, "", false, false, 0, " parse tree build failed "},
        // A formula target stores the empty text where a factor target keeps its own.
        {"formula_unparsable", FormulaUnits, 0, 1, "2+", typed, 6, "", true, false, 0, " parse tree build failed "},
        {"misplaced_comma", FactorUnits, 2, 1, "(1, 2)", typed, 6, "", false, false, 0,
         " error in evaluating equation "},
        {"factor_no_digit_keeps_target", FactorUnits, 2, 1, "abc", typed, 6, "", false, false, 0, ""},
        {"formula_no_digit_stores_empty", FormulaUnits, 0, 1, "abc", typed, 6, "", true, false, 0, ""},
        // What brought the text: typed across the same unit it mirrors unevaluated, an empty one
        // empties the target; on a unit pick even the same unit converts.
        {"typed_same_unit_mirrors", FactorUnits, 1, 1, "2*3", typed, 6, "2*3", true, false, 0, ""},
        {"typed_empty_empties", FactorUnits, 2, 1, "", typed, 6, "", false, false, 0, ""},
        {"typed_reads_its_first_line", FactorUnits, 2, 1, "2\r\n3", typed, 6, "5.08", true, true, 5.08, ""},
        {"typed_same_unit_mirrors_its_first_line", FactorUnits, 1, 1, "2*3\n4", typed, 6, "2*3", true, false, 0, ""},
        {"picked_same_unit_converts", FactorUnits, 1, 1, "2*3", picked, 6, "6", true, true, 6.0, ""},
        {"picked_same_unit_by_formula", FormulaUnits, 0, 0, "2+3", picked, 6, "5", true, true, 5.0, ""},
        // A position that names no unit hands the text across.
        {"no_such_unit", FactorUnits, 2, 9, "2*3", picked, 6, "2*3", true, false, 0, ""},
    };
    for (const Row& row : rows) {
        std::unique_ptr<Category> parsed;
        ASSERT_TRUE(ParseUnitCategory(row.kind == FactorUnits ? kLengths : kTemperatures, parsed, row.kind)) << row.tag;
        const auto& units = static_cast<const UnitCategory&>(*parsed);
        BoxCounter sink;
        Engine engine(&sink);
        const Conversion conversion =
            ConvertValue(engine, units, row.source, row.target, row.text, row.occasion, row.digits);
        EXPECT_EQ(conversion.text, row.shown) << row.tag;
        EXPECT_EQ(conversion.stores, row.stores) << row.tag;
        EXPECT_EQ(conversion.hasValue, row.hasValue) << row.tag;
        if (row.hasValue) EXPECT_DOUBLE_EQ(conversion.value, row.value) << row.tag;
        EXPECT_EQ(conversion.why, row.why) << row.tag;
        EXPECT_EQ(sink.m_boxes, 0) << row.tag;
        EXPECT_EQ(sink.m_lines, 0) << row.tag;
    }
}

}  // namespace
