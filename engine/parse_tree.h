// Parse trees and statements: what the operator-precedence parser builds from one line, and the
// arena they live in. Releasing the arena releases them, so no tree is ever walked to be freed,
// however deep it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/lexer.h"
#include "engine/symbol_table.h"

struct EngineState;
struct ExprNode;
struct OperatorEntry;
struct BuiltinFunction;
struct Statement;

inline constexpr int32_t PARSE_STACK_SIZE = 200;

// Operator nodes carry the code of their token (ORDER TOKENKIND); the rest fill the gaps.
enum class NodeKind : int32_t {
    Plus = 1, Minus = 2, Times = 3, Divide = 4, Power = 5,
    Call = 6,       // built-in function, unary minus, logical not
    Constant = 7,
    Element = 8,    // an element of a variable
    Comma = 10, Greater = 11, Less = 12, And = 13, Or = 14, Question = 16, Colon = 17,
    Chain = 20,     // a long left-grouping run of operators (ChainBlock)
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

struct ChainBlock;

struct ExprNode {
    EvalFn eval;       // chosen when the node is made, by its kind and the kinds of its operands
    NodeKind kind;
    int32_t height;    // nodes on the longest path down, including this one
    ExprNode* left;    // operator: left operand; call: argument; element: index expression or none;
                       // chain: the first operand
    ExprNode* right;   // operator: right operand
    union {
        double value;                      // constants
        double* storage;                   // elements: the variable's storage (Symbol::storage)
        const OperatorEntry* op;           // operators: name and routine
        const BuiltinFunction* function;   // calls: name, argument count and routine
        ChainBlock* links;                 // chains: the first block of links
    };
    // Operators and calls whose operand is a constant or a fixed element read it straight through
    // these, without a call.
    const double* leftSlot;
    union {
        const double* rightSlot;  // operators
        int32_t index;            // elements without an index expression: the fixed element
        ChainBlock* lastLinks;    // chains: the block that the next link goes into
    };
};
static_assert(sizeof(ExprNode) <= 56, "a node is seven words");

// A left-grouping run of operators on a spine deeper than the walkers recurse, 'a + b - c * d ...':
// one chain node holds the first operand, and links in blocks hold each further operator with its
// right operand, so the value is the first operand's with each link applied in turn, left to
// right, exactly as the tree of nodes it stands for would give it. A link is eight bytes where a
// node would be seven words, which keeps one long expression small.
enum class ChainOp : uint8_t { Plus, Minus, Times, Divide, Greater, Less, And, Or };
inline constexpr NodeKind kChainOpKinds[] = {NodeKind::Plus,    NodeKind::Minus, NodeKind::Times, NodeKind::Divide,
                                             NodeKind::Greater, NodeKind::Less,  NodeKind::And,   NodeKind::Or};

// A link: the address of the right operand's node with the operator in its low bits.
class ChainLink {
public:
    ChainLink() = default;
    ChainLink(ChainOp op, const ExprNode* operand)
        : m_bits(reinterpret_cast<uintptr_t>(operand) | static_cast<uintptr_t>(op)) {}
    const ExprNode* Operand() const { return reinterpret_cast<const ExprNode*>(m_bits & ~kOpMask); }
    ChainOp Op() const { return static_cast<ChainOp>(m_bits & kOpMask); }

private:
    static constexpr uintptr_t kOpMask = 7;
    uintptr_t m_bits = 0;
};

struct ChainBlock {
    static constexpr int32_t kLinks = 254;  // a block is two kilobytes
    ChainBlock* next;
    int32_t count;
    ChainLink links[kLinks];
};
static_assert(alignof(ExprNode) > 7 && std::size(kChainOpKinds) == 8, "a node's address leaves room for the operator");

// Bump memory for statements and their nodes: chunks that double in size up to a bound, so a
// statement takes exactly the bytes of its record and nodes, and releasing the whole is freeing a
// few chunks, however deep its trees are. A position taken before a parse rewinds to it after, so
// the same chunks serve the next statement; the first chunk stays with the arena for the next text.
class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    ~NodeArena();

    ExprNode* New() {  // zero-initialised
        return new (Take(sizeof(ExprNode))) ExprNode{};
    }
    Statement* NewStatement();
    ChainBlock* NewChainBlock();  // empty

    struct Position {
        size_t chunk = 0;
        size_t used = 0;
    };
    Position Here() const;
    void Rewind(Position position);  // the chunks stay for what is made next
    void Release();                  // everything made; frees every chunk but the first

private:
    void* Take(size_t bytes) {
        if (static_cast<size_t>(m_end - m_next) < bytes) [[unlikely]]
            NextChunk(bytes);
        void* p = m_next;
        m_next += bytes;
        return p;
    }
    void NextChunk(size_t bytes);

    struct Chunk {
        std::byte* memory;
        size_t size;
    };
    std::vector<Chunk> m_chunks;
    size_t m_current = 0;  // the chunk m_next points into, when there is one
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};

// One parsed line, made in a NodeArena with its nodes. Target names and storage belong to the symbol
// table; the statement only points at them. Nothing in it owns memory, so it is never destroyed.
struct Statement {
    SymbolKind targetKind = SymbolKind::None;  // None when the line has no target
    double* targetStorage = nullptr;
    int32_t targetIndex = 0;                   // a literal index
    double* targetSlot = nullptr;              // storage + literal index; none for 'x(i) = ...'
    const double* indexVariable = nullptr;     // 'x(i) = ...': element 0 of i, read at every run
    ExprNode* tree = nullptr;
    EvalFn evaluate = nullptr;                 // the root's own, or the explicit-stack walk when deep
    bool usesConditional = false;              // holds "?" or ":", whose state is reset per statement
};
static_assert(std::is_trivially_destructible_v<Statement> && std::is_trivially_destructible_v<ExprNode> &&
                  std::is_trivially_destructible_v<ChainBlock>,
              "statements and nodes are released with their arena's chunks, never one by one");

// Builds the statement of one line in nodes, or nothing after its messages. What a failed parse
// made stays in nodes until they are rewound or released.
Statement* ParseStatement(EngineState& state, const char* line, NodeArena& nodes);
