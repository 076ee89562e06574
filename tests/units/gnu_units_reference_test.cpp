// Every factor, formula and constant of the catalogue held against GNU units, an independent and
// well-kept units database: our value of each unit in its category's base unit must be GNU units'
// value of the same unit. The shipped file keeps its factors to one part in 10^9; the built-in
// texts are checked in the six digits they show.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/number_format.h"
#include "engine/text_evaluation.h"
#include "panel_harness.h"
#include "units/catalogue.h"

namespace {

using Strings = std::vector<std::string>;

constexpr int kBuiltInCategoryCount = 10;
constexpr double kShippedTolerance = 1e-9;

// GNU units' value of `have` measured in `want`; false (with what it said) when it refuses. Its
// environment is pinned: no personal units file, US customary names, C number format.
bool AskGnuUnits(const std::string& have, const std::string& want, double& value, std::string& said) {
    said.clear();
    if (have.find('\'') != std::string::npos || want.find('\'') != std::string::npos) {
        said = "quote in the expression";
        return false;
    }
    std::string command = "LC_ALL=C MYUNITSFILE=/dev/null UNITS_ENGLISH=US '" SCALVANE_GNU_UNITS "' -t -d 15 '" +
                          have + "' '" + want + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        said = "cannot start " SCALVANE_GNU_UNITS;
        return false;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    int status = ::pclose(pipe);
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
    size_t consumed = 0;
    return status == 0 && ScanDouble(said, value, &consumed) && consumed == said.size();
}

// Fifteen digits, for messages: the six of FormatG hide a difference of 1e-9.
std::string Full(double v) {
    std::ostringstream text;
    text.precision(15);
    text << v;
    return text.str();
}

// The value of a factor text as a conversion uses it, in full.
bool EvaluateFactor(Engine& engine, const std::string& text, double& value, std::string& shown) {
    shown = EvalToString(engine, text, &value);
    return shown.rfind("ERROR", 0) != 0;
}

Category* CategoryNamed(PanelHarness& panel, std::string_view name) {
    Strings names = panel.Items(IDC_CATEGORY_LIST);
    for (size_t row = 0; row < names.size(); ++row)
        if (names[row] == name) return panel.m_table.Row(row);
    return nullptr;
}

// --- factor units ---

struct UnitRow {
    const char* unit;  // as the catalogue names it
    const char* gnu;   // the same unit in GNU units' notation
};

enum class Source { BuiltIn, Shipped };

struct FactorCategoryRows {
    Source source;
    const char* category;
    const char* base;  // the category's base unit in GNU units' notation
    std::vector<UnitRow> units;
};

const std::vector<FactorCategoryRows> kFactorUnits = {
    {Source::BuiltIn, "Distance", "cm",
     {{"mm", "mm"}, {"cm", "cm"}, {"m", "m"}, {"km", "km"}, {"inch", "inch"}, {"foot", "foot"},
      {"yard", "yard"}, {"mile", "mile"}}},
    {Source::BuiltIn, "Area", "cm^2",
     {{"mm^2", "mm^2"}, {"cm^2", "cm^2"}, {"m^2", "m^2"}, {"km^2", "km^2"}, {"inch^2", "inch^2"},
      {"foot^2", "foot^2"}}},
    {Source::BuiltIn, "Mass", "gram",
     {{"gram", "gram"}, {"kilogram", "kg"}, {"ounce", "ounce"}, {"pound", "lb"}}},
    {Source::BuiltIn, "Velocity", "cm/s",
     {{"cm/s", "cm/s"}, {"m/s", "m/s"}, {"inch/s", "inch/s"}, {"ft/sec", "ft/s"}}},
    {Source::BuiltIn, "Energy", "erg", {{"erg", "erg"}, {"joules", "J"}, {"foot-pound", "ft lbf"}}},
    {Source::BuiltIn, "Force", "dyne", {{"dyne", "dyne"}, {"newton", "N"}, {"pounds", "lbf"}}},
    // The built-in "mm Hg" is 1/760 atm, the torr; GNU units' mmHg (13.5951 g/cm^3 of mercury
    // under standard gravity) lies 1.4e-7 above it.
    {Source::BuiltIn, "Pressure", "millibar",
     {{"millibar", "millibar"}, {"bar", "bar"}, {"pascal", "Pa"}, {"mm Hg", "torr"}}},
    {Source::BuiltIn, "Angular", "degree", {{"degree", "degree"}, {"radians", "radian"}}},

    {Source::Shipped, "Length (full set)", "m",
     {{"nm", "nm"}, {"µm", "um"}, {"mm", "mm"}, {"cm", "cm"}, {"m", "m"}, {"km", "km"},
      {"angstrom", "angstrom"}, {"inch", "inch"}, {"foot", "foot"}, {"yard", "yard"}, {"mile", "mile"},
      {"nautical mile", "nauticalmile"}, {"astronomical unit", "au"}, {"light-year", "lightyear"},
      // GNU units takes au/tan(1 arcsec), IAU 2015 648000/pi au: 8e-12 apart.
      {"parsec", "parsec"}}},
    {Source::Shipped, "Area (full set)", "m^2",
     {{"mm^2", "mm^2"}, {"cm^2", "cm^2"}, {"m^2", "m^2"}, {"hectare", "hectare"}, {"km^2", "km^2"},
      {"inch^2", "inch^2"}, {"foot^2", "foot^2"}, {"yard^2", "yard^2"}, {"mile^2", "mile^2"},
      {"acre", "acre"}}},
    {Source::Shipped, "Volume", "m^3",
     {{"mL", "mL"}, {"cL", "cL"}, {"dL", "dL"}, {"L", "L"}, {"m^3", "m^3"}, {"cm^3", "cm^3"},
      {"inch^3", "inch^3"}, {"foot^3", "foot^3"}, {"yard^3", "yard^3"}, {"US gallon", "usgallon"},
      {"US quart", "usquart"}, {"US pint", "uspint"}, {"US cup", "uscup"}, {"US fluid ounce", "usfloz"},
      {"US tablespoon", "tablespoon"}, {"US teaspoon", "teaspoon"}, {"metric cup", "metriccup"},
      // GNU units keeps the 15 mL and 5 mL spoons under their British names.
      {"metric tablespoon", "brtablespoon"}, {"metric teaspoon", "brteaspoon"},
      {"imperial gallon", "brgallon"}, {"imperial quart", "brquart"}, {"imperial pint", "brpint"},
      {"imperial fluid ounce", "brfloz"}, {"oil barrel", "bbl"}}},
    {Source::Shipped, "Mass (full set)", "kg",
     {{"µg", "microgram"}, {"mg", "mg"}, {"g", "gram"}, {"kg", "kg"}, {"tonne", "tonne"}, {"grain", "grain"},
      {"carat", "carat"}, {"ounce", "ounce"}, {"troy ounce", "troyounce"}, {"pound", "lb"},
      {"stone", "stone"}, {"short ton", "shortton"}, {"long ton", "longton"}, {"slug", "slug"}}},
    {Source::Shipped, "Time", "s",
     {{"ns", "ns"}, {"µs", "us"}, {"ms", "ms"}, {"s", "s"}, {"min", "min"}, {"h", "hr"},
      {"day", "day"}, {"week", "week"},
      // GNU units' own month is a twelfth of the tropical year; this one is of the Gregorian.
      {"month (Gregorian)", "gregorianyear/12"}, {"year (Gregorian)", "gregorianyear"},
      {"year (Julian)", "julianyear"}}},
    {Source::Shipped, "Speed", "m/s",
     {{"m/s", "m/s"}, {"km/h", "km/hr"}, {"mph", "mph"}, {"knot", "knot"}, {"ft/s", "ft/s"},
      {"cm/s", "cm/s"}, {"in/s", "inch/s"}}},
    {Source::Shipped, "Acceleration", "m/s^2",
     {{"m/s^2", "m/s^2"}, {"ft/s^2", "ft/s^2"}, {"Gal", "galileo"}, {"g (standard gravity)", "gravity"}}},
    {Source::Shipped, "Pressure (full set)", "Pa",
     {{"Pa", "Pa"}, {"hPa", "hPa"}, {"kPa", "kPa"}, {"MPa", "MPa"}, {"bar", "bar"}, {"millibar", "millibar"},
      {"atm", "atm"}, {"kgf/cm^2", "kgf/cm^2"}, {"psi", "psi"}, {"torr", "torr"}, {"mm Hg", "mmHg"},
      {"inch Hg", "inHg"}, {"inch H2O", "inH2O"}}},
    {Source::Shipped, "Energy (full set)", "J",
     {{"J", "J"}, {"kJ", "kJ"}, {"MJ", "MJ"}, {"Wh", "Wh"}, {"kWh", "kWh"}, {"MWh", "MWh"},
      {"cal (thermochemical)", "cal_th"}, {"cal (IT)", "cal_IT"}, {"kcal (thermochemical)", "kcal_th"},
      {"kcal (IT)", "kcal_IT"}, {"BTU (IT)", "btu_IT"}, {"eV", "eV"}, {"erg", "erg"},
      {"ft*lbf", "ft lbf"}, {"therm (US)", "UStherm"}}},
    {Source::Shipped, "Power", "W",
     {{"W", "W"}, {"kW", "kW"}, {"MW", "MW"}, {"hp (mechanical)", "hp"}, {"hp (metric)", "metrichorsepower"},
      {"hp (electric)", "electrichorsepower"}, {"BTU (IT)/h", "btu_IT/hr"},
      {"ton of refrigeration", "tonref"}, {"kcal (IT)/h", "kcal_IT/hr"}, {"ft*lbf/s", "ft lbf/s"}}},
    {Source::Shipped, "Force (full set)", "N",
     {{"N", "N"}, {"kN", "kN"}, {"dyne", "dyne"}, {"kgf", "kgf"}, {"lbf", "lbf"}, {"ozf", "ounce force"},
      {"poundal", "poundal"}, {"kip", "kip"}}},
    {Source::Shipped, "Torque", "N m",
     {{"N*m", "N m"}, {"kgf*m", "kgf m"}, {"lbf*ft", "lbf ft"}, {"lbf*in", "lbf inch"}}},
    {Source::Shipped, "Density", "kg/m^3",
     {{"kg/m^3", "kg/m^3"}, {"g/cm^3", "g/cm^3"}, {"g/L", "g/L"}, {"lb/ft^3", "lb/ft^3"},
      {"lb/US gallon", "lb/usgallon"}}},
    {Source::Shipped, "Flow", "m^3/s",
     {{"m^3/s", "m^3/s"}, {"m^3/h", "m^3/hr"}, {"L/s", "L/s"}, {"L/min", "L/min"},
      {"US gallon/min", "usgallon/min"}, {"ft^3/min", "ft^3/min"}}},
    {Source::Shipped, "Frequency", "Hz", {{"Hz", "Hz"}, {"kHz", "kHz"}, {"MHz", "MHz"}, {"GHz", "GHz"}}},
    {Source::Shipped, "Angle (full set)", "radian",
     {{"degree", "degree"}, {"radian", "radian"}, {"gradian", "gon"}, {"turn", "turn"},
      {"arcminute", "arcmin"}, {"arcsecond", "arcsec"}, {"milliradian", "milliradian"}}},
    // GNU units' rpm is a turn of 2 pi radians a minute, as here.
    {Source::Shipped, "Angular speed", "radian/s",
     {{"rad/s", "radian/s"}, {"degree/s", "degree/s"}, {"turn/s", "turn/s"}, {"rpm (1/60 turn/s)", "rpm"}}},
    {Source::Shipped, "Data", "bit",
     {{"bit", "bit"}, {"byte", "byte"}, {"kbit", "kbit"}, {"Mbit", "Mbit"}, {"Gbit", "Gbit"},
      {"kB (1000 bytes)", "kB"}, {"KiB (1024 bytes)", "KiB"},
      {"MB (1000^2 bytes)", "MB"}, {"MiB (1024^2 bytes)", "MiB"}, {"GB (1000^3 bytes)", "GB"},
      {"GiB (1024^3 bytes)", "GiB"}, {"TB (1000^4 bytes)", "TB"}, {"TiB (1024^4 bytes)", "TiB"},
      {"PB (1000^5 bytes)", "PB"}, {"PiB (1024^5 bytes)", "PiB"}}},
    {Source::Shipped, "Data rate", "bit/s",
     {{"bit/s", "bit/s"}, {"kbit/s", "kbit/s"}, {"Mbit/s", "Mbit/s"}, {"Gbit/s", "Gbit/s"},
      {"kB/s (1000 bytes/s)", "kB/s"}, {"KiB/s (1024 bytes/s)", "KiB/s"}, {"MB/s (1000^2 bytes/s)", "MB/s"},
      {"MiB/s (1024^2 bytes/s)", "MiB/s"}, {"GB/s (1000^3 bytes/s)", "GB/s"}, {"GiB/s (1024^3 bytes/s)", "GiB/s"}}},
};

// Each factor category among the catalogue's rows first to end - 1 has its rows, and the rows of
// `source` name exactly the units of a loaded category, in its order.
void ExpectTableCoversCatalogue(PanelHarness& panel, Source source, int first, int end) {
    std::set<std::string> covered;
    for (const FactorCategoryRows& group : kFactorUnits) {
        if (group.source != source) continue;
        Category* category = CategoryNamed(panel, group.category);
        ASSERT_NE(category, nullptr) << "no category " << group.category;
        EXPECT_EQ(category->m_kind, FactorUnits) << group.category;
        Strings units;
        for (const UnitRow& row : group.units) units.emplace_back(row.unit);
        EXPECT_EQ(units, category->m_items) << group.category << ": table rows and units differ";
        covered.insert(group.category);
    }
    Strings names = panel.Items(IDC_CATEGORY_LIST);
    for (int row = first; row < end && row < static_cast<int>(names.size()); ++row) {
        if (panel.m_table.Row(row)->m_kind == FactorUnits) {
            EXPECT_EQ(covered.count(names[row]), 1u) << names[row] << " has no rows";
        }
    }
}

struct FactorCheck {
    std::string tag;
    double ours = 0;
    double gnu = 0;
};

// Our factor and GNU units' value of every unit of `source`, or a failure for each row that
// either side cannot evaluate.
std::vector<FactorCheck> CheckFactors(PanelHarness& panel, Source source) {
    std::vector<FactorCheck> checks;
    for (const FactorCategoryRows& group : kFactorUnits) {
        if (group.source != source) continue;
        Category* category = CategoryNamed(panel, group.category);
        if (category == nullptr) continue;  // reported by the coverage check
        for (const UnitRow& row : group.units) {
            FactorCheck check;
            check.tag = std::string(group.category) + " / " + row.unit;
            std::string said;
            if (!AskGnuUnits(row.gnu, group.base, check.gnu, said)) {
                ADD_FAILURE() << check.tag << ": GNU units: " << said;
                continue;
            }
            size_t unit = 0;
            while (unit < category->m_items.size() && category->m_items[unit] != row.unit) ++unit;
            if (unit == category->m_items.size()) continue;   // reported by the coverage check
            std::string shown;
            if (!EvaluateFactor(panel.m_engine, category->m_values[unit], check.ours, shown)) {
                ADD_FAILURE() << check.tag << ": " << shown;
                continue;
            }
            checks.push_back(check);
        }
    }
    return checks;
}

TEST(GnuUnitsReference, ShippedFactorsAgreeToOnePartInABillion) {
    PanelHarness panel(SCALVANE_SHIPPED_CATALOGUE);
    panel.Create();
    ExpectTableCoversCatalogue(panel, Source::Shipped, kBuiltInCategoryCount, panel.m_table.Count());
    std::vector<FactorCheck> checks = CheckFactors(panel, Source::Shipped);
    EXPECT_GT(checks.size(), 100u);
    for (const FactorCheck& check : checks)
        EXPECT_NEAR(check.ours / check.gnu, 1.0, kShippedTolerance)
            << check.tag << ": ours " << Full(check.ours) << ", GNU units " << Full(check.gnu);
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
}

// A name that states its size, "KiB (1024 bytes)" or "rpm (1/60 turn/s)", says what the unit is:
// the number (read by the engine) times the unit word (read by GNU units, plurals and all) is the
// factor, so a name cannot claim 1024-based bytes over a 1000-based factor.
TEST(GnuUnitsReference, NamesThatStateTheirSizeStateIt) {
    PanelHarness panel(SCALVANE_SHIPPED_CATALOGUE);
    panel.Create();
    int stated = 0;
    for (const FactorCategoryRows& group : kFactorUnits) {
        if (group.source != Source::Shipped) continue;
        Category* category = CategoryNamed(panel, group.category);
        if (category == nullptr) continue;  // reported by the coverage check
        for (size_t unit = 0; unit < category->m_items.size(); ++unit) {
            const std::string& name = category->m_items[unit];
            size_t open = name.find(" (");
            if (open == std::string::npos || name.back() != ')') continue;
            const std::string inside = name.substr(open + 2, name.size() - open - 3);
            size_t blank = inside.find(' ');
            if (inside.empty() || !std::isdigit(static_cast<unsigned char>(inside[0])) || blank == std::string::npos)
                continue;  // a qualifier such as "(IT)" or "(Gregorian)"
            const std::string tag = std::string(group.category) + " / " + name;
            double number = 0, size = 0, ours = 0;
            std::string shown, said;
            ASSERT_TRUE(EvaluateFactor(panel.m_engine, inside.substr(0, blank), number, shown)) << tag << ": " << shown;
            if (!AskGnuUnits(inside.substr(blank + 1), group.base, size, said)) {
                ADD_FAILURE() << tag << ": GNU units: " << said;
                continue;
            }
            ASSERT_TRUE(EvaluateFactor(panel.m_engine, category->m_values[unit], ours, shown)) << tag << ": " << shown;
            EXPECT_NEAR(ours / (number * size), 1.0, kShippedTolerance)
                << tag << ": factor " << Full(ours) << ", the name says " << Full(number * size);
            ++stated;
        }
    }
    EXPECT_GE(stated, 13) << "the Data and Data rate units and rpm state their sizes";
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
}

TEST(GnuUnitsReference, BuiltInFactorsAgreeInTheSixDigitsShown) {
    PanelHarness panel;
    panel.Create();
    ExpectTableCoversCatalogue(panel, Source::BuiltIn, 0, kBuiltInCategoryCount);
    std::vector<FactorCheck> checks = CheckFactors(panel, Source::BuiltIn);
    EXPECT_GT(checks.size(), 30u);
    for (const FactorCheck& check : checks) EXPECT_EQ(FormatG(check.ours), FormatG(check.gnu)) << check.tag;
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
}

// --- formula units ---

enum class GnuForm {
    Function,    // U(x): GNU units' nonlinear units, tempC(25)
    Linear,      // (x) U
    Reciprocal,  // 1/((x) U): an economy, measured as the consumption that it inverts
};

struct FormulaUnitRow {
    const char* unit;
    GnuForm form;
    const char* gnu;
    Strings values;  // converted from this unit into every unit of the category
};

struct FormulaCategoryRows {
    Source source;
    const char* category;
    std::vector<FormulaUnitRow> units;
};

const std::vector<FormulaCategoryRows> kFormulaUnits = {
    {Source::BuiltIn, "Temperature",
     {{"Celsius", GnuForm::Function, "tempC", {"-40", "36.6", "1000"}},
      {"Fahrenheit", GnuForm::Function, "tempF", {"-40", "98.6", "451"}},
      {"Kelvin", GnuForm::Linear, "K", {"0", "77", "5778"}}}},
    {Source::Shipped, "Temperature (full set)",
     {{"Celsius", GnuForm::Function, "tempC", {"-40", "0", "36.6", "1000"}},
      {"Fahrenheit", GnuForm::Function, "tempF", {"-40", "32", "98.6", "451"}},
      {"Kelvin", GnuForm::Linear, "K", {"0", "77", "273.15", "5778"}},
      {"Rankine", GnuForm::Linear, "tempR", {"0", "491.67", "671.67"}}}},
    {Source::Shipped, "Fuel economy",
     {{"L/100 km", GnuForm::Linear, "L/(100 km)", {"4.7", "12"}},
      {"km/L", GnuForm::Reciprocal, "km/L", {"15", "21.3"}},
      {"mpg (US)", GnuForm::Reciprocal, "mile/usgallon", {"30", "52"}},
      {"mpg (imperial)", GnuForm::Reciprocal, "mile/brgallon", {"40"}}}},
};

// The quantity "value of unit" in GNU units' notation, and how to ask for it in a unit.
std::string GnuQuantity(const FormulaUnitRow& row, const std::string& value) {
    switch (row.form) {
        case GnuForm::Function: return std::string(row.gnu) + "(" + value + ")";
        case GnuForm::Linear: return "(" + value + ") " + row.gnu;
        case GnuForm::Reciprocal: return "1/((" + value + ") " + row.gnu + ")";
    }
    return {};
}
std::string GnuHave(const FormulaUnitRow& target, const std::string& quantity) {
    return target.form == GnuForm::Reciprocal ? "1/(" + quantity + ")" : quantity;
}

// Shown to six significant digits: within half a unit of the sixth digit of the exact value
// (with a hair for the rounding of both sides, and a floor for results that are zero).
bool AgreesInShownDigits(double shown, double exact) {
    double magnitude = std::fabs(exact);
    double halfUnit = magnitude > 0 ? 0.5 * std::pow(10.0, std::floor(std::log10(magnitude)) - 5) : 0;
    return std::fabs(shown - exact) <= halfUnit + 1e-9 * magnitude + 1e-9;
}

TEST(GnuUnitsReference, FormulaConversionsAgreeInTheDigitsShown) {
    PanelHarness panel(SCALVANE_SHIPPED_CATALOGUE);
    panel.Create();
    int checked = 0;
    for (const FormulaCategoryRows& group : kFormulaUnits) {
        Category* category = CategoryNamed(panel, group.category);
        ASSERT_NE(category, nullptr) << "no category " << group.category;
        ASSERT_EQ(category->m_kind, FormulaUnits) << group.category;
        Strings units;
        for (const FormulaUnitRow& row : group.units) units.emplace_back(row.unit);
        EXPECT_EQ(units, category->m_items) << group.category << ": table rows and units differ";

        panel.PickCategory(group.category);
        for (const FormulaUnitRow& from : group.units) {
            for (const FormulaUnitRow& to : group.units) {
                panel.PickFrom(from.unit);
                panel.PickTo(to.unit);
                for (const std::string& value : from.values) {
                    std::string tag = std::string(group.category) + ": " + value + " " + from.unit + " to " + to.unit;
                    double gnu = 0;
                    std::string said;
                    if (!AskGnuUnits(GnuHave(to, GnuQuantity(from, value)), to.gnu, gnu, said)) {
                        ADD_FAILURE() << tag << ": GNU units: " << said;
                        continue;
                    }
                    panel.TypeOver(IDC_FROM_VALUE, value);
                    std::string text = panel.Text(IDC_TO_VALUE);
                    double shown = 0;
                    size_t consumed = 0;
                    EXPECT_TRUE(ScanDouble(text, shown, &consumed) && consumed == text.size()) << tag << ": " << text;
                    EXPECT_TRUE(AgreesInShownDigits(shown, gnu))
                        << tag << ": shows " << text << ", GNU units " << FormatG(gnu) << " (" << said << ")";
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty()) << panel.m_recorder.m_boxes.front();
}

// --- constants ---

struct ConstantRow {
    const char* name;  // as the shipped catalogue names it
    const char* gnu;   // GNU units' own constant
    const char* unit;  // the SI unit the catalogue gives it in
    bool exact;        // fixed by definition (the SI's defining constants, g_n, atm), not measured
};

const ConstantRow kConstants[] = {
    {"c (speed of light in vacuum, exact)", "c", "m/s", true},
    {"h (Planck constant, exact)", "h", "J s", true},
    {"hbar (reduced Planck constant, exact)", "hbar", "J s", true},
    {"e (elementary charge, exact)", "e", "C", true},
    {"k (Boltzmann constant, exact)", "k", "J/K", true},
    {"N_A (Avogadro constant, exact)", "N_A", "1/mol", true},
    {"R (molar gas constant, exact)", "R", "J/(mol K)", true},
    // GNU units' faraday is the charge of a mole of electrons; the constant is per mole.
    {"F (Faraday constant, exact)", "faraday/mol", "C/mol", true},
    {"sigma (Stefan-Boltzmann constant, exact)", "stefanboltzmann", "W/(m^2 K^4)", true},
    {"alpha (fine-structure constant)", "alpha", "1", false},
    {"mu0 (vacuum permeability)", "mu0", "N/A^2", false},
    {"eps0 (vacuum permittivity)", "epsilon0", "F/m", false},
    {"m_e (electron mass)", "electronmass", "kg", false},
    {"m_p (proton mass)", "protonmass", "kg", false},
    {"m_n (neutron mass)", "neutronmass", "kg", false},
    {"m_u (atomic mass constant)", "atomicmassunit", "kg", false},
    {"R_inf (Rydberg constant)", "Rinfinity", "1/m", false},
    {"a_0 (Bohr radius)", "bohrradius", "m", false},
    {"mu_B (Bohr magneton)", "bohrmagneton", "J/T", false},
    {"G (Newtonian constant of gravitation)", "G", "N m^2/kg^2", false},
    {"g_n (standard acceleration of gravity, exact)", "gravity", "m/s^2", true},
    {"atm (standard atmosphere, exact)", "atm", "Pa", true},
};

// The constants category's value texts as the file writes them. The loaded category keeps only
// the six-digit result, so the text is read again through the data-file reader.
std::vector<std::pair<std::string, std::string>> ShippedConstantExpressions() {
    Engine engine;
    CatalogueLoader reader(engine);
    reader.m_dataFilePath = SCALVANE_SHIPPED_CATALOGUE;
    std::vector<std::pair<std::string, std::string>> constants;
    for (std::string_view text = reader.ReadDataFileCategory(); !text.empty(); text = reader.ReadDataFileCategory()) {
        int32_t kind = -1;
        std::string name;
        std::string_view body;
        if (!SplitCategoryText(text, kind, name, body) || kind != ConstantList) continue;
        std::string_view rest = body;
        while (!rest.empty()) {
            size_t end = rest.find(';');
            std::string_view entry = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            size_t equals = entry.find('=');
            if (equals == std::string_view::npos) continue;  // a heading
            auto trim = [](std::string_view s) {
                size_t first = s.find_first_not_of(" \t"), last = s.find_last_not_of(" \t");
                return first == std::string_view::npos ? std::string() : std::string(s.substr(first, last - first + 1));
            };
            constants.emplace_back(trim(entry.substr(0, equals)), trim(entry.substr(equals + 1)));
        }
    }
    return constants;
}

TEST(GnuUnitsReference, ShippedConstantsAgreeToOnePartInABillion) {
    PanelHarness panel;   // an engine with its sink; the built-in catalogue only
    panel.Create();
    std::vector<std::pair<std::string, std::string>> constants = ShippedConstantExpressions();
    Strings names, tableNames;
    for (const auto& [name, expression] : constants) names.push_back(name);
    for (const ConstantRow& row : kConstants) tableNames.emplace_back(row.name);
    EXPECT_EQ(names, tableNames) << "table rows and shipped constants differ";

    for (const auto& [name, expression] : constants) {
        const ConstantRow* row = nullptr;
        for (const ConstantRow& candidate : kConstants)
            if (name == candidate.name) row = &candidate;
        if (row == nullptr) continue;  // reported above
        EXPECT_EQ(name.find("exact") != std::string::npos, row->exact)
            << name << ": the name says \"exact\" of every exact constant and of no other";
        double gnu = 0, ours = 0;
        std::string said, shown;
        if (!AskGnuUnits(row->gnu, row->unit, gnu, said)) {
            ADD_FAILURE() << name << ": GNU units: " << said;
            continue;
        }
        if (!EvaluateFactor(panel.m_engine, expression, ours, shown)) {
            ADD_FAILURE() << name << ": " << shown;
            continue;
        }
        EXPECT_NEAR(ours / gnu, 1.0, kShippedTolerance)
            << name << ": ours " << expression << " = " << Full(ours) << ", GNU units " << said;
    }
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
}

}  // namespace
