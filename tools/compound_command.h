// scalvane-cli convert "TEXT": a request of one text whose sides are unit expressions,
// "9.81 kg*m/s^2 to lbf", read by dimension over the whole catalogue.
#pragma once

#include <ostream>
#include <string>

#include "tools/result_text.h"

class CategoryTable;
class Engine;
class UnitNames;

// Converts the request text over table, its names read also as names reads them. Prints the
// number (with explain, the answer line and how each name was read); a reciprocal draws a note on
// err. Exit 0, or 2 when the sides are not of one dimension or have no single number (err says
// why and names the candidates). Without explain, -1 and nothing printed when a side does not
// read (a name that is no unit's), so that the caller can speak of the names.
int RunCompoundRequest(CategoryTable& table, Engine& engine, const UnitNames& names, const std::string& text,
                       bool explain, ResultDigits digits, std::ostream& out, std::ostream& err);
