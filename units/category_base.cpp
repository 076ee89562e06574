// The names a category shows: the catalogue's own in the desktop's language, or what the user typed.
#include "units/category_base.h"

#include "resources/translation/translate.h"

std::string Category::Shown(const std::string& name, const std::vector<bool>& typed, size_t i) const {
    if (!m_translated || (i < typed.size() && typed[i])) return name;
    return TrName(name);
}

std::string Category::ShownItem(size_t i) const { return Shown(m_items[i], m_typedItems, i); }

void Category::SetTypedItem(size_t i, std::string name) {
    if (m_typedItems.size() <= i) m_typedItems.resize(m_items.size() > i ? m_items.size() : i + 1);
    m_typedItems[i] = true;
    m_items[i] = std::move(name);
}
