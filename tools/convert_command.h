// scalvane-cli convert: one conversion of the units panel, done the way a user does it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// args: the words after "convert". Prints the to side's text as the panel shows it.
// Exit 0; 1 when that text is empty or an "ERROR" text; 2 for a usage error or an unknown
// category, unit, heading or constant.
int RunConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintConvertUsage(std::ostream& out);
