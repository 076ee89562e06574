// The eval command. All scripts are read before the first one runs, so a usage error or a missing
// file stops the command before it has printed anything.
#include "tools/eval_command.h"

#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "engine/engine.h"
#include "engine/number_format.h"

namespace {

int UsageError(std::ostream& err, const std::string& message) {
    err << "scalvane-cli eval: " << message << " (see scalvane-cli --help)\n";
    return 2;
}

std::string ReadAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void PrintEvalUsage(std::ostream& out) {
    out << "  scalvane-cli eval [--no-constants] [-e TEXT | FILE | -]...\n"
           "      Evaluates each script in turn in one engine (variables persist) and prints one\n"
           "      result per script. Scripts follow the catalogue constants unless --no-constants\n"
           "      is given. '-' reads a script from standard input. Exit status: 0; 1 when a script\n"
           "      failed to parse or the engine reported an error; 2 for a usage error.\n"
           "  scalvane-cli eval -i [--no-constants]\n"
           "      Evaluates the lines typed at the prompt in one engine, with line editing and a\n"
           "      history; quit or Ctrl+D leaves. Also what scalvane-cli with no arguments does in\n"
           "      a terminal.\n";
}

int RunEvalCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, Engine& engine, const std::string& constantsText) {
    bool withConstants = true;
    std::vector<std::string> scripts;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-e") {
            if (i + 1 >= args.size()) return UsageError(err, "-e needs a script text");
            scripts.push_back(args[++i]);
        } else if (arg == "--no-constants") {
            withConstants = false;
        } else if (arg == "--help" || arg == "-h") {
            PrintEvalUsage(out);
            return 0;
        } else if (arg == "-") {
            scripts.push_back(ReadAll(in));
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError(err, "unknown option " + arg);
        } else {
            std::ifstream file(arg, std::ios::binary);
            if (!file) {
                err << "scalvane-cli eval: cannot read " << arg << '\n';
                return 2;
            }
            std::ostringstream text;
            text << file.rdbuf();
            if (file.bad()) {
                err << "scalvane-cli eval: cannot read " << arg << '\n';
                return 2;
            }
            scripts.push_back(text.str());
        }
    }
    if (scripts.empty()) return UsageError(err, "no script given");

    int status = 0;
    for (const std::string& script : scripts) {
        double value = engine.EvalText(withConstants ? constantsText + script : script);
        out << FormatG(value) << '\n';
        if (engine.LastParseFailed() || engine.GetEngineError() != 0) status = 1;
    }
    out.flush();
    return status;
}
