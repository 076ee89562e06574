// The texts and the rules of the strict warnings.
#include "tools/strict_warnings.h"

#include <cmath>
#include <set>
#include <utility>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "resources/translate.h"
#include "tools/printable_name.h"

namespace {

constexpr std::string_view kOperatorCharacters = "><&|?:";

bool IsOperatorCharacter(char c) { return kOperatorCharacters.find(c) != std::string_view::npos; }

}  // namespace

// A blank goes in wherever an operator character meets another kind, so a run stays whole: a&&b<3
// gives a && b < 3. The test of i keeps a leading operator from getting a blank before it.
std::string SpacedOperators(std::string_view name) {
    std::string spaced;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool here = IsOperatorCharacter(name[i]);
        const bool before = i > 0 && IsOperatorCharacter(name[i - 1]);
        if (here != before && i > 0) spaced += ' ';
        spaced += name[i];
    }
    return spaced;
}

// The comparison is exact; fabs lets one test cover both signs.
bool IsOutOfRangeValue(double value) { return std::fabs(FiniteValue(value)) == OUT_OF_RANGE_VALUE; }

std::string OutOfRangeWarning(const std::string& resultText) {
    return FillText(Tr("the result %s is the out-of-range value: a division by zero, an overflow or an argument out "
                       "of its domain"),
                    {resultText});
}

int WriteStrictWarnings(const Engine& engine, size_t scriptStart, double result, const std::string& resultText,
                        std::ostream& err) {
    int written = 0;
    // Keyed by kind as well as name, so a name with notes of both kinds gets one line for each.
    std::set<std::pair<NameNote::Kind, std::string>> told;
    for (const NameNote& note : engine.NameNotes()) {
        // The offset is tested first, so a skipped note never enters told: with scriptStart 40, a
        // name noted at 12 and again at 55 is still warned of for 55.
        if (note.offset < scriptStart || !told.insert({note.kind, note.name}).second) continue;
        const std::string name = PrintableName(note.name);
        // The suggested spelling is spaced from the raw name and escaped last, so control bytes in
        // it are still shown as \xNN.
        if (note.kind == NameNote::ReadUnassigned)
            err << FillText(Tr("'%s' is not defined; it reads %s"), {name, FormatG(UNDEFINED_VALUE)}) << '\n';
        else
            err << FillText(Tr("'%s' is one name; write '%s'"), {name, PrintableName(SpacedOperators(note.name))})
                << '\n';
        ++written;
    }
    if (!engine.LastParseFailed() && IsOutOfRangeValue(result)) {
        err << OutOfRangeWarning(resultText) << '\n';
        ++written;
    }
    err.flush();
    return written;
}
