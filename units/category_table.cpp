// The category table: the current category, and adding and releasing rows.
#include "units/category_table.h"

#include <algorithm>

#include "resources/translation/translate.h"

int32_t CategoryTable::Find(const std::string& name) const {
    for (int32_t i = 0; i < m_categoryCount; ++i)
        if (m_names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string CategoryTable::ShownName(int32_t i) const {
    const Category* category = Row(i);
    return category != nullptr && category->m_translated ? TrName(Name(i)) : Name(i);
}

Category* CategoryTable::CurrentRow() const {
    if (m_currentCategory < 0 || m_currentCategory >= m_categoryCount) return nullptr;
    return m_categories[static_cast<size_t>(m_currentCategory)].get();
}

bool CategoryTable::Append(std::string name, std::unique_ptr<Category> category) {
    if (m_categoryCount >= MAX_CATEGORIES) return false;
    // Room for the name first, so that a failure leaves both lists as they were. The room grows by
    // doubling: one more slot per row would move every name at every row.
    if (m_names.size() == m_names.capacity())
        m_names.reserve(std::min<size_t>(std::max<size_t>(m_names.size() * 2, 16), MAX_CATEGORIES));
    m_categories.push_back(std::move(category));
    m_names.push_back(std::move(name));
    ++m_categoryCount;
    return true;
}

void CategoryTable::ReleaseAll() {
    m_categories.clear();
    m_names.clear();
    m_categoryCount = 0;
    m_currentCategory = 0;
}
