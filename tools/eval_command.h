// "scalvane-cli eval": evaluates scripts with the expression engine and prints each result as the
// window would show it.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/result_text.h"

class Engine;

// Scripts from files and standard input are refused beyond this size.
inline constexpr size_t kMaxScriptBytes = size_t{4} << 20;

// args are the words after "eval": [--no-constants] [--strict] [-e TEXT | FILE | -]... Scripts run
// in turn in engine, whose sink the caller chose, so variables persist; each is prefixed by
// constantsText unless --no-constants is given, and its result printed as digits says. --strict
// writes the strict warnings (strict_warnings.h) to err after each script. Returns 0, 1 when a
// script failed to parse, raised the engine error or drew a strict warning, 2 for a usage error or
// an unreadable file.
int RunEvalCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, Engine& engine, const std::string& constantsText,
                   ResultDigits digits = {});

void PrintEvalUsage(std::ostream& out);
