// The compiled form against the tree walker on random scripts: a fixed-seed generator writes texts
// over every node kind, conditionals, run-time indexes, evaluation errors, loops and the loop
// bounds, and both forms must give the same results, messages, EngineResult and variables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/evaluator.h"
#include "recording_sink.h"

namespace {

// A small generator of our own, so the scripts are the same with every standard library.
class Generator {
public:
    explicit Generator(uint64_t seed) : m_state(seed) {}

    std::string Script() {
        std::string text;
        // x and y must exist before a line can index them.
        text += "x(" + std::to_string(Below(32)) + ") = " + Pick({"0", "2", "0.5", "1e200", "31"}) + "\n";
        text += "y = " + Expression(2) + "\n";
        const int before = static_cast<int>(Below(3));
        for (int i = 0; i < before; ++i) text += Line() + "\n";
        if (Chance(60)) {
            text += "for (" + Pick({"i = 0", "i = 1", "i = " + Expression(1), "k = 0"}) + "\n";
            // An empty test line yields EngineResult; an empty step does nothing.
            text += Chance(70) ? Pick({"i < 5", "i > 0-4", "i < 31", "i < k + 3", "5 > i", ""}) : Expression(2);
            text += "\n";
            text += (Chance(70) ? Pick({"i = i + 1", "i = i - 1", "i = i + 0.5", "k = k + i", ""}) : Line()) + ")\n";
            const int body = static_cast<int>(Below(4));
            for (int i = 0; i < body; ++i) text += Line() + "\n";
        } else {
            const int more = static_cast<int>(Below(3));
            for (int i = 0; i < more; ++i) text += Line() + "\n";
        }
        // Odd headers: one on the last line or the one before, or a second one, which makes the
        // loop's lines fall in unusual places.
        if (Chance(8)) text += Pick({"for (b = 2\n", "for (b = 2\nb < 3\n", "for (a = 0\na < 2\na = a + 1)\n" + Line() + "\n"});
        if (Chance(20)) text.pop_back();  // with and without a final line feed
        return text;
    }

    // One line whose operators run far deeper than the walkers recurse: operands joined mostly by
    // left-grouping operators of one level, so that they make one long spine, now and then one that
    // binds tighter, or the whole run so far inside a call; in some lines one operand fails when
    // evaluated, which ends the line.
    std::string LongLine(int terms) {
        const uint64_t level = Below(3);
        std::string run = Operand(2);
        const int failing = Chance(30) ? static_cast<int>(Below(static_cast<uint64_t>(terms))) : -1;
        for (int i = 1; i < terms; ++i) {
            if (Chance(95)) {
                run += level == 0 ? Pick({" + ", " - "}) : level == 1 ? Pick({" * ", " / "})
                                                                       : Pick({" > ", " < ", " & ", " | "});
            } else {  // binding tighter, so that the spine goes on
                run += level == 0 ? Pick({" * ", " / ", "^"}) : level == 1 ? "^" : Pick({" + ", " - ", " * ", "^"});
            }
            run += i == failing ? Pick({"(1, 2)", "expl(3)", "x(k + 40)"}) : Operand(2);
            if (Chance(1)) run = Pick({"sin(" + run + ")", "(-(" + run + "))", "(" + run + ")"});
        }
        return Pick({"", "r = ", "x(3) = ", "y(k) = "}) + run;
    }

private:
    // What LongLine joins: each parses and gives a value.
    std::string Operand(int depth) {
        if (depth <= 0 || Chance(50)) {
            if (Chance(5)) return Pick({"0", "1e200", "1e-300", "1e400"});  // the clamps and their messages
            return Pick({"1", "2", "0.5", "3.25", "1.1", "2.5k", "a", "b", "i", "k", "s", "x", "y", "fresh", "x(5)",
                         "y(31)"});
        }
        const int d = depth - 1;
        switch (Below(6)) {
            case 0: case 1:
                return "(" + Operand(d) + Pick({" + ", " - ", " * ", " / ", "^", " > ", " < ", " & ", " | "}) +
                       Operand(d) + ")";
            case 2:
                if (Chance(15)) return "x(31 * abs(sin(" + Operand(d) + ")))";  // a run-time index
                return Pick({"(-", "(~", "sqrt(", "ln(", "exp(", "cosh("}) + Operand(d) + ")";
            case 3: return Pick({"expl(", "expld("}) + Operand(d) + ", " + Operand(d) + ")";
            case 4: return "(" + Operand(d) + " ? " + Operand(d) + " : " + Operand(d) + ")";
            default: return Operand(d) + "^" + Operand(d);
        }
    }

    uint64_t Next() {  // splitmix64
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t Below(uint64_t n) { return Next() % n; }
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
    std::string Pick(std::initializer_list<std::string> options) {
        return *(options.begin() + Below(options.size()));
    }

    std::string Line() {
        switch (Below(9)) {
            case 0: return "";
            case 1: return Expression(3);
            case 2: return "x(k) = " + Expression(3);
            case 3: return "x(" + std::to_string(Below(32)) + ") = " + Expression(3);
            case 4: return Pick({"y(i) = ", "y(fresh) = ", "(s) = ", "format = "}) + Expression(2);
            default: return Pick({"a", "b", "k", "s", "y"}) + " = " + Expression(3);
        }
    }

    std::string Leaf() {
        switch (Below(4)) {
            case 0:
                return Pick({"0", "1", "2", "3", "0.5", "31", "32", "1e200", "1e-300", "1e400", "2.5k", "7"});
            case 1: return "x(" + std::to_string(Below(32)) + ")";
            default: return Pick({"a", "b", "i", "k", "s", "x", "y", "fresh"});
        }
    }

    std::string Expression(int depth) {
        if (depth <= 0 || Chance(25)) return Leaf();
        const int d = depth - 1;
        switch (Below(14)) {
            case 0: case 1: case 2: case 3:
                return Expression(d) + Pick({" + ", " - ", " * ", " / ", "^", " > ", " < ", " & ", " | "}) +
                       Expression(d);
            case 4: return "(" + Expression(d) + ")";
            case 5: return "-(" + Expression(d) + ")";
            case 6: return "~(" + Expression(d) + ")";
            case 7:
                return Pick({"abs", "sgn", "sqrt", "ln", "log", "exp", "sin", "cos", "tan", "atanh", "acos",
                             "cosh"}) +
                       "(" + Expression(d) + ")";
            case 8: return Pick({"expl", "expld", "sin"}) + "(" + Expression(d) + ", " + Expression(d) + ")";
            case 9: return Expression(d) + " ? " + Expression(d) + " : " + Expression(d);
            case 10:
                switch (Below(4)) {
                    case 0: return Expression(d) + " ? " + Expression(d);  // "?" alone
                    case 1: return Expression(d) + " : " + Expression(d);  // ":" alone
                    case 2:  // a chain, whose early return skips the rest
                        return Expression(d) + " ? " + Expression(d) + " : " + Expression(d) + " ? " + Expression(d) +
                               Pick({"", " : " + Expression(d)});
                    default:  // a conditional as the last operand shares the outer state
                        return Expression(d) + " ? " + Expression(d) + " : (" + Expression(d) + " ? " +
                               Expression(d) + " : " + Expression(d) + ")";
                }
            case 11: return "x(" + Expression(d) + ")";
            case 12: return Pick({"(" + Expression(d) + ", " + Expression(d) + ")", "expl(" + Expression(d) + ")"});
            default: return "y(" + Expression(d) + ") " + Pick({"+", "*"}) + " " + Expression(d);
        }
    }

    uint64_t m_state;
};

struct FormRun {
    RecordingSink sink;
    Engine engine{&sink};

    explicit FormRun(EvaluationForm form, size_t reparseFrom = 0) {
        EngineState& state = StateOf(engine);
        state.form = form;
        state.reparseFrom = reparseFrom;  // 0: every walked script drops the trees it can
        state.loopLimit = 20;  // small bounds, so that both are reached often
        state.statementLimit = 45;
    }
};

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); }

const char* const kNames[] = {"a", "b", "i", "k", "s", "x", "y", "fresh"};

TEST(CompiledForm, MatchesTheTreeWalkerOnRandomScripts) {
    Generator generator(20261222);
    constexpr int kScripts = 3000;
    int loops = 0, stopped = 0, errors = 0;
    for (int n = 0; n < kScripts; ++n) {
        FormRun compiled(EvaluationForm::Compiled), walked(EvaluationForm::TreeWalker),
            stacked(EvaluationForm::ExplicitStack), kept(EvaluationForm::TreeWalker, REPARSE_FROM_BYTES);
        // Two texts in a row: the second sees what the first left (variables, the result, the
        // conditional's saved value).
        for (int part = 0; part < 2; ++part) {
            const std::string text = generator.Script();
            const double w = walked.engine.EvalText(text);
            const std::string where = "script " + std::to_string(n) + "." + std::to_string(part) + ":\n" + text;
            // The compiled form, the explicit-stack walk and the walker keeping every tree (as
            // short scripts do), each against the recursive walker that parses lines again.
            for (FormRun* other : {&compiled, &stacked, &kept}) {
                const double c = other->engine.EvalText(text);
                const std::string form = other == &compiled ? "compiled" : other == &stacked ? "explicit stack" : "kept trees";
                ASSERT_TRUE(SameDouble(c, w)) << where << "\n" << form << " " << c << " walker " << w;
                ASSERT_TRUE(SameDouble(other->engine.EngineResult(), walked.engine.EngineResult())) << where << form;
                ASSERT_EQ(other->sink.events, walked.sink.events) << where << form;
                ASSERT_EQ(other->engine.GetEngineError(), walked.engine.GetEngineError()) << where << form;
                for (const char* name : kNames) {
                    for (int e = 0; e < VARIABLE_ELEMENTS; ++e) {
                        std::optional<double> cv = other->engine.VariableElement(name, e);
                        std::optional<double> wv = walked.engine.VariableElement(name, e);
                        ASSERT_EQ(cv.has_value(), wv.has_value()) << where << form << name;
                        if (cv) {
                            ASSERT_TRUE(SameDouble(*cv, *wv)) << where << form << name << "(" << e << ")";
                        }
                    }
                }
            }
            const EngineState& state = StateOf(compiled.engine);
            if (!compiled.engine.LastParseFailed()) {
                ASSERT_FALSE(state.compiled.code.empty()) << where;
                ASSERT_EQ(state.compiled.fallbacks, 0) << where << "\nfell back to the walker";
            }
            if (text.find("for") != std::string::npos) ++loops;
            for (const std::string& event : compiled.sink.events) {
                if (event.rfind("box: loop stopped", 0) == 0) ++stopped;
                if (event == "box: error in evaluating equation ") ++errors;
            }
            compiled.sink.events.clear();
            walked.sink.events.clear();
            stacked.sink.events.clear();
            kept.sink.events.clear();
        }
    }
    // The generator must reach what it is meant to: loops, the bounds and evaluation errors.
    EXPECT_GT(loops, kScripts / 2);
    EXPECT_GT(stopped, kScripts / 20);
    EXPECT_GT(errors, kScripts / 20);
}

// Long runs of operators, kept as chains of links, give bit for bit what the trees of nodes they
// stand for give: results, messages, EngineResult and variables, in a plain script and in a loop.
TEST(CompiledForm, LongRunsGiveWhatTheirTreesGive) {
    Generator generator(20270104);
    int parsed = 0;
    for (int n = 0; n < 60; ++n) {
        FormRun chained(EvaluationForm::Auto, REPARSE_FROM_BYTES), trees(EvaluationForm::Auto, REPARSE_FROM_BYTES);
        StateOf(trees.engine).chainRuns = false;
        std::string text = "x(" + std::to_string(n % 32) + ") = 2\nk = 1\ny = 0.5\n" +
                           generator.LongLine(MAX_RECURSIVE_HEIGHT + 50 + 20 * n) + "\n";
        if (n % 3 == 0) text = "s = 0\nfor (i = 0\ni < 3\ni = i + 1)\n" + text + "s = s + r\n";
        if (n % 5 == 0) text += generator.LongLine(3 * MAX_RECURSIVE_HEIGHT);
        const double c = chained.engine.EvalText(text);
        const double t = trees.engine.EvalText(text);
        const std::string where = "script " + std::to_string(n) + ":\n" + text;
        ASSERT_TRUE(SameDouble(c, t)) << where << "\nchained " << c << " trees " << t;
        ASSERT_TRUE(SameDouble(chained.engine.EngineResult(), trees.engine.EngineResult())) << where;
        ASSERT_EQ(chained.sink.events, trees.sink.events) << where;
        ASSERT_EQ(chained.engine.GetEngineError(), trees.engine.GetEngineError()) << where;
        if (!chained.engine.LastParseFailed()) ++parsed;
        for (const char* name : {"a", "b", "i", "k", "r", "s", "x", "y", "fresh"}) {
            for (int e = 0; e < VARIABLE_ELEMENTS; ++e) {
                std::optional<double> cv = chained.engine.VariableElement(name, e);
                std::optional<double> tv = trees.engine.VariableElement(name, e);
                ASSERT_EQ(cv.has_value(), tv.has_value()) << where << name;
                if (cv) {
                    ASSERT_TRUE(SameDouble(*cv, *tv)) << where << name << "(" << e << ")";
                }
            }
        }
    }
    EXPECT_GT(parsed, 50);  // the lines are meant to parse
}

// Only a tree too deep to compile goes to the walker, and then gives what the walker gives.
TEST(CompiledForm, DeepLineFallsBackToTheWalker) {
    std::string deep = "1";
    for (int i = 0; i < 2 * MAX_RECURSIVE_HEIGHT; ++i) deep += "+1";
    const std::string text = "s = 0\nfor (i = 0\ni < 3\ni = i + 1)\ns = s + " + deep + "\nt = (" + deep + ", 2)";
    FormRun compiled(EvaluationForm::Compiled), walked(EvaluationForm::TreeWalker);
    EXPECT_EQ(FormatG(compiled.engine.EvalText(text)), FormatG(walked.engine.EvalText(text)));
    EXPECT_EQ(compiled.engine.VariableElement("s"), 1539.0);
    EXPECT_EQ(compiled.sink.events, walked.sink.events);
    EXPECT_EQ(StateOf(compiled.engine).compiled.fallbacks, 2);
}

}  // namespace
