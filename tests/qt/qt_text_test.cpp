// Texts and positions between the program's form ("\r\n", UTF-8 bytes) and Qt's.
#include "app/qt/qt_text.h"

#include <gtest/gtest.h>

namespace {

// portPos counts bytes of the UTF-8 text, while qtPos counts UTF-16 units of Qt's text, where a
// multi-line break is one character. The end of "ab\r\ncd" is therefore 6 on one side and 5 on the
// other.
struct PosCase {
    const char* tag;
    const char* portText;
    bool multiLine;
    int portPos;
    int qtPos;
};

constexpr PosCase kPositions[] = {
    {"start", "ab\r\ncd", true, 0, 0},
    {"before_break", "ab\r\ncd", true, 2, 2},
    {"inside_break_counts_after_it", "ab\r\ncd", true, 3, 3},
    {"after_break", "ab\r\ncd", true, 4, 3},
    {"end", "ab\r\ncd", true, 6, 5},
    {"beyond_end_clamps", "ab", false, 9, 2},
    {"negative_clamps", "ab", false, -3, 0},
    {"two_byte_character", "\xc2\xb5m", false, 2, 1},
    {"single_line_keeps_cr", "a\r\nb", false, 3, 3},
};

TEST(QtText, PositionsMapBothWays) {
    for (const PosCase& c : kPositions) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(QtPosFromPort(c.portText, c.portPos, c.multiLine), c.qtPos);
        // The way back is checked only where it is unique. Clamped positions are lost, and 3 and 4
        // in "ab\r\ncd" both map to 3, which comes back as 4.
        bool exact = c.portPos >= 0 && c.portPos <= static_cast<int>(std::string(c.portText).size()) &&
                     std::string(c.tag) != "inside_break_counts_after_it";
        if (exact) {
            EXPECT_EQ(PortPosFromQt(ToQtText(c.portText, c.multiLine), c.qtPos, c.multiLine), c.portPos);
        }
    }
}

TEST(QtText, MultiLineTextsRoundTrip) {
    const char* texts[] = {"", "a=2+2\r\nb=3\r\na*b", "x\r\n", "\r\n\r\n", "\xc2\xb5m=1e-6\r\n"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ(FromQtText(ToQtText(t, true), true), t);
    }
    // A round trip would also pass if neither function changed anything, so each direction is
    // pinned separately.
    EXPECT_EQ(ToQtText("a\r\nb", true), QStringLiteral("a\nb"));
    EXPECT_EQ(FromQtText(QStringLiteral("a\nb"), true), "a\r\nb");
}

}  // namespace
