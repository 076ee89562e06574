// The category table: one row per line of the category list, each row the category's name and
// object (which knows its own kind). The dialog owns the table; the units panel shows and converts
// its current row, the command line tool reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "units/category_base.h"

class Engine;

inline constexpr int MAX_CATEGORIES = 1024;

class CategoryTable {
public:
    // The engine every category of the table evaluates with; it outlives the table.
    explicit CategoryTable(Engine& engine) : m_engine(engine) {}
    CategoryTable(const CategoryTable&) = delete;
    CategoryTable& operator=(const CategoryTable&) = delete;

    int32_t Count() const { return m_categoryCount; }
    // Row i's object and name; i must be below Count().
    Category* Row(int32_t i) const { return m_categories[static_cast<size_t>(i)].get(); }
    const std::string& Name(int32_t i) const { return m_names[static_cast<size_t>(i)]; }
    // Row i's name as the category list shows it: in the desktop's language for a category of the
    // built-in or the shipped catalogue.
    std::string ShownName(int32_t i) const;
    // The first row called name, or -1.
    int32_t Find(const std::string& name) const;

    int32_t CurrentIndex() const { return m_currentCategory; }
    void SetCurrentIndex(int32_t i) { m_currentCategory = i; }
    // The object of the current row, or null while there is none (before the catalogue is loaded).
    Category* CurrentRow() const;
    // Adds a row at the end; false (and category dropped) when the table is full.
    bool Append(std::string name, std::unique_ptr<Category> category);
    // Releases every object and empties the table.
    void ReleaseAll();

    Engine& GetEngine() const { return m_engine; }

private:
    Engine& m_engine;
    std::vector<std::unique_ptr<Category>> m_categories;    // rows 0 to m_categoryCount - 1
    std::vector<std::string> m_names;                       // the category list's lines
    int32_t m_currentCategory = 0;
    int32_t m_categoryCount = 0;
};
