// The interactive evaluator. In a terminal, libedit reads the lines (editing, and a history file
// that each line is appended to as it is entered, so that a killed session loses nothing); from a
// pipe the lines are read plainly, with no prompt and no history, so that scripted use sees only
// results.
#include "tools/interactive_command.h"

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
#include "resources/translation/translate.h"
#include "resources/version.h"
#include "tools/cli_output.h"
#include "tools/convert_request.h"
#include "tools/eval_command.h"
#include "tools/history_file.h"
#include "tools/line_editing.h"
#include "tools/strict_warnings.h"
#include "units/unit_names.h"
#include "units/unit_request.h"

namespace {

int UsageError(const std::string& message) {
    std::cerr << "scalvane-cli eval: " << FillText(Tr("%s (see scalvane-cli --help)"), {message}) << '\n';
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

// One line: a script for the engine, its result on standard output. Strictly, a line that failed
// to parse has no value to show, and the warnings follow the result on standard error.
void EvaluateLine(Engine& engine, std::string_view line, const EvaluatorOptions& options, std::ostream& out,
                  std::ostream& err) {
    if (options.strict) engine.SetRecordNameNotes(true);  // the warnings read them
    double value = engine.EvalText(std::string(line));
    const std::string shown = ResultText(value, options.digits);
    if (!options.strict || !engine.LastParseFailed()) out << shown << '\n';
    out << std::flush;
    if (!options.strict) return;
    if (engine.LastParseFailed()) err << ParseFailureText(engine, line, 0) << '\n';
    WriteStrictWarnings(engine, 0, value, shown, err);
}

void RunFromStream(Engine& engine, const EvaluatorOptions& options) {
    std::string read;
    while (std::getline(std::cin, read)) {
        std::string_view line = Trimmed(read);
        if (line == "quit") break;
        if (!line.empty()) EvaluateLine(engine, line, options, std::cout, std::cerr);
    }
}

const char* Prompt(EditLine*) { return "> "; }

void RunInTerminal(Engine& engine, const EvaluatorOptions& options) {
    ApplyTranslation();  // the line editor reads multibyte input by the locale's character type
    const LineEditing* lib = LoadLineEditing();
    if (lib == nullptr) {
        RunFromStream(engine, options);
        return;
    }
    // Editing and echo go to the terminal even when the results are redirected.
    FILE* screen = ::isatty(STDOUT_FILENO) ? stdout : stderr;
    std::unique_ptr<History, void (*)(History*)> history(lib->history_init(), lib->history_end);
    std::unique_ptr<EditLine, void (*)(EditLine*)> editor(lib->el_init("scalvane-cli", stdin, screen, stderr),
                                                         lib->el_end);
    if (!history || !editor) {
        RunFromStream(engine, options);
        return;
    }
    HistEvent event;
    lib->history(history.get(), &event, H_SETSIZE, 1000);
    lib->history(history.get(), &event, H_SETUNIQUE, 1);
    lib->el_set(editor.get(), EL_EDITOR, "emacs");
    lib->el_set(editor.get(), EL_SIGNAL, 1);  // the terminal is put back if a signal ends the program
    lib->el_set(editor.get(), EL_PROMPT, &Prompt);
    lib->el_set(editor.get(), EL_HIST, lib->history, history.get());
    lib->el_source(editor.get(), nullptr);  // the user's ~/.editrc

    HistoryFile historyFile(HistoryPath(), std::cerr);
    for (const std::string& entry : historyFile.Loaded()) lib->history(history.get(), &event, H_ENTER, entry.c_str());
    if (screen == stdout)
        std::cout << FillText(Tr("Scalvane %s expression evaluator: an expression or assignment a line; "
                                 "quit or Ctrl+D leaves.\n"),
                              {SCALVANE_VERSION})
                  << std::flush;
    for (;;) {
        int count = 0;
        const char* read = lib->el_gets(editor.get(), &count);
        if (read == nullptr || count <= 0) {
            std::fputc('\n', screen);  // the shell's prompt starts on a line of its own
            break;
        }
        LineTaken taken = TakeInteractiveLine(engine, historyFile, read, options, std::cout, std::cerr);
        if (taken == LineTaken::Quit) break;
        if (taken == LineTaken::Evaluated)
            lib->history(history.get(), &event, H_ENTER, std::string(Trimmed(read)).c_str());
    }
}

// The catalogue a session converts "5 miles to km" with: loaded at the first such line, with an
// engine of its own, so that the session's variables stay as the user left them.
class SessionUnits {
public:
    explicit SessionUnits(std::ostream& err) : m_sink(err), m_engine(&m_sink), m_catalogue(m_engine),
        m_names(LoadUnitNames(m_catalogue.Table(), CliDataFile())) {}
    RequestAnswer Answer(const std::vector<RequestReading>& readings) {
        return AnswerReadings(m_engine, m_catalogue.Table(), NameResolver(m_names), readings);
    }
    const CategoryTable& Table() { return m_catalogue.Table(); }

private:
    StreamEngineSink m_sink;
    Engine m_engine;
    CliCatalogue m_catalogue;
    UnitNames m_names;
};

// A line that reads as a request naming units of one category: its conversion, or the candidates.
bool ConvertRequestLine(std::string_view line, const EvaluatorOptions& options, std::ostream& out,
                        std::ostream& err) {
    const std::vector<RequestReading> readings = ReadRequest(line);
    if (readings.empty()) return false;
    static std::unique_ptr<SessionUnits> units;
    if (!units) units = std::make_unique<SessionUnits>(err);
    const RequestAnswer answer = units->Answer(readings);
    if (answer.kind == RequestAnswer::Kind::Unknown) return false;
    if (answer.kind == RequestAnswer::Kind::Ambiguous) {
        err << CandidatesText(units->Table(), answer) << '\n';
        return true;
    }
    const Conversion& conversion = answer.candidates.front().conversion;
    out << (conversion.hasValue ? ResultText(conversion.value, options.digits) : conversion.text) << '\n' << std::flush;
    return true;
}

}  // namespace

LineTaken TakeInteractiveLine(Engine& engine, HistoryFile& history, std::string_view read,
                              const EvaluatorOptions& options, std::ostream& out, std::ostream& err) {
    std::string_view line = Trimmed(read);
    if (line == "quit") return LineTaken::Quit;
    if (line.empty()) return LineTaken::Blank;
    history.Add(line);
    if (!ConvertRequestLine(line, options, out, err)) EvaluateLine(engine, line, options, out, err);
    return LineTaken::Evaluated;
}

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

int RunInteractiveCommand(const std::vector<std::string>& args, Engine& engine, const std::string& constantsText,
                          ResultDigits digits) {
    if (std::any_of(args.begin(), args.end(), [](const std::string& arg) { return arg == "--help" || arg == "-h"; })) {
        PrintEvalUsage(std::cout);
        return 0;
    }
    std::optional<bool> strict;
    for (const std::string& arg : args) {
        if (arg == "--strict" || arg == "--no-strict") {
            if (strict && *strict != (arg == "--strict")) return UsageError(Tr("--strict and --no-strict exclude each other"));
            strict = arg == "--strict";
        } else if (arg != "-i" && arg != "--interactive" && arg != "--no-constants") {
            return UsageError(Tr("-i takes no scripts: only --no-constants, --strict or --no-strict may go with it"));
        }
    }

    if (!constantsText.empty()) engine.EvalText(constantsText);
    const bool terminal = ::isatty(STDIN_FILENO);
    const EvaluatorOptions options{digits, strict.value_or(terminal)};
    if (terminal)
        RunInTerminal(engine, options);
    else
        RunFromStream(engine, options);
    return 0;
}
