// The names layer over a loaded catalogue; see unit_names.h.
#include "units/unit_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fstream>
#include <iterator>
#include <sstream>

#include "resources/translation/translate.h"
#include "units/constant_category.h"
#include "units/unit_request.h"
#include "units/unit_search.h"

namespace {

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// The plural or singular of a name that ends in a lower-case word of three letters or more
// standing alone or after a blank or hyphen ("nautical mile", "light-year"): symbols and names
// in capitals are left alone, so no symbol turns into another ("m" never gives "ms").
std::string OtherNumber(std::string_view name) {
    size_t start = name.size();
    while (start > 0 && IsLower(name[start - 1])) --start;
    const size_t length = name.size() - start;
    if (length < 3 || (start > 0 && name[start - 1] != ' ' && name[start - 1] != '-')) return {};
    const std::string text(name);
    const std::string_view word = name.substr(start);
    auto ends = [&](std::string_view tail) { return word.size() >= tail.size() && word.substr(word.size() - tail.size()) == tail; };
    if (ends("ss")) return text + "es";
    if (ends("s")) return length >= 4 ? text.substr(0, text.size() - 1) : std::string();
    if (ends("ch") || ends("sh") || ends("x") || ends("z")) return text + "es";
    if (ends("y") && std::string_view("aeiou").find(word[word.size() - 2]) == std::string_view::npos)
        return text.substr(0, text.size() - 1) + "ies";
    return text + "s";
}

// Edits from one spelling to the other: a letter put in, left out, changed, or two swapped; any
// count above most is told as most + 1, as soon as every way on costs more. Names are short; the
// rows live on the stack for names of up to kLongestCompared bytes.
constexpr size_t kLongestCompared = 64;
size_t EditDistance(std::string_view a, std::string_view b, size_t most) {
    a = a.substr(0, kLongestCompared);
    b = b.substr(0, kLongestCompared);
    size_t rows[3][kLongestCompared + 1];
    size_t* before = rows[0];
    size_t* above = rows[1];
    size_t* row = rows[2];
    for (size_t j = 0; j <= b.size(); ++j) above[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        size_t least = row[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
            least = std::min(least, row[j]);
        }
        // No later row has a cell below the least of this one.
        if (least > most) return most + 1;
        size_t* spare = before;
        before = above;
        above = row;
        row = spare;
    }
    return std::min(above[b.size()], most + 1);
}

// The letters of a text counted, to tell at little cost that a name is too far from it: an edit
// changes the counts by two at most, a swap not at all.
class LetterCount {
public:
    explicit LetterCount(std::string_view text) : m_size(text.size()) {
        for (char c : text) ++m_count[static_cast<unsigned char>(c)];
    }
    // The fewest edits from the text to name by their letters alone.
    size_t FewestEdits(std::string_view name) {
        size_t apart = m_size;  // letters of one that the other lacks, so far
        for (char c : name) apart = --m_count[static_cast<unsigned char>(c)] >= 0 ? apart - 1 : apart + 1;
        for (char c : name) ++m_count[static_cast<unsigned char>(c)];
        return (apart + 1) / 2;
    }

private:
    int32_t m_count[256] = {};
    size_t m_size;
};

// The letters of a name counted in 32 bins: a to z one each, the digits five bins between them,
// every other byte the last. The counts of two texts differ by no more than their letters do, so
// half the difference (rounded up) is also a least count of edits, found without a branch.
uint8_t LetterBin(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a');
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(26 + (c - '0') % 5);
    return 31;
}

void CountLetters(std::string_view text, uint8_t (&bins)[32]) {
    std::fill(std::begin(bins), std::end(bins), uint8_t{0});
    for (char c : text.substr(0, kLongestCompared)) ++bins[LetterBin(static_cast<unsigned char>(c))];
}

size_t FewestEditsByBins(const uint8_t (&a)[32], const uint8_t (&b)[32]) {
#if defined(__SSE2__)
    const __m128i low = _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    const __m128i high = _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16)));
    const __m128i sum = _mm_add_epi64(low, high);
    const auto apart = static_cast<size_t>(_mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8)));
#else
    size_t apart = 0;
    for (size_t i = 0; i < 32; ++i) apart += a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
#endif
    return (apart + 1) / 2;
}

}  // namespace

UnitNames::UnitNames(const CategoryTable& table) : m_table(&table) {
    size_t units = 0;
    for (int32_t row = 0; row < table.Count(); ++row) units += table.Row(row)->m_items.size();
    m_items.reserve(units);
    m_itemNames.reserve(units);
    m_names.reserve(2 * units);  // its own name and, most often, one made from it
    for (int32_t row = 0; row < table.Count(); ++row) {
        m_firstItem.push_back(static_cast<int32_t>(m_items.size()));
        const Category* category = table.Row(row);
        if (category->m_kind != ConstantList) {
            for (size_t i = 0; i < category->m_items.size(); ++i) {
                m_items.push_back({row, -1, static_cast<int32_t>(i)});
                m_itemNames.emplace_back();
                AddMadeNames(static_cast<int32_t>(m_items.size() - 1), category->m_items[i]);
            }
            continue;
        }
        const auto* constants = static_cast<const ConstantCategory*>(category);
        for (size_t h = 0; h < constants->m_headings.size(); ++h) {
            const std::vector<std::string> names = constants->ConstantNames(static_cast<int32_t>(h));
            for (size_t i = 0; i < names.size(); ++i) {
                m_items.push_back({row, static_cast<int32_t>(h), static_cast<int32_t>(i)});
                m_itemNames.emplace_back();
                AddMadeNames(static_cast<int32_t>(m_items.size() - 1), names[i]);
            }
        }
    }
    m_firstItem.push_back(static_cast<int32_t>(m_items.size()));
}

void UnitNames::Add(int32_t item, std::string text, bool own) {
    std::vector<int32_t>& names = m_itemNames[static_cast<size_t>(item)];
    if (!own)
        for (int32_t index : names)
            if (m_names[static_cast<size_t>(index)].text == text) return;
    std::string key = SearchKey(text);
    const auto slot = static_cast<int32_t>(names.size());
    names.push_back(static_cast<int32_t>(m_names.size()));
    m_names.push_back({item, slot, own, std::move(text), std::move(key)});
    m_keysStale = true;
    m_byKeyStale = true;
}

void UnitNames::AddMadeNames(int32_t item, const std::string& own) {
    Add(item, own, true);
    const std::string_view bare = WithoutRemark(own);
    if (bare.size() != own.size()) Add(item, std::string(bare), false);
    if (m_items[static_cast<size_t>(item)].IsConstant()) return;
    for (std::string_view name : {std::string_view(own), bare}) {
        std::string other = OtherNumber(name);
        if (!other.empty()) Add(item, std::move(other), false);
    }
}

void UnitNames::AddItemName(int32_t item, std::string_view name) {
    if (item < 0 || static_cast<size_t>(item) >= m_items.size() || Trim(name).empty()) return;
    Add(item, std::string(Trim(name)), false);
}

template <class Text>
void TextChains::Build(uint32_t count, Text&& text) {
    size_t size = 16;
    while (size < 2 * size_t{count}) size *= 2;
    m_heads.assign(size, kNone);
    m_next.assign(count, kNone);
    std::vector<uint32_t> last(count, kNone);  // per first index of a text, that text's last so far
    for (uint32_t index = 0; index < count; ++index) {
        const std::string_view key = text(index);
        for (size_t slot = std::hash<std::string_view>()(key) & (size - 1);; slot = (slot + 1) & (size - 1)) {
            const uint32_t first = m_heads[slot];
            if (first == kNone) {
                m_heads[slot] = last[index] = index;
                break;
            }
            if (text(first) == key) {
                m_next[last[first]] = index;
                last[first] = index;
                break;
            }
        }
    }
}

template <class Text>
uint32_t TextChains::First(std::string_view key, Text&& text) const {
    if (m_heads.empty()) return kNone;
    const size_t mask = m_heads.size() - 1;
    for (size_t slot = std::hash<std::string_view>()(key) & mask;; slot = (slot + 1) & mask) {
        const uint32_t index = m_heads[slot];
        if (index == kNone || text(index) == key) return index;
    }
}

int32_t UnitNames::AddName(std::string_view category, std::string_view unit, std::string_view name,
                           TextChains& byOwnName) {
    if (m_table == nullptr || Trim(name).empty()) return 0;
    // A line costs the items of its unit's name rather than a look at every unit or row of the
    // catalogue. Own names are asked for as they stand, as added names move them.
    auto own = [this](uint32_t item) { return std::string_view(OwnName(static_cast<int32_t>(item))); };
    if (byOwnName.Empty()) byOwnName.Build(static_cast<uint32_t>(m_items.size()), own);
    const bool every = category == "*";
    int32_t taken = 0;
    for (uint32_t item = byOwnName.First(unit, own); item != TextChains::kNone; item = byOwnName.Next(item)) {
        const int32_t row = m_items[item].category;
        // "*" reaches units only: a constant called like a unit ("g") is another thing.
        if (every ? m_table->Row(row)->m_kind == ConstantList : m_table->Name(row) != category) continue;
        AddItemName(static_cast<int32_t>(item), name);
        ++taken;
    }
    return taken;
}

int32_t UnitNames::AddNames(std::string_view text) {
    int32_t added = 0;
    TextChains byOwnName;
    // Room for about as many names as the text holds (a line's fields but its first two), so that
    // a long names file does not move every name several times over.
    const auto semicolons = static_cast<size_t>(std::count(text.begin(), text.end(), ';'));
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (semicolons > lines) m_names.reserve(m_names.size() + semicolons - lines);
    std::vector<std::string_view> fields;  // of one line, its room kept
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        fields.clear();
        while (true) {
            const size_t semicolon = line.find(';');
            fields.push_back(Trim(line.substr(0, semicolon)));
            if (semicolon == std::string_view::npos) break;
            line = line.substr(semicolon + 1);
        }
        for (size_t i = 2; i < fields.size(); ++i) added += AddName(fields[0], fields[1], fields[i], byOwnName);
    }
    return added;
}

std::vector<std::string> UnitNames::NamesOf(int32_t item) const {
    std::vector<std::string> names;
    for (int32_t index : m_itemNames[static_cast<size_t>(item)]) names.push_back(m_names[static_cast<size_t>(index)].text);
    return names;
}

int32_t UnitNames::ItemOfUnit(int32_t category, int32_t position) const {
    if (category < 0 || static_cast<size_t>(category) + 1 >= m_firstItem.size()) return -1;
    const int32_t item = m_firstItem[static_cast<size_t>(category)] + position;
    if (position < 0 || item >= m_firstItem[static_cast<size_t>(category) + 1]) return -1;
    return m_items[static_cast<size_t>(item)].IsConstant() ? -1 : item;
}

const std::string& UnitNames::OwnName(int32_t item) const {
    return m_names[static_cast<size_t>(m_itemNames[static_cast<size_t>(item)][0])].text;
}

bool UnitNames::FollowRenames() const {
    if (m_table == nullptr) return false;
    bool renamed = false;
    for (size_t item = 0; item < m_items.size(); ++item) {
        const NamedItem& it = m_items[item];
        if (it.IsConstant() || it.category >= m_table->Count()) continue;
        const auto& present = m_table->Row(it.category)->m_items;
        if (static_cast<size_t>(it.position) >= present.size()) continue;
        Name& own = m_names[static_cast<size_t>(m_itemNames[item][0])];
        if (own.text != present[static_cast<size_t>(it.position)]) {
            own.text = present[static_cast<size_t>(it.position)];
            own.key = SearchKey(own.text);
            m_keysStale = true;
            m_byKeyStale = true;
            renamed = true;
        }
    }
    if (m_keysStale) BuildKeys();
    if (m_byKeyStale) {
        m_byKey.Build(static_cast<uint32_t>(m_names.size()), [this](uint32_t name) { return KeyOf(name); });
        m_byKeyStale = false;
    }
    return renamed;
}

std::vector<UnitCandidate> UnitNames::Resolve(std::string_view text, int32_t category) const {
    const std::string key = SearchKey(text);
    size_t first = 0, last = m_items.size();
    if (category >= 0) {
        if (static_cast<size_t>(category) + 1 >= m_firstItem.size()) return {};
        first = static_cast<size_t>(m_firstItem[static_cast<size_t>(category)]);
        last = static_cast<size_t>(m_firstItem[static_cast<size_t>(category) + 1]);
    }
    // The names whose folded form is the text's, in name order; per item the strictest: 0 its own
    // name as typed, 1 another name as typed, 2 folded alike only. The names are looked up in the
    // table of folded forms once it is made (FollowRenames makes it, for a caller that resolves
    // many texts), and otherwise looked through, which costs less for the few texts of a command.
    std::vector<std::pair<uint32_t, uint8_t>> best;  // item, level
    auto take = [&](const Name& name) {
        const auto item = static_cast<size_t>(name.item);
        if (item < first || item >= last || m_items[item].IsConstant()) return;
        best.push_back({static_cast<uint32_t>(item), name.text == text ? (name.own ? 0 : 1) : 2});
    };
    if (m_byKeyStale) {
        for (const Name& name : m_names)
            if (name.key == key) take(name);
    } else {
        auto keyOf = [this](uint32_t name) { return KeyOf(name); };
        for (uint32_t at = m_byKey.First(key, keyOf); at != TextChains::kNone; at = m_byKey.Next(at)) take(m_names[at]);
    }
    std::sort(best.begin(), best.end());
    best.erase(std::unique(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               best.end());
    // Case apart where it tells names apart: a name written so anywhere leaves folding out.
    if (std::any_of(best.begin(), best.end(), [](const auto& b) { return b.second < 2; }))
        best.erase(std::remove_if(best.begin(), best.end(), [](const auto& b) { return b.second == 2; }), best.end());
    std::vector<UnitCandidate> found;
    for (size_t i = 0; i < best.size();) {
        const int32_t row = m_items[best[i].first].category;
        size_t end = i;
        uint8_t strictest = 3;
        for (; end < best.size() && m_items[best[end].first].category == row; ++end)
            strictest = std::min(strictest, best[end].second);
        // A category's own name stands for its first unit of that name, as a pick by name does.
        for (size_t k = i; k < end; ++k)
            if (best[k].second == strictest) {
                found.push_back({row, m_items[best[k].first].position, static_cast<NameMatch>(strictest)});
                if (strictest == 0) break;
            }
        i = end;
    }
    return found;
}

std::string_view UnitNames::KeyOf(uint32_t name) const {
    return std::string_view(m_keys.data() + m_keyStart[name], m_keyStart[name + 1] - m_keyStart[name] - 1);
}

std::vector<UnitPairCandidate> UnitNames::ResolvePair(std::string_view from, std::string_view to,
                                                      int32_t category) const {
    const std::vector<UnitCandidate> a = Resolve(from, category);
    if (a.empty()) return {};
    const std::vector<UnitCandidate> b = Resolve(to, category);
    // A pair ranks by its weaker side's match, then by both: "mmHg to Pa" is the pair whose "Pa"
    // is a unit's own name rather than another unit's other name.
    using Rank = std::pair<int, int>;
    std::vector<std::pair<UnitPairCandidate, Rank>> pairs;
    for (const UnitCandidate& x : a)
        for (const UnitCandidate& y : b)
            if (x.category == y.category) {
                const int p = static_cast<int>(x.match), q = static_cast<int>(y.match);
                pairs.push_back({{x.category, x.position, y.position}, {std::max(p, q), p + q}});
            }
    Rank strictest{3, 6};
    for (const auto& pair : pairs) strictest = std::min(strictest, pair.second);
    std::vector<UnitPairCandidate> found;
    for (const auto& pair : pairs)
        if (pair.second == strictest) found.push_back(pair.first);
    return found;
}

void UnitNames::BuildKeys() const {
    m_keys.clear();
    m_keyStart.clear();
    size_t size = 0;
    for (const Name& name : m_names) size += name.key.size() + 1;
    m_keys.reserve(size);
    m_keyStart.reserve(m_names.size() + 1);
    for (const Name& name : m_names) {
        m_keyStart.push_back(static_cast<uint32_t>(m_keys.size()));
        m_keys += name.key;
        m_keys += '\0';
    }
    m_keyStart.push_back(static_cast<uint32_t>(m_keys.size()));
    m_refs.resize(m_names.size());
    for (size_t i = 0; i < m_names.size(); ++i) m_refs[i] = {m_names[i].item, m_names[i].slot, m_names[i].own};
    m_letterBins.resize(m_names.size());
    for (size_t i = 0; i < m_names.size(); ++i) CountLetters(m_names[i].key, m_letterBins[i].count);
    const size_t words = (m_names.size() + 63) / 64;
    for (std::vector<uint64_t>& bits : m_holding) bits.clear();
    for (size_t i = 0; i < m_names.size(); ++i)
        for (const char c : m_names[i].key) {
            std::vector<uint64_t>& bits = m_holding[static_cast<unsigned char>(c)];
            if (bits.empty()) bits.assign(words, 0);
            bits[i / 64] |= uint64_t{1} << (i % 64);
        }
    m_keysStale = false;
    for (Recent& recent : m_recent) recent.key.clear();
    // A search's working room, made and touched now for the most it can hold: memory met for the
    // first time costs a search more than its work (the system hands it out page by page).
    m_bestOf.assign(m_items.size(), -1);
    m_hitNames.assign(m_names.size(), 0);
    m_hitNames.clear();
    m_best.assign(m_items.size(), {});
    m_best.clear();
}

void UnitNames::Search(std::string_view text, int32_t category, size_t limit, std::vector<FoundItem>& found,
                       size_t& total) const {
    found.clear();
    total = 0;
    const std::string key = SearchKey(text);
    if (key.empty() || key.find('\0') != std::string::npos) return;
    if (m_keysStale) BuildKeys();
    size_t first = 0, last = m_items.size();
    if (category >= 0) {
        if (static_cast<size_t>(category) + 1 >= m_firstItem.size()) return;
        first = static_cast<size_t>(m_firstItem[static_cast<size_t>(category)]);
        last = static_cast<size_t>(m_firstItem[static_cast<size_t>(category) + 1]);
    }
    std::vector<FoundItem>& best = m_best;  // per matching item, in the order met
    std::vector<int32_t>& at = m_bestOf;
    best.clear();
    if (at.size() != m_items.size()) at.assign(m_items.size(), -1);
    // Each name that holds the text, met in name order, with whether the text stands at its
    // beginning and the whole of it: the item's best name so far.
    std::vector<uint32_t>& names = m_hitNames;  // the names met, kept for the texts that follow
    names.clear();
    auto take = [&](uint32_t index, bool atStart) {
        names.push_back(index);
        const NameRef& name = m_refs[index];
        const uint8_t place = !atStart ? 2 : m_keyStart[index + 1] - m_keyStart[index] - 1 == key.size() ? 0 : 1;
        const auto item = static_cast<size_t>(name.item);
        if (item < first || item >= last) return;
        if (category >= 0 && m_items[item].IsConstant()) return;
        // Other names are found whole or by their beginning: inside them ("mm" in "gramme") they
        // would only crowd the list.
        if (place == 2 && !name.own) return;
        int32_t& slot = at[item];
        if (slot < 0) {
            slot = static_cast<int32_t>(best.size());
            best.push_back({static_cast<int32_t>(item), place, name.slot});
        } else if (place < best[static_cast<size_t>(slot)].group) {
            best[static_cast<size_t>(slot)].group = place;
            best[static_cast<size_t>(slot)].name = name.slot;
        }
    };
    // A text that holds one searched a moment ago (the same text typed further, say) is in no
    // other names than that one's: those alone are looked through.
    const char* keys = m_keys.data();
    Recent* narrower = nullptr;
    for (Recent& recent : m_recent)
        if (!recent.key.empty() && key.find(recent.key) != std::string::npos &&
            (narrower == nullptr || recent.names.size() < narrower->names.size()))
            narrower = &recent;
    if (narrower != nullptr) {
        narrower->used = ++m_searches;
        for (const uint32_t index : narrower->names) {
            const uint32_t start = m_keyStart[index];
            const std::string_view name(keys + start, m_keyStart[index + 1] - start - 1);
            const size_t where = name.find(key);
            if (where != std::string_view::npos) take(index, where == 0);
        }
    } else {
        // Otherwise the names that hold every byte of the text (the bit sets of three of them at
        // most) are looked through, in name order.
        const std::vector<uint64_t>* sets[3] = {};
        size_t count = 0;
        for (const char c : key) {
            const std::vector<uint64_t>& bits = m_holding[static_cast<unsigned char>(c)];
            if (bits.empty()) {
                count = 0;
                sets[0] = nullptr;
                break;
            }
            if (std::find(sets, sets + count, &bits) == sets + count && count < std::size(sets)) sets[count++] = &bits;
        }
        for (size_t word = 0; sets[0] != nullptr && word < sets[0]->size(); ++word) {
            uint64_t bits = (*sets[0])[word];
            for (size_t s = 1; s < count; ++s) bits &= (*sets[s])[word];
            for (; bits != 0; bits &= bits - 1) {
                const auto index = static_cast<uint32_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
                const uint32_t start = m_keyStart[index];
                // A name that holds the one byte of a text holds the text.
                if (key.size() == 1) {
                    take(index, keys[start] == key[0]);
                    continue;
                }
                const std::string_view name(keys + start, m_keyStart[index + 1] - start - 1);
                const size_t where = name.find(key);
                if (where != std::string_view::npos) take(index, where == 0);
            }
        }
    }
    // A text is kept when it narrows what was kept, in place of the one used least lately: a text
    // typed on past a space that no name holds ("mi to") would otherwise push out the names of
    // "mi" that the two sides of 'mi to km' go on needing. The names change places with the
    // kept ones, whose room serves the next search.
    if (narrower == nullptr || names.size() < narrower->names.size()) {
        Recent& kept = *std::min_element(std::begin(m_recent), std::end(m_recent),
                                         [](const Recent& a, const Recent& b) { return a.used < b.used; });
        kept.used = ++m_searches;
        kept.key = key;
        kept.names.swap(names);
    }
    // In catalogue order within each group: the matches in item order, dealt out by group. Names
    // are met in item order but for names added later, so the matches are most often in order
    // already; a few out of order are sorted, and many taken by a walk over the items.
    total = best.size();
    size_t sizes[3] = {0, 0, 0};
    for (const FoundItem& f : best) ++sizes[f.group];
    size_t next[3] = {0, sizes[0], sizes[0] + sizes[1]};
    found.resize(std::min(limit, total));
    auto deal = [&](const FoundItem& f) {
        const size_t place = next[f.group]++;
        if (place < found.size()) found[place] = f;
    };
    auto byItem = [](const FoundItem& x, const FoundItem& y) { return x.item < y.item; };
    if (std::is_sorted(best.begin(), best.end(), byItem)) {
        for (const FoundItem& f : best) deal(f);
    } else if (best.size() * 16 < last - first) {
        std::vector<FoundItem> sorted = best;
        std::sort(sorted.begin(), sorted.end(), byItem);
        for (const FoundItem& f : sorted) deal(f);
    } else {
        for (size_t item = first; item < last; ++item)
            if (at[item] >= 0) deal(best[static_cast<size_t>(at[item])]);
    }
    for (const FoundItem& f : best) at[static_cast<size_t>(f.item)] = -1;
}

std::vector<FoundItem> UnitNames::Find(std::string_view text) const {
    std::vector<FoundItem> found;
    size_t total = 0;
    Search(text, -1, SIZE_MAX, found, total);
    return found;
}

void UnitNames::FindFirst(std::string_view text, size_t limit, std::vector<FoundItem>& found, size_t& total) const {
    Search(text, -1, limit, found, total);
}

std::vector<FoundItem> UnitNames::FindInCategory(std::string_view text, int32_t category) const {
    std::vector<FoundItem> found;
    size_t total = 0;
    if (category >= 0) Search(text, category, SIZE_MAX, found, total);
    return found;
}

std::vector<std::string> UnitNames::Nearest(std::string_view text, size_t count) const {
    const std::string key = SearchKey(text);
    if (count == 0) return {};
    // Names of about the text's length: one far longer or shorter is no misspelling of it, and
    // leaving those out keeps an empty list as quick as a full one.
    constexpr size_t kLengthSlack = 2;
    // The nearest so far by distance, then by name order, each text once and at most count: a
    // name that is no nearer than the last of count is passed over without being measured.
    std::vector<std::pair<size_t, size_t>> kept;  // distance, name index
    size_t bound = std::max<size_t>(key.size(), 1);  // distances below it count
    LetterCount letters(std::string_view(key).substr(0, kLongestCompared));  // as EditDistance reads them
    uint8_t bins[32];
    CountLetters(key, bins);
    if (m_keysStale) BuildKeys();
    for (size_t i = 0; i < m_names.size() && bound > 0; ++i) {
        const std::string_view name(m_keys.data() + m_keyStart[i], m_keyStart[i + 1] - m_keyStart[i] - 1);
        if (name.size() + kLengthSlack < key.size() || name.size() > key.size() + kLengthSlack) continue;
        // Two looks at the letters, the cheaper first, before the edits are counted.
        if (FewestEditsByBins(bins, m_letterBins[i].count) >= bound) continue;
        if (letters.FewestEdits(std::string_view(name).substr(0, kLongestCompared)) >= bound) continue;
        const size_t distance = EditDistance(key, name, bound - 1);
        if (distance >= bound) continue;
        const std::pair<size_t, size_t> entry{distance, i};
        kept.insert(std::upper_bound(kept.begin(), kept.end(), entry), entry);
        // With count texts as near or nearer, the rest are left out and the bound comes down.
        size_t texts = 0;
        for (size_t k = 0; k < kept.size(); ++k) {
            const std::string& at = m_names[kept[k].second].text;
            bool seen = false;
            for (size_t e = 0; e < k && !seen; ++e) seen = m_names[kept[e].second].text == at;
            if (!seen && ++texts == count) {
                bound = kept[k].first;
                kept.resize(k + 1);
                break;
            }
        }
    }
    std::vector<std::string> nearest;
    for (const auto& [distance, index] : kept) {
        if (nearest.size() >= count) break;
        const std::string& name = m_names[index].text;
        if (std::find(nearest.begin(), nearest.end(), name) == nearest.end()) nearest.push_back(name);
    }
    return nearest;
}

std::string NamesFileBeside(const std::string& dataFile) {
    if (dataFile.empty()) return {};
    const size_t slash = dataFile.rfind('/');
    const size_t dot = dataFile.rfind('.');
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (extension ? dataFile.substr(0, dot) : dataFile) + ".Names";
}

void AddTranslatedNames(UnitNames& names, const CategoryTable& table) {
    if (MessageLanguages().empty()) return;  // C and POSIX: the catalogue's own names only
    for (size_t i = 0; i < names.Items().size(); ++i) {
        const NamedItem& item = names.Items()[i];
        if (!table.Row(item.category)->m_translated) continue;
        // A copy: adding a name may move the list that OwnName points into.
        const std::string own = names.OwnName(static_cast<int32_t>(i));
        const std::string shown = TrName(own);
        if (shown != own) names.AddItemName(static_cast<int32_t>(i), shown);
        for (const std::string& other : TrNameOthers(own)) names.AddItemName(static_cast<int32_t>(i), other);
    }
    std::vector<std::string>& words = RequestWords();
    for (const std::string& word : TrToWords())
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
}

UnitNames LoadUnitNames(const CategoryTable& table, const std::string& dataFile) {
    UnitNames names(table);
    names.AddNames(BuiltInNamesText());
    AddTranslatedNames(names, table);
    const std::string beside = NamesFileBeside(dataFile);
    if (!beside.empty()) {
        std::ifstream file(beside, std::ios::binary);
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            names.AddNames(text.str());
        }
    }
    return names;
}

std::string NothingNamedText(const UnitNames& names, std::string_view text, std::string (*shown)(std::string_view)) {
    auto show = [shown](std::string_view name) { return shown != nullptr ? shown(name) : std::string(name); };
    std::string nearest;
    for (const std::string& name : names.Nearest(text, 5)) {
        if (!nearest.empty()) nearest += ", ";
        nearest += FillText(Tr("'%s'"), {show(name)});
    }
    if (nearest.empty()) return FillText(Tr("no unit is named '%s'"), {show(text)});
    // TRANSLATORS: what the search says when nothing matches, with the names nearest by spelling.
    return FillText(Tr("no unit is named '%s'; nearest by spelling: %s"), {show(text), nearest});
}

std::string ShownItemName(const CategoryTable& table, const NamedItem& item) {
    const Category* category = table.Row(item.category);
    int32_t at = item.position;
    if (item.IsConstant()) at = static_cast<const ConstantCategory*>(category)->ItemOf(item.heading, item.position);
    if (at < 0 || static_cast<size_t>(at) >= category->m_items.size()) return {};
    return category->ShownItem(static_cast<size_t>(at));
}
