// "scalvane-cli eval -i", and scalvane-cli with no arguments in a terminal: an evaluator that
// reads one line at a time with line editing and a history kept between sessions.
#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/result_text.h"

class HistoryFile;
class Engine;

enum class LineTaken { Quit, Blank, Evaluated };

// How the lines are evaluated: results printed as digits says; strict, the strict warnings after
// each line on standard error and no value for a line that failed to parse.
struct EvaluatorOptions {
    ResultDigits digits;
    bool strict = true;
};

// One line as the terminal gave it: "quit" (blanks around it allowed) ends the session, a blank
// line is passed over, any other line is appended to the history and evaluated, its result
// written to out and its strict warnings to err.
LineTaken TakeInteractiveLine(Engine& engine, HistoryFile& history, std::string_view read,
                              const EvaluatorOptions& options, std::ostream& out, std::ostream& err);

// True when the words after "eval" ask for the interactive evaluator (-i or --interactive).
bool WantsInteractive(const std::vector<std::string>& args);

// args are the words after "eval": -i [--no-constants] [--strict | --no-strict]. Reads lines from standard input until
// end of input or "quit"; each line is a script for the one engine, so variables carry over, and
// its result goes to standard output, messages to standard error as "eval" prints them.
// constantsText (empty for --no-constants) runs once before the first line. The history lives in
// $XDG_STATE_HOME/scalvane/history (~/.local/state when unset) and is used only when standard
// input is a terminal. Strict by default in a terminal, from a pipe only with --strict. Returns 0,
// or 2 for a usage error.
int RunInteractiveCommand(const std::vector<std::string>& args, Engine& engine, const std::string& constantsText,
                          ResultDigits digits = {});
