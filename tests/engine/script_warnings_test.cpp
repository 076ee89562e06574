// What the engine says of a script besides its value: where a failed parse failed, and the
// warnings of names and results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/script_warnings.h"

namespace {

// Feeds short scripts to an engine and compares the text reported about them with exact expected
// strings. Parse failures go through FailureOf, which evaluates first and then asks for the
// message, because the message describes the engine's latest evaluation. Warnings are read the
// same way after EvalText, with the value it returned. Both reports take the offset at which the
// script proper begins, so text ahead of it can be told apart. The engines share this one sink,
// while each test or table row has its own engine.
SilentEngineSink silent;

// scriptStart is an offset in characters into text, not a line number; 0 means that nothing
// precedes the script.
std::string FailureOf(Engine& engine, const std::string& text, size_t scriptStart = 0) {
    engine.EvalText(text);
    return ParseFailureText(engine, text, scriptStart);
}

TEST(ParseFailure, SaysTheLineThePlaceAndWhatIsWrong) {
    // Lines are counted from 1, and a carriage return with its line feed ends one line: in
    // "a=1\r\n\r\nb=(2" the blank line is 2 and the open bracket is on 3.
    const struct {
        const char* tag;
        std::string text;
        const char* said;
    } rows[] = {
        {"operand missing at the end", "2*", "line 1, after '*': an operand is missing"},
        {"second line of an assignment", "a=1\nb=2*", "line 2, after '*': an operand is missing"},
        {"crlf lines", "a=1\r\n\r\nb=(2", "line 3, after '2': a ')' is missing"},
        {"operand missing at the start", "*2", "line 1, before '*': an operand is missing"},
        {"operand missing between operators", "2+*3", "line 1, after '+': an operand is missing"},
        {"empty brackets", "()", "line 1, after '(': an operand is missing"},
        {"call without argument", "sin()", "line 1, after '(': an operand is missing"},
        {"bracket not closed", "sin(2", "line 1, after '2': a ')' is missing"},
        {"inner bracket closed only", "((1)", "line 1, after ')': a ')' is missing"},
        {"bracket not opened", "1+2)", "line 1, after '2': this ')' has no '('"},
        {"comma outside brackets", "1,2", "line 1, after '1': ',' stands only between brackets"},
        {"comma ends a negated term", "(-1,2)",
         "line 1, after '1': a term that begins with '-' or '~' cannot end at ','; put it in brackets"},
        {"not after negate", "-~1", "line 1, after '-': '~' cannot follow '-'; put the '~' term in brackets"},
        {"unknown function", "foo(2)", "line 1: 'foo' is neither a variable nor a function"},
        {"index beyond the variable", "x = 1\ny = x(40)", "line 2: the index of 'x' lies beyond 0 to 31"},
        {"assigned index beyond the variable", "x(40) = 2", "line 1: the index of 'x' lies beyond 0 to 31"},
        {"index without equals", "=x(3", "line 1: 'x(' has no '=' after its index"},
        {"lone blank line", "   ", "line 1: the line is empty"},
        {"loop header counts as its line", "s = 0\nfor (i = 1*\ni < 3\ni = i + 1)\ns = s + i",
         "line 2, after '*': an operand is missing"},
        {"first failing line is the one said", "1+\n2*", "line 1, after '+': an operand is missing"},
        {"number literal named whole", "2.5e3k /", "line 1, after '/': an operand is missing"},
        {"too deep", std::string(300, '(') + "1", "line 1, after '(': the expression is nested too deeply"},
    };
    for (const auto& row : rows) {
        // A new engine for each row, so that a variable assigned in one row, such as x, is not
        // still there in the next.
        Engine engine(&silent);
        EXPECT_EQ(FailureOf(engine, row.text), row.said) << row.tag;
        EXPECT_TRUE(engine.LastParseFailed()) << row.tag;
    }
}

// One engine serves both evaluations on purpose: the failure left by the first must be gone after
// the second.
TEST(ParseFailure, NothingForAScriptThatParses) {
    Engine engine(&silent);
    EXPECT_EQ(FailureOf(engine, "2*"), "line 1, after '*': an operand is missing");
    // The next evaluation starts afresh.
    EXPECT_EQ(FailureOf(engine, "2*3"), "");
    EXPECT_FALSE(engine.LastParseFailure().has_value());
}

// Lines are counted from the script: the constants ahead of it have lines of their own.
TEST(ParseFailure, LinesCountFromTheScriptStart) {
    const std::string constants = "pi=3.14159\r\ne=2.71828\r\n";
    Engine engine(&silent);
    EXPECT_EQ(FailureOf(engine, constants + "a=1\r\n2*", constants.size()), "line 2, after '*': an operand is missing");
    // The first two lines take 7 and 5 characters, so 12 is where "1" begins. The failure lies
    // before it and is counted within the constants.
    EXPECT_EQ(FailureOf(engine, "pi=(3\r\ne=2\r\n" + std::string("1"), 12),
              "line 1 of the constants, after '3': a ')' is missing");
}

TEST(ScriptWarnings, NamesAndResults) {
    const struct {
        const char* tag;
        const char* text;
        // In the row that uses 7, "w = zz" and its line feed fill those characters, so the
        // unassigned zz belongs to the part ahead of the script.
        size_t scriptStart;
        std::vector<std::string> warnings;
    } rows[] = {
        {"unassigned name", "kk*2", 0, {"'kk' is not defined; it reads 12345"}},
        {"name holding an operator", "n=0\nn<11", 0,
         {"'n<11' is not defined; it reads 12345", "'n<11' is one name; write 'n < 11'"}},
        {"each name once", "kk+kk*kk", 0, {"'kk' is not defined; it reads 12345"}},
        {"out of range", "1/0", 0,
         {"the result 1e+100 is the out-of-range value: a division by zero, an overflow or an argument out of its "
          "domain"}},
        {"names before the script left out", "w = zz\nw+1", 7, {}},
        {"failed parse warns of no result", "2*", 0, {}},
        {"nothing to say", "a=2+2\nb=3\na*b", 0, {}},
    };
    for (const auto& row : rows) {
        Engine engine(&silent);
        // Switched on before EvalText, so that the evaluation itself runs with name notes on.
        engine.SetRecordNameNotes(true);
        const double value = engine.EvalText(row.text);
        // The whole list is compared, order included, and an empty list means no warning at all.
        // The same result text is passed for each row, but only the 1/0 row expects to see it.
        EXPECT_EQ(ScriptWarnings(engine, row.scriptStart, value, "1e+100"), row.warnings) << row.tag;
    }
}

}  // namespace
