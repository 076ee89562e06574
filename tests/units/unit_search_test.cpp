// The search over every name of the catalogue, on the built-in catalogue and a small data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "panel_harness.h"
#include "units/catalogue_loader.h"
#include "units/unit_search.h"

namespace {

// "Category: name" per match, as the command line prints them.
std::vector<std::string> Found(const CategoryTable& table, std::string_view text) {
    std::vector<std::string> lines;
    for (const UnitMatch& m : FindUnits(table, text)) lines.push_back(table.Name(m.category) + ": " + m.name);
    return lines;
}

class UnitSearch : public ::testing::Test {
protected:
    UnitSearch() : m_file("2;Tiny;*\xC2\xB5m=1e-6;mm=1e-3;Mile=1609.344;inch (short)=0.02;Cal (food)=7;\n") {
        m_loader.m_dataFilePath = m_file.Path();
        m_loader.Load(m_table, m_constants);
    }
    TempDataFile m_file;
    Engine m_engine;
    CategoryTable m_table{m_engine};
    CatalogueLoader m_loader{m_engine};
    std::string m_constants;
};

TEST_F(UnitSearch, FindsEqualNamesFirstThenBeginningsThenTheRest) {
    const struct {
        const char* tag;
        const char* text;
        std::vector<std::string> first;  // the first matches, in order
        size_t count;
    } rows[] = {
        {"equal_before_beginning", "mile", {"Distance: mile", "Tiny: Mile"}, 2},
        {"any_case", "MILE", {"Distance: mile", "Tiny: Mile"}, 2},
        {"u_finds_micro", "um", {"Tiny: \xC2\xB5m", "Constants: u0 (Permeability of Vacuum)"}, 3},
        {"micro_finds_u", "\xC2\xB5m", {"Tiny: \xC2\xB5m", "Constants: u0 (Permeability of Vacuum)"}, 3},
        {"constants_by_name", "Speed of Light", {"Constants: c (Speed of Light)"}, 1},
        {"nothing", "zzz", {}, 0},
        {"empty_text", "", {}, 0},
    };
    for (const auto& row : rows) {
        const std::vector<std::string> found = Found(m_table, row.text);
        EXPECT_EQ(found.size(), row.count) << row.tag;
        for (size_t i = 0; i < row.first.size() && i < found.size(); ++i) EXPECT_EQ(found[i], row.first[i]) << row.tag;
    }
    // A constant's match says where it stands: its heading and its line there.
    const std::vector<UnitMatch> light = FindUnits(m_table, "Speed of Light");
    ASSERT_EQ(light.size(), 1u);
    EXPECT_TRUE(light[0].constant);
    const auto* constants = static_cast<const ConstantCategory*>(m_table.Row(light[0].category));
    EXPECT_EQ(constants->ConstantNames(light[0].heading)[static_cast<size_t>(light[0].position)], light[0].name);
}

TEST_F(UnitSearch, PairsNameTheCategoriesThatHoldBothUnits) {
    auto pairs = [&](std::string_view text) {
        std::vector<std::string> lines;
        for (const UnitPair& p : FindUnitPair(m_table, text))
            lines.push_back(m_table.Name(p.category) + " " + m_table.Row(p.category)->m_items[static_cast<size_t>(p.from)] +
                            ">" + m_table.Row(p.category)->m_items[static_cast<size_t>(p.to)]);
        return lines;
    };
    EXPECT_EQ(pairs("mile to km"), (std::vector<std::string>{"Distance mile>km"}));
    EXPECT_EQ(pairs("Celsius in Fahrenheit"), (std::vector<std::string>{"Temperature Celsius>Fahrenheit"}));
    // Exact names first; only when none hold both are the names compared in any case.
    EXPECT_EQ(pairs("Mile to mm"), (std::vector<std::string>{"Tiny Mile>mm"}));
    EXPECT_EQ(pairs("MILE to KM"), (std::vector<std::string>{"Distance mile>km"}));
    EXPECT_EQ(pairs("um to mm"), (std::vector<std::string>{"Tiny \xC2\xB5m>mm"}));
    // A unit's closing remark in brackets may be left off, when no name matches whole.
    EXPECT_EQ(pairs("inch to Cal"), (std::vector<std::string>{"Tiny inch (short)>Cal (food)"}));
    EXPECT_TRUE(pairs("mile to Celsius").empty());
    EXPECT_TRUE(pairs("mile").empty());
    // Two categories that hold both are both named.
    EXPECT_EQ(CategoriesHolding(m_table, "mm", "mile").size(), 1u);
    EXPECT_EQ(CategoriesHolding(m_table, "mm", "Mile").size(), 1u);
}

}  // namespace
