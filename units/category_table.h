// The category table: one row per line of the category list, each row the category's object
// (which knows its own kind). The dialog owns the table; the units panel and the calculator
// reach the current category and the engine through it.
#pragma once

#include <cstdint>
#include <memory>

#include "units/category_base.h"

class Engine;

inline constexpr int MAX_CATEGORIES = 1024;

class CCategoryTable {
public:
    // The engine every category of the table evaluates with; it outlives the table.
    explicit CCategoryTable(Engine& engine) : m_engine(engine) {}
    CCategoryTable(const CCategoryTable&) = delete;
    CCategoryTable& operator=(const CCategoryTable&) = delete;

    std::unique_ptr<CCategory> m_aCategories[MAX_CATEGORIES];  // rows 0 to m_nCategoryCount - 1
    int32_t m_nCurCategory = 0;
    int32_t m_nCategoryCount = 0;

    // The object of row m_nCurCategory. Never null: while the table has no such row (before the
    // catalogue is loaded) a spare object stands in, so guards and evaluation stay safe.
    CCategory* GetCurrentCategory();
    // The object of row m_nCurCategory, or null while there is none.
    CCategory* CurrentRow();
    // Adds a row at the end; false (and category dropped) when the table is full.
    bool Append(std::unique_ptr<CCategory> category);
    // Releases every object and empties the table.
    void ReleaseAll();

    Engine& GetEngine() { return m_engine; }

private:
    // Stands in for the current category while the table has none; never shown or converted.
    class CSpareCategory final : public CCategory {
    public:
        CSpareCategory() : CCategory(ConstantList) {}
    };
    Engine& m_engine;
    CSpareCategory m_spare;
};
