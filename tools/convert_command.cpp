// scalvane-cli convert: loads the catalogue as the window does at start and converts with the
// units core, by the rules the units panel converts a typed value by. For constants the two names
// are a heading and a constant, and the result is the constant's value text.
#include "tools/convert_command.h"

#include <algorithm>

#include "engine/engine.h"
#include "tools/cli_output.h"
#include "tools/list_command.h"
#include "units/constant_category.h"
#include "units/converter.h"
#include "units/unit_category.h"

namespace {

// The engine's box texts stand between blanks.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int IndexOf(const std::vector<std::string>& items, const std::string& name) {
    auto it = std::find(items.begin(), items.end(), name);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

std::string NameList(const std::vector<std::string>& items) {
    if (items.empty()) return "(none)";
    std::string list;
    for (const std::string& item : items) {
        if (!list.empty()) list += ", ";
        list += "'" + PrintableName(item) + "'";
    }
    return list;
}

// The position of name in items, the list a user would pick it from; -1 (with a message) when
// there is no such line.
int PickByName(const std::vector<std::string>& items, const std::string& name, const char* what,
               const std::string& where, std::ostream& err) {
    int index = IndexOf(items, name);
    if (index < 0)
        err << "scalvane-cli convert: unknown " << what << " '" << PrintableName(name) << "'" << where << "; valid: "
            << NameList(items) << '\n';
    return index;
}

int Convert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CStreamEngineSink sink(err);
    Engine engine(&sink);
    CCliCatalogue catalogue(engine);
    CCategoryTable& table = catalogue.Table();

    std::vector<std::string> categories;
    for (int32_t row = 0; row < table.Count(); ++row) categories.push_back(table.Name(row));
    const std::string& name = args[0];
    const int row = PickByName(categories, name, "category", "", err);
    if (row < 0) return 2;
    CCategory* category = table.Row(row);
    const bool constants = category->m_nKind == ConstantList;
    if (constants != (args.size() == 3)) {
        err << "scalvane-cli convert: " << PrintableName(name)
            << (constants ? " takes HEADING CONSTANT and no VALUE\n" : " needs FROM TO VALUE\n");
        return 2;
    }

    const std::string in = " in " + PrintableName(name);
    if (constants) {
        const auto& list = *static_cast<const CConstantCategory*>(category);
        const int heading = PickByName(list.m_aHeadings, args[1], "heading", in, err);
        if (heading < 0) return 2;
        const int line = PickByName(list.ConstantNames(heading), args[2], "constant", " under " + PrintableName(args[1]), err);
        if (line < 0) return 2;
        const std::string& shown = list.m_aValues[static_cast<size_t>(list.ItemOf(heading, line))];
        out << shown << '\n';
        return shown.empty() || shown.rfind("ERROR", 0) == 0 ? 1 : 0;
    }

    auto& units = *static_cast<CUnitCategory*>(category);
    const int from = PickByName(units.m_aItems, args[1], "unit", in, err);
    if (from < 0) return 2;
    const int to = PickByName(units.m_aItems, args[2], "unit", in, err);
    if (to < 0) return 2;
    // As in the panel, picking each unit recomputes its side first; the value is converted in the
    // engine those evaluations leave (the conditional operator keeps state between evaluations).
    units.SetSelection(from, -1);
    Recompute(engine, units, Side::From);
    units.SetSelection(-1, to);
    Recompute(engine, units, Side::To);
    // The whole value as one change of the from side, read as the panel reads its edit.
    const Conversion conversion = TakeTypedValue(engine, units, Side::From, ValueLine(args[3]));
    out << conversion.text << '\n';
    if (!conversion.why.empty()) {
        err << "scalvane-cli convert: the value '" << PrintableName(args[3]) << "' cannot be evaluated: "
            << Trimmed(conversion.why) << '\n';
        return 1;
    }
    return conversion.text.empty() || conversion.text.rfind("ERROR", 0) == 0 ? 1 : 0;
}

}  // namespace

void PrintConvertUsage(std::ostream& out) {
    out << "  scalvane-cli convert CATEGORY FROM TO VALUE\n"
           "      Converts VALUE from unit FROM to unit TO of CATEGORY, as the units panel does:\n"
           "      picks the three names (exact text, as 'scalvane-cli list' shows them), enters\n"
           "      VALUE into the from side as one change, and prints the to side, e.g.\n"
           "      'convert Distance mile km 1' prints 1.60934. VALUE is an expression text; one\n"
           "      that cannot be evaluated prints an empty line, and standard error says why.\n"
           "  scalvane-cli convert Constants HEADING CONSTANT\n"
           "      Prints the value text of a constant, e.g. 'convert Constants Universal g'.\n"
           "      Exit status: 0 success; 1 the result is empty or an ERROR text, or VALUE\n"
           "      cannot be evaluated; 2 usage error or an unknown name (the message lists\n"
           "      the valid ones).\n";
}

int RunConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintConvertUsage(out);
        return 0;
    }
    if (args.size() != 3 && args.size() != 4) {
        err << "scalvane-cli convert: expected CATEGORY FROM TO VALUE (see 'scalvane-cli convert --help')\n";
        return 2;
    }
    return Convert(args, out, err);
}
