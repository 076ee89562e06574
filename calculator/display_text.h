// What the display's change handler needs to know about the display's text: where the characters
// that the mode refuses stand, whether an "=" is there, whether a hex run is too long. It follows
// the text change by change, so a key costs the same in a long display as in a short one.
#pragma once

#include <string_view>
#include <vector>

#include "calculator/number_modes.h"
#include "platform/controls.h"

class DisplayText {
public:
    // Brings the summary up to the edit's current text; called for every change of it, the
    // calculator's own writes included. A change it cannot follow makes it read the whole text.
    void Update(const EditControl& edit, CalcMode mode);
    // Integer modes: positions of the characters the mode does not accept, first to last.
    const std::vector<int>& Refused() const { return m_refused; }
    bool HasEquals() const { return !m_equals.empty(); }
    // Hex modes: the text holds more than 8 hex digits in a row. Reads the whole text only when
    // the changes since the last look leave it open.
    bool HasOverlongHexRun(const EditControl& edit);

private:
    enum class Kind { Decimal, Hex, Binary };
    enum class HexRuns { Unknown, Fine, Overlong };
    static Kind KindOf(CalcMode mode);
    void Rebuild(const EditControl& edit, Kind kind, unsigned serial);
    void Apply(const EditControl& edit, const TextChange& change);
    // Characters start to end of the text gave way to `inserted`: the tracked positions follow.
    void Track(int start, int end, std::string_view inserted);

    bool m_valid = false;
    Kind m_kind = Kind::Decimal;
    unsigned m_serial = 0;
    int m_length = 0;
    std::vector<int> m_refused;   // sorted
    std::vector<int> m_equals;    // sorted
    HexRuns m_hexRuns = HexRuns::Unknown;
};
