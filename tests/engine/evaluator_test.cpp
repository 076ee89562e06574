// Values of expressions: the clamps and 1e100 rules, the numeric functions, the conditional's state
// machine and its odd cases, and run-time indexes. Every table runs through both tree walkers and the
// compiled form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "recording_sink.h"

namespace {

using Events = std::vector<std::string>;

// A literal whose mantissa overflows to infinity while its power of ten underflows to 0: NaN.
const std::string kNaNLiteral = "1" + std::string(400, '0') + "e-800";

// One way of evaluating to force on an engine, with a label that tells failures of the same row
// apart.
struct Walker {
    const char* name;
    EvaluationForm form;
};
// Auto is not listed, so each pass forces one particular form. All of them share one column of
// expected values, which makes the tables a check that the forms agree, down to their diagnostics.
const Walker kWalkers[] = {{"recursive", EvaluationForm::TreeWalker},
                           {"explicit_stack", EvaluationForm::ExplicitStack},
                           {"compiled", EvaluationForm::Compiled}};

// One text with the value and the messages it must give in each of the forms.
struct ValueRow {
    const char* tag;
    // Evaluated first in the same engine, so that its variables exist when the text is parsed:
    // x(i) is an element only if x is already a variable, otherwise x is looked up as a function.
    std::string setup;
    std::string text;
    // The "%g" text of the value. A text that fails to parse gives 1e+100, while a statement that
    // fails as it runs gives 1. Since 1e+100 is also the upper clamp, the events are what
    // separates x(1e300), a parse failure, from 1/0, which is silent.
    const char* result;
    // Messages in the order they were sent. A "diag:" alone goes with a clamped value, as for
    // 1e200*1e200; a "box:" goes with a failed parse or evaluation. An empty list demands silence.
    Events events;
};

// Several results match a clamped input. A negative base with a fractional exponent acts as
// 1e-100, so (-8)^(1/3) gives 10^(-100/3) = 4.64159e-34; ln and log act as if their argument were
// held within 1e-100 to 1e100, so log(0) is -100. Past its limit L, expl(x, L) follows the line
// e^L * (1 + x - L): expl(6, 5) is 148.413 * 2 = 296.826, and expld(6, 5) is that line's slope,
// 148.413. The exp rows fit the same line with L = 230.26.
const ValueRow kValueRows[] = {
    {"divide_by_zero", "", "1/0", "1e+100", {}},
    {"zero_by_zero", "", "0/0", "1e+100", {}},
    {"negative_by_zero_loses_sign", "", "-1/0", "1e+100", {}},
    {"power_overflow_clamped", "", "10^400", "1e+100", {}},
    {"negative_power_overflow_passes", "", "-10^401", "-inf", {}},
    {"zero_to_zero", "", "0^0", "0", {}},
    {"zero_to_negative", "", "0^-1", "1e+100", {}},
    {"negative_base_whole_exponent", "", "(-2)^3", "-8", {}},
    {"negative_base_negative_exponent", "", "(-2)^-2", "0.25", {}},
    {"negative_base_near_whole_exponent", "", "(-2)^(3+1e-14)", "-8", {}},
    {"negative_base_fraction", "", "(-2)^0.5", "1e-050", {}},
    {"cube_root_of_negative", "", "(-8)^(1/3)", "4.64159e-034", {}},
    {"product_overflow",
     "",
     "1e200*1e200",
     "1e+100",
     {"diag:Error: 1e+200, 1e+200 out of range for *\n"}},
    {"infinity_minus_infinity",
     "",
     "1e400-1e400",
     "1e+100",
     {"diag:Error: inf, inf out of range for -\n"}},
    {"infinite_literal_unchanged", "", "1e400", "inf", {}},
    {"exp_linear_continuation", "", "exp(231)", "1.7426e+100", {}},
    {"exp_stays_finite", "", "exp(1000)", "7.7189e+102", {}},
    {"expl_below_limit", "", "expl(1, 5)", "2.71828", {}},
    {"expl_above_limit", "", "expl(6, 5)", "296.826", {}},
    {"expld_above_limit", "", "expld(6, 5)", "148.413", {}},
    {"cosh_overflow", "", "cosh(1000)", "1e+100", {"diag:Error: 1000 out of range for cosh\n"}},
    {"ln_of_zero", "", "ln(0)", "-230.259", {}},
    {"ln_above_range", "", "ln(1e200)", "230.259", {}},
    {"log_of_zero", "", "log(0)", "-100", {}},
    {"log_above_range", "", "log(1e200)", "100", {}},
    {"sqrt_of_negative", "", "sqrt(-4)", "0", {}},
    {"acos_out_of_domain", "", "acos(2)", "1e+100", {}},
    {"asin_in_domain", "", "asin(1)", "1.5708", {}},
    {"acosh_below_one", "", "acosh(0.5)", "0", {}},
    {"asinh", "", "asinh(1)", "0.881374", {}},
    {"atanh_at_one", "", "atanh(1)", "14.1621", {}},
    {"atanh_below_minus_one", "", "atanh(-5)", "-14.1621", {}},
    {"abs", "", "abs(-3)", "3", {}},
    {"sgn_negative", "", "sgn(-2)", "-1", {}},
    {"sgn_zero", "", "sgn(0)", "0", {}},
    {"sin_reduced", "", "sin(2*3.141592653589793+1)", "0.841471", {}},
    {"cos_reduced", "", "cos(100)", "0.862319", {}},
    {"tan_reduced", "", "tan(10)", "0.648361", {}},
    {"sin_beyond_int32_turns", "", "sin(1e300)", "-0.817882", {}},
    {"tan_beyond_int32_turns", "", "tan(-1e18)", "8.38855", {}},
    {"sin_of_nan", "", "sin(" + kNaNLiteral + ")", "1e+100", {"diag:Error: nan out of range for sin\n"}},
    {"one_argument_function_uses_first", "", "sin(1, 2)", "0.841471", {}},
    {"negate_of_negative_infinity",
     "",
     "-(-10^401)",
     "1e+100",
     {"diag:Error: -inf out of range for -\n"}},
    {"and_true", "", "1 & 0.6", "1", {}},
    {"or_false", "", "0.4 | 0", "0", {}},
    {"not_of_half", "", "~0.5", "1", {}},
    {"not_of_more", "", "~0.6", "0", {}},
    {"greater", "", "3 > 2", "1", {}},
    {"less", "", "3 < 2", "0", {}},
    {"comma_outside_call",
     "",
     "(1, 2)",
     "1",
     {"diag:Internal Error: bad node type 10\n", "box: error in evaluating equation "}},
    {"three_arguments",
     "",
     "expld(1,2,3)",
     "1",
     {"diag:Internal Error: bad node type 10\n", "box: error in evaluating equation "}},
    {"comma_at_comparison_level",
     "",
     "sin(1, 2 > 0)",
     "1",
     {"diag:Internal Error: bad node type 10\n", "box: error in evaluating equation "}},
    {"two_argument_function_with_one", "", "expl(1)", "1", {"box: error in evaluating equation "}},
    {"both_operands_evaluated",
     "",
     "0 & 1e200*1e200",
     "0",
     {"diag:Error: 1e+200, 1e+200 out of range for *\n"}},
    // Run-time indexes outside 0..31 (or NaN) are evaluation errors; nothing outside the 32 is read.
    {"runtime_index_inside", "x(31) = 4\ni = 31", "x(i)", "4", {}},
    {"runtime_index_truncates_toward_zero", "x = 6", "x(0-0.5)", "6", {}},
    {"runtime_index_too_large", "x = 1\ni = 32", "x(i)", "1", {"box: error in evaluating equation "}},
    {"runtime_index_negative", "x = 1", "x(0-1)", "1", {"box: error in evaluating equation "}},
    {"literal_index_huge_fails_to_parse", "x = 1", "x(1e300)", "1e+100", {"box: index out of range for:   \"x\" ", "box: parse tree build failed "}},
    {"runtime_index_huge_expression", "x = 1", "x(1e300+0)", "1", {"box: error in evaluating equation "}},
    {"runtime_index_nan", "x = 1\nn = " + kNaNLiteral, "x(n)", "1", {"box: error in evaluating equation "}},
};

TEST(Evaluator, ValuesAndDiagnostics) {
    for (const Walker& walker : kWalkers) {
        for (const ValueRow& row : kValueRows) {
            // A new engine per row and form: variables, the last result, the value saved by "?"
            // and the lexer's memory all outlive an evaluation and would otherwise reach the next
            // row.
            EngineHarness h;
            // Set before the setup runs, so that the setup's assignments go through the same form
            // as the text.
            StateOf(h.engine).form = walker.form;
            h.engine.EvalText(row.setup);
            // Drops whatever the setup sent, so the comparison below sees the messages of the text
            // alone.
            h.Take();
            std::string result = h.Eval(row.text);
            EXPECT_EQ(result, row.result) << row.tag << " " << walker.name;
            // Compares the whole list, so a missing, extra or reordered message fails as well as a
            // wrong one.
            EXPECT_EQ(h.Take(), row.events) << row.tag << " " << walker.name;
        }
    }
}

// The table compares six significant digits, where -230.259 would also hide a slightly different
// lower bound. Here the double itself must equal ln(1e-100).
TEST(Evaluator, ExactLogarithmBound) {
    EngineHarness h;
    EXPECT_EQ(h.engine.EvalText("ln(0)"), -230.25850929940458);
}

// Has no column for messages: the test that reads these rows checks values only.
struct ConditionalRow {
    const char* tag;
    const char* text;
    const char* result;
};

// The unparenthesised chains group as in C: 0 ? 1 : 1 ? 2 : 3 gives 2. A parenthesised conditional
// after ":" does not behave so, because the inner "?" overwrites what the outer one saved: 1 ? 10
// : (1 ? 20 : 30) gives 20 where C gives 10, and 0 ? 10 : (1 ? 20 : 30) gives 30 where C gives 20.
// In the middle position the nested rows give the C results.
const ConditionalRow kConditionalRows[] = {
    {"true_takes_first", "1 ? 5 : 7", "5"},
    {"false_takes_second", "0 ? 5 : 7", "7"},
    {"half_is_not_true", "0.5 ? 5 : 7", "7"},
    {"chain_last", "0 ? 1 : 0 ? 2 : 3", "3"},
    {"chain_first", "1 ? 1 : 0 ? 2 : 3", "1"},
    {"chain_middle", "0 ? 1 : 1 ? 2 : 3", "2"},
    {"nested_middle_true_true", "1 ? (1 ? 20 : 30) : 10", "20"},
    {"nested_middle_true_false", "1 ? (0 ? 20 : 30) : 10", "30"},
    {"nested_middle_false", "0 ? (1 ? 20 : 30) : 10", "10"},
    // A parenthesised conditional as the last operand shares the outer state.
    {"nested_last_both_true", "1 ? 10 : (1 ? 20 : 30)", "20"},
    {"nested_last_outer_true_inner_false", "1 ? 10 : (0 ? 20 : 30)", "30"},
    {"nested_last_outer_false", "0 ? 10 : (1 ? 20 : 30)", "30"},
    {"question_without_colon", "0 ? 4", "4"},
    // The early return of ":" writes nothing; inside a larger expression the missing value is 0.
    {"early_return_inside_sum", "(1 ? 5 : 0 ? 6) + 1", "1"},
};

TEST(Evaluator, Conditional) {
    for (const Walker& walker : kWalkers) {
        for (const ConditionalRow& row : kConditionalRows) {
            EngineHarness h;
            StateOf(h.engine).form = walker.form;
            EXPECT_EQ(h.Eval(row.text), row.result) << row.tag << " " << walker.name;
        }
    }
}

TEST(Evaluator, ConditionalStateAcrossStatements) {
    for (const Walker& walker : kWalkers) {
        // One engine serves all the steps below, since what one evaluation leaves for the next is
        // the point here. The order of the steps matters.
        EngineHarness h;
        StateOf(h.engine).form = walker.form;
        // Plants a result that neither branch of the next text could produce, so getting 42 back
        // shows that nothing was written.
        EXPECT_EQ(h.Eval("42"), "42");
        // The early return at the root writes nothing: the previous result stands.
        EXPECT_EQ(h.Eval("1 ? 5 : 0 ? 6"), "42") << walker.name;
        // A ":" without "?" yields the value the last "?" saved, in an earlier evaluation too.
        EXPECT_EQ(h.Eval("1 ? 9 : 0"), "9");
        // Neither operand is 9, so the value can come only from what the evaluation before it
        // saved.
        EXPECT_EQ(h.Eval("2 : 3"), "9") << walker.name;
        // Both branches run.
        EXPECT_EQ(h.Eval("1 ? 5 : 1e200*1e200"), "5");
        // Nothing was taken from the sink before this, so the single diagnostic also shows that
        // the earlier steps were silent.
        EXPECT_EQ(h.Take(), Events{"diag:Error: 1e+200, 1e+200 out of range for *\n"}) << walker.name;
    }
}

// An index worked out at run time cannot be refused by the parser, so the bounds check happens at
// the store: the statement fails with a box and no element changes.
TEST(Evaluator, StoreIndexOutOfRangeIsSkipped) {
    for (const Walker& walker : kWalkers) {
        EngineHarness h;
        StateOf(h.engine).form = walker.form;
        h.engine.EvalText("i = 40\nx(i) = 5");
        EXPECT_EQ(h.Take(), Events{"box: error in evaluating equation "}) << walker.name;
        // An element of an unknown variable would come back without a value and fail here, so this
        // also shows that x was created although its store was skipped.
        for (int k = 0; k < 32; ++k) EXPECT_EQ(h.engine.VariableElement("x", k), 0.0) << k;
        // 1 is the value of the failed statement, not the 5 that was to be stored.
        EXPECT_EQ(h.Eval("i = -1\nx(i) = 5"), "1");
        // Truncation comes before the range check, so indexes between -1 and 0 are accepted.
        EXPECT_EQ(h.Eval("i = 0-0.5\nx(i) = 5"), "5");  // truncates to element 0
        EXPECT_EQ(h.engine.VariableElement("x", 0), 5.0);
    }
}

// The value returned and the value stored differ. The first line leaves 7 as the result; (1, 2)
// parses but cannot be evaluated, so the statement yields 1, while x receives the 7 that was there
// before.
TEST(Evaluator, StoreAfterAnEvaluationErrorUsesThePreviousResult) {
    EngineHarness h;
    EXPECT_EQ(h.Eval("7\nx = (1, 2)"), "1");
    EXPECT_EQ(h.engine.VariableElement("x"), 7.0);
}

}  // namespace

// The notes of mistakable names are recorded only while asked for; a name met while they were
// off keeps what its notes say, so the first evaluation after turning them on records it.
TEST(Evaluator, NameNotesOnlyWhileRecording) {
    // Declared before the engine that takes its address, and therefore destroyed after it.
    SilentEngineSink sink;
    Engine engine(&sink);
    EXPECT_FALSE(engine.RecordsNameNotes());
    // Creates y, x and a<b while notes are off. The last is a single name, because an operator
    // written directly after a name belongs to it.
    engine.EvalText("y = x + a<b");
    EXPECT_TRUE(engine.NameNotes().empty());

    engine.SetRecordNameNotes(true);
    // Offsets count bytes from the start of the text: x is at 2 and a<b at 6.
    engine.EvalText("2*x + a<b");
    const std::vector<NameNote>& notes = engine.NameNotes();
    // Two names give three notes, as a<b is both unassigned and holds an operator. ASSERT stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].kind, NameNote::ReadUnassigned);
    EXPECT_EQ(notes[0].name, "x");
    EXPECT_EQ(notes[0].offset, 2u);
    EXPECT_EQ(notes[1].kind, NameNote::ReadUnassigned);
    EXPECT_EQ(notes[1].name, "a<b");
    EXPECT_EQ(notes[2].kind, NameNote::HoldsOperator);
    EXPECT_EQ(notes[2].offset, 6u);

    engine.EvalText("x = 3");  // assigned: no longer unassigned
    engine.EvalText("x");
    // Also shows that the notes belong to the latest evaluation: the three from before are gone.
    EXPECT_TRUE(engine.NameNotes().empty());

    engine.SetRecordNameNotes(false);
    // This name is still unassigned and still holds an operator, so only the switch can account
    // for the empty list.
    engine.EvalText("a<b");
    EXPECT_TRUE(engine.NameNotes().empty());
}
