// scalvane-cli find: loads the catalogue as the window does at start and lists what the units
// search finds in it.
#include "tools/find_command.h"

#include "engine/engine.h"
#include "resources/translate.h"
#include "tools/cli_output.h"
#include "tools/printable_name.h"
#include "units/unit_search.h"

void PrintFindUsage(std::ostream& out) {
    out << Tr("  scalvane-cli find TEXT\n"
              "      Prints every unit and constant whose name holds TEXT, in any case ('u' finds\n"
              "      the micro sign), one 'CATEGORY: NAME' line each: names equal to TEXT first,\n"
              "      then those beginning with it, then the rest. Exit status: 0; 1 when nothing\n"
              "      matches; 2 usage error.\n");
}

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintFindUsage(out);
        return 0;
    }
    if (args.size() != 1 || args[0].empty()) {
        err << "scalvane-cli find: " << Tr("expected one TEXT (see 'scalvane-cli find --help')") << '\n';
        return 2;
    }
    CStreamEngineSink sink(err);
    Engine engine(&sink);
    CCliCatalogue catalogue(engine);
    const std::vector<UnitMatch> matches = FindUnits(catalogue.Table(), args[0]);
    for (const UnitMatch& match : matches)
        out << PrintableName(catalogue.Table().ShownName(match.category)) << ": " << PrintableName(ShownMatchName(catalogue.Table(), match)) << '\n';
    return matches.empty() ? 1 : 0;
}
