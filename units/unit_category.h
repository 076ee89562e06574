// Units by factor and units by formula: the unit names with their factors or formula lists, and
// the unit the catalogue marks as the default. units/converter.h converts between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "units/category_base.h"

class UnitCategory : public Category {
public:
    UnitCategory() : Category(FactorUnits) {}

    // The unit marked "*" in the catalogue (the last one so marked), else the first.
    int32_t m_defaultUnit = 0;

    bool HasUnit(int32_t position) const;

protected:
    explicit UnitCategory(CategoryKind kind) : Category(kind) {}
};

class FormulaCategory : public UnitCategory {
public:
    FormulaCategory() : UnitCategory(FormulaUnits) {}
};
