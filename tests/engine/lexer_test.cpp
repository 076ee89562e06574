// Tokens of expression texts, from a fresh lexer memory, and how that memory carries over.
#include <gtest/gtest.h>

#include <string>

#include "engine/lexer.h"
#include "engine/number_format.h"

namespace {

// Turns a token into a short word so that a whole token stream can be compared as one string.
// Operands carry their kind, "N:" or "V:", which keeps a number apart from a name.
std::string Describe(const Token& t) {
    // Indexed by the numeric value of the kind, so a kind added or moved in TokenKind needs the
    // same change here. Binary "-" and prefix "neg" are separate entries, which lets the tables
    // show how a minus was read.
    static const char* const kNames[] = {  // ORDER TOKENKIND
        "end", "+", "-", "*", "/", "^", "neg", "(", ")", "operand", ",", ">", "<", "&", "|", "~", "?", ":", "%"};
    if (t.kind != TokenKind::Operand) return kNames[static_cast<int>(t.kind)];
    // Numbers pass through FormatG, so expected texts have six significant digits and a
    // three-digit exponent, as in 1.5e+006.
    if (t.operandKind == OperandKind::Number) return "N:" + FormatG(t.number);
    return "V:" + std::string(t.Name());
}

// Memory is taken by value: NextToken updates this copy from token to token, and the next call
// starts again from its own argument, or from a fresh memory by default.
std::string Tokens(const char* text, LexerMemory memory = {}) {
    std::string out;
    const char* cursor = text;
    // Bounds the loop should End never come; the string then lacks its closing "end" and the
    // comparison fails instead of hanging.
    for (int i = 0; i < 64; ++i) {
        Token t = NextToken(memory, cursor);
        out += (out.empty() ? "" : " ") + Describe(t);
        // End is written out before stopping. It can come before the text is used up, as when an
        // operand follows an operand, so "end" in a row does not mean that everything was read.
        if (t.kind == TokenKind::End) break;
    }
    return out;
}

struct LexRow {
    const char* tag;
    const char* text;
    const char* tokens;
};

const LexRow kLexRows[] = {
    {"leading_minus_negates", "-2", "neg N:2 end"},
    {"minus_after_operand_is_binary", "3-2", "N:3 - N:2 end"},
    {"minus_then_negate", "3 - -2", "N:3 - neg N:2 end"},
    {"minus_after_paren_is_binary", "(1)-2", "( N:1 ) - N:2 end"},
    {"exponent_takes_its_minus", "1e-3*2", "N:0.001 * N:2 end"},
    {"empty_exponent", "2e-+5", "N:2 + N:5 end"},
    {"d_exponent", "1d2", "N:100 end"},
    {"huge_exponent_saturates", "1e99999999999999", "N:inf end"},
    {"huge_negative_exponent", "1e-99999999999999", "N:0 end"},
    {"suffix_meg", "1.5MEG", "N:1.5e+006 end"},
    {"suffix_meg_mixed_case", "1.5Meg", "N:1.5e+006 end"},
    {"suffix_meg_lower", "1.5meg", "N:1.5e+006 end"},
    {"suffix_milli_before_e", "2Me", "N:0.002 end"},
    {"suffix_milli", "5m", "N:0.005 end"},
    {"suffix_mil", "3mil", "N:7.62e-005 end"},
    {"suffix_tera", "1T", "N:1e+012 end"},
    {"suffix_giga", "2g", "N:2e+009 end"},
    {"suffix_kilo_and_tail", "5kohm", "N:5000 end"},
    {"suffix_micro", "1u", "N:1e-006 end"},
    {"suffix_nano", "1n", "N:1e-009 end"},
    {"suffix_pico", "1p", "N:1e-012 end"},
    {"suffix_femto", "1F", "N:1e-015 end"},
    {"suffix_with_exponent", "1e3k", "N:1e+006 end"},
    {"unit_tail_skipped", "3.5V", "N:3.5 end"},
    {"second_point_is_tail", "1.2.3", "N:1.2 end"},
    {"leading_point", ".5", "N:0.5 end"},
    {"trailing_point", "2.", "N:2 end"},
    {"lone_point_is_zero", ".", "N:0 end"},
    {"equals_and_blank_skipped", "= 5", "N:5 end"},
    {"name_then_paren_is_call", "sin (x)", "V:sin ( V:x ) end"},
    {"paren_after_paren_ends", "(a)(b)", "( V:a ) end"},
    {"paren_after_number_ends", "2(3)", "N:2 end"},
    {"blank_between_operands_ends", "6.672 59e-11", "N:6.672 end"},
    {"operator_glued_to_number_is_tail", "5>3", "N:5 end"},
    {"operator_glued_to_name_is_name", "a>3", "V:a>3 end"},
    {"operators_after_blanks", "a & b | ~c ? d : e % f",
     "V:a & V:b | ~ V:c ? V:d : V:e % V:f end"},
    {"comparison_and_comma", "x ,y > 1 < 2", "V:x , V:y > N:1 < N:2 end"},
    {"names_take_any_byte", "_x.1 \xC3\xA9t\xC3\xA9", "V:_x.1 end"},
    {"high_bytes_start_a_name", "\xC3\xA9t\xC3\xA9+1", "V:\xC3\xA9t\xC3\xA9 + N:1 end"},
    {"empty", "", "end"},
    {"blanks_only", " \t ", "end"},
};

TEST(Lexer, TokenTable) {
    for (const LexRow& row : kLexRows) EXPECT_EQ(Tokens(row.text), row.tokens) << row.tag;
}

// End here means that two operands met, not that the text ran out. The cursor stays at the token
// that could not follow, so a caller can see where reading stopped.
TEST(Lexer, EndLeavesTheCursorInPlace) {
    LexerMemory memory;
    const char* text = "2 3";
    const char* cursor = text;
    NextToken(memory, cursor);
    // Taken after the "2" was read, so it points at the blank.
    const char* before = cursor;
    EXPECT_EQ(NextToken(memory, cursor).kind, TokenKind::End);
    EXPECT_EQ(cursor, before + 1);  // past the blank, at the "3"
}

// The memory decides how a leading "-", "(" or operand is read: it is never reset.
struct MemoryRow {
    const char* tag;
    TokenKind previous;
    // Matters in the rows whose previous token is an operand: "(" after a name is read on as a
    // call, and after a number it ends the tokens. In the other rows it is a filler.
    OperandKind previousOperand;
    const char* text;
    const char* tokens;
};

// The same "-2" gives "- N:2" after an operand or ")" and "neg N:2" after an operator, so a stale
// memory changes the meaning of the next text.
const MemoryRow kMemoryRows[] = {
    {"minus_after_right_paren", TokenKind::RightParen, OperandKind::Number, "-2", "- N:2 end"},
    {"minus_after_operand", TokenKind::Operand, OperandKind::Number, "-2", "- N:2 end"},
    {"paren_after_name", TokenKind::Operand, OperandKind::Name, "(1)", "( N:1 ) end"},
    {"paren_after_number_ends", TokenKind::Operand, OperandKind::Number, "(1)", "end"},
    {"operand_after_operand_ends", TokenKind::Operand, OperandKind::Name, "5", "end"},
    {"after_operator_reads_normally", TokenKind::Plus, OperandKind::Number, "-2", "neg N:2 end"},
};

TEST(Lexer, MemoryOfThePreviousToken) {
    for (const MemoryRow& row : kMemoryRows)
        EXPECT_EQ(Tokens(row.text, LexerMemory{row.previous, row.previousOperand}), row.tokens) << row.tag;
}

TEST(ScanNumber, FailsOnlyWithoutDigitOrPoint) {
    const char* text = "x1";
    const char* cursor = text;
    bool failed = false;
    // A plain 0 does not show failure, since "." also reads as 0; the flag does, and the cursor
    // stays where it was.
    EXPECT_EQ(ScanNumber(cursor, failed), 0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(cursor, text);
    const char* sign = "-.5e1k";  // the sign is read when present, though the lexer never passes one
    cursor = sign;
    // -0.5 * 10 * 1000: sign, leading point, exponent and suffix in one literal. The flag is still
    // true from the call above, so the next check shows that success clears it.
    EXPECT_EQ(ScanNumber(cursor, failed), -5000);
    EXPECT_FALSE(failed);
    EXPECT_EQ(*cursor, '\0');
}

// The mantissa is every digit added as V = V * 10 + d in doubles, and the decimal shift applied
// once at the end. Long literals round along the way; the reader must round exactly so.
double DigitByDigit(const std::string& digits, int shift) {
    // Each step rounds to a double, so from about 16 digits on the result can differ from a single
    // rounding of the whole integer. That difference must be reproduced, not avoided.
    double v = 0;
    for (char c : digits)
        if (c != '.') v = v * 10 + (c - '0');
    double p = 1;
    for (int i = 0; i < (shift < 0 ? -shift : shift); ++i) p *= 10;  // exact up to 10^22
    // A negative shift divides by the exact power instead of multiplying by its reciprocal, which
    // a double cannot hold exactly and which would add another rounding.
    return shift < 0 ? v / p : v * p;
}

TEST(ScanNumber, LongMantissasRoundDigitByDigit) {
    const struct {
        const char* tag;
        const char* text;
        // The digits of the literal without its point or suffix.
        const char* digits;
        // Power of ten left after the point and the suffix are combined: 98765432109876543.21k has
        // two digits after the point and a kilo, so -2 + 3 = 1.
        int shift;
    } rows[] = {
        {"fifteen_digits", "999999999999999", "999999999999999", 0},
        {"two_to_the_53_plus_one", "9007199254740993", "9007199254740993", 0},
        // Here the digit-by-digit sums round differently from one rounding of the whole integer.
        {"seventeen_digits_rounded_twice", "92030920993190389", "92030920993190389", 0},
        {"nineteen_digits_rounded_twice", "8018639715332314491", "8018639715332314491", 0},
        {"twenty_digits", "42996121944328664726", "42996121944328664726", 0},
        {"thirty_digits", "123456789012345678901234567890", "123456789012345678901234567890", 0},
        {"long_fraction", "0.12345678901234567891", "012345678901234567891", -20},
        {"long_with_point_and_suffix", "98765432109876543.21k", "9876543210987654321", 1},
    };
    for (const auto& row : rows) {
        const double expected = DigitByDigit(row.digits, row.shift);
        const char* cursor = row.text;
        // Starts as true so that a successful scan has to clear it.
        bool failed = true;
        // EXPECT_EQ on doubles allows no tolerance, so a difference in the last bit fails.
        EXPECT_EQ(ScanNumber(cursor, failed), expected) << row.tag;
        EXPECT_FALSE(failed) << row.tag;
        EXPECT_EQ(*cursor, '\0') << row.tag;
        LexerMemory memory;  // the lexer reads plain integers on a path of its own
        cursor = row.text;
        // The same literal must give the same bits by both routes, or a number's value would
        // depend on which one had read it.
        const Token token = NextToken(memory, cursor);
        EXPECT_EQ(token.number, expected) << row.tag;
        // The whole literal, suffix included, must be consumed by the lexer as well.
        EXPECT_EQ(*cursor, '\0') << row.tag;
    }
}

}  // namespace
