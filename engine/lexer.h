// Token codes and the lexer: turns one expression text into tokens, reading engineering suffixes
// and skipping unit tails. Its memory of the previous token outlives every parse on purpose.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/byte_set.h"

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

// Counts the codes 0, 1, 2, ... that name a kind; -1 when a code is skipped. The switch must name
// every kind (a missing one is an error here), so a kind added to the enum stops the build until it
// is added below and TOKEN_KIND_COUNT, and with it every table sized by the count, follows.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch-enum"
constexpr int CountTokenKinds() {
    int count = 0;
    for (int code = 0; code < 256; ++code) {
        switch (static_cast<TokenKind>(code)) {
            case TokenKind::End: case TokenKind::Plus: case TokenKind::Minus: case TokenKind::Times:
            case TokenKind::Divide: case TokenKind::Power: case TokenKind::Negate: case TokenKind::LeftParen:
            case TokenKind::RightParen: case TokenKind::Operand: case TokenKind::Comma: case TokenKind::Greater:
            case TokenKind::Less: case TokenKind::And: case TokenKind::Or: case TokenKind::Not:
            case TokenKind::Question: case TokenKind::Colon: case TokenKind::Percent:
                if (code != count) return -1;
                ++count;
                break;
            default:
                break;
        }
    }
    return count;
}
#pragma GCC diagnostic pop
static_assert(CountTokenKinds() == TOKEN_KIND_COUNT, "TOKEN_KIND_COUNT must count the codes 0.. of TokenKind");

enum class OperandKind : int32_t { Number = 0, Name = 1, Tree = 2 };

// Only an operand's own part is written, so making a token per operator costs one store.
struct Token {
    struct NameText {
        const char* text;
        size_t length;
    };
    TokenKind kind = TokenKind::End;
    OperandKind operandKind = OperandKind::Number;  // operands only
    union {
        double number;  // Number operands
        NameText name;  // Name operands: a view into the line, which outlives the parse
    };
    std::string_view Name() const { return {name.text, name.length}; }
};

// What the lexer remembers between calls; nothing resets it between parses.
struct LexerMemory {
    TokenKind previousKind = TokenKind::End;
    OperandKind previousOperandKind = OperandKind::Number;
};

inline constexpr std::string_view DELIMITERS = " \t()^+-*/,";

double ScanNumber(const char*& cursor, bool& failed);
// ScanNumber at a digit or ".", where it cannot fail; the general form of ScanNumberLiteral.
double ScanNumberAt(const char*& cursor);

// What the first character of a token says, one table lookup per character; the lexer is inline
// because the parser calls it once per token and every evaluation parses afresh.
enum class CharClass : uint8_t { End, Skip, Minus, LeftParen, Operator, Number, Name };

struct LexerTables {
    ByteTable<CharClass> start{CharClass::Name};
    ByteTable<TokenKind> operatorKind{TokenKind::End};
    ByteSet stops{DELIMITERS};  // and the terminating zero: ends a name or a number's tail
    constexpr LexerTables() {
        start.Set('\0', CharClass::End);
        start.Set(" \t=", CharClass::Skip);
        start.Set('-', CharClass::Minus);
        start.Set('(', CharClass::LeftParen);
        start.Set(".0123456789", CharClass::Number);
        const struct {
            char c;
            TokenKind kind;
        } operators[] = {{'+', TokenKind::Plus},     {'*', TokenKind::Times},   {'/', TokenKind::Divide},
                         {'^', TokenKind::Power},    {',', TokenKind::Comma},   {')', TokenKind::RightParen},
                         {'>', TokenKind::Greater},  {'<', TokenKind::Less},    {'&', TokenKind::And},
                         {'|', TokenKind::Or},       {'~', TokenKind::Not},     {'?', TokenKind::Question},
                         {':', TokenKind::Colon},    {'%', TokenKind::Percent}};
        for (const auto& op : operators) {
            start.Set(op.c, CharClass::Operator);
            operatorKind.Set(op.c, op.kind);
        }
        stops.Add('\0');
    }
};
inline constexpr LexerTables kLexerTables;

inline const char* SkipToDelimiter(const char* position) {
    while (!kLexerTables.stops.Contains(*position)) ++position;
    return position;
}

// ScanNumber at a digit or ".", where it cannot fail. The commonest literal, a few digits up to
// a delimiter, is read here; anything else goes to the general reader.
[[gnu::always_inline]] inline double ScanNumberLiteral(const char*& cursor) {
    const char* p = cursor;
    uint64_t whole = 0;
    for (int digits = 0; digits < 15 && *p >= '0' && *p <= '9'; ++digits) whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == cursor || !kLexerTables.stops.Contains(*p)) return ScanNumberAt(cursor);
    cursor = p;
    return static_cast<double>(static_cast<int64_t>(whole));  // below 10^15: the signed conversion is one step
}

[[gnu::always_inline]] inline Token NextToken(LexerMemory& memory, const char*& cursor) {
    Token token;
    const bool afterOperand = memory.previousKind == TokenKind::Operand;
    const bool afterValue = afterOperand || memory.previousKind == TokenKind::RightParen;
    CharClass cls = kLexerTables.start[*cursor];
    while (cls == CharClass::Skip) [[unlikely]]
        cls = kLexerTables.start[*++cursor];
    switch (cls) {
        case CharClass::Skip:  // not reached
        case CharClass::End:
            token.kind = TokenKind::End;
            break;
        case CharClass::Minus:
            token.kind = afterValue ? TokenKind::Minus : TokenKind::Negate;
            ++cursor;
            break;
        case CharClass::LeftParen:
            if ((afterOperand && memory.previousOperandKind == OperandKind::Name) || !afterValue) {
                token.kind = TokenKind::LeftParen;
                ++cursor;
            } else {
                token.kind = TokenKind::End;  // '2(3)' is 2, '(1+2)(3)' is 1+2
            }
            break;
        case CharClass::Operator:
            token.kind = kLexerTables.operatorKind[*cursor];
            ++cursor;
            break;
        case CharClass::Number:
        case CharClass::Name:
            if (afterValue) {
                token.kind = TokenKind::End;  // the rest of the text is ignored
                break;
            }
            token.kind = TokenKind::Operand;
            memory.previousKind = TokenKind::Operand;
            if (cls == CharClass::Number) {
                token.operandKind = OperandKind::Number;
                token.number = ScanNumberLiteral(cursor);
            } else {
                const char* end = SkipToDelimiter(cursor);
                token.operandKind = OperandKind::Name;
                token.name = {cursor, static_cast<size_t>(end - cursor)};
                cursor = end;
            }
            memory.previousOperandKind = token.operandKind;
            return token;
    }
    memory.previousKind = token.kind;
    return token;
}
