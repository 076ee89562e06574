// The base of every category object: its kind, its two selections, its lists of texts, and
// EvalToString, the evaluation service every tool that needs a number from a text shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Engine;

// The kinds of the catalogue, one per kind digit of a catalogue text ("1;" to "3;").
enum CategoryKind : int32_t {
    ConstantList = 0,
    FactorUnits = 1,
    FormulaUnits = 2,
};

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

// The two sides of the units panel: the from unit with its value (IDC_FROM_UNIT, IDC_FROM_VALUE)
// and the to unit with its value (IDC_TO_UNIT, IDC_TO_VALUE). A conversion is named by the side it
// writes.
enum class Side { From, To };
inline Side OtherSide(Side side) { return side == Side::From ? Side::To : Side::From; }

// The category objects have no virtual operations besides their destructor: what the units
// panel does with one depends on its kind as the catalogue defines it, and each handler says so
// in one switch on m_nKind, next to the rule it implements.
class CCategory {
public:
    virtual ~CCategory() = default;

    const int32_t m_nKind;
    int32_t m_nFrom = 0;
    int32_t m_nTo = 0;
    std::vector<std::string> m_aItems;   // unit names, or constant names in heading order
    std::vector<std::string> m_aValues;  // unit factors or formula lists, or constant value texts
    // The names are the built-in or the shipped catalogue's, shown in the desktop's language; a
    // name that the user typed over one is shown as typed.
    bool m_translated = false;

    // Item i's name as the window and the command line show it.
    std::string ShownItem(size_t i) const;
    // The user's name for item i, shown as typed from now on.
    void SetTypedItem(size_t i, std::string name);

    // -1 leaves that side unchanged.
    void SetSelection(int32_t from, int32_t to);
    // Evaluates text with engine: the "%g" text of the result with `digits` significant digits,
    // or "ERROR %d" when the engine reports an error (value is then left alone). Reads no state of
    // the object.
    static std::string EvalToString(Engine& engine, const std::string& text, double* value = nullptr, int digits = 6);
    // The same without any message box, for conversions that run at every keystroke.
    static QuietResult EvalQuietly(Engine& engine, const std::string& text, int digits = 6);

protected:
    explicit CCategory(int32_t kind) : m_nKind(kind) {}
    // name, translated when the category's names are the catalogue's and this one was not typed.
    std::string Shown(const std::string& name, const std::vector<bool>& typed, size_t i) const;

private:
    std::vector<bool> m_typedItems;  // per item, once one is typed
};
