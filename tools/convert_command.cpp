// scalvane-cli convert: builds the dialog on the in-memory host and does what a user would do
// in the units panel: pick the category, the from and to units, type the value into the from
// side, and read the to side. For Constants the two lists are heading and constant.
#include "tools/convert_command.h"

#include <algorithm>

#include "app/scalvane_dlg.h"
#include "engine/engine.h"
#include "platform/memory_host.h"
#include "tools/cli_session.h"
#include "tools/list_command.h"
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

// Picks the line called name in a list or combo box as a user would; false (with a message)
// when there is no such line.
bool PickByName(CMemoryHost& host, int id, const std::string& name, const char* what, const std::string& where,
                std::ostream& err) {
    const std::vector<std::string>& items = host.GetControl(id).items;
    int index = IndexOf(items, name);
    if (index < 0) {
        err << "scalvane-cli convert: unknown " << what << " '" << PrintableName(name) << "'" << where << "; valid: "
            << NameList(items) << '\n';
        return false;
    }
    host.UserPick(id, index);
    return true;
}

int Convert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CCliSession session(err);
    CMemoryHost& host = session.host;
    CScalvaneDlg& dialog = session.Dialog();

    const std::string& category = args[0];
    if (!PickByName(host, IDC_CATEGORY_LIST, category, "category", "", err)) return 2;
    bool constants = dialog.Categories().m_aCategories[host.GetControl(IDC_CATEGORY_LIST).curSel]->m_nKind == ConstantList;
    if (constants != (args.size() == 3)) {
        err << "scalvane-cli convert: " << PrintableName(category)
            << (constants ? " takes HEADING CONSTANT and no VALUE\n" : " needs FROM TO VALUE\n");
        return 2;
    }

    std::string in = " in " + PrintableName(category);
    if (!PickByName(host, IDC_FROM_UNIT, args[1], constants ? "heading" : "unit", in, err)) return 2;
    if (!PickByName(host, IDC_TO_UNIT, args[2], constants ? "constant" : "unit",
                    constants ? " under " + PrintableName(args[1]) : in, err))
        return 2;
    if (!constants) {
        // Pasted over the whole field as one change, so the panel converts the final text.
        host.UserReplaceText(IDC_FROM_VALUE, args[3]);
    }

    std::string shown = host.GetControl(IDC_TO_VALUE).text;
    out << shown << '\n';
    if (!constants) {
        // The panel gives no number for a value that does not evaluate; say why.
        const std::string& why = static_cast<CUnitCategory*>(dialog.GetCurrentCategory())->m_strEvalFailure;
        if (!why.empty()) {
            err << "scalvane-cli convert: the value '" << PrintableName(args[3]) << "' cannot be evaluated: "
                << Trimmed(why) << '\n';
            return 1;
        }
    }
    return shown.empty() || shown.rfind("ERROR", 0) == 0 ? 1 : 0;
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
