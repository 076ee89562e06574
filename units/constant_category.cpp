// Finding a constant by heading and line, taking a typed value text, and the text shown for one.
#include "units/constant_category.h"

#include "engine/number_format.h"

int32_t ConstantCategory::ItemOf(int32_t heading, int32_t line) const {
    if (heading < 0 || static_cast<size_t>(heading) >= m_groupStart.size()) return -1;
    if (line < 0 || line >= m_groupCount[static_cast<size_t>(heading)]) return -1;
    return m_groupStart[static_cast<size_t>(heading)] + line;
}

// The parser guarantees a group per heading.
std::vector<std::string> ConstantCategory::ConstantNames(int32_t heading) const {
    std::vector<std::string> names;
    if (heading < 0 || static_cast<size_t>(heading) >= m_groupStart.size()) return names;
    const size_t start = m_groupStart[static_cast<size_t>(heading)];
    const size_t count = m_groupCount[static_cast<size_t>(heading)];
    // The second bound ends the list early if a group's run reaches past the last item.
    for (size_t i = start; i < start + count && i < m_items.size(); ++i) names.push_back(m_items[i]);
    return names;
}

std::vector<std::string> ConstantCategory::ShownConstantNames(int32_t heading) const {
    std::vector<std::string> names;
    if (heading < 0 || static_cast<size_t>(heading) >= m_groupStart.size()) return names;
    const size_t start = m_groupStart[static_cast<size_t>(heading)];
    const size_t count = m_groupCount[static_cast<size_t>(heading)];
    for (size_t i = start; i < start + count && i < m_items.size(); ++i) names.push_back(ShownItem(i));
    return names;
}

void ConstantCategory::SetTypedHeading(size_t h, std::string name) {
    // The flags stay empty until a first name is typed; resizing adds false ones, so the other
    // headings are still translated. h must already be a heading, as its name is overwritten
    // unchecked.
    if (m_typedHeadings.size() <= h) m_typedHeadings.resize(m_headings.size() > h ? m_headings.size() : h + 1);
    m_typedHeadings[h] = true;
    m_headings[h] = std::move(name);
}

void ConstantCategory::SetValueText(int32_t item, const std::string& text) {
    if (item < 0 || static_cast<size_t>(item) >= m_values.size()) return;
    m_values[static_cast<size_t>(item)] = text;
    // Without this reset ShownValue would go on showing the old number instead of the typed text.
    if (static_cast<size_t>(item) < m_fullValues.size()) m_fullValues[static_cast<size_t>(item)].reset();
}

// The caller must rule out ItemOf's -1 first, since item indexes m_values unchecked.
std::string ConstantCategory::ShownValue(int32_t item, int digits) const {
    const size_t i = static_cast<size_t>(item);
    if (i < m_fullValues.size() && m_fullValues[i]) return FormatG(*m_fullValues[i], digits);
    return m_values[i];
}
