// The command line tool with its standard streams where a shell may leave them: on a full
// device, closed, or a pipe nobody reads. What a command prints either gets out or the command
// fails and says why; a closed standard stream never becomes the history file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/pty_session.h"

namespace {

struct Finished {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

std::string Bytes(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

// `script` run by /bin/sh in a scratch folder, with $CLI the tool; what it leaves in out and err
// comes back.
Finished Shell(const std::string& script) {
    fs::path dir = MakeScratch();
    Finished finished;
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::setenv("CLI", SCALVANE_CLI, 1);
        ::setenv("LC_ALL", "C", 1);
        ::execl("/bin/sh", "sh", "-c", ("exec >out 2>err; " + script).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
        finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    finished.out = Bytes(dir / "out");
    finished.err = Bytes(dir / "err");
    fs::remove_all(dir);
    return finished;
}

const char* const kCommands[] = {
    "$CLI list",
    "$CLI eval -e 6*7",
    "$CLI find mile",
    "$CLI convert Distance mile km 1",
    "$CLI calc 12+30=",
    "$CLI --no-data-file data-file",
    "$CLI --help",
    "$CLI --version",
    "echo 2+2 | $CLI eval -i",
};

// Every command, its standard output a full device or closed: status 1 and one line that says
// why, whatever the command.
TEST(StandardStreams, AWriteErrorIsSaidAndFails) {
    struct Destination {
        const char* redirection;
        const char* reason;
    };
    const Destination destinations[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
    for (const char* command : kCommands) {
        for (const Destination& destination : destinations) {
            const std::string script = std::string(command) + " " + destination.redirection;
            SCOPED_TRACE(script);
            Finished finished = Shell(script);
            EXPECT_EQ(finished.status, 1);
            EXPECT_EQ(finished.err, std::string("scalvane-cli: write error: ") + destination.reason + "\n");
        }
        // With standard error closed too there is nothing to say it on, and the status alone tells.
        Finished silent = Shell(std::string(command) + " >/dev/full 2>&-");
        EXPECT_EQ(silent.status, 1) << command;
        // And where the output goes through, nothing changes.
        Finished fine = Shell(command);
        EXPECT_EQ(fine.status, 0) << command;
        EXPECT_EQ(fine.err, "") << command;
        EXPECT_NE(fine.out, "") << command;
    }
    // A command that fails on its own keeps its status.
    Finished usage = Shell("$CLI convert Distance mile >/dev/full");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err.find("write error"), std::string::npos) << usage.err;
}

// A reader that stops early ends the program by SIGPIPE as before; where the signal is ignored,
// the broken pipe is a write error like any other.
TEST(StandardStreams, ABrokenPipe) {
    // The reader is gone well before the first write.
    Finished killed = Shell("{ sleep 0.5; $CLI list; kill -l $? >&2; } | true");
    EXPECT_EQ(killed.err, "PIPE\n");
    Finished ignored = Shell("trap '' PIPE; { sleep 0.5; $CLI list; echo $? >&2; } | true");
    EXPECT_EQ(ignored.err, "scalvane-cli: write error: Broken pipe\n1\n");
}

// A session started with standard output or error closed: the history file opened first must
// not take the closed descriptor's place, or results and warnings would become entries.
TEST(StandardStreams, ClosedAtStartTheHistoryHoldsOnlyEntries) {
    struct Row {
        const char* tag;
        const char* redirection;
        std::vector<std::string> lines;
        const char* history;
        const char* said;  // on the terminal, at the end
    };
    const Row rows[] = {
        {"output_closed", ">&-", {"x = 6*7", "x + 1"}, "_HiStOrY_V2_\nx\\040=\\0406*7\nx\\040+\\0401\n",
         "scalvane-cli: write error: Bad file descriptor"},
        {"error_closed", "2>&-", {"kk"}, "_HiStOrY_V2_\nkk\n", "12345"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        fs::path home = MakeScratch();
        ASSERT_FALSE(home.empty());
        Env env = BaseEnv(home);
        env["XDG_STATE_HOME"] = (home / "state").string();
        PtySession session({"/bin/sh", "-c", std::string("exec \"$0\" eval -i ") + row.redirection, SCALVANE_CLI},
                            env, home);
        ASSERT_TRUE(session.Started());
        ASSERT_TRUE(session.Expect("> ")) << session.Output();
        for (const std::string& line : row.lines) {
            session.Send(line + "\r");
            ASSERT_TRUE(session.Expect("> ")) << session.Output();
        }
        session.Send("quit\r");
        EXPECT_EQ(session.ExitStatus(), 1) << "a result or a warning could not be written";
        EXPECT_NE(session.Output().find(row.said), std::string::npos) << session.Output();
        EXPECT_EQ(Bytes(home / "state" / "scalvane" / "history"), row.history);
        fs::remove_all(home);
    }
}

}  // namespace
