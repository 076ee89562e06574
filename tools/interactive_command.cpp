// The interactive evaluator. In a terminal, libedit reads the lines (editing, and a history saved
// after every line so that a killed session loses nothing); from a pipe the lines are read plainly,
// with no prompt and no history, so that scripted use sees only results.
#include "tools/interactive_command.h"

#include <fcntl.h>
#include <histedit.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "resources/version.h"
#include "tools/eval_command.h"

namespace {

int UsageError(const std::string& message) {
    std::cerr << "scalvane-cli eval: " << message << " (see scalvane-cli --help)\n";
    return 2;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// $XDG_STATE_HOME/scalvane/history; a relative XDG_STATE_HOME is ignored, as the XDG rules say.
std::optional<std::filesystem::path> HistoryPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "scalvane" / "history";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local" / "state" / "scalvane" / "history";
    return std::nullopt;
}

// Missing folders are made private (0700), as the XDG rules ask for the state folder.
bool MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return std::filesystem::is_directory(folder);
}

// One line: a script for the engine, its result on standard output.
void EvaluateLine(Engine& engine, std::string_view line) {
    double value = engine.EvalText(std::string(line));
    std::cout << FormatG(value) << '\n' << std::flush;
}

void RunFromStream(Engine& engine) {
    std::string read;
    while (std::getline(std::cin, read)) {
        std::string_view line = Trimmed(read);
        if (line == "quit") break;
        if (!line.empty()) EvaluateLine(engine, line);
    }
}

class CHistoryFile {
public:
    explicit CHistoryFile(History* history) : m_history(history), m_path(HistoryPath()) {
        HistEvent event;
        if (m_path && std::filesystem::exists(*m_path)) ::history(m_history, &event, H_LOAD, m_path->c_str());
    }

    void Add(std::string_view line) {
        HistEvent event;
        ::history(m_history, &event, H_ENTER, std::string(line).c_str());
        if (!m_path || m_failed) return;
        // The history is private: created 0600 before libedit writes it.
        bool ok = MakeFolders(m_path->parent_path());
        if (ok) {
            int fd = ::open(m_path->c_str(), O_WRONLY | O_CREAT, 0600);
            ok = fd >= 0;
            if (ok) ::close(fd);
        }
        if (ok) ok = ::history(m_history, &event, H_SAVE, m_path->c_str()) >= 0;
        if (!ok) {
            m_failed = true;
            std::cerr << "scalvane-cli: cannot write the history file " << m_path->string() << '\n';
        }
    }

private:
    History* m_history;
    std::optional<std::filesystem::path> m_path;
    bool m_failed = false;
};

const char* Prompt(EditLine*) { return "> "; }

void RunInTerminal(Engine& engine) {
    // Editing and echo go to the terminal even when the results are redirected.
    FILE* screen = ::isatty(STDOUT_FILENO) ? stdout : stderr;
    std::unique_ptr<History, decltype(&history_end)> history(history_init(), &history_end);
    std::unique_ptr<EditLine, decltype(&el_end)> editor(el_init("scalvane-cli", stdin, screen, stderr), &el_end);
    if (!history || !editor) {
        RunFromStream(engine);
        return;
    }
    HistEvent event;
    ::history(history.get(), &event, H_SETSIZE, 1000);
    ::history(history.get(), &event, H_SETUNIQUE, 1);
    el_set(editor.get(), EL_EDITOR, "emacs");
    el_set(editor.get(), EL_SIGNAL, 1);  // the terminal is put back if a signal ends the program
    el_set(editor.get(), EL_PROMPT, &Prompt);
    el_set(editor.get(), EL_HIST, ::history, history.get());
    el_source(editor.get(), nullptr);  // the user's ~/.editrc

    CHistoryFile historyFile(history.get());
    if (screen == stdout)
        std::cout << "Scalvane " SCALVANE_VERSION " expression evaluator: an expression or assignment a line; "
                     "quit or Ctrl+D leaves.\n"
                  << std::flush;
    for (;;) {
        int count = 0;
        const char* read = el_gets(editor.get(), &count);
        if (read == nullptr || count <= 0) {
            std::fputc('\n', screen);  // the shell's prompt starts on a line of its own
            break;
        }
        std::string_view line = Trimmed(read);
        if (line == "quit") break;
        if (line.empty()) continue;
        historyFile.Add(line);
        EvaluateLine(engine, line);
    }
}

}  // namespace

bool WantsInteractive(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-e") {
            ++i;
            continue;
        }
        if (args[i] == "-i" || args[i] == "--interactive") return true;
    }
    return false;
}

int RunInteractiveCommand(const std::vector<std::string>& args, Engine& engine, const std::string& constantsText) {
    if (std::any_of(args.begin(), args.end(), [](const std::string& arg) { return arg == "--help" || arg == "-h"; })) {
        PrintEvalUsage(std::cout);
        return 0;
    }
    for (const std::string& arg : args)
        if (arg != "-i" && arg != "--interactive" && arg != "--no-constants")
            return UsageError("-i takes no scripts: only --no-constants may go with it");

    if (!constantsText.empty()) engine.EvalText(constantsText);
    if (::isatty(STDIN_FILENO))
        RunInTerminal(engine);
    else
        RunFromStream(engine);
    return 0;
}
