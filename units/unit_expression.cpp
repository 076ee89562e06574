// Reading unit expressions and converting between two of them by dimension.
//
// side    := term { term }                 a sum: "5 ft 3 in"; each later term begins with a value
// term    := [sign] [value] [product]
// value   := number ["/" number] | "[" engine expression "]"
// product := group { ("*" | "·" | "×" | "/") group }
// group   := factor { blank factor }       a blank binds tighter than "/": L/100 km is L/(100 km)
// factor  := primary [ "^" [sign] digits | superscripts ]
// primary := name | number | "(" side ")"
//
// At every name the catalogue's names are tried first, whole and longest first, blanks and
// operators included ("mm Hg", "L/100 km"); only then is a run of letters read over the SI table,
// with one prefix. A name that reads neither way is an error that names it.
#include "units/unit_expression.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "engine/text_evaluation.h"
#include "resources/translation/translate.h"
#include "units/category_table.h"
#include "units/converter.h"
#include "units/unit_category.h"
#include "units/unit_names.h"
#include "units/unit_search.h"

namespace {

// The most readings one part of a request may carry at once; more is refused, not enumerated.
constexpr size_t kMaxAlternatives = 64;
// It bounds two things: an exponent as typed, and in Add the largest power of the dimension that
// results. "(m^64)^2" passes the parser, because both exponents are within 64, and is refused when
// it is read as an amount.
constexpr int32_t kMaxPower = 64;

// Plain range tests, independent of the locale. Bytes of 0x80 and above count as neither letter
// nor digit and are judged by NameCharLength.
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The length of the operator sign at text[at] written in UTF-8 (·, ×, the superscripts), or 0.
size_t SignLength(std::string_view text, size_t at) {
    // Reading past the end gives 0, which matches no byte tested below, so a sign cut off at the
    // end of the text counts as no sign.
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    const unsigned char c = byte(at);
    // The superscripts ¹ ² ³ have two-byte codes of their own, apart from ⁰ and ⁴ to ⁹ below.
    // Power has to decode both forms.
    if (c == 0xC2 && (byte(at + 1) == 0xB7 || byte(at + 1) == 0xB2 || byte(at + 1) == 0xB3 || byte(at + 1) == 0xB9))
        return 2;  // · ² ³ ¹
    if (c == 0xC3 && byte(at + 1) == 0x97) return 2;  // ×
    // With the third byte B0 is ⁰, B4 to B9 are ⁴ to ⁹, BA is ⁺ and BB is ⁻.
    if (c == 0xE2 && byte(at + 1) == 0x81 && (byte(at + 2) == 0xB0 || (byte(at + 2) >= 0xB4 && byte(at + 2) <= 0xBB)))
        return 3;  // ⁰ ⁴-⁹ ⁺ ⁻
    return 0;
}

// A character that continues a name: an ASCII letter, "_", or a character beyond ASCII that is
// not an operator sign (µ, Ω, °).
size_t NameCharLength(std::string_view text, size_t at) {
    // The caller must pass an at inside the text; there is no end test here.
    const auto c = static_cast<unsigned char>(text[at]);
    if (IsAsciiLetter(c) || c == '_') return 1;
    // Digits, blanks, brackets and ASCII operators get 0 and so end a run of letters, as do the
    // UTF-8 operator signs. In "m²" the run is "m", and the superscript is left for Power.
    if (c < 0x80 || SignLength(text, at) != 0) return 0;
    // Steps over the continuation bytes (10xxxxxx), so a character is taken whole: for µ, C2 B5,
    // the length is 2.
    size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
    return length;
}

// A blank is no operator here: "mm Hg" counts as a plain name, while "m/s", "m^2" and "N·m" do
// not.
bool HasOperator(std::string_view name) {
    return name.find_first_of("*/^") != std::string_view::npos || name.find("\xC2\xB7") != std::string_view::npos;
}

// A catalogue name may not stop in the middle of a word or before a digit: "in" does not match the
// start of "inch", nor "m" the start of "m2". It may stop before "²", "/", a blank, a bracket or
// the end.
bool EndsName(std::string_view text, size_t at) {
    if (at >= text.size()) return true;
    const auto c = static_cast<unsigned char>(text[at]);
    return !IsDigit(c) && NameCharLength(text, at) == 0;
}

// The engine's value for a division by zero or an overflow is no amount.
bool OutOfRange(double value) { return !std::isfinite(value) || std::fabs(value) >= OUT_OF_RANGE_VALUE; }

}  // namespace

// Every name of the catalogue's unit categories, and the other names added, by first byte. The
// names are views of the table's own and of the names' (both outlive the reader).
struct UnitExpressionReader::Lexicon {
    // Category and position find the unit again in the category table. Several entries may share
    // one name, when different categories spell a unit alike; LexiconMatch returns them together.
    struct Entry {
        std::string_view name;
        int32_t category;
        int32_t position;
        bool own;  // the unit's name as the catalogue writes it (not shortened, not added)
    };
    std::vector<Entry> entries;
    // Holds indexes rather than pointers, so growing entries does not invalidate the values
    // themselves. The order does go stale with each Add, until Index runs again.
    std::vector<uint32_t> byFirst;             // entries ordered by their first byte
    // One slot more than there are byte values, so that start[b + 1] is also valid for b = 255 and
    // marks the end of its range.
    std::array<uint32_t, 257> start{};         // byFirst[start[b]] to byFirst[start[b + 1]] begin with b

    // Appends without indexing: Index must run after the last Add, before the next match. Empty
    // names are dropped because Index reads the first byte of each one.
    void Add(std::string_view name, int32_t category, int32_t position, bool own) {
        if (!name.empty()) entries.push_back({name, category, position, own});
    }
    // Counts, then places: no sort, no list per byte.
    void Index() {
        // Counts go one slot too high on purpose, so the running sum turns them into beginnings.
        // With names starting a, b, a: start['a' + 1] = 2 and start['b' + 1] = 1, which sum to
        // start['a'] = 0, start['b'] = 2 and start['c'] = 3. Clearing first lets Index be run
        // again after names are added.
        start.fill(0);
        for (const Entry& entry : entries) ++start[static_cast<unsigned char>(entry.name[0]) + 1];
        for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        byFirst.assign(entries.size(), 0);
        // Moving cursors, copied so that start itself keeps the beginnings. Names with the same
        // first byte stay in the order they were added, so catalogue names come before names added
        // later, and their readings do too.
        std::array<uint32_t, 256> next;
        std::copy(start.begin(), start.end() - 1, next.begin());
        for (size_t i = 0; i < entries.size(); ++i)
            byFirst[next[static_cast<unsigned char>(entries[i].name[0])]++] = static_cast<uint32_t>(i);
    }
};

namespace {

struct Term;

// A node of the parsed expression. Number uses number, Name uses name, Product and Quotient use
// left and right, Power uses left and exponent, Group uses terms. A node as constructed is the
// number 1, which ParseTerm relies on for "10/s".
struct Node {
    enum class Kind { Number, Name, Product, Quotient, Power, Group };
    Kind kind = Kind::Number;
    double number = 1;
    int32_t exponent = 1;
    size_t name = 0;  // index into the parser's names
    std::unique_ptr<Node> left, right;
    std::vector<Term> terms;
};

// The amount is value times unit. A term written without a value, such as "km", keeps the 1.
struct Term {
    double value = 1;
    std::unique_ptr<Node> unit;  // null: a number alone
};

// One way to read a part of a request: its amount and which reading each name took.
struct Alternative {
    Quantity quantity;
    // Index into the parser's names, then index into that name's readings. Convert uses them to
    // report which reading led to a number.
    std::vector<std::pair<uint32_t, uint32_t>> picks;  // (name, reading)
};
using Alternatives = std::vector<Alternative>;

}  // namespace

// One side of a request, parsed and read.
struct UnitExpressionReader::Parser {
    // Request reads what a user typed, against the whole lexicon and the added names. SiOnly
    // leaves the catalogue out. Derived works out one category's dimension from the names of other
    // categories, so it accepts units by factor with a known amount.
    enum class Mode { Request, SiOnly, Derived };

    // Keeps a view of side, not a copy, so the text must outlive the parser.
    Parser(UnitExpressionReader& owner, std::string_view side, Mode how, int32_t derived = -1)
        : reader(owner), text(side), mode(how), excluded(derived) {}

    UnitExpressionReader& reader;
    std::string_view text;
    Mode mode;
    int32_t excluded;  // the category being derived
    // The one read position, a byte offset. The parsing methods move it forward; those that look
    // ahead and find nothing put it back.
    size_t at = 0;
    int depth = 0;
    bool inDenominator = false;  // reading the group after a "/"
    // Set through Fail; the caller shows it when Parse or a read returns false.
    std::string error;
    // One entry for each occurrence of a name, so "m/m" has two. Name nodes and picks refer to
    // them by index. The list grows during Parse alone, so pointers into it hold afterwards.
    std::vector<ReadName> names;
    std::vector<Term> terms;

    // Returns false so that callers can write "return Fail(...)". The first message is kept, since
    // it is nearest to the cause; a later one from an outer rule does not replace it.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // The result tells whether there was a blank at all, which Group needs: a blank between
    // factors is a multiplication.
    bool SkipBlanks() {
        const size_t start = at;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        return at != start;
    }

    // Takes no sign. A lone "." is not a number; ".5" is.
    bool AtNumber() const {
        if (at >= text.size()) return false;
        const auto c = static_cast<unsigned char>(text[at]);
        return IsDigit(c) || (c == '.' && at + 1 < text.size() && IsDigit(static_cast<unsigned char>(text[at + 1])));
    }

    // A sign counts only when a digit, "." or "[" follows it directly: "-3 ft" begins with a
    // value, "- 3 ft" does not.
    bool AtValue() const {
        if (AtNumber() || (at < text.size() && text[at] == '[')) return true;
        if (at + 1 < text.size() && (text[at] == '-' || text[at] == '+')) {
            const auto c = static_cast<unsigned char>(text[at + 1]);
            return IsDigit(c) || c == '.' || c == '[';
        }
        return false;
    }

    // The lexicon is searched last, when neither a bracket nor a letter settles it. It finds
    // catalogue names that begin with some other character.
    bool AtFactor() const {
        if (at >= text.size()) return false;
        return text[at] == '(' || NameCharLength(text, at) != 0 || LexiconMatch().first > 0;
    }

    bool Number(double& value) {
        const size_t start = at;
        while (at < text.size() && IsDigit(static_cast<unsigned char>(text[at]))) ++at;
        if (at < text.size() && text[at] == '.') {
            ++at;
            while (at < text.size() && IsDigit(static_cast<unsigned char>(text[at]))) ++at;
        }
        // The "e" is taken as an exponent only if digits follow, with or without a sign. "2e3 m"
        // is 2000 m, while in "5eV" the number ends at 5 and "eV" is left to be read as a name.
        if (at + 1 < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            size_t exponent = at + 1;
            if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
            if (exponent < text.size() && IsDigit(static_cast<unsigned char>(text[exponent]))) {
                at = exponent;
                while (at < text.size() && IsDigit(static_cast<unsigned char>(text[at]))) ++at;
            }
        }
        size_t consumed = 0;
        const std::string_view number = text.substr(start, at - start);
        // The conversion must use up exactly the characters scanned above and give a finite value,
        // so an exponent that overflows is an error here rather than an infinity later.
        if (!ScanDouble(number, value, &consumed) || consumed != number.size() || !std::isfinite(value))
            return Fail(FillText(Tr("'%s' is no number"), {number}));
        return true;
    }

    // "[2+3]": evaluated by the engine.
    bool EngineValue(double& value) {
        // The first "]" ends the expression, so the expression cannot contain one.
        const size_t close = text.find(']', at);
        if (close == std::string_view::npos) return Fail(Tr("a '[' without its ']'"));
        const std::string expression(text.substr(at + 1, close - at - 1));
        at = close + 1;
        QuietResult result = EvalQuietly(reader.m_engine, expression);
        // Besides evaluation errors this refuses results as large as the engine's out-of-range
        // value, which would otherwise be carried on as an ordinary amount.
        if (result.outcome != EvalOutcome::Number || !std::isfinite(result.value) || OutOfRange(result.value))
            return Fail(FillText(Tr("the value '[%s]' does not evaluate"), {expression}));
        value = result.value;
        return true;
    }

    // Call it only where AtValue holds, as text[at] is read without an end test. The sign is
    // applied last, to the whole value: "-1/2" is -0.5.
    bool Value(double& value) {
        double sign = 1;
        if (text[at] == '-' || text[at] == '+') {
            sign = text[at] == '-' ? -1 : 1;
            ++at;
        }
        if (text[at] == '[') {
            if (!EngineValue(value)) return false;
        } else {
            if (!Number(value)) return false;
            // "1/2 in" is half an inch: a fraction of two numbers is one value.
            const size_t slash = at;
            // The slash must follow the number directly. "1/2 in" is half an inch; in "1 / 2 in"
            // the blank ends the value, ParseTerm takes the "/" as an operator, and the result is
            // 1 over 2 inches.
            if (at < text.size() && text[at] == '/') {
                ++at;
                double divisor = 0;
                if (AtNumber()) {
                    if (!Number(divisor)) return false;
                    if (divisor == 0) return Fail(Tr("a fraction divided by zero"));
                    value /= divisor;
                } else {
                    // No number follows, as in "10/s": the slash is given back, and ParseTerm
                    // reads it as the division by a unit.
                    at = slash;
                }
            }
        }
        value *= sign;
        return true;
    }

    // The longest of the lexicon's names at `at` that ends where a name may end: its length and
    // the entries that spell it.
    std::pair<size_t, std::vector<uint32_t>> LexiconMatch(bool plainOnly = false) const {
        std::pair<size_t, std::vector<uint32_t>> best{0, {}};
        // Without the catalogue the reader has to manage on the SI table, so reading a name in
        // this mode does not depend on any category's dimension.
        if (mode == Mode::SiOnly || at >= text.size()) return best;
        const Lexicon& lexicon = *reader.m_lexicon;
        const auto first = static_cast<unsigned char>(text[at]);
        const std::string_view rest = text.substr(at);
        for (uint32_t i = lexicon.start[first]; i < lexicon.start[first + 1u]; ++i) {
            const uint32_t index = lexicon.byFirst[i];
            const Lexicon::Entry& entry = lexicon.entries[index];
            // A dimension is not derived from the category itself, nor from units by formula,
            // which have no plain factor. Shortened and added names are passed over, so the result
            // rests on names as the catalogue writes them.
            if (mode == Mode::Derived &&
                (!entry.own || entry.category == excluded || reader.m_table.Row(entry.category)->m_kind != FactorUnits))
                continue;
            // Names shorter than the best so far cannot win. Those of the same length are kept,
            // since they are the same name in another place.
            if (entry.name.size() < best.first || rest.substr(0, entry.name.size()) != entry.name) continue;
            if (plainOnly && HasOperator(entry.name)) continue;
            if (!EndsName(text, at + entry.name.size())) continue;
            // A longer name throws out the shorter matches: in "mm Hg" the entries for "mm" are
            // dropped once "mm Hg" fits. What remains all spells one and the same text.
            if (entry.name.size() > best.first) best = {entry.name.size(), {}};
            best.second.push_back(index);
        }
        return best;
    }

    // The readings of a catalogue unit: its amount when its category's dimension is known; a
    // scale's one reading through each anchor of its category.
    void CatalogueReadings(const Lexicon::Entry& entry, std::vector<UnitReading>& readings) {
        const Category* row = reader.m_table.Row(entry.category);
        UnitReading reading;
        reading.name = row->m_items[static_cast<size_t>(entry.position)];
        reading.category = entry.category;
        reading.position = entry.position;
        const CategoryDimension& dimension = reader.m_dimensions.Of(entry.category);
        // A unit by formula has no factor, so it gets its dimension through anchors: units of the
        // same category whose amount is known. It is a scale unless it is an anchor itself.
        if (row->m_kind == FormulaUnits) {
            reading.scale = true;
            for (const CategoryDimension::Anchor& anchor : dimension.anchors) {
                if (anchor.position == entry.position) {
                    // A scale whose own name is an amount (Kelvin) is that amount anywhere.
                    reading.scale = false;
                    reading.anchor = anchor.position;
                    reading.known = true;
                    reading.quantity = anchor.quantity;
                    readings.assign(1, reading);
                    return;
                }
            }
            // Without an anchor the scale still converts inside its own category, which needs no
            // dimension. A request therefore keeps it as a reading that is not known; the other
            // modes have no use for it.
            if (dimension.anchors.empty()) {
                if (mode == Mode::Request) readings.push_back(reading);
                return;
            }
            // The quantity stored is that of the anchor, not of the scale. Convert first takes the
            // value to the anchor by formula and then multiplies by this quantity.
            reading.known = true;
            for (const CategoryDimension::Anchor& anchor : dimension.anchors) {
                reading.anchor = anchor.position;
                reading.quantity = anchor.quantity;
                readings.push_back(reading);
            }
            return;
        }
        // A unit without a known amount stays a reading in a request, because two units of one
        // category convert by their factors alone. In the other modes it is left out, and Name
        // fails if nothing else is found.
        std::optional<Quantity> quantity = reader.m_dimensions.UnitQuantity(entry.category, entry.position);
        if (quantity) {
            reading.quantity = *quantity;
            reading.known = true;
        } else if (mode != Mode::Request) {
            return;
        }
        readings.push_back(reading);
    }

    // A name that holds an operator ("m/s", "N*m") stands as if bracketed; it is taken whole only
    // where the brackets change nothing: not in a denominator (kg/m/s is not kg/(m/s)), not
    // before a power (km/h^2) and not before a factor it would bind apart (m/s kg).
    bool WholeFits(size_t length) const {
        // Called for a name that holds an operator, with its length in bytes. When it returns
        // false, Name looks again for the longest name without an operator, and the rest is read
        // piece by piece.
        if (inDenominator) return false;
        size_t next = at + length;
        if (next < text.size() && (text[next] == '^' || SignLength(text, next) != 0)) return false;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
        // Nothing follows, or something follows without a blank between. In both cases no factor
        // is joined to the name by a blank, which is the case the last line tests.
        if (next == at + length || next >= text.size()) return true;
        // In "m/s kg" the blank binds "s kg" together first, giving m/(s·kg). Taking "m/s" whole
        // would give (m/s)·kg instead.
        return !(text[next] == '(' || NameCharLength(text, next) != 0);
    }

    // Reads one name and collects its meanings without choosing among them; the choice falls in
    // Convert, when both sides are known. Two lengths compete: the longest catalogue name, and the
    // run of letters for the SI table.
    bool Name(std::unique_ptr<Node>& node) {
        auto [length, entries] = LexiconMatch();
        // Looking at the first entry is enough, as the matched entries share one spelling.
        if (length > 0 && HasOperator(reader.m_lexicon->entries[entries[0]].name) && !WholeFits(length))
            std::tie(length, entries) = LexiconMatch(true);
        size_t run = 0;
        while (at + run < text.size()) {
            const size_t step = NameCharLength(text, at + run);
            if (step == 0) break;
            run += step;
        }
        if (length == 0 && run == 0) {
            const size_t step = std::max<size_t>(1, NameCharLength(text, at));
            return Fail(FillText(Tr("unexpected '%s'"), {text.substr(at, step)}));
        }
        ReadName name;
        std::vector<UnitReading>& readings = name.readings;
        // With equal lengths both sources contribute readings. A longer catalogue name, such as
        // "mm Hg" with length 5 against the run "mm" with 2, shuts out the SI reading of its first
        // word.
        if (length >= run) {
            for (uint32_t index : entries) {
                const Lexicon::Entry& entry = reader.m_lexicon->entries[index];
                // One unit can be entered twice under the same spelling, for instance when an
                // added name repeats the catalogue's. It should yield its readings once.
                bool seen = false;
                for (const UnitReading& known : readings)
                    seen = seen || (known.category == entry.category && known.position == entry.position);
                if (!seen) CatalogueReadings(entry, readings);
            }
        }
        if (run >= length) {
            const std::string_view letters = text.substr(at, run);
            // A name the catalogue has whole is not split into a prefix and a unit.
            if (std::optional<Quantity> si = (entries.empty() || IsSiUnitName(letters)) ? ReadSiName(letters)
                                                                                        : std::nullopt) {
                // The category stays at its default. Convert and Describe recognise an SI reading
                // by a category below zero.
                UnitReading reading;
                reading.name = std::string(letters);
                reading.quantity = *si;
                reading.known = true;
                readings.push_back(std::move(reading));
            }
        }
        // A name that reads no other way, as the names of the catalogue resolve a typed name.
        if (readings.empty() && run > 0 && mode == Mode::Request && reader.m_names != nullptr) {
            // The names were resolved from the run of letters alone, so only the run may be
            // consumed. With length at 0, taken below comes out as run.
            length = 0;
            for (const UnitCandidate& candidate : reader.m_names->Resolve(text.substr(at, run)))
                CatalogueReadings({{}, candidate.category, candidate.position, false}, readings);
        }
        // Readings of one amount are one reading (the SI table's g is Mass's g): the catalogue's
        // comes first and stays.
        for (size_t i = 0; i < readings.size(); ++i)
            for (size_t j = i + 1; j < readings.size();) {
                // Scales and readings without a known amount are left apart: their quantity is the
                // anchor's or none, so equal numbers there would not mean equal units.
                const UnitReading& a = readings[i];
                const UnitReading& b = readings[j];
                if (a.known && b.known && !a.scale && !b.scale && a.quantity.dimension == b.quantity.dimension &&
                    SameValue(a.quantity.value, b.quantity.value, 1e-12))
                    readings.erase(readings.begin() + static_cast<std::ptrdiff_t>(j));
                else
                    ++j;
            }
        const size_t taken = std::max(length, run);
        name.text = std::string(text.substr(at, taken));
        // Outside a request one unreadable name makes the whole expression unreadable, so no
        // dimension is derived from half of it.
        if (readings.empty())
            return Fail(FillText(mode == Mode::Request ? Tr("unknown unit '%s'") : Tr("'%s' has no known dimension"),
                                 {name.text}));
        at += taken;
        node = std::make_unique<Node>();
        node->kind = Node::Kind::Name;
        // The index must be taken before push_back, which then puts the name at that place.
        node->name = names.size();
        names.push_back(std::move(name));
        return true;
    }

    bool Primary(std::unique_ptr<Node>& node) {
        if (at >= text.size()) return Fail(Tr("a unit is missing at the end"));
        if (text[at] == '(') {
            // Brackets recurse through Sum, so this limit also bounds the call stack. On an error
            // depth is not counted back, because the parser is finished then.
            if (++depth > kDepthLimit) return Fail(Tr("brackets nested too deeply"));
            ++at;
            node = std::make_unique<Node>();
            node->kind = Node::Kind::Group;
            // Brackets start afresh: in "kg/(m/s)" the catalogue's "m/s" may be taken whole again,
            // although the bracket itself stands in a denominator. The outer state returns before
            // the result is tested, so the next factors see it.
            const bool outer = inDenominator;
            inDenominator = false;
            const bool read = Sum(node->terms, true);
            inDenominator = outer;
            if (!read) return false;
            SkipBlanks();
            // Sum stops at a ")" or at the end of the text, so this is where an unclosed bracket
            // shows.
            if (at >= text.size() || text[at] != ')') return Fail(Tr("a '(' without its ')'"));
            ++at;
            --depth;
            return true;
        }
        // A number as a factor, without a sign: the 100 in "L/100 km".
        if (AtNumber()) {
            node = std::make_unique<Node>();
            return Number(node->number);
        }
        return Name(node);
    }

    // "^2", "^-1", "²", "⁻¹".
    bool Power(std::unique_ptr<Node>& node) {
        // Called after each primary. With no power written it succeeds and leaves the node as it
        // is.
        int32_t exponent = 0;
        bool found = false;
        if (at < text.size() && text[at] == '^') {
            ++at;
            int32_t sign = 1;
            if (at < text.size() && (text[at] == '-' || text[at] == '+')) sign = text[at++] == '-' ? -1 : 1;
            if (at >= text.size() || !IsDigit(static_cast<unsigned char>(text[at])))
                return Fail(Tr("a power needs a whole number after '^'"));
            while (at < text.size() && IsDigit(static_cast<unsigned char>(text[at]))) {
                exponent = exponent * 10 + (text[at++] - '0');
                // Tested after every digit, so exponent reaches at most 649 before the refusal and
                // a long row of digits cannot overflow it.
                if (exponent > kMaxPower) return Fail(Tr("a power too large"));
            }
            exponent *= sign;
            found = true;
        } else {
            int32_t sign = 1;
            // Collects superscript digits from left to right. "⁻¹²" sets the sign, then makes 1,
            // then 1 * 10 + 2 = 12, and gives -12.
            while (size_t length = SignLength(text, at)) {
                const auto last = static_cast<unsigned char>(text[at + length - 1]);
                int digit = -1;
                // The last byte tells the digit. The signs · and × share the length but give -1,
                // which ends the loop and leaves them for Operator.
                if (length == 2) digit = last == 0xB2 ? 2 : last == 0xB3 ? 3 : last == 0xB9 ? 1 : -1;
                // The codes from B4 on run in step with the digits from 4: for ⁵ it is B5 - B4 + 4
                // = 5.
                if (length == 3) digit = last == 0xB0 ? 0 : last <= 0xB9 ? last - 0xB4 + 4 : -1;
                // A minus counts only before the first digit; after one it ends the power.
                if (length == 3 && last == 0xBB && !found) {
                    sign = -1;
                    at += length;
                    continue;
                }
                if (digit < 0) break;
                exponent = exponent * 10 + digit;
                if (exponent > kMaxPower) return Fail(Tr("a power too large"));
                found = true;
                at += length;
            }
            // No digit came. After a "⁻" that is an error; otherwise there was simply no power
            // here.
            if (!found) {
                if (sign < 0) return Fail(Tr("a power needs a whole number after '^'"));
                return true;
            }
            exponent *= sign;
        }
        auto power = std::make_unique<Node>();
        power->kind = Node::Kind::Power;
        power->exponent = exponent;
        power->left = std::move(node);
        node = std::move(power);
        return true;
    }

    // A primary takes one power. In "m^2^3" the second "^" is left over, and Sum reports it as
    // unexpected.
    bool Factor(std::unique_ptr<Node>& node) { return Primary(node) && Power(node); }

    static std::unique_ptr<Node> Join(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Factors joined by blanks; a number after the first factor begins the next term of a sum.
    bool Group(std::unique_ptr<Node>& node) {
        if (!Factor(node)) return false;
        for (;;) {
            const size_t before = at;
            // A further factor needs a blank before it and must not start with a digit. In "5 ft 3
            // in" the group ends after "ft", the blank is given back, and Sum starts a new term at
            // 3. The number test comes before AtFactor, because a catalogue name could begin with
            // a digit.
            if (!SkipBlanks() || AtNumber() || !AtFactor()) {
                at = before;
                return true;
            }
            std::unique_ptr<Node> right;
            if (!Factor(right)) return false;
            node = Join(Node::Kind::Product, std::move(node), std::move(right));
        }
    }

    // The group after an operator; after "/" it is a denominator.
    bool Denominator(std::unique_ptr<Node>& node, bool divides) {
        // The flag tells WholeFits that a name with an operator would be divided as a whole. In
        // "kg/m/s" the text after the first "/" is therefore read as "m" alone, and the result is
        // (kg/m)/s. The old value is restored, as denominators can occur inside brackets.
        const bool outer = inDenominator;
        inDenominator = divides;
        const bool read = Group(node);
        inDenominator = outer;
        return read;
    }

    // The operator at `at` (*, ·, ×, /) and its length; 0 for none.
    size_t Operator(bool& divides) const {
        if (at >= text.size()) return 0;
        divides = text[at] == '/';
        if (text[at] == '*' || divides) return 1;
        const size_t length = SignLength(text, at);
        // Superscripts ¹ ² ³ also have length 2, so the length is not enough: B7 as the second
        // byte is "·", and C3 as the first is "×".
        if (length == 2 && (static_cast<unsigned char>(text[at + 1]) == 0xB7 || static_cast<unsigned char>(text[at]) == 0xC3))
            return 2;
        return 0;
    }

    bool Product(std::unique_ptr<Node>& node) {
        if (!Group(node)) return false;
        for (;;) {
            // Blanks are skipped to look for an operator and given back if there is none, so the
            // caller finds the position right after the last factor.
            const size_t before = at;
            SkipBlanks();
            bool divides = false;
            const size_t length = Operator(divides);
            if (length == 0) {
                at = before;
                return true;
            }
            at += length;
            SkipBlanks();
            std::unique_ptr<Node> right;
            if (!Denominator(right, divides)) return false;
            // The tree grows to the left, so operators of equal rank apply in the order written:
            // a/b*c is (a/b)*c.
            node = Join(divides ? Node::Kind::Quotient : Node::Kind::Product, std::move(node), std::move(right));
        }
    }

    bool ParseTerm(Term& term) {
        // Three shapes: a value alone, a value followed by an operator ("10/s"), and an optional
        // value followed by a product ("5 km", "km"). In the last case the value stays in the term
        // and the product goes into unit.
        if (AtValue()) {
            if (!Value(term.value)) return false;
            SkipBlanks();
            // "10/s": the value over a unit.
            bool divides = false;
            const size_t length = Operator(divides);
            if (length != 0) {
                at += length;
                SkipBlanks();
                std::unique_ptr<Node> unit;
                if (!Denominator(unit, divides)) return false;
                if (divides) {
                    // The new node is the number 1, so "10/s" becomes the value 10 with the unit
                    // 1/s. The value stays out of the tree.
                    auto one = std::make_unique<Node>();
                    unit = Join(Node::Kind::Quotient, std::move(one), std::move(unit));
                }
                term.unit = std::move(unit);
                // The rest of the product goes on from there.
                for (;;) {
                    const size_t before = at;
                    SkipBlanks();
                    const size_t next = Operator(divides);
                    if (next == 0) {
                        at = before;
                        break;
                    }
                    at += next;
                    SkipBlanks();
                    std::unique_ptr<Node> right;
                    if (!Denominator(right, divides)) return false;
                    term.unit = Join(divides ? Node::Kind::Quotient : Node::Kind::Product, std::move(term.unit),
                                     std::move(right));
                }
                return true;
            }
            // After the value comes another number or nothing that starts a unit, so the term is a
            // bare number with a null unit.
            if (AtNumber() || !AtFactor()) return true;
        }
        return Product(term.unit);
    }

    // With inner set a ")" ends the sum and is left for Primary to consume. On the outermost level
    // a ")" gets no such treatment and is reported as unexpected.
    bool Sum(std::vector<Term>& into, bool inner) {
        SkipBlanks();
        if (at >= text.size() || (inner && text[at] == ')')) return Fail(Tr("a unit is missing"));
        for (;;) {
            Term term;
            if (!ParseTerm(term)) return false;
            into.push_back(std::move(term));
            SkipBlanks();
            if (at >= text.size() || (inner && text[at] == ')')) return true;
            // A later term has to begin with a value. Two units side by side were already joined
            // by Group, so whatever else stands here belongs to no rule. As a value is consumed
            // each time round, the loop moves forward.
            if (!AtValue()) {
                const size_t step = std::max<size_t>(1, NameCharLength(text, at));
                return Fail(FillText(Tr("unexpected '%s'"), {text.substr(at, step)}));
            }
        }
    }

    bool Parse() {
        // The limit is tested before any parsing, which keeps both the work and the list of names
        // bounded.
        if (text.size() > kLengthLimit) return Fail(Tr("the request is too long"));
        return Sum(terms, false) && (at == text.size() || Fail(FillText(Tr("unexpected '%s'"), {text.substr(at, 1)})));
    }

    // --- reading ---

    bool Add(Alternatives& into, Alternative alternative) {
        // Amounts in the list are finite and not zero, so the quotients formed in Read do not
        // divide by zero.
        if (!std::isfinite(alternative.quantity.value) || alternative.quantity.value == 0)
            return Fail(Tr("a value out of range"));
        if (alternative.quantity.dimension.LargestPower() > kMaxPower) return Fail(Tr("a power too large"));
        // A way that gives the same amount as an earlier one adds nothing. The earlier one stays,
        // with its picks.
        for (const Alternative& known : into)
            if (known.quantity.dimension == alternative.quantity.dimension &&
                SameValue(known.quantity.value, alternative.quantity.value, 1e-12))
                return true;
        // Tested after duplicates are sorted out, so the limit counts different amounts. Without
        // it the combinations would multiply with each ambiguous name: six names with four
        // readings each already make 4096.
        if (into.size() >= kMaxAlternatives) return Fail(Tr("too many ways to read the names"));
        into.push_back(std::move(alternative));
        return true;
    }

    // The two sides of an operator hold different occurrences of names, so the joined list has no
    // index twice.
    static std::vector<std::pair<uint32_t, uint32_t>> Picks(const Alternative& a, const Alternative& b) {
        std::vector<std::pair<uint32_t, uint32_t>> picks = a.picks;
        picks.insert(picks.end(), b.picks.begin(), b.picks.end());
        return picks;
    }

    // Every way the names of node read, as amounts; scales have no place inside an expression.
    bool Read(const Node& node, Alternatives& out) {
        switch (node.kind) {
            case Node::Kind::Number: return Add(out, {{node.number, {}}, {}});
            case Node::Kind::Name: {
                const ReadName& name = names[node.name];
                // Remembered for the message alone. It matters only if no other reading of the
                // name gives an amount.
                const UnitReading* scale = nullptr;
                for (size_t i = 0; i < name.readings.size(); ++i) {
                    const UnitReading& reading = name.readings[i];
                    if (reading.scale) {
                        scale = &reading;
                        continue;
                    }
                    if (!reading.known) continue;
                    if (!Add(out, {reading.quantity, {{static_cast<uint32_t>(node.name), static_cast<uint32_t>(i)}}}))
                        return false;
                }
                // One usable reading is enough; scales and unknown readings of the same name then
                // drop out silently.
                if (!out.empty()) return true;
                if (scale != nullptr) {
                    const CategoryDimension& dimension = reader.m_dimensions.Of(scale->category);
                    if (!dimension.anchors.empty() &&
                        dimension.dimension == Dimension::Of(BaseDimension::Temperature))
                        return Fail(FillText(Tr("'%s' is a temperature scale; for a difference write K"),
                                             {scale->name}));
                    return Fail(FillText(Tr("'%s' is a scale of '%s' and stands only alone on a side"),
                                         {scale->name, reader.m_table.Name(scale->category)}));
                }
                // Name does not succeed without a reading, so front exists. Here none of the
                // readings is a scale and none has a known amount.
                const UnitReading& first = name.readings.front();
                return Fail(FillText(Tr("'%s' is a unit of '%s', whose dimension is not known"),
                                     {name.text, reader.m_table.Name(first.category)}));
            }
            case Node::Kind::Power: {
                Alternatives base;
                if (!Read(*node.left, base)) return false;
                for (Alternative& alternative : base) {
                    // Value and dimension are raised together: km^2 has the value 1000^2 = 1e6 and
                    // the dimension length squared.
                    alternative.quantity.value = std::pow(alternative.quantity.value, node.exponent);
                    alternative.quantity.dimension = alternative.quantity.dimension.Power(node.exponent);
                    if (!Add(out, std::move(alternative))) return false;
                }
                return true;
            }
            case Node::Kind::Product:
            case Node::Kind::Quotient: {
                Alternatives left, right;
                if (!Read(*node.left, left) || !Read(*node.right, right)) return false;
                const bool divides = node.kind == Node::Kind::Quotient;
                // Pairs every reading on the left with every one on the right: 2 and 3 readings
                // give 6 amounts, fewer if some coincide.
                for (const Alternative& a : left)
                    for (const Alternative& b : right) {
                        Quantity q;
                        q.value = divides ? a.quantity.value / b.quantity.value : a.quantity.value * b.quantity.value;
                        q.dimension = divides ? a.quantity.dimension / b.quantity.dimension
                                              : a.quantity.dimension * b.quantity.dimension;
                        if (!Add(out, {q, Picks(a, b)})) return false;
                    }
                return true;
            }
            case Node::Kind::Group: return ReadSum(node.terms, out);
        }
        return false;
    }

    bool ReadTerm(const Term& term, Alternatives& out) {
        // A number without a unit is an amount without a dimension, so in a sum it goes only with
        // terms that have none either.
        if (!term.unit) return Add(out, {{term.value, {}}, {}});
        Alternatives unit;
        if (!Read(*term.unit, unit)) return false;
        for (Alternative& alternative : unit) {
            alternative.quantity.value *= term.value;
            if (!Add(out, std::move(alternative))) return false;
        }
        return true;
    }

    // The terms of a sum add up only where they have one dimension.
    bool ReadSum(const std::vector<Term>& sum, Alternatives& out) {
        // Adds the terms one after another in SI values: "5 ft 3 in" is 1.524 + 0.0762 = 1.6002 m.
        // Sum puts in at least one term, so sum[0] exists.
        Alternatives total;
        if (!ReadTerm(sum[0], total)) return false;
        for (size_t i = 1; i < sum.size(); ++i) {
            // Pairs of different dimension are dropped rather than refused. A name with several
            // meanings is thus narrowed by its neighbours, and it is an error only if no pair is
            // left.
            Alternatives next, term;
            if (!ReadTerm(sum[i], term)) return false;
            for (const Alternative& a : total)
                for (const Alternative& b : term)
                    if (a.quantity.dimension == b.quantity.dimension)
                        if (!Add(next, {{a.quantity.value + b.quantity.value, a.quantity.dimension}, Picks(a, b)}))
                            return false;
            if (next.empty()) return Fail(Tr("the terms of a sum have different dimensions"));
            total = std::move(next);
        }
        for (Alternative& alternative : total)
            if (!Add(out, std::move(alternative))) return false;
        return true;
    }

    // A side that is one name with at most a value: a scale may stand there.
    const Term* Lone() const {
        // "km" and "5 km" qualify; "km^2", "(km)" and "5 ft 3 in" do not. The pointer is into
        // terms and is valid as long as the parser stands unchanged.
        if (terms.size() == 1 && terms[0].unit && terms[0].unit->kind == Node::Kind::Name) return &terms[0];
        return nullptr;
    }
};

UnitExpressionReader::UnitExpressionReader(const CategoryTable& table, Engine& engine)
    : m_table(table), m_engine(engine), m_dimensions(table, engine), m_lexicon(std::make_unique<Lexicon>()) {
    // Only the pointer is handed over at this point. The lexicon that ReadUnitName searches is
    // filled below and usable after Index.
    m_dimensions.SetNameReader(this);
    size_t units = 0;
    for (int32_t row = 0; row < table.Count(); ++row) units += table.Row(row)->m_items.size();
    m_lexicon->entries.reserve(2 * units);  // a name, and for some a shorter one
    for (int32_t row = 0; row < table.Count(); ++row) {
        const Category* category = table.Row(row);
        // The entries of a constant list are no units, so their names must not match in an
        // expression.
        if (category->m_kind == ConstantList) continue;
        for (size_t position = 0; position < category->m_items.size(); ++position) {
            const std::string& name = category->m_items[position];
            m_lexicon->Add(name, row, static_cast<int32_t>(position), true);
            // "KiB (1024 bytes)" is also called "KiB".
            const std::string_view shorter = WithoutRemark(name);
            // Entered as not its own name, so a request finds it but the derivation of dimensions
            // does not.
            if (shorter.size() != name.size()) m_lexicon->Add(shorter, row, static_cast<int32_t>(position), false);
        }
    }
    m_lexicon->Index();
}

// Defined here, where Lexicon is a complete type, as the unique_ptr needs that to delete it.
UnitExpressionReader::~UnitExpressionReader() = default;

// Keeps the address of names and views of its texts, so names must outlive the reader. From then
// on Name can also ask it to resolve a run of letters that reads no other way.
void UnitExpressionReader::AddNames(const UnitNames& names) {
    m_names = &names;
    const std::vector<NamedItem>& items = names.Items();
    size_t others = 0;
    // A first pass counts, so the second appends without moving the list again and again.
    names.ForEachOtherName([&](int32_t, std::string_view) { ++others; });
    m_lexicon->entries.reserve(m_lexicon->entries.size() + others);
    names.ForEachOtherName([&](int32_t item, std::string_view name) {
        const NamedItem& unit = items[static_cast<size_t>(item)];
        if (!unit.IsConstant()) m_lexicon->Add(name, unit.category, unit.position, false);
    });
    // The new entries are out of reach until the index is rebuilt; Index starts from zero, so
    // running it a second time is right.
    m_lexicon->Index();
}

std::optional<Quantity> UnitExpressionReader::ReadUnitName(std::string_view name, int32_t category, bool siOnly) {
    // Most names are one word: the SI table alone reads them.
    if (siOnly) {
        // If the name is made of name characters to its end, there is no operator, power or number
        // to parse, and the SI table answers directly.
        size_t letters = 0;
        while (letters < name.size() && NameCharLength(name, letters) != 0) letters += NameCharLength(name, letters);
        if (letters == name.size()) return ReadSiName(name);
    }
    // The category is excluded from the match, so its dimension is not derived from its own units.
    Parser parser{*this, name, siOnly ? Parser::Mode::SiOnly : Parser::Mode::Derived, category};
    if (!parser.Parse()) return std::nullopt;
    Alternatives alternatives;
    // A name that could be two different amounts gives no result: a wrong dimension would spread
    // to every unit of the category. The parser's message is dropped, since the empty result says
    // enough here.
    if (!parser.ReadSum(parser.terms, alternatives) || alternatives.size() != 1) return std::nullopt;
    // A plain number is no reading of a unit.
    if (alternatives[0].quantity.dimension.IsNumber() && parser.names.empty()) return std::nullopt;
    return alternatives[0].quantity;
}

std::vector<UnitReading> UnitExpressionReader::Readings(std::string_view name) {
    Parser parser{*this, name, Parser::Mode::Request};
    const Term* lone = parser.Parse() ? parser.Lone() : nullptr;
    // A value other than 1 makes it an amount, not a name: "5 km" gives an empty list.
    if (lone == nullptr || lone->value != 1) return {};
    return parser.names[lone->unit->name].readings;
}

// Looks at the first characters without parsing anything. A sign has to be followed directly by a
// digit, by "[", or by "." and a digit.
bool UnitExpressionReader::StartsWithValue(std::string_view text) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) return false;
    if (text[at] == '-' || text[at] == '+') ++at;
    if (at >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return IsDigit(c) || c == '[' ||
           (c == '.' && at + 1 < text.size() && IsDigit(static_cast<unsigned char>(text[at + 1])));
}

bool UnitExpressionReader::Split(std::string_view text, std::string& from, std::string& to) {
    if (text.size() > kLengthLimit) return false;
    // A cut is accepted if both sides parse. Whether they have one dimension is not asked, so a
    // request between unlike units is still split and gets its message from Convert. The outputs
    // are written on success alone.
    const auto sides = [&](size_t at, size_t length) {
        std::string_view a = text.substr(0, at), b = text.substr(at + length);
        Parser left{*this, a, Parser::Mode::Request};
        Parser right{*this, b, Parser::Mode::Request};
        if (!left.Parse() || !right.Parse()) return false;
        from = std::string(a);
        to = std::string(b);
        return true;
    };
    // The cuts are tried from the left, and the 4 is the length of " to " with its blanks. A " to
    // " inside a name or expression is passed over when a side fails to parse.
    for (size_t at = text.find(" to "); at != std::string_view::npos; at = text.find(" to ", at + 1))
        if (sides(at, 4)) return true;
    // "1 in in cm": the last " in " first, since "in" may be the inch.
    for (size_t at = text.rfind(" in "); at != std::string_view::npos; at = at == 0 ? std::string_view::npos : text.rfind(" in ", at - 1))
        if (sides(at, 4)) return true;
    // No cut gives two readable sides; from and to are as the caller left them.
    return false;
}

namespace {

// A conformable pairing of the two sides' readings and the number it gives.
struct Candidate {
    double value = 0;
    // The sides match only after turning one over, as with litres per distance and distance per
    // litre.
    bool reciprocal = false;
    std::vector<std::pair<uint32_t, uint32_t>> fromPicks, toPicks;
};

}  // namespace

// Parses both sides, lists the ways each can be read, tries every pair and keeps the different
// numbers that result. One number is the answer; none or several is an error that explains itself.
// The digits serve the numbers in that message, while result.value has full precision.
CompoundConversion UnitExpressionReader::Convert(std::string_view fromText, std::string_view toText, int digits) {
    CompoundConversion result;
    Parser from{*this, fromText, Parser::Mode::Request};
    Parser to{*this, toText, Parser::Mode::Request};
    // The names read so far go into the result even on failure. If the first side does not parse,
    // the second contributes none.
    const auto fail = [&](const Parser& side) {
        result.error = side.error;
        for (const Parser* p : {&from, &to})
            for (const ReadName& name : p->names) result.names.push_back(name);
        return result;
    };
    if (!from.Parse()) return fail(from);
    if (!to.Parse()) return fail(to);

    // Each side as a list of (amount or scale) alternatives. A lone name keeps its scale readings,
    // which only a lone name can use.
    struct SideAlternative {
        Alternative amount;
        // Points into the parser's names, which no longer change after Parse. It is null for a
        // side that is an expression.
        const UnitReading* reading = nullptr;  // a lone name's reading
        double value = 1;                      // the lone name's value
    };
    const auto alternatives = [&](Parser& side, std::vector<SideAlternative>& out) {
        // A lone name bypasses Read, which would refuse scales and units of unknown dimension. A
        // value of zero is also possible this way, as in "0 °C".
        if (const Term* lone = side.Lone()) {
            const ReadName& name = side.names[lone->unit->name];
            for (size_t i = 0; i < name.readings.size(); ++i) {
                SideAlternative alternative;
                alternative.reading = &name.readings[i];
                alternative.value = lone->value;
                alternative.amount.quantity = name.readings[i].quantity;
                // For a scale this product is not the amount, as the value must first pass through
                // the formula; the pairing below computes it anew from f.value.
                alternative.amount.quantity.value *= lone->value;
                alternative.amount.picks = {{static_cast<uint32_t>(lone->unit->name), static_cast<uint32_t>(i)}};
                out.push_back(std::move(alternative));
            }
            return true;
        }
        Alternatives amounts;
        if (!side.ReadSum(side.terms, amounts)) return false;
        for (Alternative& amount : amounts) out.push_back({std::move(amount), nullptr, 1});
        return true;
    };
    std::vector<SideAlternative> fromSide, toSide;
    if (!alternatives(from, fromSide)) return fail(from);
    if (!alternatives(to, toSide)) return fail(to);

    // Converts x between two units of a category by formula, going through the engine. An empty
    // result makes the pair drop out.
    const auto formula = [&](int32_t category, int32_t source, int32_t target, double x) -> std::optional<double> {
        if (source == target) return x;
        // The cast needs a row that is a UnitCategory. The calls below pass categories of formula
        // units, found by the row's kind or by a reading marked as a scale.
        const auto& units = *static_cast<const UnitCategory*>(m_table.Row(category));
        Conversion conversion =
            ConvertValue(m_engine, units, source, target, FullValueText(m_engine, x), Occasion::UnitPicked, 17);
        if (!conversion.hasValue || !std::isfinite(conversion.value) || OutOfRange(conversion.value))
            return std::nullopt;
        return conversion.value;
    };

    std::vector<Candidate> candidates;
    bool anyDirect = false;
    for (const SideAlternative& f : fromSide)
        for (const SideAlternative& t : toSide) {
            Candidate candidate;
            candidate.fromPicks = f.amount.picks;
            candidate.toPicks = t.amount.picks;
            const UnitReading* fr = f.reading;
            const UnitReading* tr = t.reading;
            std::optional<double> value;
            // This case comes first because it needs no dimension: it also serves categories whose
            // dimension is unknown.
            if (fr != nullptr && tr != nullptr && fr->category >= 0 && fr->category == tr->category) {
                // Two units of one category convert as the category converts them.
                if (m_table.Row(fr->category)->m_kind == FormulaUnits) {
                    // A value on the target side, as in "20 °C to 5 °F", is meaningful for units
                    // by factor but not for a scale, which is not proportional.
                    if (t.value != 1) continue;
                    value = formula(fr->category, fr->position, tr->position, f.value);
                } else {
                    std::optional<double> a = m_dimensions.Factor(fr->category, fr->position);
                    std::optional<double> b = m_dimensions.Factor(tr->category, tr->position);
                    // With factors 1000 and 1, 3 of the first into 2 of the second is 3 * 1000 /
                    // (1 * 2) = 1500. If a factor is missing, value stays empty and the pair is
                    // dropped below.
                    if (a && b) value = f.value * *a / (*b * t.value);
                }
            } else {
                // Across categories the dimension is all there is to go by, so an unknown one
                // rules the pair out.
                if ((fr != nullptr && !fr->known) || (tr != nullptr && !tr->known)) continue;
                Quantity amount = f.amount.quantity;
                if (fr != nullptr && fr->scale) {
                    // From the scale to its anchor by formula, then to SI by the anchor's amount.
                    // With kelvin as the anchor, 20 °C becomes 293.15, times 1.
                    std::optional<double> anchored = formula(fr->category, fr->position, fr->anchor, f.value);
                    if (!anchored) continue;
                    amount.value = *anchored * fr->quantity.value;
                }
                const Quantity& unit = t.amount.quantity;
                double ratio = 0;
                if (amount.dimension == unit.dimension) {
                    ratio = amount.value / unit.value;
                } else if (!amount.dimension.IsNumber() && amount.dimension == unit.dimension.Inverse()) {
                    // For "5 L/100 km" in km/L the amount is 5e-8 m² and the target unit 1e6 per
                    // m², so the result is 1 / (5e-8 * 1e6) = 20.
                    ratio = 1 / (amount.value * unit.value);
                    candidate.reciprocal = true;
                } else {
                    continue;
                }
                if (tr != nullptr && tr->scale) {
                    if (t.value != 1) continue;
                    // For a scale as target, unit holds the anchor's amount, so ratio counts
                    // anchor units. The formula then goes from the anchor to the scale, the
                    // reverse of the step on the source side.
                    value = formula(tr->category, tr->anchor, tr->position, ratio);
                } else {
                    value = ratio;
                }
            }
            // This is also where a target amount of zero ends up: the quotient is infinite or no
            // number, and the pair is dropped.
            if (!value || !std::isfinite(*value)) continue;
            candidate.value = *value;
            anyDirect = anyDirect || !candidate.reciprocal;
            candidates.push_back(std::move(candidate));
        }
    // A reciprocal pairing counts only when nothing matches directly. Otherwise an ambiguous name
    // could turn a clear conversion into one with two answers.
    if (anyDirect)
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [](const Candidate& c) { return c.reciprocal; }),
                         candidates.end());

    // Readings that give the same full value (to a relative 1e-12) are one answer, as with the
    // names of one category.
    std::vector<Candidate> distinct;
    // The first candidate with a given value stands for the later ones, and its picks are the ones
    // reported.
    for (Candidate& candidate : candidates) {
        bool same = false;
        for (const Candidate& known : distinct)
            same = same || SameValue(known.value, candidate.value, 1e-12);
        if (!same) distinct.push_back(std::move(candidate));
    }

    // With picks, each picked name is reduced to the reading that was used, so the result shows
    // what was understood. Without them, on an error, the names keep all their readings.
    const auto record = [&](const Parser& side, const std::vector<std::pair<uint32_t, uint32_t>>* picks) {
        for (size_t i = 0; i < side.names.size(); ++i) {
            ReadName name = side.names[i];
            if (picks != nullptr)
                for (const auto& [index, reading] : *picks)
                    if (index == i) name.readings = {side.names[i].readings[reading]};
            result.names.push_back(std::move(name));
        }
    };

    // The only way to a converted result: exactly one number is left.
    if (distinct.size() == 1) {
        result.converted = true;
        result.value = distinct[0].value;
        result.reciprocal = distinct[0].reciprocal;
        record(from, &distinct[0].fromPicks);
        record(to, &distinct[0].toPicks);
        return result;
    }
    record(from, nullptr);
    record(to, nullptr);
    if (distinct.empty()) {
        // Lists the dimensions a side could have, for the message. Scales and units of unknown
        // dimension contribute nothing, so the brackets may be empty.
        const auto words = [](const std::vector<SideAlternative>& side) {
            std::string text;
            for (const SideAlternative& alternative : side) {
                if (alternative.reading != nullptr && (alternative.reading->scale || !alternative.reading->known))
                    continue;
                const std::string dimension = alternative.amount.quantity.dimension.Words();
                if (text.find(dimension) != std::string::npos) continue;
                if (!text.empty()) text += Tr(" or ");
                text += dimension;
            }
            return text;
        };
        result.error = FillText(Tr("'%s' (%s) and '%s' (%s) are not of one dimension"),
                                {fromText, words(fromSide), toText, words(toSide)});
        // Angle is a dimension of its own: rpm is no Hz.
        bool hinted = false;
        // Looks for a pair that would match if angle were ignored. rpm is angle per time and Hz is
        // 1 per time; with the angle power set to 0 in both copies they are equal, and the message
        // suggests "turn/s".
        for (const SideAlternative& f : fromSide)
            for (const SideAlternative& t : toSide) {
                Dimension a = f.amount.quantity.dimension, b = t.amount.quantity.dimension;
                const size_t angle = static_cast<size_t>(BaseDimension::Angle);
                // With equal powers of angle the mismatch lies elsewhere, and the hint would
                // mislead.
                if (a.m_powers[angle] == b.m_powers[angle]) continue;
                a.m_powers[angle] = b.m_powers[angle] = 0;
                // The exchange runs only once a and b are equal, so the hint is added at the first
                // such pair and not again.
                if (a == b && !std::exchange(hinted, true))
                    result.error += FillText(Tr("; angle is a dimension: write it on both sides, e.g. %s"),
                                             {b.m_powers[static_cast<size_t>(BaseDimension::Time)] == -1 &&
                                                      b == Dimension::Of(BaseDimension::Time, -1)
                                                  ? "turn/s"
                                                  : "turn"});
            }
        return result;
    }
    // No guess: every reading that gives its own number is named, with that number. A name is
    // named where the candidates read it differently.
    const auto differs = [&](bool fromSide, uint32_t index) {
        // Goes through the remaining candidates for one name of one side and compares the readings
        // they picked. The first one found sets the standard.
        std::optional<uint32_t> first;
        for (const Candidate& candidate : distinct)
            for (const auto& [name, reading] : fromSide ? candidate.fromPicks : candidate.toPicks)
                if (name == index) {
                    if (first && *first != reading) return true;
                    first = reading;
                }
        return false;
    };
    std::string list;
    for (const Candidate& candidate : distinct) {
        std::string readings;
        for (bool fromSide : {true, false}) {
            const Parser& parser = fromSide ? from : to;
            for (const auto& [index, reading] : fromSide ? candidate.fromPicks : candidate.toPicks) {
                // Names read alike in every candidate do not explain the difference and would only
                // lengthen the message.
                if (!differs(fromSide, index)) continue;
                const ReadName& name = parser.names[index];
                const UnitReading& taken = name.readings[reading];
                if (!readings.empty()) readings += ", ";
                // A category of zero or above means a catalogue unit, named with its category,
                // because the same spelling may occur in several.
                readings += taken.category >= 0
                                ? FillText(Tr("'%s' as '%s' of '%s'"), {name.text, taken.name, m_table.Name(taken.category)})
                                : FillText(Tr("'%s' as the SI unit '%s'"), {name.text, taken.name});
            }
        }
        if (!list.empty()) list += "; ";
        list += FillText(Tr("%s gives %s"), {readings, FormatG(candidate.value, digits)});
    }
    result.error = FillText(Tr("the names read several ways that give different numbers: %s; write the one meant"), {list});
    return result;
}

std::string UnitExpressionReader::Describe(const UnitReading& reading) const {
    // An amount without a dimension gets no unit text, and no blank left hanging after the number.
    const std::string amount = FormatG(reading.quantity.value) +
                               (reading.quantity.dimension.IsNumber() ? "" : " " + reading.quantity.dimension.BaseUnits());
    const std::string dimension = reading.quantity.dimension.Words();
    if (reading.category < 0)
        return FillText(Tr("SI unit '%s', SI value %s, dimension %s"), {reading.name, amount, dimension});
    const std::string& category = m_table.Name(reading.category);
    // This test must come before the scale's: a scale without an anchor is not known, and neither
    // its anchor nor its quantity has been set.
    if (!reading.known)
        return FillText(Tr("unit '%s' of '%s', whose dimension is not known"), {reading.name, category});
    if (reading.scale) {
        // For a scale the value and dimension shown are the anchor's, so the text names the anchor
        // as well.
        const std::string& anchor = m_table.Row(reading.category)->m_items[static_cast<size_t>(reading.anchor)];
        return FillText(Tr("scale '%s' of '%s', through '%s' (SI value %s, dimension %s)"),
                        {reading.name, category, anchor, amount, dimension});
    }
    return FillText(Tr("unit '%s' of '%s', SI value %s, dimension %s"), {reading.name, category, amount, dimension});
}
