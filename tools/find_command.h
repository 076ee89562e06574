// scalvane-cli find: the units and constants whose names hold a text, as the window's find box
// lists them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// args: the words after "find", one TEXT. Prints 'CATEGORY: NAME' for each match, equal names
// first, then those beginning with TEXT, then the rest. Exit 0; 1 when nothing matches; 2 for a
// usage error.
int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintFindUsage(std::ostream& out);
