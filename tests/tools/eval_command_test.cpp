// The eval command: results per script, messages on the error stream, exit status, usage errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tools/cli_output.h"
#include "tools/eval_command.h"
#include "tools/result_text.h"
#include "tools/strict_warnings.h"

namespace {

// Calls the eval command within the test process and checks the status it returns and the text on
// both streams. Eval makes a new engine for each call and lets it share the error stream with the
// command, so the tables fix the order of their messages too. ExpectRows takes the plain and the
// strict table through it, while other tests use Eval directly for files, input limits and digits,
// or supply an engine and sink of their own. The option parser and the usage text are checked
// without running a script.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun Eval(const std::vector<std::string>& args, const std::string& input = "", const std::string& constants = "",
                ResultDigits digits = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    StreamEngineSink sink(err);   // as the tool's main gives its engine
    // New for each call: variables carry over between the scripts of one call, but not from one
    // row to the next. The sink is declared first so that it outlives the engine that points to
    // it.
    Engine engine(&sink);
    int status = RunEvalCommand(args, in, out, err, engine, constants, digits);
    return {status, out.str(), err.str()};
}

struct CommandRow {
    const char* tag;
    std::vector<std::string> args;
    std::string input;
    std::string constants;
    int status;
    const char* out;
    const char* err;
};

// A script prints one line, the value of its last statement: a=2+2, b=3, a*b gives only 12. The
// loop adds i*1000 for i from 1 to 1000, that is 500500 * 1000, printed as 5.005e+008. A script
// that fails to parse prints an empty line, the next one still runs, and the status is 1. An
// unknown name reads 12345, which is how the row without constants shows that pi was left out.
// Usage errors and unreadable files give 2 and print no result.
const CommandRow kCommandRows[] = {
    {"one_script", {"-e", "a=2+2\nb=3\na*b"}, "", "", 0, "12\n", ""},
    {"variables_persist", {"-e", "x = 5", "-e", "x * 2"}, "", "", 0, "5\n10\n", ""},
    {"crlf_accepted", {"-e", "a=1\r\nb=2\r\na+b"}, "", "", 0, "3\n", ""},
    {"three_digit_exponent", {"-e", "s = 0\nfor (i = 1\ni < 1001\ni = i + 1)\ns = s + i*1000"}, "", "", 0,
     "5.005e+008\n", ""},
    {"constants_prefixed", {"-e", "pi*2"}, "", "pi=3.14159\r\n", 0, "6.28318\n", ""},
    {"constants_left_out", {"--no-constants", "-e", "pi"}, "", "pi=3.14159\r\n", 0, "12345\n", ""},
    {"standard_input", {"-"}, "y = 4\ny + 1\n", "", 0, "5\n", ""},
    {"parse_failure",
     {"-e", "(1", "-e", "2"},
     "",
     "",
     1,
     "\n2\n",
     "Syntax error.\nScalvane: parse tree build failed \nline 1, after '1': a ')' is missing\n"},
    {"bad_syntax_output",
     {"-e", "=x(3"},
     "",
     "",
     1,
     "\n",
     "\n bad syntax\nScalvane: bad equation syntax \nline 1: 'x(' has no '=' after its index\n"},
    {"evaluation_error_is_not_a_failure",
     {"-e", "(1, 2)"},
     "",
     "",
     0,
     "1\n",
     "Internal Error: bad node type 10\nScalvane: error in evaluating equation \n"},
    {"no_script", {}, "", "", 2, "", "scalvane-cli eval: no script given (see scalvane-cli --help)\n"},
    {"only_option", {"--no-constants"}, "", "", 2, "", "scalvane-cli eval: no script given (see scalvane-cli --help)\n"},
    {"e_without_text", {"-e"}, "", "", 2, "", "scalvane-cli eval: -e needs a script text (see scalvane-cli --help)\n"},
    {"unknown_option", {"--fast", "-e", "1"}, "", "", 2, "",
     "scalvane-cli eval: unknown option --fast (see scalvane-cli --help)\n"},
    {"missing_file", {"-e", "1", "/nonexistent/script.txt"}, "", "", 2, "",
     "scalvane-cli eval: cannot read /nonexistent/script.txt: No such file or directory\n"},
};

// Runs every row and compares the exit status and both streams.
void ExpectRows(std::span<const CommandRow> rows) {
    for (const CommandRow& row : rows) {
        CommandRun run = Eval(row.args, row.input, row.constants);
        EXPECT_EQ(run.status, row.status) << row.tag;
        EXPECT_EQ(run.out, row.out) << row.tag;
        EXPECT_EQ(run.err, row.err) << row.tag;
    }
}

TEST(EvalCommand, Table) { ExpectRows(kCommandRows); }

TEST(EvalCommand, ReadsFiles) {
    std::string path = testing::TempDir() + "eval_command_script.txt";
    {
        // Binary mode keeps the \r\n line ends as written, so the file really tests them.
        std::ofstream file(path, std::ios::binary);
        file << "s = 0\r\nfor (i = 1\r\ni < 11\r\ni = i + 1)\r\ns = s + i\r\n";
    }
    // The loop adds 1 to 10, giving 55, and stops with i at 11. The second script reads that i, so
    // variables also pass from a file to a -e text.
    CommandRun run = Eval({path, "-e", "i"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "55\n11\n");
    std::remove(path.c_str());
}

// Input that is no script: each is refused before anything runs, with one line saying why.
TEST(EvalCommand, RefusesInputThatIsNoScript) {
    const std::string nulFile = testing::TempDir() + "eval_command_nul.txt";
    {
        std::ofstream file(nulFile, std::ios::binary);
        // The length is given because the text holds a NUL: the bytes are '1', NUL, line end, '5',
        // which puts the NUL at byte 2.
        file.write("1\0\n5", 4);  // the engine would stop at the NUL and print 1
    }
    const std::string folder = testing::TempDir();
    struct Row {
        const char* tag;
        std::vector<std::string> args;
        std::string input;
        std::string err;
    };
    const Row rows[] = {
        {"folder", {folder}, "", "scalvane-cli eval: cannot read " + folder + ": it is a folder\n"},
        {"endless_device", {"/dev/zero"}, "",
         "scalvane-cli eval: cannot read /dev/zero: more than 4 MiB, the limit for a script\n"},
        {"nul_in_file", {nulFile}, "",
         "scalvane-cli eval: cannot read " + nulFile + ": NUL byte at line 1, column 2 (byte 2)\n"},
        {"nul_on_standard_input", {"-"}, std::string("a = 1\nb\0", 8),
         "scalvane-cli eval: cannot read standard input: NUL byte at line 2, column 2 (byte 8)\n"},
        {"standard_input_too_long", {"-"}, std::string(kMaxScriptBytes + 1, '1'),
         "scalvane-cli eval: cannot read standard input: more than 4 MiB, the limit for a script\n"},
        {"refused_before_any_runs", {"-e", "1", nulFile}, "",
         "scalvane-cli eval: cannot read " + nulFile + ": NUL byte at line 1, column 2 (byte 2)\n"},
    };
    for (const Row& row : rows) {
        CommandRun run = Eval(row.args, row.input);
        EXPECT_EQ(run.status, 2) << row.tag;
        // Empty output also proves the order of work: the valid script "1" given before the NUL
        // file has not run.
        EXPECT_EQ(run.out, "") << row.tag;
        EXPECT_EQ(run.err, row.err) << row.tag;
    }
    // Just within the limit is still a script.
    CommandRun within = Eval({"-"}, std::string(kMaxScriptBytes - 1, ' ') + "7");
    // The blanks and the 7 make exactly kMaxScriptBytes, so the limit itself is accepted and one
    // byte more is refused.
    EXPECT_EQ(within.status, 0);
    EXPECT_EQ(within.out, "7\n");
    std::remove(nulFile.c_str());
}

// The engine's messages go to the sink it was made with; the command writes only its own.
TEST(EvalCommand, MessagesGoToTheEnginesOwnSink) {
    // Counts the plain messages and drops the rest, so engine text cannot reach err by way of this
    // sink.
    struct Counter : EngineSink {
        int boxes = 0;
        void ShowPlainMessage(std::string_view, std::string_view) override { ++boxes; }
        void Diagnostic(std::string_view) override {}
        void StandardOutput(std::string_view) override {}
    } counter;
    Engine engine(&counter);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(RunEvalCommand({"-e", "foo(1)"}, in, out, err, engine, ""), 1);
    // Both engine messages for the failed script arrive here, while err below holds nothing but
    // the command's line.
    EXPECT_EQ(counter.boxes, 2);
    EXPECT_EQ(out.str(), "\n");
    EXPECT_EQ(err.str(), "line 1: 'foo' is neither a variable nor a function\n");  // the command's own line
}

// --strict: the warnings follow each script on the error stream, the results are those of plain
// eval, and any warning makes the status 1.
const char kOutOfRange[] =
    "the result 1e+100 is the out-of-range value: a division by zero, an overflow or an argument out of its domain\n";

// Without spaces, n<11 is a single name, so it reads 12345 even when n is 0. As a loop condition,
// i<3 is then never zero and the loop runs to its limit of 10000000, leaving s at 1e+007. A name
// is warned of once per script, again in the next one, and not when it is the target of the
// assignment that reads it. Names in the constants text draw no warning of their own: w quietly
// gives 12345, but a script that uses q<1 is still warned.
const CommandRow kStrictRows[] = {
    {"plain_eval_stays_quiet", {"-e", "kk*2", "-e", "n<11", "-e", "1/0"}, "", "", 0, "24690\n12345\n1e+100\n", ""},
    {"unassigned_name", {"--strict", "-e", "kk*2"}, "", "", 1, "24690\n", "'kk' is not defined; it reads 12345\n"},
    {"once_per_script", {"--strict", "-e", "kk+kk\nkk", "-e", "kk"}, "", "", 1, "12345\n12345\n",
     "'kk' is not defined; it reads 12345\n'kk' is not defined; it reads 12345\n"},
    {"assigned_in_an_earlier_line", {"--strict", "-e", "x = 2\nx*3"}, "", "", 0, "6\n", ""},
    {"assigned_in_an_earlier_script", {"--strict", "-e", "x = 2", "-e", "x*3"}, "", "", 0, "2\n6\n", ""},
    {"target_read_on_its_own_right", {"--strict", "-e", "x = x + 1"}, "", "", 0, "1\n", ""},
    {"read_before_a_later_assignment", {"--strict", "-e", "y*2\ny = 1\ny"}, "", "", 1, "1\n",
     "'y' is not defined; it reads 12345\n"},
    {"name_holding_an_operator", {"--strict", "-e", "n = 0\nn<11"}, "", "", 1, "12345\n",
     "'n<11' is not defined; it reads 12345\n'n<11' is one name; write 'n < 11'\n"},
    {"assigned_name_holding_operators", {"--strict", "-e", "a&&b?c = 1\na&&b?c"}, "", "", 1, "1\n",
     "'a&&b?c' is one name; write 'a && b ? c'\n"},
    {"spaced_operators_are_operators", {"--strict", "-e", "n = 3\nn < 11 ? 1 : 2"}, "", "", 0, "1\n", ""},
    {"loop_condition_one_name",
     {"--strict", "-e", "s = 0\nfor (i = 1\ni<3\ni = i + 1)\ns = s + 1"}, "", "", 1, "1e+007\n",
     "Scalvane: loop stopped after 10000000 iterations \n'i<3' is not defined; it reads 12345\n"
     "'i<3' is one name; write 'i < 3'\n"},
    {"out_of_range_result", {"--strict", "-e", "1/0"}, "", "", 1, "1e+100\n", kOutOfRange},
    {"negative_out_of_range_result", {"--strict", "-e", "0 - 1e400"}, "", "", 1, "-inf\n",
     "the result -inf is the out-of-range value: a division by zero, an overflow or an argument out of its "
     "domain\n"},
    {"failed_parse_has_no_result_to_warn_of", {"--strict", "-e", "2*"}, "", "", 1, "\n",
     "Syntax error.\nScalvane: parse tree build failed \nline 1, after '*': an operand is missing\n"},
    {"constants_text_draws_no_warning", {"--strict", "-e", "q<1 + 1"}, "", "w = undefinedname\r\nq<1 = 2\r\n", 1,
     "3\n", "'q<1' is one name; write 'q < 1'\n"},
    {"constants_text_alone_is_quiet", {"--strict", "-e", "w"}, "", "w = undefinedname\r\nq<1 = 2\r\n", 0, "12345\n", ""},
};

TEST(EvalCommand, StrictWarnings) { ExpectRows(kStrictRows); }

// --digits: the results from the full value; 0 gives the shortest text that reads back.
TEST(EvalCommand, DigitsOfTheResults) {
    // A value of at least ten to the power of digits turns to exponent form: 5368709120 has ten
    // digits, so it is written in full with 15 and as 5.36870912e+009 with 9. The chain row shows
    // that steps are not rounded: at six digits 1234568 would become 1234570 and the result 3
    // instead of 1. Shortest texts keep the three-digit exponent.
    const struct {
        const char* tag;
        int digits;
        const char* script;
        const char* out;
    } rows[] = {
        {"ten", 10, "1/3", "0.3333333333\n"},
        {"seventeen", 17, "0.1", "0.10000000000000001\n"},
        {"one", 1, "2/3", "0.7\n"},
        {"fifteen_integer", 15, "5*1024^3", "5368709120\n"},
        {"exponent_from_ten_to_the_digits", 9, "5*1024^3", "5.36870912e+009\n"},
        {"shortest_third", 0, "1/3", "0.3333333333333333\n"},
        {"shortest_short", 0, "0.1", "0.1\n"},
        {"shortest_small", 0, "1.380649e-23", "1.380649e-023\n"},
        {"shortest_chain", 0, "1234567+1-1234567", "1\n"},
        {"out_of_range", 0, "1/0", "1e+100\n"},
    };
    for (const auto& row : rows) {
        CommandRun run = Eval({"-e", row.script}, "", "", row.digits);
        EXPECT_EQ(run.out, row.out) << row.tag;
        EXPECT_EQ(run.status, 0) << row.tag;
    }
}

// --digits among the options before the command; the last one counts.
TEST(EvalCommand, DigitsOption) {
    // The accepted range is 0 to 17. Parsing stops at the command word, so a later --digits stays
    // in rest for the command, and data file options are passed over with their order kept.
    const struct {
        const char* tag;
        std::vector<std::string> words;
        bool ok;
        ResultDigits digits;
        std::vector<std::string> rest;  // the words left for the data file options and the command
    } rows[] = {
        {"before_the_command", {"--digits", "10", "eval"}, true, 10, {"eval"}},
        {"joined", {"--digits=0", "eval"}, true, 0, {"eval"}},
        {"among_data_file_options", {"--data-file", "x.dat", "--digits", "3", "--no-data-file", "list"}, true, 3,
         {"--data-file", "x.dat", "--no-data-file", "list"}},
        {"last_counts", {"--digits", "3", "--digits", "17", "eval"}, true, 17, {"eval"}},
        {"after_the_command_is_the_commands", {"eval", "--digits", "3"}, true, std::nullopt, {"eval", "--digits", "3"}},
        {"absent", {"eval"}, true, std::nullopt, {"eval"}},
        {"missing_number", {"--digits"}, false, std::nullopt, {}},
        {"too_many", {"--digits", "18", "eval"}, false, std::nullopt, {}},
        {"negative", {"--digits", "-1", "eval"}, false, std::nullopt, {}},
        {"fraction", {"--digits", "1.5", "eval"}, false, std::nullopt, {}},
        {"empty", {"--digits=", "eval"}, false, std::nullopt, {}},
    };
    for (const auto& row : rows) {
        // A copy, because TakeDigitsOption removes the words it uses from the vector and the rows
        // are const.
        std::vector<std::string> words = row.words;
        ResultDigits digits;
        std::string error;
        EXPECT_EQ(TakeDigitsOption(words, digits, error), row.ok) << row.tag;
        if (!row.ok) {
            EXPECT_EQ(error.rfind("--digits", 0), 0u) << row.tag << ": " << error;
            // After a refusal only the message is checked; digits and words are not compared.
            continue;
        }
        // An absent option must leave nullopt, which differs from 0, the request for the shortest
        // text.
        EXPECT_EQ(digits, row.digits) << row.tag;
        EXPECT_EQ(words, row.rest) << row.tag;
    }
}

TEST(EvalCommand, UsageText) {
    std::ostringstream out;
    PrintEvalUsage(out);
    EXPECT_NE(out.str().find("scalvane-cli eval [--no-constants] [-e TEXT | FILE | -]..."), std::string::npos);
}

}  // namespace
