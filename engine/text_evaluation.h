// Evaluation to text, the service every tool that needs a number from a text shares: the "%g"
// text of a result, or "ERROR %d" when the engine's error flag is set, and a quiet form for the
// conversions that run at every keystroke.
#pragma once

#include <string>

class Engine;

// How a quiet evaluation ended.
enum class EvalOutcome {
    Number,       // text is the "%g" result, value the full one
    EngineError,  // the engine error flag is set: text is "ERROR %d"
    Unevaluable,  // no parse, or an engine message: no number; why holds the message
};

struct QuietResult {
    EvalOutcome outcome = EvalOutcome::Unevaluable;
    std::string text;
    double value = 0;
    std::string why;
};

// Evaluates text with engine: the "%g" text of the result with `digits` significant digits, or
// "ERROR %d" when the engine reports an error (value is then left alone).
std::string EvalToString(Engine& engine, const std::string& text, double* value = nullptr, int digits = 6);
// The same without any message box.
QuietResult EvalQuietly(Engine& engine, const std::string& text, int digits = 6);
