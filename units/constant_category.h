// Constants under headings: the heading list in the from combo box, the selected heading's
// constants in the to combo box, and the selected constant's value text in the to value edit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "units/category_base.h"

class CConstantCategory : public CCategory {
public:
    CConstantCategory() : CCategory(ConstantList) {}

    std::vector<std::string> m_aHeadings;  // renaming a heading writes here
    // Per heading: position in m_aItems of its first constant, and how many it has.
    std::vector<uint16_t> m_aGroupStart;
    std::vector<uint16_t> m_aGroupCount;

    // Headings in 1001, the selected heading's constants in 1002, the selected value in 1004.
    void FillControls(CComboBox& fromUnit, CEdit& fromValue, CComboBox& toUnit, CEdit& toValue);
    // Takes a heading (the from side) or constant name (the to side) typed into its combo box.
    void RenameItem(Side side, CComboBox& fromUnit, CComboBox& toUnit);
    // Stores a value typed into 1004 for the selected constant, unevaluated.
    void SetValueText(const std::string& text);

private:
    int32_t SelectedItem() const;  // position in m_aItems of the selected constant
};
