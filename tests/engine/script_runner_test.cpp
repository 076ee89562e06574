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

// The forms, and the walkers once more with every script taken as long: the lines that run once
// are then parsed again as they run.
struct Form {
    const char* name;
    EvaluationForm form;
    size_t reparseFrom = REPARSE_FROM_BYTES;
};
const Form kForms[] = {{"auto", EvaluationForm::Auto},
                       {"tree_walker", EvaluationForm::TreeWalker},
                       {"explicit_stack", EvaluationForm::ExplicitStack},
                       {"compiled", EvaluationForm::Compiled},
                       {"tree_walker_reparsing", EvaluationForm::TreeWalker, 0},
                       {"explicit_stack_reparsing", EvaluationForm::ExplicitStack, 0}};

TEST(ScriptRunner, Texts) {
    for (const Form& form : kForms) {
        for (const ScriptRow& row : kScriptRows) {
            EngineHarness h;
            StateOf(h.engine).form = form.form;
        StateOf(h.engine).reparseFrom = form.reparseFrom;
            StateOf(h.engine).reparseFrom = form.reparseFrom;
            EXPECT_EQ(h.Eval(row.text), row.result) << row.tag << " " << form.name;
            EXPECT_EQ(h.Take(), row.events) << row.tag << " " << form.name;
        }
    }
}

// A variable holds element 0 alone until a text indexes it; its block of all elements then takes
// element 0's value, and every statement of that text, those parsed before the index was met
// included, reads and writes the block.
TEST(ScriptRunner, VariablesIndexedAfterTheirFirstUse) {
    const struct {
        const char* before;  // a text evaluated first, in the same engine
        const char* text;
        const char* result;
        const char* name;    // an element to look at afterwards
        int element;
        double value;
    } rows[] = {
        {"", "x = 1\nx(2) = 3\nx + x(2)", "4", "x", 0, 1},
        {"x = 7", "y = x\nx(3) = x + 1\ny + x(3) + x", "22", "x", 3, 8},
        {"x = 7", "x + x(1)", "7", "x", 1, 0},                       // in one line; unwritten elements are 0
        {"", "x = 2\nx(x) = 9\nx(2) + x", "11", "x", 2, 9},          // the index variable is the target
        {"", "x = 2\nx = x(0) + 1\nx", "3", "x", 0, 3},              // element 0 by index needs no block
        {"", "s = 0\nfor (i = 0\ni < 4\ni = i + 1)\ns = s + w\nw(i) = i + 1", "4", "s", 0, 12348},
        {"", "(x) = 5\n(3) = 4", "4", "", 0, 5},                      // the empty name, element 0...
        {"", "(x) = 5\n(3) = 4", "4", "", 3, 4},                      // ...and the indexed one
    };
    for (const Form& form : kForms) {
        for (const auto& row : rows) {
            EngineHarness h;
            StateOf(h.engine).form = form.form;
            StateOf(h.engine).reparseFrom = form.reparseFrom;
            h.Eval(row.before);
            EXPECT_EQ(h.Eval(row.text), row.result) << row.text << " " << form.name;
            EXPECT_EQ(h.engine.VariableElement(row.name, row.element), row.value) << row.text << " " << form.name;
            EXPECT_EQ(h.Take(), Events{}) << row.text << " " << form.name;
        }
    }
    // A name only ever used plainly keeps no block.
    EngineHarness h;
    h.Eval("v = 1\nw = v + 2\nv(0) = w");
    EXPECT_FALSE(FindSymbol(*StateOf(h.engine).symbols, "v")->HasBlock());
    EXPECT_FALSE(FindSymbol(*StateOf(h.engine).symbols, "w")->HasBlock());
    EXPECT_EQ(h.engine.VariableElement("v", 31), 0.0);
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

// A long body reaches the statement bound before the round bound: 100,000,000 statements in all.
// The message names the rounds that ran.
TEST(ScriptRunner, LoopIsStoppedByTheStatementsItRan) {
    std::string body;
    for (int i = 0; i < 2000; ++i) body += "n = n + 1\n";
    EngineHarness h;
    // 2,002 statements a round (condition, body, step): the round that would pass 100,000,000.
    EXPECT_EQ(h.Eval("n = 0\nfor (i = 0\ni < 1e9\ni = i + 1)\n" + body), "9.9902e+007");
    EXPECT_EQ(h.Take(), Events{"box: loop stopped after 49951 iterations "});
    EXPECT_EQ(h.engine.VariableElement("i"), 49951.0);

    // The same rule with a small bound, in every form: 3 + 3 statements a round, a bound of 20.
    for (const Form& form : kForms) {
        EngineHarness small;
        StateOf(small.engine).form = form.form;
        StateOf(small.engine).reparseFrom = form.reparseFrom;
        StateOf(small.engine).statementLimit = 20;
        EXPECT_EQ(small.Eval("n = 0\nfor (i = 0\ni < 100\ni = i + 1)\nn = n + 1\nm = n\n\nn = n + 0"), "4")
            << form.name;
        EXPECT_EQ(small.Take(), Events{"box: loop stopped after 4 iterations "}) << form.name;
        // A loop that ends by itself within the bound is not stopped.
        EXPECT_EQ(small.Eval("n = 0\nfor (i = 0\ni < 4\ni = i + 1)\nn = n + 1\nm = n\nn = n + 0"), "4");
        EXPECT_EQ(small.Take(), Events{}) << form.name;
    }
}

// Within one evaluation an identical diagnostic is written once and then counted, and at most 100
// lines are written, then the number left out.
TEST(ScriptRunner, DiagnosticsDoNotFlood) {
    const std::string product = "diag:Error: 1e+200, 1e+200 out of range for *\n";
    for (const Form& form : kForms) {
        EngineHarness h;
        StateOf(h.engine).form = form.form;
        StateOf(h.engine).reparseFrom = form.reparseFrom;
        EXPECT_EQ(h.Eval("for (i = 0\ni < 1000\ni = i + 1)\nx = 1e200*1e200"), "1e+100");
        EXPECT_EQ(h.Take(), (Events{product, "diag:(the line above repeated 999 more times)\n"})) << form.name;
        // Identical text from different numbers is a repeat too.
        EXPECT_EQ(h.Eval("for (i = 1\ni < 11\ni = i + 1)\nx = (1 + i/1e9)*1e200*1e200"), "1e+100");
        EXPECT_EQ(h.Take(), (Events{product, "diag:(the line above repeated 9 more times)\n"})) << form.name;
        // Runs of one line between others are counted each; a new evaluation starts afresh.
        EXPECT_EQ(h.Eval("1e200*1e200\n1e200*1e200\n1e300*1e300\n1e200*1e200"), "1e+100");
        EXPECT_EQ(h.Take(), (Events{product, "diag:(the line above repeated 1 more times)\n",
                                    "diag:Error: 1e+300, 1e+300 out of range for *\n", product}))
            << form.name;
        // Every round a different line: 100 of them, then the count of the rest.
        EXPECT_EQ(h.Eval("for (i = 1\ni < 251\ni = i + 1)\nx = i*1e300*1e300"), "1e+100");
        Events events = h.Take();
        ASSERT_EQ(events.size(), 101u) << form.name;
        EXPECT_EQ(events[0], "diag:Error: 1e+300, 1e+300 out of range for *\n");
        EXPECT_EQ(events[99], "diag:Error: 1e+302, 1e+300 out of range for *\n");
        EXPECT_EQ(events[100], "diag:(150 more diagnostics left out)\n");
        // The 100th line repeated: its repeats are left out with the rest, not counted on a line.
        EXPECT_EQ(h.Eval("for (i = 1\ni < 151\ni = i + 1)\nx = (i*(i < 100) + 100*(i > 99))*1e300*1e300"), "1e+100");
        events = h.Take();
        ASSERT_EQ(events.size(), 101u) << form.name;
        EXPECT_EQ(events[99], "diag:Error: 1e+302, 1e+300 out of range for *\n");
        EXPECT_EQ(events[100], "diag:(50 more diagnostics left out)\n");
        // The other channels are not limited.
        EXPECT_EQ(h.Eval("for (i = 0\ni < 3\ni = i + 1)\nfoo(1)"), "1e+100");
        EXPECT_EQ(h.Take(), (Events{"box: undefined function:   \"foo\" ", "box: parse tree build failed "}));
    }
}

// The error flag tells of the latest evaluation only.
TEST(ScriptRunner, ErrorFlagIsClearedAsEachEvaluationStarts) {
    EngineHarness h;
    StateOf(h.engine).engineError = 1;  // as left by an evaluation that ran out of memory
    EXPECT_EQ(h.engine.GetEngineError(), 1);
    EXPECT_EQ(h.Eval("2+2"), "4");
    EXPECT_EQ(h.engine.GetEngineError(), 0);
    StateOf(h.engine).engineError = 1;
    EXPECT_EQ(h.engine.EvalText(nullptr), 0);
    EXPECT_EQ(h.engine.GetEngineError(), 0);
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

// Lines that run once are parsed a second time as they run in the walkers, and must mean what they
// meant at their place in the text: a name that a later line (or a later part of the same line)
// makes a variable is still a function where it came first, and an index variable made later is
// not yet one. The compiled form keeps its first parse, so all forms agree.
TEST(ScriptRunner, LinesMeanWhatTheyMeantAtTheirPlaceInTheText) {
    const struct {
        const char* text;
        const char* result;
    } rows[] = {
        {"y = sin(0) + 1\nsin = 5\nz = sin(0)\ny + z", "6"},
        {"x(i) = 7\ni = 3\nx(i) = 9\nx(0) + x(3)", "16"},
        {"z = sqrt + sqrt(4)\nsqrt = 1\nsqrt(0) + z", "12348"},
        // The empty name is made, dropped by the next insertion and made again, line after line.
        {"(e) = 2\nw = (e) * 10 + 1\n(f) = 4\nu = (f) + w\n(g) = u\n(a) = 2\nq(z)= 6\nq(0) + q(2) + u", "135802"},
        // "format" opens the last header, so lines run once before its loop and again within it.
        {"c = 1\nfor (i = 0\ni < 3\ni = i + 1)\nformat = c\nc = c * 2\nc + i", "1"},
    };
    for (EvaluationForm form :
         {EvaluationForm::Auto, EvaluationForm::TreeWalker, EvaluationForm::ExplicitStack, EvaluationForm::Compiled}) {
        for (const auto& row : rows) {
            EngineHarness h;
            StateOf(h.engine).form = form;
            StateOf(h.engine).reparseFrom = 0;  // the lines that run once are parsed again
            StateOf(h.engine).loopLimit = 5;
            EXPECT_EQ(h.Eval(row.text), row.result) << row.text << " form " << static_cast<int>(form);
            h.Take();
        }
    }
}

}  // namespace
