// The category table: the current category, and adding and releasing rows.
#include "units/category_table.h"

CCategory* CCategoryTable::CurrentRow() {
    if (m_nCurCategory < 0 || m_nCurCategory >= m_nCategoryCount) return nullptr;
    return m_aCategories[m_nCurCategory].get();
}

CCategory* CCategoryTable::GetCurrentCategory() {
    CCategory* category = CurrentRow();
    return category != nullptr ? category : &m_spare;
}

bool CCategoryTable::Append(std::unique_ptr<CCategory> category) {
    if (m_nCategoryCount >= MAX_CATEGORIES) return false;
    m_aCategories[m_nCategoryCount++] = std::move(category);
    return true;
}

void CCategoryTable::ReleaseAll() {
    for (int32_t i = 0; i < m_nCategoryCount && i < MAX_CATEGORIES; ++i) m_aCategories[i].reset();
    m_nCategoryCount = 0;
    m_nCurCategory = 0;
}
