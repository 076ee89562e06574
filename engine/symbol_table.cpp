// The symbol table: a chain in order of creation for the rules that depend on it (the empty-name
// entry that the next insertion drops), and a hash index over the names for lookup.
#include "engine/symbol_table.h"

#include <cstdint>
#include <utility>

namespace {

constexpr size_t kInitialIndexSize = 64;

void PlaceInIndex(std::vector<SymbolTable::Slot>& index, uint32_t hash, Symbol* symbol) {
    const size_t mask = index.size() - 1;
    size_t i = hash & mask;
    while (index[i].symbol) i = (i + 1) & mask;
    index[i] = {hash, symbol};
}

void AddToIndex(SymbolTable& table, Symbol* symbol) {
    if ((table.indexed + 1) * 2 > table.index.size()) {
        std::vector<SymbolTable::Slot> larger(table.index.size() * 2);
        for (const SymbolTable::Slot& slot : table.index)
            if (slot.symbol) PlaceInIndex(larger, slot.hash, slot.symbol);
        table.index.swap(larger);
    }
    PlaceInIndex(table.index, HashName(table.seed, symbol->name), symbol);
    ++table.indexed;
}

// Drops the empty-name entry: its slot in the chain stays empty until there are as many empty
// slots as entries, so dropping is constant-time on average and the order of the rest holds.
void DropEmptyNamed(SymbolTable& table) {
    auto& chain = table.chain;
    table.retired.push_back(std::move(chain[table.emptyNamedAt]));
    table.emptyNamed = nullptr;
    if (++table.dropped * 2 < chain.size()) return;
    size_t kept = 1;
    for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i]) chain[kept++] = std::move(chain[i]);
    chain.resize(kept);
    table.dropped = 0;
}

}  // namespace

std::unique_ptr<SymbolTable> CreateSymbolTable() {
    auto table = std::make_unique<SymbolTable>();
    auto head = std::make_unique<Symbol>();
    head->name = "begin symbol table";
    head->kind = SymbolKind::Head;
    head->capacity = 0;
    head->storage = nullptr;
    table->chain.push_back(std::move(head));
    table->index.resize(kInitialIndexSize);
    table->seed = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(table.get()) >> 4);
    return table;
}

bool Widen(Symbol& symbol) {
    if (symbol.HasBlock()) return false;
    auto block = std::make_unique<double[]>(VARIABLE_ELEMENTS);
    block[0] = symbol.first;
    symbol.storage = block.release();
    return true;
}

// Walks the chain as one pass would: the empty-name entry is dropped on the way, an entry of the
// same name is reused, otherwise a new entry goes at the end.
Symbol* InsertSymbol(SymbolTable& table, std::string name, SymbolKind kind, int32_t capacity) {
    if (table.emptyNamed) DropEmptyNamed(table);
    Symbol* found = name.empty() ? nullptr : FindSymbol(table, name);
    if (!found) {
        table.chain.push_back(std::make_unique<Symbol>());
        found = table.chain.back().get();
        found->name = std::move(name);
        if (found->name.empty()) {
            table.emptyNamed = found;
            table.emptyNamedAt = table.chain.size() - 1;
        } else {
            AddToIndex(table, found);
        }
    } else {
        // The name is equal byte for byte, so the entry keeps its own copy, which the index sees.
        if (found->HasBlock()) {
            auto holder = std::make_unique<Symbol>();
            holder->storage = found->storage;
            table.retired.push_back(std::move(holder));
        }
        found->storage = &found->first;
        found->first = 0;
    }
    found->kind = kind;
    found->capacity = capacity;
    return found;
}
