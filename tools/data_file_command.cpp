// scalvane-cli data-file: loads the catalogue as every command does and reports what the loader
// made of the data file, so that a user can see which file the catalogue came from.
#include "tools/data_file_command.h"

#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "resources/translation/translate.h"
#include "tools/cli_output.h"
#include "tools/list_command.h"
#include "units/data_file.h"

namespace {

// Loads the catalogue into a fresh engine and turns the loader's report into one printed line and
// an exit status. Help and wrong arguments are answered first, before anything is loaded. After a
// load, DataFileReport gets the report and the chosen path, words the line and sets the status,
// which the command returns once the line is out. Paths in that line go through Shown, which makes
// them absolute where it can.
std::string Shown(const std::string& path) {
    std::error_code error;
    // Works on the text of the path alone: in /home/u, "./a/../b.dat" becomes "/home/u/b.dat". The
    // file need not exist, so a missing one can be named in full too.
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    return PrintableName(error ? path : absolute.string());
}

}  // namespace

void PrintDataFileUsage(std::ostream& out) {
    out << Tr("  scalvane-cli data-file\n"
              "      Prints which data file the catalogue was loaded from and how many categories\n"
              "      it added, or why it added none. Without --data-file or --no-data-file the\n"
              "      first of these that exists is used, readable or not: Scalvane.Dat in the\n"
              "      current directory; $XDG_CONFIG_HOME/Kelmarq/Scalvane.Dat (~/.config/Kelmarq/\n"
              "      when unset); the shipped catalogue, share/scalvane/Scalvane.Dat beside the\n"
              "      program's folder. The window searches the same way, from the folder it was\n"
              "      started in (your home folder when started from the desktop menu).\n");
    // TRANSLATORS: continues the text above.
    out << Tr("      The catalogue holds at most 1024 categories, the built-in ones included; the\n"
              "      line says how many more of the file's the limit left out.\n");
}

std::string DataFileReport(const CatalogueReport& units, const std::string& path, int& status) {
    status = 0;
    if (path.empty()) return Tr("no data file: the built-in catalogue alone");
    const std::string shown = Shown(path);
    // Tested before the switch, so running out of memory decides the line and the status whatever
    // m_dataFileStatus holds.
    if (units.m_outOfMemory) {
        status = 1;
        return FillText(Tr("%s: ran out of memory while loading; the built-in catalogue alone"), {shown});
    }
    switch (units.m_dataFileStatus) {
        // A file that was not read leaves status at 0, unlike one that is missing or unreadable.
        case DataFileStatus::None:
            return FillText(Tr("%s: not read; the built-in catalogue alone"), {shown});
        case DataFileStatus::Missing:
            status = 1;
            return FillText(Tr("%s: not found; the built-in catalogue alone"), {shown});
        case DataFileStatus::Unreadable:
            status = 1;
            return FillText(Tr("%s: cannot be read (%s); the built-in catalogue alone"), {shown, units.m_dataFileProblem});
        // Both go on to the line with a count and keep status 0, even when the notes below say
        // that reading stopped early.
        case DataFileStatus::Read:
        case DataFileStatus::Cut:
            break;
    }
    const auto count = static_cast<unsigned long>(units.m_dataFileCategories);
    std::string line = FillText(TrN("%s: %s category", "%s: %s categories", count), {shown, std::to_string(count)});
    if (units.m_dataFileStatus == DataFileStatus::Cut)
        line += FillText(Tr(" (only the lines within its first %s MiB were read)"), {std::to_string(kMaxDataFileBytes >> 20)});
    // Each note is added on its own condition, so one line can carry the size, the problem and the
    // limit note together, in this order.
    if (!units.m_dataFileProblem.empty()) line += FillText(Tr("; reading stopped at %s"), {units.m_dataFileProblem});
    if (const std::string note = CategoryLimitNote(units); !note.empty()) line += "; " + note;
    return line;
}

int RunDataFileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintDataFileUsage(out);
        return 0;
    }
    if (!args.empty()) {
        err << "scalvane-cli data-file: " << Tr("takes no arguments (see 'scalvane-cli data-file --help')") << '\n';
        return 2;
    }
    int status = 0;
    StreamEngineSink sink(err);
    Engine engine(&sink);
    CliCatalogue catalogue(engine);
    out << DataFileReport(catalogue.Report(), CliDataFile(), status) << '\n';
    return status;
}
