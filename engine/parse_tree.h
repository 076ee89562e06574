// Parse trees and statements: what the operator-precedence parser builds from one line, and the
// arena its nodes live in. Releasing a statement releases its arena, so no tree is ever walked to be
// freed, however deep it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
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

// The parser makes an operator node's kind from its token's code.
constexpr bool SameCode(NodeKind node, TokenKind token) { return static_cast<int>(node) == static_cast<int>(token); }
static_assert(SameCode(NodeKind::Plus, TokenKind::Plus) && SameCode(NodeKind::Minus, TokenKind::Minus) &&
                  SameCode(NodeKind::Times, TokenKind::Times) && SameCode(NodeKind::Divide, TokenKind::Divide) &&
                  SameCode(NodeKind::Power, TokenKind::Power) && SameCode(NodeKind::Comma, TokenKind::Comma) &&
                  SameCode(NodeKind::Greater, TokenKind::Greater) && SameCode(NodeKind::Less, TokenKind::Less) &&
                  SameCode(NodeKind::And, TokenKind::And) && SameCode(NodeKind::Or, TokenKind::Or) &&
                  SameCode(NodeKind::Question, TokenKind::Question) && SameCode(NodeKind::Colon, TokenKind::Colon),
              "operator node kinds are the codes of their tokens (ORDER TOKENKIND)");

// Writes the node's value into out and returns 0, or returns EVALUATION_ERROR without writing.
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

// Keeps released node blocks and statements of one engine for reuse. Every evaluation parses its
// text afresh, so the same few objects would otherwise go to the allocator and back each time.
class ParsePool {
public:
    ParsePool() = default;
    ParsePool(const ParsePool&) = delete;
    ParsePool& operator=(const ParsePool&) = delete;
    ~ParsePool();
    void* Take(int sizeClass);                // nullptr when none is kept
    void Keep(int sizeClass, void* memory);   // or frees it when enough are kept

    static constexpr int kStatementClass = 0;
    static constexpr int kSmallBlockClass = 1;  // the first block of a statement
    static constexpr int kLargeBlockClass = 2;  // the second

private:
    struct Link {
        Link* next;
    };
    static constexpr int kClasses = 3;
    static constexpr int kKeptPerClass = 32;
    Link* m_top[kClasses] = {};
    int m_count[kClasses] = {};
};

// Nodes of one statement: a few inside the statement itself, then blocks that grow fourfold.
class NodeArena {
public:
    explicit NodeArena(ParsePool* pool) : m_pool(pool) {}
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    ~NodeArena();
    ExprNode* New() {  // zero-initialised
        if (m_next == m_end) [[unlikely]]
            Grow();
        return new (m_next++) ExprNode{};
    }
    ParsePool* Pool() const { return m_pool; }

    struct Block;

private:
    void Grow();

    static constexpr uint32_t kInlineNodes = 4;
    ParsePool* m_pool;          // none: blocks go straight back to the allocator
    ExprNode* m_next = m_inline;
    ExprNode* m_end = m_inline + kInlineNodes;
    Block* m_blocks = nullptr;  // newest first
    ExprNode m_inline[kInlineNodes];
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

    explicit Statement(ParsePool* pool = nullptr) : nodes(pool) {}
    // Made in the engine's pool by ParseStatement, and returned to it when released.
    static void* operator new(size_t size, ParsePool& pool);
    static void* operator new(size_t size) { return ::operator new(size); }
    static void operator delete(void* p, ParsePool& pool);  // a constructor that throws
    static void operator delete(Statement* p, std::destroying_delete_t);
};

// Builds the statement of one line, or nothing after its messages.
std::unique_ptr<Statement> ParseStatement(EngineState& state, const char* line);
ExprNode* ParseExpression(EngineState& state, Statement& statement, const char* cursor);
