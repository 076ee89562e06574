// The data file search and the two command line options that override it.
#include "units/data_file_search.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "resources/organization.h"
#include "resources/translation/translate.h"

namespace {

// An unset variable and one set to nothing both come back as empty text. The null test has to come
// first, since building a std::string from a null pointer is undefined.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Works on the text alone, without asking the file system: "/usr/bin/x" gives "/usr/bin", "x"
// gives ".", and "/x" gives "/", where a plain cut at the slash would leave nothing.
std::string ParentFolder(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

DataFilePlaces DataFilePlacesOfThisProcess() {
    DataFilePlaces places;
    // As the XDG rules say: a relative XDG_CONFIG_HOME is ignored.
    std::string config = EnvironmentValue("XDG_CONFIG_HOME");
    // The empty test guards front(), which is undefined on an empty string. With no usable HOME
    // either, configHome stays empty and DataFileCandidates leaves that place out.
    if (config.empty() || config.front() != '/') {
        std::string home = EnvironmentValue("HOME");
        config = home.empty() ? "" : home + "/.config";
    }
    places.configHome = config;
    char own[4096];
    // readlink writes no terminating zero, so the text is taken by its returned length. A failure
    // returns -1 and leaves programPath empty, which drops the shipped catalogue from the search.
    ssize_t length = ::readlink("/proc/self/exe", own, sizeof own - 1);
    if (length > 0) places.programPath.assign(own, static_cast<size_t>(length));
    return places;
}

std::string ShippedDataFile(const DataFilePlaces& places) {
    if (places.programPath.empty()) return {};
    // The first step takes off the program's name and the second its folder: /opt/s/bin/tool gives
    // /opt/s/share/scalvane/ plus the file name.
    return ParentFolder(ParentFolder(places.programPath)) + "/share/scalvane/" + kDataFileName;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    // stat follows symbolic links, so a link and its target compare equal by device and inode. A
    // path that cannot be looked at makes the answer false, even when both texts are identical.
    if (a.empty() || b.empty() || ::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::vector<std::string> DataFileCandidates(const DataFilePlaces& places) {
    std::vector<std::string> candidates{kDataFileName};
    if (!places.configHome.empty())
        candidates.push_back(places.configHome + "/" + kSettingsOrganization + "/" + kDataFileName);
    if (!places.programPath.empty()) candidates.push_back(ShippedDataFile(places));
    return candidates;
}

std::string FindDataFile(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates) {
        struct stat info {};
        // lstat: a symbolic link that leads nowhere is still a file of that name. Any failure
        // but "no such name" (no permission to look, say) counts as existing, and unreadable.
        if (::lstat(candidate.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR)) return candidate;
    }
    return {};
}

size_t DataFileOptionLength(const std::vector<std::string>& args, size_t i) {
    if (i >= args.size()) return 0;
    const std::string& arg = args[i];
    if (arg == "--no-data-file" || arg.rfind("--data-file=", 0) == 0) return 1;
    // A --data-file at the very end counts as one word, so a caller stepping by this length does
    // not run past args; the missing path is reported by TakeDataFileOptions. The spellings
    // accepted here must match the ones taken there.
    if (arg == "--data-file") return i + 1 < args.size() ? 2 : 1;
    return 0;
}

// When several of these options are given, the last one decides. args is replaced only on success;
// after an error it still holds every word, while option may already hold an earlier choice.
bool TakeDataFileOptions(std::vector<std::string>& args, DataFileOption& option, std::string& error,
                         bool leadingOnly) {
    static constexpr std::string_view kNamed = "--data-file";
    std::vector<std::string> rest;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-data-file") {
            option = {DataFileOption::NoFile, {}};
        } else if (arg == kNamed) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = Tr("--data-file needs a path");
                return false;
            }
            // The increment steps over the path, so whatever word follows --data-file is its path,
            // even one that looks like an option.
            option = {DataFileOption::Named, args[++i]};
        } else if (arg.size() > kNamed.size() && arg.compare(0, kNamed.size() + 1, "--data-file=") == 0) {
            if (arg.size() == kNamed.size() + 1) {
                error = Tr("--data-file needs a path");
                return false;
            }
            option = {DataFileOption::Named, arg.substr(kNamed.size() + 1)};
        } else if (leadingOnly) {
            break;
        } else {
            rest.push_back(arg);
        }
    }
    // Copies what follows the word that stopped a leadingOnly reading, that word included.
    // Otherwise i is already at the end and nothing is added here.
    for (; i < args.size(); ++i) rest.push_back(args[i]);
    args = std::move(rest);
    return true;
}

std::string ChooseDataFile(const DataFileOption& option, const DataFilePlaces& places) {
    switch (option.mode) {
        case DataFileOption::NoFile:
            return {};
        case DataFileOption::Named:
            // Returned without checking that it exists, so a mistyped path does not fall back to
            // the search.
            return option.path;
        case DataFileOption::Search:
            break;
    }
    return FindDataFile(DataFileCandidates(places));
}
