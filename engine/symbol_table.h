// The one table of variables: every name any text assigned or mentioned, each an array of 32
// doubles, in order of creation. Nothing empties it; only entries with an empty name are dropped.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t VARIABLE_ELEMENTS = 32;

enum class SymbolKind : int32_t { None = 0, Variable = 49, Head = 56 };

// A plain name always denotes element 0, so the per-symbol index integer of the original record is
// implied rather than stored.
struct Symbol {
    std::string name;                  // compared byte for byte
    std::unique_ptr<double[]> storage; // VARIABLE_ELEMENTS doubles; none for the head
    SymbolKind kind = SymbolKind::Variable;
    int32_t capacity = VARIABLE_ELEMENTS;
};

struct SymbolTable {
    std::vector<std::unique_ptr<Symbol>> chain;  // chain[0] is the head "begin symbol table"
    // Storage of dropped or replaced entries. Statements of the current script may still point
    // into it, so it lives until the script is released.
    std::vector<std::unique_ptr<double[]>> retired;
};

std::unique_ptr<SymbolTable> CreateSymbolTable();
Symbol* FindSymbol(SymbolTable& table, std::string_view name);
Symbol* InsertSymbol(SymbolTable& table, std::string name, std::unique_ptr<double[]> storage,
                     SymbolKind kind, int32_t capacity);
std::unique_ptr<double[]> NewStorage();  // zeroed
