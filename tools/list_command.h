// scalvane-cli list: the catalogue as the units panel has it, in catalogue order.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// args: the words after "list" (none, or --help). Exit 0, or 2 for a usage error.
int RunListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintListUsage(std::ostream& out);

// A catalogue name for one line of output: control characters (a data file may put line ends
// or NUL bytes into names) written as \xNN.
std::string PrintableName(std::string_view text);
