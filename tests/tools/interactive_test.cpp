// The interactive evaluator, run as the real program under a pseudo-terminal: what a person at a
// terminal types and sees, the history kept between sessions, the history file against hostile
// things at its path, a full disk and a kill, and the behaviour without a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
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
    {"messages_and_no_result_for_a_bad_line",
     {"eval", "-i"},
     {{"", "> "}, {"(1\r", "Syntax error.\r\nScalvane: parse tree build failed \r\nline 1, after '1': a ')' is missing\r\n> "}, {"2+2\r", "\r\n4\r\n> "},
      {kCtrlD, ""}}},
    {"blank_line_and_padded_quit",
     {"eval", "-i"},
     {{"", "> "}, {"\r", "\r\n> "}, {"  \r", "\r\n> "}, {"3*3\r", "\r\n9\r\n> "}, {"  quit \r", ""}}},
    {"line_editing_moves_and_deletes",
     {"eval", "-i"},
     {{"2+3" + kCtrlA + "1\r", "\r\n15\r\n> "}, {"7*" + kBackspace + "+1\r", "\r\n8\r\n> "}, {kCtrlD, ""}}},
    {"no_strict_shows_the_value_and_no_warning",
     {"eval", "-i", "--no-strict", "--no-constants"},
     {{"kk\r", "\r\n12345\r\n> "}, {"2*\r", "Syntax error.\r\nScalvane: parse tree build failed \r\n1e+100\r\n> "},
      {kCtrlD, ""}}},
    {"digits_from_the_full_value",
     {"--digits", "0", "eval", "-i"},
     {{"1/3\r", "\r\n0.3333333333333333\r\n> "}, {"quit\r", ""}}},
    {"a_request_that_names_units_converts",
     {"eval", "-i"},
     {{"5 miles to km\r", "\r\n8.04672\r\n> "},
      {"3 cups to mL\r", "'cups' is 'US cup' (709.765 mL) or 'metric cup' (750 mL)\r\n> "},
      {"x = 2 to 3\r", "\r\n2\r\n> "},  // no units named: an expression as ever
      {"quit\r", ""}}},
    {"no_constants_leaves_names_undefined",
     {"eval", "-i", "--no-constants"},
     {{"pi\r", "\r\n12345\r\n'pi' is not defined; it reads 12345\r\n> "}, {"quit\r", ""}}},
};

TEST(InteractiveTest, Sessions) {
    for (const SessionRow& row : kSessionRows) {
        SCOPED_TRACE(row.tag);
        fs::path home = MakeScratch();
        ASSERT_FALSE(home.empty());
        PtySession session(Cli(row.args), BaseEnv(home), home);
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
            PtySession first(Cli({"eval", "-i"}), env, home);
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
            PtySession second(Cli({"eval", "-i"}), env, home);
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
    {"pipe_prints_every_value", "eval -i --no-constants", "2*\nkk\nquit\n", 0, "1e+100\n12345\n",
     "Syntax error.\nScalvane: parse tree build failed \n"},
    {"pipe_strict_when_asked", "eval -i --strict --no-constants", "2*\nkk\n1/0\nquit\n", 0, "12345\n1e+100\n",
     "Syntax error.\nScalvane: parse tree build failed \nline 1, after '*': an operand is missing\n'kk' is not defined; it "
     "reads 12345\nthe result 1e+100 is the "
     "out-of-range value"},
    {"pipe_digits", "--digits 12 eval -i", "1/3\nquit\n", 0, "0.333333333333\n", ""},
    {"strict_or_not", "eval -i --strict --no-strict", "", 2, "", "scalvane-cli eval: --strict and --no-strict exclude"},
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

// --- the history file: what lies at its path, a full disk, a kill in the middle of a rewrite ---

std::string Bytes(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& file, const std::string& bytes, mode_t mode) {
    std::ofstream(file, std::ios::binary) << bytes;
    ::chmod(file.c_str(), mode);
}

size_t Count(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

// Two lines and quit: the evaluator works on whatever became of the history, and what it said
// about the history is in the output.
std::string TwoLineSession(const Env& env, const fs::path& home) {
    PtySession session(Cli({"eval", "-i"}), env, home);
    session.Send("6*7\r");
    EXPECT_TRUE(session.Expect("\r\n42\r\n> ")) << session.Output();
    session.Send("1+2\r");
    EXPECT_TRUE(session.Expect("\r\n3\r\n> ")) << session.Output();
    session.Send("quit\r");
    EXPECT_EQ(session.ExitStatus(), 0) << session.Output();
    return session.Output();
}

struct RefusedRow {
    const char* tag;
    bool needsRoot;
    std::function<void(const fs::path& history, const fs::path& victim)> lay;
    const char* reason;
};

// Something at the history's path that is not a history file of this user's: it is left as it
// is, said once, and the session runs without saving.
TEST(InteractiveHostile, WhatIsNotOurHistoryFileIsLeftAlone) {
    const std::string precious = "precious\nbytes\n";
    const RefusedRow rows[] = {
        {"symlink_to_a_file", false,
         [](const fs::path& history, const fs::path& victim) { fs::create_symlink(victim, history); },
         "it is a symbolic link"},
        {"symlink_to_nothing", false,
         [](const fs::path& history, const fs::path& victim) { fs::create_symlink(victim.string() + ".new", history); },
         "it is a symbolic link"},
        {"not_a_history_file", false,
         [&](const fs::path& history, const fs::path&) { WriteFile(history, precious, 0600); }, "not a history file"},
        {"a_folder", false, [](const fs::path& history, const fs::path&) { fs::create_directory(history); },
         "not a regular file"},
        {"a_fifo", false, [](const fs::path& history, const fs::path&) { ::mkfifo(history.c_str(), 0600); },
         "not a regular file"},
        {"another_users_file", true,
         [](const fs::path& history, const fs::path&) {
             WriteFile(history, "_HiStOrY_V2_\n1+1\n", 0600);
             EXPECT_EQ(::chown(history.c_str(), 65534, 65534), 0);
         },
         "owned by another user"},
    };
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.tag);
        if (row.needsRoot && ::geteuid() != 0) {
            std::cout << "skipped " << row.tag << ": needs root to give a file to another user\n";
            continue;
        }
        fs::path home = MakeScratch();
        ASSERT_FALSE(home.empty());
        Env env = BaseEnv(home);
        env["XDG_STATE_HOME"] = (home / "state").string();
        fs::path history = home / "state" / "scalvane" / "history", victim = home / "victim";
        fs::create_directories(history.parent_path());
        WriteFile(victim, precious, 0644);
        row.lay(history, victim);
        struct stat before {};
        ASSERT_EQ(::lstat(history.c_str(), &before), 0);
        std::string before_bytes = fs::is_regular_file(fs::symlink_status(history)) ? Bytes(history) : "";

        std::string output = TwoLineSession(env, home);
        EXPECT_EQ(Count(output, "the history file " + history.string()), 1u) << output;
        EXPECT_NE(output.find(row.reason), std::string::npos) << output;
        EXPECT_EQ(Bytes(victim), precious);
        EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all, fs::perms(0644));
        EXPECT_FALSE(fs::exists(victim.string() + ".new"));
        struct stat after {};
        ASSERT_EQ(::lstat(history.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (S_ISREG(after.st_mode)) {
            EXPECT_EQ(Bytes(history), before_bytes);
        }
        fs::remove_all(home);
    }
}

// A small file system of its own (tmpfs) that a filler leaves no room on.
class SmallFileSystem {
public:
    SmallFileSystem(const fs::path& at, const char* size) : m_at(at) {
        fs::create_directories(at);
        m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
        if (!m_mounted) m_why = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (m_mounted) ::umount(m_at.c_str());
    }
    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    // Takes all the room there is left, down to the last byte.
    void Fill() {
        int fd = ::open((m_at / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
        }
        while (::write(fd, "f", 1) == 1) {
        }
        ::close(fd);
    }

private:
    fs::path m_at;
    bool m_mounted = false;
    std::string m_why;
};

// A history file of `entries` entries "1+N" whose size leaves `slack` bytes in its last page.
std::string HistoryWithSlack(int entries, size_t slack) {
    std::string bytes = "_HiStOrY_V2_\n";
    for (int i = 0; i < entries; ++i) bytes += "1+" + std::to_string(i) + "\n";
    size_t pad = (4096 * 64 - bytes.size() - slack) % 4096;
    if (pad > 0) bytes += std::string(pad - 1, '9') + "\n";
    return bytes;
}

struct FullDiskRow {
    const char* tag;
    const char* size;
    int entries;       // in the history before the session
    size_t slack;      // bytes left in its last page before the file system is filled
    bool fill;
    const char* kept;  // what the file holds after: "old", or "old+line" (the first line in)
    const char* reason;
};

// On a full file system no entry goes in by half and no rewrite leaves less than the history
// had: the failure is said once with its reason and the session goes on.
TEST(InteractiveHostile, AFullDiskKeepsTheHistoryWhole) {
    if (::geteuid() != 0) {
        std::cout << "skipped: mounting a small file system needs root\n";
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    const FullDiskRow rows[] = {
        // The size of the history that lost its end on a 16 KiB disk: one line more still fits.
        {"room_for_one_line", "16k", 1000, 4096 - 8190 % 4096, false, "old+line+line", nullptr},
        {"no_room_at_all", "16k", 100, 0, true, "old", "No space left on device"},
        {"room_for_half_a_line", "16k", 100, 3, true, "old", "No space left on device"},
        {"room_for_the_line_not_the_rewrite", "64k", 1999, 100, true, "old+line", "No space left on device"},
    };
    for (const FullDiskRow& row : rows) {
        SCOPED_TRACE(row.tag);
        fs::path home = MakeScratch();
        ASSERT_FALSE(home.empty());
        {
            SmallFileSystem disk(home / "state", row.size);
            if (!disk.Mounted()) {
                std::cout << "skipped: cannot mount a tmpfs (" << disk.Why() << ")\n";
                fs::remove_all(home);
                GTEST_SKIP() << "cannot mount a tmpfs: " << disk.Why();
            }
            Env env = BaseEnv(home);
            env["XDG_STATE_HOME"] = (home / "state").string();
            fs::path history = home / "state" / "scalvane" / "history";
            fs::create_directories(history.parent_path());
            std::string old = HistoryWithSlack(row.entries, row.slack);
            WriteFile(history, old, 0600);
            if (row.fill) disk.Fill();

            std::string output = TwoLineSession(env, home);
            std::string expected = old;
            if (std::string(row.kept).find("+line") != std::string::npos) expected += "6*7\n";
            if (std::string(row.kept) == "old+line+line") expected += "1+2\n";
            EXPECT_EQ(Bytes(history), expected);
            if (row.reason != nullptr) {
                EXPECT_EQ(Count(output, "the history file " + history.string()), 1u) << output;
                EXPECT_NE(output.find(row.reason), std::string::npos) << output;
            } else {
                EXPECT_EQ(output.find("history file"), std::string::npos) << output;
            }
            size_t files = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(history.parent_path())) ++files;
            EXPECT_EQ(files, 1u) << "no temporary file is left";
        }
        fs::remove_all(home);
    }
}

// A session killed at random moments of the rewrite its first line starts (a history of 20 MB
// that has reached twice the 1000 entries kept): the file is the old history, or the old one
// with the line, or the rewritten one, every time.
TEST(InteractiveHostile, AKillDuringARewriteLeavesTheOldOrTheNewHistory) {
    fs::path home = MakeScratch();
    ASSERT_FALSE(home.empty());
    Env env = BaseEnv(home);
    env["XDG_STATE_HOME"] = (home / "state").string();
    fs::path history = home / "state" / "scalvane" / "history";
    fs::create_directories(history.parent_path());

    std::vector<std::string> entries;
    for (int i = 0; i < 1999; ++i) entries.push_back(std::to_string(i) + std::string(10000, '+') + "1");
    std::string old = "_HiStOrY_V2_\n";
    for (const std::string& entry : entries) old += entry + "\n";
    std::string appended = old + "6*7\n";
    std::string rewritten = "_HiStOrY_V2_\n";
    for (size_t i = entries.size() - 999; i < entries.size(); ++i) rewritten += entries[i] + "\n";
    rewritten += "6*7\n";

    // The first round runs to its end and gives how long the append and the rewrite take; the
    // others are killed at a random moment within that time.
    std::mt19937 random(20260417);
    long long whole = 0;
    int seen[3] = {0, 0, 0};
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(history.parent_path());
        fs::create_directories(history.parent_path());
        WriteFile(history, old, 0600);
        PtySession session(Cli({"eval", "-i"}), env, home);
        ASSERT_TRUE(session.Expect("> ")) << session.Output();
        auto start = std::chrono::steady_clock::now();
        session.Send("6*7\r");
        if (round == 0) {
            ASSERT_TRUE(session.Expect("\r\n42\r\n> ")) << session.Output();
            whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        } else {
            ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long long>(0, whole)(random)));
        }
        session.Kill(SIGKILL);
        std::string now = Bytes(history);
        if (now == old) {
            ++seen[0];
        } else if (now == appended) {
            ++seen[1];
        } else {
            EXPECT_EQ(now.size(), rewritten.size());
            EXPECT_TRUE(now == rewritten) << "the history is neither the old nor the new one";
            ++seen[2];
        }
        EXPECT_EQ(fs::status(history).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_GE(seen[2], 1) << "the whole rewrite ends in the rewritten history";
    std::cout << "within " << whole << " us of the Enter, kills that left the old history " << seen[0] << ", the old one with the line " << seen[1]
              << ", the rewritten one " << seen[2] << "\n";
    fs::remove_all(home);
}

}  // namespace
