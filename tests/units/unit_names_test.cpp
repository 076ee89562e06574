// The names a person types for units, what they resolve to, and one-text requests, on the built-in
// catalogue with a small data file beside it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "panel_harness.h"
#include "units/catalogue_loader.h"
#include "units/unit_names.h"
#include "units/unit_request.h"
#include "units/unit_search.h"

namespace {

// A data file with a twin of the built-in Distance (same factors in other units), names that
// differ only by case, several units of one name with different sizes, and a formula twin.
constexpr const char* kData =
    "2;Road;m=1;km=1e3;mile=1609.344;inch=0.0254;\n"
    "2;Lab;mm=1e-3;Mm=1e6;mL=1;hp (mechanical)=745.7;hp (metric)=735.5;W=1;joules=1;\n"
    "3;Warmth;Celsius=1:#, 2:((#)-32)*5/9,;Fahrenheit=1:(#)*9/5+32, 2:#,;\n";

class UnitNamesTest : public ::testing::Test {
protected:
    UnitNamesTest() : m_file(kData) {
        m_loader.m_dataFilePath = m_file.Path();
        m_loader.Load(m_table, m_constants);
        m_names = UnitNames(m_table);
        m_names.AddNames(BuiltInNamesText());
        m_names.AddNames("# a comment\n*;mile;mi\nLab;W;watt;watts\nNo such;x;y\n");
    }
    // "Category: unit" per candidate.
    std::vector<std::string> Resolved(std::string_view text, int32_t category = -1) const {
        std::vector<std::string> lines;
        for (const UnitCandidate& c : m_names.Resolve(text, category))
            lines.push_back(m_table.Name(c.category) + ": " + m_table.Row(c.category)->m_items[static_cast<size_t>(c.position)]);
        return lines;
    }
    TempDataFile m_file;
    Engine m_engine;
    CategoryTable m_table{m_engine};
    CatalogueLoader m_loader{m_engine};
    std::string m_constants;
    UnitNames m_names;
};

TEST_F(UnitNamesTest, ResolvesOwnOtherAndFoldedNamesStrictestFirst) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* tag;
        const char* text;
        Lines units;
    } rows[] = {
        {"own_name_in_two_categories", "mile", {"Distance: mile", "Road: mile"}},
        {"names_text_wildcard", "mi", {"Distance: mile", "Road: mile"}},
        {"made_plural", "miles", {"Distance: mile", "Road: mile"}},
        {"made_singular", "joule", {"Energy: joules", "Lab: joules"}},
        {"case_apart_where_both_exist", "mm", {"Distance: mm", "Lab: mm"}},
        {"case_apart_upper", "Mm", {"Lab: Mm"}},
        {"case_decides_nothing", "ML", {"Lab: mL"}},
        {"folded_finds_both_when_neither_is_exact", "MM", {"Distance: mm", "Lab: mm", "Lab: Mm"}},
        {"symbol_folded", "f", {"Temperature: Fahrenheit", "Warmth: Fahrenheit"}},
        {"without_remark_names_each", "hp", {"Lab: hp (mechanical)", "Lab: hp (metric)"}},
        {"category_line", "watts", {"Lab: W"}},
        {"no_symbol_plural", "ms", {}},
        {"unknown", "furlong", {}},
    };
    // Looked through at first, then looked up in the names' order that FollowRenames makes: the
    // same answers, and for every name of the catalogue (and its capitals) in every category.
    std::vector<std::pair<std::string, int32_t>> every;
    for (size_t item = 0; item < m_names.Items().size(); ++item)
        for (std::string name : m_names.NamesOf(static_cast<int32_t>(item))) {
            every.push_back({name, -1});
            every.push_back({name, m_names.Items()[item].category});
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            every.push_back({name, -1});
        }
    std::vector<Lines> lookedThrough;
    for (const auto& [text, category] : every) lookedThrough.push_back(Resolved(text, category));
    for (const bool ordered : {false, true}) {
        if (ordered) m_names.FollowRenames();
        for (const auto& row : rows) EXPECT_EQ(Resolved(row.text), row.units) << row.tag << (ordered ? ", ordered" : "");
        // Within one category, as the command's CATEGORY form asks.
        EXPECT_EQ(Resolved("hp", m_table.Find("Lab")), (Lines{"Lab: hp (mechanical)", "Lab: hp (metric)"}));
        EXPECT_EQ(Resolved("mile", m_table.Find("Lab")), Lines{});
    }
    for (size_t i = 0; i < every.size(); ++i)
        ASSERT_EQ(Resolved(every[i].first, every[i].second), lookedThrough[i]) << every[i].first << " in " << every[i].second;
}

TEST_F(UnitNamesTest, PairsPreferTheStrictestMatchOfBothSides) {
    // "mm" to "km": own names in Distance; Lab holds no km.
    const auto mm = m_names.ResolvePair("mm", "km");
    ASSERT_EQ(mm.size(), 1u);
    EXPECT_EQ(m_table.Name(mm[0].category), "Distance");
    // "mi" to "m": Distance's m is "m" too, so both twins count.
    EXPECT_EQ(m_names.ResolvePair("mi", "m").size(), 2u);
    // Where one side matches by its own name in one category and by another name elsewhere, the
    // own name wins: "joules" is Lab's and Energy's own name, "erg" only Energy's.
    const auto energy = m_names.ResolvePair("joules", "erg");
    ASSERT_EQ(energy.size(), 1u);
    EXPECT_EQ(m_table.Name(energy[0].category), "Energy");
    EXPECT_TRUE(m_names.ResolvePair("mile", "Celsius").empty());
}

TEST(RequestReader, SplitsValueFromAndTo) {
    const struct {
        const char* text;
        std::vector<std::vector<std::string>> readings;  // value, from, to
    } rows[] = {
        {"5 miles to km", {{"5", "miles", "km"}}},
        {"3/4 cup in mL", {{"3/4", "cup", "mL"}}},
        {"-40 F to C", {{"-40", "F", "C"}}},
        {"1e3 m to km", {{"1e3", "m", "km"}}},
        {"(1+2)*3 kg to lb", {{"(1+2)*3", "kg", "lb"}}},
        {"2.5m TO ft", {{"2.5", "m", "ft"}}},
        {"cup to ml", {{"", "cup", "ml"}}},
        {"5 in to cm", {{"5", "in", "cm"}}},
        {"12 in in cm", {{"12", "in", "cm"}}},
        {"fl oz in cups to mL", {{"", "fl oz", "cups to mL"}, {"", "fl oz in cups", "mL"}}},
        {"e to m", {{"", "e", "m"}}},
        {"miles", {}},
        {"5 miles to", {}},
        {"to km", {}},
    };
    for (const auto& row : rows) {
        std::vector<std::vector<std::string>> got;
        for (const RequestReading& r : ReadRequest(row.text)) got.push_back({r.value, r.from, r.to});
        EXPECT_EQ(got, row.readings) << row.text;
    }
}

TEST_F(UnitNamesTest, AnswersTwinsOnceAndOffersUnitsThatDiffer) {
    // Distance and Road hold mile and km with factors in other units: one answer, Distance's.
    const RequestAnswer twins = AnswerRequest(m_engine, m_table, m_names, "5 mi to km");
    ASSERT_EQ(twins.kind, RequestAnswer::Kind::Answered);
    EXPECT_EQ(m_table.Name(twins.candidates.front().pair.category), "Distance");
    EXPECT_EQ(twins.candidates.front().conversion.text, "8.04672");
    EXPECT_EQ(twins.candidates.size(), 2u);
    // Formula twins agree too.
    const RequestAnswer warm = AnswerRequest(m_engine, m_table, m_names, "-40 F to C");
    ASSERT_EQ(warm.kind, RequestAnswer::Kind::Answered);
    EXPECT_EQ(warm.candidates.front().conversion.text, "-40");
    // Units of one name that differ: both, each with its own result; none chosen.
    const RequestAnswer hp = AnswerRequest(m_engine, m_table, m_names, "2 hp to W");
    ASSERT_EQ(hp.kind, RequestAnswer::Kind::Ambiguous);
    ASSERT_EQ(hp.candidates.size(), 2u);
    EXPECT_EQ(hp.candidates[0].conversion.text, "1491.4");
    EXPECT_EQ(hp.candidates[1].conversion.text, "1471");
    // An expression value is evaluated first, so a formula does not bind with its operators.
    const RequestAnswer sum = AnswerRequest(m_engine, m_table, m_names, "1+1 C to F");
    ASSERT_EQ(sum.kind, RequestAnswer::Kind::Answered);
    EXPECT_EQ(sum.candidates.front().conversion.text, "35.6");
    // No value is 1; nothing known is Unknown, with the reading for the message.
    EXPECT_EQ(AnswerRequest(m_engine, m_table, m_names, "km to m").candidates.front().conversion.text, "1000");
    const RequestAnswer none = AnswerRequest(m_engine, m_table, m_names, "3 xyz to km");
    EXPECT_EQ(none.kind, RequestAnswer::Kind::Unknown);
    EXPECT_EQ(none.reading.from, "xyz");
}

TEST_F(UnitNamesTest, FindsOtherNamesWholeOrByTheirBeginningAndEachItemOnce) {
    auto found = [&](std::string_view text) {
        std::vector<std::string> lines;
        for (const FoundItem& f : m_names.Find(text))
            lines.push_back(m_table.Name(m_names.Items()[static_cast<size_t>(f.item)].category) + ": " +
                            m_names.OwnName(f.item));
        return lines;
    };
    const std::vector<std::string> mi = found("mi");
    ASSERT_GE(mi.size(), 2u);
    EXPECT_EQ(mi[0], "Distance: mile");  // equal to another name: first, once
    EXPECT_EQ(mi[1], "Road: mile");
    EXPECT_EQ(std::count(mi.begin(), mi.end(), "Distance: mile"), 1);
    // "att" is inside "watt", another name of W: not found by it.
    EXPECT_TRUE(found("att").empty());
    EXPECT_EQ(found("wat"), std::vector<std::string>{"Lab: W"});
    // A unit renamed in the table is found by its present name once the names follow it.
    m_table.Row(m_table.Find("Lab"))->m_items[2] = "millilitre";
    m_names.FollowRenames();
    EXPECT_EQ(found("millil"), std::vector<std::string>{"Lab: millilitre"});
    EXPECT_FALSE(m_names.Nearest("mlie", 3).empty());
    EXPECT_EQ(m_names.Nearest("mlie", 3)[0], "mile");
}

// Searches remember the names that held a recent text and look through those alone for a text
// that holds it: whatever came before, each answer is a fresh search's, also after names are added
// or a unit renamed between two searches.
TEST_F(UnitNamesTest, SearchesAnswerAsIfFreshWhateverCameBefore) {
    auto same = [](const std::vector<FoundItem>& a, const std::vector<FoundItem>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].item != b[i].item || a[i].group != b[i].group || a[i].name != b[i].name) return false;
        return true;
    };
    auto fresh = [&](std::string_view text) {
        UnitNames names(m_table);
        names.AddNames(BuiltInNamesText());
        names.AddNames("# a comment\n*;mile;mi\nLab;W;watt;watts\nNo such;x;y\n");
        names.AddNames("Road;inch;milli inch\n");
        return names.Find(text);
    };
    // Typed on, typed at the front, one letter taken back, and texts that hold no earlier one.
    const char* typed[] = {"m", "mi", "mil", "mile", "miles", "smile", "mil", "i", "in", "inch", "l", "ml", "mL"};
    for (const char* text : typed) m_names.Find(text);
    m_names.AddNames("Road;inch;milli inch\n");  // met by "mi", searched before it was added
    for (const char* text : typed) EXPECT_TRUE(same(m_names.Find(text), fresh(text))) << text;
    m_table.Row(m_table.Find("Lab"))->m_items[0] = "milestone";
    m_names.FollowRenames();
    bool renamed = false;
    for (const FoundItem& f : m_names.Find("miles")) renamed = renamed || m_names.OwnName(f.item) == "milestone";
    EXPECT_TRUE(renamed);
    // The first rows of a search, and the count of all.
    std::vector<FoundItem> first{{7, 2, 1}};
    size_t total = 99;
    for (const size_t limit : {size_t{0}, size_t{1}, size_t{3}, size_t{1000}}) {
        const std::vector<FoundItem> all = m_names.Find("m");
        m_names.FindFirst("m", limit, first, total);
        EXPECT_EQ(total, all.size());
        ASSERT_EQ(first.size(), std::min(limit, all.size()));
        EXPECT_TRUE(same(first, std::vector<FoundItem>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(first.size()))));
    }
    m_names.FindFirst("", 10, first, total);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(total, 0u);
}

// Every search against the plain rule, name by name: an item is found by an own name that holds
// the text or another name that is it or begins with it, in the group of its best name (equal,
// beginning, inside), groups in that order and items in catalogue order within each. Texts of one
// letter, of more letters than the bit sets are asked for, of letters no name holds, in capitals,
// and each typed after the others.
TEST_F(UnitNamesTest, SearchesFindWhatLookingThroughEveryNameFinds) {
    auto plain = [&](std::string_view text) {
        const std::string key = SearchKey(text);
        std::vector<FoundItem> groups[3];
        for (size_t item = 0; item < m_names.Items().size(); ++item) {
            const std::vector<std::string> names = m_names.NamesOf(static_cast<int32_t>(item));
            int best = 3, which = 0;
            for (size_t n = 0; n < names.size(); ++n) {
                const std::string folded = SearchKey(names[n]);
                const size_t at = folded.find(key);
                const int group = at == std::string::npos ? 3 : at > 0 ? 2 : folded.size() == key.size() ? 0 : 1;
                if ((n == 0 || group < 2) && group < best) {
                    best = group;
                    which = static_cast<int>(n);
                }
            }
            if (best < 3) groups[best].push_back({static_cast<int32_t>(item), static_cast<uint8_t>(best), which});
        }
        std::vector<FoundItem> all;
        for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
        return all;
    };
    const char* texts[] = {"m", "M", "e", "mi", "mil", "mile", "miles", "metre", "cm^", "degree", "light-year",
                           "k", "z", "zq", "\xc2\xb5", "hp (", "nautical mile", "t", "to", "m", "x"};
    for (const char* text : texts) {
        const std::vector<FoundItem> expected = plain(text);
        const std::vector<FoundItem> got = m_names.Find(text);
        ASSERT_EQ(got.size(), expected.size()) << text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].item, expected[i].item) << text << " row " << i;
            EXPECT_EQ(got[i].group, expected[i].group) << text << " row " << i;
            EXPECT_EQ(got[i].name, expected[i].name) << text << " row " << i;
        }
    }
}

TEST_F(UnitNamesTest, ANamesFileBesideTheDataFileAddsNames) {
    EXPECT_EQ(NamesFileBeside("/x/Scalvane.Dat"), "/x/Scalvane.Names");
    EXPECT_EQ(NamesFileBeside("/x.d/mine"), "/x.d/mine.Names");
    EXPECT_EQ(NamesFileBeside(""), "");
    const std::string beside = NamesFileBeside(m_file.Path());
    std::ofstream(beside) << "Road;inch;thumb\n";
    const UnitNames loaded = LoadUnitNames(m_table, m_file.Path());
    std::filesystem::remove(beside);
    const auto thumb = loaded.Resolve("thumb");
    ASSERT_EQ(thumb.size(), 1u);
    EXPECT_EQ(m_table.Name(thumb[0].category), "Road");
    // The built-in names text comes with it.
    EXPECT_EQ(loaded.Resolve("°F").size(), 2u);  // Temperature and Warmth
}

}  // namespace
