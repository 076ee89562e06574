// The operator-precedence parser: a stack of tokens and subtrees, a fixed relation table that says
// shift or reduce, and a handful of reduction forms. Names are resolved against the symbol table as
// they are reduced, so parsing may create variables. Nothing here recurses.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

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
static_assert(RowsWellFormed(), "every precedence row holds 19 relations");

Relation PrecedenceTable(TokenKind top, TokenKind next) {
    return static_cast<Relation>(kPrecedenceRows[static_cast<int>(top)][static_cast<int>(next)]);
}

// Trivial, so the 200 entries are not initialised on every parse: only entries up to the top are
// ever read.
struct ParseStackEntry {
    TokenKind kind;
    OperandKind operandKind;
    double number;
    const char* nameText;  // Name operands: a view into the line
    size_t nameLength;
    ExprNode* tree;        // a Tree entry may hold none after an operator without a row

    std::string_view Name() const { return {nameText, nameLength}; }
};

bool IsOperand(const ParseStackEntry& e) { return e.kind == TokenKind::Operand; }

ExprNode* Finish(ExprNode* node) {
    int32_t below = 0;
    if (node->left) below = node->left->height;
    if (node->right) below = std::max(below, node->right->height);
    node->height = below + 1;
    BindEvaluator(node);
    return node;
}

ExprNode* MakeConstantNode(Statement& statement, double value) {
    ExprNode* node = statement.nodes.New();
    node->kind = NodeKind::Constant;
    node->value = value;
    return Finish(node);
}

ExprNode* MakeElementNode(Statement& statement, Symbol& symbol, int32_t index, ExprNode* indexExpression) {
    ExprNode* node = statement.nodes.New();
    node->kind = NodeKind::Element;
    node->storage = symbol.storage.get();
    node->index = index;
    node->left = indexExpression;
    return Finish(node);
}

// A name used as a value: a new name becomes a variable whose element 0 says "undefined".
ExprNode* MakeVariableNode(EngineState& state, Statement& statement, std::string_view name) {
    Symbol* symbol = FindSymbol(*state.symbols, name);
    if (!symbol) {
        symbol = InsertSymbol(*state.symbols, std::string(name), NewStorage(), SymbolKind::Variable,
                              VARIABLE_ELEMENTS);
        symbol->storage[0] = UNDEFINED_VALUE;
    }
    return MakeElementNode(statement, *symbol, 0, nullptr);
}

ExprNode* MakeOperandNode(EngineState& state, Statement& statement, const ParseStackEntry& entry) {
    if (!IsOperand(entry)) return nullptr;
    switch (entry.operandKind) {
        case OperandKind::Number: return MakeConstantNode(statement, entry.number);
        case OperandKind::Name: return MakeVariableNode(state, statement, entry.Name());
        case OperandKind::Tree: return entry.tree;
    }
    return nullptr;
}

// NAME(ARG): an element of a variable first, then a built-in function, else a message.
ExprNode* MakeCallNode(EngineState& state, Statement& statement, std::string_view name, ExprNode* argument) {
    if (Symbol* symbol = FindSymbol(*state.symbols, name)) {
        if (argument->kind == NodeKind::Constant) {
            double v = argument->value;
            if (!(v > -1 && v < VARIABLE_ELEMENTS)) {
                Report(state, MessageId::IndexOutOfRange, {symbol->name});
                return nullptr;
            }
            return MakeElementNode(statement, *symbol, static_cast<int32_t>(v), nullptr);
        }
        return MakeElementNode(statement, *symbol, 0, argument);
    }
    if (const BuiltinFunction* function = FindBuiltinFunction(name)) {
        ExprNode* node = statement.nodes.New();
        node->kind = NodeKind::Call;
        node->function = function;
        node->left = argument;
        return Finish(node);
    }
    Report(state, MessageId::UndefinedFunction, {name});
    return nullptr;
}

ExprNode* MakeOperatorNode(EngineState& state, Statement& statement, TokenKind kind, ExprNode* left,
                           ExprNode* right) {
    const OperatorEntry* op = FindOperator(kind);
    if (!op) {
        Report(state, MessageId::NoSuchOperator, {FormatD(static_cast<int32_t>(kind))});
        return nullptr;
    }
    if (kind == TokenKind::Question || kind == TokenKind::Colon) statement.usesConditional = true;
    ExprNode* node = statement.nodes.New();
    node->kind = static_cast<NodeKind>(kind);
    node->op = op;
    node->left = left;
    node->right = right;
    return Finish(node);
}

int TopTerminal(const ParseStackEntry* stack, int top) {
    while (top > 0 && IsOperand(stack[top])) --top;
    return top;
}

// Replaces the handle at the top of the stack by one Tree entry. False when the parse fails; the
// diagnostic has then been written.
bool Reduce(EngineState& state, Statement& statement, ParseStackEntry* stack, int& top) {
    int c = TopTerminal(stack, top);
    while (c > 0) {
        int b = IsOperand(stack[c - 1]) ? c - 2 : c - 1;
        if (PrecedenceTable(stack[b].kind, stack[c].kind) == Relation::S) break;
        c = b;
    }
    if (c > 0 && IsOperand(stack[c - 1])) --c;
    if (c == 0) {  // a handle reaching the bottom marker cannot arise from the table; refuse it
        Report(state, MessageId::SyntaxError);
        return false;
    }
    const int size = top - c + 1;
    auto nodeOf = [&](int i) { return MakeOperandNode(state, statement, stack[i]); };
    auto syntaxError = [&] {
        Report(state, MessageId::SyntaxError);
        return false;
    };
    ExprNode* node = nullptr;
    if (size == 1) {
        // handle -> a single entry
        node = nodeOf(c);
        if (!node) return syntaxError();
    } else if (size == 2 && (stack[c].kind == TokenKind::Not || stack[c].kind == TokenKind::Negate)) {
        // handle -> "~" operand | "-" operand
        ExprNode* argument = nodeOf(c + 1);
        if (!argument) return syntaxError();
        node = MakeCallNode(state, statement, stack[c].kind == TokenKind::Not ? "~" : "-", argument);
        if (!node) return false;
    } else if (stack[c].kind == TokenKind::LeftParen && stack[top].kind == TokenKind::RightParen) {
        // handle -> "(" operand ")"
        node = nodeOf(c + 1);
        if (!node) return syntaxError();
    } else if (stack[c + 1].kind == TokenKind::LeftParen && stack[top].kind == TokenKind::RightParen) {
        // handle -> name "(" operand ")"
        if (!IsOperand(stack[c]) || stack[c].operandKind != OperandKind::Name) return syntaxError();
        ExprNode* argument = nodeOf(c + 2);
        if (!argument) return syntaxError();
        node = MakeCallNode(state, statement, stack[c].Name(), argument);
        if (!node) return false;
    } else {
        // handle -> operand operator operand
        ExprNode* left = nodeOf(c);
        ExprNode* right = nodeOf(top);
        if (!left || !right) return syntaxError();
        node = MakeOperatorNode(state, statement, stack[c + 1].kind, left, right);
    }
    stack[c] = ParseStackEntry{TokenKind::Operand, OperandKind::Tree, 0, nullptr, 0, node};
    top = c;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ExprNode* NodeArena::New() {
    if (m_used == m_capacity) {
        size_t next = std::min<size_t>(m_capacity * 2, 4096);
        m_blocks.push_back(std::make_unique<ExprNode[]>(next));
        m_block = m_blocks.back().get();
        m_capacity = next;
        m_used = 0;
    }
    ExprNode* node = &m_block[m_used++];
    *node = ExprNode{};
    return node;
}

ExprNode* ParseExpression(EngineState& state, Statement& statement, const char* cursor) {
    ParseStackEntry stack[PARSE_STACK_SIZE];
    stack[0] = ParseStackEntry{TokenKind::End, OperandKind::Number, 0, nullptr, 0, nullptr};  // the bottom marker
    int top = 0;
    Token token = NextToken(state.lexer, cursor);
    for (;;) {
        if (top <= 1 && token.kind == TokenKind::End) {
            ExprNode* root = top == 1 ? MakeOperandNode(state, statement, stack[1]) : nullptr;
            if (!root) Report(state, MessageId::SyntaxError);
            return root;
        }
        switch (PrecedenceTable(stack[TopTerminal(stack, top)].kind, token.kind)) {
            case Relation::S:
            case Relation::M:
                if (top >= PARSE_STACK_SIZE - 1) {
                    Report(state, MessageId::StackOverflow);
                    return nullptr;
                }
                stack[++top] = ParseStackEntry{token.kind, token.operandKind, token.number, token.name.data(),
                                               token.name.size(), nullptr};
                token = NextToken(state.lexer, cursor);
                break;
            case Relation::E:
                Report(state, MessageId::SyntaxError);
                return nullptr;
            case Relation::R:
                if (!Reduce(state, statement, stack, top)) return nullptr;
                break;
        }
    }
}

std::unique_ptr<Statement> ParseStatement(EngineState& state, const char* line) {
    auto statement = std::make_unique<Statement>();
    const bool assignment = std::strchr(line, '=') != nullptr;
    const char* p = line;
    while (IsBlank(*p) || *p == '=' || *p == ')' || *p == ',') ++p;
    const char* nameStart = p;
    while (*p != '\0' && !IsBlank(*p) && *p != '=' && *p != '(' && *p != ')' && *p != ',') ++p;
    const std::string_view name(nameStart, static_cast<size_t>(p - nameStart));

    const char* expression = nameStart;
    if (assignment) {
        while (IsBlank(*p)) ++p;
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
                return nullptr;
            }
            if (indexText[0] >= '0' && indexText[0] <= '9') {
                for (size_t i = 0; i < indexText.size() && indexText[i] >= '0' && indexText[i] <= '9'; ++i)
                    index = std::min<int64_t>(index * 10 + (indexText[i] - '0'), VARIABLE_ELEMENTS);
            } else if (!indexText.empty()) {
                // Without its last character, normally the blank before "=".
                std::string_view indexName(indexText.data(), indexText.size() - 1);
                if (Symbol* symbol = FindSymbol(*state.symbols, indexName))
                    indexVariable = &symbol->storage[0];
            }
            expression = q;
        }
        if (index >= VARIABLE_ELEMENTS) {
            Report(state, MessageId::IndexOutOfRange, {name});
            return nullptr;
        }
        Symbol* target = FindSymbol(*state.symbols, name);
        if (!target)
            target = InsertSymbol(*state.symbols, std::string(name), NewStorage(), SymbolKind::Variable,
                                  VARIABLE_ELEMENTS);
        statement->targetKind = target->kind;
        statement->targetStorage = target->storage.get();
        statement->targetIndex = static_cast<int32_t>(index);
        statement->indexVariable = indexVariable;
        if (!indexVariable) statement->targetSlot = statement->targetStorage + index;
    }
    statement->tree = ParseExpression(state, *statement, expression);
    if (!statement->tree) {
        Report(state, MessageId::ParseTreeBuildFailed);
        return nullptr;
    }
    const size_t height = static_cast<size_t>(statement->tree->height);
    if (state.form == EvaluationForm::ExplicitStack || height > MAX_RECURSIVE_HEIGHT) {
        statement->evaluate = &EvaluateIteratively;
        if (state.frames.capacity() < height + 1) state.frames.reserve(height + 1);
    } else {
        statement->evaluate = statement->tree->eval;
    }
    return statement;
}
