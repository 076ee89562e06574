// scalvane-cli: the engine, the units core and the calculator on the command line. Each
// subcommand runs the same code the window runs.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "resources/translation/translate.h"
#include "resources/version.h"
#include "platform/standard_descriptors.h"
#include "tools/calc_command.h"
#include "tools/checked_output.h"
#include "tools/convert_command.h"
#include "tools/data_file_command.h"
#include "tools/eval_command.h"
#include "tools/find_command.h"
#include "tools/interactive_command.h"
#include "tools/cli_output.h"
#include "tools/list_command.h"
#include "tools/result_text.h"
#include "units/data_file_search.h"

namespace {

void PrintUsage(std::ostream& out) {
    // TRANSLATORS: the usage texts of scalvane-cli. Keep every line under 80 columns, and keep
    // as they are the option and command names, the words in capitals (TEXT, FILE, VALUE...),
    // which the messages name too, and the examples' expressions.
    out << Tr("Usage: scalvane-cli [--data-file PATH | --no-data-file] COMMAND [ARGS]\n"
              "\n"
              "The engine, units converter and calculator of Scalvane, without the window.\n"
              "\n"
              "Commands:\n");
    PrintEvalUsage(out);
    PrintConvertUsage(out);
    PrintFindUsage(out);
    PrintListUsage(out);
    PrintCalcUsage(out);
    PrintDataFileUsage(out);
    out << '\n'
        << Tr("Options, before the command:\n"
              "  --data-file PATH   load the data file PATH instead of searching for one\n"
              "  --no-data-file     the built-in catalogue alone\n"
              "  --digits N         eval, convert and eval -i print results with N significant\n"
              "                     digits (1 to 17) of the full value; 0: the shortest text that\n"
              "                     reads back as the same value; calc works in Decimal with N\n"
              "                     digits (1 to 17)\n")
        << '\n'
        << Tr("  scalvane-cli --help     this text\n"
              "  scalvane-cli --version  the program's version\n");
}

// The catalogue constants, exactly as the window's expression panel puts them ahead of a
// script.
bool WantsConstants(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-e") {
            ++i;
            continue;
        }
        if (args[i] == "--no-constants") return false;
    }
    return true;
}

int RunEval(const std::vector<std::string>& args, ResultDigits digits) {
    StreamEngineSink sink(std::cerr);
    Engine engine(&sink);
    std::string constants;
    if (WantsConstants(args)) constants = CliCatalogue(engine, true).Constants();
    if (WantsInteractive(args)) return RunInteractiveCommand(args, engine, constants, digits);
    return RunEvalCommand(args, std::cin, std::cout, std::cerr, engine, constants, digits);
}

int Main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    DataFileOption dataFile;
    std::string optionError;
    ResultDigits digits;
    if (!TakeDigitsOption(words, digits, optionError) || !TakeDataFileOptions(words, dataFile, optionError, true)) {
        std::cerr << "scalvane-cli: " << FillText(Tr("%s (try --help)"), {optionError}) << '\n';
        return 2;
    }
    CliDataFile() = ChooseDataFile(dataFile, DataFilePlacesOfThisProcess());
    // In a terminal, no arguments mean a person who wants to calculate; elsewhere, a usage error.
    if (words.empty() && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return RunEval({"-i"}, digits);
    if (words.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }
    std::string command = words.front();
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    if (command == "--version") {
        std::cout << "scalvane-cli " SCALVANE_VERSION "\n";
        return 0;
    }
    if (command == "eval") return RunEval(args, digits);

    if (command == "convert") return RunConvertCommand(args, std::cout, std::cerr, digits);
    if (command == "find") return RunFindCommand(args, std::cout, std::cerr);
    if (command == "list") return RunListCommand(args, std::cout, std::cerr);
    if (command == "calc") return RunCalcCommand(args, std::cout, std::cerr, digits);
    if (command == "data-file") return RunDataFileCommand(args, std::cout, std::cerr);
    std::cerr << "scalvane-cli: " << FillText(Tr("unknown command '%s' (try --help)"), {command}) << '\n';
    return 2;
}

// Nothing is meant to throw out of the commands; should something still do, say so and fail
// rather than abort.
int Guarded(int argc, char** argv) {
    try {
        StartTranslation(LocaleFolderOfThisProcess(), TextEncoding::Locale);
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "scalvane-cli: " << Tr("out of memory") << '\n';
    } catch (const std::exception& failure) {
        std::cerr << "scalvane-cli: " << failure.what() << '\n';
    } catch (...) {
        std::cerr << "scalvane-cli: " << Tr("unexpected failure") << '\n';
    }
    return 1;
}

}  // namespace

// Every command's output is checked once here: a command that could not write all it printed
// does not end in success.
int main(int argc, char** argv) {
    if (!OpenClosedStandardDescriptors()) return 1;
    CheckedOutput out(STDOUT_FILENO);
    std::streambuf* standard = std::cout.rdbuf(&out);
    int status = Guarded(argc, argv);
    std::cout.flush();
    std::cout.rdbuf(standard);
    return FinishOutput(out, status, "scalvane-cli", std::cerr);
}
