// The units panel as a user meets it: picking categories and units, typing values on either
// side, renaming units and constants, and what each category keeps while another is shown.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/number_format.h"
#include "panel_harness.h"
#include "tests/support/test_heap.h"
#include "units/converter.h"

namespace {

using Strings = std::vector<std::string>;

const Strings kDistanceUnits = {"mm", "cm", "m", "km", "inch", "foot", "yard", "mile"};

class UnitsPanelTest : public ::testing::Test {
protected:
    UnitsPanelTest() : panel(FixturePath("panel_categories.dat")) { panel.Create(); }
    PanelHarness panel;
};

struct ConversionRow {
    const char* tag;
    const char* category;
    const char* from;
    const char* to;
    int side;           // 0: typed into 1003, 1: into 1004
    bool paste;         // one change instead of keystrokes (no half-typed expressions)
    const char* typed;
    const char* fromText;
    const char* toText;
};

TEST_F(UnitsPanelTest, TypedValueConvertsToTheOtherSide) {
    const ConversionRow rows[] = {
        {"mile_to_km", "Distance", "mile", "km", 0, false, "1", "1", "1.60934"},
        {"fahrenheit_to_celsius", "Temperature", "Fahrenheit", "Celsius", 0, false, "100", "100", "37.7778"},
        {"kelvin_to_fahrenheit", "Temperature", "Kelvin", "Fahrenheit", 0, false, "0", "0", "-459.67"},
        {"to_side_formula", "Temperature", "Fahrenheit", "Celsius", 1, false, "100", "212", "100"},
        {"formula_brackets_typed_expression", "Temperature", "Celsius", "Fahrenheit", 0, true, "2+3", "2+3", "41"},
        {"factor_evaluates_source_first", "Distance", "inch", "cm", 0, true, "2+3", "2+3", "12.7"},
        {"to_side_factor", "Distance", "inch", "cm", 1, false, "254", "100", "254"},
        {"leading_point_factor", "Distance", "mm", "cm", 0, false, "1", "1", "0.1"},
        {"intermediates_keep_every_digit", "Distance", "mile", "foot", 0, false, "1", "1", "5280"},
        {"out_of_range_literal_carried_clamped", "Distance", "mile", "km", 0, true, "1e400", "1e400", "1.60934e+100"},
        {"negative_out_of_range_literal", "Distance", "mile", "km", 0, true, "-1e400", "-1e400", "-1.60934e+100"},
        {"division_by_zero_is_a_number", "Distance", "inch", "cm", 0, true, "1/0", "1/0", "2.54e+100"},
        {"same_unit_mirrors_unevaluated", "Distance", "inch", "inch", 0, true, "2*3", "2*3", "2*3"},
        {"same_unit_mirrors_to_from_side", "Distance", "cm", "cm", 1, false, "12", "12", "12"},
        {"no_digit_empties_factor_side", "Distance", "inch", "cm", 0, false, "abc", "abc", ""},
        {"no_digit_empties_formula_side", "Temperature", "Celsius", "Kelvin", 0, false, "abc", "abc", ""},
        {"working_formula_piece", "Odd", "a", "b", 0, false, "5", "5", "10"},
        {"formula_piece_missing", "Odd", "b", "a", 0, false, "5", "5", "ERROR: not found"},
        {"formula_piece_without_comma", "Odd", "c", "b", 0, false, "5", "5", "ERROR: not found"},
        {"formula_without_hash", "Odd", "a", "c", 0, false, "5", "5", "ERROR: not found"},
        {"key_matches_inside_longer_key", "Keys", "a", "b", 0, false, "3", "3", "33"},
        {"empty_factor_category_mirrors", "Empty", nullptr, nullptr, 0, false, "7", "7", "7"},
        {"empty_formula_category_mirrors", "No formulas", nullptr, nullptr, 1, false, "2*x", "2*x", "2*x"},
    };
    for (const ConversionRow& row : rows) {
        panel.PickCategory(row.category);
        if (row.from != nullptr) panel.PickFrom(row.from);
        if (row.to != nullptr) panel.PickTo(row.to);
        int edit = row.side == 0 ? IDC_FROM_VALUE : IDC_TO_VALUE;
        if (row.paste)
            panel.m_host.UserReplaceText(edit, row.typed);
        else
            panel.TypeOver(edit, row.typed);
        EXPECT_EQ(panel.Text(IDC_FROM_VALUE), row.fromText) << row.tag;
        EXPECT_EQ(panel.Text(IDC_TO_VALUE), row.toText) << row.tag;
        EXPECT_FALSE(panel.AnyGuardSet()) << row.tag;  // a guard left set would eat the next keystroke
    }
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
}

// The source text stands in brackets where the formula has "#": a typed expression converts as a
// whole, and plain and negative numbers convert as they always did, on every pair and both sides.
TEST_F(UnitsPanelTest, FormulaConvertsTheWholeTypedValue) {
    const ConversionRow rows[] = {
        {"c_to_f_boiling", "Temperature", "Celsius", "Fahrenheit", 0, true, "100", "100", "212"},
        {"c_to_f_minus_forty", "Temperature", "Celsius", "Fahrenheit", 0, true, "-40", "-40", "-40"},
        {"c_to_f_absolute_zero", "Temperature", "Celsius", "Fahrenheit", 0, true, "-273.15", "-273.15", "-459.67"},
        {"c_to_f_sum", "Temperature", "Celsius", "Fahrenheit", 0, true, "2+3", "2+3", "41"},
        {"c_to_f_negated_sum", "Temperature", "Celsius", "Fahrenheit", 0, true, "-(2+3)", "-(2+3)", "23"},
        {"f_to_c_boiling", "Temperature", "Fahrenheit", "Celsius", 0, true, "212", "212", "100"},
        {"f_to_c_minus_forty", "Temperature", "Fahrenheit", "Celsius", 0, true, "-40", "-40", "-40"},
        {"f_to_c_sum", "Temperature", "Fahrenheit", "Celsius", 0, true, "2+3", "2+3", "-15"},
        {"c_to_k_absolute_zero", "Temperature", "Celsius", "Kelvin", 0, true, "-273.15", "-273.15", "0"},
        {"c_to_k_sum", "Temperature", "Celsius", "Kelvin", 0, true, "2+3", "2+3", "278.15"},
        {"k_to_c_zero", "Temperature", "Kelvin", "Celsius", 0, true, "0", "0", "-273.15"},
        {"k_to_c_negative", "Temperature", "Kelvin", "Celsius", 0, true, "-40", "-40", "-313.15"},
        {"k_to_c_sum", "Temperature", "Kelvin", "Celsius", 0, true, "2+3", "2+3", "-268.15"},
        {"f_to_k_minus_forty", "Temperature", "Fahrenheit", "Kelvin", 0, true, "-40", "-40", "233.15"},
        {"f_to_k_sum", "Temperature", "Fahrenheit", "Kelvin", 0, true, "2+3", "2+3", "258.15"},
        {"k_to_f_zero", "Temperature", "Kelvin", "Fahrenheit", 0, true, "0", "0", "-459.67"},
        {"k_to_f_negative", "Temperature", "Kelvin", "Fahrenheit", 0, true, "-40", "-40", "-531.67"},
        {"k_to_f_sum", "Temperature", "Kelvin", "Fahrenheit", 0, true, "2+3", "2+3", "-450.67"},
        {"to_side_sum", "Temperature", "Celsius", "Fahrenheit", 1, true, "2+3", "-15", "2+3"},
        {"to_side_negative", "Temperature", "Kelvin", "Celsius", 1, true, "-40", "233.15", "-40"},
        {"data_file_formula_sum", "Odd", "a", "b", 0, true, "2+3", "2+3", "10"},
    };
    for (const ConversionRow& row : rows) {
        panel.PickCategory(row.category);
        panel.PickFrom(row.from);
        panel.PickTo(row.to);
        panel.m_host.UserReplaceText(row.side == 0 ? IDC_FROM_VALUE : IDC_TO_VALUE, row.typed);
        EXPECT_EQ(panel.Text(IDC_FROM_VALUE), row.fromText) << row.tag;
        EXPECT_EQ(panel.Text(IDC_TO_VALUE), row.toText) << row.tag;
    }
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
}

// Every pair of units of every built-in factor category, for the value 1: the factors keep their
// full values through the conversion, so the result is their ratio cut to six digits only once.
TEST(UnitsPanelFactors, EveryBuiltInPairShowsTheRatioOfItsFactors) {
    PanelHarness panel;
    panel.Create();
    int pairs = 0;
    for (int row = 0; row < panel.m_table.Count(); ++row) {
        if (panel.m_table.Row(row)->m_kind != FactorUnits) continue;
        panel.m_host.UserPick(IDC_CATEGORY_LIST, row);
        const std::vector<std::string> factors = panel.Units()->m_values;
        const std::vector<std::string> names = panel.Units()->m_items;
        for (size_t from = 0; from < factors.size(); ++from) {
            for (size_t to = 0; to < factors.size(); ++to) {
                if (from == to) continue;
                const double ratio = panel.m_engine.EvalText(factors[from]) / panel.m_engine.EvalText(factors[to]);
                panel.m_host.UserPick(IDC_FROM_UNIT, static_cast<int>(from));
                panel.m_host.UserPick(IDC_TO_UNIT, static_cast<int>(to));
                panel.TypeOver(IDC_FROM_VALUE, "1");
                EXPECT_EQ(panel.Text(IDC_TO_VALUE), FormatG(ratio)) << "1 " << names[from] << " in " << names[to];
                ++pairs;
            }
        }
    }
    EXPECT_EQ(pairs, 136);
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
}

// Built-in factors that are easy to get wrong in the digits shown (a pressure factor off by ten
// orders of magnitude, the inch of mercury read as mm Hg, rounded pounds).
TEST_F(UnitsPanelTest, BuiltInFactorsGiveTheRightValues) {
    const ConversionRow rows[] = {
        {"pascal_in_millibar", "Pressure", "pascal", "millibar", 0, false, "1", "1", "0.01"},
        {"mm_hg_in_bar", "Pressure", "mm Hg", "bar", 0, false, "760", "760", "1.01325"},
        {"pound_in_grams", "Mass", "pound", "gram", 0, false, "1", "1", "453.592"},
        {"ounce_in_grams", "Mass", "ounce", "gram", 0, false, "1", "1", "28.3495"},
        {"foot_pound_in_joules", "Energy", "foot-pound", "joules", 0, false, "1", "1", "1.35582"},
        {"pound_force_in_newtons", "Force", "pounds", "newton", 0, false, "1", "1", "4.44822"},
    };
    for (const ConversionRow& row : rows) {
        panel.PickCategory(row.category);
        panel.PickFrom(row.from);
        panel.PickTo(row.to);
        panel.TypeOver(IDC_FROM_VALUE, row.typed);
        EXPECT_EQ(panel.Text(IDC_TO_VALUE), row.toText) << row.tag;
    }
}

TEST_F(UnitsPanelTest, DistanceShownFirstTimeThenFromUnitChanged) {
    panel.PickCategory("Distance");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT), kDistanceUnits);
    EXPECT_EQ(panel.Items(IDC_TO_UNIT), kDistanceUnits);
    EXPECT_EQ(panel.CurSel(IDC_FROM_UNIT), 4);
    EXPECT_EQ(panel.CurSel(IDC_TO_UNIT), 4);
    EXPECT_EQ(panel.Text(IDC_FROM_UNIT), "inch");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "1");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "1");
    EXPECT_TRUE(panel.m_host.GetControl(IDC_FROM_VALUE).visible);

    // A new from unit keeps the to side and recomputes the from side.
    panel.PickFrom("cm");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "2.54");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "1");
    EXPECT_EQ(panel.State().m_fromValue, "2.54");
}

TEST_F(UnitsPanelTest, TemperatureMirrorsThenConvertsOnUnitChange) {
    panel.PickCategory("Temperature");
    EXPECT_EQ(panel.Text(IDC_FROM_UNIT), "Celsius");
    EXPECT_EQ(panel.Text(IDC_TO_UNIT), "Celsius");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "0");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "0");
    panel.TypeOver(IDC_FROM_VALUE, "100");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "100");
    panel.PickTo("Fahrenheit");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "212");
    // A selection change converts even between equal units: Celsius's piece "1:" is "#".
    panel.TypeOver(IDC_FROM_VALUE, "25");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "77");
    panel.PickTo("Celsius");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "25");
}

TEST_F(UnitsPanelTest, ClearingOrNonNumericTextEmptiesTheOtherSide) {
    panel.PickCategory("Distance");
    panel.PickTo("cm");
    panel.TypeOver(IDC_FROM_VALUE, "5");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "12.7");
    panel.m_host.UserReplaceText(IDC_FROM_VALUE, "");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "");
    EXPECT_EQ(panel.State().m_toValue, "12.7");  // factor side keeps its stored text
    panel.TypeOver(IDC_FROM_VALUE, "abc");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "");
    EXPECT_EQ(panel.State().m_toValue, "12.7");

    panel.PickCategory("Temperature");
    panel.PickTo("Kelvin");
    EXPECT_EQ(panel.State().m_toValue, "273.15");
    panel.TypeOver(IDC_FROM_VALUE, "abc");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "");
    EXPECT_EQ(panel.State().m_toValue, "");  // formula side stores the empty result
}

// Typing never meets a box: a text that does not parse or raises an engine message gives no number
// on the other side, and the stored texts follow the rule of a text without a digit (a factor
// target keeps its stored text, a formula target stores the empty text).
TEST(UnitsPanelTyping, UnevaluableTextGivesNoNumberAndNoBox) {
    struct KeyRow {
        const char* tag;
        const char* category;
        const char* to;    // picked after the default from unit (inch, Celsius)
        int side;          // 0: typed into 1003, 1: into 1004
        const char* typed; // key by key
        Strings shown;     // the other edit after each key
        Strings stored;    // its stored value text after each key
        const char* why;   // the reason kept after the last key
    };
    const KeyRow rows[] = {
        {"factor_product", "Distance", "cm", 0, "2*3", {"5.08", "", "15.24"}, {"5.08", "5.08", "15.24"}, ""},
        {"factor_to_side", "Distance", "cm", 1, "2*", {"0.787402", ""}, {"0.787402", "0.787402"},
         " parse tree build failed "},
        {"formula_sum", "Temperature", "Fahrenheit", 0, "2+", {"35.6", ""}, {"35.6", ""}, " parse tree build failed "},
        {"formula_to_side", "Temperature", "Fahrenheit", 1, "2+3", {"-16.6667", "", "-15"}, {"-16.6667", "", "-15"},
         ""},
        {"factor_misplaced_comma", "Distance", "cm", 0, "(1, 2)", Strings(6, ""), Strings(6, "2.54"),
         " error in evaluating equation "},
        {"formula_misplaced_comma", "Temperature", "Kelvin", 0, "(1, 2)", Strings(6, ""), Strings(6, ""),
         " error in evaluating equation "},
    };
    for (const KeyRow& row : rows) {
        PanelHarness panel;
        panel.Create();
        panel.PickCategory(row.category);
        panel.PickTo(row.to);
        const int edit = row.side == 0 ? IDC_FROM_VALUE : IDC_TO_VALUE;
        const int other = row.side == 0 ? IDC_TO_VALUE : IDC_FROM_VALUE;
        panel.m_host.SelectText(edit, 0, -1);
        const std::string typed = row.typed;
        for (size_t i = 0; i < typed.size(); ++i) {
            panel.m_host.UserType(edit, typed.substr(i, 1));
            EXPECT_EQ(panel.Text(edit), typed.substr(0, i + 1)) << row.tag << " key " << i;  // no key lost
            EXPECT_EQ(panel.Text(other), row.shown[i]) << row.tag << " key " << i;
            const std::string& stored = row.side == 0 ? panel.State().m_toValue : panel.State().m_fromValue;
            EXPECT_EQ(stored, row.stored[i]) << row.tag << " key " << i;
        }
        // What the panel held back is what the converter says of the last text.
        const UnitCategory& units = *panel.Units();
        const Side edited = row.side == 0 ? Side::From : Side::To;
        const PanelState& state = panel.State();
        EXPECT_EQ(ConvertValue(panel.m_engine, units, state.Unit(edited), state.Unit(OtherSide(edited)), typed).why, row.why)
            << row.tag;
        EXPECT_EQ(panel.m_recorder.m_boxes, Strings{}) << row.tag;
        EXPECT_FALSE(panel.AnyGuardSet()) << row.tag;
    }
}

// The engine's error flag (an evaluation that ran out of memory) shows as "ERROR %d" and is
// stored as the target's text. The unit "big" has a factor text of 12 KiB, which the engine copies
// when it evaluates it; the test heap refuses blocks of 8 KiB and more, which nothing else of a
// conversion asks for.
TEST(UnitsPanelTyping, EngineErrorFlagShowsAndStoresItsText) {
    std::string factor = "1";
    while (factor.size() < 12 * 1024) factor += "+0";
    TempDataFile file("2;Long;*m=1;big=" + factor + ";\n");
    PanelHarness panel(file.Path());
    panel.Create();
    panel.PickCategory("Long");
    const long refusedBefore = g_testHeap.refused;
    {
        LargeAllocationsFail noLargeBlocks(8 * 1024);
        panel.PickTo("big");  // the new unit's side is recomputed
        EXPECT_EQ(panel.Text(IDC_TO_VALUE), "ERROR 1");
        panel.m_host.UserReplaceText(IDC_FROM_VALUE, "5");
        EXPECT_EQ(panel.Text(IDC_TO_VALUE), "ERROR 1");
        EXPECT_EQ(panel.State().m_toValue, "ERROR 1");
        // A text that does not parse fails before the factor is reached: no number, as always.
        panel.m_host.UserReplaceText(IDC_FROM_VALUE, "2*");
        EXPECT_EQ(panel.Text(IDC_TO_VALUE), "");
        EXPECT_EQ(panel.State().m_toValue, "ERROR 1");
    }
    EXPECT_GE(g_testHeap.refused - refusedBefore, 1);  // the engine did run out
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
    // The flag tells of the latest evaluation only: the next conversion that succeeds shows its number.
    panel.m_host.UserReplaceText(IDC_FROM_VALUE, "5");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "5");
    EXPECT_EQ(StateOf(panel.m_engine).engineError, 0);
}

// The conversions that a unit change starts are as quiet.
TEST_F(UnitsPanelTest, UnitChangeWithAnUnevaluableTextGivesNoNumber) {
    panel.PickCategory("Distance");
    panel.PickTo("cm");
    panel.m_host.UserReplaceText(IDC_FROM_VALUE, "3*");
    panel.PickTo("mm");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "");
    EXPECT_EQ(panel.State().m_toValue, "2.54");  // a factor target keeps its stored text
    panel.PickCategory("Temperature");
    panel.m_host.UserReplaceText(IDC_TO_VALUE, "(1, 2)");
    panel.PickFrom("Fahrenheit");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "");
    EXPECT_EQ(panel.State().m_fromValue, "");
    EXPECT_EQ(panel.m_recorder.m_boxes, Strings{});
}

TEST_F(UnitsPanelTest, ProgramWritesNeverConvert) {
    panel.PickCategory("Distance");
    panel.PickTo("mile");
    // Converting back would turn '1' into '0.99999' (six-digit round trip) and recurse.
    panel.TypeOver(IDC_FROM_VALUE, "1");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "1.57828e-005");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "1");
    EXPECT_EQ(panel.State().m_fromValue, "1");

    // A write by anyone but the panel counts as typed.
    panel.m_host.SetText(IDC_TO_VALUE, "2");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "126720");
    EXPECT_FALSE(panel.AnyGuardSet());
}

TEST_F(UnitsPanelTest, EachCategoryKeepsItsStateWhileAnotherIsShown) {
    panel.PickCategory("Distance");
    panel.PickFrom("mile");
    panel.PickTo("km");
    panel.TypeOver(IDC_FROM_VALUE, "5");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "8.04672");

    panel.PickCategory("Odd");
    panel.PickFrom("b");
    panel.PickTo("a");
    panel.TypeOver(IDC_FROM_VALUE, "4");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "ERROR: not found");

    panel.PickCategory("Temperature");
    panel.PickFrom("Kelvin");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "273.15");

    panel.PickCategory("Distance");
    EXPECT_EQ(panel.CurSel(IDC_FROM_UNIT), 7);
    EXPECT_EQ(panel.CurSel(IDC_TO_UNIT), 3);
    EXPECT_EQ(panel.Text(IDC_FROM_UNIT), "mile");
    EXPECT_EQ(panel.Text(IDC_TO_UNIT), "km");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "5");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "8.04672");

    // "ERROR: not found" is never stored: the previous to-side text comes back.
    panel.PickCategory("Odd");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "4");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "0");

    panel.PickCategory("Temperature");
    EXPECT_EQ(panel.Text(IDC_FROM_UNIT), "Kelvin");
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "273.15");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "0");
}

TEST_F(UnitsPanelTest, RenamingAUnitShowsInBothListsAsEachKeyIsTyped) {
    panel.PickCategory("Distance");
    auto expectCaretAtEnd = [&](int id, const char* tag) {
        const MemoryHost::Control& field = panel.m_host.GetControl(id);
        EXPECT_EQ(field.selStart, static_cast<int>(field.text.size())) << tag;
        EXPECT_EQ(field.selEnd, static_cast<int>(field.text.size())) << tag;
    };

    // Same unit on both sides: both fields follow.
    panel.TypeAt(IDC_FROM_UNIT, 4, "e");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT)[4], "inche");
    EXPECT_EQ(panel.Text(IDC_TO_UNIT), "inche");
    expectCaretAtEnd(IDC_FROM_UNIT, "after first key");
    panel.m_host.UserType(IDC_FROM_UNIT, "s");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT)[4], "inches");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT)[4], "inches");
    EXPECT_EQ(panel.Units()->m_items[4], "inches");
    expectCaretAtEnd(IDC_FROM_UNIT, "after second key");

    // The other field shows the unit too, with its caret after the last character.
    expectCaretAtEnd(IDC_TO_UNIT, "other field");

    // Different units: the other list keeps its own selection and field.
    panel.PickFrom("cm");
    panel.TypeAt(IDC_TO_UNIT, 6, "!");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT)[4], "inches!");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT)[4], "inches!");
    EXPECT_EQ(panel.CurSel(IDC_FROM_UNIT), 1);
    EXPECT_EQ(panel.Text(IDC_FROM_UNIT), "cm");
    EXPECT_EQ(panel.CurSel(IDC_TO_UNIT), 4);
    expectCaretAtEnd(IDC_TO_UNIT, "to side");

    // Units convert by position, whatever they are called now.
    panel.TypeOver(IDC_FROM_VALUE, "2.54");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "1");

    panel.PickCategory("Mass");
    panel.PickCategory("Distance");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT)[4], "inches!");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT)[0], "mm");
}

// Every keystroke rebuilds the line, and the caret stays where the typing left it, so a name
// is edited anywhere as in any field.
TEST(UnitsPanelRename, CaretStaysWhereTheTypingLeftIt) {
    const struct {
        const char* tag;
        const char* category;
        int field;
        int selStart, selEnd;  // where the user puts the caret (or a selection) first
        const char* typed;
        const char* name;
        int caret;
    } rows[] = {
        {"unit_at_start", "Distance", IDC_FROM_UNIT, 0, 0, "XY", "XYinch", 2},
        {"unit_in_middle", "Distance", IDC_FROM_UNIT, 2, 2, "XY", "inXYch", 4},
        {"unit_at_end", "Distance", IDC_FROM_UNIT, 4, 4, "es", "inches", 6},
        {"unit_over_a_selection", "Distance", IDC_FROM_UNIT, 1, 3, "XY", "iXYh", 3},
        {"unit_to_side", "Distance", IDC_TO_UNIT, 0, 0, "XY", "XYinch", 2},
        {"heading_at_start", "Constants", IDC_FROM_UNIT, 0, 0, "XY", "XYMathematical", 2},
        {"constant_in_middle", "Constants", IDC_TO_UNIT, 1, 1, "XY", "pXYi", 3},
    };
    for (const auto& row : rows) {
        PanelHarness panel;
        panel.Create();
        panel.PickCategory(row.category);
        panel.m_host.SelectText(row.field, row.selStart, row.selEnd);
        panel.m_host.UserType(row.field, row.typed);
        const MemoryHost::Control& field = panel.m_host.GetControl(row.field);
        EXPECT_EQ(field.text, row.name) << row.tag;
        ASSERT_GE(field.curSel, 0) << row.tag;
        EXPECT_EQ(field.items[static_cast<size_t>(field.curSel)], row.name) << row.tag;
        EXPECT_EQ(field.selStart, row.caret) << row.tag;
        EXPECT_EQ(field.selEnd, row.caret) << row.tag;
    }
}

TEST_F(UnitsPanelTest, ConstantsBrowseByHeading) {
    // Shown at start.
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT), (Strings{"Mathematical", "Universal", "ElectroMagnetic", "Atomic", "Computer"}));
    EXPECT_EQ(panel.Items(IDC_TO_UNIT), (Strings{"pi", "e", "sqrt(2)", "ln(10)"}));
    EXPECT_EQ(panel.Text(IDC_FROM_UNIT), "Mathematical");
    EXPECT_EQ(panel.Text(IDC_TO_UNIT), "pi");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "3.14159");
    EXPECT_FALSE(panel.m_host.GetControl(IDC_FROM_VALUE).visible);
    EXPECT_TRUE(panel.m_host.GetControl(IDC_TO_VALUE).visible);

    panel.PickTo("ln(10)");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "2.30259");
    panel.PickFrom("Computer");  // a new heading starts at its first constant
    EXPECT_EQ(panel.Items(IDC_TO_UNIT), (Strings{"KB", "MB", "GB"}));
    EXPECT_EQ(panel.Text(IDC_TO_UNIT), "KB");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "1024");
    panel.PickTo("GB");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "1.07374e+009");
    panel.PickFrom("Universal");
    panel.PickTo("c (Speed of Light)");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "2.99792e+008");
    panel.PickTo("G (Newtonian)");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "6.67259e-011");
    panel.PickFrom("ElectroMagnetic");
    panel.PickTo("Mp (Proton mass)");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "1.67262e-027");

    panel.PickCategory("Lab");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT), (Strings{"r"}));
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "6");
}

TEST_F(UnitsPanelTest, TypedConstantValueAndRenamesAreKept) {
    const std::string constants = panel.m_constants;
    panel.PickFrom("Computer");
    panel.PickTo("GB");
    panel.TypeOver(IDC_TO_VALUE, "4*2");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "4*2");  // stored unevaluated
    panel.PickTo("MB");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "1.04858e+006");
    panel.PickTo("GB");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "4*2");

    // A heading typed as it stands changes nothing; another text replaces it.
    panel.m_host.UserReplaceText(IDC_FROM_UNIT, "Computer");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT)[4], "Computer");
    panel.TypeAt(IDC_FROM_UNIT, 8, "s");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT)[4], "Computers");
    EXPECT_EQ(panel.Constants()->m_headings[4], "Computers");
    EXPECT_EQ(panel.m_host.GetControl(IDC_FROM_UNIT).selStart, 9);

    // Every key lands where the previous one left the caret.
    panel.TypeAt(IDC_TO_UNIT, 0, "Giga");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT), (Strings{"KB", "MB", "GigaGB"}));
    EXPECT_EQ(panel.Text(IDC_TO_UNIT), "GigaGB");
    panel.PickTo("KB");
    panel.PickTo("GigaGB");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "4*2");

    panel.PickCategory("Distance");
    EXPECT_TRUE(panel.m_host.GetControl(IDC_FROM_VALUE).visible);
    panel.PickCategory("Constants");
    EXPECT_FALSE(panel.m_host.GetControl(IDC_FROM_VALUE).visible);
    EXPECT_EQ(panel.Text(IDC_FROM_UNIT), "Computers");
    EXPECT_EQ(panel.Text(IDC_TO_UNIT), "GigaGB");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "4*2");
    EXPECT_EQ(panel.m_constants, constants);     // identifiers and values of the constants text stay
}

// A category without units shows empty lists; nothing a handler does may reach for a unit.
TEST_F(UnitsPanelTest, CategoryWithoutUnitsIsSafe) {
    for (const char* name : {"Empty", "No formulas"}) {
        panel.PickCategory(name);
        EXPECT_TRUE(panel.Items(IDC_FROM_UNIT).empty()) << name;
        EXPECT_TRUE(panel.Items(IDC_TO_UNIT).empty()) << name;
        std::string initial = std::string(name) == "Empty" ? "1" : "0";
        EXPECT_EQ(panel.Text(IDC_FROM_VALUE), initial) << name;
        EXPECT_EQ(panel.Text(IDC_TO_VALUE), initial) << name;

        panel.TypeOver(IDC_TO_VALUE, "8");
        EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "8") << name;
        panel.m_host.UserType(IDC_FROM_UNIT, "renamed");
        panel.m_host.UserType(IDC_TO_UNIT, "x");
        EXPECT_TRUE(panel.Items(IDC_FROM_UNIT).empty()) << name;
        // No host delivers these without lines to pick, but they must be harmless all the same.
        panel.m_panel.OnFromUnitPicked();
        panel.m_panel.OnToUnitPicked();
        panel.m_panel.OnFromUnitTyped();
        EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "8") << name;
        EXPECT_EQ(panel.Text(IDC_TO_VALUE), "8") << name;
        EXPECT_FALSE(panel.AnyGuardSet()) << name;
    }
}

// Number text must not follow the process locale.
TEST_F(UnitsPanelTest, ConversionIgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 not installed";
    PanelHarness german;
    german.Create();
    german.PickCategory("Distance");
    german.PickFrom("mile");
    german.PickTo("km");
    german.TypeOver(IDC_FROM_VALUE, "1.5");
    std::string shown = german.Text(IDC_TO_VALUE);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(shown, "2.41402");
    EXPECT_EQ(german.m_constants.rfind("pi=3.141592653589793\r\n", 0), 0u);
}

}  // namespace
