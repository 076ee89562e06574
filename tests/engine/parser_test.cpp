// What the relation table accepts and how it groups, the statement forms of a line, and the exact
// messages and diagnostics of each failure, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "recording_sink.h"

namespace {

using Events = std::vector<std::string>;

struct GroupingRow {
    const char* tag;
    const char* text;
    const char* sameAs;  // the grouping written out with parentheses
};

const GroupingRow kGroupingRows[] = {
    {"times_before_plus", "1+2*3", "1+(2*3)"},
    {"minus_left_associative", "10-4-3", "(10-4)-3"},
    {"divide_left_associative", "64/4/2", "(64/4)/2"},
    {"power_before_times", "2^3*4", "(2^3)*4"},
    {"power_right_associative", "2^3^2", "2^(3^2)"},
    {"negate_before_power", "-2^2", "(-2)^2"},
    {"negate_in_exponent", "2^-3", "2^(-3)"},
    {"times_negate", "2*-3", "2*(-3)"},
    {"negate_times", "-3*2", "(-3)*2"},
    {"not_looser_than_arithmetic", "~0.2+0.4 > 0.5", "(~(0.2+0.4)) > 0.5"},
    {"comparisons_one_level", "0.2 < 0.5 & 0.9 > 0.95", "((0.2 < 0.5) & 0.9) > 0.95"},
    {"or_same_level", "0 | 1 & 0", "(0 | 1) & 0"},
    {"conditional_loosest", "1 > 0 ? 2+3 : 4", "(1 > 0) ? (2+3) : 4"},
    {"negate_of_group", "-(-4)", "4"},
    {"not_of_group", "~(~0.7)", "1"},
    {"call_binds_before_negate", "-sqrt(4)", "-(sqrt(4))"},
};

TEST(Parser, GroupingOfOperators) {
    for (const GroupingRow& row : kGroupingRows) {
        EngineHarness h;
        EXPECT_EQ(h.engine.EvalText(row.text), h.engine.EvalText(row.sameAs)) << row.tag;
        EXPECT_EQ(h.Take(), Events{}) << row.tag;
    }
}

struct FailureRow {
    const char* tag;
    const char* setup;  // evaluated first, its messages discarded
    const char* text;
    Events events;
};

const FailureRow kFailureRows[] = {
    {"comma_at_top_level", "", "1, 2", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"unmatched_open", "", "(1", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"unmatched_close", "", "1)", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"dangling_operator", "", "1+", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"empty_parens", "", "()", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"empty_assignment", "", "x =", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"double_negate", "", "--x", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"double_not", "", "~~x", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"negate_before_comma", "", "sin(-,1)", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"negate_before_not", "", "-~1", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"lone_operator_in_parens", "", "(-)", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"percent_has_no_operator",
     "",
     "1 % 2",
     {"diag:Internal Error: no such op num 18\n", "diag:Syntax error.\n", "box: parse tree build failed "}},
    {"percent_inside_call",
     "",
     "sin(1 % 2)",
     {"diag:Internal Error: no such op num 18\n", "diag:Syntax error.\n", "box: parse tree build failed "}},
    {"not_between_operands",
     "",
     "1 ~ 2",
     {"diag:Internal Error: no such op num 15\n", "diag:Syntax error.\n", "box: parse tree build failed "}},
    {"call_without_argument", "", "sin()", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"element_without_index", "x = 1", "x()", {"diag:Syntax error.\n", "box: parse tree build failed "}},
    {"undefined_function", "", "foo(1)", {"box: undefined function:   \"foo\" ", "box: parse tree build failed "}},
    {"function_names_are_case_sensitive",
     "",
     "SIN(1)",
     {"box: undefined function:   \"SIN\" ", "box: parse tree build failed "}},
    {"literal_index_too_large",
     "x = 1",
     "x(32)",
     {"box: index out of range for:   \"x\" ", "box: parse tree build failed "}},
    {"target_index_too_large", "", "x(32) = 1", {"box: index out of range for:   \"x\" "}},
    {"target_index_huge", "", "x(99999999999999999999) = 1", {"box: index out of range for:   \"x\" "}},
    {"index_without_equals", "", "=x(3", {"out:\n bad syntax\n", "box: bad equation syntax "}},
    {"only_blanks", "", "   ", {"diag:Syntax error.\n", "box: parse tree build failed "}},
};

TEST(Parser, FailuresAndTheirMessages) {
    for (const FailureRow& row : kFailureRows) {
        EngineHarness h;
        h.engine.EvalText(row.setup);
        h.Take();
        EXPECT_EQ(h.Eval(row.text), "1e+100") << row.tag;
        EXPECT_TRUE(h.engine.LastParseFailed()) << row.tag;
        EXPECT_EQ(h.Take(), row.events) << row.tag;
    }
}

TEST(Parser, StackOfTwoHundredEntries) {
    EngineHarness h;
    // 197 parentheses, the 1 and the first ")" are the 199 entries that fit above the marker.
    std::string deep = std::string(197, '(') + "1" + std::string(197, ')');
    EXPECT_EQ(h.Eval(deep), "1");
    std::string tooDeep = std::string(198, '(') + "1" + std::string(198, ')');
    EXPECT_EQ(h.Eval(tooDeep), "1e+100");
    EXPECT_EQ(h.Take(), (Events{"diag:Error: stack overflow\n", "box: parse tree build failed "}));
}

// Names resolve at parse time: variables first, then built-in functions.
struct StatementRow {
    const char* tag;
    const char* text;
    const char* result;
    const char* variable;  // checked afterwards, element `element`
    int element;
    const char* value;
};

const StatementRow kStatementRows[] = {
    {"name_without_parens_is_a_variable", "sin x", "12345", "sin", 0, "12345"},
    {"name_blank_paren_is_a_call", "sin (0)", "0", nullptr, 0, nullptr},
    {"element_by_literal", "x(3) = 7\nx(3)", "7", "x", 3, "7"},
    {"element_by_expression", "x(3) = 7\nx(1+2)", "7", nullptr, 0, nullptr},
    {"element_index_truncates", "x(3) = 7\nx(3.9)", "7", nullptr, 0, nullptr},
    {"target_index_from_variable", "i = 2\nx(i) = 9", "9", "x", 2, "9"},
    // The index text loses its last character, normally the blank before "=".
    {"target_index_name_needs_the_blank", "i = 2\nx(i)= 9", "9", "x", 0, "9"},
    {"target_index_unknown_name_is_zero", "x(k) = 4", "4", "x", 0, "4"},
    {"greater_equal_is_a_name", "b = 3\na>=b", "3", "a>", 0, "3"},
    {"double_equals", "x == 5", "5", "x", 0, "5"},
    {"blank_then_name_assigns_that_name", "y = 8\nx y = 5", "8", "x", 0, "8"},
    {"leading_closers_skipped", ")1+2", "3", nullptr, 0, nullptr},
    {"leading_comma_skipped", ", 5", "5", nullptr, 0, nullptr},
    {"target_created_before_its_expression", "sqrt(2)=sqrt(2)", "0", "sqrt", 2, "0"},
    {"variable_hides_function", "sqrt(2)=sqrt(2)\nsqrt(9)", "0", nullptr, 0, nullptr},
    {"function_used_when_no_variable", "sqrt_2=sqrt(2)", "1.41421", "sqrt_2", 0, "1.41421"},
    // A target named "-" is a variable like any other, and the prefix minus resolves to it.
    {"minus_variable_hides_negation", "- = 5\n-3", "0", "-", 0, "5"},
    {"case_sensitive_names", "A = 1\na = 2\nA", "1", "a", 0, "2"},
};

TEST(Parser, StatementForms) {
    for (const StatementRow& row : kStatementRows) {
        EngineHarness h;
        EXPECT_EQ(h.Eval(row.text), row.result) << row.tag;
        EXPECT_EQ(h.Take(), Events{}) << row.tag;
        if (!row.variable) continue;
        auto v = h.engine.VariableElement(row.variable, row.element);
        ASSERT_TRUE(v.has_value()) << row.tag;
        EXPECT_EQ(FormatG(*v), row.value) << row.tag;
    }
}

TEST(Parser, ExactValueThroughAFunction) {
    EngineHarness h;
    EXPECT_EQ(h.engine.EvalText("sqrt_2=sqrt(2)"), 1.4142135623730951);
}

TEST(Parser, NamesCreatedBeforeAFailureRemain) {
    EngineHarness h;
    EXPECT_EQ(h.Eval("t = q + (1"), "1e+100");
    EXPECT_EQ(h.engine.VariableElement("t"), 0.0);      // target created, never assigned
    EXPECT_FALSE(h.engine.VariableElement("q").has_value());  // the failing parse never reduced q
    EXPECT_EQ(h.Eval("t = q + 1, 2"), "1e+100");
    EXPECT_EQ(h.engine.VariableElement("q"), 12345.0);
}

// The parser sets the evaluator of a constant and of a fixed element itself: it must be the one
// that BindEvaluator would pick.
TEST(Parser, LeavesBoundAsTheEvaluatorBindsThem) {
    double storage[VARIABLE_ELEMENTS] = {};
    ExprNode constant{};
    constant.kind = NodeKind::Constant;
    constant.value = 2;
    BindEvaluator(&constant);
    EXPECT_EQ(constant.eval, kEvalConstant);
    ExprNode element{};
    element.kind = NodeKind::Element;
    element.storage = storage;
    element.index = 3;
    BindEvaluator(&element);
    EXPECT_EQ(element.eval, kEvalElement);
}

// Node blocks and statements are reused from one evaluation to the next: texts of many sizes in
// turn, each several lines long, must keep their own trees.
TEST(Parser, TreesOfEarlierTextsDoNotLeakIntoLaterOnes) {
    EngineHarness h;
    for (int round = 0; round < 50; ++round) {
        const int terms = round % 7 == 0 ? 300 : round % 5 + 1;  // one to five nodes' worth, or hundreds
        std::string sum = "s = 0";
        for (int i = 1; i <= terms; ++i) sum += " + " + std::to_string(i);
        const std::string text = sum + "\nt = s * 2\nt - s + " + std::to_string(round);
        EXPECT_EQ(h.engine.EvalText(text), terms * (terms + 1) / 2.0 + round) << round;
    }
    EXPECT_EQ(h.Take(), Events{});
}

// A failed parse leaves the kind of the last token it read in the lexer's memory.
TEST(Parser, LexerMemoryCarriesOverAFailure) {
    EngineHarness h;
    EXPECT_EQ(h.Eval("1)"), "1e+100");  // stops at the ")"
    h.Take();
    EXPECT_EQ(h.Eval("-2"), "1e+100");  // so this "-" is binary
    EXPECT_EQ(h.Take(), (Events{"diag:Syntax error.\n", "box: parse tree build failed "}));
    EXPECT_EQ(h.Eval("-2"), "-2");      // the failure above ended on End
}

}  // namespace
