// Strict mode of the command line's evaluators: after a script, a warning on standard error for
// each thing in it that the language accepts but a person rarely means (engine/script_warnings.h).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "engine/script_warnings.h"

class Engine;

// The warnings of ScriptWarnings, one line each, on err. Returns the number of lines written.
int WriteStrictWarnings(const Engine& engine, size_t scriptStart, double result, const std::string& resultText,
                        std::ostream& err);
