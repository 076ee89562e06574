// scalvane-cli calc: the keypad calculator driven by typing into its display, as a user would.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/result_text.h"

// args: the words after "calc": [--mode decimal|signed-hex|unsigned-hex|binary] TEXT...
// Each TEXT is typed over the whole display, character by character, and the display is then
// printed on a line of its own. In TEXT, \r and \n stand for a carriage return and a line feed
// (both are Enter in the display) and \\ for a backslash; real CR and LF bytes work as well.
// Messages and beeps go to err. digits: the significant digits of Decimal mode (1 to
// kMostResultDigits; 0 is a usage error), the window's 6 when unset. Exit 0, or 2 for a usage error.
int RunCalcCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   ResultDigits digits = {});
void PrintCalcUsage(std::ostream& out);
