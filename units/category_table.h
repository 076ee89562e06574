// The category table: one row per line of the category list, each row the category's kind and
// its object. The dialog owns the table; the units panel and the calculator reach the current
// category through it.
#pragma once

#include <cstdint>

#include "units/category.h"

class Engine;

inline constexpr int MAX_CATEGORIES = 1024;

struct CategoryEntry {
    int32_t kind = ConstantList;
    CCategory* category = nullptr;  // owned; deleted as its own kind
};

class CCategoryTable {
public:
    // The engine every category of the table evaluates with; it outlives the table.
    explicit CCategoryTable(Engine& engine) : m_engine(engine) {}
    ~CCategoryTable();
    CCategoryTable(const CCategoryTable&) = delete;
    CCategoryTable& operator=(const CCategoryTable&) = delete;

    CategoryEntry m_aCategories[MAX_CATEGORIES]{};
    int32_t m_nCurCategory = 0;
    int32_t m_nCategoryCount = 0;

    // The object of row m_nCurCategory. Never null: while the table has no such row (before the
    // catalogue is loaded) a spare object stands in, so guards and evaluation stay safe.
    CCategory* GetCurrentCategory();
    // Deletes every object, each as its own kind, and empties the table.
    void ReleaseAll();

    Engine& GetEngine() { return m_engine; }

private:
    Engine& m_engine;
    // Stands in for the current category while the table has none; never shown or converted.
    class CSpareCategory final : public CCategory {};
    CSpareCategory m_spare;
};
