// Showing a unit category in the units panel, taking renames and typed values, and the two ways
// of converting a value: by unit factors and by the target unit's formula list.
#include "units/unit_category.h"

#include <string_view>

#include "engine/engine.h"
#include "engine/number_format.h"

namespace {

// Only a text with a digit somewhere is worth evaluating; 'pi' alone or '' is not.
bool ContainsDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

int Length(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

bool CUnitCategory::HasUnit(int32_t position) const {
    return position >= 0 && static_cast<size_t>(position) < m_aItems.size() &&
           static_cast<size_t>(position) < m_aValues.size();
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

void CUnitCategory::RenameUnit(Side side, CComboBox& fromUnit, CComboBox& toUnit) {
    int32_t i = side == Side::From ? m_nFrom : m_nTo;
    if (!HasUnit(i)) return;  // no units: nothing to rename, the field keeps what was typed
    CComboBox& typedInto = side == Side::From ? fromUnit : toUnit;
    std::string text = typedInto.GetWindowTextBuffer();
    m_aItems[static_cast<size_t>(i)] = text;
    // Rebuilding the line selects the whole field; the caret goes back where the typing left it.
    int caretStart = 0, caretEnd = 0;
    typedInto.GetEditSel(caretStart, caretEnd);

    // Both lists show the same units; a list keeps its own selection unless it shows this unit.
    // The other list's field, when it shows the unit too, gets its caret after the last character.
    bool same = m_nFrom == m_nTo;
    for (Side list : {Side::From, Side::To}) {
        CComboBox& combo = list == Side::From ? fromUnit : toUnit;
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

void CUnitCategory::OnValueEdited(Engine& engine, Side edited, CEdit& fromEdit, CEdit& toEdit, const std::string& text) {
    m_strEvalFailure.clear();
    bool sameUnit = m_nFrom == m_nTo;
    if (edited == Side::From || sameUnit) m_strFromValue = text;
    if (edited == Side::To || sameUnit) m_strToValue = text;

    const Side target = OtherSide(edited);
    CEdit& targetEdit = target == Side::From ? fromEdit : toEdit;
    if (sameUnit || text.empty()) {
        // Copied across unevaluated; with different units an emptied side keeps the other's
        // stored text although its edit is emptied too.
        SetChangeGuard(ValueGuard(target));
        targetEdit.SetWindowText(text);
        return;
    }

    if (m_nKind == FactorUnits)
        ConvertByFactor(engine, target, targetEdit);
    else
        ConvertByFormula(engine, target, targetEdit);
}

void CUnitCategory::StoreValue(Side side, const std::string& text) {
    if (side == Side::To)
        m_strToValue = text;
    else
        m_strFromValue = text;
}

bool CUnitCategory::MirrorWithoutUnits(Side target, CEdit& targetEdit) {
    if (HasUnit(m_nFrom) && HasUnit(m_nTo)) return false;
    std::string text = StoredValue(OtherSide(target));
    StoreValue(target, text);
    SetChangeGuard(ValueGuard(target));
    targetEdit.SetWindowText(text);
    return true;
}

// x units of A are x * factor(A) / factor(B) units of B. Each step hands on the full value of
// the last, so only the result is cut to six digits; the first failing step decides what is shown.
// A live conversion never stops the user with a box: a step that yields no number empties the
// target and leaves its stored text alone, as a source without a digit does.
void CUnitCategory::ConvertByFactor(Engine& engine, Side target, CEdit& targetEdit) {
    m_strEvalFailure.clear();
    if (MirrorWithoutUnits(target, targetEdit)) return;
    std::string source = StoredValue(OtherSide(target));
    std::string result;
    if (ContainsDigit(source)) {
        const std::string& fromFactor = m_aValues[static_cast<size_t>(m_nFrom)];
        const std::string& toFactor = m_aValues[static_cast<size_t>(m_nTo)];
        const std::string* steps[] = {&source, target == Side::To ? &fromFactor : &toFactor,
                                      target == Side::To ? &toFactor : &fromFactor};
        std::string expression;  // X*A/B
        QuietResult step;
        for (size_t i = 0; i < 3; ++i) {
            step = EvalQuietly(engine, *steps[i]);
            if (step.outcome != EvalOutcome::Number) break;
            if (i > 0) expression += i == 1 ? "*" : "/";
            expression += FullValueText(engine, step.value);
        }
        if (step.outcome == EvalOutcome::Number) step = EvalQuietly(engine, expression);
        if (step.outcome == EvalOutcome::Unevaluable) {
            m_strEvalFailure = step.why;
        } else {
            result = step.text;
            StoreValue(target, result);
        }
    }
    SetChangeGuard(ValueGuard(target));
    targetEdit.SetWindowText(result);
}

// The target unit's formula list holds one piece per source position, "k:formula," with "#"
// standing for the source text, which goes in bracketed so that a typed expression converts as a
// whole ('2+3' Celsius is 5 Celsius).
void CUnitCategory::ConvertByFormula(Engine& engine, Side target, CEdit& targetEdit) {
    m_strEvalFailure.clear();
    if (MirrorWithoutUnits(target, targetEdit)) return;
    const std::string& list = m_aValues[static_cast<size_t>(target == Side::To ? m_nTo : m_nFrom)];
    int32_t keyPosition = (target == Side::To ? m_nFrom : m_nTo) + 1;
    std::string source = StoredValue(OtherSide(target));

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
        SetChangeGuard(ValueGuard(target));
        targetEdit.SetWindowText(kFormulaNotFoundText);
        return;
    }

    // No number stores the empty text, as a source without a digit does.
    std::string result;
    if (ContainsDigit(source)) {
        QuietResult outcome =
            EvalQuietly(engine, formula.substr(0, hash) + "(" + source + ")" + formula.substr(hash + 1));
        if (outcome.outcome == EvalOutcome::Unevaluable)
            m_strEvalFailure = outcome.why;
        else
            result = outcome.text;
    }
    SetChangeGuard(ValueGuard(target));
    targetEdit.SetWindowText(result);
    StoreValue(target, result);
}
