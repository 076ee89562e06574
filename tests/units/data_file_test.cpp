// The data file: the two-character look-ahead reader, line ends, and files that are outside
// input (binary bytes, NUL bytes, very long lines, more categories than the table holds).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "panel_harness.h"
#include "units/catalogue_loader.h"
#include "units/data_file.h"

namespace {

using Strings = std::vector<std::string>;

const Strings kBuiltIn = {"Constants", "Distance", "Area",  "Temperature", "Mass",
                          "Velocity",  "Energy",   "Force", "Pressure",    "Angular"};

Strings DataFileNames(PanelHarness& panel) {
    Strings names = panel.Items(IDC_CATEGORY_LIST);
    EXPECT_GE(names.size(), kBuiltIn.size());
    EXPECT_TRUE(std::equal(kBuiltIn.begin(), kBuiltIn.end(), names.begin())) << "built-in categories changed";
    return Strings(names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kBuiltIn.size())), names.end());
}

UnitCategory* UnitsOfRow(PanelHarness& panel, int row) {
    return static_cast<UnitCategory*>(panel.m_table.Row(row));
}

struct FileRow {
    const char* tag;
    const char* fixture;
    Strings names;                // categories after the built-in ones
    Strings firstUnits;           // units of the first data-file category
    Strings firstExpressions;
};

TEST(DataFile, ReaderSplitsCategoriesByLookAhead) {
    const FileRow rows[] = {
        {"two_categories", "two_categories.dat", {"Length", "Time"}, {"m", "ft"}, {"1", "0.3048"}},
        {"crlf_line_ends", "two_categories_crlf.dat", {"Length", "Time"}, {"m", "ft"}, {"1", "0.3048"}},
        {"line_continues_category", "continued_line.dat", {"Length"}, {"m", "cm", "km"}, {"1", "0.01", "1000"}},
        {"first_line_not_a_category", "first_line_not_a_category.dat", {}, {}, {}},
        {"third_rejected_drops_rest", "third_rejected.dat", {"A", "B"}, {"x"}, {"1"}},
        // The empty line takes "2;B=5" into A, line end and all; the one-character line "z"
        // keeps its line end inside C's unit name.
        {"short_lines_swallow_next", "short_lines.dat", {"A", "C"}, {"x", "B"}, {"1\n2", "5"}},
        {"no_final_line_end", "no_final_line_end.dat", {"A", "B"}, {"x"}, {"1"}},
        {"missing_file", "no_such_file.dat", {}, {}, {}},
    };
    for (const FileRow& row : rows) {
        PanelHarness panel(FixturePath(row.fixture));
        panel.Create();
        Strings names = DataFileNames(panel);
        EXPECT_EQ(names, row.names) << row.tag;
        if (!row.names.empty()) {
            UnitCategory* first = UnitsOfRow(panel, 10);
            EXPECT_EQ(first->m_items, row.firstUnits) << row.tag;
            EXPECT_EQ(first->m_values, row.firstExpressions) << row.tag;
        }
        EXPECT_FALSE(panel.m_panel.Loader().HoldsDataFile()) << row.tag;  // never left open
    }
}

TEST(DataFile, ExampleCategoriesKeepTheirDefaultsAndLastUnits) {
    PanelHarness panel(FixturePath("two_categories.dat"));
    panel.Create();
    ASSERT_EQ(panel.m_table.Count(), 12);
    EXPECT_EQ(UnitsOfRow(panel, 10)->m_defaultUnit, 1);  // *ft
    EXPECT_EQ(UnitsOfRow(panel, 11)->m_items, (Strings{"s", "min", "h"}));
    EXPECT_EQ(UnitsOfRow(panel, 11)->m_values.back(), "3600");

    PanelHarness shortLines(FixturePath("short_lines.dat"));
    shortLines.Create();
    ASSERT_EQ(shortLines.m_table.Count(), 12);
    EXPECT_EQ(UnitsOfRow(shortLines, 11)->m_items, (Strings{"kz\nq"}));

    PanelHarness noEnd(FixturePath("no_final_line_end.dat"));
    noEnd.Create();
    ASSERT_EQ(noEnd.m_table.Count(), 12);
    EXPECT_EQ(UnitsOfRow(noEnd, 11)->m_values, (Strings{"2"}));
}

// The end of the file within the two characters ahead ends the text without them, so a last line
// of one character and no line end is dropped and the category before it loads whole.
TEST(DataFile, LastOneCharacterLineIsDropped) {
    struct Row {
        const char* tag;
        const char* bytes;
        Strings values;
    };
    const Row rows[] = {
        {"semicolon", "2;A;x=1;\n;", {"1"}},
        {"semicolon_crlf", "2;A;x=1;\r\n;", {"1"}},
        {"digit", "2;A;x=1;\n2", {"1"}},
        {"digit_crlf", "2;A;x=1;\r\n2", {"1"}},
        {"letter", "2;A;x=1;\nq", {"1"}},
        {"letter_crlf", "2;A;x=1;\r\nq", {"1"}},
        // The line before ends without ";": the lone character does not reach the expression.
        {"after_open_entry", "2;A;x=1;k=\n5", {"1", ""}},
    };
    for (const Row& row : rows) {
        TempDataFile file(row.bytes);
        PanelHarness panel(file.Path());
        panel.Create();
        ASSERT_EQ(DataFileNames(panel), (Strings{"A"})) << row.tag;
        EXPECT_EQ(UnitsOfRow(panel, 10)->m_values, row.values) << row.tag;
    }
}

TEST(DataFile, ConstantsOfTheFileJoinTheConstantsText) {
    PanelHarness panel(FixturePath("panel_categories.dat"));
    panel.Create();
    EXPECT_EQ(DataFileNames(panel), (Strings{"Empty", "No formulas", "Lab", "Odd", "Keys"}));
    const std::string tail = "GB=1073741824\r\nr=6\r\nt=7\r\n";
    ASSERT_GE(panel.m_constants.size(), tail.size());
    EXPECT_EQ(panel.m_constants.substr(panel.m_constants.size() - tail.size()), tail);
}

TEST(DataFile, TableFullStopsLoading) {
    std::string file;
    for (int i = 0; i < 1100; ++i) file += "2;C" + std::to_string(i) + ";u=1;v=2\n";
    TempDataFile data(file);
    PanelHarness panel(data.Path());
    panel.Create();
    EXPECT_EQ(panel.m_table.Count(), MAX_CATEGORIES);
    Strings names = panel.Items(IDC_CATEGORY_LIST);
    ASSERT_EQ(names.size(), static_cast<size_t>(MAX_CATEGORIES));
    EXPECT_EQ(names.back(), "C1013");
    EXPECT_FALSE(panel.m_panel.Loader().HoldsDataFile());
    // The 86 the table had no room for are counted, and said.
    EXPECT_EQ(panel.m_panel.Loader().Report().m_leftOut, 86);
    EXPECT_EQ(CategoryLimitNote(panel.m_panel.Loader().Report()),
              "the limit of 1024 categories, the built-in ones included, left out 86 more categories");
    panel.PickCategory("C1013");
    panel.PickTo("v");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "0.5");
}

TEST(DataFile, VeryLongLinesAreReadWhole) {
    std::string units;
    size_t written = 0;
    for (; units.size() < 100000; ++written) units += "u" + std::to_string(written) + "=1;";
    std::string longName(100000, 'n');
    std::string longUnit(300, 'w');
    TempDataFile data("2;Wide;" + units + "\n2;" + longName + ";" + longUnit + "=1\n2;After;x=1\n");
    PanelHarness panel(data.Path());
    panel.Create();
    Strings names = DataFileNames(panel);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1], longName);
    EXPECT_EQ(names[2], "After");
    UnitCategory* wide = UnitsOfRow(panel, 10);
    ASSERT_EQ(wide->m_items.size(), written);
    EXPECT_EQ(wide->m_items.back(), "u" + std::to_string(written - 1));

    // The field reads at most 254 characters of a long name back.
    panel.PickCategory(longName);
    panel.TypeAt(IDC_FROM_UNIT, 300, "x");
    UnitCategory* shown = panel.Units();
    EXPECT_EQ(shown->m_items[0].size(), static_cast<size_t>(kComboTextLimit));
}

TEST(DataFile, NulBytesStayInsideTheText) {
    const char raw[] = "2;N\0ul;a\0b=1;c=2\0junk;\n2;Next;z=1\n";
    const std::string file(raw, sizeof raw - 1);
    TempDataFile data(file);
    PanelHarness panel(data.Path());
    panel.Create();
    Strings names = DataFileNames(panel);
    ASSERT_EQ(names, (Strings{std::string("N\0ul", 4), "Next"}));
    UnitCategory* units = UnitsOfRow(panel, 10);
    EXPECT_EQ(units->m_items, (Strings{std::string("a\0b", 3), "c"}));
    EXPECT_EQ(units->m_values[1], std::string("2\0junk", 6));

    // The engine reads a text up to its first zero byte, so c converts with the factor 2.
    panel.Pick(IDC_CATEGORY_LIST, std::string("N\0ul", 4));
    panel.PickTo("c");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "0.5");
}

// Outside input: whatever the bytes, loading ends in a consistent table and list box.
TEST(DataFile, BinaryBytesNeverBreakLoading) {
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };

    // Random bytes with no ";" or line end continue the first category's last unit.
    std::string garbage;
    for (int i = 0; i < 5000; ++i) {
        char c = static_cast<char>(next() >> 24);
        if (c != ';' && c != '\n') garbage += c;
    }
    TempDataFile framed("2;A;x=1\n" + garbage + "\n2;B;y=2\n");
    PanelHarness panel(framed.Path());
    panel.Create();
    EXPECT_EQ(DataFileNames(panel), (Strings{"A", "B"}));

    for (int round = 0; round < 20; ++round) {
        std::string bytes;
        size_t size = 1 + (next() >> 16) % 20000;
        for (size_t i = 0; i < size; ++i) {
            uint32_t r = next() >> 24;
            // Enough structure for categories to start now and then.
            bytes += r < 40 ? '\n' : r < 80 ? ';' : r < 100 ? '=' : r < 110 ? '2' : static_cast<char>(r);
        }
        TempDataFile data(bytes);
        PanelHarness random(data.Path());
        random.Create();
        EXPECT_EQ(random.Items(IDC_CATEGORY_LIST).size(), static_cast<size_t>(random.m_table.Count()));
        EXPECT_GE(random.m_table.Count(), 10);
        for (int row = 10; row < random.m_table.Count(); ++row) {
            random.m_host.UserPick(IDC_CATEGORY_LIST, row);
            random.TypeOver(IDC_FROM_VALUE, "3");
        }
    }
}

// Only a regular file is read, and opening never waits; everything else exists but is unreadable.
TEST(DataFile, OnlyRegularFilesAreRead) {
    const std::string dir = (std::filesystem::temp_directory_path() / ("scalvane_kinds_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);  // no writer: a blocking open would hang here
    std::filesystem::create_symlink("/dev/zero", dir + "/zero");
    std::filesystem::create_directory(dir + "/folder");
    struct Row {
        const char* tag;
        std::string path;
        DataFileStatus status;
        const char* problem;
    };
    const Row rows[] = {
        {"fifo", dir + "/fifo", DataFileStatus::Unreadable, "not a regular file"},
        {"dev_zero_symlink", dir + "/zero", DataFileStatus::Unreadable, "not a regular file"},
        {"folder", dir + "/folder", DataFileStatus::Unreadable, "a folder, not a file"},
        {"missing", dir + "/none", DataFileStatus::Missing, ""},
        {"path_through_a_file", FixturePath("two_categories.dat") + "/x", DataFileStatus::Missing, ""},
        {"regular", FixturePath("two_categories.dat"), DataFileStatus::Read, ""},
    };
    for (const Row& row : rows) {
        DataFileBytes bytes;
        std::string problem;
        EXPECT_EQ(ReadDataFileBytes(row.path, bytes, problem), row.status) << row.tag;
        EXPECT_EQ(problem, row.problem) << row.tag;
        EXPECT_EQ(bytes.size == 0, row.status != DataFileStatus::Read) << row.tag;
    }
    std::filesystem::remove_all(dir);
}

// Beyond the size limit the rest is ignored, and so is the line that crosses it.
TEST(DataFile, SizeLimitKeepsWholeLines) {
    struct Row {
        const char* tag;
        std::string content;
        size_t limit;
        DataFileStatus status;
        std::string kept;
    };
    const Row rows[] = {
        {"exactly_the_limit", "2;A;x=1\n2;B;y=2\n", 16, DataFileStatus::Read, "2;A;x=1\n2;B;y=2\n"},
        {"one_byte_over", "2;A;x=1\n2;B;y=2\n2", 16, DataFileStatus::Cut, "2;A;x=1\n2;B;y=2\n"},
        {"line_crosses_the_limit", "2;A;x=1\n2;B;y=22\n", 16, DataFileStatus::Cut, "2;A;x=1\n"},
        {"no_line_end_within", "2;A;x=1111111111111111\n", 16, DataFileStatus::Cut, ""},
        {"empty_file", "", 16, DataFileStatus::Read, ""},
    };
    for (const Row& row : rows) {
        TempDataFile file(row.content);
        DataFileBytes bytes;
        std::string problem;
        EXPECT_EQ(ReadDataFileBytes(file.Path(), bytes, problem, row.limit), row.status) << row.tag;
        EXPECT_EQ(bytes.View(), row.kept) << row.tag;
    }
}

// A category text over its limit ends the reading: it and all after it are left out.
TEST(DataFile, LongCategoryTextEndsTheFile) {
    struct Row {
        const char* tag;
        std::string content;
        Strings texts;
        bool stopped;
    };
    const Row rows[] = {
        {"one_line_too_long", "2;A;x=1\n2;B;y=1234567890\n2;C;z=1\n", {"2;A;x=1"}, true},
        {"joined_lines_too_long", "2;A;x=1\n2;B;y=1;\nz=2;\nw=3\n2;C;z=1\n", {"2;A;x=1"}, true},
        {"within_the_limit", "2;A;x=1\n2;B;y=1;\nz=2\n", {"2;A;x=1", "2;B;y=1;z=2"}, false},
        {"crlf_counts_as_one_line_end", "2;A;x=1\r\n2;B;y=1\r\nz\r\n", {"2;A;x=1", "2;B;y=1z\n"}, false},
    };
    for (const Row& row : rows) {
        DataFileText text(DataFileBytes::Of(row.content), 12);
        Strings texts;
        std::string_view next;
        while (text.NextCategory(next)) texts.emplace_back(next);
        EXPECT_EQ(texts, row.texts) << row.tag;
        EXPECT_EQ(text.StoppedAtLongText(), row.stopped) << row.tag;
    }
}

}  // namespace
