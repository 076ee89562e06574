// A conversion asked for in one text, as people write it: "5 miles to km", "3/4 cup in mL",
// "-40 F to C", "cup to ml" (no value: 1).
//
// Reading (ReadRequest) only splits the text: a leading value, the from text and the to text, at
// a word for "to" between blanks ("to" and "in"; further words, a language's own, may be added).
// A text can be read several ways ("5 in to cm" splits at " in " and at " to "), so every reading
// comes back, leftmost split first; what the two texts name is decided afterwards:
//
//   AnswerRequest(engine, table, names, text) tries the readings in order and takes the first
//   whose texts a PairResolver finds units for (by default UnitNames::ResolvePair), converts the
//   value in every pair found, and answers:
//     Answered   one pair, or pairs that all give the same full value (to a relative 1e-12): the
//                first of them in catalogue order is the answer;
//     Ambiguous  pairs that give different values: every candidate with its own result, none
//                chosen;
//     Unknown    no reading names units of one category.
//
// A reader of other forms (compound units, say) can read a text before or after ReadRequest, or
// pass its own PairResolver to AnswerReadings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "units/converter.h"
#include "units/unit_names.h"

class Engine;

// One way to read a request text.
struct RequestReading {
    std::string value;  // the leading value as written; empty when there was none (it counts as 1)
    std::string from;   // the from unit's text, trimmed
    std::string to;     // the to unit's text, trimmed
    std::string word;   // the word for "to" it was split at
};

// The words read as "to" between two unit texts: "to" and "in" and those added.
std::vector<std::string>& RequestWords();

// The value a request text begins with and the rest: a run of digits, points, blanks, brackets,
// the operators + - * / ^ and exponents ("1e3") that holds a digit, trimmed ("3/4 cup" gives "3/4"
// and "cup"). value is empty when the text begins otherwise.
void SplitLeadingValue(std::string_view text, std::string& value, std::string& rest);

// Every reading of text, leftmost split first; none when no word for "to" stands between two
// non-empty texts. A text that begins with its value is split at words after the value only.
std::vector<RequestReading> ReadRequest(std::string_view text,
                                        const std::vector<std::string>& words = RequestWords());

// What a pair of unit texts stands for, in one category (0 or more) or in every one (-1).
using PairResolver =
    std::function<std::vector<UnitPairCandidate>(std::string_view from, std::string_view to, int32_t category)>;
PairResolver NameResolver(const UnitNames& names);

struct RequestCandidate {
    UnitPairCandidate pair;
    Conversion conversion;
};

struct RequestAnswer {
    enum class Kind { Answered, Ambiguous, Unknown };
    Kind kind = Kind::Unknown;
    RequestReading reading;  // the reading answered; for Unknown, the first one (if any)
    // Answered: the answer first, then its agreeing twins. Ambiguous: every differing candidate
    // (agreeing twins of one left out), catalogue order.
    std::vector<RequestCandidate> candidates;
    // The value that went into the conversions: the value text, or its evaluated full value
    // when it is an expression; "1" when the request had none.
    std::string valueText;
    // Why the value could not be evaluated (empty when it could).
    std::string valueWhy;
};

// Full values that agree: equal, or within a relative 1e-12.
bool SameValue(double a, double b);

// The request text answered with the names of the catalogue (category: one row, or -1 for all).
RequestAnswer AnswerRequest(Engine& engine, const CategoryTable& table, const UnitNames& names,
                            std::string_view text, int32_t category = -1, int digits = 6);
// The same for readings made elsewhere, with any resolver.
RequestAnswer AnswerReadings(Engine& engine, const CategoryTable& table, const PairResolver& resolve,
                             const std::vector<RequestReading>& readings, int32_t category = -1, int digits = 6);
