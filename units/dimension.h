// Physical dimensions over nine base dimensions, the small table of SI names they are read
// through, and the dimension and scale of each unit category of a loaded catalogue, derived when a
// request first needs them. The catalogue itself holds only factors relative to each category's
// own base unit; a category whose unit names read over the SI table learns from them what its base
// unit is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CategoryTable;
class Engine;

enum class BaseDimension : int32_t {
    Length,
    Mass,
    Time,
    Current,
    Temperature,
    Amount,
    Luminosity,
    Information,
    Angle,
};
inline constexpr size_t kBaseDimensionCount = 9;

// A product of powers of the base dimensions; all powers zero is a pure number.
struct Dimension {
    std::array<int16_t, kBaseDimensionCount> m_powers{};

    static Dimension Of(BaseDimension base, int16_t power = 1);
    bool IsNumber() const;
    Dimension operator*(const Dimension& other) const;
    Dimension operator/(const Dimension& other) const;
    Dimension Power(int32_t exponent) const;
    Dimension Inverse() const;
    bool operator==(const Dimension& other) const = default;
    // The greatest power held, to keep a request from building powers without end.
    int32_t LargestPower() const;
    // "mass length time^-2" ("number" for none).
    std::string Words() const;
    // The base units of the SI value: "kg m s^-2" ("" for none).
    std::string BaseUnits() const;

private:
    // Each base dimension held, by its name in names, with its power when not 1.
    std::string Spelled(const char* const (&names)[kBaseDimensionCount]) const;
};

// An amount: its value in SI base units (with bit for information and rad for angle) and its
// dimension.
struct Quantity {
    double value = 1;
    Dimension dimension;
};

// name read over the SI table: a symbol (m, kg, N, Pa, W, Hz, L, B, bit, rad ...) or a spelled
// name (metre, gram, newton, joules ...), with at most one prefix (symbol prefixes on symbols,
// spelled prefixes on spelled names: km, mL, µs, kilogram, millibar). Nothing when it reads
// neither way.
std::optional<Quantity> ReadSiName(std::string_view name);
// Whether name is in the SI table as written, without a prefix.
bool IsSiUnitName(std::string_view name);

// Whether two values of one dimension are the same amount, to `tolerance` relative.
bool SameValue(double a, double b, double tolerance);

// A category of the catalogue as the dimension reader knows it.
struct CategoryDimension {
    bool known = false;  // false: no unit reads, or the readable units disagree
    Dimension dimension;
    double scale = 0;  // the SI value of one base unit (factor 1) of a factor category
    // Formula categories: the units whose names read as an amount (Kelvin; L/100 km and km/L);
    // an amount converts into and out of the category's scales through one of them.
    struct Anchor {
        int32_t position = 0;
        Quantity quantity;
    };
    std::vector<Anchor> anchors;
};

// Reads unit names (the SI table, and the names of already derived categories) into quantities
// for the dimension derivation; units/unit_expression.h provides it.
class DimensionNameReader {
public:
    virtual ~DimensionNameReader() = default;
    // The amount a unit's name stands for, read over the SI table alone (siOnly) or also over the
    // units of the other derived categories (not `category` itself).
    virtual std::optional<Quantity> ReadUnitName(std::string_view name, int32_t category, bool siOnly) = 0;
};

// The dimensions of the categories of one loaded table, each derived at the first question about
// it and kept. The table must not change while this lives.
class CategoryDimensions {
public:
    CategoryDimensions(const CategoryTable& table, Engine& engine);
    void SetNameReader(DimensionNameReader* reader) { m_reader = reader; }

    // The dimension of table row `category` (a unit category; a constants list is never known).
    const CategoryDimension& Of(int32_t category);
    // A unit's factor in full (factor categories), or nothing when it does not evaluate.
    std::optional<double> Factor(int32_t category, int32_t position);
    // The SI amount of one unit of a known factor category.
    std::optional<Quantity> UnitQuantity(int32_t category, int32_t position);

    // Forgets every derived dimension and factor, to be derived again at the next question: for
    // an owner kept while the engine's values may change.
    void Forget();

    // Factors of one category held to agree, relative.
    static constexpr double kAgreement = 1e-9;

private:
    void Derive(int32_t category);

    const CategoryTable& m_table;
    Engine& m_engine;
    DimensionNameReader* m_reader = nullptr;
    enum class State : uint8_t { Unknown, Deriving, Done };
    std::vector<State> m_state;
    std::vector<CategoryDimension> m_dimensions;
    std::vector<std::vector<std::optional<double>>> m_factors;
    std::vector<std::vector<bool>> m_factorRead;
};
