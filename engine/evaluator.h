// Evaluation of parse trees and statements, and the tables of operators and built-in functions
// whose routines it calls.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/parse_tree.h"

struct ConditionalState;

struct OperatorEntry {
    TokenKind kind;
    const char* name;  // used in diagnostics
    double (*routine)(ConditionalState& conditional, double a, double b);  // none for ","
};

struct BuiltinFunction {
    const char* name;
    int32_t arguments;
    double (*routine)(double x, double l);  // one-argument functions ignore l
};

const OperatorEntry* FindOperator(TokenKind kind);
const BuiltinFunction* FindBuiltinFunction(std::string_view name);

// Picks node->eval for a finished node.
void BindEvaluator(ExprNode* node);

// Trees deeper than this are evaluated with an explicit stack instead of recursion.
inline constexpr int32_t MAX_RECURSIVE_HEIGHT = 256;

int EvaluateTree(EngineState& state, const Statement& statement, double& out);
double ExecuteStatement(EngineState& state, const Statement* statement);
