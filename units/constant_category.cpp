// Finding a constant by heading and line, taking a typed value text, and the text shown for one.
#include "units/constant_category.h"

#include "engine/number_format.h"

int32_t ConstantCategory::ItemOf(int32_t heading, int32_t line) const {
    if (heading < 0 || static_cast<size_t>(heading) >= m_aGroupStart.size()) return -1;
    if (line < 0 || line >= m_aGroupCount[static_cast<size_t>(heading)]) return -1;
    return m_aGroupStart[static_cast<size_t>(heading)] + line;
}

// The parser guarantees a group per heading.
std::vector<std::string> ConstantCategory::ConstantNames(int32_t heading) const {
    std::vector<std::string> names;
    if (heading < 0 || static_cast<size_t>(heading) >= m_aGroupStart.size()) return names;
    const size_t start = m_aGroupStart[static_cast<size_t>(heading)];
    const size_t count = m_aGroupCount[static_cast<size_t>(heading)];
    for (size_t i = start; i < start + count && i < m_aItems.size(); ++i) names.push_back(m_aItems[i]);
    return names;
}

std::vector<std::string> ConstantCategory::ShownConstantNames(int32_t heading) const {
    std::vector<std::string> names;
    if (heading < 0 || static_cast<size_t>(heading) >= m_aGroupStart.size()) return names;
    const size_t start = m_aGroupStart[static_cast<size_t>(heading)];
    const size_t count = m_aGroupCount[static_cast<size_t>(heading)];
    for (size_t i = start; i < start + count && i < m_aItems.size(); ++i) names.push_back(ShownItem(i));
    return names;
}

void ConstantCategory::SetTypedHeading(size_t h, std::string name) {
    if (m_typedHeadings.size() <= h) m_typedHeadings.resize(m_aHeadings.size() > h ? m_aHeadings.size() : h + 1);
    m_typedHeadings[h] = true;
    m_aHeadings[h] = std::move(name);
}

void ConstantCategory::SetValueText(int32_t item, const std::string& text) {
    if (item < 0 || static_cast<size_t>(item) >= m_aValues.size()) return;
    m_aValues[static_cast<size_t>(item)] = text;
    if (static_cast<size_t>(item) < m_aFullValues.size()) m_aFullValues[static_cast<size_t>(item)].reset();
}

std::string ConstantCategory::ShownValue(int32_t item, int digits) const {
    const size_t i = static_cast<size_t>(item);
    if (i < m_aFullValues.size() && m_aFullValues[i]) return FormatG(*m_aFullValues[i], digits);
    return m_aValues[i];
}
