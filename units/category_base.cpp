// Selections and the evaluation services of the category base: EvalToString and its quiet form for
// the live conversion.
#include "units/category_base.h"

#include "engine/engine.h"
#include "engine/number_format.h"

void CCategory::SetSelection(int32_t from, int32_t to) {
    // Values other than -1 go in unchecked, even past the ends of the lists, so code using the
    // selection tests its range first, as ItemOf does.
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
    // The error flag is tested before evaluated, so an evaluation that raises it and also gives no
    // number ends as EngineError, whose text a conversion shows and stores.
    if (error != 0) {
        result.outcome = EvalOutcome::EngineError;
        result.text = "ERROR " + FormatD(error);
    } else if (!evaluation.evaluated) {
        result.outcome = EvalOutcome::Unevaluable;
        result.why = std::move(evaluation.message);
    } else {
        result.outcome = EvalOutcome::Number;
        // Only the text is cut to digits; ConvertByFactor builds its next expression from the full
        // value.
        result.text = FormatG(evaluation.value, digits);
        result.value = evaluation.value;
    }
    return result;
}
