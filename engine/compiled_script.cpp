// The compiler from parse trees to register code, and the machine that runs it. Instructions name
// their operands by address (a variable's element, a constant in its node, a temporary), so
// 's = s + i' is one instruction that reads, adds, clamps and stores. The loop test, the round bound
// and the step with its jump back are fused into single instructions. Dispatch is threaded: each
// instruction holds the address of its handler.
//
// The rules are those of the walkers in evaluator.cpp: operands left before right, the conditional's
// state machine with the early return of ":", clamps with their diagnostics, the store after an
// error, run-time indexes, the message once per loop run, the round and statement bounds.
#include "engine/compiled_script.h"

#include <algorithm>
#include <utility>

#include "engine/engine_state.h"
#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/number_format.h"

// ORDER OP: the enum and the handler table are both made from these lists. Every operation that
// yields a value has four forms, in this order: T writes a temporary or, at the root, the target
// alone; R also EngineResult; V EngineResult and the script's result; VX the script's result
// without EngineResult.
#define SCALVANE_FORMS(X, name) X(name##T) X(name##R) X(name##V) X(name##VX)
#define SCALVANE_VALUE_OPS(X)                                                                        \
    SCALVANE_FORMS(X, Move) SCALVANE_FORMS(X, Add) SCALVANE_FORMS(X, Sub) SCALVANE_FORMS(X, Mul)     \
    SCALVANE_FORMS(X, Div) SCALVANE_FORMS(X, Pow) SCALVANE_FORMS(X, Gt) SCALVANE_FORMS(X, Lt)        \
    SCALVANE_FORMS(X, And) SCALVANE_FORMS(X, Or) SCALVANE_FORMS(X, Question) SCALVANE_FORMS(X, Colon) \
    SCALVANE_FORMS(X, Call1) SCALVANE_FORMS(X, Call2) SCALVANE_FORMS(X, Neg) SCALVANE_FORMS(X, Sqrt)    \
    SCALVANE_FORMS(X, Abs) SCALVANE_FORMS(X, Index)
#define SCALVANE_OPS(X)                                                                                \
    X(Halt) X(EmptyResult) X(Walk) X(ResetCond) X(StoreIndexVar) X(ColonCheckT) X(ColonCheckR)         \
    X(BadNode) X(Fail) X(ErrorBlock) X(NoWriteBlock) X(LoopBegin) X(LoopLess) X(LoopLessX)             \
    X(LoopGreater) X(LoopGreaterX) X(LoopTest) X(StepAdd) X(StepAddX) X(StepSub) X(StepSubX) X(Jump)   \
    X(LoopStopped) X(LoopEnd) SCALVANE_VALUE_OPS(X)

#define SCALVANE_OP_ENUM(name) name,
enum class Op : uint8_t { SCALVANE_OPS(SCALVANE_OP_ENUM) };
#undef SCALVANE_OP_ENUM

namespace {

// Where the value of a line goes besides EngineResult and its target: nowhere, the script's
// result (the last line that runs once, the last line of the loop's body) or the loop's test.
enum Role : int64_t { Plain = 0, Result = 1, Test = 2 };

enum Form : uint8_t { T = 0, R = 1, V = 2, VX = 3 };

Op WithForm(Op t, Form form) { return static_cast<Op>(static_cast<int>(t) + form); }

Op OperatorOp(NodeKind kind) {
    switch (kind) {
        case NodeKind::Plus: return Op::AddT;
        case NodeKind::Minus: return Op::SubT;
        case NodeKind::Times: return Op::MulT;
        case NodeKind::Divide: return Op::DivT;
        case NodeKind::Power: return Op::PowT;
        case NodeKind::Greater: return Op::GtT;
        case NodeKind::Less: return Op::LtT;
        case NodeKind::And: return Op::AndT;
        case NodeKind::Or: return Op::OrT;
        case NodeKind::Question: return Op::QuestionT;
        default: return Op::ColonT;
    }
}

// Whether evaluating n can end without a value: an evaluation error, or the early return of ":" at
// the root, which writes nothing.
bool CanEndWithoutValue(const ExprNode* n, bool root) {
    if (IsLeaf(n)) return false;
    switch (n->kind) {
        case NodeKind::Element:
        case NodeKind::Comma:
            return true;
        case NodeKind::Call: {
            const ExprNode* argument = n->left;
            if (argument->kind == NodeKind::Comma)
                return CanEndWithoutValue(argument->left, false) || CanEndWithoutValue(argument->right, false);
            return n->function->arguments == 2 || CanEndWithoutValue(argument, false);
        }
        default:
            return (root && IsColonOverQuestion(n)) || CanEndWithoutValue(n->left, false) ||
                   CanEndWithoutValue(n->right, false);
    }
}

class Compiler {
public:
    Compiler(EngineState& state, CompiledScript& out) : m_state(state), m_out(out), m_code(out.code) {}

    void Compile(const ScriptPlan& plan) {
        Script& script = m_state.script;
        int32_t height = 0;
        for (int32_t i = 0; i < script.count; ++i)
            if (const Statement* s = StatementOf(i)) height = std::max(height, s->tree->height);
        m_out.temps = std::make_unique<double[]>(static_cast<size_t>(std::min(height, MAX_RECURSIVE_HEIGHT)) + 2);

        int32_t last = -1;  // the last line that runs once and has a statement gives the result
        for (int32_t i = 0; i <= plan.init; ++i)
            if (StatementOf(i)) last = i;
        for (int32_t i = 0; i <= plan.init; ++i)
            if (const Statement* s = StatementOf(i)) CompileStatement(s, i == last ? Result : Plain, true);
        if (plan.loop) CompileLoop(plan);
        Emit(Op::Halt);
        PlaceBlocks();
    }

private:
    struct PendingBlock {
        Op op;
        const Statement* statement;
        Role role;
        int32_t resume;
    };

    const Statement* StatementOf(int32_t i) { return m_state.script.statements[static_cast<size_t>(i)]; }

    Instr& Emit(Op op, const double* a = nullptr, const double* b = nullptr, double* dst = nullptr,
                const ExprNode* node = nullptr) {
        Instr in;
        in.op = op;
        in.a = a;
        in.b = b;
        in.dst = dst;
        in.node = node;
        m_code.push_back(in);
        return m_code.back();
    }
    int32_t Here() const { return static_cast<int32_t>(m_code.size()); }
    int32_t Last() const { return Here() - 1; }

    double* Temp(int32_t top) { return &m_out.temps[static_cast<size_t>(top)]; }
    int32_t Above(const double* operand, int32_t top) { return operand == Temp(top) ? top + 1 : top; }

    void JumpToBlock(int32_t instr, Op op) {
        int32_t& block = op == Op::ErrorBlock ? m_errorBlock : m_noWriteBlock;
        if (block < 0) {
            block = static_cast<int32_t>(m_blocks.size());
            m_blocks.push_back(PendingBlock{op, m_statement, m_role, -1});
        }
        m_fixups.emplace_back(instr, block);
    }

    // Code for the value of n into Temp(top), or nothing for a leaf, which is read in place. The
    // root of a statement (rootDst given) writes its target in the given form instead.
    const double* EmitNode(const ExprNode* n, int32_t top, double* rootDst, Form form) {
        const bool root = rootDst != nullptr;
        double* dst = root ? rootDst : Temp(top);
        if (!root) form = T;
        if (IsLeaf(n)) {
            if (!root) return LeafSlot(n);
            Emit(WithForm(Op::MoveT, form), LeafSlot(n), nullptr, dst);
            return dst;
        }
        switch (n->kind) {
            case NodeKind::Element: {
                const double* index = EmitNode(n->left, top, nullptr, T);
                Emit(WithForm(Op::IndexT, form), index, n->storage, dst);
                JumpToBlock(Last(), Op::ErrorBlock);
                return dst;
            }
            case NodeKind::Call: {
                const ExprNode* argument = n->left;
                if (argument->kind == NodeKind::Comma) {
                    const double* a = EmitNode(argument->left, top, nullptr, T);
                    const double* b = EmitNode(argument->right, Above(a, top), nullptr, T);
                    Emit(WithForm(Op::Call2T, form), a, b, dst, n);
                } else if (n->function->arguments == 2) {
                    EmitNode(argument, top, nullptr, T);  // evaluated, then there is no second value
                    Emit(Op::Fail);
                    JumpToBlock(Last(), Op::ErrorBlock);
                } else {
                    const double* a = EmitNode(argument, top, nullptr, T);
                    // The commonest functions are inlined; the rest are called through the table.
                    const auto routine = n->function->routine;
                    const Op op = routine == &FnNegate ? Op::NegT
                                  : routine == &FnSqrt ? Op::SqrtT
                                  : routine == &FnAbs  ? Op::AbsT
                                                       : Op::Call1T;
                    Emit(WithForm(op, form), a, nullptr, dst, n);
                }
                return dst;
            }
            case NodeKind::Comma:
                Emit(Op::BadNode, nullptr, nullptr, nullptr, n);
                JumpToBlock(Last(), Op::ErrorBlock);
                return dst;
            default: break;
        }
        const double* a = EmitNode(n->left, top, nullptr, T);
        int32_t check = -1;
        if (IsColonOverQuestion(n)) {
            Emit(root ? Op::ColonCheckR : Op::ColonCheckT, nullptr, nullptr, root ? nullptr : dst);
            check = Last();
            if (root) JumpToBlock(check, Op::NoWriteBlock);
        }
        const double* b = EmitNode(n->right, Above(a, top), nullptr, T);
        Emit(WithForm(OperatorOp(n->kind), form), a, b, dst, n);
        if (check >= 0 && !root) m_code[static_cast<size_t>(check)].jumpIndex = Here();
        return dst;
    }

    static bool Compilable(const Statement* s) { return s->tree->height <= MAX_RECURSIVE_HEIGHT; }

    // A line that certainly writes EngineResult before anything reads it. The line before it need
    // not write EngineResult at all.
    static bool WritesFirst(const Statement* s) {
        return s && Compilable(s) && !s->indexVariable && !CanEndWithoutValue(s->tree, true);
    }

    // writeResult false: this line's EngineResult is overwritten before anyone can read it.
    void CompileStatement(const Statement* s, Role role, bool writeResult) {
        if (!s) {
            if (role == Result) Emit(Op::EmptyResult);
            return;  // an empty line yields EngineResult, which is where the loop's test looks
        }
        if (!Compilable(s)) {
            // Too deep to compile by recursion; the explicit-stack walker runs it.
            Instr& in = Emit(Op::Walk);
            in.statement = s;
            in.count = role;
            ++m_out.fallbacks;
            return;
        }
        m_statement = s;
        m_role = role;
        m_errorBlock = m_noWriteBlock = -1;
        if (s->indexVariable || role == Test) writeResult = true;  // both read it back
        Form form = role == Result ? (writeResult ? V : VX) : (writeResult ? R : T);
        if (s->usesConditional) Emit(Op::ResetCond);
        EmitNode(s->tree, 0, s->targetSlot ? s->targetSlot : &m_out.scratch, form);
        if (s->indexVariable) Emit(Op::StoreIndexVar, s->indexVariable, nullptr, s->targetStorage).count = role;
        for (int32_t block : {m_errorBlock, m_noWriteBlock})
            if (block >= 0) m_blocks[static_cast<size_t>(block)].resume = Here();
    }

    // A comparison of two leaves without a target is the fused loop test.
    static bool FusedTest(const Statement* s) {
        if (!s || s->usesConditional || s->targetKind != SymbolKind::None) return false;
        const ExprNode* t = s->tree;
        return (t->kind == NodeKind::Less || t->kind == NodeKind::Greater) && IsLeaf(t->left) && IsLeaf(t->right);
    }
    // 'v = a + b' or 'v = a - b' on leaves is the fused step and jump back.
    static bool FusedStep(const Statement* s) {
        if (!s || s->usesConditional || !s->targetSlot) return false;
        const ExprNode* t = s->tree;
        return (t->kind == NodeKind::Plus || t->kind == NodeKind::Minus) && IsLeaf(t->left) && IsLeaf(t->right);
    }

    void CompileLoop(const ScriptPlan& plan) {
        const int32_t count = m_state.script.count;
        // The lines of one round in order; a line writes EngineResult only when the next line that
        // does anything might read it first.
        std::vector<const Statement*> round{StatementOf(plan.condition)};
        for (int32_t i = plan.step + 1; i < count; ++i) round.push_back(StatementOf(i));
        round.push_back(plan.step >= 0 ? StatementOf(plan.step) : nullptr);  // a later header may take the step line
        const size_t last = round.size() - 2;  // the body's last line, when there is a body
        const bool body = round.size() > 2;
        const bool fusedTest = FusedTest(round[0]);
        // Lines that emit code: the test always reads or writes EngineResult, an empty last line
        // of the body reads it.
        auto visible = [&](size_t i) { return i == 0 || round[i] || (i == last && body); };
        auto nextWritesFirst = [&](size_t i) {
            for (size_t k = (i + 1) % round.size(); k != i; k = (k + 1) % round.size()) {
                if (!visible(k)) continue;
                return k == 0 ? (fusedTest || WritesFirst(round[0])) : WritesFirst(round[k]);
            }
            return false;
        };

        Emit(Op::LoopBegin).count = plan.roundLimit;
        const int32_t head = Here();
        std::vector<int32_t> exits;
        if (fusedTest) {
            const ExprNode* t = round[0]->tree;
            const bool skip = nextWritesFirst(0);
            Op op = t->kind == NodeKind::Less ? (skip ? Op::LoopLessX : Op::LoopLess)
                                              : (skip ? Op::LoopGreaterX : Op::LoopGreater);
            Emit(op, LeafSlot(t->left), LeafSlot(t->right));
        } else {
            CompileStatement(round[0], Test, true);
            Emit(Op::LoopTest);
        }
        exits.push_back(Last());
        for (size_t i = 1; i + 1 < round.size(); ++i)
            CompileStatement(round[i], i == last ? Result : Plain, !nextWritesFirst(i));
        const Statement* step = round.back();
        const bool skip = nextWritesFirst(round.size() - 1);
        if (FusedStep(step)) {
            const ExprNode* t = step->tree;
            Op op = t->kind == NodeKind::Plus ? (skip ? Op::StepAddX : Op::StepAdd) : (skip ? Op::StepSubX : Op::StepSub);
            Emit(op, LeafSlot(t->left), LeafSlot(t->right), step->targetSlot, t).jumpIndex = head;
        } else {
            CompileStatement(step, Plain, !skip);
            Emit(Op::Jump).jumpIndex = head;
        }
        Emit(Op::LoopStopped).count = plan.roundLimit;  // just before the exit, where the tests find it
        Emit(Op::LoopEnd);
        for (int32_t i : exits) m_code[static_cast<size_t>(i)].jumpIndex = Last();
    }

    // Error and no-write blocks lie after the main code, off the straight path, and jump back.
    void PlaceBlocks() {
        std::vector<int32_t> at;
        for (const PendingBlock& block : m_blocks) {
            Instr& in = Emit(block.op);
            in.statement = block.statement;
            in.count = block.role;
            in.jumpIndex = block.resume;
            at.push_back(Last());
        }
        for (auto [instr, block] : m_fixups) m_code[static_cast<size_t>(instr)].jumpIndex = at[static_cast<size_t>(block)];
    }

    EngineState& m_state;
    CompiledScript& m_out;
    std::vector<Instr>& m_code;
    std::vector<PendingBlock> m_blocks;
    std::vector<std::pair<int32_t, int32_t>> m_fixups;  // instruction, block
    const Statement* m_statement = nullptr;
    Role m_role = Plain;
    int32_t m_errorBlock = -1;
    int32_t m_noWriteBlock = -1;
};

// The store of ExecuteStatement for a line whose evaluation did not write a value: EngineResult is
// unchanged and goes to the target. False when a run-time target index is refused.
bool StoreUnchanged(EngineState& state, const Statement& s) {
    if (s.targetSlot) {
        *s.targetSlot = state.engineResult;
        return true;
    }
    if (s.indexVariable) return StoreByIndexVariable(state, s) == 0;
    return true;
}

// The clamps, reading the operands again from the instruction, so the fast paths keep nothing for
// them.
[[gnu::noinline, gnu::cold]] double ClampedOperator(EngineState& state, const Instr* ip) {
    double r;
    ClampOperator(state, *ip->a, *ip->b, ip->node, r);
    return r;
}
[[gnu::noinline, gnu::cold]] double ClampedFunction(EngineState& state, const Instr* ip) {
    double r;
    ClampFunction(state, *ip->a, ip->node, r);
    return r;
}

}  // namespace

void CompileScript(EngineState& state, const ScriptPlan& plan, CompiledScript& out) {
    out.code.clear();
    out.fallbacks = 0;
    out.linked = false;
    Compiler(state, out).Compile(plan);
}

double RunCompiled(EngineState& state, CompiledScript& program) {
#define SCALVANE_OP_LABEL(name) &&L_##name,
    static const void* const kHandlers[] = {SCALVANE_OPS(SCALVANE_OP_LABEL)};
#undef SCALVANE_OP_LABEL
    if (!program.linked) {
        for (Instr& in : program.code) {
            in.handler = kHandlers[static_cast<size_t>(in.op)];
            if (in.jumpIndex >= 0) in.jump = &program.code[static_cast<size_t>(in.jumpIndex)];
        }
        program.linked = true;
    }
    const Instr* ip = program.code.data();
    // The script's result lives in memory: in a register it would be saved and restored around the
    // cold calls, which costs more than the one store of each line that sets it.
    double& result = program.result;
    result = 0;
    bool testFailed = false;  // the loop's test line ended in an error, whose value is EVALUATION_ERROR
    int64_t remaining = 0;    // rounds the loop may still start
    ConditionalState& c = state.conditional;

    // A line's value when it ends in an error or without writing, for the role it plays.
    auto deliver = [&](int64_t role, double v) {
        if (role == Result) result = v;
        if (role == Test && v == EVALUATION_ERROR) testFailed = true;
    };

#define NEXT goto *(++ip)->handler
#define JUMP(to)           \
    do {                   \
        ip = (to);         \
        goto *ip->handler; \
    } while (0)
// The four forms of an operation whose code leaves its value in r.
#define VALUE_FORMS(NAME, ...)               \
    L_##NAME##T : {                          \
        __VA_ARGS__;                         \
        *ip->dst = r;                        \
        NEXT;                                \
    }                                        \
    L_##NAME##R : {                          \
        __VA_ARGS__;                         \
        state.engineResult = r;              \
        *ip->dst = r;                        \
        NEXT;                                \
    }                                        \
    L_##NAME##V : {                          \
        __VA_ARGS__;                         \
        *ip->dst = r;                        \
        state.engineResult = r;              \
        result = r;                          \
        NEXT;                                \
    }                                        \
    L_##NAME##VX : {                         \
        __VA_ARGS__;                         \
        *ip->dst = r;                        \
        result = r;                          \
        NEXT;                                \
    }
#define BINARY(NAME, EXPR, CHECKED)                                                  \
    VALUE_FORMS(NAME, const double a = *ip->a; const double b = *ip->b; double r = EXPR; \
                if (CHECKED && OutOfRange(r)) [[unlikely]] r = ClampedOperator(state, ip))
#define FUNCTION(NAME, EXPR) \
    VALUE_FORMS(NAME, const double a = *ip->a; double r = EXPR; \
                if (OutOfRange(r)) [[unlikely]] r = ClampedFunction(state, ip))

    goto *ip->handler;

L_Halt:
    return result;
L_EmptyResult:
    result = state.engineResult;
    NEXT;
L_Walk:
    deliver(ip->count, ExecuteStatement(state, ip->statement));
    NEXT;
L_ResetCond:
    c.Reset();
    NEXT;
    VALUE_FORMS(Move, const double r = *ip->a)
    BINARY(Add, a + b, true)
    BINARY(Sub, a - b, true)
    BINARY(Mul, a * b, true)
    BINARY(Div, RoutineDivide(a, b), true)
    BINARY(Pow, RoutinePower(a, b), true)
    BINARY(Gt, a > b ? 1.0 : 0.0, false)
    BINARY(Lt, a < b ? 1.0 : 0.0, false)
    BINARY(And, RoutineAnd(a, b), false)
    BINARY(Or, RoutineOr(a, b), false)
    BINARY(Question, RoutineQuestion(c, a, b), true)
    BINARY(Colon, RoutineColon(c, a, b), true)
    FUNCTION(Call1, ip->node->function->routine(a, 0))
    FUNCTION(Call2, ip->node->function->routine(a, *ip->b))
    FUNCTION(Neg, -a)
    FUNCTION(Sqrt, FnSqrt(a, 0))
    FUNCTION(Abs, FnAbs(a, 0))
    VALUE_FORMS(Index, int32_t index; if (!ElementIndex(*ip->a, index)) [[unlikely]] JUMP(ip->jump);
                const double r = ip->b[index])
L_StoreIndexVar : {
    int32_t index;
    if (ElementIndex(*ip->a, index)) [[likely]]
        ip->dst[index] = state.engineResult;
    else
        deliver(ip->count, ReportEvaluationError(state, EVALUATION_ERROR));
    NEXT;
}
L_ColonCheckT:
    if (ColonReturnsEarly(c)) {  // no value, which reads as 0
        *ip->dst = 0;
        JUMP(ip->jump);
    }
    NEXT;
L_ColonCheckR:
    if (ColonReturnsEarly(c)) JUMP(ip->jump);  // nothing is written at the root
    NEXT;
L_BadNode:
    Report(state, MessageId::BadNodeType, {FormatD(static_cast<int32_t>(ip->node->kind))});
    JUMP(ip->jump);
L_Fail:
    JUMP(ip->jump);
L_ErrorBlock:
    StoreUnchanged(state, *ip->statement);
    deliver(ip->count, ReportEvaluationError(state, EVALUATION_ERROR));
    JUMP(ip->jump);
L_NoWriteBlock:
    deliver(ip->count,
            StoreUnchanged(state, *ip->statement) ? state.engineResult : ReportEvaluationError(state, EVALUATION_ERROR));
    JUMP(ip->jump);
L_LoopBegin:
    state.inLoop = true;
    state.loopErrorShown = false;
    remaining = ip->count;
    NEXT;
#define LOOP_TEST(NAME, HOLDS, WRITE)                            \
    L_##NAME:                                                    \
    if (!(HOLDS)) {                                              \
        state.engineResult = 0;                                  \
        JUMP(ip->jump);                                          \
    }                                                            \
    if (WRITE) state.engineResult = 1;                           \
    if (--remaining < 0) [[unlikely]] {                          \
        state.engineResult = 1;                                  \
        JUMP(ip->jump - 1);                                      \
    }                                                            \
    NEXT;
    LOOP_TEST(LoopLess, *ip->a < *ip->b, true)
    LOOP_TEST(LoopLessX, *ip->a < *ip->b, false)
    LOOP_TEST(LoopGreater, *ip->a > *ip->b, true)
    LOOP_TEST(LoopGreaterX, *ip->a > *ip->b, false)
#undef LOOP_TEST
L_LoopTest : {
    const double go = testFailed ? EVALUATION_ERROR : state.engineResult;
    testFailed = false;
    if (!(go < 0 || go > 0)) JUMP(ip->jump);  // 0 or NaN
    if (--remaining < 0) [[unlikely]] JUMP(ip->jump - 1);
    NEXT;
}
#define STEP(NAME, EXPR, WRITE)                                                  \
    L_##NAME : {                                                                 \
        double r = EXPR;                                                         \
        if (OutOfRange(r)) [[unlikely]] r = ClampedOperator(state, ip);          \
        if (WRITE) state.engineResult = r;                                       \
        *ip->dst = r;                                                            \
        JUMP(ip->jump);                                                          \
    }
    STEP(StepAdd, *ip->a + *ip->b, true)
    STEP(StepAddX, *ip->a + *ip->b, false)
    STEP(StepSub, *ip->a - *ip->b, true)
    STEP(StepSubX, *ip->a - *ip->b, false)
#undef STEP
L_Jump:
    JUMP(ip->jump);
L_LoopStopped:
    Report(state, MessageId::LoopStopped, {FormatD(static_cast<int32_t>(ip->count))});
    NEXT;
L_LoopEnd:
    state.inLoop = false;
    NEXT;

#undef FUNCTION
#undef BINARY
#undef VALUE_FORMS
#undef JUMP
#undef NEXT
}
