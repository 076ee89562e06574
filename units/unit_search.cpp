// The search over every name of the catalogue.
#include "units/unit_search.h"

#include <algorithm>

#include "resources/translation/translate.h"
#include "units/constant_category.h"
#include "units/unit_category.h"
#include "units/unit_request.h"

// Finds catalogue items by name, for listing and for pairing two units of one category. FindUnits
// ranks items by where the search key occurs in their names, while FindUnitPair splits a text at a
// word for "to" and lets CategoriesHolding look up both sides with ever looser comparison. Both
// paths draw an item's names from NamesOf, which adds translated names only when message languages
// are set, and fold them through SearchKey.
std::string_view WithoutRemark(std::string_view name) {
    if (name.empty() || name.back() != ')') return name;
    // The last bracket counts, and only with a blank before it: "KiB (1024 bytes)" is cut at 3 to
    // "KiB", while "f(x)" stays whole. A name that is nothing but a remark also stays, rather than
    // becoming empty.
    const size_t open = name.rfind(" (");
    return open == std::string_view::npos || open == 0 ? name : name.substr(0, open);
}

namespace {

// How two names are compared, strictest first.
enum class Match { Exact, Folded, WithoutRemark };

bool Same(std::string_view name, std::string_view typed, Match match) {
    switch (match) {
        case Match::Exact: return name == typed;
        case Match::Folded: return SearchKey(name) == SearchKey(typed);
        // Only the catalogue's name loses its remark; the typed text is compared with all it
        // holds.
        case Match::WithoutRemark: return SearchKey(WithoutRemark(name)) == SearchKey(typed);
    }
    return false;
}

// Item i's names: its own, then, in a category of the catalogue's own names, those the desktop's
// language has for it.
std::vector<std::string> NamesOf(const Category& category, size_t i, bool translating) {
    std::vector<std::string> names{category.m_items[i]};
    if (!translating || !category.m_translated) return names;
    const std::string shown = category.ShownItem(i);
    if (shown != names.front()) names.push_back(shown);
    for (std::string& other : TrNameOthers(category.m_items[i])) names.push_back(std::move(other));
    return names;
}

// Tries every name of one item before the next item, so the earliest item wins when two share a
// name. The result is an index into m_items, or -1.
int32_t PositionOf(const Category& category, std::string_view name, Match match, bool translating) {
    for (size_t i = 0; i < category.m_items.size(); ++i)
        for (const std::string& each : NamesOf(category, i, translating))
            if (Same(each, name, match)) return static_cast<int32_t>(i);
    return -1;
}

std::vector<UnitPair> Holding(const CategoryTable& table, std::string_view from, std::string_view to, Match match) {
    std::vector<UnitPair> found;
    const bool translating = !MessageLanguages().empty();
    for (int32_t row = 0; row < table.Count(); ++row) {
        const Category* category = table.Row(row);
        // Constants have no conversion, so their lists can never supply a pair.
        if (category->m_kind == ConstantList) continue;
        const int32_t a = PositionOf(*category, from, match, translating);
        // The second search is skipped when the first name is missing, since a category counts
        // only if it holds both.
        const int32_t b = a < 0 ? -1 : PositionOf(*category, to, match, translating);
        if (b >= 0) found.push_back({row, a, b});
    }
    return found;
}

}  // namespace

std::string SearchKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Unsigned, because a plain char may be signed and would then never equal 0xC2 or 0xCE.
        const auto c = static_cast<unsigned char>(name[i]);
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if ((c == 0xC2 && next == 0xB5) || (c == 0xCE && next == 0xBC)) {  // U+00B5, U+03BC
            key += 'u';
            ++i;
        } else {
            // Other bytes pass unchanged, so letters outside ASCII keep their case and still have
            // to be typed as written.
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return key;
}

std::string ShownMatchName(const CategoryTable& table, const UnitMatch& match) {
    const Category* category = table.Row(match.category);
    if (category == nullptr) return match.name;
    int32_t item = match.position;
    // A constant's position counts within its heading, so it is turned into an index into m_items
    // first.
    if (match.constant) item = static_cast<const ConstantCategory*>(category)->ItemOf(match.heading, match.position);
    if (item < 0 || static_cast<size_t>(item) >= category->m_items.size()) return match.name;
    return category->ShownItem(static_cast<size_t>(item));
}

std::vector<UnitMatch> FindUnits(const CategoryTable& table, std::string_view text) {
    const std::string key = SearchKey(text);
    // An empty key would be found at the start of every name and list the whole catalogue.
    if (key.empty()) return {};
    std::vector<UnitMatch> groups[3];  // equal, beginning with, holding
    const bool translating = !MessageLanguages().empty();
    // An item is offered once, in the group of the best of its names.
    auto offer = [&](UnitMatch match, const Category& category, size_t item) {
        int best = 3;
        for (const std::string& each : NamesOf(category, item, translating)) {
            const std::string name = SearchKey(each);
            const size_t at = name.find(key);
            // For the key "m", a name "m" scores 0, "mile" 1 and "cm" 2. The lowest score over the
            // item's names decides its group; 3 means that none holds the key.
            if (at != std::string::npos) best = std::min(best, name.size() == key.size() ? 0 : at == 0 ? 1 : 2);
        }
        if (best < 3) groups[best].push_back(std::move(match));
    };
    for (int32_t row = 0; row < table.Count(); ++row) {
        const Category* category = table.Row(row);
        if (category->m_kind != ConstantList) {
            for (size_t i = 0; i < category->m_items.size(); ++i)
                offer({row, false, -1, static_cast<int32_t>(i), category->m_items[i]}, *category, i);
            continue;
        }
        const auto* constants = static_cast<const ConstantCategory*>(category);
        for (size_t h = 0; h < constants->m_headings.size(); ++h) {
            // A heading without a count of its own is taken as empty, which keeps the index within
            // m_groupCount.
            const int32_t count = h < constants->m_groupCount.size() ? constants->m_groupCount[h] : 0;
            for (int32_t i = 0; i < count; ++i) {
                const int32_t item = constants->ItemOf(static_cast<int32_t>(h), i);
                offer({row, true, static_cast<int32_t>(h), i, constants->m_items[static_cast<size_t>(item)]}, *category,
                      static_cast<size_t>(item));
            }
        }
    }
    // Groups are joined best first; within each, items keep the order in which the table was
    // walked.
    std::vector<UnitMatch> all = std::move(groups[0]);
    for (int g = 1; g < 3; ++g) all.insert(all.end(), groups[g].begin(), groups[g].end());
    return all;
}

std::vector<UnitPair> CategoriesHolding(const CategoryTable& table, std::string_view from, std::string_view to) {
    // A level is tried on the whole table before the next, so one exact pair hides looser matches
    // in other categories. Both names are compared at the same level; if only one is exact, the
    // pair is found at a looser one.
    for (Match match : {Match::Exact, Match::Folded, Match::WithoutRemark}) {
        std::vector<UnitPair> found = Holding(table, from, to, match);
        if (!found.empty()) return found;
    }
    return {};
}

std::vector<UnitPair> FindUnitPair(const CategoryTable& table, std::string_view text) {
    // A copy, so that the language's words added below do not get into the shared list.
    std::vector<std::string> words = RequestWords();
    for (std::string& word : TrToWords())
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != ' ') continue;
        const std::string_view rest = text.substr(at + 1);
        for (const std::string& word : words) {
            // The length test comes first, so that the character after the word exists. Unlike in
            // ReadRequest, the word must match in case.
            if (rest.size() <= word.size() || rest.substr(0, word.size()) != word || rest[word.size()] != ' ') continue;
            std::vector<UnitPair> pairs = CategoriesHolding(table, text.substr(0, at), rest.substr(word.size() + 1));
            // A split that names no pair is passed over. "lb in to kg" first gives "lb" and "to
            // kg"; if no category holds those, the next blank gives "lb in" and "kg".
            if (!pairs.empty()) return pairs;
        }
    }
    return {};
}
