// The unit positions a category can convert by.
#include "units/unit_category.h"

bool UnitCategory::HasUnit(int32_t position) const {
    return position >= 0 && static_cast<size_t>(position) < m_aItems.size() &&
           static_cast<size_t>(position) < m_aValues.size();
}
