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

// What brought a value text to be converted. A typed text is read as a value edit is (ValueLine);
// across the same unit it goes unchanged and unevaluated, and an empty one empties the target; a text that stands on the source side when a
// unit is picked is converted whatever the two units are (a formula may change a value between
// equal units).
enum class Occasion { Typed, UnitPicked };

// The converter's one call: `text`, a value of unit `source` of category, converted to unit
// `target` by the category's kind: by the two factors, or by the target unit's formula list. A
// category without units (or a position that names none) hands the text across unchanged, as
// between two equal units. The result text has `digits` significant digits (1 to 17). It reads no
// state but the engine's: whoever shows the result keeps the texts and selections.
Conversion ConvertValue(Engine& engine, const UnitCategory& category, int32_t source, int32_t target,
                   const std::string& text, Occasion occasion = Occasion::Typed, int digits = 6);

// The value text both sides of a category start with before anything is typed: "1" of a unit
// by factor, "0" of a unit by formula (zero degrees rather than one).
const char* StartValue(const UnitCategory& category);
