// The category table: the current category, and adding and releasing rows.
#include "units/category_table.h"

#include <algorithm>

#include "resources/translate.h"

int32_t CategoryTable::Find(const std::string& name) const {
    for (int32_t i = 0; i < m_nCategoryCount; ++i)
        if (m_aNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string CategoryTable::ShownName(int32_t i) const {
    const Category* category = Row(i);
    return category != nullptr && category->m_translated ? TrName(Name(i)) : Name(i);
}

Category* CategoryTable::CurrentRow() const {
    if (m_nCurCategory < 0 || m_nCurCategory >= m_nCategoryCount) return nullptr;
    return m_aCategories[static_cast<size_t>(m_nCurCategory)].get();
}

bool CategoryTable::Append(std::string name, std::unique_ptr<Category> category) {
    if (m_nCategoryCount >= MAX_CATEGORIES) return false;
    // Room for the name first, so that a failure leaves both lists as they were. The room grows by
    // doubling: one more slot per row would move every name at every row.
    if (m_aNames.size() == m_aNames.capacity())
        m_aNames.reserve(std::min<size_t>(std::max<size_t>(m_aNames.size() * 2, 16), MAX_CATEGORIES));
    m_aCategories.push_back(std::move(category));
    m_aNames.push_back(std::move(name));
    ++m_nCategoryCount;
    return true;
}

void CategoryTable::ReleaseAll() {
    m_aCategories.clear();
    m_aNames.clear();
    m_nCategoryCount = 0;
    m_nCurCategory = 0;
}
