// The units converter: a value text of one unit of a category converted to another unit, by the
// rules the units panel converts by at every keystroke. It evaluates through the engine it is
// given and knows no control: the panel shows what it returns, the command line tool prints it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "units/unit_category.h"

class Engine;

// Shown in place of a result when a formula list has no usable piece for the source unit.
inline constexpr const char* kFormulaNotFoundText = "ERROR: not found";

struct Conversion {
    std::string text;       // what the target side shows: the "%g" result, "", or an ERROR text
    bool stores = false;    // the target side keeps text as its value; otherwise it keeps its own
    bool hasValue = false;  // value holds the full result
    double value = 0;
    // Why no number came out: the engine message that evaluating quietly held back. Empty when a
    // number (or an ERROR text) came out, or there was no digit to work on.
    std::string why;
};

// The part of an edited text that a value edit is read as: its first line, at most
// kValueLineLimit characters.
inline constexpr size_t kValueLineLimit = 256;
std::string ValueLine(std::string_view text);

// sourceText, a value of unit `source`, converted to unit `target` by the category's kind: by the
// two factors, or by the target unit's formula list. A category without units (or a position that
// names none) hands the text across unchanged, as between two equal units. The result text has
// `digits` significant digits (1 to 17).
Conversion Convert(Engine& engine, const CUnitCategory& category, int32_t source, int32_t target,
                   const std::string& sourceText, int digits = 6);

// The same for a text the user typed: across the same unit it goes unchanged and unevaluated; an
// empty text empties the target, which keeps its stored text.
Conversion ConvertTyped(Engine& engine, const CUnitCategory& category, int32_t source, int32_t target,
                        const std::string& typed, int digits = 6);

// The value texts each side of a category keeps, as the units panel changes them:
// Recompute converts the other side's stored text to side `target` (a new unit was picked there),
// TakeTypedValue stores what was typed into side `edited` and converts it to the other side. Each
// stores the result where the conversion says so, and records that side as the converted one
// (m_converted), and returns it for showing.
Conversion Recompute(Engine& engine, CUnitCategory& category, Side target, int digits = 6);
Conversion TakeTypedValue(Engine& engine, CUnitCategory& category, Side edited, const std::string& typed,
                          int digits = 6);
