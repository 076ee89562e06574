// Parsing catalogue texts into category objects. A text that breaks a rule is dropped without
// a word: the loader only learns "no category here".
#include "units/catalogue.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/byte_set.h"
#include "engine/engine.h"
#include "engine/number_format.h"
#include "engine/text_evaluation.h"
#include "units/constant_category.h"
#include "units/unit_category.h"

namespace {

// IsWhiteSpace (engine/byte_set.h): blank, tab, line feed, carriage return, vertical tab, form
// feed; spelled out so that no locale decides what counts.
std::string_view TrimLeft(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && IsWhiteSpace(text[start])) ++start;
    return text.substr(start);
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    size_t end = text.size();
    while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
    return text.substr(0, end);
}

bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// entry = remainder up to the next ";" (all of it when there is none); the remainder goes on
// after that ";". So one trailing ";" ends the list, while ";;" holds an empty entry.
std::string_view CutEntry(std::string_view& remainder) {
    const void* found = std::memchr(remainder.data(), ';', remainder.size());
    if (found == nullptr) return std::exchange(remainder, std::string_view());
    size_t semicolon = static_cast<size_t>(static_cast<const char*>(found) - remainder.data());
    std::string_view entry = remainder.substr(0, semicolon);
    remainder.remove_prefix(semicolon + 1);
    return entry;
}

// name "=" value, both trimmed; false without "=".
bool SplitAssignment(std::string_view entry, std::string_view& name, std::string_view& value) {
    std::string_view::size_type equals = entry.find('=');
    if (equals == std::string_view::npos) return false;
    name = Trim(entry.substr(0, equals));
    value = Trim(entry.substr(equals + 1));
    return true;
}

// One entry of a unit body: the text up to the next ";" and where its first "=" is (npos when it
// has none); the remainder goes on after that ";".
std::string_view CutUnitEntry(std::string_view& remainder, size_t& equals) {
    std::string_view entry = CutEntry(remainder);
    const void* found = std::memchr(entry.data(), '=', entry.size());
    equals = found == nullptr ? std::string_view::npos
                              : static_cast<size_t>(static_cast<const char*>(found) - entry.data());
    return entry;
}

// A unit entry found in a body: views of its trimmed name and expression.
struct UnitEntry {
    std::string_view name;
    std::string_view expression;
};

}  // namespace

bool IsCategoryStart(char c1, char c2) { return KindOfDigit(c1).has_value() && c2 == ';'; }

// text -> kind-digit ";" name ";" body
bool SplitCategoryText(std::string_view text, int32_t& kind, std::string& name, std::string_view& body) {
    if (text.size() < 2 || !IsCategoryStart(text[0], text[1])) return false;
    std::string_view rest = text.substr(2);
    std::string_view::size_type semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) return false;
    kind = *KindOfDigit(text[0]);
    name = rest.substr(0, semicolon);  // taken as it stands, blanks included
    body = rest.substr(semicolon + 1);
    return true;
}

bool IsUnitCategoryBody(std::string_view body) {
    std::string_view remainder = body;
    while (!remainder.empty()) {
        size_t equals = 0;
        CutUnitEntry(remainder, equals);
        if (equals == std::string_view::npos) return false;
    }
    return true;
}

// body -> { ws ["*"] name "=" expression ";" }
bool ParseUnitCategory(std::string_view body, std::unique_ptr<Category>& category, int32_t kind) {
    category.reset();
    std::unique_ptr<UnitCategory> units;
    if (kind == FormulaUnits)
        units = std::make_unique<FormulaCategory>();
    else
        units = std::make_unique<UnitCategory>();
    // The entries are found first, so that the lists are made at their final size; the list of
    // views keeps its room from one category to the next.
    static thread_local std::vector<UnitEntry> entries;
    entries.clear();
    // A hostile body may hold hundreds of thousands of entries: their room is not kept.
    struct ReleaseLargeRoom {
        std::vector<UnitEntry>& list;
        ~ReleaseLargeRoom() {
            if (list.capacity() > 4096) std::vector<UnitEntry>().swap(list);
        }
    } releaseLargeRoom{entries};
    int32_t count = 0;
    std::string_view remainder = body;
    while (!remainder.empty()) {
        size_t equals = 0;
        std::string_view entry = CutUnitEntry(remainder, equals);
        if (equals == std::string_view::npos) return false;
        std::string_view name = TrimLeft(entry.substr(0, equals));
        if (!name.empty() && name.front() == '*') {
            name.remove_prefix(1);
            units->m_defaultUnit = count;  // the last "*" wins
        }
        entries.push_back({Trim(name), Trim(entry.substr(equals + 1))});
        ++count;
    }
    units->m_items.reserve(entries.size());
    units->m_values.reserve(entries.size());
    for (const UnitEntry& entry : entries) {
        units->m_items.emplace_back(entry.name);
        units->m_values.emplace_back(entry.expression);
    }
    category = std::move(units);
    return true;
}

// body -> heading ";" constant ";" { constant ";" } { heading ";" constant ";" { constant ";" } }
// A machine of three states: 0 start, 1 after a heading, 2 after a constant.
bool ParseConstantCategory(Engine& engine, std::string_view body, std::unique_ptr<Category>& category,
                           std::string& constants) {
    category.reset();
    auto list = std::make_unique<ConstantCategory>();
    int state = 0;
    size_t total = 0;
    size_t group = 0;
    std::string_view remainder = body;
    while (!remainder.empty()) {
        std::string_view entry = CutEntry(remainder);
        bool isConstant = entry.find('=') != std::string_view::npos;
        if (!isConstant) {
            if (state == 1) return false;  // two headings in a row
            list->m_headings.emplace_back(Trim(entry));
            state = 1;
            continue;
        }
        if (state == 0) return false;  // a constant before any heading
        if (state == 1) {
            list->m_groupStart.push_back(static_cast<uint16_t>(total));
            list->m_groupCount.push_back(0);
            group = 0;
        }
        if (total >= kMaxConstantsPerCategory) return false;
        std::string_view name, value;
        SplitAssignment(entry, name, value);
        // The browser shows the full value at the digits chosen; scripts get all of its digits.
        double full = 0;
        std::string text = EvalToString(engine, std::string(value), &full);
        const bool failed = engine.GetEngineError() != 0;
        constants += ConstantIdentifier(name);
        constants += '=';
        constants += failed ? text : FullValueText(engine, full);
        constants += "\r\n";
        list->m_items.emplace_back(name);
        list->m_values.push_back(std::move(text));
        list->m_fullValues.push_back(failed ? std::nullopt : std::optional<double>(full));
        ++group;
        ++total;
        list->m_groupCount.back() = static_cast<uint16_t>(group);
        state = 2;
    }
    if (state != 2) return false;  // empty, or ends on a heading
    category = std::move(list);
    return true;
}

std::string ConstantIdentifier(std::string_view name) {
    std::string identifier;
    bool inRun = false;
    for (char c : name) {
        if (IsAsciiLetterOrDigit(static_cast<unsigned char>(c))) {
            identifier += c;
            inRun = false;
        } else if (!inRun) {
            identifier += '_';
            inRun = true;
        }
    }
    if (inRun) identifier.pop_back();  // a run at the end leaves no "_"
    return identifier;
}
