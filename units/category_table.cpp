// The category table: the current category, and the release of every object as its own kind.
#include "units/category_table.h"

#include "units/categories.h"

CCategoryTable::~CCategoryTable() { ReleaseAll(); }

CCategory* CCategoryTable::GetCurrentCategory() {
    if (m_nCurCategory < 0 || m_nCurCategory >= m_nCategoryCount) return &m_spare;
    CCategory* category = m_aCategories[m_nCurCategory].category;
    return category != nullptr ? category : &m_spare;
}

void CCategoryTable::ReleaseAll() {
    // No virtual destructor: each object goes as the class it was made as.
    for (int32_t i = 0; i < m_nCategoryCount && i < MAX_CATEGORIES; ++i) {
        CategoryEntry& row = m_aCategories[i];
        switch (row.kind) {
            case ConstantList:
                delete static_cast<CConstantCategory*>(row.category);
                break;
            case FactorUnits:
                delete static_cast<CUnitCategory*>(row.category);
                break;
            case FormulaUnits:
                delete static_cast<CFormulaCategory*>(row.category);
                break;
        }
        row = {};
    }
    m_nCategoryCount = 0;
    m_nCurCategory = 0;
}
