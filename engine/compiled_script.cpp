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
#include <limits>
#include <utility>

#include "engine/engine_state.h"
#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/number_format.h"

// ORDER OP: the enum and the handler table are both made from this list.
#define SCALVANE_OPS(X)                                                                             \
    X(Halt) X(EmptyLine) X(Walk) X(ResetCond) X(MoveR)                                              \
    X(AddT) X(AddR) X(SubT) X(SubR) X(MulT) X(MulR) X(DivT) X(DivR) X(PowT) X(PowR)                 \
    X(GtT) X(GtR) X(LtT) X(LtR) X(AndT) X(AndR) X(OrT) X(OrR)                                       \
    X(QuestionT) X(QuestionR) X(ColonT) X(ColonR)                                                   \
    X(Call1T) X(Call1R) X(Call2T) X(Call2R) X(NegT) X(NegR) X(IndexT) X(IndexR)                     \
    X(StoreIndexVar) X(ColonCheckT) X(ColonCheckR) X(BadNode) X(Fail) X(ErrorBlock) X(NoWriteBlock) \
    X(LoopBegin) X(LoopLess) X(LoopGreater) X(LoopTest) X(StepAdd) X(StepSub) X(Capture) X(Jump)    \
    X(LoopStopped) X(LoopEnd)

#define SCALVANE_OP_ENUM(name) name,
enum class Op : uint8_t { SCALVANE_OPS(SCALVANE_OP_ENUM) };
#undef SCALVANE_OP_ENUM

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool OutOfRange(double r) { return !(r < kInfinity); }

bool IsLeaf(const ExprNode* n) {
    return n->kind == NodeKind::Constant || (n->kind == NodeKind::Element && !n->left);
}
const double* LeafSlot(const ExprNode* n) {
    return n->kind == NodeKind::Constant ? &n->value : &n->storage[n->index];
}

// The root form of an operator writes EngineResult, the target and the line's value; the other
// form writes a temporary.
Op OperatorOp(NodeKind kind, bool root) {
    auto pick = [root](Op t, Op r) { return root ? r : t; };
    switch (kind) {
        case NodeKind::Plus: return pick(Op::AddT, Op::AddR);
        case NodeKind::Minus: return pick(Op::SubT, Op::SubR);
        case NodeKind::Times: return pick(Op::MulT, Op::MulR);
        case NodeKind::Divide: return pick(Op::DivT, Op::DivR);
        case NodeKind::Power: return pick(Op::PowT, Op::PowR);
        case NodeKind::Greater: return pick(Op::GtT, Op::GtR);
        case NodeKind::Less: return pick(Op::LtT, Op::LtR);
        case NodeKind::And: return pick(Op::AndT, Op::AndR);
        case NodeKind::Or: return pick(Op::OrT, Op::OrR);
        case NodeKind::Question: return pick(Op::QuestionT, Op::QuestionR);
        default: return pick(Op::ColonT, Op::ColonR);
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

        for (int32_t i = 0; i <= plan.init; ++i)
            if (const Statement* s = StatementOf(i)) CompileStatement(s);
        if (plan.loop) CompileLoop(plan);
        Emit(Op::Halt);
        PlaceBlocks();
    }

private:
    struct PendingBlock {
        Op op;
        const Statement* statement;
        int32_t resume;
    };

    const Statement* StatementOf(int32_t i) { return m_state.script.statements[static_cast<size_t>(i)].get(); }

    int32_t Emit(Op op, const double* a = nullptr, const double* b = nullptr, double* dst = nullptr,
                 const ExprNode* node = nullptr) {
        Instr in;
        in.op = op;
        in.a = a;
        in.b = b;
        in.dst = dst;
        in.node = node;
        m_code.push_back(in);
        return static_cast<int32_t>(m_code.size()) - 1;
    }
    int32_t Here() const { return static_cast<int32_t>(m_code.size()); }

    double* Temp(int32_t top) { return &m_out.temps[static_cast<size_t>(top)]; }
    int32_t Above(const double* operand, int32_t top) { return operand == Temp(top) ? top + 1 : top; }

    void JumpToBlock(int32_t instr, Op op) {
        int32_t& block = op == Op::ErrorBlock ? m_errorBlock : m_noWriteBlock;
        if (block < 0) {
            block = static_cast<int32_t>(m_blocks.size());
            m_blocks.push_back(PendingBlock{op, m_statement, -1});
        }
        m_fixups.emplace_back(instr, block);
    }

    // Code for the value of n. Without rootDst the value goes to Temp(top) (or is a leaf, read in
    // place); with it, n is the root of the statement and the root forms are used.
    const double* EmitNode(const ExprNode* n, int32_t top, double* rootDst) {
        const bool root = rootDst != nullptr;
        double* dst = root ? rootDst : Temp(top);
        if (IsLeaf(n)) {
            if (!root) return LeafSlot(n);
            Emit(Op::MoveR, LeafSlot(n), nullptr, dst);
            return dst;
        }
        switch (n->kind) {
            case NodeKind::Element: {
                const double* index = EmitNode(n->left, top, nullptr);
                JumpToBlock(Emit(root ? Op::IndexR : Op::IndexT, index, n->storage, dst), Op::ErrorBlock);
                return dst;
            }
            case NodeKind::Call: {
                const ExprNode* argument = n->left;
                if (argument->kind == NodeKind::Comma) {
                    const double* a = EmitNode(argument->left, top, nullptr);
                    const double* b = EmitNode(argument->right, Above(a, top), nullptr);
                    Emit(root ? Op::Call2R : Op::Call2T, a, b, dst, n);
                } else if (n->function->arguments == 2) {
                    EmitNode(argument, top, nullptr);  // evaluated, then there is no second value
                    JumpToBlock(Emit(Op::Fail), Op::ErrorBlock);
                } else {
                    const double* a = EmitNode(argument, top, nullptr);
                    const bool negate = n->function->routine == &FnNegate;
                    Emit(negate ? (root ? Op::NegR : Op::NegT) : (root ? Op::Call1R : Op::Call1T), a, nullptr, dst,
                         n);
                }
                return dst;
            }
            case NodeKind::Comma:
                JumpToBlock(Emit(Op::BadNode, nullptr, nullptr, nullptr, n), Op::ErrorBlock);
                return dst;
            default: break;
        }
        const double* a = EmitNode(n->left, top, nullptr);
        int32_t check = -1;
        if (n->kind == NodeKind::Colon && n->right->kind == NodeKind::Question) {
            check = Emit(root ? Op::ColonCheckR : Op::ColonCheckT, nullptr, nullptr, root ? nullptr : dst);
            if (root) JumpToBlock(check, Op::NoWriteBlock);
        }
        const double* b = EmitNode(n->right, Above(a, top), nullptr);
        Emit(OperatorOp(n->kind, root), a, b, dst, n);
        if (check >= 0 && !root) m_code[static_cast<size_t>(check)].jumpIndex = Here();
        return dst;
    }

    void CompileStatement(const Statement* s) {
        if (!s) {
            Emit(Op::EmptyLine);
            return;
        }
        if (s->tree->height > MAX_RECURSIVE_HEIGHT) {
            // Too deep to compile by recursion; the explicit-stack walker runs it.
            Instr& in = m_code[static_cast<size_t>(Emit(Op::Walk))];
            in.statement = s;
            ++m_out.fallbacks;
            return;
        }
        m_statement = s;
        m_errorBlock = m_noWriteBlock = -1;
        if (s->usesConditional) Emit(Op::ResetCond);
        EmitNode(s->tree, 0, s->targetSlot ? s->targetSlot : &m_out.scratch);
        if (s->indexVariable) Emit(Op::StoreIndexVar, s->indexVariable, nullptr, s->targetStorage);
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
        m_code[static_cast<size_t>(Emit(Op::LoopBegin))].count = plan.roundLimit;
        const int32_t head = Here();
        std::vector<int32_t> exits;
        const Statement* condition = StatementOf(plan.condition);
        if (FusedTest(condition)) {
            const ExprNode* t = condition->tree;
            exits.push_back(Emit(t->kind == NodeKind::Less ? Op::LoopLess : Op::LoopGreater, LeafSlot(t->left),
                                 LeafSlot(t->right)));
        } else {
            CompileStatement(condition);
            exits.push_back(Emit(Op::LoopTest));
        }
        const bool body = plan.step + 1 < count;
        for (int32_t i = plan.step + 1; i < count; ++i) CompileStatement(StatementOf(i));
        const Statement* step = StatementOf(plan.step);
        if (body && FusedStep(step)) {
            const ExprNode* t = step->tree;
            int32_t jump = Emit(t->kind == NodeKind::Plus ? Op::StepAdd : Op::StepSub, LeafSlot(t->left),
                                LeafSlot(t->right), step->targetSlot, t);
            m_code[static_cast<size_t>(jump)].jumpIndex = head;
        } else {
            if (body) Emit(Op::Capture);  // the value of the body's last line is the loop's result
            if (step) CompileStatement(step);
            m_code[static_cast<size_t>(Emit(Op::Jump))].jumpIndex = head;
        }
        m_code[static_cast<size_t>(Emit(Op::LoopStopped))].count = plan.roundLimit;  // just before the exit
        const int32_t exit = Emit(Op::LoopEnd);
        for (int32_t i : exits) m_code[static_cast<size_t>(i)].jumpIndex = exit;
    }

    // Error and no-write blocks lie after the main code, off the straight path, and jump back.
    void PlaceBlocks() {
        std::vector<int32_t> at;
        for (const PendingBlock& block : m_blocks) {
            int32_t i = Emit(block.op);
            m_code[static_cast<size_t>(i)].statement = block.statement;
            m_code[static_cast<size_t>(i)].jumpIndex = block.resume;
            at.push_back(i);
        }
        for (auto [instr, block] : m_fixups) m_code[static_cast<size_t>(instr)].jumpIndex = at[static_cast<size_t>(block)];
    }

    EngineState& m_state;
    CompiledScript& m_out;
    std::vector<Instr>& m_code;
    std::vector<PendingBlock> m_blocks;
    std::vector<std::pair<int32_t, int32_t>> m_fixups;  // instruction, block
    const Statement* m_statement = nullptr;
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
    double value = 0;         // the value of the latest line
    double result = 0;        // the loop's result: the value of its body's last line
    int64_t remaining = 0;    // rounds the loop may still start
    ConditionalState& c = state.conditional;

#define NEXT goto *(++ip)->handler
#define JUMP(to)              \
    do {                      \
        ip = (to);            \
        goto *ip->handler;    \
    } while (0)
#define ROOT_EPILOGUE(r)          \
    state.engineResult = (r);     \
    *ip->dst = (r);               \
    value = (r);                  \
    NEXT
#define BINARY(NAME, EXPR, CHECKED)                                                 \
    L_##NAME##T : {                                                                 \
        const double a = *ip->a, b = *ip->b;                                        \
        double r = EXPR;                                                            \
        if (CHECKED && OutOfRange(r)) [[unlikely]] ClampOperator(state, a, b, ip->node, r); \
        *ip->dst = r;                                                               \
        NEXT;                                                                       \
    }                                                                               \
    L_##NAME##R : {                                                                 \
        const double a = *ip->a, b = *ip->b;                                        \
        double r = EXPR;                                                            \
        if (CHECKED && OutOfRange(r)) [[unlikely]] ClampOperator(state, a, b, ip->node, r); \
        ROOT_EPILOGUE(r);                                                           \
    }

    goto *ip->handler;

L_Halt:
    return value;
L_EmptyLine:
    value = state.engineResult;
    NEXT;
L_Walk:
    value = ExecuteStatement(state, ip->statement);
    NEXT;
L_ResetCond:
    c.active = 1;
    c.depth = 0;
    c.seen = 0;
    NEXT;
L_MoveR : {
    const double r = *ip->a;
    ROOT_EPILOGUE(r);
}
    BINARY(Add, a + b, true)
    BINARY(Sub, a - b, true)
    BINARY(Mul, a * b, true)
    BINARY(Div, RoutineDivide(a, b), true)
    BINARY(Pow, RoutinePower(a, b), true)
    BINARY(Gt, a > b ? 1.0 : 0.0, false)
    BINARY(Lt, a < b ? 1.0 : 0.0, false)
    BINARY(And, IsTrue(a) && IsTrue(b) ? 1.0 : 0.0, false)
    BINARY(Or, IsTrue(a) || IsTrue(b) ? 1.0 : 0.0, false)
    BINARY(Question, RoutineQuestion(c, a, b), true)
    BINARY(Colon, RoutineColon(c, a, b), true)
L_Call1T : {
    const double a = *ip->a;
    double r = ip->node->function->routine(a, 0);
    if (OutOfRange(r)) [[unlikely]] ClampFunction(state, a, ip->node, r);
    *ip->dst = r;
    NEXT;
}
L_Call1R : {
    const double a = *ip->a;
    double r = ip->node->function->routine(a, 0);
    if (OutOfRange(r)) [[unlikely]] ClampFunction(state, a, ip->node, r);
    ROOT_EPILOGUE(r);
}
L_Call2T : {
    const double a = *ip->a;
    double r = ip->node->function->routine(a, *ip->b);
    if (OutOfRange(r)) [[unlikely]] ClampFunction(state, a, ip->node, r);
    *ip->dst = r;
    NEXT;
}
L_Call2R : {
    const double a = *ip->a;
    double r = ip->node->function->routine(a, *ip->b);
    if (OutOfRange(r)) [[unlikely]] ClampFunction(state, a, ip->node, r);
    ROOT_EPILOGUE(r);
}
L_NegT : {
    const double a = *ip->a;
    double r = -a;
    if (OutOfRange(r)) [[unlikely]] ClampFunction(state, a, ip->node, r);
    *ip->dst = r;
    NEXT;
}
L_NegR : {
    const double a = *ip->a;
    double r = -a;
    if (OutOfRange(r)) [[unlikely]] ClampFunction(state, a, ip->node, r);
    ROOT_EPILOGUE(r);
}
L_IndexT : {
    int32_t index;
    if (!ElementIndex(*ip->a, index)) [[unlikely]] JUMP(ip->jump);
    *ip->dst = ip->b[index];
    NEXT;
}
L_IndexR : {
    int32_t index;
    if (!ElementIndex(*ip->a, index)) [[unlikely]] JUMP(ip->jump);
    const double r = ip->b[index];
    ROOT_EPILOGUE(r);
}
L_StoreIndexVar : {
    int32_t index;
    if (ElementIndex(*ip->a, index)) [[likely]] {
        ip->dst[index] = state.engineResult;
    } else {
        value = ReportEvaluationError(state, 1);
    }
    NEXT;
}
L_ColonCheckT:
    if (c.seen > 0 && c.active == 1) {  // the chosen branch is known: no value, which reads as 0
        *ip->dst = 0;
        JUMP(ip->jump);
    }
    c.active = 1;
    c.depth = 0;
    c.seen = 0;
    NEXT;
L_ColonCheckR:
    if (c.seen > 0 && c.active == 1) JUMP(ip->jump);  // nothing is written at the root
    c.active = 1;
    c.depth = 0;
    c.seen = 0;
    NEXT;
L_BadNode:
    Report(state, MessageId::BadNodeType, {FormatD(static_cast<int32_t>(ip->node->kind))});
    JUMP(ip->jump);
L_Fail:
    JUMP(ip->jump);
L_ErrorBlock:
    StoreUnchanged(state, *ip->statement);
    value = ReportEvaluationError(state, 1);
    JUMP(ip->jump);
L_NoWriteBlock:
    value = StoreUnchanged(state, *ip->statement) ? state.engineResult : ReportEvaluationError(state, 1);
    JUMP(ip->jump);
L_LoopBegin:
    result = value;
    state.inLoop = true;
    state.loopErrorShown = false;
    remaining = ip->count;
    NEXT;
L_LoopLess:
    if (!(*ip->a < *ip->b)) {
        state.engineResult = 0;
        JUMP(ip->jump);
    }
    state.engineResult = 1;
    if (--remaining < 0) [[unlikely]] JUMP(ip->jump - 1);
    NEXT;
L_LoopGreater:
    if (!(*ip->a > *ip->b)) {
        state.engineResult = 0;
        JUMP(ip->jump);
    }
    state.engineResult = 1;
    if (--remaining < 0) [[unlikely]] JUMP(ip->jump - 1);
    NEXT;
L_LoopTest:
    if (!(value < 0 || value > 0)) JUMP(ip->jump);  // 0 or NaN
    if (--remaining < 0) [[unlikely]] JUMP(ip->jump - 1);
    NEXT;
L_StepAdd : {
    result = value;
    const double a = *ip->a, b = *ip->b;
    double r = a + b;
    if (OutOfRange(r)) [[unlikely]] ClampOperator(state, a, b, ip->node, r);
    state.engineResult = r;
    *ip->dst = r;
    JUMP(ip->jump);
}
L_StepSub : {
    result = value;
    const double a = *ip->a, b = *ip->b;
    double r = a - b;
    if (OutOfRange(r)) [[unlikely]] ClampOperator(state, a, b, ip->node, r);
    state.engineResult = r;
    *ip->dst = r;
    JUMP(ip->jump);
}
L_Capture:
    result = value;
    NEXT;
L_Jump:
    JUMP(ip->jump);
L_LoopStopped:
    Report(state, MessageId::LoopStopped, {FormatD(static_cast<int32_t>(ip->count))});
    NEXT;
L_LoopEnd:
    state.inLoop = false;
    value = result;
    NEXT;

#undef BINARY
#undef ROOT_EPILOGUE
#undef JUMP
#undef NEXT
}
