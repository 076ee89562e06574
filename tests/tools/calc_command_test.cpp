// The calc command: texts typed into the display of the real dialog, one output line each.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/calc_command.h"

namespace {

// One run of the command: `args` holds the options and texts, and the status and both streams are
// compared whole, so a changed line end or message fails the row.
struct CalcCommandCase {
    const char* tag;
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* err;
};

TEST(CalcCommand, Runs) {
    // Enter works as equals, and a further equals repeats the last operation: 5+3 Enter gives 8,
    // then = adds 3 again for 11. In signed hex F is -1, so F+3 is 2, and 3-5 is -2, shown as E.
    // Refused arithmetic still exits with 0; only the error stream tells of it.
    const CalcCommandCase cases[] = {
        {"sum", {"12+30="}, 0, "42\n", ""},
        {"real carriage return", {"5+3\r="}, 0, "11\n", ""},
        {"escaped carriage return", {"5+3\\r="}, 0, "11\n", ""},
        {"escaped line feed is Enter too", {"5+3\\n="}, 0, "11\n", ""},
        {"pending operator and operand carry over", {"2+3=", "="}, 0, "5\n8\n", ""},
        {"text without equals stays as typed", {"2*"}, 0, "2*\n", ""},
        {"line ends printed escaped", {"5\\r"}, 0, "5\\x0d\\x0a\n", ""},
        {"negative text is no option", {"-5*2="}, 0, "-10\n", ""},
        {"signed hex", {"--mode", "signed-hex", "F+3="}, 0, "2\n", ""},
        {"mode with equals sign", {"--mode=binary", "1100+11="}, 0, "01111\n", ""},
        {"signed negative result", {"--mode", "signed-hex", "3-5="}, 0, "E\n", ""},
        {"refused result reported", {"--mode", "signed-hex", "7FFFFFFF+1="}, 0, "0\n",
         "Scalvane:The value 2147483648 overflows the hex accumulator.\nstop sound\n"},
        {"flagged character", {"--mode", "unsigned-hex", "1G2="}, 0, "12\n", "stop sound\n"},
        {"division by zero", {"--mode", "unsigned-hex", "8/0="}, 0, "0\n", "Scalvane:Division by zero.\nstop sound\n"},
        {"double dash ends options", {"--", "--5="}, 0, "-5\n", ""},
    };
    for (const auto& c : cases) {
        // Fresh streams for each row, so that no output carries over into the next comparison.
        std::ostringstream out, err;
        EXPECT_EQ(RunCalcCommand(c.args, out, err), c.status) << c.tag;
        EXPECT_EQ(out.str(), c.out) << c.tag;
        EXPECT_EQ(err.str(), c.err) << c.tag;
    }
}

// The Decimal chain at the asked digits: each result is handed on as the text of its digits, so
// the digits show in what the next operation makes of it.
TEST(CalcCommand, Digits) {
    // At six digits 1/3 is handed on as 0.333333, and three times that is 0.999999; a quotient
    // kept at full precision would show 1 instead.
    const struct {
        const char* tag;
        // Empty braces pass a default-constructed value, which must give the same output as an
        // explicit 6.
        ResultDigits digits;
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {"the window's six unset", {}, {"1/3=*3="}, "0.999999\n"},
        {"six", 6, {"1/3=*3="}, "0.999999\n"},
        {"ten", 10, {"1/3=*3="}, "0.9999999999\n"},
        {"fifteen", 15, {"1/3=*3="}, "0.999999999999999\n"},
        {"seventeen", 17, {"2/3="}, "0.66666666666666663\n"},
        {"exponent form at six, whole at ten", 6, {"1234567*1000="}, "1.23457e+009\n"},
        {"whole at ten", 10, {"1234567*1000="}, "1234567000\n"},
        {"integer modes keep their digits", 15, {"--mode", "signed-hex", "F+3="}, "2\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCalcCommand(c.args, out, err, c.digits), 0) << c.tag;
        EXPECT_EQ(out.str(), c.out) << c.tag;
        EXPECT_EQ(err.str(), "") << c.tag;
    }
    // Zero digits is a usage error: status 2, nothing on the output stream, and a message that
    // names the option even though the value came in as an argument.
    std::ostringstream out, err;
    EXPECT_EQ(RunCalcCommand({"1/3="}, out, err, 0), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("--digits"), std::string::npos);
}

TEST(CalcCommand, UsageErrors) {
    const struct {
        const char* tag;
        std::vector<std::string> args;
    } cases[] = {
        {"no text", {}},
        {"mode without value", {"--mode"}},
        {"unknown mode", {"--mode", "octal", "1="}},
        {"unknown option", {"--fast", "1="}},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCalcCommand(c.args, out, err), 2) << c.tag;
        // Some rows carry a valid text after the bad option; it must not be evaluated and printed.
        EXPECT_EQ(out.str(), "") << c.tag;
        // Only the prefix is checked, so the rest of the message can be reworded freely.
        EXPECT_NE(err.str().find("scalvane-cli calc:"), std::string::npos) << c.tag;
    }
    // Help that was asked for is a success, so it goes to the output stream with status 0.
    std::ostringstream out, err;
    EXPECT_EQ(RunCalcCommand({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("--mode"), std::string::npos);
}

}  // namespace
