// The base of every category object: its kind, its two selections, its four lists of texts,
// and the two services the units panel and the calculator share: EvalToString and the five
// one-shot change guards of the edits the program writes itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum CategoryKind : int32_t {
    ConstantList = 0,
    FactorUnits = 1,
    FormulaUnits = 2,
};

// Change-guard indexes, one per guarded edit.
enum ChangeGuard : int {
    kGuardFromValue = 0,   // 1003
    kGuardToValue = 1,     // 1004
    kGuardDisplay = 2,     // 1100
    kGuardOperand = 3,     // 1102
    kGuardMemory = 4,      // 1101
};
inline constexpr int kChangeGuardCount = 5;

// How a quiet evaluation of the live conversion ended.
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

// No virtual operations: callers switch on m_nKind (or the kind kept in the category table),
// and each object is deleted as its own class.
class CCategory {
public:
    int32_t m_nKind = ConstantList;
    unsigned char m_bChangeGuards[kChangeGuardCount] = {};
    int32_t m_nFrom = 0;
    int32_t m_nTo = 0;
    std::vector<std::string> m_aHeadings;
    std::vector<std::string> m_aItems;
    std::vector<std::string> m_aFromExprs;
    std::vector<std::string> m_aValues;

    // -1 leaves that side unchanged.
    void SetSelection(int32_t from, int32_t to);
    void SetChangeGuard(int index);
    bool TestAndClearChangeGuard(int index);
    // Evaluates text with the engine: the "%g" text of the result, or "ERROR %d" when the engine
    // reports an error (value is then left alone). Reads no state of the object.
    static std::string EvalToString(const std::string& text, double* value = nullptr);
    // The same without any message box, for conversions that run at every keystroke.
    static QuietResult EvalQuietly(const std::string& text);
    // A result handed on to the next evaluation with all its digits: the shortest text, laid out
    // as "%g" does, that the engine reads back as value; the "%g" text itself when six digits
    // hold the value. A non-finite value goes on as the out-of-range value with its sign,
    // since "inf" would read back as a name.
    static std::string FullValueText(double value);

protected:
    CCategory() = default;
    ~CCategory() = default;
};
