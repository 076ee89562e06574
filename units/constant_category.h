// Constants under headings: the heading names, and per heading the run of its constants in
// m_items with their value texts in m_values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "units/category_base.h"

class ConstantCategory : public Category {
public:
    ConstantCategory() : Category(ConstantList) {}

    std::vector<std::string> m_headings;   // renaming a heading writes here
    // Per heading: position in m_items of its first constant, and how many it has.
    std::vector<uint16_t> m_groupStart;
    std::vector<uint16_t> m_groupCount;
    // Per constant of m_items: its full value while its value text in m_values is the
    // catalogue's own; none for an ERROR text or a typed one.
    std::vector<std::optional<double>> m_fullValues;

    // The names of the constants under heading `heading`, in order; none for no such heading.
    std::vector<std::string> ConstantNames(int32_t heading) const;
    // The same as shown (ShownItem).
    std::vector<std::string> ShownConstantNames(int32_t heading) const;
    // Heading h's name as shown, and the user's name for it, shown as typed from now on.
    std::string ShownHeading(size_t h) const { return Shown(m_headings[h], m_typedHeadings, h); }
    void SetTypedHeading(size_t h, std::string name);
    // Position in m_items of constant `line` under heading `heading`, or -1.
    int32_t ItemOf(int32_t heading, int32_t line) const;
    // Stores a value typed for constant `item` of m_items, unevaluated; nothing for no such item.
    void SetValueText(int32_t item, const std::string& text);
    // What the browser shows for constant `item`: its full value with `digits` significant digits,
    // or its value text when it has no full value.
    std::string ShownValue(int32_t item, int digits) const;

private:
    std::vector<bool> m_typedHeadings;
};
