// The three category classes: constants under headings, units by factor and units by formula.
// Each knows how to show itself in the units panel's controls and how to take the user's edits;
// conversion works on expression texts; a factor conversion hands its numbers on with all their
// digits and shows only the result as "%g" text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "units/category.h"

// Shown in place of a result when a formula list has no usable piece for the source unit.
inline constexpr const char* kFormulaNotFoundText = "ERROR: not found";

class CConstantCategory : public CCategory {
public:
    CConstantCategory() { m_nKind = ConstantList; }

    // Per heading: position in m_aItems of its first constant, and how many it has.
    std::vector<uint16_t> m_aGroupStart;
    std::vector<uint16_t> m_aGroupCount;

    // Headings in 1001, the selected heading's constants in 1002, the selected value in 1004.
    void FillControls(CComboBox& fromUnit, CEdit& fromValue, CComboBox& toUnit, CEdit& toValue);
    // Takes a heading (side 0) or constant name (side 1) typed into its combo box field.
    void RenameItem(int side, CComboBox& fromUnit, CComboBox& toUnit);
    // Stores a value typed into 1004 for the selected constant, unevaluated.
    void SetValueText(const std::string& text);

private:
    int32_t SelectedItem() const;  // position in m_aItems of the selected constant
};

class CUnitCategory : public CCategory {
public:
    CUnitCategory() { m_nKind = FactorUnits; }

    std::string m_strFromValue = "1";  // edit 1003
    std::string m_strToValue = "1";    // edit 1004
    // Why the last conversion gave no number: the engine message it held back instead of a box.
    // Empty when it gave one (or an "ERROR" text, or had no digit to work on).
    std::string m_strEvalFailure;

    void FillControls(CComboBox& fromUnit, CEdit& fromValue, CComboBox& toUnit, CEdit& toValue);
    void RenameUnit(int side, CComboBox& fromUnit, CComboBox& toUnit);
    // The user changed edit 1003 (side 0) or 1004 (side 1) to text.
    void OnValueEdited(int side, CEdit& fromEdit, CEdit& toEdit, const std::string& text);
    // direction 1: from side to to side; 0: the other way. The guard index equals the direction.
    void ConvertByFactor(int direction, CEdit& targetEdit);
    void ConvertByFormula(int direction, CEdit& targetEdit);

    bool HasUnit(int32_t position) const;

private:
    // A category without units (or a selection that names none) has nothing to convert by:
    // the source text goes across unchanged, as between two equal units.
    bool MirrorWithoutUnits(int direction, CEdit& targetEdit);
    void StoreTarget(int direction, const std::string& text);
};

class CFormulaCategory : public CUnitCategory {
public:
    CFormulaCategory() {
        m_nKind = FormulaUnits;
        m_strFromValue = "0";
        m_strToValue = "0";
    }
};
