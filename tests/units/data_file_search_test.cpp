// Which data file is chosen: the search order over the three places, the rule that an existing
// but unreadable file still wins, and the two command line options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "units/data_file_search.h"

namespace {

namespace fs = std::filesystem;

// What can stand at a candidate path. Fifo, Folder and DanglingLink exist as directory entries but
// give no readable data file, so they tell a search for existence from a search for readability.
enum class Kind { Absent, File, Fifo, Folder, DanglingLink };

// Returns before creating the parent folders for Absent, so such a row leaves no config or prefix
// folder behind either. The return type has to be void because ASSERT_EQ returns from the function
// it stands in; a failed mkfifo therefore ends this helper but not the calling test.
void Make(const fs::path& path, Kind kind) {
    if (kind == Kind::Absent) return;
    fs::create_directories(path.parent_path());
    switch (kind) {
        case Kind::File:
            std::ofstream(path) << "2;X;a=1\n";
            break;
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Kind::Folder:
            fs::create_directory(path);
            break;
        case Kind::DanglingLink:
            // The target is never created, so a check that follows the link finds nothing. The row
            // that expects this link to be chosen holds only if the search looks at the link
            // itself.
            fs::create_symlink(path.parent_path() / "nowhere", path);
            break;
        case Kind::Absent:
            break;
    }
}

// A scratch folder that is also the current directory while the test runs.
class Scratch {
public:
    // The old directory is saved before anything changes. The process id keeps test processes
    // running side by side apart, and clearing the folder first removes what an earlier process
    // with the same id may have left. Two objects alive at once in one process would share the
    // folder.
    Scratch() : m_previous(fs::current_path()) {
        m_root = fs::temp_directory_path() / ("scalvane_search_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cwd");
        fs::current_path(m_root / "cwd");
    }
    ~Scratch() {
        // Step out first: the folder about to be removed is the current directory, and later tests
        // need one that exists.
        fs::current_path(m_previous);
        fs::remove_all(m_root);
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_previous;
    fs::path m_root;
};

// Fills the three places as the row says and expects the first that is not Absent. With Absent,
// Folder, File the answer is the folder under config, although the shipped file could be read.
TEST(DataFileSearch, FirstExistingCandidateWinsReadableOrNot) {
    struct Row {
        const char* tag;
        Kind cwd, config, shipped;
        const char* expected;  // relative to the scratch root; "" for none
    };
    const Row rows[] = {
        {"nothing_anywhere", Kind::Absent, Kind::Absent, Kind::Absent, ""},
        {"current_directory_first", Kind::File, Kind::File, Kind::File, "Scalvane.Dat"},
        {"then_the_users_own", Kind::Absent, Kind::File, Kind::File, "config/Kelmarq/Scalvane.Dat"},
        {"then_shipped", Kind::Absent, Kind::Absent, Kind::File, "prefix/share/scalvane/Scalvane.Dat"},
        {"fifo_in_cwd_is_chosen", Kind::Fifo, Kind::File, Kind::Absent, "Scalvane.Dat"},
        {"folder_in_config_is_chosen", Kind::Absent, Kind::Folder, Kind::File, "config/Kelmarq/Scalvane.Dat"},
        {"dangling_link_is_chosen", Kind::DanglingLink, Kind::File, Kind::Absent, "Scalvane.Dat"},
    };
    for (const Row& row : rows) {
        // Built anew for each row, so files made for one row cannot win in the next.
        Scratch scratch;
        const fs::path root = scratch.Root();
        Make(root / "cwd/Scalvane.Dat", row.cwd);
        Make(root / "config/Kelmarq/Scalvane.Dat", row.config);
        Make(root / "prefix/share/scalvane/Scalvane.Dat", row.shipped);
        DataFilePlaces places;
        places.configHome = (root / "config").string();
        // No program is created here; the path serves as text. Dropping "bin/scalvane" leaves the
        // prefix, under which share/scalvane is searched.
        places.programPath = (root / "prefix/bin/scalvane").string();

        std::string chosen = FindDataFile(DataFileCandidates(places));
        std::string expected = row.expected;
        if (expected == "Scalvane.Dat")
            EXPECT_EQ(chosen, "Scalvane.Dat") << row.tag;  // the bare name, as the current directory's
        else if (expected.empty())
            EXPECT_EQ(chosen, "") << row.tag;
        else
            EXPECT_EQ(chosen, (root / expected).string()) << row.tag;
    }
}

// Checks the list alone, with no files made. A place left unset adds no candidate, and the config
// entry goes ahead of the shipped one. The program's own name does not matter:
// /work/build/bin/scalvane-cli gives /work/build/share/scalvane.
TEST(DataFileSearch, CandidatesFromConfigAndProgram) {
    DataFilePlaces places;
    EXPECT_EQ(DataFileCandidates(places), (std::vector<std::string>{"Scalvane.Dat"}));
    places.programPath = "/work/build/bin/scalvane-cli";
    EXPECT_EQ(DataFileCandidates(places),
              (std::vector<std::string>{"Scalvane.Dat", "/work/build/share/scalvane/Scalvane.Dat"}));
    places.configHome = "/home/u/.config";
    places.programPath = "/usr/bin/scalvane";
    EXPECT_EQ(DataFileCandidates(places), (std::vector<std::string>{"Scalvane.Dat", "/home/u/.config/Kelmarq/Scalvane.Dat",
                                                                     "/usr/share/scalvane/Scalvane.Dat"}));
}

TEST(DataFileSearch, Options) {
    struct Row {
        const char* tag;
        std::vector<std::string> args;
        // When true, the first word that is not a data file option ends the scan, so "eval"
        // shields the "--no-data-file" after it. When false, other words are passed over and kept.
        bool leadingOnly;
        bool accepted;
        DataFileOption::Mode mode;
        std::string path;
        std::vector<std::string> rest;
    };
    const Row rows[] = {
        {"none_given", {"list"}, true, true, DataFileOption::Search, "", {"list"}},
        {"named", {"--data-file", "/x/My.Dat", "list"}, true, true, DataFileOption::Named, "/x/My.Dat", {"list"}},
        {"named_with_equals", {"--data-file=/x/My.Dat", "list"}, true, true, DataFileOption::Named, "/x/My.Dat",
         {"list"}},
        {"no_file", {"--no-data-file", "convert", "Distance"}, true, true, DataFileOption::NoFile, "",
         {"convert", "Distance"}},
        {"last_one_wins", {"--data-file", "a", "--no-data-file"}, true, true, DataFileOption::NoFile, "", {}},
        // The tool's options come before its command: a script text after it stays the script's.
        {"after_the_command_untouched", {"eval", "-e", "--no-data-file"}, true, true, DataFileOption::Search, "",
         {"eval", "-e", "--no-data-file"}},
        {"window_takes_them_anywhere", {"-style", "x", "--no-data-file"}, false, true, DataFileOption::NoFile, "",
         {"-style", "x"}},
        {"path_missing", {"--data-file"}, true, false, DataFileOption::Search, "", {}},
        {"path_empty", {"--data-file="}, true, false, DataFileOption::Search, "", {}},
        {"path_empty_word", {"--data-file", "", "list"}, true, false, DataFileOption::Search, "", {}},
    };
    for (const Row& row : rows) {
        // A copy, because the call removes the options it takes from the vector; what remains is
        // compared with the row's rest.
        std::vector<std::string> args = row.args;
        DataFileOption option;
        std::string error;
        bool accepted = TakeDataFileOptions(args, option, error, row.leadingOnly);
        EXPECT_EQ(accepted, row.accepted) << row.tag;
        if (!accepted) {
            EXPECT_EQ(error, "--data-file needs a path") << row.tag;
            // After a refusal the option and the remaining words are not checked, so the mode,
            // path and rest in those rows are mere fillers.
            continue;
        }
        EXPECT_EQ(option.mode, row.mode) << row.tag;
        EXPECT_EQ(option.path, row.path) << row.tag;
        EXPECT_EQ(args, row.rest) << row.tag;
    }
}

TEST(DataFileSearch, OptionsOverrideTheSearch) {
    Scratch scratch;
    // With a file the search would find, the empty answer for NoFile and the missing path for
    // Named can come only from the option.
    Make(scratch.Root() / "cwd/Scalvane.Dat", Kind::File);
    DataFilePlaces places;
    EXPECT_EQ(ChooseDataFile({}, places), "Scalvane.Dat");
    EXPECT_EQ(ChooseDataFile({DataFileOption::NoFile, {}}, places), "");
    // A named file is taken as it is, even when missing: nothing else is tried in its place.
    EXPECT_EQ(ChooseDataFile({DataFileOption::Named, "/nonexistent/Mine.Dat"}, places), "/nonexistent/Mine.Dat");
}

}  // namespace
