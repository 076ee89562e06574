// scalvane-cli find: loads the catalogue as the window does at start and lists what the units
// search finds in it.
#include "tools/find_command.h"

#include "engine/engine.h"
#include "resources/translation/translate.h"
#include "tools/cli_output.h"
#include "tools/printable_name.h"
#include "units/unit_names.h"
#include "units/unit_request.h"

// Looks one text up in the loaded catalogue, first as a request for a conversion and then as part
// of a name. The command loads the catalogue through an engine of its own and builds the names
// from its table and the data file. The first reading of the text that yields unit pairs ends the
// command, so names are searched only when no reading does. If that search is empty too, a message
// goes to the error stream and the status is 1.
void PrintFindUsage(std::ostream& out) {
    out << Tr("  scalvane-cli find TEXT\n"
              "      Prints every unit and constant whose name holds TEXT, in any case ('u' finds\n"
              "      the micro sign), one 'CATEGORY: NAME' line each: names equal to TEXT first,\n"
              "      then those beginning with it, then the rest; other names of units count\n"
              "      whole or by their beginning. For a text 'A to B' (or 'A in B'), the unit\n"
              "      pairs a conversion would choose among, one 'CATEGORY: FROM to TO' line\n"
              "      each. Exit status: 0; 1 when nothing matches (standard error names the\n"
              "      nearest names); 2 usage error.\n");
}

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintFindUsage(out);
        return 0;
    }
    // A TEXT with spaces must reach the command as one argument: US cup without quotes is two
    // words and a usage error.
    if (args.size() != 1 || args[0].empty()) {
        err << "scalvane-cli find: " << Tr("expected one TEXT (see 'scalvane-cli find --help')") << '\n';
        return 2;
    }
    // Declared before the engine that holds its address, so it is destroyed after it.
    StreamEngineSink sink(err);
    Engine engine(&sink);
    CliCatalogue catalogue(engine);
    const CategoryTable& table = catalogue.Table();
    const UnitNames names = LoadUnitNames(table, CliDataFile());
    // 'A to B': the pairs a conversion would choose among.
    for (const RequestReading& reading : ReadRequest(args[0])) {
        const std::vector<UnitPairCandidate> pairs = names.ResolvePair(reading.from, reading.to);
        for (const UnitPairCandidate& pair : pairs) {
            // Both positions of a pair index the same category's row.
            const Category& units = *table.Row(pair.category);
            out << PrintableName(table.ShownName(pair.category)) << ": "
                << PrintableName(units.ShownItem(static_cast<size_t>(pair.from))) << " to "
                << PrintableName(units.ShownItem(static_cast<size_t>(pair.to))) << '\n';
        }
        // Returns only after the reading's last pair is printed; a reading without pairs leaves
        // the turn to the next.
        if (!pairs.empty()) return 0;
    }
    // Searches for the whole argument, not for the parts a reading split it into.
    const std::vector<FoundItem> matches = names.Find(args[0]);
    for (const FoundItem& match : matches)
        out << PrintableName(table.ShownName(names.Items()[static_cast<size_t>(match.item)].category)) << ": "
            << PrintableName(ShownItemName(table, names.Items()[static_cast<size_t>(match.item)])) << '\n';
    if (matches.empty()) {
        err << "scalvane-cli find: " << NothingNamedText(names, args[0], PrintableName) << '\n';
        return 1;
    }
    return 0;
}
