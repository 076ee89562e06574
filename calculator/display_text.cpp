// The display's summary, kept up to date from each change: the positions it tracks move with the
// characters before them, and a hex run can only have grown too long where the text changed.
#include "calculator/display_text.h"

#include <algorithm>
#include <string>

#include "calculator/number_modes.h"
#include "engine/byte_set.h"

namespace {

// Characters the integer modes accept while typing, besides line feed and carriage return.
constexpr std::string_view kHexAccepted = "0123456789AaBbCcDdEeFf+-*/=\r\n";
constexpr std::string_view kBinaryAccepted = "01+-*/=\r\n";

constexpr ByteSet kHexAccepts{kHexAccepted};
constexpr ByteSet kBinaryAccepts{kBinaryAccepted};

// The longest run of hex digits a text may hold.
constexpr int kLongestHexRun = 8;

// Characters start to end were replaced by `inserted`: positions inside go, positions after
// move by the difference in length, and the inserted characters that `tracked` picks come in.
template <class Pick>
void Splice(std::vector<int>& positions, int start, int end, std::string_view inserted, Pick tracked) {
    auto first = std::lower_bound(positions.begin(), positions.end(), start);
    auto last = std::lower_bound(first, positions.end(), end);
    const int shift = static_cast<int>(inserted.size()) - (end - start);
    for (auto it = last; it != positions.end(); ++it) *it += shift;
    std::vector<int> added;
    for (size_t i = 0; i < inserted.size(); ++i)
        if (tracked(inserted[i])) added.push_back(start + static_cast<int>(i));
    const auto at = positions.erase(first, last);
    positions.insert(at, added.begin(), added.end());
}

}  // namespace

DisplayText::Kind DisplayText::KindOf(CalcMode mode) {
    if (IsHexMode(mode)) return Kind::Hex;
    return mode == CalcMode::Binary ? Kind::Binary : Kind::Decimal;
}

void DisplayText::Update(const EditControl& edit, CalcMode mode) {
    const Kind kind = KindOf(mode);
    const TextChange change = edit.LastTextChange();
    if (m_valid && kind == m_kind && change.known) {
        const int length = edit.TextLength();
        if (change.serial == m_serial && length == m_length) return;    // seen already
        if (change.serial == m_serial + 1 && m_length - change.removed + change.inserted == length &&
            change.position >= 0 && change.removed >= 0 && change.position + change.removed <= m_length) {
            Apply(edit, change);
            m_serial = change.serial;
            m_length = length;
            return;
        }
    }
    Rebuild(edit, kind, change.serial);
}

void DisplayText::Rebuild(const EditControl& edit, Kind kind, unsigned serial) {
    const std::string text = edit.Text();
    m_valid = true;
    m_kind = kind;
    m_serial = serial;
    m_length = static_cast<int>(text.size());
    m_refused.clear();
    m_equals.clear();
    Track(0, 0, text);
    m_hexRuns = kind == Kind::Hex && ::HasOverlongHexRun(text) ? HexRuns::Overlong : HexRuns::Fine;
}

void DisplayText::Apply(const EditControl& edit, const TextChange& change) {
    const int start = change.position;
    Track(start, start + change.removed, edit.TextRange(start, start + change.inserted));
    if (m_kind != Kind::Hex) return;
    if (m_hexRuns != HexRuns::Fine) {
        m_hexRuns = HexRuns::Unknown;
        return;
    }
    // Runs away from the change are parts of runs of the text before, which were short enough; a
    // run through the change reaches at most kLongestHexRun characters to either side of it.
    const int from = std::max(0, start - kLongestHexRun);
    const std::string around = edit.TextRange(from, start + change.inserted + kLongestHexRun);
    m_hexRuns = ::HasOverlongHexRun(around) ? HexRuns::Overlong : HexRuns::Fine;
}

void DisplayText::Track(int start, int end, std::string_view inserted) {
    Splice(m_equals, start, end, inserted, [](char c) { return c == '='; });
    if (m_kind == Kind::Decimal) return;  // accepts every character
    const ByteSet& accepted = m_kind == Kind::Hex ? kHexAccepts : kBinaryAccepts;
    Splice(m_refused, start, end, inserted, [&](char c) { return !accepted.Contains(c); });
}

bool DisplayText::HasOverlongHexRun(const EditControl& edit) {
    if (m_hexRuns == HexRuns::Unknown)
        m_hexRuns = ::HasOverlongHexRun(edit.Text()) ? HexRuns::Overlong : HexRuns::Fine;
    return m_hexRuns == HexRuns::Overlong;
}
