// The search over every name of the catalogue.
#include "units/unit_search.h"

#include "units/constant_category.h"
#include "units/unit_category.h"

namespace {

int32_t PositionOf(const std::vector<std::string>& names, std::string_view name, bool folded) {
    const std::string key = folded ? SearchKey(name) : std::string();
    for (size_t i = 0; i < names.size(); ++i)
        if (folded ? SearchKey(names[i]) == key : names[i] == name) return static_cast<int32_t>(i);
    return -1;
}

std::vector<UnitPair> Holding(const CCategoryTable& table, std::string_view from, std::string_view to, bool folded) {
    std::vector<UnitPair> found;
    for (int32_t row = 0; row < table.Count(); ++row) {
        const CCategory* category = table.Row(row);
        if (category->m_nKind == ConstantList) continue;
        const int32_t a = PositionOf(category->m_aItems, from, folded);
        const int32_t b = a < 0 ? -1 : PositionOf(category->m_aItems, to, folded);
        if (b >= 0) found.push_back({row, a, b});
    }
    return found;
}

}  // namespace

std::string SearchKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if ((c == 0xC2 && next == 0xB5) || (c == 0xCE && next == 0xBC)) {  // U+00B5, U+03BC
            key += 'u';
            ++i;
        } else {
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return key;
}

std::vector<UnitMatch> FindUnits(const CCategoryTable& table, std::string_view text) {
    const std::string key = SearchKey(text);
    if (key.empty()) return {};
    std::vector<UnitMatch> groups[3];  // equal, beginning with, holding
    auto offer = [&](UnitMatch match) {
        const std::string name = SearchKey(match.name);
        const size_t at = name.find(key);
        if (at == std::string::npos) return;
        groups[name.size() == key.size() ? 0 : at == 0 ? 1 : 2].push_back(std::move(match));
    };
    for (int32_t row = 0; row < table.Count(); ++row) {
        const CCategory* category = table.Row(row);
        if (category->m_nKind != ConstantList) {
            for (size_t i = 0; i < category->m_aItems.size(); ++i)
                offer({row, false, -1, static_cast<int32_t>(i), category->m_aItems[i]});
            continue;
        }
        const auto* constants = static_cast<const CConstantCategory*>(category);
        for (size_t h = 0; h < constants->m_aHeadings.size(); ++h) {
            const std::vector<std::string> names = constants->ConstantNames(static_cast<int32_t>(h));
            for (size_t i = 0; i < names.size(); ++i)
                offer({row, true, static_cast<int32_t>(h), static_cast<int32_t>(i), names[i]});
        }
    }
    std::vector<UnitMatch> all = std::move(groups[0]);
    for (int g = 1; g < 3; ++g) all.insert(all.end(), groups[g].begin(), groups[g].end());
    return all;
}

std::vector<UnitPair> CategoriesHolding(const CCategoryTable& table, std::string_view from, std::string_view to) {
    std::vector<UnitPair> exact = Holding(table, from, to, false);
    if (!exact.empty()) return exact;
    return Holding(table, from, to, true);
}

std::vector<UnitPair> FindUnitPair(const CCategoryTable& table, std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const std::string_view rest = text.substr(at);
        if (rest.substr(0, 4) != " to " && rest.substr(0, 4) != " in ") continue;
        std::vector<UnitPair> pairs = CategoriesHolding(table, text.substr(0, at), text.substr(at + 4));
        if (!pairs.empty()) return pairs;
    }
    return {};
}
