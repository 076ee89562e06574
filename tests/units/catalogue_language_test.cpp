// The catalogue in the desktop's language: the names of the built-in and the shipped catalogue
// are shown translated, symbols stay, the expression language's identifiers stay English, and the
// names of a user's own data file and of what the user typed are shown as written. German stands
// for every language; the catalogues' completeness is checked apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "resources/translation/translate.h"
#include "tests/units/panel_harness.h"
#include "units/unit_names.h"
#include "units/unit_request.h"
#include "units/unit_search.h"

namespace {

using Strings = std::vector<std::string>;

class GermanCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("LANGUAGE", "de", 1);
        StartTranslation(SCALVANE_BUILD_LOCALE_DIR, TextEncoding::Utf8);
    }
};

TEST_F(GermanCatalogue, PanelShowsTranslatedNamesWithSymbolsAndIdentifiersKept) {
    PanelHarness panel;
    panel.Create();
    EXPECT_EQ(panel.Items(IDC_CATEGORY_LIST), (Strings{"Konstanten", "Entfernung", "Fläche", "Temperatur", "Masse",
                                                       "Geschwindigkeit", "Energie", "Kraft", "Druck", "Winkel"}));
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT),
              (Strings{"Mathematisch", "Universell", "Elektromagnetisch", "Atomar", "Computer"}));
    panel.PickFrom("Universell");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT)[0], "c (Lichtgeschwindigkeit)");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "2.99792e+008");
    // The constants keep the identifiers their catalogue names give, in every language.
    EXPECT_NE(panel.m_constants.find("\r\nc_Speed_of_Light="), std::string::npos);
    EXPECT_EQ(panel.m_constants.find("Lichtgeschwindigkeit"), std::string::npos);

    panel.PickCategory("Entfernung");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT), (Strings{"mm", "cm", "m", "km", "Zoll", "Fuß", "Yard", "Meile"}));
    EXPECT_EQ(panel.Text(IDC_FROM_UNIT), "Zoll");  // the default unit, whatever its name
    panel.PickFrom("Meile");
    panel.PickTo("km");
    panel.TypeOver(IDC_FROM_VALUE, "5");
    EXPECT_EQ(panel.Text(IDC_TO_VALUE), "8.04672");
    panel.PickCategory("Temperatur");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT), (Strings{"Celsius", "Fahrenheit", "Kelvin"}));
}

// Only the shipped catalogue's names are translated: the same text as a file of the user's own
// is shown as written, even where its names are the catalogue's own.
TEST_F(GermanCatalogue, DataFileNamesAreTranslatedOnlyForTheShippedCatalogue) {
    TempDataFile file("2;Distance;*mile=1;foot=2\n");
    const struct {
        const char* tag;
        std::string dataFile, shipped;
        Strings lastCategories, units;
    } rows[] = {
        {"own_file", file.Path(), "/nonexistent/share/scalvane/Scalvane.Dat", {"Winkel", "Distance"}, {"mile", "foot"}},
        {"named_as_shipped", file.Path(), file.Path(), {"Winkel", "Entfernung"}, {"Meile", "Fuß"}},
    };
    for (const auto& row : rows) {
        PanelHarness panel(row.dataFile);
        panel.m_panel.Loader().m_shippedDataFile = row.shipped;
        panel.Create();
        const Strings list = panel.Items(IDC_CATEGORY_LIST);
        ASSERT_EQ(list.size(), 11u) << row.tag;
        EXPECT_EQ(Strings(list.end() - 2, list.end()), row.lastCategories) << row.tag;
        panel.m_host.UserPick(IDC_CATEGORY_LIST, 10);
        EXPECT_EQ(panel.Items(IDC_FROM_UNIT), row.units) << row.tag;
    }

    PanelHarness shipped(SCALVANE_SHIPPED_CATALOGUE);
    shipped.m_panel.Loader().m_shippedDataFile = SCALVANE_SHIPPED_CATALOGUE;
    shipped.Create();
    shipped.PickCategory("Länge (vollständig)");
    EXPECT_EQ(shipped.Items(IDC_FROM_UNIT)[14], "Parsec");
    EXPECT_EQ(shipped.Items(IDC_FROM_UNIT)[1], "µm");
}

// What the user types over a translated name is shown as typed from then on, even when it is
// a catalogue name that has a translation; typing the shown name again changes nothing.
TEST_F(GermanCatalogue, TypedNamesAreShownAsTyped) {
    PanelHarness panel;
    panel.Create();
    panel.m_host.UserReplaceText(IDC_FROM_UNIT, "Mathematisch");
    EXPECT_EQ(panel.Constants()->m_headings[0], "Mathematical");
    panel.m_host.UserReplaceText(IDC_FROM_UNIT, "Universal");
    panel.m_host.UserReplaceText(IDC_TO_UNIT, "mile");

    panel.PickCategory("Entfernung");
    panel.PickFrom("Meile");
    panel.m_host.UserReplaceText(IDC_FROM_UNIT, "foot");
    panel.PickCategory("Masse");
    panel.PickCategory("Entfernung");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT), (Strings{"mm", "cm", "m", "km", "Zoll", "Fuß", "Yard", "foot"}));

    panel.PickCategory("Konstanten");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT)[0], "Universal");
    EXPECT_EQ(panel.Items(IDC_FROM_UNIT)[1], "Universell");
    EXPECT_EQ(panel.Items(IDC_TO_UNIT)[0], "mile");
}

// The find box's search and the names layer take the language's names beside the catalogue's
// own, and its words for "to"; a user's own file gets none of them.
TEST_F(GermanCatalogue, TranslatedNamesAndWordsAreFound) {
    TempDataFile own("2;Strecke;*mile=1;km=0.621371\n");
    PanelHarness panel(own.Path());
    panel.m_panel.Loader().m_shippedDataFile = "/nonexistent/share/scalvane/Scalvane.Dat";
    panel.Create();
    const CategoryTable& table = panel.m_table;
    const int32_t distance = 1, strecke = 10;

    const struct {
        const char* text;
        std::vector<int32_t> categories;  // of the pairs found, in order
    } pairs[] = {
        {"Meilen in km", {distance}}, {"Meile nach km", {distance}}, {"mile to km", {distance, strecke}},
        {"fuss in Zoll", {distance}},
    };
    for (const auto& row : pairs) {
        std::vector<int32_t> found;
        for (const UnitPair& pair : FindUnitPair(table, row.text)) found.push_back(pair.category);
        EXPECT_EQ(found, row.categories) << row.text;
    }
    const std::vector<UnitMatch> feet = FindUnits(table, "fuss");
    ASSERT_FALSE(feet.empty());
    EXPECT_EQ(ShownMatchName(table, feet.front()), "Fuß");

    const UnitNames names = LoadUnitNames(table, own.Path());
    const std::vector<UnitPairCandidate> resolved = names.ResolvePair("Meilen", "km");
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].category, distance);
    EXPECT_EQ(resolved[0].from, 7);
    EXPECT_TRUE(names.Resolve("Meile", strecke).empty());  // the user's own "mile" stays English
    const std::vector<RequestReading> readings = ReadRequest("5 Meilen nach km");
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings[0].word, "nach");
}

}  // namespace
