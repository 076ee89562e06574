// Constants under headings: the heading names, and per heading the run of its constants in
// m_aItems with their value texts in m_aValues.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "units/category_base.h"

class CConstantCategory : public CCategory {
public:
    CConstantCategory() : CCategory(ConstantList) {}

    std::vector<std::string> m_aHeadings;  // renaming a heading writes here
    // Per heading: position in m_aItems of its first constant, and how many it has.
    std::vector<uint16_t> m_aGroupStart;
    std::vector<uint16_t> m_aGroupCount;

    // The names of the constants under heading `heading`, in order; none for no such heading.
    std::vector<std::string> ConstantNames(int32_t heading) const;
    // Position in m_aItems of constant `line` under heading `heading`, or -1.
    int32_t ItemOf(int32_t heading, int32_t line) const;
    // Position in m_aItems of the selected constant (heading m_nFrom, line m_nTo), or -1.
    int32_t SelectedItem() const { return ItemOf(m_nFrom, m_nTo); }
    // Stores a value typed for the selected constant, unevaluated.
    void SetValueText(const std::string& text);
};
