// Units by factor and units by formula. Each knows how to show itself in the units panel's
// controls and how to take the user's edits; conversion works on expression texts; a factor
// conversion hands its numbers on with all their digits and shows only the result as "%g" text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "units/category_base.h"

class Engine;

// Shown in place of a result when a formula list has no usable piece for the source unit.
inline constexpr const char* kFormulaNotFoundText = "ERROR: not found";

class CUnitCategory : public CCategory {
public:
    CUnitCategory() : CCategory(FactorUnits) {}

    std::string m_strFromValue = "1";  // edit 1003
    std::string m_strToValue = "1";    // edit 1004
    // Why the last conversion gave no number: the engine message it held back instead of a box.
    // Empty when it gave one (or an "ERROR" text, or had no digit to work on).
    std::string m_strEvalFailure;

    void FillControls(CComboBox& fromUnit, CEdit& fromValue, CComboBox& toUnit, CEdit& toValue);
    void RenameUnit(Side side, CComboBox& fromUnit, CComboBox& toUnit);
    // The user changed the value edit of side `edited` to text.
    void OnValueEdited(Engine& engine, Side edited, CEdit& fromEdit, CEdit& toEdit, const std::string& text);
    // Computes the value of side `target` from the other side's stored text and writes it into
    // targetEdit (guarded).
    void ConvertByFactor(Engine& engine, Side target, CEdit& targetEdit);
    void ConvertByFormula(Engine& engine, Side target, CEdit& targetEdit);

    bool HasUnit(int32_t position) const;

protected:
    explicit CUnitCategory(int32_t kind) : CCategory(kind) {}

private:
    // A category without units (or a selection that names none) has nothing to convert by:
    // the source text goes across unchanged, as between two equal units.
    bool MirrorWithoutUnits(Side target, CEdit& targetEdit);
    const std::string& StoredValue(Side side) const { return side == Side::From ? m_strFromValue : m_strToValue; }
    void StoreValue(Side side, const std::string& text);
};

class CFormulaCategory : public CUnitCategory {
public:
    CFormulaCategory() : CUnitCategory(FormulaUnits) {
        m_strFromValue = "0";
        m_strToValue = "0";
    }
};
