// The script runner: a text is cut into lines, every line is parsed before any runs,
// and a "for" header over three lines makes the rest of the text a counting loop.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/byte_set.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/number_format.h"

namespace {

// Empties a buffer of the script; one that a long text made large goes back to the allocator,
// a small one stays for the next text.
template <class Buffer>
void Empty(Buffer& buffer) {
    constexpr size_t kKeptBytes = size_t{64} << 10;
    if (buffer.capacity() * sizeof(buffer[0]) > kKeptBytes)
        Buffer().swap(buffer);
    else
        buffer.clear();
}

}  // namespace

void ReleaseScript(EngineState& state) {
    Script& script = state.script;
    Empty(script.statements);
    script.nodes.Release();
    script.scratch.Release();
    Empty(script.kinds);
    Empty(script.lineStart);
    Empty(script.text);
    script.count = 0;
    script.parsedAgainThrough = -1;
    Empty(state.names.emptyNames);
    state.names.nextEmptyName = 0;
    Empty(state.frames);
    Empty(state.pendingOperands);
    Empty(state.compiled.code);  // it points into the statements
    if (state.symbols) state.symbols->retired.clear();  // no statement points into them any more
    script.storageMoved = false;
}

void SplitLines(Script& script, const char* text) {
    script.text.assign(text);
    script.lineStart.clear();
    size_t start = 0;
    const size_t size = script.text.size();
    while (start < size) {
        script.lineStart.push_back(start);
        size_t feed = script.text.find('\n', start);
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    script.count = static_cast<int32_t>(script.lineStart.size());
}

void TrimLines(Script& script) {
    // Every byte that reads as 32 or less when signed goes from a line's end: controls, blanks, the
    // line feed, and the bytes 128-255.
    for (int32_t i = 0; i < script.count; ++i) {
        size_t start = script.lineStart[static_cast<size_t>(i)];
        size_t end = i + 1 < script.count ? script.lineStart[static_cast<size_t>(i) + 1] : script.text.size();
        while (end > start && static_cast<signed char>(script.text[end - 1]) <= 32) --end;
        if (end < script.text.size()) script.text[end] = '\0';
    }
}

namespace {

// The first line that a loop repeats (the count when there is none); a "for" inside the body makes
// lines that run once before the loop and again within it.
int32_t FirstLoopLine(const Script& script, const ScriptPlan& plan) {
    if (!plan.loop) return script.count;
    return plan.step >= 0 ? std::min(plan.condition, plan.step) : 0;  // without a step line the body is every line
}

// The byte of the text line i starts at: a loop header's start was moved past its "for".
size_t LineStartInText(const Script& script, int32_t i) {
    size_t start = script.lineStart[static_cast<size_t>(i)];
    while (start > 0 && script.text[start - 1] != '\n' && script.text[start - 1] != '\0') --start;
    return start;
}

// The second parse of the lines that run once: the lexer's memory and the names as they were before
// the first parse of line 0, and back to where the first parse left them once it is done.
class SecondParse {
public:
    explicit SecondParse(EngineState& state)
        : m_state(state), m_lexerAfter(state.lexer), m_madeAfter(state.names.made) {
        state.lexer = state.script.lexerBefore;
        state.names.made = state.script.madeBefore;
        state.names.nextEmptyName = 0;
        state.names.replaying = true;
    }
    ~SecondParse() {
        m_state.lexer = m_lexerAfter;
        m_state.names.made = m_madeAfter;
        m_state.names.replaying = false;
    }
    SecondParse(const SecondParse&) = delete;
    SecondParse& operator=(const SecondParse&) = delete;

private:
    EngineState& m_state;
    LexerMemory m_lexerAfter;
    uint64_t m_madeAfter;
};

// Parses every line that has a statement: the kept ones into the script's nodes, those parsed again
// as they run into scratch memory that is rewound at once.
[[gnu::always_inline]] inline void ParseLines(EngineState& state) {
    Script& script = state.script;
    for (int32_t i = 0; i < script.count; ++i) {
        if (!script.HasStatement(i)) continue;
        const char* line = script.Line(i);
        bool parsed = true;
        if (i <= script.parsedAgainThrough) {
            const NodeArena::Position start = script.scratch.Here();
            parsed = ParseStatement(state, line, script.scratch) != nullptr;
            script.scratch.Rewind(start);
        } else {
            script.statements[static_cast<size_t>(i)] = ParseStatement(state, line, script.nodes);
            parsed = script.statements[static_cast<size_t>(i)] != nullptr;
        }
        if (parsed) [[likely]]
            continue;
        script.parseFailed = true;
        if (!state.parseFailure) {
            state.parseFailure = state.lineFailure;
            state.parseFailure->lineStart = LineStartInText(script, i);
        }
    }
}

}  // namespace

void PrepareScript(EngineState& state) {
    Script& script = state.script;
    const int32_t count = script.count;
    script.kinds.assign(static_cast<size_t>(count) + 2, LineKind::Plain);
    script.statements.clear();
    script.statements.resize(static_cast<size_t>(count) + 2);
    for (int32_t i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        char* line = script.Line(i);
        if (std::strncmp(line, "for", 3) == 0) {
            size_t skip = 3;
            while (IsSpaceOrTab(line[skip])) ++skip;
            if (line[skip] == '(') ++skip;
            script.lineStart[k] += skip;
            script.kinds[k] = LineKind::LoopInit;
            script.kinds[k + 1] = LineKind::LoopCondition;
            script.kinds[k + 2] = LineKind::LoopStep;
        }
        if (script.kinds[k] == LineKind::LoopStep) {
            line = script.Line(i);
            size_t end = std::strlen(line);
            while (end > 0 && IsSpaceOrTab(line[end - 1])) --end;
            if (end > 0 && line[end - 1] == ')') line[end - 1] = '\0';  // the ")" closing the header
        }
    }
    // The lines that run once in a long walked script keep no tree: they are parsed again as they
    // run (REPARSE_FROM_BYTES).
    const ScriptPlan plan = PlanScript(state);
    const bool keepsTrees = CompilesScript(state, plan) || script.text.size() < state.reparseFrom;
    script.parsedAgainThrough = keepsTrees ? -1 : std::min(plan.init, FirstLoopLine(script, plan) - 1);
    script.lexerBefore = state.lexer;
    script.madeBefore = state.names.made;
    ParseLines(state);
    if (script.storageMoved && !script.parseFailed) [[unlikely]] {
        // A line indexed a variable whose element 0 an earlier statement or node may point at:
        // every line is parsed again as it was, and points at the variable's block.
        script.nodes.Release();
        std::fill(script.statements.begin(), script.statements.end(), nullptr);
        SecondParse again(state);
        ParseLines(state);
    }
}

ScriptPlan PlanScript(const EngineState& state) {
    const Script& script = state.script;
    const int32_t count = script.count;
    ScriptPlan plan;
    if (count < 3) {
        // A loop needs a header's first two lines and a step line after them: every line runs once.
        plan.init = count - 1;
        return plan;
    }
    for (int32_t i = 0; i < count; ++i) {
        switch (script.kinds[static_cast<size_t>(i)]) {
            case LineKind::LoopInit: plan.init = i; break;
            case LineKind::LoopCondition: plan.condition = i; break;
            case LineKind::LoopStep: plan.step = i; break;
            case LineKind::Plain: break;
        }
    }
    plan.loop = plan.condition >= 0;
    if (plan.init < 0) plan.init = count - 1;
    if (plan.loop && plan.init == count - 2) {
        // The last header has a condition line but no step line: nothing to loop, run every line once.
        plan.loop = false;
        plan.init = count - 1;
    }
    if (!plan.loop) return plan;
    // Every round runs the same statements, so the statement bound is a bound on rounds too.
    int64_t perRound = 0;
    auto counts = [&](int32_t i) { return i >= 0 && script.statements[static_cast<size_t>(i)] ? 1 : 0; };
    perRound += counts(plan.condition) + counts(plan.step);
    for (int32_t i = plan.step + 1; i < count; ++i) perRound += counts(i);
    plan.roundLimit = state.loopLimit;
    if (perRound > 0) plan.roundLimit = std::min(plan.roundLimit, (state.statementLimit + perRound - 1) / perRound);
    return plan;
}

bool CompilesScript(const EngineState& state, const ScriptPlan& plan) {
    return state.form == EvaluationForm::Compiled || (state.form == EvaluationForm::Auto && plan.loop);
}

namespace {

// Runs lines 0..last, each parsed into the scratch memory just before it runs. The first parse
// reached the same sizes, so nothing is allocated here.
double RunParsedAgain(EngineState& state, int32_t last) {
    Script& script = state.script;
    SecondParse again(state);
    double result = 0;
    for (int32_t i = 0; i <= last; ++i) {
        if (!script.HasStatement(i)) continue;
        const NodeArena::Position start = script.scratch.Here();
        if (const Statement* s = ParseStatement(state, script.Line(i), script.scratch)) result = ExecuteStatement(state, s);
        script.scratch.Rewind(start);
    }
    return result;
}

double WalkScript(EngineState& state, const ScriptPlan& plan) {
    Script& script = state.script;
    auto statement = [&](int32_t i) { return script.statements[static_cast<size_t>(i)]; };
    double result = RunParsedAgain(state, script.parsedAgainThrough);
    for (int32_t i = script.parsedAgainThrough + 1; i <= plan.init; ++i)
        if (const Statement* s = statement(i)) result = ExecuteStatement(state, s);
    if (!plan.loop) return result;

    const Statement* conditionLine = statement(plan.condition);
    const Statement* stepLine = plan.step >= 0 ? statement(plan.step) : nullptr;
    std::vector<const Statement*> body;
    for (int32_t i = plan.step + 1; i < script.count; ++i) body.push_back(statement(i));
    state.inLoop = true;
    state.loopErrorShown = false;
    for (int64_t runs = 0;; ++runs) {
        double go = ExecuteStatement(state, conditionLine);
        if (!(go < 0 || go > 0)) break;  // 0 or NaN
        if (runs == plan.roundLimit) {
            Report(state, MessageId::LoopStopped, {FormatD(static_cast<int32_t>(plan.roundLimit))});
            break;
        }
        for (const Statement* line : body) result = ExecuteStatement(state, line);
        ExecuteStatement(state, stepLine);
    }
    state.inLoop = false;
    return result;
}

}  // namespace

double RunScript(EngineState& state) {
    Script& script = state.script;
    if (script.kinds.empty()) return 0;
    if (script.parseFailed) return OUT_OF_RANGE_VALUE;
    const ScriptPlan plan = PlanScript(state);
    if (!CompilesScript(state, plan)) return WalkScript(state, plan);
    CompileScript(state, plan, state.compiled);
    return RunCompiled(state, state.compiled);
}
