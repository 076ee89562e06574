// Unit expressions: "9.81 kg*m/s^2", "5 ft 3 in", "L/100 km", read over the names of the loaded
// catalogue and the SI table, and a conversion between two of them chosen by dimension. A name
// with several readings keeps them all; the reading that makes the two sides conformable is taken,
// and when several conformable readings give different numbers there is no number at all.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "units/dimension.h"

class CategoryTable;
class Engine;
class UnitNames;

// One way to read a name.
struct UnitReading {
    std::string name;      // the catalogue's name of the unit, or the SI name as written
    int32_t category = -1; // table row of a catalogue unit; -1 for the SI table
    int32_t position = -1;
    Quantity quantity;     // one unit in SI; for a scale, one unit of its anchor
    // A unit of a formula category (a temperature scale, a fuel economy): it stands only alone
    // on a side and converts through the anchor unit of its category at `anchor`.
    bool scale = false;
    int32_t anchor = -1;
    bool known = false;    // quantity holds the amount (false: the category has no dimension)
};

// A name as it was read in a request: the text and the reading taken (or, for a refusal, every
// reading it has).
struct ReadName {
    std::string text;
    std::vector<UnitReading> readings;
};

struct CompoundConversion {
    bool converted = false;
    double value = 0;           // the to side's number
    bool reciprocal = false;    // the two sides have inverse dimensions
    std::string error;          // why there is no number (one line)
    std::vector<ReadName> names; // every name of both sides, in order
};

class UnitExpressionReader final : public DimensionNameReader {
public:
    UnitExpressionReader(const CategoryTable& table, Engine& engine);
    ~UnitExpressionReader() override;

    // Every other name of the units of names (symbols, plurals, abbreviations), matched whole like
    // the catalogue's own names and not used to derive dimensions; a name that reads no other way is then looked up there as names resolves a typed name (in
    // any case). names must outlive the reader.
    void AddNames(const UnitNames& names);

    // from ("9.81 kg*m/s^2", "5 ft 3 in", "1/2 in") converted to the unit expression to ("lbf").
    // Readings whose values agree to a relative 1e-12 are one answer; the candidates of a refusal
    // are shown with `digits` significant digits.
    CompoundConversion Convert(std::string_view from, std::string_view to, int digits = 6);

    // A request "FROM to TO" (or "FROM in TO") split at the " to " or " in " that leaves two sides
    // that read; false when none does.
    bool Split(std::string_view text, std::string& from, std::string& to);
    // Whether text begins with a value (a number, a sign, a point or an engine expression in
    // brackets), the mark of a request rather than a name to find.
    static bool StartsWithValue(std::string_view text);

    // Every reading of name, when it is one name; empty otherwise.
    std::vector<UnitReading> Readings(std::string_view name);

    CategoryDimensions& Dimensions() { return m_dimensions; }
    // Derives the dimensions and factors again from the next request on: for a reader kept over
    // a while in which the engine's values may change. The table's names must not have changed.
    void ForgetDimensions() { m_dimensions.Forget(); }

    std::optional<Quantity> ReadUnitName(std::string_view name, int32_t category, bool siOnly) override;

    // A reading as --explain shows it: "unit 'lbf' of 'Force (full set)', SI value 4.44822 m kg
    // s^-2, dimension length mass time^-2".
    std::string Describe(const UnitReading& reading) const;

    // The longest text read as a request, and the deepest nesting of brackets.
    static constexpr size_t kLengthLimit = 1024;
    static constexpr int kDepthLimit = 32;

    struct Lexicon;
    struct Parser;

private:
    const CategoryTable& m_table;
    Engine& m_engine;
    CategoryDimensions m_dimensions;
    std::unique_ptr<Lexicon> m_lexicon;
    const UnitNames* m_names = nullptr;
};
