// What a script's evaluation says beyond its value: the warnings of things the language accepts
// but a person rarely means, and where a script that failed to parse failed. The command line
// writes them on standard error; the window shows them under the result.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class Engine;
struct ParseFailure;

// 'n<11' written with a blank either side of each run of > < & | ? : ("n < 11").
std::string SpacedOperators(std::string_view name);

// The warnings of the script `engine` evaluated last, whose result was `result`, shown as
// resultText: one for each name read while no text had assigned it, one for each name that holds
// an operator character (each name once, whatever the number of places it stands at), and one
// when the result is the out-of-range value (a script that failed to parse has no result to warn
// of). Names that stand before byte scriptStart, the text put ahead of the script, are left out.
std::vector<std::string> ScriptWarnings(const Engine& engine, size_t scriptStart, double result,
                                        const std::string& resultText);

// The line for a result that is the out-of-range value, shown as resultText.
std::string OutOfRangeWarning(const std::string& resultText);

// Whether value is the out-of-range value (with either sign), or what leaves the engine as it.
bool IsOutOfRangeValue(double value);

// Where and why `text` failed to parse, its lines counted from byte scriptStart (the text before
// it is the constants): "line 2, after '*': an operand is missing".
std::string ParseFailureText(const ParseFailure& failure, std::string_view text, size_t scriptStart);

// ParseFailureText of the script engine evaluated last, which was `text`; empty when it parsed.
std::string ParseFailureText(const Engine& engine, std::string_view text, size_t scriptStart);
