// The texts and the rules of the warnings and of the parse failure's line.
#include "engine/script_warnings.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "engine/printable_name.h"
#include "resources/translation/translate.h"

namespace {

// Only these characters decide where SpacedOperators puts blanks; any other byte counts as part of
// an operand.
constexpr std::string_view kOperatorCharacters = "><&|?:";

bool IsOperatorCharacter(char c) { return kOperatorCharacters.find(c) != std::string_view::npos; }

// ORDER ParseFailure::Reason
constexpr const char* kReasons[] = {
    TrNoop("an operand is missing"),
    TrNoop("a ')' is missing"),
    TrNoop("this ')' has no '('"),
    TrNoop("',' stands only between brackets"),
    TrNoop("a term that begins with '-' or '~' cannot end at ','; put it in brackets"),
    TrNoop("'~' cannot follow '-'; put the '~' term in brackets"),
    TrNoop("'%s' is neither a variable nor a function"),
    TrNoop("the index of '%s' lies beyond 0 to 31"),
    TrNoop("'%s(' has no '=' after its index"),
    TrNoop("the expression is nested too deeply"),
    TrNoop("the line is empty"),
    TrNoop("the line cannot be read as an expression"),
};
// This checks the number of texts, not their order: two swapped entries still compile, and
// ParseFailureText would then give the wrong reason.
static_assert(std::size(kReasons) == ParseFailure::Unreadable + 1, "one text per reason");

}  // namespace

std::string SpacedOperators(std::string_view name) {
    std::string spaced;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool here = IsOperatorCharacter(name[i]);
        const bool before = i > 0 && IsOperatorCharacter(name[i - 1]);
        // A blank goes in only where an operator run begins or ends, so "a>>b" becomes "a >> b"
        // with the run kept whole. Nothing goes before the first character: "<5" becomes "< 5".
        if (here != before && i > 0) spaced += ' ';
        spaced += name[i];
    }
    return spaced;
}

bool IsOutOfRangeValue(double value) { return std::fabs(FiniteValue(value)) == OUT_OF_RANGE_VALUE; }

std::string OutOfRangeWarning(const std::string& resultText) {
    return FillText(Tr("the result %s is the out-of-range value: a division by zero, an overflow or an argument out "
                       "of its domain"),
                    {resultText});
}

std::vector<std::string> ScriptWarnings(const Engine& engine, size_t scriptStart, double result,
                                        const std::string& resultText) {
    std::vector<std::string> warnings;
    // Keyed by kind as well as name, so one name can draw both warnings, but each of them once.
    std::set<std::pair<NameNote::Kind, std::string>> told;
    for (const NameNote& note : engine.NameNotes()) {
        // The offset is tested before the insert: a note from the text ahead of the script must
        // not enter the set, or it would silence the same name's note within the script.
        if (note.offset < scriptStart || !told.insert({note.kind, note.name}).second) continue;
        const std::string name = PrintableName(note.name);
        if (note.kind == NameNote::ReadUnassigned)
            warnings.push_back(FillText(Tr("'%s' is not defined; it reads %s"), {name, FormatG(UNDEFINED_VALUE)}));
        else
            warnings.push_back(
                FillText(Tr("'%s' is one name; write '%s'"), {name, PrintableName(SpacedOperators(note.name))}));
    }
    // RunScript returns the out-of-range value for a script that failed to parse, so without the
    // first test a parse failure would also be reported as a bad result.
    if (!engine.LastParseFailed() && IsOutOfRangeValue(result)) warnings.push_back(OutOfRangeWarning(resultText));
    return warnings;
}

std::string ParseFailureText(const ParseFailure& failure, std::string_view text, size_t scriptStart) {
    // Clamped because the iterators below must not pass the end of the text.
    const size_t at = std::min(failure.lineStart, text.size());
    std::string where;
    if (at >= scriptStart) {
        const auto lines = std::count(text.begin() + static_cast<std::ptrdiff_t>(std::min(scriptStart, at)),
                                      text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        where = FillText(Tr("line %s"), {std::to_string(lines + 1)});
    } else {
        const auto lines = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        where = FillText(Tr("line %s of the constants"), {std::to_string(lines + 1)});
    }
    const std::string reason = FillText(Tr(kReasons[failure.reason]), {PrintableName(failure.name)});
    // The text after which parsing failed takes precedence; the text before which it failed is
    // used only when that is empty, and with neither the line number stands alone.
    if (!failure.after.empty())
        return FillText(Tr("%s, after '%s': %s"), {where, PrintableName(failure.after), reason});
    if (!failure.before.empty())
        return FillText(Tr("%s, before '%s': %s"), {where, PrintableName(failure.before), reason});
    return FillText(Tr("%s: %s"), {where, reason});
}

// The text must be the one the engine evaluated last, since the failure holds a byte offset into
// it.
std::string ParseFailureText(const Engine& engine, std::string_view text, size_t scriptStart) {
    const std::optional<ParseFailure>& failure = engine.LastParseFailure();
    return failure ? ParseFailureText(*failure, text, scriptStart) : std::string();
}
