// The names a person types for the units and constants of a loaded catalogue, and which units a
// typed name stands for.
//
// Every unit and constant (an "item") answers to its own catalogue name and to other names:
//  - made from its own name: the name without a closing remark in brackets ("kB" for
//    "kB (1000 bytes)", "hp" for each of "hp (mechanical)" and "hp (metric)"), and the plural or
//    singular of a trailing lower-case word ("miles", "nautical miles", "joule" for "joules");
//  - read from names texts, one line per unit: CATEGORY;UNIT;NAME;NAME;... where CATEGORY "*"
//    means every category that holds a unit called UNIT, and '#' begins a comment line. The
//    built-in names text (BuiltInNamesText) covers the built-in and the shipped catalogue; a
//    names file beside the data file (NamesFileBeside) adds the user's own; AddNames and AddItemName
//    take further sources (translations, say) the same way.
//
// Resolving a typed name to units (Resolve, ResolvePair) compares, strictest first: the items'
// own names exactly, then every name exactly, then every name folded (SearchKey: case, and "u"
// for the micro sign). Folding counts only when no name anywhere is written as typed, so "mm"
// never stands for "Mm" when both exist, while "ml" finds "mL"; within one category only the
// strictest level that finds anything counts.
//
// Searching (Find) looks for the folded text inside own names and at the beginning of other names:
// an item is listed once, in the group of its best name (equal, beginning with, holding). Names
// are folded once, when added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "units/category_table.h"

// One unit (heading -1) or constant of the catalogue.
struct NamedItem {
    int32_t category = 0;  // row of the category table
    int32_t heading = -1;  // a constant's heading; -1 for a unit
    int32_t position = 0;  // a unit's position, or a constant's line under its heading
    bool IsConstant() const { return heading >= 0; }
};

// How closely a typed text matched a name: the order Resolve and Find prefer.
enum class NameMatch : uint8_t { Own, Other, Folded };

// A unit a typed name stands for, with how closely it matched.
struct UnitCandidate {
    int32_t category = 0;
    int32_t position = 0;
    NameMatch match = NameMatch::Own;
};

// Two units of one category that a pair of typed names stands for.
struct UnitPairCandidate {
    int32_t category = 0;
    int32_t from = 0;
    int32_t to = 0;
};

// What Find returns: an item, where its best name met the text (0 equal, 1 beginning, 2 inside),
// and which of its names that was.
struct FoundItem {
    int32_t item = 0;   // index into Items()
    uint8_t group = 0;  // 0 equal, 1 begins with the text, 2 holds it
    int32_t name = 0;   // index into the item's names (0: its own name)
};

// The indices 0 to n-1 by a text of each, looked up by text: a hash table at most half full whose
// slots hold the first index of each text, the indices of one text chained in index order. The
// texts are not kept but asked for (text(i)), so they may move between lookups.
class TextChains {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    template <class Text>
    void Build(uint32_t count, Text&& text);
    // The first index whose text is key, or kNone.
    template <class Text>
    uint32_t First(std::string_view key, Text&& text) const;
    uint32_t Next(uint32_t index) const { return m_next[index]; }
    bool Empty() const { return m_heads.empty(); }

private:
    std::vector<uint32_t> m_heads;
    std::vector<uint32_t> m_next;
};

class UnitNames {
public:
    UnitNames() = default;
    // The items of table with their own names and the names made from them. The table must
    // outlive this object; its rows must not change (a renamed unit is followed, see Find).
    explicit UnitNames(const CategoryTable& table);

    // Adds the names of a names text (format above); lines that name no item are passed over.
    // Returns how many names were added.
    int32_t AddNames(std::string_view text);
    // Adds one name to an item (index into Items()).
    void AddItemName(int32_t item, std::string_view name);

    const std::vector<NamedItem>& Items() const { return m_items; }
    // The names of an item: its own first, then the others in the order added.
    std::vector<std::string> NamesOf(int32_t item) const;
    // The item of a unit, or -1.
    int32_t ItemOfUnit(int32_t category, int32_t position) const;

    // The units (of every unit category, or of category alone when it is 0 or more) that text
    // names, in catalogue order, each once, by the strictest match its category offers.
    std::vector<UnitCandidate> Resolve(std::string_view text, int32_t category = -1) const;
    // The unit pairs of one category that from and to name: per category the strictest match of
    // each side, and of all categories those whose weaker side matched most strictly. Catalogue
    // order. Empty when no category holds both.
    std::vector<UnitPairCandidate> ResolvePair(std::string_view from, std::string_view to,
                                               int32_t category = -1) const;

    // Every item with an own name that holds text (folded), or another name that is it or begins
    // with it: equal first, then beginning with it, then the rest, each group in catalogue order.
    // An empty text finds nothing.
    std::vector<FoundItem> Find(std::string_view text) const;
    // The same restricted to the units of one category.
    std::vector<FoundItem> FindInCategory(std::string_view text, int32_t category) const;
    // The first limit items of Find into found (whose room is kept for the next call), and how
    // many Find lists in all: for a list that shows only its first rows at every key.
    void FindFirst(std::string_view text, size_t limit, std::vector<FoundItem>& found, size_t& total) const;

    // The own name of an item, as the table held it at the last FollowRenames.
    const std::string& OwnName(int32_t item) const;
    // Takes the present names of units the user renamed in the table (the units panel lets its
    // names be typed over), and folds them into the search text at once rather than at the next
    // search: for a caller that searches while the window runs, and orders the names for Resolve
    // to find a text among many at little cost. Returns whether a name changed.
    bool FollowRenames() const;

    // Every name other than the items' own, in the order added, as f(item, name): for a reader
    // that looks for names inside a longer text. The views last while no name is added.
    template <class F>
    void ForEachOtherName(F&& f) const {
        for (const Name& name : m_names)
            if (!name.own) f(name.item, std::string_view(name.text));
    }

    // The names nearest to text by spelling (edit distance of the folded forms), at most count,
    // each once, of about the text's length; for telling a user what there is instead.
    std::vector<std::string> Nearest(std::string_view text, size_t count) const;

private:
    struct Name {
        int32_t item = 0;
        int32_t slot = 0;  // its place among the item's names
        bool own = false;
        std::string text;
        std::string key;  // SearchKey(text)
    };
    // Adds one name to the unit called unit (own name, exact) of every category called category
    // ("*": every unit category); byOwnName holds every item by own name, made at the first call.
    // Returns how many units took it.
    int32_t AddName(std::string_view category, std::string_view unit, std::string_view name, TextChains& byOwnName);
    void Add(int32_t item, std::string text, bool own);
    void AddMadeNames(int32_t item, const std::string& own);
    void Search(std::string_view text, int32_t category, size_t limit, std::vector<FoundItem>& found,
                size_t& total) const;
    void BuildKeys() const;
    std::string_view KeyOf(uint32_t name) const;  // in m_keys

    const CategoryTable* m_table = nullptr;
    std::vector<NamedItem> m_items;
    mutable std::vector<Name> m_names;             // every name, in the order added
    std::vector<std::vector<int32_t>> m_itemNames;  // per item, its names' indices, own first
    std::vector<int32_t> m_firstItem;               // per table row, its first item (rows + 1)
    // Every folded name in one text, each ended by a zero byte, and where each begins: one search
    // of the whole text finds every name that holds a typed text. Made again after a change.
    mutable std::string m_keys;
    mutable std::vector<uint32_t> m_keyStart;
    // Per name, what a search asks of it, side by side in memory (a Name is far larger).
    struct NameRef {
        int32_t item;
        int32_t slot;
        bool own;
    };
    mutable std::vector<NameRef> m_refs;
    struct LetterBins {
        uint8_t count[32];
    };
    mutable std::vector<LetterBins> m_letterBins;  // per name, its folded letters counted (Nearest)
    // Per byte, which names (bit i: name i) hold it in their folded form; empty: none does.
    mutable std::vector<uint64_t> m_holding[256];
    mutable bool m_keysStale = true;
    // The names by folded form, for Resolve once FollowRenames has made it. Stale after a change.
    mutable TextChains m_byKey;
    mutable bool m_byKeyStale = true;
    // A search's working room, kept between searches: per item its place in m_best or -1 (all -1
    // between searches), and per matching item its best name so far.
    mutable std::vector<int32_t> m_bestOf;
    mutable std::vector<FoundItem> m_best;
    mutable std::vector<uint32_t> m_hitNames;
    // A few texts searched lately (folded) with the names that hold them, in name order: a text
    // that holds one of them is in those names alone.
    struct Recent {
        std::string key;
        std::vector<uint32_t> names;
        uint64_t used = 0;  // the search that last kept or used it
    };
    mutable Recent m_recent[4];
    mutable uint64_t m_searches = 0;
};

// What a search that finds nothing says: "no unit is named 'xyz'; nearest by spelling: 'Hz', ...",
// each name (and the text) passed through shown first, for an output that must escape them.
std::string NothingNamedText(const UnitNames& names, std::string_view text,
                             std::string (*shown)(std::string_view) = nullptr);

// An item's name as the window and the command line show it (Category::ShownItem).
std::string ShownItemName(const CategoryTable& table, const NamedItem& item);

// The names text for the built-in and the shipped catalogue.
std::string_view BuiltInNamesText();

// The names file that belongs to a data file: the same path with ".Names" in place of its
// extension ("Scalvane.Dat" gives "Scalvane.Names"); empty for no data file.
std::string NamesFileBeside(const std::string& dataFile);

// The names the desktop's language has for the units and constants of table's built-in and shipped
// categories (TrName, TrNameOthers), and its words for "to" added to RequestWords().
void AddTranslatedNames(UnitNames& names, const CategoryTable& table);

// The names of table for a run: made names, the built-in names text, the names of the desktop's
// language, and the names file beside dataFile when there is one that can be read.
UnitNames LoadUnitNames(const CategoryTable& table, const std::string& dataFile);
