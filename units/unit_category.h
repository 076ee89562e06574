// Units by factor and units by formula: the unit names with their factors or formula lists, the
// two selections and the value text each side keeps. units/converter.h converts between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "units/category_base.h"

class CUnitCategory : public CCategory {
public:
    CUnitCategory() : CCategory(FactorUnits) {}

    std::string m_strFromValue = "1";  // the from side's value text (IDC_FROM_VALUE)
    std::string m_strToValue = "1";    // the to side's (IDC_TO_VALUE)
    // The side whose text is the conversion of the other side's, so that it can be converted
    // again at other digits; none while the two texts are unrelated (the start texts).
    std::optional<Side> m_converted;

    bool HasUnit(int32_t position) const;
    const std::string& StoredValue(Side side) const { return side == Side::From ? m_strFromValue : m_strToValue; }
    void StoreValue(Side side, const std::string& text) { (side == Side::From ? m_strFromValue : m_strToValue) = text; }
    // The unit position of a side's selection.
    int32_t Unit(Side side) const { return side == Side::From ? m_nFrom : m_nTo; }

protected:
    explicit CUnitCategory(int32_t kind) : CCategory(kind) {}
};

class CFormulaCategory : public CUnitCategory {
public:
    CFormulaCategory() : CUnitCategory(FormulaUnits) {
        m_strFromValue = "0";
        m_strToValue = "0";
    }
};
