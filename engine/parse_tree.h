// Parse trees and statements: what the operator-precedence parser builds from one line, and the
// arena its nodes live in. Releasing a statement releases its arena, so no tree is ever walked to be
// freed, however deep it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/lexer.h"
#include "engine/symbol_table.h"

struct EngineState;
struct ExprNode;
struct OperatorEntry;
struct BuiltinFunction;

inline constexpr int32_t PARSE_STACK_SIZE = 200;

// Operator nodes carry the code of their token (ORDER TOKENKIND); the rest fill the gaps.
enum class NodeKind : int32_t {
    Plus = 1, Minus = 2, Times = 3, Divide = 4, Power = 5,
    Call = 6,       // built-in function, unary minus, logical not
    Constant = 7,
    Element = 8,    // an element of a variable
    Comma = 10, Greater = 11, Less = 12, And = 13, Or = 14, Question = 16, Colon = 17,
};

// Writes the node's value into out and returns 0, or returns an error code without writing.
using EvalFn = int (*)(const ExprNode* node, EngineState& state, double& out);

struct ExprNode {
    EvalFn eval;       // chosen when the node is made, by its kind and the kinds of its operands
    NodeKind kind;
    int32_t height;    // nodes on the longest path down, including this one
    ExprNode* left;    // operator: left operand; call: argument; element: index expression or none
    ExprNode* right;   // operator: right operand
    union {
        double value;                      // constants
        double* storage;                   // elements: the variable's 32 doubles
        const OperatorEntry* op;           // operators: name and routine
        const BuiltinFunction* function;   // calls: name, argument count and routine
    };
    int32_t index;     // elements without an index expression: the fixed element
    // Operators and calls whose operand is a constant or a fixed element read it straight through
    // these, without a call.
    const double* leftSlot;
    const double* rightSlot;
};

class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    ExprNode* New();   // zero-initialised

private:
    static constexpr size_t kInlineNodes = 12;  // enough for most lines without a second allocation
    ExprNode m_inline[kInlineNodes];
    size_t m_used = 0;
    size_t m_capacity = kInlineNodes;
    ExprNode* m_block = m_inline;
    std::vector<std::unique_ptr<ExprNode[]>> m_blocks;
};

// One parsed line. Target names and storage belong to the symbol table; the statement only points
// at them.
struct Statement {
    SymbolKind targetKind = SymbolKind::None;  // None when the line has no target
    double* targetStorage = nullptr;
    int32_t targetIndex = 0;                   // a literal index
    double* targetSlot = nullptr;              // storage + literal index; none for 'x(i) = ...'
    const double* indexVariable = nullptr;     // 'x(i) = ...': element 0 of i, read at every run
    ExprNode* tree = nullptr;
    EvalFn evaluate = nullptr;                 // the root's own, or the explicit-stack walk when deep
    bool usesConditional = false;              // holds "?" or ":", whose state is reset per statement
    NodeArena nodes;
};

// Builds the statement of one line, or nothing after its messages.
std::unique_ptr<Statement> ParseStatement(EngineState& state, const char* line);
ExprNode* ParseExpression(EngineState& state, Statement& statement, const char* cursor);
