// The tree walkers. Each node carries the function that evaluates it, picked when it was made for its
// kind and for the kinds of its operands, so the common shapes (variable op constant, variable op
// variable) cost one indirect call and no allocation. Trees deeper than MAX_RECURSIVE_HEIGHT, such
// as a long '1+1+1+...' chain, go to an explicit-stack walk with the same rules instead.
#include "engine/evaluator.h"

#include <iterator>
#include <type_traits>
#include <vector>

#include "engine/engine_state.h"
#include "engine/messages.h"
#include "engine/number_format.h"

namespace {

// The operators. Each supplies its routine to the OperatorEntry table and to the fast walker.
struct OpPlus { static double Apply(ConditionalState&, double a, double b) { return a + b; } };
struct OpMinus { static double Apply(ConditionalState&, double a, double b) { return a - b; } };
struct OpTimes { static double Apply(ConditionalState&, double a, double b) { return a * b; } };
struct OpDivide { static double Apply(ConditionalState&, double a, double b) { return RoutineDivide(a, b); } };
struct OpPower { static double Apply(ConditionalState&, double a, double b) { return RoutinePower(a, b); } };
struct OpGreater { static double Apply(ConditionalState&, double a, double b) { return a > b ? 1 : 0; } };
struct OpLess { static double Apply(ConditionalState&, double a, double b) { return a < b ? 1 : 0; } };
struct OpAnd { static double Apply(ConditionalState&, double a, double b) { return RoutineAnd(a, b); } };
struct OpOr { static double Apply(ConditionalState&, double a, double b) { return RoutineOr(a, b); } };
struct OpQuestion {
    static double Apply(ConditionalState& c, double a, double b) { return RoutineQuestion(c, a, b); }
};
struct OpColon {
    static double Apply(ConditionalState& c, double a, double b) { return RoutineColon(c, a, b); }
};

template <class Op>
double Routine(ConditionalState& c, double a, double b) {
    return Op::Apply(c, a, b);
}

// In table order; "%" has no row, so any expression holding it fails to parse.
constexpr OperatorEntry kOperators[] = {
    {TokenKind::Comma, ",", nullptr},
    {TokenKind::Plus, "+", &Routine<OpPlus>},
    {TokenKind::Minus, "-", &Routine<OpMinus>},
    {TokenKind::Times, "*", &Routine<OpTimes>},
    {TokenKind::Divide, "/", &Routine<OpDivide>},
    {TokenKind::Power, "^", &Routine<OpPower>},
    {TokenKind::And, "&", &Routine<OpAnd>},
    {TokenKind::Or, "|", &Routine<OpOr>},
    {TokenKind::Greater, ">", &Routine<OpGreater>},
    {TokenKind::Less, "<", &Routine<OpLess>},
    {TokenKind::Question, "?", &Routine<OpQuestion>},
    {TokenKind::Colon, ":", &Routine<OpColon>},
};

constexpr const OperatorEntry* OperatorRow(NodeKind kind) {
    for (const OperatorEntry& entry : kOperators)
        if (SameCode(kind, entry.kind)) return &entry;
    return nullptr;
}

constexpr std::array<const OperatorEntry*, TOKEN_KIND_COUNT> OperatorRows() {
    std::array<const OperatorEntry*, TOKEN_KIND_COUNT> rows{};
    for (const OperatorEntry& entry : kOperators) rows[static_cast<size_t>(entry.kind)] = &entry;
    return rows;
}

// The rows of the chains' operators, in ChainOp order.
constexpr const OperatorEntry* kChainOperators[] = {
    OperatorRow(kChainOpKinds[0]), OperatorRow(kChainOpKinds[1]), OperatorRow(kChainOpKinds[2]),
    OperatorRow(kChainOpKinds[3]), OperatorRow(kChainOpKinds[4]), OperatorRow(kChainOpKinds[5]),
    OperatorRow(kChainOpKinds[6]), OperatorRow(kChainOpKinds[7])};

constexpr BuiltinFunction kBuiltinFunctions[] = {
    {"abs", 1, &FnAbs},     {"acos", 1, &FnAcos},   {"acosh", 1, &FnAcosh}, {"asin", 1, &FnAsin},
    {"asinh", 1, &FnAsinh}, {"atan", 1, &FnAtan},   {"atanh", 1, &FnAtanh}, {"cos", 1, &FnCos},
    {"cosh", 1, &FnCosh},   {"exp", 1, &FnExp},     {"expl", 2, &FnExpl},   {"expld", 2, &FnExpld},
    {"ln", 1, &FnLn},       {"log", 1, &FnLog},     {"sgn", 1, &FnSgn},     {"sin", 1, &FnSin},
    {"sinh", 1, &FnSinh},   {"sqrt", 1, &FnSqrt},   {"tan", 1, &FnTan},     {"tanh", 1, &FnTanh},
    {"-", 1, &FnNegate},    // unary minus, reached only through the parser
    {"~", 1, &FnNot},       // logical not, likewise
};

// Operand fetchers of the fast walker. A subtree that returns without writing (the early return of
// ":") leaves 0.
struct FromLeaf {
    static int Get(const ExprNode*, const double* slot, EngineState&, double& v) {
        v = *slot;
        return 0;
    }
};
struct FromTree {
    static int Get(const ExprNode* n, const double*, EngineState& state, double& v) {
        v = 0;
        return n->eval(n, state, v);
    }
};

const double* LeafSlotOrNone(const ExprNode* n) { return IsLeaf(n) ? LeafSlot(n) : nullptr; }

template <class Op, class L, class R>
int EvalOperator(const ExprNode* node, EngineState& state, double& out) {
    double a, b;
    if (int e = L::Get(node->left, node->leftSlot, state, a)) return e;
    if constexpr (std::is_same_v<Op, OpColon>) {
        if (node->right->kind == NodeKind::Question && ColonReturnsEarly(state.conditional)) return 0;
    }
    if (int e = R::Get(node->right, node->rightSlot, state, b)) return e;
    double r = Op::Apply(state.conditional, a, b);
    if (OutOfRange(r)) [[unlikely]]
        return ClampOperator(state, a, b, node, out);
    out = r;
    return 0;
}

template <class Op>
EvalFn SelectOperator(ExprNode* node) {
    node->leftSlot = LeafSlotOrNone(node->left);
    node->rightSlot = LeafSlotOrNone(node->right);
    if (node->leftSlot)
        return node->rightSlot ? &EvalOperator<Op, FromLeaf, FromLeaf> : &EvalOperator<Op, FromLeaf, FromTree>;
    return node->rightSlot ? &EvalOperator<Op, FromTree, FromLeaf> : &EvalOperator<Op, FromTree, FromTree>;
}

template <class A>
int EvalCall(const ExprNode* node, EngineState& state, double& out) {
    double a;
    if (int e = A::Get(node->left, node->leftSlot, state, a)) return e;
    double r = node->function->routine(a, 0);
    if (OutOfRange(r)) [[unlikely]]
        return ClampFunction(state, a, node, out);
    out = r;
    return 0;
}

// f(a, b): the "," node itself is never evaluated; a one-argument function uses the first.
int EvalCallPair(const ExprNode* node, EngineState& state, double& out) {
    const ExprNode* pair = node->left;
    double a, b;
    if (int e = FromTree::Get(pair->left, nullptr, state, a)) return e;
    if (int e = FromTree::Get(pair->right, nullptr, state, b)) return e;
    double r = node->function->routine(a, b);
    if (OutOfRange(r)) [[unlikely]]
        return ClampFunction(state, a, node, out);
    out = r;
    return 0;
}

// "expl" or "expld" with one argument: there is no second value to use.
int EvalCallMissingArgument(const ExprNode* node, EngineState& state, double&) {
    double a;
    if (int e = FromTree::Get(node->left, nullptr, state, a)) return e;
    return EVALUATION_ERROR;
}

int EvalConstant(const ExprNode* node, EngineState&, double& out) {
    out = node->value;
    return 0;
}

int EvalElement(const ExprNode* node, EngineState&, double& out) {
    out = node->storage[node->index];
    return 0;
}

int EvalElementIndexed(const ExprNode* node, EngineState& state, double& out) {
    double v;
    if (int e = FromTree::Get(node->left, nullptr, state, v)) return e;
    int32_t index;
    if (!ElementIndex(v, index)) return EVALUATION_ERROR;
    out = node->storage[index];
    return 0;
}

int EvalBadNode(const ExprNode* node, EngineState& state, double&) {
    Report(state, MessageId::BadNodeType, {FormatD(static_cast<int32_t>(node->kind))});
    return EVALUATION_ERROR;
}

bool IsOperatorKind(NodeKind kind) {
    switch (kind) {
        case NodeKind::Plus: case NodeKind::Minus: case NodeKind::Times: case NodeKind::Divide:
        case NodeKind::Power: case NodeKind::Greater: case NodeKind::Less: case NodeKind::And:
        case NodeKind::Or: case NodeKind::Question: case NodeKind::Colon:
            return true;
        default:
            return false;
    }
}

}  // namespace

int ClampOperator(EngineState& state, double a, double b, const ExprNode* node, double& out) {
    ReportOutOfRange(state, MessageId::OperatorOutOfRange, a, b, node->op->name);
    out = OUT_OF_RANGE_VALUE;
    return 0;
}

int ClampFunction(EngineState& state, double a, const ExprNode* node, double& out) {
    ReportOutOfRange(state, MessageId::FunctionOutOfRange, a, 0, node->function->name);
    out = OUT_OF_RANGE_VALUE;
    return 0;
}

namespace {

// A chain's link at the cursor applied to the value so far, with the operator's clamp.
void ApplyLink(EngineState& state, ChainCursor& cursor, double b) {
    const OperatorEntry& op = *kChainOperators[static_cast<size_t>(cursor.block->links[cursor.at].Op())];
    const double a = cursor.value;
    double r = op.routine(state.conditional, a, b);
    if (OutOfRange(r)) [[unlikely]] {
        ReportOutOfRange(state, MessageId::OperatorOutOfRange, a, b, op.name);
        r = OUT_OF_RANGE_VALUE;
    }
    cursor.value = r;
    ++cursor.at;
}

}  // namespace

// The same rules as the fast walker, with the pending nodes on an explicit stack. The frames and
// the chains' cursors were reserved at parse time, so this does not allocate either.
int EvaluateIteratively(const ExprNode* root, EngineState& state, double& out) {
    std::vector<EvalFrame>& frames = state.frames;
    std::vector<double>& pending = state.pendingOperands;
    std::vector<ChainCursor>& chains = state.chainCursors;
    frames.clear();
    pending.clear();
    chains.clear();
    frames.emplace_back(root);
    // What the frame popped last gave its parent, the frame on top at the next step: a subtree that returns
    // without a value gives 0.
    double delivered = 0;
    auto push = [&](const ExprNode* n) { frames.emplace_back(n); };
    auto finish = [&](double v) {  // the top frame's value, to its parent or the caller
        frames.pop_back();
        if (frames.empty())
            out = v;
        else
            delivered = v;
    };
    while (!frames.empty()) {
        EvalFrame& f = frames.back();
        const ExprNode* n = f.Node();
        if (IsOperatorKind(n->kind)) {
            if (f.Stage() == 0) {
                f.SetStage(1);
                push(n->left);
            } else if (f.Stage() == 1) {
                if (IsColonOverQuestion(n) && ColonReturnsEarly(state.conditional)) {
                    frames.pop_back();  // returns without a value
                    delivered = 0;
                    continue;
                }
                f.SetStage(2);
                pending.push_back(delivered);
                push(n->right);
            } else {
                const double a = pending.back();
                pending.pop_back();
                double r = n->op->routine(state.conditional, a, delivered);
                if (OutOfRange(r)) ClampOperator(state, a, delivered, n, r);
                finish(r);
            }
            continue;
        }
        switch (n->kind) {
            case NodeKind::Constant:
                finish(n->value);
                break;
            case NodeKind::Chain: {
                if (f.Stage() == 0) {
                    f.SetStage(1);
                    push(n->left);
                    break;
                }
                if (f.Stage() == 1) {
                    f.SetStage(2);
                    chains.push_back({n->links, 0, delivered});
                } else {
                    ApplyLink(state, chains.back(), delivered);  // the right operand that was walked
                }
                // The links run in place while their right operands are leaves.
                ChainCursor& cursor = chains.back();
                for (;;) {
                    if (cursor.at == cursor.block->count) {
                        if (!cursor.block->next) break;
                        cursor.block = cursor.block->next;
                        cursor.at = 0;
                    }
                    const ExprNode* operand = cursor.block->links[cursor.at].Operand();
                    if (!IsLeaf(operand)) break;
                    ApplyLink(state, cursor, *LeafSlot(operand));
                }
                if (cursor.at < cursor.block->count) {
                    push(cursor.block->links[cursor.at].Operand());
                } else {
                    const double value = cursor.value;
                    chains.pop_back();
                    finish(value);
                }
                break;
            }
            case NodeKind::Element:
                if (!n->left) {
                    finish(n->storage[n->index]);
                } else if (f.Stage() == 0) {
                    f.SetStage(1);
                    push(n->left);
                } else {
                    int32_t index;
                    if (!ElementIndex(delivered, index)) return EVALUATION_ERROR;
                    finish(n->storage[index]);
                }
                break;
            case NodeKind::Call: {
                const ExprNode* argument = n->left;
                const bool pair = argument->kind == NodeKind::Comma;
                if (f.Stage() == 0) {
                    f.SetStage(1);
                    push(pair ? argument->left : argument);
                } else if (f.Stage() == 1 && pair) {
                    f.SetStage(2);
                    pending.push_back(delivered);
                    push(argument->right);
                } else {
                    if (!pair && n->function->arguments == 2) return EVALUATION_ERROR;
                    double a = delivered, b = 0;
                    if (pair) {
                        a = pending.back();
                        pending.pop_back();
                        b = delivered;
                    }
                    double r = n->function->routine(a, b);
                    if (OutOfRange(r)) ClampFunction(state, a, n, r);
                    finish(r);
                }
                break;
            }
            default: {
                double unused;
                return EvalBadNode(n, state, unused);
            }
        }
    }
    return 0;
}

const EvalFn kEvalConstant = &EvalConstant;
const EvalFn kEvalElement = &EvalElement;

constexpr std::array<const OperatorEntry*, TOKEN_KIND_COUNT> kOperatorsByToken = OperatorRows();

const OperatorEntry* FindOperator(TokenKind kind) {
    for (const OperatorEntry& entry : kOperators)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// The function names hash without collisions on their second character (the first for "-" and
// "~"), last character and length, so a lookup is one probe and one comparison.
namespace {

constexpr size_t kFunctionSlots = 64;
constexpr size_t kLongestFunctionName = 5;  // "acosh" and its like

constexpr size_t FunctionSlot(std::string_view name) {
    const unsigned char second = static_cast<unsigned char>(name.size() > 1 ? name[1] : name[0]);
    const unsigned char last = static_cast<unsigned char>(name.back());
    return (second + 5 * last + 4 * name.size()) % kFunctionSlots;
}

struct FunctionIndex {
    int8_t entry[kFunctionSlots] = {};  // position in kBuiltinFunctions + 1; 0: none
    bool fits = true;  // no two names share a slot, none is longer than kLongestFunctionName
    constexpr FunctionIndex() {
        for (size_t i = 0; i < std::size(kBuiltinFunctions); ++i) {
            int8_t& slot = entry[FunctionSlot(kBuiltinFunctions[i].name)];
            if (slot != 0 || kBuiltinFunctions[i].name.size() > kLongestFunctionName) fits = false;
            slot = static_cast<int8_t>(i + 1);
        }
    }
};
constexpr FunctionIndex kFunctionIndex;
static_assert(kFunctionIndex.fits, "pick other factors in FunctionSlot");

}  // namespace

const BuiltinFunction* FindBuiltinFunction(std::string_view name) {
    if (name.empty() || name.size() > kLongestFunctionName) return nullptr;
    const int8_t entry = kFunctionIndex.entry[FunctionSlot(name)];
    if (entry == 0) return nullptr;
    const BuiltinFunction& function = kBuiltinFunctions[entry - 1];
    return SameName(function.name, name) ? &function : nullptr;
}

void BindEvaluator(ExprNode* node) {
    switch (node->kind) {
        case NodeKind::Constant: node->eval = &EvalConstant; return;
        case NodeKind::Element: node->eval = node->left ? &EvalElementIndexed : &EvalElement; return;
        case NodeKind::Call: {
            const ExprNode* argument = node->left;
            if (argument->kind == NodeKind::Comma)
                node->eval = &EvalCallPair;
            else if (node->function->arguments == 2)
                node->eval = &EvalCallMissingArgument;
            else if ((node->leftSlot = LeafSlotOrNone(argument)))
                node->eval = &EvalCall<FromLeaf>;
            else
                node->eval = &EvalCall<FromTree>;
            return;
        }
        case NodeKind::Plus: node->eval = SelectOperator<OpPlus>(node); return;
        case NodeKind::Minus: node->eval = SelectOperator<OpMinus>(node); return;
        case NodeKind::Times: node->eval = SelectOperator<OpTimes>(node); return;
        case NodeKind::Divide: node->eval = SelectOperator<OpDivide>(node); return;
        case NodeKind::Power: node->eval = SelectOperator<OpPower>(node); return;
        case NodeKind::Greater: node->eval = SelectOperator<OpGreater>(node); return;
        case NodeKind::Less: node->eval = SelectOperator<OpLess>(node); return;
        case NodeKind::And: node->eval = SelectOperator<OpAnd>(node); return;
        case NodeKind::Or: node->eval = SelectOperator<OpOr>(node); return;
        case NodeKind::Question: node->eval = SelectOperator<OpQuestion>(node); return;
        case NodeKind::Colon: node->eval = SelectOperator<OpColon>(node); return;
        case NodeKind::Comma: node->eval = &EvalBadNode; return;
        case NodeKind::Chain: node->eval = &EvaluateIteratively; return;  // the parser makes chains itself
    }
    node->eval = &EvalBadNode;
}

int StoreByIndexVariable(EngineState& state, const Statement& statement) {
    int32_t index;
    if (!ElementIndex(*statement.indexVariable, index)) return EVALUATION_ERROR;
    statement.targetStorage[index] = state.engineResult;
    return 0;
}

double ReportEvaluationError(EngineState& state, int error) {
    // Inside a loop a failing line would fail on every round: one modal box per round would
    // keep the user clicking for millions of rounds, so a loop run shows it once.
    if (!(state.inLoop && state.loopErrorShown)) Report(state, MessageId::ErrorInEvaluating);
    if (state.inLoop) state.loopErrorShown = true;
    return error;
}
