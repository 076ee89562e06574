// scalvane-cli convert "TEXT": a request of one text whose sides are unit expressions,
// "9.81 kg*m/s^2 to lbf", read by dimension over the whole catalogue.
#pragma once

#include <ostream>
#include <string>

#include "tools/result_text.h"

class CCategoryTable;
class Engine;

// Whether text is a request of one text: a value, then FROM " to " (or " in ") TO.
bool IsCompoundRequest(const std::string& text);

// Converts the request text over table. Prints the number (with explain, the answer line and how
// each name was read); a reciprocal draws a note on err. Exit 0, or 2 when the request does not
// read or has no single number (err says why and names the candidates).
int RunCompoundRequest(CCategoryTable& table, Engine& engine, const std::string& text, bool explain,
                       ResultDigits digits, std::ostream& out, std::ostream& err);
