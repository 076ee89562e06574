// EvalToString and its quiet form.
#include "engine/text_evaluation.h"

#include "engine/engine.h"
#include "engine/number_format.h"

// The engine's error flag is read right after the run and outranks the number, so on failure the
// caller's *value keeps what it held.
std::string EvalToString(Engine& engine, const std::string& text, double* value, int digits) {
    double result = engine.EvalText(text);
    int error = engine.GetEngineError();
    if (error != 0) return "ERROR " + FormatD(error);
    if (value != nullptr) *value = result;
    return FormatG(result, digits);
}

QuietResult EvalQuietly(Engine& engine, const std::string& text, int digits) {
    QuietEvaluation evaluation = engine.EvalTextQuietly(text);
    QuietResult result;
    int error = engine.GetEngineError();
    // Tested before evaluated: a text that raised the flag and also gave no number ends as
    // EngineError, and its message is dropped.
    if (error != 0) {
        result.outcome = EvalOutcome::EngineError;
        result.text = "ERROR " + FormatD(error);
    } else if (!evaluation.evaluated) {
        result.outcome = EvalOutcome::Unevaluable;
        // Here text stays empty and value stays 0.
        result.why = std::move(evaluation.message);
    } else {
        result.outcome = EvalOutcome::Number;
        result.text = FormatG(evaluation.value, digits);
        result.value = evaluation.value;
    }
    return result;
}
