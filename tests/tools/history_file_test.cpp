// The history file on its own: what it writes loads back the same through the line editor's own
// reader and through this one, what the line editor wrote loads here, the file is rewritten to its
// newest entries, and sessions sharing it lose no one's lines.
#include <gtest/gtest.h>

#include <histedit.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/history_file.h"

namespace {

namespace fs = std::filesystem;

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "scalvane-history-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_dir = pattern;
    }
    ~Scratch() {
        if (!m_dir.empty()) fs::remove_all(m_dir);
    }
    const fs::path& Dir() const { return m_dir; }
    fs::path History() const { return m_dir / "state" / "scalvane" / "history"; }

private:
    fs::path m_dir;
};

std::string Bytes(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

// The entries the line editor reads from `file`, oldest first.
std::vector<std::string> LoadedByTheLineEditor(const fs::path& file) {
    std::unique_ptr<History, decltype(&history_end)> history(history_init(), &history_end);
    HistEvent event;
    ::history(history.get(), &event, H_SETSIZE, 100000);
    EXPECT_GE(::history(history.get(), &event, H_LOAD, file.c_str()), 0);
    std::vector<std::string> entries;
    for (int got = ::history(history.get(), &event, H_LAST); got != -1; got = ::history(history.get(), &event, H_PREV))
        entries.emplace_back(event.str);
    return entries;
}

const std::vector<std::string> kAwkwardLines = {
    "1+1",
    "a = 2  *  3",                     // blanks inside
    "\tx\t",                           // tabs
    "back\\slash \\n \\040 \\\\",      // backslashes, and what looks like escapes
    "\xc2\xb5m = 1e-6; \xe4\xb8\xad",  // UTF-8
    "\xe2\x80\xae reversed",           // a bidi control
    "bad \xff\x80 bytes \xc3",         // not UTF-8
    "ctl \x01\x1b[31m\x7f",            // controls and an escape sequence
    "\\M-x \\^A",                      // the line editor's own escapes as text
    "_HiStOrY_V2_",                    // the header as an entry
};

TEST(HistoryFile, WhatIsWrittenLoadsBackTheSame) {
    Scratch scratch;
    std::ostringstream err;
    {
        HistoryFile history(scratch.History(), err);
        for (const std::string& line : kAwkwardLines) history.Add(line);
    }
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(Bytes(scratch.History()).rfind("_HiStOrY_V2_\n", 0), 0u);
    EXPECT_EQ(fs::status(scratch.History()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(LoadedByTheLineEditor(scratch.History()), kAwkwardLines);
    HistoryFile next(scratch.History(), err);
    EXPECT_EQ(next.Loaded(), kAwkwardLines);
    EXPECT_EQ(err.str(), "");
}

TEST(HistoryFile, ReadsWhatTheLineEditorWrote) {
    Scratch scratch;
    fs::create_directories(scratch.History().parent_path());
    {
        std::unique_ptr<History, decltype(&history_end)> history(history_init(), &history_end);
        HistEvent event;
        ::history(history.get(), &event, H_SETSIZE, 1000);
        for (const std::string& line : kAwkwardLines) ::history(history.get(), &event, H_ENTER, line.c_str());
        ASSERT_GE(::history(history.get(), &event, H_SAVE, scratch.History().c_str()), 0);
    }
    std::ostringstream err;
    {
        HistoryFile history(scratch.History(), err);
        EXPECT_EQ(history.Loaded(), kAwkwardLines);
        history.Add("3*3");
    }
    std::vector<std::string> expected = kAwkwardLines;
    expected.push_back("3*3");
    EXPECT_EQ(LoadedByTheLineEditor(scratch.History()), expected);
    EXPECT_EQ(err.str(), "");
}

// Kept 3: the file is rewritten to the newest 3 when it holds 6; a repeat is stored once. The
// rewrite clears away only what a rewrite killed long ago left: the user's own files beside the
// history, however old and whatever their names, stay.
TEST(HistoryFile, KeepsTheNewestAndRewritesWhenItHasGrown) {
    Scratch scratch;
    std::ostringstream err;
    fs::create_directories(scratch.History().parent_path());
    const std::string history = scratch.History().string();
    // What a rewrite killed an hour ago left, and what one under way elsewhere has made.
    const fs::path stale = history + ".scalvane-rewrite.a1B2c3", fresh = history + ".scalvane-rewrite.x9Y8z7";
    std::vector<fs::path> kept{scratch.History(), fresh};
    for (const char* name : {".backup", ".orig12", ".2026-1", ".a1B2c3", ".scalvane-rewrite.a1B2c", ".scalvane-rewrite.a1B2c3d",
                             ".scalvane-rewrite.a1B-c3", "~.scalvane-rewrite.a1B2c3"})
        kept.push_back(history + name);
    for (const fs::path& file : kept) {
        if (file == scratch.History()) continue;
        std::ofstream(file) << "_HiStOrY_V2_\n";
        if (file != fresh) fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::ofstream(stale) << "_HiStOrY_V2_\n";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    {
        HistoryFile history(scratch.History(), err, 3);
        for (const char* line : {"1", "2", "2", "3", "4", "5", "6", "7"}) history.Add(line);
    }
    EXPECT_EQ(LoadedByTheLineEditor(scratch.History()), (std::vector<std::string>{"4", "5", "6", "7"}));
    HistoryFile next(scratch.History(), err, 3);
    EXPECT_EQ(next.Loaded(), (std::vector<std::string>{"5", "6", "7"}));
    EXPECT_EQ(err.str(), "");
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(scratch.History().parent_path())) left.push_back(entry.path());
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept) << "only the stale temporary file is gone";
    EXPECT_EQ(fs::status(scratch.History()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Two sessions at once: one's rewrite replaces the file the other holds open; the other notices
// and appends to the new file.
TEST(HistoryFile, SessionsSharingTheFileLoseNoLines) {
    Scratch scratch;
    std::ostringstream err;
    {
        HistoryFile first(scratch.History(), err, 2);
        HistoryFile second(scratch.History(), err, 2);
        first.Add("a1");
        first.Add("a2");
        first.Add("a3");
        second.Add("b1");  // four entries: rewritten to a3 b1
        first.Add("a4");
    }
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(LoadedByTheLineEditor(scratch.History()), (std::vector<std::string>{"a3", "b1", "a4"}));
}

// Sessions in processes of their own typing into one history as fast as they can, starting on
// a history that has just grown to twice the entries kept: their first entries rewrite it while
// the others append. The new entries are fewer than those kept, so every one must be in the end.
TEST(HistoryFile, ConcurrentSessionsLoseNoEntry) {
    Scratch scratch;
    constexpr int kSessions = 4, kEntries = 20, kRounds = 12;
    constexpr size_t kKept = 100;
    std::string grown = "_HiStOrY_V2_\n";
    for (size_t i = 0; i + 1 < 2 * kKept; ++i) grown += "old" + std::to_string(i) + "\n";
    fs::create_directories(scratch.History().parent_path());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::ofstream(scratch.History(), std::ios::binary | std::ios::trunc) << grown;
        ::chmod(scratch.History().c_str(), 0600);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> sessions;
        for (int session = 0; session < kSessions; ++session) {
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(start[1]);
                std::ostringstream err;
                {
                    HistoryFile history(scratch.History(), err, kKept);
                    char go;
                    if (::read(start[0], &go, 1) != 0) ::_exit(3);  // all go on together, when the pipe closes
                    for (int n = 0; n < kEntries; ++n) history.Add(std::to_string(session) + "-" + std::to_string(n));
                }
                ::_exit(err.str().empty() ? 0 : 1);
            }
            sessions.push_back(pid);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (pid_t pid : sessions) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a session said something or failed";
        }
        const std::vector<std::string> entries = LoadedByTheLineEditor(scratch.History());
        std::vector<std::string> missing;
        for (int session = 0; session < kSessions; ++session)
            for (int n = 0; n < kEntries; ++n)
                if (std::string entry = std::to_string(session) + "-" + std::to_string(n);
                    std::find(entries.begin(), entries.end(), entry) == entries.end())
                    missing.push_back(entry);
        EXPECT_EQ(missing, std::vector<std::string>{});
        EXPECT_LT(entries.size(), 2 * kKept) << "rewritten";
    }
}

// An entry whose write was cut short (the last line has no line end) is not loaded and is taken
// out before the next entry is appended.
TEST(HistoryFile, AnEntryCutShortIsDropped) {
    Scratch scratch;
    fs::create_directories(scratch.History().parent_path());
    std::ofstream(scratch.History(), std::ios::binary) << "_HiStOrY_V2_\n1+1\n2\\04";
    ::chmod(scratch.History().c_str(), 0600);
    std::ostringstream err;
    {
        HistoryFile history(scratch.History(), err);
        EXPECT_EQ(history.Loaded(), std::vector<std::string>{"1+1"});
        history.Add("3");
    }
    EXPECT_EQ(Bytes(scratch.History()), "_HiStOrY_V2_\n1+1\n3\n");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
