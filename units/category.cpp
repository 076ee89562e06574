// Selections, change guards and EvalToString of the category base.
#include "units/category.h"

#include "engine/engine.h"
#include "engine/number_format.h"

void CCategory::SetSelection(int32_t from, int32_t to) {
    if (from != -1) m_nFrom = from;
    if (to != -1) m_nTo = to;
}

void CCategory::SetChangeGuard(int index) {
    // An index outside 0 to 4 is ignored. The guard is a flag, not a counter, so two sets before a
    // test still cover one change.
    if (index >= 0 && index < kChangeGuardCount) m_bChangeGuards[index] = 1;
}

bool CCategory::TestAndClearChangeGuard(int index) {
    if (index < 0 || index >= kChangeGuardCount) return false;
    bool wasSet = m_bChangeGuards[index] != 0;
    // Reading clears the guard, so a second test without a new set returns false.
    m_bChangeGuards[index] = 0;
    return wasSet;
}

std::string CCategory::EvalToString(Engine& engine, const std::string& text, double* value) {
    double result = engine.EvalText(text);
    int error = engine.GetEngineError();
    if (error != 0) return "ERROR " + FormatD(error);
    if (value != nullptr) *value = result;
    return FormatG(result);
}
