// The lexer. Names run to the next delimiter, so operators such as ">" or "&" written straight after
// an operand become part of its name or tail; an expression simply ends at the first character that
// cannot follow an operand.
#include "engine/lexer.h"

#include <cmath>
#include <cstdint>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// DELIMITERS and the terminating zero, as a table: names and number tails are scanned byte by byte.
struct DelimiterTable {
    bool stops[256] = {};
    constexpr DelimiterTable() {
        for (char d : DELIMITERS) stops[static_cast<unsigned char>(d)] = true;
        stops[0] = true;
    }
};
constexpr DelimiterTable kDelimiters;

bool StopsScan(char c) { return kDelimiters.stops[static_cast<unsigned char>(c)]; }

// Exact powers of ten; the library's pow is the fallback beyond them.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double PowerOfTen(int64_t n) {
    if (n >= 0 && n <= 22) return kPowersOfTen[n];
    return std::pow(10.0, static_cast<double>(n));
}

TokenKind OperatorKind(char c) {
    switch (c) {
        case '+': return TokenKind::Plus;
        case '*': return TokenKind::Times;
        case '/': return TokenKind::Divide;
        case '^': return TokenKind::Power;
        case ',': return TokenKind::Comma;
        case ')': return TokenKind::RightParen;
        case '>': return TokenKind::Greater;
        case '<': return TokenKind::Less;
        case '&': return TokenKind::And;
        case '|': return TokenKind::Or;
        case '~': return TokenKind::Not;
        case '?': return TokenKind::Question;
        case ':': return TokenKind::Colon;
        case '%': return TokenKind::Percent;
        default: return TokenKind::Operand;  // not an operator character
    }
}

// Exponent digits beyond the 32-bit range saturate; the power of ten is infinite or zero long before.
int32_t AppendDigit(int32_t value, char digit) {
    int64_t next = int64_t{value} * 10 + (digit - '0');
    return next > INT32_MAX ? INT32_MAX : static_cast<int32_t>(next);
}

}  // namespace

const char* SkipToDelimiter(const char* position) {
    while (!StopsScan(*position)) ++position;
    return position;
}

double ScanNumber(const char*& cursor, bool& failed) {
    const char* p = cursor;
    double sign = 1;
    if (*p == '+') ++p;
    if (*p == '-') {
        ++p;
        sign = -1;
    }
    if (!IsDigit(*p) && *p != '.') {
        failed = true;
        return 0;
    }
    double mantissa = 0;
    int64_t shift = 0;  // decimal places, moved by the fraction digits and the scale suffix
    while (IsDigit(*p)) mantissa = mantissa * 10 + (*p++ - '0');
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            mantissa = mantissa * 10 + (*p++ - '0');
            --shift;
        }
    }
    int32_t exponent = 0;
    int64_t exponentSign = 1;
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
        ++p;
        if (*p == '+') ++p;
        if (*p == '-') {
            ++p;
            exponentSign = -1;
        }
        while (IsDigit(*p)) exponent = AppendDigit(exponent, *p++);
    }
    switch (Upper(*p)) {
        case 'T': shift += 12; ++p; break;
        case 'G': shift += 9; ++p; break;
        case 'K': shift += 3; ++p; break;
        case 'U': shift -= 6; ++p; break;
        case 'N': shift -= 9; ++p; break;
        case 'P': shift -= 12; ++p; break;
        case 'F': shift -= 15; ++p; break;
        case 'M':
            if (Upper(p[1]) == 'E' && Upper(p[2]) == 'G') {
                shift += 6;
                p += 3;
            } else if (Upper(p[1]) == 'I' && Upper(p[2]) == 'L') {
                shift -= 6;  // thousandths of an inch, in metres
                mantissa *= 25.4;
                p += 3;
            } else {
                shift -= 3;
                ++p;
            }
            break;
        default: break;
    }
    cursor = SkipToDelimiter(p);
    failed = false;
    int64_t power = exponentSign * exponent + shift;
    // Dividing by an exact power of ten keeps ordinary literals such as 2.54 correctly rounded.
    if (power < 0 && power >= -22) return sign * mantissa / PowerOfTen(-power);
    return sign * mantissa * PowerOfTen(power);
}

Token NextToken(LexerMemory& memory, const char*& cursor) {
    while (*cursor == ' ' || *cursor == '\t' || *cursor == '=') ++cursor;
    Token token;
    const bool afterOperand = memory.previousKind == TokenKind::Operand;
    const bool afterValue = afterOperand || memory.previousKind == TokenKind::RightParen;
    const char c = *cursor;
    if (c == '\0') {
        token.kind = TokenKind::End;
    } else if (c == '-') {
        token.kind = afterValue ? TokenKind::Minus : TokenKind::Negate;
        ++cursor;
    } else if (c == '(') {
        bool afterName = afterOperand && memory.previousOperandKind == OperandKind::Name;
        if (afterName || !afterValue) {
            token.kind = TokenKind::LeftParen;
            ++cursor;
        } else {
            token.kind = TokenKind::End;  // '2(3)' is 2, '(1+2)(3)' is 1+2
        }
    } else if (TokenKind op = OperatorKind(c); op != TokenKind::Operand) {
        token.kind = op;
        ++cursor;
    } else if (afterValue) {
        token.kind = TokenKind::End;  // the rest of the text is ignored
    } else {
        bool failed = false;
        double value = ScanNumber(cursor, failed);
        token.kind = TokenKind::Operand;
        if (!failed) {
            token.operandKind = OperandKind::Number;
            token.number = value;
        } else {
            const char* end = SkipToDelimiter(cursor);
            token.operandKind = OperandKind::Name;
            token.name = std::string_view(cursor, static_cast<size_t>(end - cursor));
            cursor = end;
        }
    }
    memory.previousKind = token.kind;
    if (token.kind == TokenKind::Operand) memory.previousOperandKind = token.operandKind;
    return token;
}
