// The operator-precedence parser: a stack of tokens and subtrees, a fixed relation table that says
// shift or reduce, and a handful of reduction forms. Names are resolved against the symbol table as
// they are reduced, so parsing may create variables. Nothing here recurses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/byte_set.h"
#include "engine/engine_state.h"
#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/number_format.h"

namespace {

// S shift, M shift of the ")" that meets its "(", R reduce, E syntax error. M differs from S only in
// the handle search, where S alone ends the handle.
enum class Relation : char { S = 'S', M = 'M', R = 'R', E = 'E' };

// PrecedenceTable[top terminal][incoming token]. ORDER TOKENKIND for rows and columns:
//                                    0 + - * / ^ n ( ) o , > < & | ~ ? : %
constexpr const char* kPrecedenceRows[TOKEN_KIND_COUNT] = {
    "ESSSSSSSESESSSSSSSS",  //  0 End
    "RRRSSSSSRSRRRRRSRRS",  //  1 +
    "RRRSSSSSRSRRRRRSRRS",  //  2 - (binary)
    "RRRRRSSSRSRRRRRSRRR",  //  3 *
    "RRRRRSSSRSRRRRRSRRR",  //  4 /
    "RRRRRSSSRSRRRRRSRRR",  //  5 ^
    "RRRRRRRSRSERRRRERRR",  //  6 - (negate)
    "ESSSSSSSMSSSSSSSSSS",  //  7 (
    "RRRRRRRERERRRRRRRRR",  //  8 )
    "RRRRRRRRRERRRRRRRRR",  //  9 Operand (never consulted: operands are not terminals)
    "RSSSSSSSRSRRRRRSRRS",  // 10 ,
    "RSSSSSSSRSRRRRRSRRS",  // 11 >
    "RSSSSSSSRSRRRRRSRRS",  // 12 <
    "RSSSSSSSRSRRRRRSRRS",  // 13 &
    "RSSSSSSSRSRRRRRSRRS",  // 14 |
    "RSSSSSSSRSERRRRRRRS",  // 15 ~
    "RSSSSSSSRSSSSSSSSRS",  // 16 ?
    "RSSSSSSSRSSSSSSSSRS",  // 17 :
    "RRRRRSSSRSRRRRRSRRR",  // 18 %
};

constexpr bool RowsWellFormed() {
    for (const char* row : kPrecedenceRows) {
        if (std::char_traits<char>::length(row) != TOKEN_KIND_COUNT) return false;
        for (int i = 0; i < TOKEN_KIND_COUNT; ++i)
            if (row[i] != 'S' && row[i] != 'M' && row[i] != 'R' && row[i] != 'E') return false;
    }
    return true;
}
static_assert(RowsWellFormed(), "every precedence row holds one relation per token kind");

// The rows as one flat array with rows 32 wide, so a lookup is a shift, an or and one load.
constexpr int kRowShift = 5;
static_assert(TOKEN_KIND_COUNT <= (1 << kRowShift));
struct RelationMatrix {
    Relation cell[TOKEN_KIND_COUNT << kRowShift] = {};
    constexpr RelationMatrix() {
        for (int t = 0; t < TOKEN_KIND_COUNT; ++t)
            for (int n = 0; n < TOKEN_KIND_COUNT; ++n)
                cell[t << kRowShift | n] = static_cast<Relation>(kPrecedenceRows[t][n]);
    }
};
constexpr RelationMatrix kRelations;

[[gnu::always_inline]] constexpr Relation PrecedenceTable(TokenKind top, TokenKind next) {
    return kRelations.cell[static_cast<unsigned>(top) << kRowShift | static_cast<unsigned>(next)];
}

[[gnu::always_inline]] inline const Relation* RowOf(TokenKind top) {
    return &kRelations.cell[static_cast<unsigned>(top) << kRowShift];
}

// Trivial, so the 200 entries are not initialised on every parse: only entries up to the top are
// ever read.
struct ParseStackEntry {
    TokenKind kind;
    OperandKind operandKind;
    uint32_t nameLength;
    union {
        double number;     // Number operands
        ExprNode* tree;    // a Tree entry may hold none after an operator without a row
    };
    const char* nameText;  // Name operands: a view into the line

    std::string_view Name() const { return {nameText, nameLength}; }
};

[[gnu::always_inline]] inline void PushOperand(ParseStackEntry& e, const Token& token) {
    e.operandKind = token.operandKind;
    if (token.operandKind == OperandKind::Number) {
        e.number = token.number;
    } else {
        e.nameLength = static_cast<uint32_t>(token.name.length);
        e.nameText = token.name.text;
    }
}

[[gnu::always_inline]] inline void SetTree(ParseStackEntry& e, ExprNode* tree) {
    e.kind = TokenKind::Operand;
    e.operandKind = OperandKind::Tree;
    e.tree = tree;
}

[[gnu::always_inline]] inline bool IsOperand(const ParseStackEntry& e) { return e.kind == TokenKind::Operand; }

[[gnu::always_inline]] inline ExprNode* Finish(ExprNode* node) {
    int32_t below = 0;
    if (node->left) below = node->left->height;
    if (node->right) below = std::max(below, node->right->height);
    node->height = below + 1;
    BindEvaluator(node);
    return node;
}

[[gnu::always_inline]] inline ExprNode* FinishLeaf(ExprNode* node, EvalFn eval) {
    node->height = 1;
    node->eval = eval;
    return node;
}

// What a parse builds into: the statement and the memory of its nodes.
// Constants are shared within a statement: nothing writes to a node once it is made, so every
// operand of the same number, bit for bit, can be one node. A few recent ones are remembered by
// their bits, which keeps a long run of the same literal ("1+1+...") to one node.
struct Build {
    Statement& statement;
    NodeArena& nodes;
    static constexpr int kSharedShift = 60;  // 16 remembered constants
    ExprNode* shared[size_t{1} << (64 - kSharedShift)] = {};
    size_t chains = 0;  // chain nodes made
};

// A name resolved to a variable's storage, or to nothing.
struct Resolved {
    double* storage = nullptr;
    SymbolKind kind = SymbolKind::None;
};

// Widens a symbol that was there before this lookup, whose element 0 a statement or node of this
// text may already point at: the text's lines are then parsed again once they are all parsed
// (PrepareScript), and the records of the empty name point at the block. A symbol widens once in
// its life, so the lines are parsed again at most once per variable.
[[gnu::noinline]] void WidenFound(EngineState& state, Symbol& symbol) {
    const double* old = symbol.storage;
    if (!Widen(symbol)) return;
    state.script.storageMoved = true;
    for (NameReplay::EmptyName& record : state.names.emptyNames)
        if (record.storage == old) record.storage = symbol.storage;
}

// The empty name: its symbol is the one the next insertion drops, so the second parse reads what the
// first one found.
Resolved ResolveEmptyName(EngineState& state, bool make, bool markUndefined, bool all) {
    NameReplay& names = state.names;
    if (names.replaying) {
        const NameReplay::EmptyName& record = names.emptyNames[names.nextEmptyName++];
        if (record.madeHere) ++names.made;
        return {record.storage, record.kind};
    }
    Symbol* symbol = FindSymbol(*state.symbols, {});
    bool madeHere = false;
    if (!symbol && make) {
        symbol = InsertSymbol(*state.symbols, std::string(), SymbolKind::Variable, VARIABLE_ELEMENTS);
        if (all) Widen(*symbol);  // nothing points at it yet
        if (markUndefined) symbol->storage[0] = UNDEFINED_VALUE;
        symbol->madeBy = names.made++;
        madeHere = true;
    } else if (symbol && all && !symbol->HasBlock()) {
        WidenFound(state, *symbol);
    }
    const Resolved resolved = symbol ? Resolved{symbol->storage, symbol->kind} : Resolved{};
    names.emptyNames.push_back({resolved.storage, resolved.kind, madeHere});
    return resolved;
}

// The notes a new symbol starts with: whether a read made it, and whether its name holds an
// operator character.
uint8_t FirstNotes(std::string_view name, bool madeByRead) {
    uint8_t notes = madeByRead ? kNoteUnassigned : 0;
    if (name.find_first_of("><&|?:") != std::string_view::npos) notes |= kNoteHoldsOperator;
    return notes;
}

// The first parse of a line records what a symbol's notes say of the name at this place.
[[gnu::noinline]] void RecordNotes(EngineState& state, Symbol& symbol, std::string_view name, bool read) {
    const std::string& text = state.script.text;
    const size_t offset = name.data() >= text.data() && name.data() < text.data() + text.size()
                              ? static_cast<size_t>(name.data() - text.data())
                              : 0;
    if (read && (symbol.notes & kNoteUnassigned))
        state.nameNotes.push_back({NameNote::ReadUnassigned, symbol.name, offset});
    if (symbol.notes & kNoteHoldsOperator) state.nameNotes.push_back({NameNote::HoldsOperator, symbol.name, offset});
}

// A name that the line assigns or reads as a value: a new name becomes a variable, whose element 0
// says "undefined" when it is read. With all, the line indexes it.
template <bool all = false>
Resolved ResolveVariable(EngineState& state, std::string_view name, bool markUndefined) {
    if (name.empty()) return ResolveEmptyName(state, true, markUndefined, all);
    NameReplay& names = state.names;
    Symbol* symbol = FindSymbol(*state.symbols, name);
    if (names.replaying) {
        // The first parse found it or made it at this very point, and widened it when it had to.
        if (symbol->madeBy == names.made) ++names.made;
    } else {
        if (!symbol) {
            symbol = InsertSymbol(*state.symbols, std::string(name), SymbolKind::Variable, VARIABLE_ELEMENTS);
            if (all) Widen(*symbol);  // nothing points at it yet
            if (markUndefined) symbol->storage[0] = UNDEFINED_VALUE;
            symbol->madeBy = names.made++;
            symbol->notes = FirstNotes(name, markUndefined);
        } else if (all && !symbol->HasBlock()) {
            WidenFound(state, *symbol);
        }
        if (!markUndefined) symbol->notes &= static_cast<uint8_t>(~kNoteUnassigned);  // an assignment's target
        if (symbol->notes != 0 && state.recordNameNotes) [[unlikely]]
            RecordNotes(state, *symbol, name, markUndefined);
    }
    return {symbol->storage, symbol->kind};
}

// A name looked up without being made: what the symbol table held when the first parse came here.
// Inline: a call's name is looked up at every parse of it.
[[gnu::always_inline]] inline Resolved LookUpName(EngineState& state, std::string_view name) {
    if (name.empty()) return ResolveEmptyName(state, false, false, false);
    const Symbol* symbol = FindSymbol(*state.symbols, name);
    if (!symbol || (state.names.replaying && symbol->madeBy >= state.names.made)) return {};
    return {symbol->storage, symbol->kind};
}

// The block of all elements of a variable that LookUpName found with storage, for a line that
// indexes it. The second parse finds what the first one made.
[[gnu::noinline]] double* ElementsOf(EngineState& state, std::string_view name, double* storage) {
    if (state.names.replaying) return storage;
    Symbol* symbol = name.empty() ? state.symbols->emptyNamed : FindSymbol(*state.symbols, name);
    if (!symbol->HasBlock()) WidenFound(state, *symbol);
    return symbol->storage;
}

// A parse that fails at a name: the line's form is not diagnosed then.
[[gnu::cold]] void NoteNameFailure(EngineState& state, ParseFailure::Reason reason, std::string_view name) {
    state.lineFailure = ParseFailure{};
    state.lineFailure.reason = reason;
    state.lineFailure.name = std::string(name);
    state.lineFailureByName = true;
}

// Out of the shared path, which then needs no saved registers.
[[gnu::noinline]] ExprNode* NewConstantNode(NodeArena& nodes, ExprNode*& slot, double value) {
    ExprNode* node = nodes.New();
    slot = node;
    node->kind = NodeKind::Constant;
    node->value = value;
    return FinishLeaf(node, kEvalConstant);
}

[[gnu::always_inline]] inline ExprNode* MakeConstantNode(Build& build, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    ExprNode*& slot = build.shared[(bits * 0x9E3779B97F4A7C15u) >> Build::kSharedShift];
    if (slot && std::memcmp(&slot->value, &value, sizeof value) == 0) return slot;
    return NewConstantNode(build.nodes, slot, value);
}

ExprNode* MakeElementNode(Build& build, double* storage, int32_t index, ExprNode* indexExpression) {
    ExprNode* node = build.nodes.New();
    node->kind = NodeKind::Element;
    node->storage = storage;
    node->index = index;
    node->left = indexExpression;
    return Finish(node);
}

// A name used as a value.
ExprNode* MakeVariableNode(EngineState& state, Build& build, std::string_view name) {
    double* storage = ResolveVariable(state, name, true).storage;
    ExprNode* node = build.nodes.New();
    node->kind = NodeKind::Element;
    node->storage = storage;
    return FinishLeaf(node, kEvalElement);
}

[[gnu::always_inline]] inline ExprNode* MakeOperandNode(EngineState& state, Build& build,
                                                        const ParseStackEntry& entry) {
    if (!IsOperand(entry)) return nullptr;
    // Reduced subexpressions come first: most operands of a reduction are trees.
    if (entry.operandKind == OperandKind::Tree) return entry.tree;
    if (entry.operandKind == OperandKind::Number) return MakeConstantNode(build, entry.number);
    return MakeVariableNode(state, build, entry.Name());
}

// NAME(ARG): an element of a variable first, then a built-in function, else a message.
[[gnu::always_inline]] inline ExprNode* MakeCallNode(EngineState& state, Build& build, std::string_view name,
                                                     ExprNode* argument) {
    if (const Resolved symbol = LookUpName(state, name); symbol.storage) {
        // Any element but 0 is in the variable's block.
        if (argument->kind == NodeKind::Constant) {
            double v = argument->value;
            if (!(v > -1 && v < VARIABLE_ELEMENTS)) {
                Report(state, MessageId::IndexOutOfRange, {name});  // the symbol's name, byte for byte
                NoteNameFailure(state, ParseFailure::IndexOutOfRange, name);
                return nullptr;
            }
            const int32_t index = static_cast<int32_t>(v);
            return MakeElementNode(build, index == 0 ? symbol.storage : ElementsOf(state, name, symbol.storage), index,
                                   nullptr);
        }
        return MakeElementNode(build, ElementsOf(state, name, symbol.storage), 0, argument);
    }
    if (const BuiltinFunction* function = FindBuiltinFunction(name)) {
        ExprNode* node = build.nodes.New();
        node->kind = NodeKind::Call;
        node->function = function;
        node->left = argument;
        return Finish(node);
    }
    Report(state, MessageId::UndefinedFunction, {name});
    NoteNameFailure(state, ParseFailure::UnknownFunction, name);
    return nullptr;
}

// The link code of an operator that may join a chain, or -1.
int ChainCode(TokenKind kind) {
    for (size_t i = 0; i < std::size(kChainOpKinds); ++i)
        if (SameCode(kChainOpKinds[i], kind)) return static_cast<int>(i);
    return -1;
}

// 'left op right' where left is already as deep as the walkers recurse: the link goes on left's
// chain, which starts here when left is not one yet. Only the walk with an explicit stack meets
// chains, since every tree that holds one is deeper than MAX_RECURSIVE_HEIGHT.
[[gnu::noinline]] ExprNode* Chained(Build& build, ExprNode* left, ChainOp op, ExprNode* right) {
    ExprNode* chain = left;
    if (left->kind != NodeKind::Chain) {
        chain = build.nodes.New();
        chain->kind = NodeKind::Chain;
        chain->left = left;
        chain->height = left->height + 1;
        chain->eval = &EvaluateIteratively;
        ++build.chains;
    }
    ChainBlock* block = chain->lastLinks;
    if (!block || block->count == ChainBlock::kLinks) {
        ChainBlock* added = build.nodes.NewChainBlock();
        if (block)
            block->next = added;
        else
            chain->links = added;
        chain->lastLinks = block = added;
    }
    block->links[block->count++] = ChainLink(op, right);
    chain->height = std::max(chain->height, right->height + 1);
    return chain;
}

// An operator node at least as deep as the walkers recurse, out of the common path: a link of the
// left operand's chain when it may be one.
[[gnu::noinline]] ExprNode* DeepOperatorNode(EngineState& state, Build& build, TokenKind kind, const OperatorEntry* op,
                                             ExprNode* left, ExprNode* right) {
    if (left->height >= MAX_RECURSIVE_HEIGHT && state.chainRuns) {
        if (const int code = ChainCode(kind); code >= 0) return Chained(build, left, static_cast<ChainOp>(code), right);
    }
    ExprNode* node = build.nodes.New();
    node->kind = static_cast<NodeKind>(kind);
    node->op = op;
    node->left = left;
    node->right = right;
    return Finish(node);
}

[[gnu::always_inline]] inline ExprNode* MakeOperatorNode(EngineState& state, Build& build, TokenKind kind,
                                                         ExprNode* left, ExprNode* right) {
    const OperatorEntry* op = kOperatorsByToken[static_cast<size_t>(kind)];
    if (!op) {
        Report(state, MessageId::NoSuchOperator, {FormatD(static_cast<int32_t>(kind))});
        return nullptr;
    }
    if (kind == TokenKind::Question || kind == TokenKind::Colon) build.statement.usesConditional = true;
    const int32_t below = std::max(left->height, right->height);
    if (below >= MAX_RECURSIVE_HEIGHT) [[unlikely]]
        return DeepOperatorNode(state, build, kind, op, left, right);
    ExprNode* node = build.nodes.New();
    node->kind = static_cast<NodeKind>(kind);
    node->op = op;
    node->left = left;
    node->right = right;
    node->height = below + 1;  // both operands are there, so Finish's tests are not needed
    BindEvaluator(node);
    return node;
}

// Replaces the handle at the top of the stack by one Tree entry and finds the new top terminal.
// False when the parse fails; the diagnostic has then been written.
bool Reduce(EngineState& state, Build& build, ParseStackEntry* const stack, ParseStackEntry*& top,
            ParseStackEntry*& terminal) {
    auto syntaxError = [&] {
        Report(state, MessageId::SyntaxError);
        return false;
    };
    auto nodeOf = [&](const ParseStackEntry& e) { return MakeOperandNode(state, build, e); };
    ParseStackEntry* c = terminal;
    ExprNode* node = nullptr;
    // The handle from c to top becomes one operand entry holding node.
    auto reduced = [&]() {
        SetTree(*c, node);
        top = c;
        terminal = c - 1;
        while (terminal > stack && IsOperand(*terminal)) --terminal;
        return true;
    };
    // The commonest handle, an operator between two operands at the top whose left neighbour shifted
    // it, is the one the search below would find; it is taken without the search. Below an operand
    // there is always an entry, the bottom marker at least.
    if (c == top - 1 && IsOperand(*top) && IsOperand(c[-1]) && PrecedenceTable(c[-2].kind, c->kind) == Relation::S) {
        --c;
        ExprNode* left = nodeOf(c[0]);
        ExprNode* right = nodeOf(*top);
        if (!left || !right) return syntaxError();
        node = MakeOperatorNode(state, build, c[1].kind, left, right);
        return reduced();
    }
    // The next commonest, "(" operand ")" with or without a name before it, likewise.
    if (c == top && c->kind == TokenKind::RightParen && IsOperand(c[-1]) && c[-2].kind == TokenKind::LeftParen) {
        ParseStackEntry* const open = c - 2;  // above the marker, so open[-1] is there
        const bool named = IsOperand(open[-1]);
        if (PrecedenceTable((named ? open - 2 : open - 1)->kind, TokenKind::LeftParen) == Relation::S) {
            if (named) {
                c = open - 1;
                if (c[0].operandKind != OperandKind::Name) return syntaxError();
                ExprNode* argument = nodeOf(c[2]);
                if (!argument) return syntaxError();
                node = MakeCallNode(state, build, c[0].Name(), argument);
                if (!node) return false;
            } else {
                c = open;
                node = nodeOf(c[1]);
                if (!node) return syntaxError();
            }
            return reduced();
        }
    }
    while (c > stack) {
        ParseStackEntry* b = IsOperand(c[-1]) ? c - 2 : c - 1;
        if (PrecedenceTable(b->kind, c->kind) == Relation::S) break;
        c = b;
    }
    if (c > stack && IsOperand(c[-1])) --c;
    if (c == stack) return syntaxError();  // a handle reaching the bottom marker cannot arise from the table
    const ptrdiff_t size = top - c + 1;
    if (size == 3 && IsOperand(c[0]) && IsOperand(*top)) {
        // handle -> operand operator operand (the commonest, tested first; no other form fits it)
        ExprNode* left = nodeOf(c[0]);
        ExprNode* right = nodeOf(*top);
        if (!left || !right) return syntaxError();
        node = MakeOperatorNode(state, build, c[1].kind, left, right);
    } else if (size == 1) {
        // handle -> a single entry
        node = nodeOf(c[0]);
        if (!node) return syntaxError();
    } else if (size == 2 && (c[0].kind == TokenKind::Not || c[0].kind == TokenKind::Negate)) {
        // handle -> "~" operand | "-" operand
        ExprNode* argument = nodeOf(c[1]);
        if (!argument) return syntaxError();
        node = MakeCallNode(state, build, c[0].kind == TokenKind::Not ? "~" : "-", argument);
        if (!node) return false;
    } else if (c[0].kind == TokenKind::LeftParen && top->kind == TokenKind::RightParen) {
        // handle -> "(" operand ")"
        node = nodeOf(c[1]);
        if (!node) return syntaxError();
    } else if (c[1].kind == TokenKind::LeftParen && top->kind == TokenKind::RightParen) {
        // handle -> name "(" operand ")"
        if (!IsOperand(c[0]) || c[0].operandKind != OperandKind::Name) return syntaxError();
        ExprNode* argument = nodeOf(c[2]);
        if (!argument) return syntaxError();
        node = MakeCallNode(state, build, c[0].Name(), argument);
        if (!node) return false;
    } else {
        // handle -> operand operator operand
        ExprNode* left = nodeOf(c[0]);
        ExprNode* right = nodeOf(*top);
        if (!left || !right) return syntaxError();
        node = MakeOperatorNode(state, build, c[1].kind, left, right);
    }
    return reduced();
}

// --- why a line failed ---

bool IsBinaryOperator(TokenKind kind) {
    switch (kind) {
        case TokenKind::Plus: case TokenKind::Minus: case TokenKind::Times: case TokenKind::Divide:
        case TokenKind::Power: case TokenKind::Comma: case TokenKind::Greater: case TokenKind::Less:
        case TokenKind::And: case TokenKind::Or: case TokenKind::Question: case TokenKind::Colon:
        case TokenKind::Percent:
            return true;
        default:
            return false;
    }
}

// The parse of a failed line once more, on token kinds alone, with the tokens' places kept: the
// same table and the same handles, so it stops where the parse stopped, and then it says which
// place between two tokens lacks what. It runs only after a failure, and makes nothing.
class FailedLine {
public:
    FailedLine(const EngineState& state, const char* start) : m_lexer(state.lexer), m_cursor(start) {}

    ParseFailure Diagnose() {
        std::vector<Entry> stack{{TokenKind::End, false, false, -1, -1}};
        int token = Read();
        for (;;) {
            size_t terminal = stack.size() - 1;
            while (stack[terminal].operand) --terminal;
            const TokenKind incoming = Kind(token);
            const Relation relation = PrecedenceTable(stack[terminal].kind, incoming);
            if (relation == Relation::R || relation == Relation::E) {
                if (incoming == TokenKind::End && stack.size() <= 2) {
                    if (stack.size() == 2 && stack[1].operand) return Failure(ParseFailure::Unreadable);
                    if (m_tokens.empty()) return Failure(ParseFailure::EmptyLine);
                    return Gap(ParseFailure::OperandMissing, Last());
                }
            }
            if (relation == Relation::R) {
                size_t c = terminal;
                while (c > 0) {
                    const size_t b = stack[c - 1].operand ? c - 2 : c - 1;
                    if (PrecedenceTable(stack[b].kind, stack[c].kind) == Relation::S) break;
                    c = b;
                }
                if (c > 0 && stack[c - 1].operand) --c;
                if (c == 0) return Failure(ParseFailure::Unreadable);
                if (!Reducible(stack, c)) return MissingOperand(stack, c);
                const Entry reduced{TokenKind::Operand, true, false, stack[c].first, stack.back().last};
                stack.resize(c);
                stack.push_back(reduced);
            } else if (relation == Relation::E) {
                const TokenKind top = stack[terminal].kind;
                const int before = token - 1;  // the gap before the incoming token
                if (incoming == TokenKind::End)
                    return Gap(top == TokenKind::LeftParen ? ParseFailure::BracketNotClosed : ParseFailure::OperandMissing,
                               Last());
                if (incoming == TokenKind::RightParen && top == TokenKind::End)
                    return Gap(ParseFailure::BracketNotOpened, before);
                if (incoming == TokenKind::Comma && top == TokenKind::End)
                    return Gap(ParseFailure::CommaOutsideBrackets, before);
                if (incoming == TokenKind::Comma && (top == TokenKind::Negate || top == TokenKind::Not))
                    return Gap(ParseFailure::CommaAfterPrefix, before);
                if (incoming == TokenKind::Not && top == TokenKind::Negate) return Gap(ParseFailure::NotAfterNegate, before);
                return Gap(ParseFailure::Unreadable, before);
            } else {
                if (stack.size() == static_cast<size_t>(PARSE_STACK_SIZE)) return Gap(ParseFailure::TooDeep, token - 1);
                const bool operand = incoming == TokenKind::Operand;
                stack.push_back({incoming, operand, operand && m_names[static_cast<size_t>(token)], token, token});
                token = Read();
            }
        }
    }

private:
    struct Entry {
        TokenKind kind;
        bool operand;
        bool name;       // a name as it was read, which "(" may call
        int first, last;  // the tokens it was made of
    };
    struct Span {
        const char* begin;
        const char* end;
        TokenKind kind;
    };

    // The next token's index, or the number of tokens read for End (which is not kept).
    int Read() {
        while (kLexerTables.start[*m_cursor] == CharClass::Skip) ++m_cursor;
        const char* begin = m_cursor;
        const Token token = NextToken(m_lexer, m_cursor);
        if (token.kind == TokenKind::End) return static_cast<int>(m_tokens.size());
        m_tokens.push_back({begin, m_cursor, token.kind});
        m_names.push_back(token.kind == TokenKind::Operand && token.operandKind == OperandKind::Name);
        return static_cast<int>(m_tokens.size()) - 1;
    }
    TokenKind Kind(int token) const {
        return token < static_cast<int>(m_tokens.size()) ? m_tokens[static_cast<size_t>(token)].kind : TokenKind::End;
    }
    int Last() const { return static_cast<int>(m_tokens.size()) - 1; }
    std::string Text(int token) const {
        if (token < 0 || token >= static_cast<int>(m_tokens.size())) return {};
        const Span& span = m_tokens[static_cast<size_t>(token)];
        return std::string(span.begin, static_cast<size_t>(span.end - span.begin));
    }
    static ParseFailure Failure(ParseFailure::Reason reason) {
        ParseFailure failure;
        failure.reason = reason;
        return failure;
    }
    // The fault lies between token `after` (-1: the line's start) and the one that follows it.
    ParseFailure Gap(ParseFailure::Reason reason, int after) const {
        ParseFailure failure;
        failure.reason = reason;
        failure.after = Text(after);
        failure.before = Text(after + 1);
        return failure;
    }

    // The handle forms of Reduce.
    static bool Reducible(const std::vector<Entry>& stack, size_t c) {
        const size_t size = stack.size() - c;
        const Entry* h = &stack[c];
        const Entry& top = stack.back();
        if (size == 1) return h[0].operand;
        if (size == 2) return (h[0].kind == TokenKind::Not || h[0].kind == TokenKind::Negate) && h[1].operand;
        if (h[0].kind == TokenKind::LeftParen && top.kind == TokenKind::RightParen) return size == 3 && h[1].operand;
        if (size > 1 && h[1].kind == TokenKind::LeftParen && top.kind == TokenKind::RightParen)
            return size == 4 && h[0].name && h[2].operand;
        return size == 3 && h[0].operand && IsBinaryOperator(h[1].kind) && h[2].operand;
    }

    // The first place in the handle where an operand should stand and none does.
    ParseFailure MissingOperand(const std::vector<Entry>& stack, size_t c) const {
        bool expectOperand = true;
        for (size_t i = c; i < stack.size(); ++i) {
            const Entry& e = stack[i];
            if (expectOperand) {
                if (e.operand) {
                    expectOperand = false;
                } else if (e.kind != TokenKind::LeftParen && e.kind != TokenKind::Not && e.kind != TokenKind::Negate) {
                    return Gap(ParseFailure::OperandMissing, e.first - 1);
                }
            } else if (IsBinaryOperator(e.kind) || e.kind == TokenKind::LeftParen) {
                expectOperand = true;
            } else if (e.operand) {
                return Gap(ParseFailure::Unreadable, e.first - 1);
            }
        }
        if (expectOperand) return Gap(ParseFailure::OperandMissing, stack.back().last);
        return Failure(ParseFailure::Unreadable);
    }

    LexerMemory m_lexer;
    const char* m_cursor;
    std::vector<Span> m_tokens;
    std::vector<bool> m_names;
};

// A parse that failed: what failed is kept for the line, unless a name's failure said it already.
[[gnu::cold]] [[gnu::noinline]] ExprNode* FailedParse(EngineState& state, const char* start) {
    if (state.lineFailureByName)
        state.lineFailureByName = false;
    else
        state.lineFailure = FailedLine(state, start).Diagnose();
    return nullptr;
}

}  // namespace

// Accepts the expression: at most one entry above the marker, and the incoming token is End.
ExprNode* Accept(EngineState& state, Build& build, const ParseStackEntry* stack, const ParseStackEntry* top) {
    ExprNode* root = top == stack + 1 ? MakeOperandNode(state, build, stack[1]) : nullptr;
    if (!root) Report(state, MessageId::SyntaxError);
    return root;
}

// The lexer's memory, kept in a local while the parse runs and stored back however the parse ends.
class LocalLexerMemory {
public:
    explicit LocalLexerMemory(LexerMemory& memory) : m_memory(memory), m_local(memory) {}
    ~LocalLexerMemory() { m_memory = m_local; }
    LocalLexerMemory(const LocalLexerMemory&) = delete;
    LocalLexerMemory& operator=(const LocalLexerMemory&) = delete;
    LexerMemory& Get() { return m_local; }

private:
    LexerMemory& m_memory;
    LexerMemory m_local;
};

ExprNode* ParseExpression(EngineState& state, Build& build, const char* cursor) {
    const char* const start = cursor;
    LocalLexerMemory memory(state.lexer);
    LexerMemory& lexer = memory.Get();
    ParseStackEntry stack[PARSE_STACK_SIZE];
    stack[0].kind = TokenKind::End;  // the bottom marker
    ParseStackEntry* top = stack;
    ParseStackEntry* terminal = stack;  // the topmost entry that is not an operand
    ParseStackEntry* const last = stack + PARSE_STACK_SIZE - 1;
    const Relation* row = RowOf(TokenKind::End);  // the relations of the top terminal
    Token token = NextToken(lexer, cursor);
    for (;;) {
        const Relation relation = row[static_cast<unsigned>(token.kind)];
        if (relation == Relation::R) {
            // An incoming End meets only E or R, so acceptance is tested on those paths alone.
            if (token.kind == TokenKind::End && top - stack <= 1) {
                if (ExprNode* root = Accept(state, build, stack, top)) return root;
                return FailedParse(state, start);
            }
            if (!Reduce(state, build, stack, top, terminal)) return FailedParse(state, start);
            row = RowOf(terminal->kind);
        } else if (relation == Relation::E) {
            if (token.kind == TokenKind::End && top - stack <= 1) {
                if (ExprNode* root = Accept(state, build, stack, top)) return root;
                return FailedParse(state, start);
            }
            Report(state, MessageId::SyntaxError);
            return FailedParse(state, start);
        } else {  // S, or M for the ")" that meets its "("
            if (top == last) {
                Report(state, MessageId::StackOverflow);
                return FailedParse(state, start);
            }
            (++top)->kind = token.kind;
            if (token.kind != TokenKind::Operand) {  // a terminal carries nothing but its kind
                terminal = top;
                row = RowOf(token.kind);
            } else {
                PushOperand(*top, token);
            }
            token = NextToken(lexer, cursor);
        }
    }
}

static_assert([] {
    for (int t = 0; t < TOKEN_KIND_COUNT; ++t) {
        Relation r = PrecedenceTable(static_cast<TokenKind>(t), TokenKind::End);
        if (r != Relation::E && r != Relation::R) return false;
    }
    return true;
}(), "acceptance is tested on the E and R paths only");

Statement* ParseStatement(EngineState& state, const char* line, NodeArena& nodes) {
    Statement* statement = nodes.NewStatement();
    Build build{*statement, nodes};
    const bool assignment = std::strchr(line, '=') != nullptr;
    const char* p = line;
    while (IsSpaceOrTab(*p) || *p == '=' || *p == ')' || *p == ',') ++p;
    const char* nameStart = p;
    const char* expression = nameStart;  // without a target the name is not consumed
    if (assignment) {
        while (*p != '\0' && !IsSpaceOrTab(*p) && *p != '=' && *p != '(' && *p != ')' && *p != ',') ++p;
        const std::string_view name(nameStart, static_cast<size_t>(p - nameStart));
        while (IsSpaceOrTab(*p)) ++p;
        int64_t index = 0;
        const double* indexVariable = nullptr;
        expression = p;  // end of line, "=" (the lexer skips it) or any other character
        if (*p == '(') {
            // The index text runs to the first "=", with every ")" left out.
            const char* q = p + 1;
            std::string indexText;
            while (*q != '\0' && *q != '=') {
                if (*q != ')') indexText += *q;
                ++q;
            }
            if (*q == '\0') {
                Report(state, MessageId::BadSyntax);
                Report(state, MessageId::BadEquationSyntax);
                state.lineFailure = ParseFailure{};
                state.lineFailure.reason = ParseFailure::IndexWithoutEquals;
                state.lineFailure.name = std::string(name);
                return nullptr;
            }
            if (indexText[0] >= '0' && indexText[0] <= '9') {
                for (size_t i = 0; i < indexText.size() && indexText[i] >= '0' && indexText[i] <= '9'; ++i)
                    index = std::min<int64_t>(index * 10 + (indexText[i] - '0'), VARIABLE_ELEMENTS);
            } else if (!indexText.empty()) {
                // Without its last character, normally the blank before "=".
                std::string_view indexName(indexText.data(), indexText.size() - 1);
                indexVariable = LookUpName(state, indexName).storage;
            }
            expression = q;
        }
        if (index >= VARIABLE_ELEMENTS) {
            Report(state, MessageId::IndexOutOfRange, {name});
            state.lineFailure = ParseFailure{};
            state.lineFailure.reason = ParseFailure::IndexOutOfRange;
            state.lineFailure.name = std::string(name);
            return nullptr;
        }
        const Resolved target = index > 0 || indexVariable ? ResolveVariable<true>(state, name, false)
                                                           : ResolveVariable(state, name, false);
        statement->targetKind = target.kind;
        statement->targetStorage = target.storage;
        statement->targetIndex = static_cast<int32_t>(index);
        statement->indexVariable = indexVariable;
        if (!indexVariable) statement->targetSlot = statement->targetStorage + index;
    }
    statement->tree = ParseExpression(state, build, expression);
    if (!statement->tree) {
        Report(state, MessageId::ParseTreeBuildFailed);
        return nullptr;
    }
    const size_t height = static_cast<size_t>(statement->tree->height);
    if (state.form == EvaluationForm::ExplicitStack || height > MAX_RECURSIVE_HEIGHT) {
        statement->evaluate = &EvaluateIteratively;
        if (state.frames.capacity() < height + 1) {
            state.frames.reserve(height + 1);
            state.pendingOperands.reserve(height + 1);  // pages are touched only as deep as a walk goes
        }
        if (state.chainCursors.capacity() < build.chains) state.chainCursors.reserve(build.chains);
    } else {
        statement->evaluate = statement->tree->eval;
    }
    return statement;
}
