// scalvane-cli list: loads the catalogue as the window does at start and prints it, category by
// category: units one per line, constants under their headings with their value texts.
#include "tools/list_command.h"

#include "engine/engine.h"
#include "resources/translation/translate.h"
#include "tools/cli_output.h"
#include "tools/printable_name.h"
#include "units/constant_category.h"
#include "units/unit_category.h"

// The caller picks the stream: the full usage text, which includes this block, goes to standard
// output for help and to standard error when no command was given.
void PrintListUsage(std::ostream& out) {
    out << Tr("  scalvane-cli list\n"
              "      Prints the unit catalogue in its order: each category name at the left, its\n"
              "      units indented by two blanks (the default unit marked ' (default)'); for a\n"
              "      constants category each heading indented by two and its constants by four, as\n"
              "      'name = value'. Includes the categories of the data file (see data-file).\n");
}

// Help is recognised only as the sole argument, so "--help x" is a usage error. Arguments are
// settled before the engine and catalogue are built.
int RunListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintListUsage(out);
        return 0;
    }
    if (!args.empty()) {
        err << "scalvane-cli list: " << Tr("takes no arguments (see 'scalvane-cli list --help')") << '\n';
        return 2;
    }

    {
        // Each object is built on the one before it, so they are destroyed in reverse, the sink
        // last.
        StreamEngineSink sink(err);
        Engine engine(&sink);
        CliCatalogue catalogue(engine);
        CategoryTable& table = catalogue.Table();
        for (int32_t row = 0; row < table.Count(); ++row) {
            const Category* category = table.Row(row);
            out << PrintableName(table.ShownName(row)) << '\n';
            // The kind alone decides the unchecked cast: whatever is not a ConstantList is read as
            // a UnitCategory.
            if (category->m_kind == ConstantList) {
                const auto* list = static_cast<const ConstantCategory*>(category);
                // A heading without a group start is not printed.
                for (size_t h = 0; h < list->m_headings.size() && h < list->m_groupStart.size(); ++h) {
                    out << "  " << PrintableName(list->ShownHeading(h)) << '\n';
                    size_t start = list->m_groupStart[h];
                    // A group is a run of m_items: start 3 and count 2 print items 3 and 4, or
                    // only item 3 if the list holds four.
                    for (size_t i = start; i < start + list->m_groupCount[h] && i < list->m_items.size(); ++i)
                        out << "    " << PrintableName(list->ShownItem(i)) << " = " << PrintableName(list->m_values[i])
                            << '\n';
                }
            } else {
                const auto* units = static_cast<const UnitCategory*>(category);
                // A negative m_defaultUnit matches no index, so no unit is marked.
                for (size_t i = 0; i < units->m_items.size(); ++i)
                    out << "  " << PrintableName(units->ShownItem(i))
                        << (static_cast<int32_t>(i) == units->m_defaultUnit ? Tr(" (default)") : "") << '\n';
            }
        }
    }
    return 0;
}
