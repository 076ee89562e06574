// scalvane-cli list: the catalogue as the units panel has it, in catalogue order.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/printable_name.h"  // the other commands print names through list's header too

// args: the words after "list" (none, or --help). Exit 0, or 2 for a usage error.
int RunListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintListUsage(std::ostream& out);
