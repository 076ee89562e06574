// Dimensions derived from the catalogue and the reader of unit expressions over it, held against
// GNU units as an independent reference: a table of everyday compound requests in its own
// notation, and random expression trees rendered for it over units defined from our SI values, so
// that it checks the algebra (precedence, powers, sums, reciprocals) and not its own database.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/number_format.h"
#include "panel_harness.h"
#include "units/dimension.h"
#include "units/unit_expression.h"
#include "units/unit_names.h"

namespace {

// GNU units' value of `have` in `want`, with only `file` as its database when one is given; one
// process for each question, started by Start and read by Finish, so that several run at once.
std::FILE* StartGnuUnits(const std::string& have, const std::string& want, const std::string& file = "") {
    if (have.find('\'') != std::string::npos || want.find('\'') != std::string::npos) return nullptr;
    std::string command = "LC_ALL=C MYUNITSFILE=/dev/null UNITS_ENGLISH=US '" SCALVANE_GNU_UNITS "' -t -d 15 ";
    if (!file.empty()) command += "-f '" + file + "' ";
    command += "'" + have + "' '" + want + "' 2>&1";
    return ::popen(command.c_str(), "r");
}

bool FinishGnuUnits(std::FILE* pipe, double& value, std::string& said) {
    said.clear();
    if (pipe == nullptr) return false;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    const int status = ::pclose(pipe);
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
    size_t consumed = 0;
    return status == 0 && ScanDouble(said, value, &consumed) && consumed == said.size();
}

bool AskGnuUnits(const std::string& have, const std::string& want, double& value, std::string& said) {
    return FinishGnuUnits(StartGnuUnits(have, want), value, said);
}

std::string Full(double v) {
    std::ostringstream text;
    text.precision(17);
    text << v;
    return text.str();
}

class ShippedReader : public ::testing::Test {
protected:
    void SetUp() override {
        m_panel.Create();
        m_reader = std::make_unique<UnitExpressionReader>(m_panel.m_table, m_panel.m_engine);
        // The other names units answer to (ft, lb, F, plurals), as the command line reads them.
        m_names = std::make_unique<UnitNames>(LoadUnitNames(m_panel.m_table, SCALVANE_SHIPPED_CATALOGUE));
        m_reader->AddNames(*m_names);
    }
    int32_t Row(const std::string& name) { return m_panel.m_table.Find(name); }
    CompoundConversion Ask(const std::string& request) {
        std::string from, to;
        if (!m_reader->Split(request, from, to)) {
            // A side that does not read: its message.
            const size_t at = request.find(" to ");
            return m_reader->Convert(request.substr(0, at), request.substr(at + 4));
        }
        return m_reader->Convert(from, to);
    }

    PanelHarness m_panel{SCALVANE_SHIPPED_CATALOGUE};
    std::unique_ptr<UnitNames> m_names;
    std::unique_ptr<UnitExpressionReader> m_reader;
};

// --- dimensions ---

TEST_F(ShippedReader, EveryShippedCategoryHasItsDimensionAndBaseUnit) {
    struct Pin {
        const char* category;
        const char* dimension;
        double scale;  // SI value of the category's base unit
    };
    const Pin pins[] = {
        {"Distance", "length", 1e-2},
        {"Area", "length^2", 1e-4},
        {"Mass", "mass", 1e-3},
        {"Velocity", "length time^-1", 1e-2},
        {"Energy", "length^2 mass time^-2", 1e-7},
        {"Force", "length mass time^-2", 1e-5},
        {"Pressure", "length^-1 mass time^-2", 100},
        {"Angular", "angle", 3.14159265358979323846 / 180},
        {"Length (full set)", "length", 1},
        {"Area (full set)", "length^2", 1},
        {"Volume", "length^3", 1},
        {"Mass (full set)", "mass", 1},
        {"Time", "time", 1},
        {"Speed", "length time^-1", 1},
        {"Acceleration", "length time^-2", 1},
        {"Pressure (full set)", "length^-1 mass time^-2", 1},
        {"Energy (full set)", "length^2 mass time^-2", 1},
        {"Power", "length^2 mass time^-3", 1},
        {"Force (full set)", "length mass time^-2", 1},
        {"Torque", "length^2 mass time^-2", 1},
        {"Density", "length^-3 mass", 1},
        {"Flow", "length^3 time^-1", 1},
        {"Frequency", "time^-1", 1},
        {"Angle (full set)", "angle", 1},
        {"Angular speed", "time^-1 angle", 1},
        {"Data", "information", 1},
        {"Data rate", "time^-1 information", 1},
    };
    size_t factorCategories = 0;
    for (int32_t row = 0; row < m_panel.m_table.Count(); ++row)
        factorCategories += m_panel.m_table.Row(row)->m_kind == FactorUnits ? 1 : 0;
    EXPECT_EQ(factorCategories, std::size(pins));
    for (const Pin& pin : pins) {
        const int32_t row = Row(pin.category);
        ASSERT_GE(row, 0) << pin.category;
        const CategoryDimension& derived = m_reader->Dimensions().Of(row);
        EXPECT_TRUE(derived.known) << pin.category;
        EXPECT_EQ(derived.dimension.Words(), pin.dimension) << pin.category;
        EXPECT_TRUE(SameValue(derived.scale, pin.scale, 1e-12)) << pin.category << ": " << Full(derived.scale);
    }
    // Formula categories convert through the units whose names are amounts.
    for (const auto& [category, dimension, anchors] :
         {std::tuple{"Temperature", "temperature", 1}, {"Temperature (full set)", "temperature", 1},
          {"Fuel economy", "length^2", 2}}) {
        const CategoryDimension& derived = m_reader->Dimensions().Of(Row(category));
        EXPECT_TRUE(derived.known) << category;
        EXPECT_EQ(derived.dimension.Words(), dimension) << category;
        EXPECT_EQ(derived.anchors.size(), static_cast<size_t>(anchors)) << category;
    }
}

// The units whose names are expressions of other units (kgf/cm^2, lbf*in, US gallon/min) must
// mean what their factors say.
TEST_F(ShippedReader, UnitNamesThatAreExpressionsAgreeWithTheirFactors) {
    size_t read = 0;
    for (int32_t row = 0; row < m_panel.m_table.Count(); ++row) {
        const Category* category = m_panel.m_table.Row(row);
        if (category->m_kind != FactorUnits) continue;
        for (size_t position = 0; position < category->m_items.size(); ++position) {
            const std::string& name = category->m_items[position];
            // A remark in brackets says in words what the unit is.
            if (name.find_first_of("*/^") == std::string::npos || name.find('(') != std::string::npos) continue;
            std::optional<Quantity> reading = m_reader->ReadUnitName(name, row, false);
            if (!reading) continue;
            ++read;
            std::optional<Quantity> own = m_reader->Dimensions().UnitQuantity(row, static_cast<int32_t>(position));
            ASSERT_TRUE(own) << name;
            EXPECT_EQ(reading->dimension, own->dimension) << name;
            EXPECT_TRUE(SameValue(reading->value, own->value, CategoryDimensions::kAgreement))
                << name << ": " << Full(reading->value) << " against " << Full(own->value);
        }
    }
    std::printf("unit names that are expressions, read and held against their factors: %zu\n", read);
    EXPECT_GE(read, 30u);
}

// A user's categories: read through the SI table, or through categories already derived; units
// that disagree leave a category without a dimension; a plural of a catalogue name reads as no
// unit.
TEST(UserCategories, DeriveThroughOtherCategoriesOrNotAtAll) {
    TempDataFile file(
        "2;Time;s=1;min=60;h=3600;\n"
        "2;Pace;min/km=1;h/mile=60/1.609344;\n"
        "2;Odd;m=1;kg=2;\n"
        "2;Heaps;pounds=1;pound=2;\n");
    PanelHarness panel(file.Path());
    panel.Create();
    UnitExpressionReader reader(panel.m_table, panel.m_engine);
    const CategoryDimension& pace = reader.Dimensions().Of(panel.m_table.Find("Pace"));
    EXPECT_TRUE(pace.known);
    EXPECT_EQ(pace.dimension.Words(), "length^-1 time");
    EXPECT_TRUE(SameValue(pace.scale, 0.06, 1e-12)) << Full(pace.scale);
    EXPECT_FALSE(reader.Dimensions().Of(panel.m_table.Find("Odd")).known);
    EXPECT_FALSE(reader.Dimensions().Of(panel.m_table.Find("Heaps")).known);
    CompoundConversion pace5 = reader.Convert("5 min/km", "s/m");
    ASSERT_TRUE(pace5.converted) << pace5.error;
    EXPECT_DOUBLE_EQ(pace5.value, 0.3);
}

// --- the reader ---

TEST_F(ShippedReader, ReadsProductsQuotientsPowersSumsAndValues) {
    struct Case {
        const char* request;
        double expected;
    };
    const Case cases[] = {
        {"9.81 kg*m/s^2 to N", 9.81},
        {"1 kg m/s^2 to N", 1},           // a blank is a product
        {"2 kg·m·s⁻² to N", 2},           // the middle dot and superscripts
        {"1 m² to cm²", 1e4},
        {"1 kg/m/s to kg/(m*s)", 1},      // left to right, not kg/(m/s)
        {"1 km/h^2 to m/s^2", 1000.0 / 3600 / 3600},
        {"1 L/100 km to m^2", 1e-8},      // a blank binds tighter than /
        {"5 min 30 s to s", 330},         // a sum of one dimension
        {"1/2 h to min", 30},             // a fraction is one value
        {"[2+3] m to cm", 500},           // an engine expression as the value
        {"-40 Celsius to Fahrenheit", -40},
        {"3 GW to W", 3e9},
        {"1 MiB to kB", 1048.576},
        {"1 µs to ns", 1000},
        {"1 us to ns", 1000},
        {"10/s to Hz", 10},
        {"2 (m/s)^2 to m^2/s^2", 2},
        {"1 kilogram to gram", 1000},
        {"100 Celsius to K", 373.15},     // a scale alone, and the amount K
        {"300 K to Fahrenheit", 80.33},
        {"1 g to m/s^2", 9.80665},        // the reading that is conformable
        {"1 g to kg", 1e-3},
        {"60 km/h to m/s", 60 / 3.6},     // h is the hour
        {"1 turn/min to rpm", 1},
        {"72 F to C", 40.0 * 5 / 9},      // Fahrenheit and Celsius alone against each other
        {"1 F*V to C", 1},                // the farad in a product
        {"1 C/s to A", 1},                // the coulomb
        {"1 pounds to kg", 0.45359237},   // the plural of the mass
        {"1 pounds to N", 0.45359237 * 9.80665},  // the built-in force
        {"5 ft 3 in to cm", 160.02},      // other names in a sum
    };
    for (const Case& c : cases) {
        CompoundConversion result = Ask(c.request);
        ASSERT_TRUE(result.converted) << c.request << ": " << result.error;
        EXPECT_TRUE(SameValue(result.value, c.expected, 1e-12)) << c.request << ": " << Full(result.value);
        EXPECT_FALSE(result.reciprocal) << c.request;
    }
}

TEST_F(ShippedReader, InverseDimensionsGiveTheReciprocal) {
    CompoundConversion pace = Ask("20 mph to min/mile");
    ASSERT_TRUE(pace.converted) << pace.error;
    EXPECT_TRUE(pace.reciprocal);
    EXPECT_DOUBLE_EQ(pace.value, 3);
    CompoundConversion economy = Ask("30 mpg (US) to L/100 km");
    ASSERT_TRUE(economy.converted) << economy.error;
    EXPECT_NEAR(economy.value, 7.840486, 1e-6);
    // Two scales of one category convert as the category does, without a reciprocal.
    EXPECT_FALSE(economy.reciprocal);
    CompoundConversion direct = Ask("1 L/100 km to m^-2");
    ASSERT_TRUE(direct.converted) << direct.error;
    EXPECT_TRUE(direct.reciprocal);
    EXPECT_DOUBLE_EQ(direct.value, 1e8);
}

TEST_F(ShippedReader, RefusesWithAReasonAndNeverGuesses) {
    struct Case {
        const char* request;
        const char* says;  // part of the message
    };
    const Case cases[] = {
        {"1 rpm to Hz", "angle is a dimension: write it on both sides, e.g. turn/s"},
        {"1 km to kg", "'1 km' (length) and 'kg' (mass) are not of one dimension"},
        {"2 Celsius*m to K*m", "'Celsius' is a temperature scale; for a difference write K"},
        {"2 mpg (US)^2 to m", "'mpg (US)' is a scale of 'Fuel economy' and stands only alone on a side"},
        {"1 xyz to m", "unknown unit 'xyz'"},
        {"1 kmx to m", "unknown unit 'kmx'"},
        {"5 m 3 s to m", "the terms of a sum have different dimensions"},
        {"1 m^ to m", "a power needs a whole number after '^'"},
        {"1 m^99 to m", "a power too large"},
        {"1 (m to m", "a '(' without its ')'"},
        {"1 [2+ m to m", "a '[' without its ']'"},
        {"1/0 m to m", "a fraction divided by zero"},
        // No silent guess: every reading with its own number is named.
        {"1 hp to W", "'hp' as 'hp (mechanical)' of 'Power' gives 745.7; 'hp' as 'hp (metric)' of 'Power' gives "
                      "735.499; 'hp' as 'hp (electric)' of 'Power' gives 746"},
        {"1 cal to J", "'cal' as 'cal (thermochemical)' of 'Energy (full set)' gives 4.184"},
        {"30 mile/gal to L/100 km", "'gal' as 'US gallon' of 'Volume' gives 7.84049; 'gal' as 'imperial gallon' of "
                                    "'Volume' gives 9.41603"},
    };
    for (const Case& c : cases) {
        CompoundConversion result = Ask(c.request);
        EXPECT_FALSE(result.converted) << c.request << " gave " << result.value;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.request << ": " << result.error;
    }
    // The two catalogues' mm Hg differ in the eighth digit: two numbers, even where six digits
    // show them alike.
    CompoundConversion mercury = m_reader->Convert("1 mm Hg", "Pa", 12);
    EXPECT_FALSE(mercury.converted);
    EXPECT_NE(mercury.error.find("'mm Hg' as 'mm Hg' of 'Pressure' gives 133.322368421; 'mm Hg' as 'mm Hg' of "
                                 "'Pressure (full set)' gives 133.322387415"),
              std::string::npos)
        << mercury.error;
    // A constant is never a unit.
    CompoundConversion planck = Ask("1 h to s");
    ASSERT_TRUE(planck.converted) << planck.error;
    EXPECT_EQ(planck.value, 3600);
}

TEST_F(ShippedReader, NamesTheReadingOfEveryName) {
    CompoundConversion result = Ask("9.81 kg*m/s^2 to lbf");
    ASSERT_TRUE(result.converted) << result.error;
    std::vector<std::string> lines;
    for (const ReadName& name : result.names) {
        ASSERT_EQ(name.readings.size(), 1u) << name.text;
        lines.push_back(name.text + ": " + m_reader->Describe(name.readings[0]));
    }
    const std::vector<std::string> expected = {
        "kg: unit 'kg' of 'Mass (full set)', SI value 1 kg, dimension mass",
        "m/s^2: unit 'm/s^2' of 'Acceleration', SI value 1 m s^-2, dimension length time^-2",
        "lbf: unit 'lbf' of 'Force (full set)', SI value 4.44822 m kg s^-2, dimension length mass time^-2",
    };
    EXPECT_EQ(lines, expected);
}

// --- against GNU units ---

// Everyday compound requests, each with the same request in GNU units' notation; its answer is
// the reference. Our shipped factors agree with its database to 1e-9.
TEST_F(ShippedReader, CompoundRequestsAgreeWithGnuUnits) {
    struct Case {
        const char* request;
        const char* gnuHave;
        const char* gnuWant;
    };
    const Case cases[] = {
        {"9.81 kg*m/s^2 to lbf", "9.81 kg m/s^2", "lbf"},
        {"1 g/cm^3 to kg/m^3", "1 g/cm^3", "kg/m^3"},
        {"1 N*m to ft*lbf", "1 N m", "ft lbf"},
        {"3 GW to W", "3 GW", "W"},
        {"0.5 L/min to mL/s", "0.5 L/min", "mL/s"},
        {"60 km/h to m/s", "60 km/hr", "m/s"},
        {"2 h 30 min to min", "2 hr + 30 min", "min"},
        {"1 kWh to MJ", "1 kWh", "MJ"},
        {"100 W*h to kJ", "100 W hr", "kJ"},
        {"1 psi to kPa", "1 psi", "kPa"},
        {"1 atm to inch Hg", "1 atm", "inHg"},
        {"1 kgf/cm^2 to bar", "1 kgf/cm^2", "bar"},
        {"1 US gallon/min to L/s", "1 usgallon/min", "L/s"},
        {"1 mile^2 to km^2", "1 mile^2", "km^2"},
        {"1 acre to m^2", "1 acre", "m^2"},
        {"1 foot^3 to L", "1 ft^3", "L"},
        {"1 kg/L to g/cm^3", "1 kg/L", "g/cm^3"},
        {"1 lb/ft^3 to kg/m^3", "1 lb/ft^3", "kg/m^3"},
        {"1 knot to km/h", "1 knot", "km/hr"},
        {"1 mph to m/s", "1 mph", "m/s"},
        {"1 ft/s^2 to m/s^2", "1 ft/s^2", "m/s^2"},
        {"1 lbf*in to N*m", "1 lbf inch", "N m"},
        {"1 kgf*m to J", "1 kgf m", "J"},
        {"1 hp (mechanical) to kW", "1 hp", "kW"},
        {"1 BTU (IT)/h to W", "1 btu_IT/hr", "W"},
        {"1 ton of refrigeration to kW", "1 tonref", "kW"},
        {"1 kcal (IT)/h to W", "1 kcal_IT/hr", "W"},
        {"1 therm (US) to kWh", "1 UStherm", "kWh"},
        {"1 eV to J", "1 eV", "J"},
        {"1 Mbit/s to kB (1000 bytes)/s", "1 Mbit/s", "kB/s"},
        {"1 GiB (1024^3 bytes) to MB (1000^2 bytes)", "1 GiB", "MB"},
        {"1 degree/s to rad/s", "1 degree/s", "radian/s"},
        {"1 turn/min to rad/s", "1 turn/min", "radian/s"},
        {"1 MHz to kHz", "1 MHz", "kHz"},
        {"1 light-year to km", "1 lightyear", "km"},
        {"1 astronomical unit/day to km/s", "1 au/day", "km/s"},
        {"1 slug to kg", "1 slug", "kg"},
        {"1 kip to kN", "1 kip", "kN"},
        {"1 poundal to N", "1 poundal", "N"},
        {"1 inch Hg to kPa", "1 inHg", "kPa"},
        {"1 oil barrel to US gallon", "1 bbl", "usgallon"},
        {"1 imperial gallon to L", "1 brgallon", "L"},
        {"1 week to h", "1 week", "hr"},
        {"1 m^3/h to L/min", "1 m^3/hr", "L/min"},
        {"1 J/s to W", "1 J/s", "W"},
        {"1 W*s to J", "1 W s", "J"},
        {"1 N/m^2 to Pa", "1 N/m^2", "Pa"},
        {"1 kN*m to kgf*m", "1 kN m", "kgf m"},
        {"1 mm/ns to km/s", "1 mm/ns", "km/s"},
        {"1 nautical mile/h to knot", "1 nauticalmile/hr", "knot"},
        // Other names of units, as people write them.
        {"5 ft 3 in to cm", "5 ft + 3 in", "cm"},
        {"30 mile/US gallon to km/L", "30 mile/usgallon", "km/L"},
        {"70 mph to km/h", "70 mph", "km/hr"},
        {"2 lb*ft/s^2 to N", "2 lb ft/s^2", "N"},
        {"1 gpm to L/min", "1 usgallon/min", "L/min"},
        {"8 US fl oz/min to mL/s", "8 usfloz/min", "mL/s"},
    };
    size_t right = 0;
    for (const Case& c : cases) {
        double reference = 0;
        std::string said;
        ASSERT_TRUE(AskGnuUnits(c.gnuHave, c.gnuWant, reference, said)) << c.gnuHave << " -> " << said;
        CompoundConversion result = Ask(c.request);
        EXPECT_TRUE(result.converted) << c.request << ": " << result.error;
        const bool agrees = result.converted && SameValue(result.value, reference, 1e-9);
        EXPECT_TRUE(agrees) << c.request << ": " << Full(result.value) << ", GNU units " << Full(reference);
        right += agrees ? 1 : 0;
    }
    std::printf("compound requests answered as GNU units answers them: %zu of %zu\n", right, std::size(cases));
}

// Random expression trees over the catalogue's units. GNU units gets a database of nine primitive
// dimensions and one unit per leaf, defined from our SI value of it, and the tree fully bracketed;
// we get it in the forms a person writes (blanks, *, ·, /, ^, ², brackets where they are needed).
// Each tree comes twice: as built, and with every leaf replaced by another unit of its dimension
// in forms chosen anew, the other side of the request.
class RandomTrees {
public:
    struct Leaf {
        std::string name;  // as we write it
        Quantity quantity;
    };

    RandomTrees(std::vector<Leaf> leaves, uint32_t seed) : m_leaves(std::move(leaves)), m_random(seed) {}

    struct Text {
        std::string ours, gnu;
        int level = 3;  // 3 an atom, 2 a blank product, 1 a product or quotient
    };
    struct Rendered {
        Text text[2];
        Dimension dimension;
    };

    Rendered Tree(int depth) {
        const int pick = depth <= 0 ? 0 : Uniform(0, 5);
        if (pick <= 1) {
            const Leaf& leaf = m_leaves[static_cast<size_t>(Uniform(0, static_cast<int>(m_leaves.size()) - 1))];
            std::vector<const Leaf*> same = OfDimension(leaf.quantity.dimension);
            const Leaf& other = *same[static_cast<size_t>(Uniform(0, static_cast<int>(same.size()) - 1))];
            return {{LeafText(leaf), LeafText(other)}, leaf.quantity.dimension};
        }
        if (pick == 2) {
            Rendered base = Tree(depth - 1);
            const int powers[] = {-2, -1, 2, 3};
            const int n = powers[Uniform(0, 3)];
            Rendered power;
            power.dimension = base.dimension.Power(n);
            for (int side = 0; side < 2; ++side) {
                Text atom = Atom(base.text[side]);
                Text& text = power.text[side];
                text.ours = atom.ours + (n == 2 && Uniform(0, 1)   ? "\xC2\xB2"
                                         : n == 3 && Uniform(0, 1) ? "\xC2\xB3"
                                                                   : "^" + std::to_string(n));
                text.gnu = "(" + atom.gnu + ")^(" + std::to_string(n) + ")";
                text.level = 3;
            }
            return power;
        }
        Rendered left = Tree(depth - 1), right = Tree(depth - 1);
        Rendered joined;
        joined.dimension = pick == 5 ? left.dimension / right.dimension : left.dimension * right.dimension;
        for (int side = 0; side < 2; ++side) {
            const Text& a = left.text[side];
            Text b = right.text[side];
            Text& text = joined.text[side];
            if (pick == 5) {
                if (b.level < 2) b = Atom(b);
                text.ours = a.ours + "/" + b.ours;
                text.gnu = "(" + a.gnu + ")/(" + b.gnu + ")";
                text.level = 1;
                continue;
            }
            if (pick == 3 && a.level >= 2 && b.level == 3 && Uniform(0, 1)) {
                text.ours = a.ours + " " + b.ours;
                text.level = 2;
            } else {
                if (b.level < 2) b = Atom(b);
                text.ours = a.ours + (Uniform(0, 1) ? "*" : "\xC2\xB7") + b.ours;
                text.level = 1;
            }
            text.gnu = "(" + a.gnu + ")*(" + b.gnu + ")";
        }
        return joined;
    }

    std::vector<const Leaf*> OfDimension(const Dimension& dimension) const {
        std::vector<const Leaf*> found;
        for (const Leaf& leaf : m_leaves)
            if (leaf.quantity.dimension == dimension) found.push_back(&leaf);
        return found;
    }

    std::string Value() {
        const char* values[] = {"1", "2.5", "0.125", "37", "1e3", "4.2e-2", "1/4", "3/8"};
        return values[Uniform(0, 7)];
    }

    // GNU units reads a name's final digits as a power: the names are letters only.
    static std::string Letters(size_t index) {
        std::string name;
        do {
            name += static_cast<char>('a' + index % 26);
            index /= 26;
        } while (index != 0);
        return name;
    }
    static std::string LeafGnu(size_t index) { return "leaf" + Letters(index); }
    Text LeafText(const Leaf& leaf) const {
        Text text{leaf.name, LeafGnu(static_cast<size_t>(&leaf - m_leaves.data())), 3};
        // A name with blanks or operators goes in brackets, where it is read whole.
        if (leaf.name.find_first_of(" */^") != std::string::npos) text.level = 0;
        return Atom(text);
    }
    static Text Atom(Text inner) {
        if (inner.level == 3 && inner.ours.find('^') == std::string::npos &&
            inner.ours.find("\xC2\xB2") == std::string::npos && inner.ours.find("\xC2\xB3") == std::string::npos)
            return inner;
        inner.ours = "(" + inner.ours + ")";
        inner.level = 3;
        return inner;
    }
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::vector<Leaf> m_leaves;
    std::mt19937 m_random;
};

TEST_F(ShippedReader, RandomExpressionTreesAgreeWithGnuUnits) {
    // Every unit of a derived category whose name reads one way alone, and some prefixed SI names.
    std::vector<RandomTrees::Leaf> leaves;
    for (int32_t row = 0; row < m_panel.m_table.Count(); ++row) {
        const Category* category = m_panel.m_table.Row(row);
        if (category->m_kind != FactorUnits) continue;
        for (const std::string& name : category->m_items) {
            std::vector<UnitReading> readings = m_reader->Readings(name);
            if (readings.size() != 1 || !readings[0].known || readings[0].scale) continue;
            leaves.push_back({name, readings[0].quantity});
        }
    }
    for (const char* name : {"km", "GW", "mA", "kV", "µs", "nF", "MPa", "kJ", "mmol", "cd", "Gbit", "KiB", "mrad"}) {
        std::optional<Quantity> si = ReadSiName(name);
        ASSERT_TRUE(si) << name;
        leaves.push_back({name, *si});
    }
    ASSERT_GT(leaves.size(), 150u);

    // GNU units' database: nine primitive dimensions and the leaves over them.
    const std::string database = ::testing::TempDir() + "scalvane_random_trees.units";
    {
        std::ofstream file(database);
        for (size_t i = 0; i < kBaseDimensionCount; ++i) file << "dim" << RandomTrees::Letters(i) << " !\n";
        for (size_t i = 0; i < leaves.size(); ++i) {
            file << RandomTrees::LeafGnu(i) << " " << Full(leaves[i].quantity.value);
            for (size_t d = 0; d < kBaseDimensionCount; ++d)
                if (int power = leaves[i].quantity.dimension.m_powers[d])
                    file << " dim" << RandomTrees::Letters(d) << "^" << power;
            file << "\n";
        }
    }

    // Each case: our request and answer, and the question for GNU units.
    struct Case {
        std::string ours, toOurs, have, want;
        bool reciprocal = false;
        CompoundConversion result;
    };
    RandomTrees trees(leaves, 20270104);
    const int kCases = 300;
    std::vector<Case> cases;
    for (int i = 0; i < kCases; ++i) {
        // The from side: a value and a tree, and every fifth time a second term of its dimension.
        RandomTrees::Rendered tree = trees.Tree(3);
        const RandomTrees::Text& from = tree.text[0];
        const std::string value = trees.Value();
        Case c;
        c.ours = value + " " + from.ours;
        c.have = "(" + value + ")*(" + from.gnu + ")";
        if (i % 5 == 0 && from.level == 3) {
            std::vector<const RandomTrees::Leaf*> same = trees.OfDimension(tree.dimension);
            if (!same.empty()) {
                const RandomTrees::Leaf& other =
                    *same[static_cast<size_t>(trees.Uniform(0, static_cast<int>(same.size()) - 1))];
                const std::string second = trees.Value();
                const RandomTrees::Text unit = trees.LeafText(other);
                c.ours += " " + second + " " + unit.ours;
                c.have = "(" + c.have + ") + (" + second + ")*(" + unit.gnu + ")";
            }
        }
        // The to side: the tree in other units, turned over every fourth time for a reciprocal.
        c.reciprocal = i % 4 == 3 && !tree.dimension.IsNumber();
        const RandomTrees::Text& to = tree.text[1];
        c.toOurs = c.reciprocal ? "1/" + RandomTrees::Atom(to).ours : to.ours;
        c.want = c.reciprocal ? "1/(" + to.gnu + ")" : to.gnu;
        if (c.reciprocal) c.have = "1/(" + c.have + ")";
        c.result = m_reader->Convert(c.ours, c.toOurs);
        if (!c.result.converted) {
            // Only a tree that holds no amount at all has nothing to convert.
            EXPECT_TRUE(tree.dimension.IsNumber()) << c.ours << " to " << c.toOurs << ": " << c.result.error;
            continue;
        }
        cases.push_back(std::move(c));
    }

    // GNU units, a process for each case, sixteen at a time.
    int agreed = 0;
    double worst = 0;
    constexpr size_t kAtOnce = 16;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::FILE*> running;
        for (size_t i = first; i < std::min(cases.size(), first + kAtOnce); ++i)
            running.push_back(StartGnuUnits(cases[i].have, cases[i].want, database));
        for (size_t i = first; i < first + running.size(); ++i) {
            const Case& c = cases[i];
            double reference = 0;
            std::string said;
            const bool answered = FinishGnuUnits(running[i - first], reference, said);
            EXPECT_TRUE(answered) << c.have << " -> " << c.want << ": " << said;
            if (!answered) continue;
            const double difference = std::fabs(c.result.value - reference) / std::fabs(reference);
            worst = std::max(worst, difference);
            EXPECT_EQ(c.result.reciprocal, c.reciprocal) << c.ours << " to " << c.toOurs;
            const bool agrees = difference <= 1e-12;
            EXPECT_TRUE(agrees) << c.ours << " to " << c.toOurs << ": " << Full(c.result.value) << ", GNU units "
                                << Full(reference) << " (" << c.have << " -> " << c.want << ")";
            agreed += agrees ? 1 : 0;
        }
    }
    std::printf("random trees agreeing with GNU units: %d of %zu compared (%d cases), worst %.3g\n", agreed,
                cases.size(), kCases, worst);
    EXPECT_GE(cases.size(), static_cast<size_t>(kCases * 9 / 10));
}

}  // namespace
