// Token codes and the lexer: turns one expression text into tokens, reading engineering suffixes
// and skipping unit tails. Its memory of the previous token outlives every parse on purpose.
#pragma once
#include <cstdint>
#include <string_view>

// ORDER TOKENKIND: the codes index PrecedenceTable and are the node kinds of the binary operators.
enum class TokenKind : int32_t {
    End = 0,
    Plus = 1,
    Minus = 2,        // binary, after an operand or ")"
    Times = 3,
    Divide = 4,
    Power = 5,
    Negate = 6,       // "-" anywhere else
    LeftParen = 7,
    RightParen = 8,
    Operand = 9,
    Comma = 10,
    Greater = 11,
    Less = 12,
    And = 13,
    Or = 14,
    Not = 15,
    Question = 16,
    Colon = 17,
    Percent = 18,
};
inline constexpr int TOKEN_KIND_COUNT = 19;

enum class OperandKind : int32_t { Number = 0, Name = 1, Tree = 2 };

struct Token {
    TokenKind kind = TokenKind::End;
    OperandKind operandKind = OperandKind::Number;
    double number = 0;        // Number operands
    std::string_view name;    // Name operands: a view into the line, which outlives the parse
};

// What the lexer remembers between calls; nothing resets it between parses.
struct LexerMemory {
    TokenKind previousKind = TokenKind::End;
    OperandKind previousOperandKind = OperandKind::Number;
};

inline constexpr std::string_view DELIMITERS = " \t()^+-*/,";

Token NextToken(LexerMemory& memory, const char*& cursor);
double ScanNumber(const char*& cursor, bool& failed);
const char* SkipToDelimiter(const char* position);
