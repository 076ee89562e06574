// Strict mode of the command line's evaluators: after a script, a warning on standard error for
// each thing in it that the language accepts but a person rarely means.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

class Engine;

// 'n<11' written with a blank either side of each run of > < & | ? : ("n < 11").
std::string SpacedOperators(std::string_view name);

// The warnings of the script engine evaluated last, whose result was `result`, printed as
// resultText: one line for each
// name read while no text had assigned it, one for each name that holds an operator character
// (each name once, whatever the number of places it stands at), and one when the result is the
// out-of-range value (a script that failed to parse has no result to warn of). Names that stand
// before byte scriptStart, the text put ahead of the script, are left out. Returns the number of
// lines written.
int WriteStrictWarnings(const Engine& engine, size_t scriptStart, double result, const std::string& resultText,
                        std::ostream& err);

// The line for a result that is the out-of-range value, shown as resultText.
std::string OutOfRangeWarning(const std::string& resultText);

// Whether value is the out-of-range value (with either sign), or what leaves the engine as it.
bool IsOutOfRangeValue(double value);
