// Showing a constant list in the units panel and taking renames and typed value texts.
#include "units/constant_category.h"

int32_t CConstantCategory::SelectedItem() const {
    if (m_nFrom < 0 || static_cast<size_t>(m_nFrom) >= m_aGroupStart.size()) return -1;
    if (m_nTo < 0 || m_nTo >= m_aGroupCount[static_cast<size_t>(m_nFrom)]) return -1;
    return m_aGroupStart[static_cast<size_t>(m_nFrom)] + m_nTo;
}

void CConstantCategory::FillControls(CComboBox& fromUnit, CEdit& fromValue, CComboBox& toUnit, CEdit& toValue) {
    fromUnit.ResetContent();
    for (const std::string& heading : m_aHeadings) fromUnit.AddString(heading);
    fromUnit.SetCurSel(m_nFrom);

    // The parser guarantees a group per heading; a selection outside them shows no constants.
    toUnit.ResetContent();
    if (m_nFrom >= 0 && static_cast<size_t>(m_nFrom) < m_aGroupStart.size()) {
        size_t start = m_aGroupStart[static_cast<size_t>(m_nFrom)];
        size_t count = m_aGroupCount[static_cast<size_t>(m_nFrom)];
        for (size_t i = start; i < start + count && i < m_aItems.size(); ++i) toUnit.AddString(m_aItems[i]);
    }
    toUnit.SetCurSel(m_nTo);

    int32_t item = SelectedItem();
    SetChangeGuard(kGuardToValue);
    toValue.SetWindowText(item >= 0 ? m_aValues[static_cast<size_t>(item)] : std::string());

    fromValue.ShowWindow(false);
    fromUnit.ShowWindow(true);
    toUnit.ShowWindow(true);
    toValue.ShowWindow(true);
}

void CConstantCategory::RenameItem(Side side, CComboBox& fromUnit, CComboBox& toUnit) {
    CComboBox& combo = side == Side::From ? fromUnit : toUnit;
    int32_t line = side == Side::From ? m_nFrom : m_nTo;
    std::string* stored = nullptr;
    if (side == Side::From) {
        if (m_nFrom >= 0 && static_cast<size_t>(m_nFrom) < m_aHeadings.size())
            stored = &m_aHeadings[static_cast<size_t>(m_nFrom)];
    } else {
        int32_t item = SelectedItem();
        if (item >= 0) stored = &m_aItems[static_cast<size_t>(item)];
    }
    if (stored == nullptr) return;

    std::string text = combo.GetWindowTextBuffer();
    if (text == *stored) return;
    *stored = text;
    // Rebuilding the line selects the whole field; the caret goes back where the typing left it.
    int caretStart = 0, caretEnd = 0;
    combo.GetEditSel(caretStart, caretEnd);
    combo.DeleteString(line);
    combo.InsertString(line, text);
    combo.SetCurSel(line);
    combo.SetEditSel(caretStart, caretEnd);
}

void CConstantCategory::SetValueText(const std::string& text) {
    int32_t item = SelectedItem();
    if (item >= 0) m_aValues[static_cast<size_t>(item)] = text;
}
