// Selections and the evaluation services of the category base: EvalToString and its quiet form for
// the live conversion.
#include "units/category_base.h"

#include "engine/engine.h"
#include "engine/number_format.h"
#include "resources/translate.h"

std::string CCategory::Shown(const std::string& name, const std::vector<bool>& typed, size_t i) const {
    if (!m_translated || (i < typed.size() && typed[i])) return name;
    return TrName(name);
}

std::string CCategory::ShownItem(size_t i) const { return Shown(m_aItems[i], m_typedItems, i); }

void CCategory::SetTypedItem(size_t i, std::string name) {
    if (m_typedItems.size() <= i) m_typedItems.resize(m_aItems.size() > i ? m_aItems.size() : i + 1);
    m_typedItems[i] = true;
    m_aItems[i] = std::move(name);
}

void CCategory::SetSelection(int32_t from, int32_t to) {
    if (from != -1) m_nFrom = from;
    if (to != -1) m_nTo = to;
}

std::string CCategory::EvalToString(Engine& engine, const std::string& text, double* value, int digits) {
    double result = engine.EvalText(text);
    int error = engine.GetEngineError();
    if (error != 0) return "ERROR " + FormatD(error);
    if (value != nullptr) *value = result;
    return FormatG(result, digits);
}

QuietResult CCategory::EvalQuietly(Engine& engine, const std::string& text, int digits) {
    QuietEvaluation evaluation = engine.EvalTextQuietly(text);
    QuietResult result;
    int error = engine.GetEngineError();
    if (error != 0) {
        result.outcome = EvalOutcome::EngineError;
        result.text = "ERROR " + FormatD(error);
    } else if (!evaluation.evaluated) {
        result.outcome = EvalOutcome::Unevaluable;
        result.why = std::move(evaluation.message);
    } else {
        result.outcome = EvalOutcome::Number;
        result.text = FormatG(evaluation.value, digits);
        result.value = evaluation.value;
    }
    return result;
}
