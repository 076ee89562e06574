// Whole texts through EvalText: lines, trimming, the "for" loop and its odd cases, persistence
// between calls, and the limits on loops, line length and nesting depth.
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "recording_sink.h"

namespace {

using Events = std::vector<std::string>;

struct ScriptRow {
    const char* tag;
    std::string text;
    const char* result;
    Events events;
};

const ScriptRow kScriptRows[] = {
    {"crlf_lines", "a=2+2\r\nb=3\r\na*b", "12", {}},
    {"summation_loop", "s = 0\nfor (i = 1\ni < 11\ni = i + 1)\ns = s + i", "55", {}},
    {"loop_not_entered_gives_initial_statement", "s = 0\nfor (i = 5\ni < 3\ni = i + 1)\ns = s + i", "5", {}},
    {"loop_continues_on_negative", "n = 0\nfor (i = -3\ni\ni = i + 1)\nn = n + 1", "3", {}},
    {"loop_header_without_paren_or_blank", "s = 0\nfor i = 1\ni < 4\ni = i + 1\ns = s + i", "6", {}},
    {"last_header_is_the_loop",
     "for (a = 1\na < 3\na = a + 1)\nfor (i = 1\ni < 4\ni = i + 1)\nn = i",
     "3",
     {}},
    {"header_on_last_line_runs_once", "x = 1\nfor (i = 7", "7", {}},
    {"header_on_second_to_last_line_runs_lines_once", "for (i = 1\ni < 5", "1", {}},
    {"for_prefix_starts_a_header", "format = 2", "2", {}},
    {"trailing_feed", "2\n3\n", "3", {}},
    {"empty_lines_only", "\n\n", "0", {}},
    {"empty_text", "", "0", {}},
    {"trailing_blanks_trimmed", "  7  \t", "7", {}},
    {"trailing_high_bytes_trimmed", "x = 5\xC3\xA9", "5", {}},
    {"empty_middle_line_skipped", "4\n\n", "4", {}},
    {"lone_empty_line_is_parsed", "\n", "1e+100", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"parse_failure_runs_nothing",
     "x = 5\ny = (1",
     "1e+100",
     {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"every_line_parsed_after_a_failure",
     "(1\nfoo(2)",
     "1e+100",
     {"diag:Syntax error.\n", "box: parse tree build failed ", "box: undefined function:   \"foo\" ",
      "box: parse tree build failed "}},
    {"comma_error_and_the_script_goes_on",
     "(1, 2)\n3",
     "3",
     {"diag:Internal Error: bad node type 10\n", "box: error in evaluating equation "}},
};

TEST(ScriptRunner, Texts) {
    for (const ScriptRow& row : kScriptRows) {
        EngineHarness h;
        EXPECT_EQ(h.Eval(row.text), row.result) << row.tag;
        EXPECT_EQ(h.Take(), row.events) << row.tag;
    }
}

TEST(ScriptRunner, AbsentTextYieldsZero) {
    EngineHarness h;
    EXPECT_EQ(h.engine.EvalText(nullptr), 0);
    h.engine.EvalText("5");
    EXPECT_EQ(h.engine.EvalText(nullptr), 0);
    EXPECT_EQ(h.engine.EngineResult(), 5);  // absent text runs nothing
}

TEST(ScriptRunner, VariablesAndResultPersistBetweenCalls) {
    EngineHarness h;
    EXPECT_EQ(h.Eval("y + 1"), "12346");
    EXPECT_EQ(h.engine.VariableElement("y"), 12345.0);
    EXPECT_EQ(h.Eval("a=2+2\nb=3\na*b"), "12");
    EXPECT_EQ(h.Eval("a"), "4");
    EXPECT_EQ(h.Eval("x = z"), "12345");
    EXPECT_EQ(h.Eval("z = 5\nx = z"), "5");
    EXPECT_EQ(h.Eval("s = 0\nfor (i = 1\ni < 11\ni = i + 1)\ns = s + i"), "55");
    EXPECT_EQ(h.Eval("i"), "11");
    EXPECT_EQ(h.Eval("x = 1\nx = q\nq = 3"), "3");  // q is 12345 on the first run...
    EXPECT_EQ(h.engine.VariableElement("x"), 12345.0);
    EXPECT_EQ(h.Eval("x = 1\nx = q\nq = 3"), "3");  // ...and what the previous run left after that
    EXPECT_EQ(h.engine.VariableElement("x"), 3.0);
    EXPECT_EQ(h.Eval("x = 5\ny = (1"), "1e+100");
    EXPECT_EQ(h.engine.VariableElement("x"), 3.0);  // nothing ran
    EXPECT_TRUE(h.engine.LastParseFailed());
    EXPECT_EQ(h.Eval("x"), "3");
    EXPECT_FALSE(h.engine.LastParseFailed());
    EXPECT_EQ(h.engine.GetEngineError(), 0);
}

TEST(ScriptRunner, ConditionThatNeverTurnsZeroIsStopped) {
    EngineHarness h;
    // 'i<11' is one name, 12345 and never 0.
    EXPECT_EQ(h.Eval("s = 0\nfor (i = 1\ni<11\ni = i + 1)\ns = s + i"), "5e+013");
    EXPECT_EQ(h.Take(), Events{"box: loop stopped after 10000000 iterations "});
    // Stopped at the check that would start run 10,000,001; the result is the last body's value.
    EXPECT_EQ(h.engine.VariableElement("i"), 10000001.0);
    // Exactly 10,000,000 runs that end by themselves are not stopped.
    EXPECT_EQ(h.Eval("s = 0\nfor (i = 1\ni < 10000001\ni = i + 1)\ns = s + 1"), "1e+007");
    EXPECT_EQ(h.Take(), Events{});
    EXPECT_EQ(h.engine.VariableElement("i"), 10000001.0);
}

// A line that fails on every round shows its box once per loop run, not once per round; the
// values stay those of the failing statement (1) and the loop runs to its end.
TEST(ScriptRunner, AFailingLineInsideALoopShowsOneBox) {
    EngineHarness h;
    auto boxes = [](const std::vector<std::string>& events) {
        return std::count(events.begin(), events.end(), "box: error in evaluating equation ");
    };
    EXPECT_EQ(h.Eval("n = 0\nfor (i = 0\ni < 1000\ni = i + 1)\nn = n + 1\n(1, 2)"), "1");
    EXPECT_EQ(boxes(h.Take()), 1);
    EXPECT_EQ(h.engine.VariableElement("n"), 1000.0);
    // Each run of a loop shows it again, and outside a loop every failing line shows its own.
    EXPECT_EQ(h.Eval("for (i = 0\ni < 2\ni = i + 1)\n(1, 2)"), "1");
    EXPECT_EQ(boxes(h.Take()), 1);
    EXPECT_EQ(h.Eval("(1, 2)\n(3, 4)"), "1");
    EXPECT_EQ(boxes(h.Take()), 2);
}

TEST(ScriptRunner, MillionTermLineEvaluates) {
    EngineHarness h;
    std::string line = "1";
    line.reserve(2000000);
    for (int i = 1; i < 1000000; ++i) line += "+1";
    EXPECT_EQ(h.Eval(line), "1e+006");
    std::string product = "x = 2";
    for (int i = 1; i < 300000; ++i) product += "*1";
    EXPECT_EQ(h.Eval(product + "\nx(1) = 3\nx(0-0+" + line + "-999999)"), "3");  // a deep index
    EXPECT_EQ(h.engine.VariableElement("x"), 2.0);
    EXPECT_EQ(h.Take(), Events{});
}

TEST(ScriptRunner, DeepNegationFailsWithoutCrashing) {
    EngineHarness h;
    std::string line;
    for (int i = 0; i < 100000; ++i) line += "-(";
    line += "1" + std::string(100000, ')');
    EXPECT_EQ(h.Eval(line), "1e+100");
    EXPECT_EQ(h.Take(), (Events{"diag:Error: stack overflow\n", "box: parse tree build failed "}));
}

// A quiet call sends nothing to the sink and says whether the text gave a number: any box it would
// have shown means no, numeric trouble (a diagnostic only) does not.
TEST(ScriptRunner, QuietEvaluationHoldsBackEveryMessage) {
    struct QuietRow {
        const char* tag;
        const char* text;
        const char* value;
        bool evaluated;
        const char* message;
    };
    const QuietRow rows[] = {
        {"number", "2*3", "6", true, ""},
        {"assignment_runs", "q = 4\nq*2", "8", true, ""},
        {"incomplete_expression", "2*", "1e+100", false, " parse tree build failed "},
        {"first_message_is_the_reason", "(1\nfoo(2)", "1e+100", false, " parse tree build failed "},
        {"undefined_function", "foo(2)", "1e+100", false, " undefined function:   \"foo\" "},
        {"misplaced_comma_runs_on", "(1, 2)\n3", "3", false, " error in evaluating equation "},
        {"division_by_zero_is_clamped_not_failed", "1/0", "1e+100", true, ""},
        {"empty_text", "", "0", true, ""},
    };
    for (const QuietRow& row : rows) {
        EngineHarness h;
        QuietEvaluation quiet = h.engine.EvalTextQuietly(row.text);
        EXPECT_EQ(FormatG(quiet.value), row.value) << row.tag;
        EXPECT_EQ(quiet.evaluated, row.evaluated) << row.tag;
        EXPECT_EQ(quiet.message, row.message) << row.tag;
        EXPECT_EQ(h.Take(), Events{}) << row.tag;
        EXPECT_EQ(h.engine.GetEngineError(), 0) << row.tag;
    }
    // Quiet is one call's option: the next plain call shows its box again.
    EngineHarness h;
    h.engine.EvalTextQuietly("2*");
    EXPECT_EQ(h.Eval("2*"), "1e+100");
    EXPECT_EQ(h.Take(), (Events{"diag:Syntax error.\n", "box: parse tree build failed "}));
    EXPECT_EQ(h.engine.VariableElement("q"), std::nullopt);
    EXPECT_TRUE(h.engine.EvalTextQuietly("q = 7").evaluated);
    EXPECT_EQ(h.engine.VariableElement("q"), 7.0);  // variables persist as from any call

    // A parse that stops at ")" leaves that token in the lexer's memory; a quiet call neither
    // reads it nor leaves it behind ('(2+)*1.8' is what a half-typed '2+' gives in a formula).
    EXPECT_EQ(h.Eval("1)"), "1e+100");
    QuietEvaluation after = h.engine.EvalTextQuietly("(2)-32");
    EXPECT_TRUE(after.evaluated);
    EXPECT_EQ(after.value, -30);
    EXPECT_FALSE(h.engine.EvalTextQuietly("(2+)*1.8").evaluated);
    h.Take();
    EXPECT_EQ(h.Eval("(2)-32"), "-30");
    EXPECT_EQ(h.Take(), Events{});
}

TEST(ScriptRunner, LongNamesAndLinesAreTakenWhole) {
    EngineHarness h;
    std::string name(1000, 'n');
    std::string other = name + "m";
    EXPECT_EQ(h.Eval(name + " = 3\n" + other + " = 4\n" + name), "3");
    std::string indexName(300, 'k');
    EXPECT_EQ(h.Eval(indexName + " = 5\nv(" + indexName + ") = 8\nv(5)"), "8");
    std::string longLine = "w = 0";
    for (int i = 0; i < 5000; ++i) longLine += " + 1";
    EXPECT_EQ(h.Eval(longLine), "5000");
    EXPECT_EQ(h.Take(), Events{});
}

// '(x) = 5' assigns to a variable with an empty name, which the next insertion drops; statements of
// the same script still point at its storage (run under AddressSanitizer to see the point).
TEST(ScriptRunner, EmptyNameVariableOutlivesItsStatements) {
    EngineHarness h;
    EXPECT_EQ(h.Eval("(x) = 5"), "5");
    EXPECT_EQ(h.engine.VariableElement(""), 5.0);
    // The first line stores into storage that the second line's insertion of "fresh" dropped.
    EXPECT_EQ(h.Eval("(x) = 6\nfresh = 1"), "1");
    EXPECT_FALSE(h.engine.VariableElement("").has_value());
    // Its storage as the index of a later target: 'y(z)= 3' looks up the name "" ("z" less its last
    // character) before 'y' is inserted and drops it.
    EXPECT_EQ(h.Eval("(a) = 5\ny(z)= 3\ny(5)"), "3");
    EXPECT_EQ(h.Eval("y(5)"), "3");
    EXPECT_EQ(h.Take(), Events{});
}

}  // namespace
