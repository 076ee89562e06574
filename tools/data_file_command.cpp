// scalvane-cli data-file: loads the catalogue as every command does and reports what the loader
// made of the data file, so that a user can see which file the catalogue came from.
#include "tools/data_file_command.h"

#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "tools/cli_output.h"
#include "tools/list_command.h"
#include "units/data_file.h"

namespace {

std::string Shown(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    return PrintableName(error ? path : absolute.string());
}

}  // namespace

void PrintDataFileUsage(std::ostream& out) {
    out << "  scalvane-cli data-file\n"
           "      Prints which data file the catalogue was loaded from and how many categories\n"
           "      it added, or why it added none. Without --data-file or --no-data-file the\n"
           "      first of these that exists is used, readable or not: Scalvane.Dat in the\n"
           "      current directory; $XDG_CONFIG_HOME/Kelmarq/Scalvane.Dat (~/.config/Kelmarq/\n"
           "      when unset); the shipped catalogue, share/scalvane/Scalvane.Dat beside the\n"
           "      program's folder. The window searches the same way, from the folder it was\n"
           "      started in (your home folder when started from the desktop menu).\n";
}

std::string DataFileReport(const CatalogueReport& units, const std::string& path, int& status) {
    status = 0;
    if (path.empty()) return "no data file: the built-in catalogue alone";
    const std::string shown = Shown(path);
    if (units.m_bOutOfMemory) {
        status = 1;
        return shown + ": ran out of memory while loading; the built-in catalogue alone";
    }
    switch (units.m_nDataFileStatus) {
        case DataFileStatus::None:
            return shown + ": not read; the built-in catalogue alone";
        case DataFileStatus::Missing:
            status = 1;
            return shown + ": not found; the built-in catalogue alone";
        case DataFileStatus::Unreadable:
            status = 1;
            return shown + ": cannot be read (" + units.m_strDataFileProblem + "); the built-in catalogue alone";
        case DataFileStatus::Read:
        case DataFileStatus::Cut:
            break;
    }
    std::string line = shown + ": " + std::to_string(units.m_nDataFileCategories) +
                       (units.m_nDataFileCategories == 1 ? " category" : " categories");
    if (units.m_nDataFileStatus == DataFileStatus::Cut)
        line += " (only the lines within its first " + std::to_string(kMaxDataFileBytes >> 20) + " MiB were read)";
    if (!units.m_strDataFileProblem.empty()) line += "; reading stopped at " + units.m_strDataFileProblem;
    return line;
}

int RunDataFileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintDataFileUsage(out);
        return 0;
    }
    if (!args.empty()) {
        err << "scalvane-cli data-file: takes no arguments (see 'scalvane-cli data-file --help')\n";
        return 2;
    }
    int status = 0;
    CStreamEngineSink sink(err);
    Engine engine(&sink);
    CCliCatalogue catalogue(engine);
    out << DataFileReport(catalogue.Report(), CliDataFile(), status) << '\n';
    return status;
}
