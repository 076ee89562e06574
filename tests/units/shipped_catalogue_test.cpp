// The catalogue file that ships with the program: it loads whole through the data-file reader,
// keeps inside the format's limits, and gives every constant an identifier of its own, so no
// shipped constant silently replaces a built-in one or a function in the user's scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "engine/number_format.h"
#include "panel_harness.h"
#include "units/catalogue.h"

namespace {

using Strings = std::vector<std::string>;

constexpr size_t kBuiltInCategoryCount = 10;

TEST(ShippedCatalogue, EveryCategoryLoadsWithinTheFormatLimits) {
    const Strings expected = {
        "Length (full set)", "Area (full set)", "Volume", "Mass (full set)", "Time", "Speed",
        "Acceleration", "Temperature (full set)", "Pressure (full set)", "Energy (full set)", "Power",
        "Force (full set)", "Torque", "Density", "Flow", "Frequency", "Angle (full set)", "Angular speed",
        "Data", "Data rate", "Fuel economy", "Constants (CODATA 2018)",
    };
    PanelHarness panel(SCALVANE_SHIPPED_CATALOGUE);
    panel.Create();
    Strings names = panel.Items(IDC_CATEGORY_LIST);
    ASSERT_GE(names.size(), kBuiltInCategoryCount);
    // A rejected text would end the list there, so the whole list proves every text parsed.
    EXPECT_EQ(Strings(names.begin() + kBuiltInCategoryCount, names.end()), expected);
    // Constants are evaluated while loading: a value the engine cannot read would show a box.
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty()) << panel.m_recorder.m_boxes.front();
    EXPECT_EQ(panel.m_constants.find("ERROR"), std::string::npos);

    // A line of more than 4095 characters is beyond what a reader must take, even where this
    // one takes it whole.
    std::ifstream file(SCALVANE_SHIPPED_CATALOGUE, std::ios::binary);
    ASSERT_TRUE(file) << SCALVANE_SHIPPED_CATALOGUE;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        EXPECT_LE(line.size(), 4095u) << "line " << number;
    }
    EXPECT_GT(number, 0);
}

// The file is UTF-8 and its one character beyond ASCII is the micro sign U+00B5 (C2 B5), the
// character the window and the command line show for it; a lone B5 (Latin-1) or the Greek mu
// (CE BC) would look alike in an editor and differ for the user who types or searches the name.
TEST(ShippedCatalogue, ItsOnlyCharacterBeyondAsciiIsTheMicroSign) {
    std::ifstream file(SCALVANE_SHIPPED_CATALOGUE, std::ios::binary);
    ASSERT_TRUE(file) << SCALVANE_SHIPPED_CATALOGUE;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string micro = "\xC2\xB5";
    size_t micros = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) continue;
        ASSERT_EQ(bytes.compare(i, micro.size(), micro), 0) << "byte " << i << " begins no micro sign";
        ++micros;
        ++i;
    }
    EXPECT_GE(micros, 3u) << "µm, µg and µs";

    PanelHarness panel(SCALVANE_SHIPPED_CATALOGUE);
    panel.Create();
    Strings names = panel.Items(IDC_CATEGORY_LIST);
    bool found = false;
    for (size_t row = kBuiltInCategoryCount; row < names.size(); ++row) {
        if (names[row] != "Mass (full set)") continue;
        const Strings& units = panel.m_table.Row(row)->m_items;
        found = std::find(units.begin(), units.end(), micro + "g") != units.end();
    }
    EXPECT_TRUE(found) << "the loader keeps the micro sign's two bytes in the unit name";
}

// Every constant line reaches every script ahead of the user's own text, shipped ones after the
// built-in ones: a repeated identifier would quietly change what the earlier one means, and one
// that names a function would shadow or be shadowed by it.
TEST(ShippedCatalogue, ConstantIdentifiersAreUniqueAndNoFunctionName) {
    PanelHarness panel(SCALVANE_SHIPPED_CATALOGUE);
    panel.Create();
    Strings identifiers, values;
    for (size_t row = 0; row < static_cast<size_t>(panel.m_table.Count()); ++row) {
        if (panel.m_table.Row(row)->m_kind != ConstantList) continue;
        auto* constants = static_cast<ConstantCategory*>(panel.m_table.Row(row));
        for (const std::string& name : constants->m_items) identifiers.push_back(ConstantIdentifier(name));
        values.insert(values.end(), constants->m_values.begin(), constants->m_values.end());
    }
    ASSERT_GT(identifiers.size(), 40u) << "the built-in and the shipped constants";

    std::set<std::string> seen;
    for (const std::string& identifier : identifiers) {
        EXPECT_TRUE(seen.insert(identifier).second) << identifier << " is defined twice";
        EXPECT_EQ(FindBuiltinFunction(identifier), nullptr) << identifier << " is a function name";
        EXPECT_LE(identifier.size(), 127u) << identifier;
    }
    // And each one reads back in a script as its own constant's value, as the browser shows it.
    for (size_t i = 0; i < identifiers.size(); ++i) {
        double value = panel.m_engine.EvalText(panel.m_constants + identifiers[i]);
        EXPECT_EQ(FormatG(value), values[i]) << identifiers[i];
    }
    EXPECT_TRUE(panel.m_recorder.m_boxes.empty());
}

// The help page that lists the shipped catalogue names every category and every unit or constant
// in it, so a category added to the file and left out of the page fails here.
TEST(ShippedCatalogue, TheHelpPageListsEveryCategoryAndUnit) {
    std::ifstream file(SCALVANE_SHIPPED_HELP_PAGE, std::ios::binary);
    ASSERT_TRUE(file) << SCALVANE_SHIPPED_HELP_PAGE;
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PanelHarness panel(SCALVANE_SHIPPED_CATALOGUE);
    panel.Create();
    ASSERT_GT(static_cast<size_t>(panel.m_table.Count()), kBuiltInCategoryCount);
    const Strings names = panel.Items(IDC_CATEGORY_LIST);
    ASSERT_EQ(names.size(), static_cast<size_t>(panel.m_table.Count()));
    for (size_t row = kBuiltInCategoryCount; row < names.size(); ++row) {
        EXPECT_NE(page.find("<td>" + names[row] + "</td>"), std::string::npos) << names[row];
        for (const std::string& item : panel.m_table.Row(row)->m_items) {
            EXPECT_NE(page.find(item), std::string::npos) << names[row] << ": " << item;
        }
    }
}

}  // namespace
