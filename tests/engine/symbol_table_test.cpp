// The symbol table with many names: every name is found again through the index, the chain keeps
// the order of creation, and the empty-name entry is dropped by the next insertion however often
// that happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/symbol_table.h"

namespace {

Symbol* Insert(SymbolTable& table, const std::string& name) {
    return InsertSymbol(table, name, SymbolKind::Variable, VARIABLE_ELEMENTS);
}

std::vector<std::string> ChainNames(const SymbolTable& table) {
    std::vector<std::string> names;
    for (size_t i = 1; i < table.chain.size(); ++i)
        if (table.chain[i]) names.push_back(table.chain[i]->name);
    return names;
}

TEST(SymbolTable, ManyNamesFoundInOrderOfCreation) {
    auto table = CreateSymbolTable();
    std::vector<std::string> names;
    std::vector<Symbol*> made;
    for (int i = 0; i < 5000; ++i) {
        names.push_back("n" + std::to_string(i * 7919 % 5000));
        made.push_back(Insert(*table, names.back()));
        made.back()->storage[0] = i;
    }
    EXPECT_EQ(ChainNames(*table), names);
    for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(FindSymbol(*table, names[i]), made[i]) << names[i];
    EXPECT_EQ(FindSymbol(*table, "n5000"), nullptr);
    EXPECT_EQ(FindSymbol(*table, "N1"), nullptr) << "names differ by case";
    EXPECT_EQ(FindSymbol(*table, "begin symbol table"), nullptr) << "the head is not searched";
    // Inserting a name again reuses its entry with new storage.
    EXPECT_EQ(Insert(*table, names[10]), made[10]);
    EXPECT_EQ(made[10]->storage[0], 0);
    EXPECT_EQ(ChainNames(*table), names);
}

TEST(SymbolTable, EmptyNameDroppedByTheNextInsertion) {
    auto table = CreateSymbolTable();
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        Symbol* empty = Insert(*table, "");
        ASSERT_EQ(FindSymbol(*table, ""), empty);
        if (i % 3 == 0) {
            // An empty name again: the old entry goes, a new one takes the end of the chain.
            Symbol* again = Insert(*table, "");
            ASSERT_EQ(FindSymbol(*table, ""), again);
            ASSERT_EQ(table->chain.back().get(), again);
        }
        names.push_back("v" + std::to_string(i));
        Insert(*table, names.back());
        ASSERT_EQ(FindSymbol(*table, ""), nullptr) << i;
    }
    EXPECT_EQ(ChainNames(*table), names);
    for (const std::string& name : names) ASSERT_NE(FindSymbol(*table, name), nullptr) << name;
}

}  // namespace
