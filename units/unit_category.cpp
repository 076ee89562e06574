// The unit positions a category can convert by.
#include "units/unit_category.h"

bool UnitCategory::HasUnit(int32_t position) const {
    return position >= 0 && static_cast<size_t>(position) < m_items.size() &&
           static_cast<size_t>(position) < m_values.size();
}
