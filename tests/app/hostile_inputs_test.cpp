// Hostile input through the whole dialog on the in-memory host, the way the window delivers it:
// each row types or pastes something nasty into one of the three tools and names what it must
// end in. Afterwards every change guard is clear and the dialog still converts, evaluates and
// calculates. Hostile data files (FIFO, /dev/zero, oversized, a folder) are rows of
// hostile_data_file_test.cpp, which needs a program of its own for its counting heap; a settings
// store holding garbage is a case of tests/qt/qt_host_test.cpp, where the store is read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "engine/engine_state.h"
#include "platform/memory_host.h"

namespace {

using namespace std::string_literals;

enum class Do { Pick, Type, Paste, Click };
struct Step {
    Do what;
    int control;
    std::string text;  // Pick: the line's text; Type, Paste: what is entered; Click: unused
};

struct Row {
    const char* tag;
    std::vector<Step> steps;
    int shown;             // the control read afterwards
    std::string expected;  // its text
    std::vector<std::string> messages;  // the message boxes on the way
    size_t beeps = 0;
};

class HostileDialog {
public:
    HostileDialog() : m_engine(m_host, m_diagnostics), m_dialog(m_host, m_engine.Get()) {
        m_dialog.Units().Loader().m_dataFilePath.clear();  // the built-in catalogue alone
        m_host.SetEvents(&m_dialog);
        m_host.Create();
        m_host.ClearRecords();
    }
    ~HostileDialog() { m_host.Destroy(); }

    void Run(const Step& step) {
        switch (step.what) {
            case Do::Pick: {
                const std::vector<std::string>& items = m_host.GetControl(step.control).items;
                for (size_t i = 0; i < items.size(); ++i)
                    if (items[i] == step.text) return m_host.UserPick(step.control, static_cast<int>(i));
                ADD_FAILURE() << "no line " << step.text << " in " << step.control;
                return;
            }
            case Do::Type: return m_host.UserType(step.control, step.text);
            case Do::Paste: return m_host.UserReplaceText(step.control, step.text);
            case Do::Click: return m_host.UserClick(step.control);
        }
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : m_host.Messages()) texts.push_back(m.text);
        return texts;
    }
    bool GuardsClear() {
        return !m_dialog.Calculator().AnyChangeGuardSet() && !m_dialog.Units().AnyChangeGuardSet();
    }

    MemoryHost m_host;
    std::ostringstream m_diagnostics;
    DialogEngine m_engine;
    MainDialog m_dialog;
};

Step Pick(int control, std::string text) { return {Do::Pick, control, std::move(text)}; }
Step Type(int control, std::string text) { return {Do::Type, control, std::move(text)}; }
Step Paste(int control, std::string text) { return {Do::Paste, control, std::move(text)}; }
Step Click(int control) { return {Do::Click, control, {}}; }

const std::vector<Step> kMileToKm = {Pick(IDC_CATEGORY_LIST, "Distance"), Pick(IDC_FROM_UNIT, "mile"), Pick(IDC_TO_UNIT, "km")};
std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(HostileInputs, EachEndsAsItsRowSays) {
    const std::string longNumber(100000, '9');
    std::string deepBrackets = std::string(20000, '(') + "1" + std::string(20000, ')');
    std::string longBody = "n = 0\r\nfor (i = 0\r\ni < 1e9\r\ni = i + 1)";
    for (int line = 0; line < 2000; ++line) longBody += "\r\nn = n + 1";
    const Row rows[] = {
        // Conversions: a literal out of the double range is carried as the out-of-range value.
        {"conversion_1e400_typed", Then(kMileToKm, {Type(IDC_FROM_VALUE, "1e400")}), IDC_TO_VALUE, "1.60934e+100", {}},
        {"conversion_minus_1e400_typed", Then(kMileToKm, {Type(IDC_FROM_VALUE, "-1e400")}), IDC_TO_VALUE, "-1.60934e+100", {}},
        {"conversion_1e400_to_side", Then(kMileToKm, {Paste(IDC_TO_VALUE, "1e400")}), IDC_FROM_VALUE, "6.21371e+099", {}},
        // The text ends at a NUL byte, as a C string does.
        {"conversion_nul_byte", Then(kMileToKm, {Paste(IDC_FROM_VALUE, "2\0" "5"s)}), IDC_TO_VALUE, "3.21869", {}},
        // A value edit is read up to its first 256 characters: 256 nines are about 1e256.
        {"conversion_hundred_thousand_digits", Then(kMileToKm, {Paste(IDC_FROM_VALUE, longNumber)}), IDC_TO_VALUE, "1.60934e+256", {}},
        // The expression panel.
        // The script ends at its first NUL byte; with nothing before it the constants run alone.
        {"eval_nul_byte_ends_the_line", {Paste(IDC_EXPRESSION, "1+2\0*10"s), Click(IDC_EVALUATE)}, IDC_RESULT, "3", {}},
        {"eval_nul_bytes_only", {Paste(IDC_EXPRESSION, "\0\0\0"s), Click(IDC_EVALUATE)}, IDC_RESULT, "1.07374e+009", {}},
        {"eval_nul_between_lines", {Paste(IDC_EXPRESSION, "a=4\r\n\0\r\na*2"s), Click(IDC_EVALUATE)}, IDC_RESULT, "4", {}},
        // An infinite literal passes unchanged; only operators and functions clamp.
        {"eval_1e400", {Paste(IDC_EXPRESSION, "1e400"), Click(IDC_EVALUATE)}, IDC_RESULT, "inf", {}},
        {"eval_minus_1e400", {Paste(IDC_EXPRESSION, "-1e400"), Click(IDC_EVALUATE)}, IDC_RESULT, "-inf", {}},
        {"eval_1e400_in_a_sum", {Paste(IDC_EXPRESSION, "1e400+1"), Click(IDC_EVALUATE)}, IDC_RESULT, "1e+100", {}},
        // The parser's stack is bounded: a line nested deeper fails to parse.
        {"eval_deep_brackets", {Paste(IDC_EXPRESSION, deepBrackets), Click(IDC_EVALUATE)}, IDC_RESULT, "1e+100", {" parse tree build failed "}},
        // A loop whose every round overflows writes its diagnostic once, then a count.
        {"eval_flooding_loop", {Paste(IDC_EXPRESSION, "for (i = 0\r\ni < 1000000\r\ni = i + 1)\r\nx = 1e300*1e300"), Click(IDC_EVALUATE)},
         IDC_RESULT, "1e+100", {}},
        // A 2,000-line body stops once its rounds have run 100,000,000 statements, not after
        // 10,000,000 rounds.
        {"eval_long_body_loop", {Paste(IDC_EXPRESSION, longBody), Click(IDC_EVALUATE)}, IDC_RESULT, "9.9902e+007",
         {" loop stopped after 49951 iterations "}},
        {"eval_invalid_utf8", {Paste(IDC_EXPRESSION, "\xff\xfe+\xc3"), Click(IDC_EVALUATE)}, IDC_RESULT, "1e+100", {" parse tree build failed "}},
        // The calculator's display.
        // The calculator hands a non-finite value on as the out-of-range literal.
        {"calc_1e400_typed", {Type(IDC_DISPLAY, "1e400=")}, IDC_DISPLAY, "1e400", {}},
        // Decimal keeps foreign characters as typed (the start-up "0" stays behind the caret).
        {"calc_nul_byte_typed", {Type(IDC_DISPLAY, "7\0" "8"s)}, IDC_DISPLAY, "7\0" "80"s, {}},
        // The integer modes beep at it and leave it selected, so the next key takes its place.
        {"calc_nul_byte_typed_in_hex", {Click(IDC_MODE_SIGNED_HEX), Type(IDC_DISPLAY, "7\0" "8"s)}, IDC_DISPLAY, "780", {}, 1},
        {"calc_long_paste", {Paste(IDC_DISPLAY, longNumber + "+1=")}, IDC_DISPLAY, "1e+100", {}},
    };
    for (const Row& row : rows) {
        HostileDialog dialog;
        for (const Step& step : row.steps) dialog.Run(step);
        EXPECT_EQ(dialog.m_host.Text(row.shown), row.expected) << row.tag;
        EXPECT_EQ(dialog.Messages(), row.messages) << row.tag;
        EXPECT_EQ(dialog.m_host.Beeps().size(), row.beeps) << row.tag;
        EXPECT_TRUE(dialog.GuardsClear()) << row.tag;
        EXPECT_LT(dialog.m_diagnostics.str().size(), 4096u) << row.tag;  // no flood on standard error
        // Nothing is left broken: each tool still works.
        dialog.m_host.ClearRecords();
        dialog.Run(Pick(IDC_CATEGORY_LIST, "Temperature"));
        dialog.Run(Pick(IDC_FROM_UNIT, "Celsius"));
        dialog.Run(Pick(IDC_TO_UNIT, "Fahrenheit"));
        dialog.Run(Paste(IDC_FROM_VALUE, "100"));
        EXPECT_EQ(dialog.m_host.Text(IDC_TO_VALUE), "212") << row.tag;
        dialog.Run(Paste(IDC_EXPRESSION, "6*7"));
        dialog.Run(Click(IDC_EVALUATE));
        EXPECT_EQ(dialog.m_host.Text(IDC_RESULT), "42") << row.tag;
        dialog.Run(Click(IDC_KEY_CLEAR));
        dialog.Run(Type(IDC_DISPLAY, "2+3="));
        EXPECT_EQ(dialog.m_host.Text(IDC_DISPLAY), "5") << row.tag;
        EXPECT_EQ(dialog.Messages(), std::vector<std::string>{}) << row.tag;
    }
}

}  // namespace
