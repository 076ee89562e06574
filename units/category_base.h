// The base of every category object: its kind and its lists of texts. A category holds values
// only; what a panel selects and shows of it is the panel's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The kinds of the catalogue, one per kind digit of a catalogue text ("1;" to "3;").
enum CategoryKind : int32_t {
    ConstantList = 0,
    FactorUnits = 1,
    FormulaUnits = 2,
};

// The kind digit that begins a catalogue text of each kind, one row per kind in the order of
// CategoryKind: the catalogue reads and writes the digits through this table alone.
struct KindDigit {
    char digit;
    CategoryKind kind;
};
inline constexpr KindDigit kKindDigits[] = {
    {'1', ConstantList},
    {'2', FactorUnits},
    {'3', FormulaUnits},
};

constexpr bool KindDigitsInOrder() {
    for (size_t i = 0; i < std::size(kKindDigits); ++i)
        if (kKindDigits[i].kind != static_cast<CategoryKind>(i)) return false;
    return std::size(kKindDigits) == FormulaUnits + 1;
}
static_assert(KindDigitsInOrder(), "kKindDigits must hold one row per CategoryKind, in its order");

// The kind a kind digit stands for; none for any other character.
constexpr std::optional<CategoryKind> KindOfDigit(char digit) {
    for (const KindDigit& row : kKindDigits)
        if (row.digit == digit) return row.kind;
    return std::nullopt;
}

// The category objects have no virtual operations besides their destructor: what the units
// panel does with one depends on its kind as the catalogue defines it, and each handler says so
// in one switch on m_kind, next to the rule it implements.
class Category {
public:
    virtual ~Category() = default;

    const CategoryKind m_kind;
    std::vector<std::string> m_items;    // unit names, or constant names in heading order
    std::vector<std::string> m_values;   // unit factors or formula lists, or constant value texts
    // The names are the built-in or the shipped catalogue's, shown in the desktop's language; a
    // name that the user typed over one is shown as typed.
    bool m_translated = false;

    // Item i's name as the window and the command line show it.
    std::string ShownItem(size_t i) const;
    // The user's name for item i, shown as typed from now on.
    void SetTypedItem(size_t i, std::string name);

protected:
    explicit Category(CategoryKind kind) : m_kind(kind) {}
    // name, translated when the category's names are the catalogue's and this one was not typed.
    std::string Shown(const std::string& name, const std::vector<bool>& typed, size_t i) const;

private:
    std::vector<bool> m_typedItems;  // per item, once one is typed
};
