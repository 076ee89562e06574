// Linear lookup is enough: the tables of a session hold tens of names, not thousands.
#include "engine/symbol_table.h"

#include <utility>

std::unique_ptr<SymbolTable> CreateSymbolTable() {
    auto table = std::make_unique<SymbolTable>();
    auto head = std::make_unique<Symbol>();
    head->name = "begin symbol table";
    head->kind = SymbolKind::Head;
    head->capacity = 0;
    table->chain.push_back(std::move(head));
    return table;
}

std::unique_ptr<double[]> NewStorage() { return std::make_unique<double[]>(VARIABLE_ELEMENTS); }

Symbol* FindSymbol(SymbolTable& table, std::string_view name) {
    for (size_t i = 1; i < table.chain.size(); ++i)
        if (table.chain[i]->name == name) return table.chain[i].get();
    return nullptr;
}

Symbol* InsertSymbol(SymbolTable& table, std::string name, std::unique_ptr<double[]> storage,
                     SymbolKind kind, int32_t capacity) {
    auto& chain = table.chain;
    Symbol* found = nullptr;
    for (size_t i = 1; i < chain.size();) {
        if (chain[i]->name.empty()) {
            table.retired.push_back(std::move(chain[i]->storage));
            chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!found && chain[i]->name == name) found = chain[i].get();
        ++i;
    }
    if (!found) {
        chain.push_back(std::make_unique<Symbol>());
        found = chain.back().get();
    } else {
        table.retired.push_back(std::move(found->storage));
    }
    found->name = std::move(name);
    found->storage = std::move(storage);
    found->kind = kind;
    found->capacity = capacity;
    return found;
}
