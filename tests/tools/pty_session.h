// Runs a program on the slave side of a pseudo-terminal while the test plays the terminal: the
// way to see what a person at a terminal types and sees.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

using Env = std::map<std::string, std::string>;

// A fresh folder per test, as home and working directory (no Scalvane.Dat, no ~/.editrc).
inline fs::path MakeScratch() {
    std::string pattern = (fs::path(::testing::TempDir()) / "scalvane-pty-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made != nullptr ? fs::path(made) : fs::path();
}

inline Env BaseEnv(const fs::path& home) {
    return {{"HOME", home.string()}, {"TERM", "xterm"}, {"PATH", "/usr/bin:/bin"}, {"LC_ALL", "C"}};
}

inline std::vector<char*> EnvBlock(const Env& env, std::vector<std::string>& storage) {
    storage.clear();
    for (const auto& [name, value] : env) storage.push_back(name + "=" + value);
    std::vector<char*> block;
    for (std::string& entry : storage) block.push_back(entry.data());
    block.push_back(nullptr);
    return block;
}

// words[0] is the program's path; it starts in dir with exactly the environment env.
class PtySession {
public:
    PtySession(std::vector<std::string> words, const Env& env, const fs::path& dir) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> storage;
        std::vector<char*> envp = EnvBlock(env, storage);
        m_pid = ::forkpty(&m_master, nullptr, nullptr, nullptr);
        if (m_pid == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~PtySession() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0) ::close(m_master);
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    bool Started() const { return m_pid > 0; }

    // Types keys once the line editor reads from the terminal. It prints its prompt before it
    // leaves the cooked mode, and a Ctrl+D that arrives in between is eaten by the cooked line
    // discipline; a person never types that fast, a test does.
    void Send(const std::string& keys) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        termios mode{};
        while (::tcgetattr(m_master, &mode) == 0 && (mode.c_lflag & ICANON) != 0 &&
               std::chrono::steady_clock::now() < deadline)
            ::usleep(2000);
        ASSERT_EQ(::write(m_master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads until `text` has appeared after the previous match. The limit is generous: it only
    // decides how long a broken program takes to fail.
    bool Expect(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            if (size_t at = m_output.find(text, m_matched); at != std::string::npos) {
                m_matched = at + text.size();
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd wait{m_master, POLLIN, 0};
            if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0) return m_output.find(text, m_matched) != std::string::npos;  // the program ended
            m_output.append(buffer, static_cast<size_t>(got));
        }
    }

    // Waits for the program to end by itself and gives its exit status (-1 if it did not).
    int ExitStatus() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            // Keep reading, so that a program blocked on a full terminal can go on.
            pollfd wait{m_master, POLLIN, 0};
            if (::poll(&wait, 1, 50) > 0) {
                char buffer[4096];
                ssize_t got = ::read(m_master, buffer, sizeof buffer);
                if (got > 0) m_output.append(buffer, static_cast<size_t>(got));
            }
        }
        return -1;
    }

    const std::string& Output() const { return m_output; }

    // Ends the program at once, as a kill from outside would, and waits for it.
    void Kill(int signal) {
        if (m_pid <= 0 || m_reaped) return;
        ::kill(m_pid, signal);
        ::waitpid(m_pid, nullptr, 0);
        m_reaped = true;
    }

private:
    pid_t m_pid = -1;
    int m_master = -1;
    bool m_reaped = false;
    std::string m_output;
    size_t m_matched = 0;
};
