// The one table of variables: every name any text assigned or mentioned, each an array of 32
// doubles, in order of creation. Nothing empties it; only entries with an empty name are dropped.
// A hash index over the names makes a lookup cost the same with forty names or forty thousand.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t VARIABLE_ELEMENTS = 32;

// The kind codes are the characters '1' (49) and '8' (56) that the table's records have always
// used; the engine only compares them, so any other values would do as well.
enum class SymbolKind : int32_t { None = 0, Variable = 49, Head = 56 };

// A symbol keeps no element index of its own: a plain name always denotes element 0, and an
// indexed name carries its index in the statement that reads or writes it. Most variables are only
// ever used by their plain name, so a symbol holds element 0 itself and makes the block of all
// VARIABLE_ELEMENTS, element 0 moved into it, when a text first indexes the name (Widen).
struct Symbol {
    std::string name;                  // compared byte for byte
    double* storage = &first;          // element 0, or the block of all elements; none for the head
    double first = 0;                  // element 0 until the block is made
    SymbolKind kind = SymbolKind::Variable;
    int32_t capacity = VARIABLE_ELEMENTS;
    uint64_t madeBy = 0;               // the parse that made it, counted per engine (NameReplay)
    uint8_t notes = 0;                 // SymbolNote bits: what the parser records when it meets the name

    Symbol() = default;
    Symbol(const Symbol&) = delete;
    Symbol& operator=(const Symbol&) = delete;
    ~Symbol() {
        if (HasBlock()) delete[] storage;
    }
    bool HasBlock() const { return storage && storage != &first; }
    // Element i, which is 0 while only element 0 has been made.
    double Element(int32_t i) const { return i == 0 || HasBlock() ? storage[i] : 0.0; }
};

// What a symbol's notes say; the parser looks at them only when some bit is set.
enum SymbolNote : uint8_t {
    kNoteUnassigned = 1,    // made by a read; no text has assigned it since
    kNoteHoldsOperator = 2, // its name holds one of > < & | ? :
};

struct SymbolTable {
    // chain[0] is the head "begin symbol table"; the variables follow in order of creation. A
    // dropped entry leaves an empty slot until the next compaction.
    std::vector<std::unique_ptr<Symbol>> chain;
    size_t dropped = 0;  // empty slots in chain
    // The entry with the empty name, if any: the insertion after it drops it, so there is never
    // more than one. It stays out of the index.
    Symbol* emptyNamed = nullptr;
    size_t emptyNamedAt = 0;  // its position in chain
    // Open addressing with linear probing over the named entries; a name, once indexed, is never
    // removed, because only empty names are ever dropped.
    struct Slot {
        uint32_t hash = 0;
        Symbol* symbol = nullptr;
    };
    std::vector<Slot> index;  // a power of two long, at most half full
    size_t indexed = 0;
    uint32_t seed = 0;        // varies per table, so no fixed set of names collides everywhere
    // Dropped entries, and entries that hold the blocks of replaced ones. Statements of the
    // current script may still point into them, so they live until the script is released.
    std::vector<std::unique_ptr<Symbol>> retired;
};

std::unique_ptr<SymbolTable> CreateSymbolTable();

// FNV-1a, started from the table's seed; names are short, so a byte loop is the cheap choice.
inline uint32_t HashName(uint32_t seed, std::string_view name) {
    uint32_t h = 2166136261u ^ seed;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Names are short: comparing them here is cheaper than a call of memcmp.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Inline: the parser looks up every name it meets, and every evaluation parses afresh.
inline Symbol* FindSymbol(SymbolTable& table, std::string_view name) {
    if (name.empty()) return table.emptyNamed;
    const uint32_t hash = HashName(table.seed, name);
    const size_t mask = table.index.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const SymbolTable::Slot& slot = table.index[i];
        if (!slot.symbol) return nullptr;
        if (slot.hash == hash && SameName(slot.symbol->name, name)) return slot.symbol;
    }
}

// A new entry of that name, or the entry of that name made afresh; its elements are 0.
Symbol* InsertSymbol(SymbolTable& table, std::string name, SymbolKind kind, int32_t capacity);
// Makes the block of all elements, element 0 moved into it; true when the storage moved.
bool Widen(Symbol& symbol);
