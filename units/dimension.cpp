// The SI table and the derivation of each category's dimension from the names of its units.
#include "units/dimension.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "resources/translation/translate.h"
#include "engine/text_evaluation.h"
#include "units/category_base.h"
#include "units/category_table.h"

namespace {

using Powers = std::array<int16_t, kBaseDimensionCount>;

//                              L  M  T  I  K  N  J  b  a
constexpr Powers kLength      {1, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr Powers kMass        {0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr Powers kTime        {0, 0, 1, 0, 0, 0, 0, 0, 0};
constexpr Powers kCurrent     {0, 0, 0, 1, 0, 0, 0, 0, 0};
constexpr Powers kTemperature {0, 0, 0, 0, 1, 0, 0, 0, 0};
constexpr Powers kAmount      {0, 0, 0, 0, 0, 1, 0, 0, 0};
constexpr Powers kLuminosity  {0, 0, 0, 0, 0, 0, 1, 0, 0};
constexpr Powers kInformation {0, 0, 0, 0, 0, 0, 0, 1, 0};
constexpr Powers kAngle       {0, 0, 0, 0, 0, 0, 0, 0, 1};
// The powers of a derived unit come from multiplying out its definition: a newton is kg m s^-2,
// hence L 1, M 1, T -2. The columns follow the order of BaseDimension, which the name lists in
// Words and BaseUnits also follow.
constexpr Powers kForce       {1, 1, -2, 0, 0, 0, 0, 0, 0};
constexpr Powers kEnergy      {2, 1, -2, 0, 0, 0, 0, 0, 0};
constexpr Powers kPressure    {-1, 1, -2, 0, 0, 0, 0, 0, 0};
constexpr Powers kPower       {2, 1, -3, 0, 0, 0, 0, 0, 0};
constexpr Powers kFrequency   {0, 0, -1, 0, 0, 0, 0, 0, 0};
constexpr Powers kCharge      {0, 0, 1, 1, 0, 0, 0, 0, 0};
constexpr Powers kVoltage     {2, 1, -3, -1, 0, 0, 0, 0, 0};
constexpr Powers kResistance  {2, 1, -3, -2, 0, 0, 0, 0, 0};
// Every power of kResistance with its sign turned, since a siemens is one over an ohm.
constexpr Powers kConductance {-2, -1, 3, 2, 0, 0, 0, 0, 0};
constexpr Powers kCapacitance {-2, -1, 4, 2, 0, 0, 0, 0, 0};
constexpr Powers kFluxDensity {0, 1, -2, -1, 0, 0, 0, 0, 0};
constexpr Powers kFlux        {2, 1, -2, -1, 0, 0, 0, 0, 0};
constexpr Powers kInductance  {2, 1, -2, -2, 0, 0, 0, 0, 0};
constexpr Powers kVolume      {3, 0, 0, 0, 0, 0, 0, 0, 0};

// Which prefixes a unit of the table takes.
enum class Prefixes : uint8_t {
    All,       // every SI prefix
    Multiples, // k and above, and the binary ones (bytes and bits come whole)
};

struct SiUnit {
    std::string_view symbol;   // as written in a product: m, kg's g, Pa (empty: none)
    std::string_view spelled;  // the written-out name (empty: none); plural with "s"
    // The base unit of mass is the kilogram, so the gram has the value 1e-3 and "kg" comes out as
    // 1.
    double value;         // in SI base units
    Powers powers;
    Prefixes prefixes;
    bool plural;          // the spelled name takes an "s" (not hertz, siemens)
};

// One electronvolt in joules, exact by the SI's fixed value of the elementary charge.
constexpr double kElectronVolt = 1.602176634e-19;

// A second spelling gets its own row with an empty symbol, as "meter" does. The bit row must stay
// at index 8, because ReadSiName picks it by that index for names such as kilobit; a row put in
// before it would turn those into another unit.
const SiUnit kSiUnits[] = {
    {"m", "metre", 1, kLength, Prefixes::All, true},
    {{}, "meter", 1, kLength, Prefixes::All, true},
    {"g", "gram", 1e-3, kMass, Prefixes::All, true},
    {"s", "second", 1, kTime, Prefixes::All, true},
    {"A", "ampere", 1, kCurrent, Prefixes::All, true},
    {"K", "kelvin", 1, kTemperature, Prefixes::All, true},
    {"mol", "mole", 1, kAmount, Prefixes::All, true},
    {"cd", "candela", 1, kLuminosity, Prefixes::All, true},
    {"bit", {}, 1, kInformation, Prefixes::Multiples, true},
    {"B", "byte", 8, kInformation, Prefixes::Multiples, true},
    {"rad", "radian", 1, kAngle, Prefixes::All, true},
    {"N", "newton", 1, kForce, Prefixes::All, true},
    {"J", "joule", 1, kEnergy, Prefixes::All, true},
    {"Pa", "pascal", 1, kPressure, Prefixes::All, true},
    {"W", "watt", 1, kPower, Prefixes::All, true},
    {"Hz", "hertz", 1, kFrequency, Prefixes::All, false},
    {"C", "coulomb", 1, kCharge, Prefixes::All, true},
    {"V", "volt", 1, kVoltage, Prefixes::All, true},
    {"\xCE\xA9", "ohm", 1, kResistance, Prefixes::All, true},  // U+03A9
    {"S", "siemens", 1, kConductance, Prefixes::All, false},
    {"F", "farad", 1, kCapacitance, Prefixes::All, true},
    {"T", "tesla", 1, kFluxDensity, Prefixes::All, true},
    {"Wb", "weber", 1, kFlux, Prefixes::All, true},
    {"H", "henry", 1, kInductance, Prefixes::All, false},
    {"L", "litre", 1e-3, kVolume, Prefixes::All, true},
    {"l", "liter", 1e-3, kVolume, Prefixes::All, true},
    {"bar", {}, 1e5, kPressure, Prefixes::All, true},
    {"eV", "electronvolt", kElectronVolt, kEnergy, Prefixes::All, true},
};

struct Prefix {
    std::string_view symbol;   // empty: none
    std::string_view spelled;
    double factor;
    bool multiple;  // one that bytes and bits take
};

// Other ways to write a prefix have rows of their own: micro has two Greek letters with different
// code points and a plain u, and only the first of these rows carries the spelled name. The binary
// factors are powers of two, which a double holds exactly.
const Prefix kPrefixes[] = {
    {"Q", "quetta", 1e30, true},  {"R", "ronna", 1e27, true},   {"Y", "yotta", 1e24, true},
    {"Z", "zetta", 1e21, true},   {"E", "exa", 1e18, true},     {"P", "peta", 1e15, true},
    {"T", "tera", 1e12, true},    {"G", "giga", 1e9, true},     {"M", "mega", 1e6, true},
    {"k", "kilo", 1e3, true},     {"h", "hecto", 1e2, false},   {"da", "deca", 1e1, false},
    {{}, "deka", 1e1, false}, {"d", "deci", 1e-1, false},  {"c", "centi", 1e-2, false},
    {"m", "milli", 1e-3, false},  {"\xC2\xB5", "micro", 1e-6, false}, {"\xCE\xBC", {}, 1e-6, false},
    {"u", {}, 1e-6, false},  {"n", "nano", 1e-9, false},   {"p", "pico", 1e-12, false},
    {"f", "femto", 1e-15, false}, {"a", "atto", 1e-18, false},  {"z", "zepto", 1e-21, false},
    {"y", "yocto", 1e-24, false}, {"r", "ronto", 1e-27, false}, {"q", "quecto", 1e-30, false},
    {"Ki", "kibi", 1024.0, true}, {"Mi", "mebi", 1048576.0, true}, {"Gi", "gibi", 1073741824.0, true},
    {"Ti", "tebi", 1099511627776.0, true}, {"Pi", "pebi", 1125899906842624.0, true},
    {"Ei", "exbi", 1152921504606846976.0, true},
};

// Tells binary prefixes by the final i of their symbol (Ki, Mi), so a decimal prefix whose symbol
// ended in i would be mistaken for one. The empty symbol of "deka" counts as decimal.
bool IsBinary(const Prefix& prefix) { return !prefix.symbol.empty() && prefix.symbol.back() == 'i'; }

// A spelled name as a person writes it: in lower case, or with a capital first letter
// ("Kelvin", "Kilogram").
bool SameSpelling(std::string_view typed, std::string_view spelled) {
    // The empty test protects typed[0] and also substr(1), which throws on an empty view.
    if (typed.size() != spelled.size() || typed.empty()) return false;
    if (typed.substr(1) != spelled.substr(1)) return false;
    return typed[0] == spelled[0] || (typed[0] >= 'A' && typed[0] <= 'Z' && typed[0] - 'A' + 'a' == spelled[0]);
}

bool SpelledMatch(std::string_view typed, const SiUnit& unit) {
    if (unit.spelled.empty()) return false;
    const std::string_view spelled = unit.spelled;
    if (SameSpelling(typed, spelled)) return true;
    // The length must be exactly one more than the singular, so "metres" passes and "metress" does
    // not. Units marked as not plural match their singular alone.
    return unit.plural && typed.size() == spelled.size() + 1 && typed.back() == 's' &&
           SameSpelling(typed.substr(0, spelled.size()), spelled);
}

// The factor scales the value and leaves the powers alone: a kilobyte is 8 * 1e3 = 8000 in bits,
// with the dimension of a bit.
Quantity QuantityOf(const SiUnit& unit, double factor) {
    Quantity quantity;
    quantity.value = unit.value * factor;
    quantity.dimension.m_powers = unit.powers;
    return quantity;
}

// Bits and bytes take kB and KiB but not mB; the other units take k and m but no binary prefix, so
// "Kim" is not a length.
bool Takes(const SiUnit& unit, const Prefix& prefix) {
    if (unit.prefixes == Prefixes::Multiples) return prefix.multiple;
    return !IsBinary(prefix);
}

}  // namespace

// All other powers stay zero from the default, so a power of 0 gives a pure number.
Dimension Dimension::Of(BaseDimension base, int16_t power) {
    Dimension dimension;
    dimension.m_powers[static_cast<size_t>(base)] = power;
    return dimension;
}

bool Dimension::IsNumber() const {
    for (int16_t power : m_powers)
        if (power != 0) return false;
    return true;
}

// Multiplying amounts adds their powers: a force (1, 1, -2) times a length (1, 0, 0) gives the
// energy (2, 1, -2). The sum is narrowed back to int16_t, so powers have to stay within that
// range.
Dimension Dimension::operator*(const Dimension& other) const {
    Dimension product;
    for (size_t i = 0; i < kBaseDimensionCount; ++i)
        product.m_powers[i] = static_cast<int16_t>(m_powers[i] + other.m_powers[i]);
    return product;
}

Dimension Dimension::operator/(const Dimension& other) const { return *this * other.Inverse(); }

// Raising to a power multiplies each exponent held, so a length squared has L 2 and exponent 0
// gives a pure number. The product must fit an int16_t; LargestPower lets a caller check the size
// beforehand.
Dimension Dimension::Power(int32_t exponent) const {
    Dimension power;
    for (size_t i = 0; i < kBaseDimensionCount; ++i) power.m_powers[i] = static_cast<int16_t>(m_powers[i] * exponent);
    return power;
}

Dimension Dimension::Inverse() const { return Power(-1); }

int32_t Dimension::LargestPower() const {
    int32_t largest = 0;
    // Widened before abs so that even the lowest int16_t value has a positive counterpart.
    // Negative powers count by their size: time^-3 gives 3.
    for (int16_t power : m_powers) largest = std::max(largest, std::abs(static_cast<int32_t>(power)));
    return largest;
}

// names is indexed like m_powers. Zero powers are passed over and the space is added only once
// there is text, so a force comes out as "m kg s^-2" with unit symbols, and a pure number as empty
// text.
std::string Dimension::Spelled(const char* const (&names)[kBaseDimensionCount]) const {
    std::string text;
    for (size_t i = 0; i < kBaseDimensionCount; ++i) {
        if (m_powers[i] == 0) continue;
        if (!text.empty()) text += ' ';
        text += names[i];
        if (m_powers[i] != 1) text += "^" + std::to_string(m_powers[i]);
    }
    return text;
}

std::string Dimension::Words() const {
    const char* const words[kBaseDimensionCount] = {
        Tr("length"), Tr("mass"),   Tr("time"),        Tr("current"), Tr("temperature"),
        Tr("amount"), Tr("luminous intensity"), Tr("information"), Tr("angle"),
    };
    const std::string text = Spelled(words);
    // Spelled gives nothing for a pure number, which would leave a gap in a message; BaseUnits
    // keeps the empty text.
    return text.empty() ? std::string(Tr("number")) : text;
}

std::string Dimension::BaseUnits() const {
    // kg before m reads oddly; the order of the base dimensions is kept for every text.
    const char* const symbols[kBaseDimensionCount] = {"m", "kg", "s", "A", "K", "mol", "cd", "bit", "rad"};
    return Spelled(symbols);
}

bool IsSiUnitName(std::string_view name) {
    for (const SiUnit& unit : kSiUnits)
        if ((!unit.symbol.empty() && name == unit.symbol) || SpelledMatch(name, unit)) return true;
    return false;
}

// Tries whole names first, then each prefix with the rest of the name as a unit. "km" is no row,
// so k leaves "m" and gives 1 * 1e3. "Kilograms" matches "kilo" and leaves "grams", giving 1e-3 *
// 1e3 = 1. Symbols keep their case, so mW and MW differ by 1e9.
std::optional<Quantity> ReadSiName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // A spelled name or prefix begins with a letter of its own in either case; a symbol with its
    // own byte. Most names read here are none of these, and are turned away at the first byte.
    const char first = name[0];
    const char lower = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
    for (const SiUnit& unit : kSiUnits) {
        if (!unit.symbol.empty() && unit.symbol[0] == first && name == unit.symbol) return QuantityOf(unit, 1);
        if (!unit.spelled.empty() && unit.spelled[0] == lower && SpelledMatch(name, unit)) return QuantityOf(unit, 1);
    }
    for (const Prefix& prefix : kPrefixes) {
        const std::string_view symbol = prefix.symbol;
        // The name must be longer than the prefix, so rest is not empty and cannot match the empty
        // symbol of the "meter" row. When the rest is no unit, the loop goes on to later prefixes:
        // "dm" fails "da" and is read through "d".
        if (!symbol.empty() && symbol[0] == first && name.size() > symbol.size() && name.substr(0, symbol.size()) == symbol) {
            const std::string_view rest = name.substr(symbol.size());
            for (const SiUnit& unit : kSiUnits)
                if (rest == unit.symbol && Takes(unit, prefix)) return QuantityOf(unit, prefix.factor);
        }
        const std::string_view spelled = prefix.spelled;
        if (!spelled.empty() && spelled[0] == lower && name.size() > spelled.size() &&
            SameSpelling(name.substr(0, spelled.size()), spelled)) {
            const std::string_view rest = name.substr(spelled.size());
            // SpelledMatch would accept a capital first letter in rest, so without this test
            // "KiloGram" would be read. rest[0] exists because the name is longer than the prefix.
            if (rest[0] < 'a' || rest[0] > 'z') continue;
            for (const SiUnit& unit : kSiUnits)
                if (SpelledMatch(rest, unit) && Takes(unit, prefix)) return QuantityOf(unit, prefix.factor);
            // bit has no spelled form of its own: kilobit, megabits.
            if ((rest == "bit" || rest == "bits") && prefix.multiple) return QuantityOf(kSiUnits[8], prefix.factor);
        }
    }
    return std::nullopt;
}

bool SameValue(double a, double b, double tolerance) {
    // Settles two zeros and equal infinities, for which the difference below would be no help:
    // infinity minus infinity is not a number and would compare as unequal.
    if (a == b) return true;
    const double scale = std::max(std::fabs(a), std::fabs(b));
    // Relative to the larger size, so the order of a and b does not matter. At 1e-9, the values
    // 1000 and 1000.0000005 agree, being 5e-7 apart with 1e-6 allowed.
    return std::fabs(a - b) <= tolerance * scale;
}

CategoryDimensions::CategoryDimensions(const CategoryTable& table, Engine& engine)
    : m_table(table),
      m_engine(engine),
      m_state(static_cast<size_t>(table.Count()), State::Unknown),
      m_dimensions(static_cast<size_t>(table.Count())),
      m_factors(static_cast<size_t>(table.Count())),
      m_factorRead(static_cast<size_t>(table.Count())) {}

// The outer vectors keep their length of one entry per table row, so references from Of stay valid
// but now show an empty record. Clearing the anchors matters as well, because Derive appends to
// them. The name reader is kept.
void CategoryDimensions::Forget() {
    std::fill(m_state.begin(), m_state.end(), State::Unknown);
    for (CategoryDimension& dimension : m_dimensions) dimension = CategoryDimension();
    for (auto& factors : m_factors) factors.clear();
    for (auto& read : m_factorRead) read.clear();
}

// category must be a valid row; it is not checked here. A name reader has to be set before the
// first question, because a derivation without one also ends as Done and the category stays
// unknown until Forget.
const CategoryDimension& CategoryDimensions::Of(int32_t category) {
    const size_t row = static_cast<size_t>(category);
    if (m_state[row] == State::Unknown) {
        // Marked before Derive runs, because reading a unit name may ask about other categories
        // and come back to this one. The nested question then gets the record as it stands, with
        // known still false, instead of recursing without end.
        m_state[row] = State::Deriving;
        Derive(category);
        m_state[row] = State::Done;
    }
    return m_dimensions[row];
}

std::optional<double> CategoryDimensions::Factor(int32_t category, int32_t position) {
    const Category* row = m_table.Row(category);
    const size_t at = static_cast<size_t>(position);
    // A negative position turns into a huge size_t and is refused by the same comparison as one
    // past the end.
    if (row->m_kind != FactorUnits || at >= row->m_values.size()) return std::nullopt;
    auto& factors = m_factors[static_cast<size_t>(category)];
    auto& read = m_factorRead[static_cast<size_t>(category)];
    // Both lists are sized together at the first question about the category, so an empty factors
    // also means that read has no entries.
    if (factors.empty()) {
        factors.resize(row->m_values.size());
        read.resize(row->m_values.size(), false);
    }
    if (!read[at]) {
        // Set whatever the outcome, so a factor that does not evaluate is tried once and stays
        // empty until Forget.
        read[at] = true;
        QuietResult result = EvalQuietly(m_engine, row->m_values[at]);
        // Zero is refused because Derive divides by the factor; infinite, undefined and
        // out-of-range results would spoil the scale in the same way.
        if (result.outcome == EvalOutcome::Number && std::isfinite(result.value) && result.value != 0 &&
            std::fabs(result.value) < OUT_OF_RANGE_VALUE)
            factors[at] = result.value;
    }
    return factors[at];
}

std::optional<Quantity> CategoryDimensions::UnitQuantity(int32_t category, int32_t position) {
    const CategoryDimension& dimension = Of(category);
    if (!dimension.known || m_table.Row(category)->m_kind != FactorUnits) return std::nullopt;
    std::optional<double> factor = Factor(category, position);
    if (!factor) return std::nullopt;
    // With kilometres as the base unit the scale is 1000, so a metre of factor 0.001 comes out as
    // 1000 * 0.001 = 1. The scale means something only for a known category, hence the test above.
    return Quantity{dimension.scale * *factor, dimension.dimension};
}

// A category's units that read over the SI table say what its base unit is: one unit of factor f
// that reads as the amount q makes the base unit q / f. Every readable unit must say the same, or
// the category keeps no dimension. Only when none reads over the SI table alone do the units of
// other categories count (a user's "Pace" of min/km). A name with a remark in brackets describes
// its unit in words and is not read.
void CategoryDimensions::Derive(int32_t category) {
    // This reference is held while ReadUnitName may derive other categories. That works because
    // m_dimensions gets its full size in the constructor and is not resized afterwards.
    CategoryDimension& derived = m_dimensions[static_cast<size_t>(category)];
    const Category* row = m_table.Row(category);
    if (m_reader == nullptr || row->m_kind == ConstantList) return;
    for (bool siOnly : {true, false}) {
        bool any = false;
        bool agree = true;
        for (size_t position = 0; position < row->m_items.size(); ++position) {
            const std::string& name = row->m_items[position];
            if (name.find('(') != std::string::npos) continue;
            std::optional<Quantity> reading = m_reader->ReadUnitName(name, category, siOnly);
            if (!reading) continue;
            if (row->m_kind == FormulaUnits) {
                // The first unit that reads sets the dimension, and later ones join if they have
                // the same or the inverse one. L/100 km is 1e-3 / 1e5 = 1e-8 with length^2, and
                // km/L is 1e3 / 1e-3 = 1e6 with length^-2, so both become anchors. A unit of
                // another dimension is passed over without making the category unknown.
                if (!derived.anchors.empty() && !(reading->dimension == derived.anchors[0].quantity.dimension) &&
                    !(reading->dimension == derived.anchors[0].quantity.dimension.Inverse()))
                    continue;
                derived.anchors.push_back({static_cast<int32_t>(position), *reading});
                any = true;
                continue;
            }
            std::optional<double> factor = Factor(category, static_cast<int32_t>(position));
            // A unit without a usable factor says nothing about the base unit, so it neither sets
            // any nor breaks the agreement.
            if (!factor) continue;
            // In a category based on the kilometre, "km" of factor 1 gives 1000 / 1 and "m" of
            // factor 0.001 gives 1 / 0.001, both 1000, so they agree.
            const double scale = reading->value / *factor;
            if (!any) {
                derived.dimension = reading->dimension;
                derived.scale = scale;
                any = true;
            } else if (!(reading->dimension == derived.dimension) || !SameValue(scale, derived.scale, kAgreement)) {
                // One contradiction is enough, and later units cannot undo it. dimension and scale
                // keep the first unit's values, so known must be tested before they are used.
                agree = false;
            }
        }
        if (!any) continue;
        if (row->m_kind == FormulaUnits) {
            derived.known = true;
            // The first anchor in table order gives the category its dimension; an anchor of the
            // inverse dimension keeps its own in its quantity. any is true here, so anchors[0]
            // exists.
            derived.dimension = derived.anchors[0].quantity.dimension;
        } else {
            derived.known = agree;
        }
        // Also ends the work when the SI names disagreed: the second pass, over other categories'
        // units, is reached only when the first found no usable unit, not to settle a
        // contradiction.
        return;
    }
}
