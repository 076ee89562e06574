// The catalogue text format and the built-in catalogue: what is accepted, what is rejected,
// the objects the parsers build and the constants text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/number_format.h"
#include "panel_harness.h"
#include "resources/templates/window_tables.h"
#include "engine/engine.h"
#include "units/catalogue.h"
#include "units/constant_category.h"
#include "units/unit_category.h"

namespace {

using Strings = std::vector<std::string>;

// Whatever a parser handed out.
struct ParsedCategory {
    // Holds null until a parser succeeds; the tests below also expect null after a rejected body,
    // so a failed parse hands out nothing to free.
    std::unique_ptr<Category> category;
};

// The kind, name and body of a row count when the text is accepted; for rejected rows they are
// placeholders that are not compared.
struct SplitRow {
    const char* tag;
    std::string text;
    bool accepted;
    int32_t kind;
    std::string name;
    std::string body;
};

// An accepted text is a digit from 1 to 3, a semicolon, the name, a semicolon and the body. The
// name ends at the first semicolon after the kind, so "1;C;H;p=1" gives the name "C" and the body
// "H;p=1". Blanks in the name stay, and both name and body may be empty as long as their
// semicolons are there.
TEST(CategoryText, SplitsKindNameAndBody) {
    const SplitRow rows[] = {
        {"empty", "", false, 0, "", ""},
        {"one_character", "2", false, 0, "", ""},
        {"kind_digit_out_of_range", "4;X;a=1", false, 0, "", ""},
        {"kind_digit_zero", "0;X;a=1", false, 0, "", ""},
        {"second_not_semicolon", "2,X;a=1", false, 0, "", ""},
        {"no_semicolon_after_name", "2;Distance", false, 0, "", ""},
        {"constants_kind", "1;C;H;p=1", true, ConstantList, "C", "H;p=1"},
        {"factor_kind", "2;Mass;gram=1", true, FactorUnits, "Mass", "gram=1"},
        {"formula_kind", "3;T;a=1:#,", true, FormulaUnits, "T", "a=1:#,"},
        {"name_keeps_blanks", "2; Dist ance ;m=1", true, FactorUnits, " Dist ance ", "m=1"},
        {"empty_name", "2;;m=1", true, FactorUnits, "", "m=1"},
        {"empty_body", "2;Nothing;", true, FactorUnits, "Nothing", ""},
    };
    for (const SplitRow& row : rows) {
        int32_t kind = -1;
        std::string name;
        // A view owns no characters, so the text it was split from must outlive it; here the rows
        // do.
        std::string_view body;
        bool accepted = SplitCategoryText(row.text, kind, name, body);
        EXPECT_EQ(accepted, row.accepted) << row.tag;
        // A wrong verdict has been reported by the check above, and the outputs mean something
        // only if both sides say accepted. What a rejected call leaves in them is not pinned down.
        if (!accepted || !row.accepted) continue;
        EXPECT_EQ(kind, row.kind) << row.tag;
        EXPECT_EQ(name, row.name) << row.tag;
        EXPECT_EQ(body, row.body) << row.tag;
    }
}

// The names and expressions run in parallel, and defaultUnit is an index into them, which stays 0
// if no entry carries a star.
struct UnitBodyRow {
    const char* tag;
    std::string body;
    bool accepted;
    Strings names;
    Strings expressions;
    int32_t defaultUnit;
};

// Entries are cut at semicolons, split at their first equals sign and trimmed on both sides. One
// final semicolon is allowed, but a blank after it makes an entry without an equals sign, and the
// whole body is rejected. A leading star marks the default unit and is taken off the name: "mm=.1;
// *inch=2.54" gives "mm" and "inch" with default 1.
TEST(UnitBody, ParsesEntries) {
    const UnitBodyRow rows[] = {
        {"final_semicolon_adds_nothing", "gram=1;kilogram=1000;ounce=28.35;pound=28.35*16;", true,
         {"gram", "kilogram", "ounce", "pound"}, {"1", "1000", "28.35", "28.35*16"}, 0},
        {"blank_after_last_semicolon", "a=1; ", false, {}, {}, 0},
        {"lone_semicolon", ";", false, {}, {}, 0},
        {"empty_entry_in_middle", "a=1;;b=2", false, {}, {}, 0},
        {"entry_without_equals", "a=1;b", false, {}, {}, 0},
        {"empty_body_has_no_units", "", true, {}, {}, 0},
        {"star_after_blank", "mm=.1; *inch=2.54", true, {"mm", "inch"}, {".1", "2.54"}, 1},
        {"blank_after_star", "mm=.1;* inch=2.54", true, {"mm", "inch"}, {".1", "2.54"}, 1},
        {"last_star_wins", "a=1;*b=2;*c=3", true, {"a", "b", "c"}, {"1", "2", "3"}, 2},
        {"inner_blanks_stay", "  mm Hg = 33.86 ", true, {"mm Hg"}, {"33.86"}, 0},
        {"split_at_first_equals", "x=1=2", true, {"x"}, {"1=2"}, 0},
        {"empty_name_and_expression", "=;b=", true, {"", "b"}, {"", ""}, 0},
        {"white_space_kinds_trimmed", "\t\v\f\r\na\t=\t1\r\n", true, {"a"}, {"1"}, 0},
        {"formula_list_stored_as_written", "Celsius=1:#,   2:5/9*(#-32),   3:#-273.15,", true, {"Celsius"},
         {"1:#,   2:5/9*(#-32),   3:#-273.15,"}, 0},
    };
    for (const UnitBodyRow& row : rows) {
        // The body is parsed alike for both kinds: expressions are stored as text and not checked
        // against the kind, so the formula list passes as a factor and "1000" passes as a formula.
        for (int32_t kind : {FactorUnits, FormulaUnits}) {
            ParsedCategory parsed;
            bool accepted = ParseUnitCategory(row.body, parsed.category, kind);
            // This must stop the test, because the code below uses the category as soon as the
            // parser reports success.
            ASSERT_EQ(accepted, row.accepted) << row.tag;
            if (!accepted) {
                EXPECT_EQ(parsed.category, nullptr) << row.tag;
                continue;
            }
            // The cast is unchecked and relies on the parser building this class for both kinds;
            // parsed still owns the object.
            auto* units = static_cast<UnitCategory*>(parsed.category.get());
            EXPECT_EQ(units->m_kind, kind) << row.tag;
            EXPECT_EQ(units->m_items, row.names) << row.tag;
            EXPECT_EQ(units->m_values, row.expressions) << row.tag;
            // An accepted empty body gives default 0 with no units at all, so the index must not
            // be used before the unit count is known.
            EXPECT_EQ(units->m_defaultUnit, row.defaultUnit) << row.tag;
        }
    }
}

// Constants of all groups lie in one flat list. For heading i, groupStart[i] is the index of its
// first constant and groupCount[i] the number of them: "A;p=1;q=2;B;r=3;" gives starts 0 and 2 and
// counts 2 and 1.
struct ConstantBodyRow {
    const char* tag;
    std::string body;
    bool accepted;
    Strings headings;
    Strings names;
    std::vector<uint16_t> groupStart;
    std::vector<uint16_t> groupCount;
};

// An entry without an equals sign is a heading, and at least one constant must follow it before
// the next heading or the end. Two rules differ from unit bodies: an empty body is rejected, and a
// star is part of the name. An empty first entry counts as a heading with an empty name.
TEST(ConstantBody, FollowsHeadingConstantPattern) {
    const ConstantBodyRow rows[] = {
        {"one_group", "A;p=1", true, {"A"}, {"p"}, {0}, {1}},
        {"two_groups", "A;p=1;q=2;B;r=3;", true, {"A", "B"}, {"p", "q", "r"}, {0, 2}, {2, 1}},
        {"two_headings_in_a_row", "A;B;p=1", false, {}, {}, {}, {}},
        {"no_heading_first", "p=1", false, {}, {}, {}, {}},
        {"ends_on_heading", "A;p=1;B", false, {}, {}, {}, {}},
        {"empty_body", "", false, {}, {}, {}, {}},
        {"heading_only", "A", false, {}, {}, {}, {}},
        {"headings_and_names_trimmed", " A ;  p (x) = 1 ", true, {"A"}, {"p (x)"}, {0}, {1}},
        {"star_stays_in_name", "A;*p=1", true, {"A"}, {"*p"}, {0}, {1}},
        {"empty_heading_entry", ";p=1", true, {""}, {"p"}, {0}, {1}},
    };
    for (const ConstantBodyRow& row : rows) {
        // Constants are evaluated while parsing, so each row gets its own engine and nothing
        // carries over from the row before.
        Engine engine;
        ParsedCategory parsed;
        std::string constants;
        bool accepted = ParseConstantCategory(engine, row.body, parsed.category, constants);
        ASSERT_EQ(accepted, row.accepted) << row.tag;
        if (!accepted) {
            EXPECT_EQ(parsed.category, nullptr) << row.tag;
            continue;
        }
        auto* list = static_cast<ConstantCategory*>(parsed.category.get());
        EXPECT_EQ(list->m_kind, ConstantList) << row.tag;
        EXPECT_EQ(list->m_headings, row.headings) << row.tag;
        EXPECT_EQ(list->m_items, row.names) << row.tag;
        EXPECT_EQ(list->m_groupStart, row.groupStart) << row.tag;
        EXPECT_EQ(list->m_groupCount, row.groupCount) << row.tag;
        // The values are parallel to the names, one text per constant, and are found by the same
        // index.
        EXPECT_EQ(list->m_values.size(), list->m_items.size()) << row.tag;
    }
}

TEST(ConstantBody, EvaluatesValuesAndWritesConstantsText) {
    Engine engine;
    ParsedCategory parsed;
    // Starting with a line already present shows that the parser appends, which lets several
    // constant categories add to one text.
    std::string constants = "kept=1\r\n";
    ASSERT_TRUE(ParseConstantCategory(engine, "Heading;two = 1+1;big=2^40;blank inside=6.672 59e-11", parsed.category, constants));
    auto* list = static_cast<ConstantCategory*>(parsed.category.get());
    // Evaluation ends at the blank inside "6.672 59e-11", so the value is 6.672 and the body is
    // still accepted. 2^40 is 1099511627776, cut to six digits here and written with a three-digit
    // exponent.
    EXPECT_EQ(list->m_values, (Strings{"2", "1.09951e+012", "6.672"}));
    // The constants text carries every digit; the browser's texts keep six.
    EXPECT_EQ(constants, "kept=1\r\ntwo=2\r\nbig=1099511627776\r\nblank_inside=6.672\r\n");
}

// Lines are appended as the constants are read, before the closing heading "B" makes the body
// fail. They are not taken back, so a caller can get no category and still have a longer constants
// text.
TEST(ConstantBody, RejectedBodyKeepsItsConstantsLines) {
    Engine engine;
    ParsedCategory parsed;
    std::string constants;
    EXPECT_FALSE(ParseConstantCategory(engine, "A;p=1;q=2;B", parsed.category, constants));
    EXPECT_EQ(parsed.category, nullptr);
    EXPECT_EQ(constants, "p=1\r\nq=2\r\n");
}

// The group counters are 16 bits: 65535 constants still fit, one more would wrap the positions.
TEST(ConstantBody, GroupCountersNeverWrap) {
    Engine engine;
    std::string fits = "A;";
    // 65534 constants under "A" and one under "B" make 65535, the largest number 16 bits hold. The
    // second group then starts at 65534, close to the limit for a position.
    for (int i = 0; i < 65534; ++i) fits += "c=1;";
    fits += "B;last=7";
    ParsedCategory parsed;
    std::string constants;
    ASSERT_TRUE(ParseConstantCategory(engine, fits, parsed.category, constants));
    auto* list = static_cast<ConstantCategory*>(parsed.category.get());
    EXPECT_EQ(list->m_groupStart, (std::vector<uint16_t>{0, 65534}));
    EXPECT_EQ(list->m_groupCount, (std::vector<uint16_t>{65534, 1}));
    EXPECT_EQ(list->m_items.back(), "last");

    ParsedCategory tooMany;
    // The extra constant joins "B", which would then hold just two, so it is the total of 65536
    // that is refused and not the size of one group.
    std::string more = fits + ";one_more=8";
    EXPECT_FALSE(ParseConstantCategory(engine, more, tooMany.category, constants));
    EXPECT_EQ(tooMany.category, nullptr);
}

// A run of characters other than letters and digits becomes a single underscore, so ", " in "Me
// (Electron mass, MeV)" gives one. A run at the end is dropped, as with the closing parenthesis,
// while one at the start is kept: "(x)" becomes "_x", but "()" becomes empty.
TEST(ConstantIdentifier, ReplacesRunsOfOtherCharacters) {
    const struct {
        const char* tag;
        // A std::string keeps its length, which the row with the zero byte needs: a plain C string
        // would end after "a".
        std::string name;
        std::string identifier;
    } rows[] = {
        {"speed_of_light", "c (Speed of Light)", "c_Speed_of_Light"},
        {"function_like", "sqrt(2)", "sqrt_2"},
        {"no_blank_before_parenthesis", "a0(Bohr radius)", "a0_Bohr_radius"},
        {"comma_inside", "Me (Electron mass, MeV)", "Me_Electron_mass_MeV"},
        {"letters_only", "KB", "KB"},
        {"run_at_start", "(x)", "_x"},
        {"bytes_above_127", "x\xe9\xe8y", "x_y"},
        {"nul_byte", std::string("a\0b", 3), "a_b"},
        {"only_other_characters", "()", ""},
        {"empty", "", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(ConstantIdentifier(row.name), row.identifier) << row.tag;
}

TEST(BuiltInCatalogue, ListsTheTenCategoriesWithTheirDefaults) {
    PanelHarness panel;
    panel.Create();
    EXPECT_EQ(panel.Items(IDC_CATEGORY_LIST), (Strings{"Constants", "Distance", "Area", "Temperature", "Mass", "Velocity",
                                                   "Energy", "Force", "Pressure", "Angular"}));
    EXPECT_EQ(panel.CurSel(IDC_CATEGORY_LIST), 0);
    // Rows are dereferenced below, so a wrong count has to end the test here.
    ASSERT_EQ(panel.m_table.Count(), 10);
    const int32_t kinds[] = {ConstantList, FactorUnits, FactorUnits, FormulaUnits, FactorUnits,
                             FactorUnits,  FactorUnits, FactorUnits, FactorUnits,  FactorUnits};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(panel.m_table.Row(i)->m_kind, kinds[i]) << i;
    }

    auto* distance = static_cast<UnitCategory*>(panel.m_table.Row(1));
    EXPECT_EQ(distance->m_items, (Strings{"mm", "cm", "m", "km", "inch", "foot", "yard", "mile"}));
    EXPECT_EQ(distance->m_defaultUnit, 4);
    auto* area = static_cast<UnitCategory*>(panel.m_table.Row(2));
    EXPECT_EQ(area->m_defaultUnit, 4);
    // The panel starts each category on its default unit, both sides at the start text of its kind.
    for (int32_t row : {1, 2, 3}) {
        const PanelState& state = *panel.m_panel.State(row);
        // The default is an index into the category's units; for Distance it is 4, the inch.
        const int32_t unit = static_cast<UnitCategory*>(panel.m_table.Row(row))->m_defaultUnit;
        // Temperature, row 3, starts at 0 and the factor categories at 1. With the same unit on
        // both sides the two texts agree without any conversion.
        const char* start = row == 3 ? "0" : "1";
        EXPECT_EQ(state.m_from, unit) << row;
        EXPECT_EQ(state.m_to, unit) << row;
        EXPECT_EQ(state.m_fromValue, start) << row;
        EXPECT_EQ(state.m_toValue, start) << row;
        EXPECT_FALSE(state.m_converted) << row;
    }
    auto* temperature = static_cast<UnitCategory*>(panel.m_table.Row(3));
    EXPECT_EQ(temperature->m_items, (Strings{"Celsius", "Fahrenheit", "Kelvin"}));
    EXPECT_EQ(temperature->m_values[0], "1:#,   2:5/9*(#-32),   3:#-273.15,");
    auto* pressure = static_cast<UnitCategory*>(panel.m_table.Row(8));
    EXPECT_EQ(pressure->m_items.back(), "mm Hg");

    auto* constants = static_cast<ConstantCategory*>(panel.m_table.Row(0));
    EXPECT_EQ(constants->m_headings, (Strings{"Mathematical", "Universal", "ElectroMagnetic", "Atomic", "Computer"}));
    // The starts are the running sums of the counts below: 0, 4, 4+6=10, 10+8=18 and 18+5=23. The
    // last group ends at 23+3=26, the number of constants.
    EXPECT_EQ(constants->m_groupStart, (std::vector<uint16_t>{0, 4, 10, 18, 23}));
    EXPECT_EQ(constants->m_groupCount, (std::vector<uint16_t>{4, 6, 8, 5, 3}));
    // Item 4 is the first constant of the second group, which covers items 4 to 9; item 3, checked
    // below, is the last of the first group.
    EXPECT_EQ(constants->m_items[4], "c (Speed of Light)");
    EXPECT_EQ(constants->m_items[8], "g");
    EXPECT_EQ(constants->m_items[3], "ln(10)");
}

TEST(BuiltInCatalogue, ConstantsTextHasOneLinePerConstant) {
    PanelHarness panel;
    panel.Create();
    const std::string& text = panel.m_constants;
    // Every digit of each value, in the form of "%g": the browser's six-digit texts would make
    // c_Speed_of_Light^2 8.98752e+016 in a script.
    EXPECT_EQ(text.rfind("pi=3.141592653589793\r\ne=2.718281828459045\r\nsqrt_2=1.4142135623730951\r\n"
                         "ln_10=2.302585092994046\r\n",
                         0),
              0u)
        << text;
    // The line break at both ends makes the search match whole lines; without the first one, a
    // short name such as "g" could be found at the end of a longer name.
    for (const char* line : {"\r\nc_Speed_of_Light=299792458\r\n", "\r\nu0_Permeability_of_Vacuum=1.2566370614359173e-006\r\n",
                             "\r\nG_Newtonian=6.67259e-011\r\n", "\r\ng=9.80665\r\n", "\r\nMp_Proton_mass=1.672623e-027\r\n",
                             "\r\nMe_Electron_mass_MeV=0.510999\r\n", "\r\na0_Bohr_radius=5.29177e-011\r\n",
                             "\r\nLambda_C_Compton_wavelength=2.426311e-012\r\n", "\r\nPlanck_Js=6.626075e-034\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The distance from the last match to the end equals the length of the match, so these three
    // lines must close the text.
    EXPECT_EQ(text.size() - text.rfind("\r\nKB=1024\r\nMB=1048576\r\nGB=1073741824\r\n"),
              std::string("\r\nKB=1024\r\nMB=1048576\r\nGB=1073741824\r\n").size());
    size_t lines = 0;
    // The search resumes two characters on, past the line break just counted. The 26 expected
    // below is the sum of the group counts, 4+6+8+5+3.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 26u);

    // Each value reads back as the number whose six-digit text the browser shows.
    auto* constants = static_cast<ConstantCategory*>(panel.m_table.Row(0));
    // The text and the values are walked in step, so line n of the text must belong to constant n.
    // This holds because both are filled in catalogue order.
    size_t start = 0;
    for (const std::string& shown : constants->m_values) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        start = end + 2;
        std::string value = line.substr(line.find('=') + 1);
        // Formatting the full value again must give the short text: 299792458 becomes
        // "2.99792e+008".
        EXPECT_EQ(FormatG(panel.m_engine.EvalText(value)), shown) << line;
    }
}

// A rejected text ends the catalogue there: later built-in texts and the data file are left out.
TEST(BuiltInCatalogue, RejectedTextEndsTheCatalogue) {
    // The number selects the built-in text to replace, and the names are what should be left in
    // the list. Categories before the rejected text stay: a bad Area keeps Constants and Distance.
    // The last row is the counterpart: an empty unit body is accepted, so loading goes on to
    // Length and Time from the data file.
    const struct {
        const char* tag;
        int number;
        std::string text;
        Strings names;
    } rows[] = {
        {"blank_after_last_semicolon", IDC_TO_VALUE, "2;Mass;gram=1; ", {"Constants", "Distance", "Area", "Temperature"}},
        {"two_headings_in_a_row", 1000, "1;Constants;A;B;p=1", {}},
        {"bad_kind_digit", IDC_TO_UNIT, "7;Area;a=1", {"Constants", "Distance"}},
        {"empty_unit_body_loads", IDC_KEY_4, "2;Angular;", {"Constants", "Distance", "Area", "Temperature", "Mass",
                                                       "Velocity", "Energy", "Force", "Pressure", "Angular", "Length",
                                                       "Time"}},
    };
    for (const auto& row : rows) {
        PanelHarness panel(FixturePath("two_categories.dat"));
        // The override has to be set before Create, which loads the catalogue.
        panel.m_host.SetStringOverride(row.number, row.text);
        panel.Create();
        EXPECT_EQ(panel.Items(IDC_CATEGORY_LIST), row.names) << row.tag;
        // The list box and the table are filled separately from the test's view, so both are
        // checked; a row number in one has to mean the same category in the other.
        EXPECT_EQ(panel.m_table.Count(), static_cast<int32_t>(row.names.size())) << row.tag;
    }
}

// With no category at all the handlers find no current row and stay harmless.
TEST(BuiltInCatalogue, EmptyCatalogueLeavesHandlersHarmless) {
    PanelHarness panel;
    EXPECT_EQ(panel.m_table.CurrentRow(), nullptr);  // before loading, too
    // The first built-in text ends on a heading and is rejected, which ends the catalogue before
    // any category is added.
    panel.m_host.SetStringOverride(1000, "1;Constants;H;p=1;Ends on a heading");
    panel.Create();
    EXPECT_EQ(panel.m_table.Count(), 0);
    EXPECT_TRUE(panel.Items(IDC_CATEGORY_LIST).empty());
    EXPECT_EQ(panel.m_table.CurrentRow(), nullptr);

    panel.m_host.UserType(IDC_FROM_VALUE, "12");
    panel.m_host.UserType(IDC_TO_VALUE, "3");
    panel.m_host.UserType(IDC_FROM_UNIT, "x");
    panel.m_host.UserType(IDC_TO_UNIT, "y");
    // The pick handlers are called directly, since an empty list offers nothing to pick.
    panel.m_panel.OnCategoryPicked();
    panel.m_panel.OnFromUnitPicked();
    panel.m_panel.OnToUnitPicked();
    EXPECT_EQ(panel.Text(IDC_FROM_VALUE), "12");  // nothing was converted or written back
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "3");
    // The rejected category still leaves the line of the constant read before the bad heading, so
    // this text can be filled while the table is empty.
    EXPECT_EQ(panel.m_constants, "p=1\r\n");
}

TEST(BuiltInCatalogue, DestroyReleasesEveryCategory) {
    PanelHarness panel(FixturePath("panel_categories.dat"));
    panel.Create();
    // Ten built-in categories and five from the data file.
    EXPECT_EQ(panel.m_table.Count(), 15);
    panel.m_host.Destroy();
    EXPECT_EQ(panel.m_table.Count(), 0);
    // After the window is destroyed the table must answer as it does before loading, with null for
    // the current row.
    EXPECT_EQ(panel.m_table.CurrentRow(), nullptr);
}

}  // namespace

namespace {

// Loading for the constants alone gives the constants text of a whole load, and ends where it
// ends: the unit categories are checked as they are for the table.
TEST(CatalogueLoader, ConstantsAloneGiveTheWholeLoadsConstants) {
    const std::string fixtures[] = {SCALVANE_SHIPPED_CATALOGUE, FixturePath("third_rejected.dat"),
                                    FixturePath("panel_categories.dat")};
    for (const std::string& file : fixtures) {
        // Index 0 takes the text of a whole load and index 1 that of a load for the constants
        // alone.
        std::string texts[2];
        for (int constantsOnly = 0; constantsOnly < 2; ++constantsOnly) {
            // The table and the loader are both built on the engine, so it is declared first and
            // destroyed last. New objects for each pass keep the first load from affecting the
            // second.
            Engine engine;
            CategoryTable table(engine);
            CatalogueLoader loader(engine);
            loader.m_dataFilePath = file;
            loader.m_constantsOnly = constantsOnly == 1;
            loader.Load(table, texts[constantsOnly]);
            // Unit categories are parsed in this mode but not added, so row numbers differ from
            // those of a whole load.
            if (constantsOnly == 1)
                for (int32_t row = 0; row < table.Count(); ++row) EXPECT_EQ(table.Row(row)->m_kind, ConstantList) << file;
        }
        // Two empty texts would compare equal and prove nothing, so the whole load must have
        // produced something.
        EXPECT_FALSE(texts[0].empty()) << file;
        EXPECT_EQ(texts[1], texts[0]) << file;
    }
    // A broken unit category ends the catalogue for the constants too: the constants after it stay out.
    TempDataFile broken("2;Broken;no equals;\n1;Late;H;late=1;\n");
    std::string constants;
    Engine engine;
    CategoryTable table(engine);
    CatalogueLoader loader(engine);
    loader.m_dataFilePath = broken.Path();
    loader.m_constantsOnly = true;
    loader.Load(table, constants);
    // The entry "no equals" rejects the first category of the file, so the well-formed one after
    // it is never reached.
    EXPECT_EQ(constants.find("late="), std::string::npos);
}

}  // namespace
