// Parsing catalogue texts into category objects. A text that breaks a rule is dropped without
// a word: the loader only learns "no category here".
#include "units/catalogue.h"

#include <memory>

#include "engine/engine.h"
#include "units/categories.h"

namespace {

// Blank, tab, line feed, carriage return, vertical tab, form feed; spelled out so that no
// locale decides what counts.
constexpr std::string_view kWhiteSpace = " \t\n\r\v\f";

std::string_view TrimLeft(std::string_view text) {
    std::string_view::size_type start = text.find_first_not_of(kWhiteSpace);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    std::string_view::size_type end = text.find_last_not_of(kWhiteSpace);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// entry = remainder up to the next ";" (all of it when there is none); the remainder goes on
// after that ";". So one trailing ";" ends the list, while ";;" holds an empty entry.
std::string_view CutEntry(std::string_view& remainder) {
    std::string_view::size_type semicolon = remainder.find(';');
    std::string_view entry = remainder.substr(0, semicolon);
    remainder = semicolon == std::string_view::npos ? std::string_view() : remainder.substr(semicolon + 1);
    return entry;
}

// name "=" value, both trimmed; false without "=".
bool SplitAssignment(std::string_view entry, std::string& name, std::string& value) {
    std::string_view::size_type equals = entry.find('=');
    if (equals == std::string_view::npos) return false;
    name = Trim(entry.substr(0, equals));
    value = Trim(entry.substr(equals + 1));
    return true;
}

}  // namespace

bool IsCategoryStart(char c1, char c2) { return (c1 == '1' || c1 == '2' || c1 == '3') && c2 == ';'; }

// text -> kind-digit ";" name ";" body
bool SplitCategoryText(std::string_view text, int32_t& kind, std::string& name, std::string& body) {
    if (text.size() < 2 || !IsCategoryStart(text[0], text[1])) return false;
    std::string_view rest = text.substr(2);
    std::string_view::size_type semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) return false;
    kind = text[0] == '1' ? ConstantList : text[0] == '2' ? FactorUnits : FormulaUnits;
    name = rest.substr(0, semicolon);  // taken as it stands, blanks included
    body = rest.substr(semicolon + 1);
    return true;
}

// body -> { ws ["*"] name "=" expression ";" }
bool ParseUnitCategory(std::string_view body, std::unique_ptr<CCategory>& category, int32_t kind) {
    category.reset();
    std::unique_ptr<CUnitCategory> units;
    if (kind == FormulaUnits)
        units = std::make_unique<CFormulaCategory>();
    else
        units = std::make_unique<CUnitCategory>();
    int32_t count = 0;
    std::string_view remainder = body;
    while (!remainder.empty()) {
        std::string_view entry = TrimLeft(CutEntry(remainder));
        if (!entry.empty() && entry.front() == '*') {
            entry.remove_prefix(1);
            units->SetSelection(count, count);  // the default of both lists; the last "*" wins
        }
        std::string name, expression;
        if (!SplitAssignment(entry, name, expression)) return false;
        units->m_aItems.push_back(name);
        units->m_aValues.push_back(expression);
        ++count;
    }
    category = std::move(units);
    return true;
}

// body -> heading ";" constant ";" { constant ";" } { heading ";" constant ";" { constant ";" } }
// A machine of three states: 0 start, 1 after a heading, 2 after a constant.
bool ParseConstantCategory(Engine& engine, std::string_view body, std::unique_ptr<CCategory>& category,
                           std::string& constants) {
    category.reset();
    auto list = std::make_unique<CConstantCategory>();
    int state = 0;
    size_t total = 0;
    size_t group = 0;
    std::string_view remainder = body;
    while (!remainder.empty()) {
        std::string_view entry = CutEntry(remainder);
        bool isConstant = entry.find('=') != std::string_view::npos;
        if (!isConstant) {
            if (state == 1) return false;  // two headings in a row
            list->m_aHeadings.emplace_back(Trim(entry));
            state = 1;
            continue;
        }
        if (state == 0) return false;  // a constant before any heading
        if (state == 1) {
            list->m_aGroupStart.push_back(static_cast<uint16_t>(total));
            list->m_aGroupCount.push_back(0);
            group = 0;
        }
        if (total >= kMaxConstantsPerCategory) return false;
        std::string name, value;
        SplitAssignment(entry, name, value);
        // The browser shows six digits; scripts get the constant with all of its digits.
        double full = 0;
        std::string text = CCategory::EvalToString(engine, value, &full);
        constants += ConstantIdentifier(name);
        constants += '=';
        constants += engine.GetEngineError() != 0 ? text : CCategory::FullValueText(engine, full);
        constants += "\r\n";
        list->m_aItems.push_back(std::move(name));
        list->m_aValues.push_back(std::move(text));
        ++group;
        ++total;
        list->m_aGroupCount.back() = static_cast<uint16_t>(group);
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
