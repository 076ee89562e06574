// The eval command. All scripts are read before the first one runs, so a usage error or a missing
// file stops the command before it has printed anything.
#include "tools/eval_command.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "resources/translation/translate.h"
#include "engine/script_warnings.h"
#include "tools/strict_warnings.h"

namespace {

// Runs scripts given as text, as files or on standard input through one engine, with results on
// one stream and messages on the other. RunEvalCommand first gathers the texts in argument order,
// then evaluates them in a second loop. ReadStream and ReadScriptFile share a pattern: they fill a
// text, or return false with a problem for InputError to print. FindNul then checks what they
// read, and its true means refusal. Errors in the first loop return 2; in the second they only
// raise the status to 1 and the next script still runs.
int UsageError(std::ostream& err, const std::string& message) {
    err << "scalvane-cli eval: " << FillText(Tr("%s (see scalvane-cli --help)"), {message}) << '\n';
    return 2;
}

// Whole MiB only, as the shift drops any remainder: 4194304 bytes give "4 MiB".
std::string MiB(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Standard input, up to one byte past the limit (so that a longer one is told apart).
bool ReadStream(std::istream& in, std::string& text, std::string& problem) {
    char chunk[65536];
    text.clear();
    // A text of exactly the limit gets one more read, which either finds the end or takes the size
    // over the limit. With 4 MiB and full chunks, 64 reads reach the limit and the 65th decides.
    while (text.size() <= kMaxScriptBytes && in) {
        in.read(chunk, static_cast<std::streamsize>(sizeof chunk));
        // The last read usually comes up short and sets the fail bit, yet its bytes count.
        // Appending gcount() before the loop tests the stream again keeps them.
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Only the bad bit means a failure; the end of input sets the end and fail bits, which is the
    // normal way out of the loop.
    if (in.bad()) {
        problem = Tr("reading failed");
        return false;
    }
    if (text.size() > kMaxScriptBytes) {
        problem = FillText(Tr("more than %s, the limit for a script"), {MiB(kMaxScriptBytes)});
        return false;
    }
    return true;
}

// A named script. A FIFO is read as it comes (as with <(...)); a folder is refused, and a device
// such as /dev/zero ends at the size limit.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& problem) {
    // O_NOCTTY keeps a terminal named as a script from becoming the controlling one. Without
    // O_NONBLOCK, opening a FIFO waits for its writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    // A folder opens for reading without an error, so its mode has to be checked before the first
    // read.
    if (ok && S_ISDIR(info.st_mode)) {
        ::close(fd);
        problem = Tr("it is a folder");
        return false;
    }
    text.clear();
    char chunk[65536];
    while (ok && text.size() <= kMaxScriptBytes) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before it got any data; nothing is lost by trying again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::strerror(errno);
            ok = false;
        }
        // Ends the loop both at the end of the file, with ok still true, and after an error, with
        // ok already false.
        if (got <= 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    // Testing ok first keeps the reason for a failed read from being replaced by the size message.
    if (ok && text.size() > kMaxScriptBytes) {
        problem = FillText(Tr("more than %s, the limit for a script"), {MiB(kMaxScriptBytes)});
        ok = false;
    }
    return ok;
}

// The engine reads a text up to its first NUL byte, so a script with one would silently lose its
// rest: refuse it and say where it is.
bool FindNul(const std::string& text, std::string& problem) {
    std::string::size_type nul = text.find('\0');
    if (nul == std::string::npos) return false;
    size_t line = 1, column = 1;
    for (std::string::size_type i = 0; i < nul; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    problem = FillText(Tr("NUL byte at line %s, column %s (byte %s)"),
                       {std::to_string(line), std::to_string(column), std::to_string(nul + 1)});
    return true;
}

int InputError(std::ostream& err, const std::string& what, const std::string& problem) {
    err << "scalvane-cli eval: " << FillText(Tr("cannot read %s: %s"), {what, problem}) << '\n';
    return 2;
}

}  // namespace

void PrintEvalUsage(std::ostream& out) {
    out << FillText(Tr("  scalvane-cli eval [--no-constants] [-e TEXT | FILE | -]...\n"
                       "  scalvane-cli eval --strict [--no-constants] [-e TEXT | FILE | -]...\n"
                       "      Evaluates each script in turn in one engine (variables persist) and prints one\n"
                       "      result per script, or an empty line for a script that failed to parse, whose\n"
                       "      line and place go to standard error. Scripts follow the catalogue constants\n"
                       "      unless --no-constants is given. '-' reads a script from standard input. A\n"
                       "      script is text of at most %s; a folder, a longer input or a NUL byte is\n"
                       "      refused.\n"
                       "      --strict: after each script, a warning on standard error for each name read\n"
                       "      before it was assigned (it reads 12345), each name that holds > < & | ? :\n"
                       "      (such a name is one name: 'n<11' is not n < 11), and a result that is the\n"
                       "      out-of-range value 1e+100; the results are printed as without it.\n"
                       "      Exit status: 0; 1 when a script failed to parse or the engine reported an\n"
                       "      error, or --strict wrote a warning; 2 for a usage error or a script that\n"
                       "      cannot be read.\n"
                       "  scalvane-cli eval -i [--no-constants] [--strict | --no-strict]\n"
                       "      Evaluates the lines typed at the prompt in one engine, with line editing and a\n"
                       "      history; quit or Ctrl+D leaves. Also what scalvane-cli with no arguments does in\n"
                       "      a terminal. In a terminal it is strict unless --no-strict is given: it warns as\n"
                       "      eval --strict does and prints no value for a line that failed to parse. Lines\n"
                       "      from a pipe are evaluated as eval does, strictly only with --strict.\n"),
                    {MiB(kMaxScriptBytes)});
}

// Options hold for the whole run wherever they stand, because no script is evaluated until the
// argument loop is done: "a.txt --strict" is as strict as "--strict a.txt".
int RunEvalCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, Engine& engine, const std::string& constantsText, ResultDigits digits) {
    bool withConstants = true;
    bool strict = false;
    std::vector<std::string> scripts;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-e") {
            if (i + 1 >= args.size()) return UsageError(err, Tr("-e needs a script text"));
            // The next word is the script whatever it looks like, so "-e --strict" evaluates the
            // text "--strict" and sets no option.
            scripts.push_back(args[++i]);
        } else if (arg == "--no-constants") {
            withConstants = false;
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintEvalUsage(out);
            return 0;
        } else if (arg == "-") {
            // A second '-' finds the stream already at its end and adds an empty script.
            std::string text, problem;
            if (!ReadStream(in, text, problem)) return InputError(err, Tr("standard input"), problem);
            if (FindNul(text, problem)) return InputError(err, Tr("standard input"), problem);
            scripts.push_back(std::move(text));
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A file whose name begins with '-' has to be given with a folder, as in "./-name".
            return UsageError(err, FillText(Tr("unknown option %s"), {arg}));
        } else {
            std::string text, problem;
            if (!ReadScriptFile(arg, text, problem)) return InputError(err, arg, problem);
            if (FindNul(text, problem)) return InputError(err, arg, problem);
            scripts.push_back(std::move(text));
        }
    }
    // Counts scripts, not their length: an empty text after -e is a script and passes.
    if (scripts.empty()) return UsageError(err, Tr("no script given"));

    int status = 0;
    // Where the script begins in the evaluated text: 120 after 120 bytes of constants, 0 without
    // them. The two are joined with nothing between, so any separator must be the end of
    // constantsText.
    const size_t scriptStart = withConstants ? constantsText.size() : 0;
    if (strict) engine.SetRecordNameNotes(true);  // the warnings read them
    for (const std::string& script : scripts) {
        const std::string text = withConstants ? constantsText + script : script;
        double value = engine.EvalText(text);
        // Made even when the parse failed, since WriteStrictWarnings is given it in that case too.
        const std::string shown = ResultText(value, digits);
        if (engine.LastParseFailed()) {
            // No value to show; the empty line keeps one line per script.
            out << '\n' << std::flush;
            err << ParseFailureText(engine, text, scriptStart) << '\n';
        } else {
            out << shown << '\n';
        }
        // Never set back to 0, so one failed script marks the run even if later ones succeed.
        if (engine.LastParseFailed() || engine.GetEngineError() != 0) status = 1;
        if (strict) {
            out.flush();  // each warning follows the result it is about
            if (WriteStrictWarnings(engine, scriptStart, value, shown, err) > 0) status = 1;
        }
    }
    out.flush();
    return status;
}
