// Converting by unit factors and by the target unit's formula list. Every step evaluates quietly,
// so a half-typed value ("2*") gives no number and no box.
#include "units/converter.h"

#include "engine/engine.h"
#include "engine/number_format.h"
#include "engine/text_evaluation.h"

namespace {

// Only a text with a digit somewhere is worth evaluating; 'pi' alone or '' is not.
bool ContainsDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

Conversion Unchanged(const std::string& text) {
    Conversion conversion;
    conversion.text = text;
    conversion.stores = true;
    return conversion;
}

// x units of A are x * factor(A) / factor(B) units of B. Each step hands on the full value of the
// last, so only the result is cut to its digits; the first failing step decides what is shown. A
// step that yields no number empties the target and leaves its stored text alone, as a source
// without a digit does.
Conversion ConvertByFactor(Engine& engine, const UnitCategory& category, int32_t source, int32_t target,
                           const std::string& sourceText, int digits) {
    Conversion conversion;
    if (!ContainsDigit(sourceText)) return conversion;
    const std::string* steps[] = {&sourceText, &category.m_values[static_cast<size_t>(source)],
                                  &category.m_values[static_cast<size_t>(target)]};
    std::string expression;  // X*A/B
    QuietResult step;
    for (size_t i = 0; i < 3; ++i) {
        step = EvalQuietly(engine, *steps[i]);
        if (step.outcome != EvalOutcome::Number) break;
        if (i > 0) expression += i == 1 ? "*" : "/";
        expression += FullValueText(engine, step.value);
    }
    if (step.outcome == EvalOutcome::Number) step = EvalQuietly(engine, expression, digits);
    if (step.outcome == EvalOutcome::Unevaluable) {
        conversion.why = step.why;
        return conversion;
    }
    conversion.text = step.text;
    conversion.stores = true;
    conversion.hasValue = step.outcome == EvalOutcome::Number;
    conversion.value = step.value;
    return conversion;
}

// The target unit's formula list holds one piece per source position, "k:formula," with "#"
// standing for the source text, which goes in bracketed so that a typed expression converts as a
// whole ('2+3' Celsius is 5 Celsius). No number stores the empty text.
Conversion ConvertByFormula(Engine& engine, const UnitCategory& category, int32_t source, int32_t target,
                            const std::string& sourceText, int digits) {
    const std::string& list = category.m_values[static_cast<size_t>(target)];
    const std::string key = FormatD(source + 1) + ":";
    const std::string::size_type keyAt = list.find(key);
    const std::string::size_type comma = keyAt == std::string::npos ? keyAt : list.find(',', keyAt + key.size());
    std::string formula;
    std::string::size_type hash = std::string::npos;
    if (comma != std::string::npos) {
        formula = list.substr(keyAt + key.size(), comma - keyAt - key.size());
        hash = formula.find('#');
    }
    Conversion conversion;
    if (hash == std::string::npos) {
        conversion.text = kFormulaNotFoundText;
        return conversion;
    }
    conversion.stores = true;
    if (!ContainsDigit(sourceText)) return conversion;
    QuietResult outcome =
        EvalQuietly(engine, formula.substr(0, hash) + "(" + sourceText + ")" + formula.substr(hash + 1), digits);
    if (outcome.outcome == EvalOutcome::Unevaluable) {
        conversion.why = outcome.why;
        return conversion;
    }
    conversion.text = outcome.text;
    conversion.hasValue = outcome.outcome == EvalOutcome::Number;
    conversion.value = outcome.value;
    return conversion;
}

}  // namespace

std::string ValueLine(std::string_view text) {
    std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    return std::string(line.substr(0, kValueLineLimit));
}

Conversion ConvertValue(Engine& engine, const UnitCategory& category, int32_t source, int32_t target,
                   const std::string& text, Occasion occasion, int digits) {
    if (occasion == Occasion::Typed) {
        if (text.size() > kValueLineLimit || text.find_first_of("\r\n") != std::string::npos)
            return ConvertValue(engine, category, source, target, ValueLine(text), occasion, digits);
        if (source == target) return Unchanged(text);
        if (text.empty()) return {};  // the target is emptied too, but keeps its stored text
    }
    if (!category.HasUnit(source) || !category.HasUnit(target)) return Unchanged(text);
    if (category.m_kind == FactorUnits) return ConvertByFactor(engine, category, source, target, text, digits);
    return ConvertByFormula(engine, category, source, target, text, digits);
}

const char* StartValue(const UnitCategory& category) { return category.m_kind == FormulaUnits ? "0" : "1"; }
