// Showing a category in the units panel, taking renames and typed values, and the two ways of
// converting a value: by unit factors and by the target unit's formula list.
#include "units/categories.h"

#include <string_view>

#include "engine/engine.h"
#include "engine/number_format.h"

namespace {

// Only a text with a digit somewhere is worth evaluating; 'pi' alone or '' is not.
bool ContainsDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

int Length(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

// --- constants ---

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

void CConstantCategory::RenameItem(int side, CComboBox& fromUnit, CComboBox& toUnit) {
    CComboBox& combo = side == 0 ? fromUnit : toUnit;
    int32_t line = side == 0 ? m_nFrom : m_nTo;
    std::string* stored = nullptr;
    if (side == 0) {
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

// --- units ---

bool CUnitCategory::HasUnit(int32_t position) const {
    return position >= 0 && static_cast<size_t>(position) < m_aItems.size() &&
           static_cast<size_t>(position) < m_aValues.size() && static_cast<size_t>(position) < m_aFromExprs.size();
}

void CUnitCategory::FillControls(CComboBox& fromUnit, CEdit& fromValue, CComboBox& toUnit, CEdit& toValue) {
    fromUnit.ResetContent();
    toUnit.ResetContent();
    for (const std::string& name : m_aItems) {
        fromUnit.AddString(name);
        toUnit.AddString(name);
    }
    fromUnit.SetCurSel(m_nFrom);
    toUnit.SetCurSel(m_nTo);

    // The stored texts as they were left; no conversion runs.
    SetChangeGuard(kGuardFromValue);
    fromValue.SetWindowText(m_strFromValue);
    SetChangeGuard(kGuardToValue);
    toValue.SetWindowText(m_strToValue);

    fromValue.ShowWindow(true);
}

void CUnitCategory::RenameUnit(int side, CComboBox& fromUnit, CComboBox& toUnit) {
    int32_t i = side == 0 ? m_nFrom : m_nTo;
    if (!HasUnit(i)) return;  // no units: nothing to rename, the field keeps what was typed
    CComboBox& typedInto = side == 0 ? fromUnit : toUnit;
    std::string text = typedInto.GetWindowTextBuffer();
    m_aItems[static_cast<size_t>(i)] = text;
    // Rebuilding the line selects the whole field; the caret goes back where the typing left it.
    int caretStart = 0, caretEnd = 0;
    typedInto.GetEditSel(caretStart, caretEnd);

    // Both lists show the same units; a list keeps its own selection unless it shows this unit.
    // The other list's field, when it shows the unit too, gets its caret after the last character.
    bool same = m_nFrom == m_nTo;
    for (int list = 0; list < 2; ++list) {
        CComboBox& combo = list == 0 ? fromUnit : toUnit;
        combo.DeleteString(i);
        combo.InsertString(i, text);
        if (list != side && !same) continue;
        combo.SetCurSel(i);
        if (list == side)
            combo.SetEditSel(caretStart, caretEnd);
        else
            combo.SetEditSel(Length(text), Length(text));
    }
}

void CUnitCategory::OnValueEdited(int side, CEdit& fromEdit, CEdit& toEdit, const std::string& text) {
    bool sameUnit = m_nFrom == m_nTo;
    if (side == 0 || sameUnit) m_strFromValue = text;
    if (side == 1 || sameUnit) m_strToValue = text;

    if (sameUnit || text.empty()) {
        // Copied across unevaluated; with different units an emptied side keeps the other's
        // stored text although its edit is emptied too.
        if (side == 0) {
            SetChangeGuard(kGuardToValue);
            toEdit.SetWindowText(text);
        } else {
            SetChangeGuard(kGuardFromValue);
            fromEdit.SetWindowText(text);
        }
        return;
    }

    int direction = side == 0 ? 1 : 0;
    CEdit& target = side == 0 ? toEdit : fromEdit;
    if (m_nKind == FactorUnits)
        ConvertByFactor(direction, target);
    else
        ConvertByFormula(direction, target);
}

void CUnitCategory::StoreTarget(int direction, const std::string& text) {
    if (direction == 1)
        m_strToValue = text;
    else
        m_strFromValue = text;
}

bool CUnitCategory::MirrorWithoutUnits(int direction, CEdit& targetEdit) {
    if (HasUnit(m_nFrom) && HasUnit(m_nTo)) return false;
    std::string text = direction == 1 ? m_strFromValue : m_strToValue;
    StoreTarget(direction, text);
    SetChangeGuard(direction);
    targetEdit.SetWindowText(text);
    return true;
}

// x units of A are x * factor(A) / factor(B) units of B; each step goes on as its "%g" text and
// the first failing evaluation is what the user sees.
void CUnitCategory::ConvertByFactor(int direction, CEdit& targetEdit) {
    if (MirrorWithoutUnits(direction, targetEdit)) return;
    std::string source = direction == 1 ? m_strFromValue : m_strToValue;
    std::string result;
    if (ContainsDigit(source)) {
        const std::string& fromFactor = m_aFromExprs[static_cast<size_t>(m_nFrom)];
        const std::string& toFactor = m_aValues[static_cast<size_t>(m_nTo)];
        const std::string& first = direction == 1 ? fromFactor : toFactor;
        const std::string& second = direction == 1 ? toFactor : fromFactor;
        auto step = [&result](const std::string& text, std::string& out) {
            out = result = EvalToString(text);
            return GetEngineError() == 0;
        };
        std::string x, a, b;
        if (step(source, x) && step(first, a) && step(second, b)) result = EvalToString(x + "*" + a + "/" + b);
        StoreTarget(direction, result);
    }
    SetChangeGuard(direction);
    targetEdit.SetWindowText(result);
}

// The target unit's formula list holds one piece per source position, "k:formula," with "#"
// standing for the source text, which goes in exactly as typed.
void CUnitCategory::ConvertByFormula(int direction, CEdit& targetEdit) {
    if (MirrorWithoutUnits(direction, targetEdit)) return;
    const std::string& list = m_aValues[static_cast<size_t>(direction == 1 ? m_nTo : m_nFrom)];
    int32_t keyPosition = (direction == 1 ? m_nFrom : m_nTo) + 1;
    std::string source = direction == 1 ? m_strFromValue : m_strToValue;

    std::string key = FormatD(keyPosition) + ":";
    std::string::size_type keyAt = list.find(key);
    std::string::size_type comma = keyAt == std::string::npos ? keyAt : list.find(',', keyAt + key.size());
    std::string formula;
    std::string::size_type hash = std::string::npos;
    if (comma != std::string::npos) {
        formula = list.substr(keyAt + key.size(), comma - keyAt - key.size());
        hash = formula.find('#');
    }
    if (hash == std::string::npos) {
        SetChangeGuard(direction);
        targetEdit.SetWindowText(kFormulaNotFoundText);
        return;
    }

    std::string result;
    if (ContainsDigit(source)) result = EvalToString(formula.substr(0, hash) + source + formula.substr(hash + 1));
    SetChangeGuard(direction);
    targetEdit.SetWindowText(result);
    StoreTarget(direction, result);
}
