// Reading and answering one-text conversion requests; see unit_request.h.
#include "units/unit_request.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "units/dimension.h"
#include "units/unit_category.h"

namespace {

// Turns a request text into a leading value and unit texts, and those into converted answers.
// AnswerRequest passes the readings of ReadRequest and a resolver over the unit names to
// AnswerReadings, which settles on one reading, evaluates its value if it is an expression,
// converts it in each pair found and compares the results. Agreement among them decides between
// one answer and a choice. The word list of RequestWords is shared by the whole program, so a word
// added there changes later readings.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into text, so it lives no longer than the characters behind text. Blanks
// and tabs are stripped, not line breaks.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether text holds word at at, compared in any ASCII case.
bool WordAt(std::string_view text, size_t at, std::string_view word) {
    // Checked first, so that text[at + i] below stays inside the text.
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != Lower(word[i])) return false;
    return true;
}

// A plain decimal number, which goes into a conversion as written.
bool IsPlainNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digit = false;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) digit = digit || IsDigit(text[i]);
    if (digit && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        // An exponent mark needs digits after it: "5e" and "5e+" are not plain numbers.
        if (i == start) return false;
    }
    // The whole text must be used up. "3/4" stops at the stroke, at 1 of 3 characters, and so goes
    // to the engine as an expression.
    return digit && i == text.size();
}

}  // namespace

// The reference is to the one list itself, and ReadRequest's default argument fetches it anew at
// each call, so additions take effect at once.
std::vector<std::string>& RequestWords() {
    static std::vector<std::string> words = {"to", "in"};
    return words;
}

// The text must not be a view into value: value is overwritten while the rest is still to be cut
// from the text.
void SplitLeadingValue(std::string_view text, std::string& value, std::string& rest) {
    const std::string_view trimmed = Trim(text);
    // One past the last character accepted into the value so far.
    size_t end = 0;
    bool digit = false;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (IsDigit(c)) {
            digit = true;
        } else if (c == 'e' || c == 'E') {
            // An exponent only right after a number and before its digits.
            const bool after = i > 0 && (IsDigit(trimmed[i - 1]) || trimmed[i - 1] == '.');
            // Looks past an optional sign for a digit: "2e-3 m" keeps its exponent, while in "5eV"
            // the e starts the unit's name.
            size_t next = i + 1;
            if (next < trimmed.size() && (trimmed[next] == '+' || trimmed[next] == '-')) ++next;
            if (!after || next >= trimmed.size() || !IsDigit(trimmed[next])) break;
        } else if (std::string_view(".+-*/^() \t").find(c) == std::string_view::npos) {
            break;
        }
        end = i + 1;
    }
    // A value ends with a digit, a point or a closing bracket; "5 -" leaves the dash to the name.
    while (end > 0 && std::string_view("0123456789.)").find(trimmed[end - 1]) == std::string_view::npos) --end;
    // Signs or brackets without a digit are no value, so the whole trimmed text, leading sign
    // included, goes to the names.
    if (!digit || end == 0) {
        value.clear();
        rest = std::string(trimmed);
        return;
    }
    // In "3/4 cup" the scan stops at the c with end 4, and stepping back over the blank makes it
    // 3: value is "3/4" and rest "cup".
    value = std::string(Trim(trimmed.substr(0, end)));
    rest = std::string(Trim(trimmed.substr(end)));
}

std::vector<RequestReading> ReadRequest(std::string_view text, const std::vector<std::string>& words) {
    std::string value, rest;
    SplitLeadingValue(text, value, rest);
    std::vector<RequestReading> readings;
    // Starts at 1 because a word needs a blank before it. For "5 in to cm" the rest is "in to cm":
    // the leading "in" is left as a unit and the split comes at 3, giving "in" and "cm".
    for (size_t at = 1; at < rest.size(); ++at) {
        if (rest[at - 1] != ' ') continue;
        for (const std::string& word : words) {
            const size_t after = at + word.size();
            // The blank required after the word keeps "to" from matching the start of "tonne".
            if (word.empty() || !WordAt(rest, at, word) || after >= rest.size() || rest[after] != ' ') continue;
            const std::string_view from = Trim(std::string_view(rest).substr(0, at - 1));
            const std::string_view to = Trim(std::string_view(rest).substr(after + 1));
            if (from.empty() || to.empty()) continue;
            // The word is stored as the list spells it, not as it was typed.
            readings.push_back({value, std::string(from), std::string(to), word});
        }
    }
    return readings;
}

// The resolver keeps a reference to names, so names must outlive every copy of it.
PairResolver NameResolver(const UnitNames& names) {
    return [&names](std::string_view from, std::string_view to, int32_t category) {
        return names.ResolvePair(from, to, category);
    };
}

bool SameValue(double a, double b) { return SameValue(a, b, 1e-12); }

namespace {

// Two results agree by value within the tolerance, two failures by the same text; a value and a
// failure never agree.
bool Agree(const Conversion& a, const Conversion& b) {
    if (a.hasValue && b.hasValue) return SameValue(a.value, b.value);
    return !a.hasValue && !b.hasValue && a.text == b.text;
}

}  // namespace

RequestAnswer AnswerReadings(Engine& engine, const CategoryTable& table, const PairResolver& resolve,
                             const std::vector<RequestReading>& readings, int32_t category, int digits) {
    RequestAnswer answer;
    // Set beforehand, so that an Unknown answer still shows how the text was read.
    if (!readings.empty()) answer.reading = readings.front();
    std::vector<UnitPairCandidate> pairs;
    for (const RequestReading& reading : readings) {
        // The first reading with a pair wins, even if its conversion then fails; later readings
        // are not tried.
        pairs = resolve(reading.from, reading.to, category);
        if (!pairs.empty()) {
            answer.reading = reading;
            break;
        }
    }
    if (pairs.empty()) return answer;

    const std::string& value = answer.reading.value;
    answer.valueText = value.empty() ? "1" : value;
    if (!value.empty() && !IsPlainNumber(value)) {
        const QuietEvaluation evaluated = engine.EvalTextQuietly(value);
        if (evaluated.evaluated && engine.GetEngineError() == 0) {
            // 17 significant digits bring a double back exactly, and the longest such text, 24
            // characters with sign and exponent, fits with its terminator. "3/4" becomes "0.75".
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", evaluated.value);
            answer.valueText = text;
        } else {
            // Converted as written, so that the conversion says why it fails as it would anywhere.
            answer.valueText = value;
            answer.valueWhy = evaluated.message;
        }
    }
    for (const UnitPairCandidate& pair : pairs) {
        // The cast is unchecked: a resolver may return only existing rows that are unit
        // categories, never constant lists.
        const auto& units = *static_cast<const UnitCategory*>(table.Row(pair.category));
        RequestCandidate candidate{pair, ConvertValue(engine, units, pair.from, pair.to, answer.valueText, Occasion::UnitPicked, digits)};
        answer.candidates.push_back(std::move(candidate));
    }
    // Each result is compared with the first, not with its neighbour, so small differences cannot
    // add up along the list.
    bool agree = true;
    for (const RequestCandidate& candidate : answer.candidates)
        agree = agree && Agree(answer.candidates.front().conversion, candidate.conversion);
    if (agree) {
        answer.kind = RequestAnswer::Kind::Answered;
        return answer;
    }
    // A choice: each differing unit once (a twin in a later category that agrees with an earlier
    // candidate of the same names says nothing new).
    std::vector<RequestCandidate> distinct;
    for (RequestCandidate& candidate : answer.candidates) {
        const auto& units = *static_cast<const UnitCategory*>(table.Row(candidate.pair.category));
        bool repeat = false;
        for (const RequestCandidate& kept : distinct) {
            const auto& before = *static_cast<const UnitCategory*>(table.Row(kept.pair.category));
            // Both the result and the two catalogue names must match. Units with other names stay
            // in the choice even when their value is the same.
            repeat = repeat ||
                     (Agree(kept.conversion, candidate.conversion) &&
                      before.m_items[static_cast<size_t>(kept.pair.from)] == units.m_items[static_cast<size_t>(candidate.pair.from)] &&
                      before.m_items[static_cast<size_t>(kept.pair.to)] == units.m_items[static_cast<size_t>(candidate.pair.to)]);
        }
        if (!repeat) distinct.push_back(std::move(candidate));
    }
    // The kept candidates were moved out of the old list, so it has to be replaced here.
    answer.candidates = std::move(distinct);
    answer.kind = RequestAnswer::Kind::Ambiguous;
    return answer;
}

RequestAnswer AnswerRequest(Engine& engine, const CategoryTable& table, const UnitNames& names,
                            std::string_view text, int32_t category, int digits) {
    return AnswerReadings(engine, table, NameResolver(names), ReadRequest(text), category, digits);
}
