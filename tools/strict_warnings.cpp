// The strict warnings on standard error.
#include "tools/strict_warnings.h"

#include <vector>

// Collects the script's warnings into a list before printing them; an empty list writes nothing
// and returns 0.
int WriteStrictWarnings(const Engine& engine, size_t scriptStart, double result, const std::string& resultText,
                        std::ostream& err) {
    const std::vector<std::string> warnings = ScriptWarnings(engine, scriptStart, result, resultText);
    for (const std::string& warning : warnings) err << warning << '\n';
    // A buffered err could otherwise hold the lines back past later output.
    err.flush();
    return static_cast<int>(warnings.size());
}
