// The eval command: results per script, messages on the error stream, exit status, usage errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tools/cli_output.h"
#include "tools/eval_command.h"

namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun Eval(const std::vector<std::string>& args, const std::string& input = "", const std::string& constants = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    CStreamEngineSink sink(err);  // as the tool's main gives its engine
    Engine engine(&sink);
    int status = RunEvalCommand(args, in, out, err, engine, constants);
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
     "1e+100\n2\n",
     "Syntax error.\nScalvane: parse tree build failed \n"},
    {"bad_syntax_output",
     {"-e", "=x(3"},
     "",
     "",
     1,
     "1e+100\n",
     "\n bad syntax\nScalvane: bad equation syntax \n"},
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

TEST(EvalCommand, Table) {
    for (const CommandRow& row : kCommandRows) {
        CommandRun run = Eval(row.args, row.input, row.constants);
        EXPECT_EQ(run.status, row.status) << row.tag;
        EXPECT_EQ(run.out, row.out) << row.tag;
        EXPECT_EQ(run.err, row.err) << row.tag;
    }
}

TEST(EvalCommand, ReadsFiles) {
    std::string path = testing::TempDir() + "eval_command_script.txt";
    {
        std::ofstream file(path, std::ios::binary);
        file << "s = 0\r\nfor (i = 1\r\ni < 11\r\ni = i + 1)\r\ns = s + i\r\n";
    }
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
        EXPECT_EQ(run.out, "") << row.tag;
        EXPECT_EQ(run.err, row.err) << row.tag;
    }
    // Just within the limit is still a script.
    CommandRun within = Eval({"-"}, std::string(kMaxScriptBytes - 1, ' ') + "7");
    EXPECT_EQ(within.status, 0);
    EXPECT_EQ(within.out, "7\n");
    std::remove(nulFile.c_str());
}

// The engine's messages go to the sink it was made with; the command writes only its own.
TEST(EvalCommand, MessagesGoToTheEnginesOwnSink) {
    struct Counter : EngineSink {
        int boxes = 0;
        void PlainMessageBox(std::string_view, std::string_view) override { ++boxes; }
        void Diagnostic(std::string_view) override {}
        void StandardOutput(std::string_view) override {}
    } counter;
    Engine engine(&counter);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(RunEvalCommand({"-e", "foo(1)"}, in, out, err, engine, ""), 1);
    EXPECT_EQ(counter.boxes, 2);
    EXPECT_EQ(out.str(), "1e+100\n");
    EXPECT_EQ(err.str(), "");
}

TEST(EvalCommand, UsageText) {
    std::ostringstream out;
    PrintEvalUsage(out);
    EXPECT_NE(out.str().find("scalvane-cli eval [--no-constants] [-e TEXT | FILE | -]..."), std::string::npos);
}

}  // namespace
