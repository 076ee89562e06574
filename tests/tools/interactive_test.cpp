// The interactive evaluator, run as the real program under a pseudo-terminal: what a person at a
// terminal types and sees, the history kept between sessions, and the unchanged behaviour
// without a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/pty_session.h"

namespace {

std::vector<std::string> Cli(const std::vector<std::string>& args) {
    std::vector<std::string> words{SCALVANE_CLI};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

struct Step {
    std::string keys;    // sent to the terminal
    std::string expect;  // then awaited on it
};

struct SessionRow {
    const char* tag;
    std::vector<std::string> args;
    std::vector<Step> steps;  // the last one ends the session
};

const std::string kCtrlA = "\x01", kCtrlD = "\x04", kCtrlP = "\x10", kBackspace = "\x7f";

const SessionRow kSessionRows[] = {
    {"no_arguments_opens_the_evaluator_with_constants",
     {},
     {{"", "> "}, {"pi*2\r", "\r\n6.28319\r\n> "}, {"quit\r", ""}}},
    {"variables_carry_over_between_lines",
     {"eval", "-i"},
     {{"x = 2^10\r", "\r\n1024\r\n> "}, {"x/4\r", "\r\n256\r\n> "}, {kCtrlD, ""}}},
    {"messages_and_result_of_a_bad_line",
     {"eval", "-i"},
     {{"", "> "}, {"(1\r", "Syntax error.\r\nScalvane: parse tree build failed \r\n1e+100\r\n> "}, {"2+2\r", "\r\n4\r\n> "},
      {kCtrlD, ""}}},
    {"blank_line_and_padded_quit",
     {"eval", "-i"},
     {{"", "> "}, {"\r", "\r\n> "}, {"  \r", "\r\n> "}, {"3*3\r", "\r\n9\r\n> "}, {"  quit \r", ""}}},
    {"line_editing_moves_and_deletes",
     {"eval", "-i"},
     {{"2+3" + kCtrlA + "1\r", "\r\n15\r\n> "}, {"7*" + kBackspace + "+1\r", "\r\n8\r\n> "}, {kCtrlD, ""}}},
    {"no_constants_leaves_names_undefined",
     {"eval", "-i", "--no-constants"},
     {{"pi\r", "\r\n12345\r\n> "}, {"quit\r", ""}}},
};

TEST(InteractiveTest, Sessions) {
    for (const SessionRow& row : kSessionRows) {
        SCOPED_TRACE(row.tag);
        fs::path home = MakeScratch();
        ASSERT_FALSE(home.empty());
        CPtySession session(Cli(row.args), BaseEnv(home), home);
        ASSERT_TRUE(session.Started());
        for (const Step& step : row.steps) {
            session.Send(step.keys);
            if (!step.expect.empty()) {
                ASSERT_TRUE(session.Expect(step.expect)) << "waiting for [" << step.expect << "] in:\n"
                                                         << session.Output();
            }
        }
        EXPECT_EQ(session.ExitStatus(), 0) << session.Output();
        fs::remove_all(home);
    }
}

struct HistoryRow {
    const char* tag;
    const char* stateHome;  // XDG_STATE_HOME: nullptr unset, "~" the scratch folder's state
    const char* expected;   // where the history must be, under the scratch folder
};

const HistoryRow kHistoryRows[] = {
    {"xdg_state_home", "~", "state/scalvane/history"},
    {"unset_falls_back_to_local_state", nullptr, ".local/state/scalvane/history"},
    {"relative_is_ignored", "relative/state", ".local/state/scalvane/history"},
};

TEST(InteractiveTest, HistoryKeptInTheStateFolderAcrossSessions) {
    for (const HistoryRow& row : kHistoryRows) {
        SCOPED_TRACE(row.tag);
        fs::path home = MakeScratch();
        ASSERT_FALSE(home.empty());
        Env env = BaseEnv(home);
        if (row.stateHome != nullptr)
            env["XDG_STATE_HOME"] = std::string(row.stateHome) == "~" ? (home / "state").string() : row.stateHome;
        {
            CPtySession first(Cli({"eval", "-i"}), env, home);
            first.Send("y = 6*7\r");
            ASSERT_TRUE(first.Expect("\r\n42\r\n> ")) << first.Output();
            first.Send("quit\r");
            EXPECT_EQ(first.ExitStatus(), 0) << first.Output();
        }
        fs::path file = home / row.expected;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        {
            // A new session recalls the line of the last one: y is unknown here until it runs again.
            CPtySession second(Cli({"eval", "-i"}), env, home);
            ASSERT_TRUE(second.Expect("> "));
            second.Send(kCtrlP + "\r");
            EXPECT_TRUE(second.Expect("y = 6*7\r\n42\r\n> ")) << second.Output();
            second.Send(kCtrlD);
            EXPECT_EQ(second.ExitStatus(), 0) << second.Output();
        }
        fs::remove_all(home);
    }
}

// Without a terminal the tool keeps its old ways: no arguments is a usage error, and -i reads
// lines from the pipe with no prompt, no banner and no history.
struct PipeRow {
    const char* tag;
    const char* args;
    const char* input;
    int status;
    const char* out;
    const char* errStart;
};

const PipeRow kPipeRows[] = {
    {"no_arguments_is_a_usage_error", "", "1+1\n", 2, "", "Usage: scalvane-cli [--data-file PATH | --no-data-file] COMMAND"},
    {"lines_from_a_pipe", "eval -i", "x = 3\n\nx*2\nquit\n9\n", 0, "3\n6\n", ""},
    {"scripts_do_not_go_with_i", "eval -i -e 1", "", 2, "", "scalvane-cli eval: -i takes no scripts"},
};

TEST(InteractiveTest, WithoutATerminal) {
    for (const PipeRow& row : kPipeRows) {
        SCOPED_TRACE(row.tag);
        fs::path home = MakeScratch();
        ASSERT_FALSE(home.empty());
        std::ofstream(home / "input") << row.input;
        std::string command = "cd '" + home.string() + "' && env -i HOME='" + home.string() + "' XDG_STATE_HOME='" +
                              home.string() + "/state' '" SCALVANE_CLI "' " + row.args + " <input >out 2>err";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), row.status);
        std::stringstream out, err;
        out << std::ifstream(home / "out").rdbuf();
        err << std::ifstream(home / "err").rdbuf();
        EXPECT_EQ(out.str(), row.out);
        EXPECT_EQ(err.str().rfind(row.errStart, 0), 0u) << err.str();
        EXPECT_FALSE(fs::exists(home / "state")) << "no history without a terminal";
        fs::remove_all(home);
    }
}

}  // namespace
