// Hostile data files through the dialog on the in-memory host, as the window loads them: each
// row ends in the catalogue it names, at once. This program counts and can fail the heap
// (tests/support/test_heap.h), so it also shows that loading stays within a small multiple of what it keeps and that running out of
// memory anywhere while loading leaves the built-in catalogue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/main_dialog.h"
#include "platform/memory_host.h"
#include "tests/support/test_heap.h"
#include "units/data_file.h"


namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const Strings kBuiltIn = {"Constants", "Distance", "Area",  "Temperature", "Mass",
                          "Velocity",  "Energy",   "Force", "Pressure",    "Angular"};

Strings With(Strings names) {
    Strings all = kBuiltIn;
    all.insert(all.end(), names.begin(), names.end());
    return all;
}

// The dialog with a chosen data file, created as the application object creates it.
class DialogWithDataFile {
public:
    explicit DialogWithDataFile(const std::string& dataFile) : m_dialog(m_host, m_engine) {
        m_dialog.Units().Loader().m_dataFilePath = dataFile;
        m_host.SetEvents(&m_dialog);
        m_host.Create();
    }
    ~DialogWithDataFile() { m_host.Destroy(); }
    Strings Names() { return m_host.GetControl(IDC_CATEGORY_LIST).items; }

    // Loads the catalogue again, as start-up does.
    void Reload() {
        std::string constants;
        m_dialog.Units().LoadCatalogue(constants);
    }

    MemoryHost m_host;
    Engine m_engine;
    MainDialog m_dialog;
};

class ScratchFolder {
public:
    ScratchFolder() : m_path(fs::temp_directory_path() / ("scalvane_hostile_" + std::to_string(::getpid()))) {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchFolder() { fs::remove_all(m_path); }
    std::string File(const std::string& name, const std::string& content) const {
        std::string path = (m_path / name).string();
        std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// count lines of "2;C<i>;" and entries with a name of nameLength characters, one line each.
std::string BigCategories(int count, int entries, size_t nameLength) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "2;C" + std::to_string(i) + ";";
        for (int e = 0; e < entries; ++e) text += std::string(nameLength, 'n') + std::to_string(e) + "=1;";
        text += "\n";
    }
    return text;
}

TEST(HostileDataFile, EachEndsInItsCatalogue) {
    ScratchFolder scratch;
    ASSERT_EQ(::mkfifo(scratch.Path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", scratch.Path("zero"));
    fs::create_directory(scratch.Path("folder"));
    fs::create_symlink(scratch.Path("folder"), scratch.Path("folder_link"));
    // About 1 MB a line, each line one category: eight fit within the file's limit, the ninth
    // crosses it and is dropped with the rest.
    const std::string oversized = scratch.File("oversized", BigCategories(10, 100, 10000));
    // The 200 MB of continuation lines that once needed gigabytes, scaled down: one text over its
    // limit ends the file there.
    std::string continued = "2;Kept;a=1\n2;Long;b=1;\n";
    while (continued.size() < 2 * kMaxCategoryTextBytes) continued += "c=2;\n";
    continued += "2;After;d=1\n";
    const std::string longText = scratch.File("long_text", continued);
    const std::string garbageFirst = scratch.File("garbage_first", std::string(3 << 20, 'x') + "\n2;Late;a=1\n");

    struct Row {
        const char* tag;
        std::string path;
        Strings names;
    };
    const Row rows[] = {
        {"fifo", scratch.Path("fifo"), kBuiltIn},
        {"dev_zero_symlink", scratch.Path("zero"), kBuiltIn},
        {"folder", scratch.Path("folder"), kBuiltIn},
        {"link_to_folder", scratch.Path("folder_link"), kBuiltIn},
        {"missing", scratch.Path("none"), kBuiltIn},
        {"oversized_keeps_whole_lines_within_the_limit", oversized,
         With({"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"})},
        {"category_text_over_its_limit_ends_the_file", longText, With({"Kept"})},
        {"first_line_no_category", garbageFirst, kBuiltIn},
        {"no_data_file_wanted", "", kBuiltIn},
    };
    for (const Row& row : rows) {
        DialogWithDataFile dialog(row.path);
        EXPECT_EQ(dialog.Names(), row.names) << row.tag;
        EXPECT_EQ(dialog.m_dialog.Categories().Count(), static_cast<int32_t>(row.names.size())) << row.tag;
        EXPECT_EQ(dialog.m_dialog.Units().Loader().HoldsDataFile(), false) << row.tag;  // nothing held after loading
        // Every category shows and converts.
        for (int line = 0; line < static_cast<int>(row.names.size()); ++line) dialog.m_host.UserPick(IDC_CATEGORY_LIST, line);
    }
}

// What loading holds at its peak, over what it keeps once done. Reading the file whole costs its
// size once more; nothing may grow with the square of a line or the count of lines.
TEST(HostileDataFile, LoadingNeedsASmallMultipleOfWhatItKeeps) {
    ScratchFolder scratch;
    std::string table;
    for (int c = 0; c < 1014; ++c) {
        table += "2;Generated " + std::to_string(c) + ";";
        for (int u = 0; u < 50; ++u) table += "unit " + std::to_string(u) + "=2.54*12*" + std::to_string(u + 1) + ";";
        table += "\n";
    }
    std::string manyLines = "2;Joined;a=1;\n";
    while (manyLines.size() < (size_t{900} << 10)) manyLines += "b=2;\n";
    const std::string rows[] = {scratch.File("full_table", table), scratch.File("joined_lines", manyLines)};
    for (const std::string& path : rows) {
        MemoryHost host;
        Engine engine;
        MainDialog dialog(host, engine);
        dialog.Units().Loader().m_dataFilePath = path;
        host.SetEvents(&dialog);
        const size_t before = g_testHeap.live;
        g_testHeap.peak = before;
        host.Create();
        const size_t kept = g_testHeap.live - before;
        const size_t peak = g_testHeap.peak - before;
        EXPECT_GT(dialog.Categories().Count(), 10) << path;
        EXPECT_LE(peak, 2 * kept) << path << ": peak " << peak << " for " << kept << " kept";
        host.Destroy();
    }
}

// The allocation that fails is each one in turn: whichever it is, no exception leaves loading,
// and the list is the whole catalogue (the failure fell where it could be absorbed) or the
// built-in one.
TEST(HostileDataFile, OutOfMemoryAnywhereLeavesTheBuiltInCatalogue) {
    ScratchFolder scratch;
    const std::string path =
        scratch.File("small", "2;Length;m=1;*ft=0.3048;\n1;Mine;Heading;k=2*3;\n2;Time;s=1;\nmin=60;h=3600\n");
    const Strings full = With({"Length", "Mine", "Time"});
    DialogWithDataFile dialog(path);
    ASSERT_EQ(dialog.Names(), full);

    int fellBack = 0;
    bool reachedTheEnd = false;
    for (long failAt = 0; failAt < 100000 && !reachedTheEnd; ++failAt) {
        g_testHeap.count = 0;
        g_testHeap.failAt = failAt;
        try {
            dialog.Reload();
        } catch (...) {
            g_testHeap.failAt = -1;
            FAIL() << "an exception left loading at allocation " << failAt;
        }
        reachedTheEnd = g_testHeap.count <= failAt;  // the chosen allocation never came: all ran
        g_testHeap.failAt = -1;
        Strings names = dialog.Names();
        ASSERT_TRUE(names == full || names == kBuiltIn) << "allocation " << failAt << ": " << names.size();
        ASSERT_EQ(dialog.m_dialog.Categories().Count(), static_cast<int32_t>(names.size()));
        if (names == kBuiltIn) {
            ++fellBack;
            EXPECT_TRUE(dialog.m_dialog.Units().Report().m_outOfMemory) << failAt;
        }
        dialog.m_host.UserPick(IDC_CATEGORY_LIST, static_cast<int>(names.size()) - 1);
    }
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_GT(fellBack, 10);  // the data file's own allocations did fail on the way
    dialog.Reload();
    EXPECT_EQ(dialog.Names(), full);
    EXPECT_FALSE(dialog.m_dialog.Units().Report().m_outOfMemory);
}

}  // namespace
