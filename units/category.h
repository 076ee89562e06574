// The base of every category object: its kind, its two selections, its four lists of texts,
// and the two services the units panel and the calculator share: EvalToString and the five
// one-shot change guards of the edits the program writes itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Engine;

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
    // Evaluates text with engine: the "%g" text of the result, or "ERROR %d" when the engine
    // reports an error (value is then left alone). Reads no state of the object.
    static std::string EvalToString(Engine& engine, const std::string& text, double* value = nullptr);

protected:
    CCategory() = default;
    ~CCategory() = default;
};
