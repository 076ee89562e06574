// The built scalvane-cli as a user starts it: the data file options before the command, the
// search from the current directory, the configuration folder and the tool's own share folder, and
// data-file's report.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the built tool as a child process through the shell and compares its exit status and output
// with fixed text. The test first lays out a scratch tree whose folders offer different data
// files, then goes through a table of folders and arguments, so the reported path and category
// count tell which file was used. The rows share the finished tree. Two further runs cover the
// shipped catalogue and the help text before the tree is removed.
struct CliRun {
    int status;
    std::string output;  // standard output, then standard error
};

// Runs the tool in folder with XDG_CONFIG_HOME at config; a tool that hangs is stopped and fails.
CliRun RunCli(const fs::path& folder, const fs::path& config, const std::string& args) {
    // The paths are quoted here, but args reaches the shell as it stands, so a row must quote its
    // own paths. If the folder change fails, the tool does not run. When the 20 seconds are over,
    // timeout gives status 124, which no row expects.
    std::string command = "cd '" + folder.string() + "' && XDG_CONFIG_HOME='" + config.string() +
                          "' timeout 20 '" SCALVANE_CLI "' " + args + " 2>&1";
    // -1 lies outside the 0 to 255 of a real exit status, so a run that never started matches no
    // row.
    CliRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> chunk{};
    size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.output.append(chunk.data(), got);
    // Called only once the pipe has been read to its end; closing it earlier could kill a tool
    // that is still writing.
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Fixture(const char* name) { return std::string(SCALVANE_UNITS_TEST_DATA) + "/" + name; }

TEST(DataFileCommand, OptionsAndSearchAsStarted) {
    const fs::path root = fs::temp_directory_path() / ("scalvane_cli_search_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path cwd = root / "cwd", fifoCwd = root / "fifo_cwd", emptyCwd = root / "empty_cwd";
    const fs::path config = root / "config";
    for (const fs::path& p : {cwd, fifoCwd, emptyCwd, config / "Kelmarq"}) fs::create_directories(p);
    fs::copy_file(Fixture("two_categories.dat"), cwd / "Scalvane.Dat");
    // The file in cwd reports two categories and this one reports one, so the count also shows
    // which was read.
    fs::copy_file(Fixture("continued_line.dat"), config / "Kelmarq/Scalvane.Dat");
    // Nothing writes to this FIFO, so a blocking open for reading would hang until the timeout;
    // the rows expect a refusal instead.
    ASSERT_EQ(::mkfifo((fifoCwd / "Scalvane.Dat").c_str(), 0600), 0);
    const std::string userFile = (config / "Kelmarq/Scalvane.Dat").string();
    const std::string longText = (root / "long.dat").string();
    {
        std::ofstream file(longText);
        // The x's alone make 1 MiB and "=1" takes the text past it. Kept comes first, so one
        // category is still counted.
        file << "2;Kept;a=1\n2;Long;" << std::string(size_t{1} << 20, 'x') << "=1\n";
    }

    // The table holds 1024 categories, the ten built-in ones included: a file adds at most 1014.
    auto categories = [&root](int count) {
        const std::string path = (root / ("cat" + std::to_string(count) + ".dat")).string();
        std::ofstream file(path);
        for (int i = 0; i < count; ++i) file << "2;C" << i << ";a=1;b=2\n";
        return path;
    };
    // 10 + 1014 = 1024 fills the table, 1015 leaves out 1 and 5000 leaves out 3986, which covers
    // both "category" and "categories" in the message.
    const std::string full = categories(1014), oneOver = categories(1015), manyOver = categories(5000);

    struct Row {
        const char* tag;
        fs::path folder;
        std::string args;
        int status;
        std::string output;
    };
    // A file that is chosen but unusable ends the search: the FIFO and the missing named file give
    // status 1 although a usable file lies in another searched folder. Length comes from a data
    // file and is not built in, so its refusal beside the FIFO shows that none was loaded. A file
    // read only in part still gives status 0.
    const Row rows[] = {
        {"current_directory_first", cwd, "data-file", 0, (cwd / "Scalvane.Dat").string() + ": 2 categories\n"},
        {"then_the_users_own", emptyCwd, "data-file", 0, userFile + ": 1 category\n"},
        {"fifo_is_the_one_used", fifoCwd, "data-file", 1,
         (fifoCwd / "Scalvane.Dat").string() + ": cannot be read (not a regular file); the built-in catalogue alone\n"},
        {"fifo_leaves_the_built_in_catalogue", fifoCwd, "convert Length m cm 1", 2,
         "scalvane-cli convert: unknown category 'Length'; valid: 'Constants', 'Distance', 'Area', 'Temperature', "
         "'Mass', 'Velocity', 'Energy', 'Force', 'Pressure', 'Angular'\n"},
        {"no_data_file", cwd, "--no-data-file data-file", 0, "no data file: the built-in catalogue alone\n"},
        {"named_file", emptyCwd, "--data-file '" + Fixture("two_categories.dat") + "' convert Length ft m 1", 0,
         "0.3048\n"},
        {"named_with_equals", emptyCwd, "--data-file='" + Fixture("two_categories.dat") + "' data-file", 0,
         Fixture("two_categories.dat") + ": 2 categories\n"},
        {"named_missing_not_replaced", cwd, "--data-file /nonexistent/Mine.Dat data-file", 1,
         "/nonexistent/Mine.Dat: not found; the built-in catalogue alone\n"},
        {"rejected_category_named", emptyCwd, "--data-file '" + Fixture("third_rejected.dat") + "' data-file", 0,
         Fixture("third_rejected.dat") +
             ": 2 categories; reading stopped at its category 3, which breaks the catalogue format\n"},
        {"long_text_named", emptyCwd, "--data-file '" + longText + "' data-file", 0,
         longText + ": 1 category; reading stopped at a category text longer than 1 MiB\n"},
        {"categories_fill_the_table", emptyCwd, "--data-file '" + full + "' data-file", 0, full + ": 1014 categories\n"},
        {"one_category_beyond_the_limit", emptyCwd, "--data-file '" + oneOver + "' data-file", 0,
         oneOver + ": 1014 categories; the limit of 1024 categories, the built-in ones included, left out 1 more "
                   "category\n"},
        {"categories_beyond_the_limit", emptyCwd, "--data-file '" + manyOver + "' data-file", 0,
         manyOver + ": 1014 categories; the limit of 1024 categories, the built-in ones included, left out 3986 more "
                    "categories\n"},
        {"path_missing", cwd, "--data-file", 2, "scalvane-cli: --data-file needs a path (try --help)\n"},
        {"options_come_before_the_command", cwd, "list --no-data-file", 2,
         "scalvane-cli list: takes no arguments (see 'scalvane-cli list --help')\n"},
    };
    for (const Row& row : rows) {
        CliRun run = RunCli(row.folder, config, row.args);
        EXPECT_EQ(run.status, row.status) << row.tag;
        EXPECT_EQ(run.output, row.output) << row.tag;
    }
    // Nothing in the current directory or the configuration folder: the shipped catalogue, found
    // from the tool's own folder (bin/ beside share/ in the build tree as when installed).
    const fs::path emptyConfig = root / "empty_config";
    // The other configuration folder holds a user file, which would be found before the shipped
    // one.
    fs::create_directories(emptyConfig);
    CliRun shipped = RunCli(emptyCwd, emptyConfig, "data-file");
    EXPECT_EQ(shipped.status, 0);
    EXPECT_TRUE(shipped.output.starts_with(SCALVANE_BUILD_DATA_DIR "/Scalvane.Dat: ") &&
                shipped.output.ends_with(" categories\n") && shipped.output.find("stopped") == std::string::npos)
        << shipped.output;

    CliRun help = RunCli(cwd, config, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("scalvane-cli data-file"), std::string::npos);
    EXPECT_NE(help.output.find("--no-data-file"), std::string::npos);
    fs::remove_all(root);
}

}  // namespace
