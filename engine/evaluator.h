// Evaluation of parse trees and statements, and the tables of operators and built-in functions
// whose routines it calls.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/engine_state.h"
#include "engine/parse_tree.h"

struct ConditionalState;

struct OperatorEntry {
    TokenKind kind;
    const char* name;  // used in diagnostics
    double (*routine)(ConditionalState& conditional, double a, double b);  // none for ","
};

struct BuiltinFunction {
    std::string_view name;
    int32_t arguments;
    double (*routine)(double x, double l);  // one-argument functions ignore l
};

const OperatorEntry* FindOperator(TokenKind kind);
// FindOperator of every token kind, made at compile time so that a parse pays one load per node
// and may run at any time of the program's start.
extern const std::array<const OperatorEntry*, TOKEN_KIND_COUNT> kOperatorsByToken;
const BuiltinFunction* FindBuiltinFunction(std::string_view name);

// A run-time index: truncated toward zero, and refused (evaluation error) outside 0..31 or NaN.
inline bool ElementIndex(double v, int32_t& index) {
    if (!(v > -1.0 && v < VARIABLE_ELEMENTS)) return false;
    index = static_cast<int32_t>(v);
    return true;
}

// The clamp of a result of +infinity or NaN: writes the diagnostic and sets out to 1e100. Out of
// line and cold, so the fast paths stay small; the walkers and the compiled form share them.
[[gnu::noinline, gnu::cold]] int ClampOperator(EngineState& state, double a, double b, const ExprNode* node,
                                               double& out);
[[gnu::noinline, gnu::cold]] int ClampFunction(EngineState& state, double a, const ExprNode* node, double& out);

// Results of +infinity or NaN become 1e100; -infinity passes.
inline bool OutOfRange(double r) { return !(r < std::numeric_limits<double>::infinity()); }

// A constant or an element with a fixed index, which the fast paths read in place through its slot.
inline bool IsLeaf(const ExprNode* n) {
    return n->kind == NodeKind::Constant || (n->kind == NodeKind::Element && !n->left);
}
inline const double* LeafSlot(const ExprNode* n) {  // of a leaf
    return n->kind == NodeKind::Constant ? &n->value : &n->storage[n->index];
}

// A ":" over a "?", which may return early (see ColonReturnsEarly).
inline bool IsColonOverQuestion(const ExprNode* n) {
    return n->kind == NodeKind::Colon && n->right->kind == NodeKind::Question;
}

// Picks node->eval for a finished node.
void BindEvaluator(ExprNode* node);
// What BindEvaluator picks for a constant and for an element with a fixed index: the parser makes
// these leaves by the dozen and sets them without the call.
extern const EvalFn kEvalConstant;
extern const EvalFn kEvalElement;

// Trees deeper than this are evaluated with an explicit stack instead of recursion.
inline constexpr int32_t MAX_RECURSIVE_HEIGHT = 256;

// The explicit-stack walk, for trees deeper than MAX_RECURSIVE_HEIGHT.
int EvaluateIteratively(const ExprNode* root, EngineState& state, double& out);

// Slow paths of ExecuteStatement, kept out of line.
int StoreByIndexVariable(EngineState& state, const Statement& statement);
double ReportEvaluationError(EngineState& state, int error);

// Resets the conditional's counters (saved stays) and evaluates the tree. A statement without "?"
// or ":" cannot observe the counters, so it skips the reset.
inline int EvaluateTree(EngineState& state, const Statement& statement, double& out) {
    if (statement.usesConditional) state.conditional.Reset();
    return statement.evaluate(statement.tree, state, out);
}

// The value of one line: evaluated into EngineResult and stored into the target, also after an
// evaluation error (with the previous result); an error yields its code after the message box.
inline double ExecuteStatement(EngineState& state, const Statement* statement) {
    if (!statement) return state.engineResult;
    int error = EvaluateTree(state, *statement, state.engineResult);
    if (statement->targetSlot)
        *statement->targetSlot = state.engineResult;
    else if (statement->indexVariable)
        error |= StoreByIndexVariable(state, *statement);
    if (error) [[unlikely]]
        return ReportEvaluationError(state, error);
    return state.engineResult;
}
