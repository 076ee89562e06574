// scalvane-cli convert: one conversion of the units panel, done the way a user does it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/result_text.h"

// args: the words after "convert": [--strict] [CATEGORY] FROM TO VALUE, or CATEGORY HEADING
// CONSTANT. Prints the to side's text as the panel shows it, or its value at digits when given.
// Exit 0; 1 when that text is empty or an "ERROR" text, or --strict warned of an out-of-range
// result; 2 for a usage error, an unknown category, unit, heading or constant, or no single
// category for the two units.
int RunConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      ResultDigits digits = {});
void PrintConvertUsage(std::ostream& out);
