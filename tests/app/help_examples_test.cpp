// Every example that the help pages state is run here through the real dialog on the in-memory
// host, so an edited example is tested and the help cannot drift from the program.
//
// The help sources mark an example with data-example on the element that holds its input, and
// the result that the page states with data-result on a later element (data-message for a box
// the example shows). The tools:
//   data-example="eval"     the input is a script, evaluated with the Evaluate button
//   data-example="convert"  the input is a value typed under data-from in data-category,
//                           converted to data-to
//   data-example="keys"     the input is keypad keys by their labels, blank-separated
//   data-example="type"     the input is typed into the calculator display
// data-mode ("Signed Hex", ...) picks the calculator's number mode first.
// Each language's pages (resources/help/<language>/) run under that language, so that their
// category, unit and mode names and their messages are the translated ones the window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "engine/number_format.h"
#include "platform/memory_host.h"
#include "resources/templates/window_tables.h"
#include "resources/translation/translate.h"

namespace {

struct HelpExample {
    std::string where;  // page and position, for the failure message
    std::string tool;
    std::string input;
    std::string category, from, to, mode;
    std::vector<std::string> results;
    std::vector<std::string> messages;
};

std::string Attribute(const std::string& attributes, const std::string& name) {
    std::smatch m;
    std::regex pattern("\\b" + name + "\\s*=\\s*\"([^\"]*)\"");
    return std::regex_search(attributes, m, pattern) ? m[1].str() : std::string();
}

bool HasAttribute(const std::string& attributes, const std::string& name) {
    return std::regex_search(attributes, std::regex("(^|\\s)" + name + "(\\s|=|$)"));
}

// The text a reader sees: inner tags dropped, the entities the pages use decoded.
std::string PlainText(std::string html) {
    html = std::regex_replace(html, std::regex("<[^>]*>"), "");
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [entity, text] : kEntities) {
        for (size_t at = html.find(entity); at != std::string::npos; at = html.find(entity, at + 1))
            html.replace(at, std::string_view(entity).size(), text);
    }
    return html;
}

std::vector<HelpExample> ReadExamples(const std::filesystem::path& page) {
    std::ifstream in(page, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string html = buffer.str();

    std::vector<HelpExample> examples;
    // Marked elements hold no element of their own name, so the first closing tag ends them.
    static const std::regex kMarked("<(\\w+)([^>]*\\bdata-(?:example|result|message)\\b[^>]*)>([\\s\\S]*?)</\\1>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kMarked); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[2].str();
        const std::string text = PlainText((*it)[3].str());
        const auto line = std::count(html.begin(), html.begin() + it->position(), '\n') + 1;
        std::string where = page.filename().string() + ":" + std::to_string(line);
        if (HasAttribute(attributes, "data-example")) {
            HelpExample e;
            e.where = where;
            e.tool = Attribute(attributes, "data-example");
            e.input = text;
            e.category = Attribute(attributes, "data-category");
            e.from = Attribute(attributes, "data-from");
            e.to = Attribute(attributes, "data-to");
            e.mode = Attribute(attributes, "data-mode");
            examples.push_back(std::move(e));
        } else if (examples.empty()) {
            ADD_FAILURE() << where << ": a stated result before any example";
        } else if (HasAttribute(attributes, "data-result")) {
            examples.back().results.push_back(text);
        } else {
            examples.back().messages.push_back(text);
        }
    }
    return examples;
}

// The examples of the pages in folder (the English pages, or a language's).
std::vector<HelpExample> AllExamples(const std::filesystem::path& folder) {
    std::vector<HelpExample> all;
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".html") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    for (const auto& page : pages) {
        std::vector<HelpExample> found = ReadExamples(page);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

// A stated number matches what the program shows when both read as the same six-digit text, so
// the help may write 1e100 where the program shows 1e+100. Anything else must match exactly.
bool SameResult(const std::string& stated, const std::string& shown, bool decimal) {
    if (stated == shown) return true;
    if (!decimal) return false;
    char* end = nullptr;
    double value = std::strtod(stated.c_str(), &end);
    return !stated.empty() && *end == '\0' && FormatG(value) == shown;
}

// One fresh dialog per example, as a user starting the program would have.
class ExampleRunner {
public:
    ExampleRunner() {
        m_dialog = std::make_unique<MainDialog>(m_host, m_engine.Get());
        m_host.SetEvents(m_dialog.get());
        m_host.Create();
        m_host.ClearRecords();
    }
    ~ExampleRunner() { m_host.Destroy(); }

    // What the example shows: its result text, or an empty text with a failure recorded.
    std::string Run(const HelpExample& e) {
        if (e.tool == "eval") {
            m_host.UserReplaceText(IDC_EXPRESSION, e.input);
            m_host.UserClick(IDC_EVALUATE);
            return m_host.Text(IDC_RESULT);
        }
        if (e.tool == "convert") {
            if (!Pick(IDC_CATEGORY_LIST, e.category) || !Pick(IDC_FROM_UNIT, e.from) || !Pick(IDC_TO_UNIT, e.to)) return {};
            m_host.SelectText(IDC_FROM_VALUE, 0, -1);
            m_host.UserType(IDC_FROM_VALUE, e.input);
            return m_host.Text(IDC_TO_VALUE);
        }
        if (e.tool == "keys" || e.tool == "type") {
            if (!e.mode.empty()) {
                int radio = IdOf(e.mode);
                if (radio == 0) return {};
                m_host.UserClick(radio);
            }
            if (e.tool == "type") {
                m_host.SelectText(IDC_DISPLAY, 0, -1);
                m_host.UserType(IDC_DISPLAY, e.input);
            } else {
                std::istringstream keys(e.input);
                for (std::string key; keys >> key;) {
                    int id = IdOf(key);
                    if (id == 0) return {};
                    m_host.UserClick(id);
                }
            }
            return m_host.Text(IDC_DISPLAY);
        }
        ADD_FAILURE() << e.where << ": no tool called '" << e.tool << "'";
        return {};
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : m_host.Messages()) texts.push_back(m.text);
        return texts;
    }

private:

    // The visible, enabled button or radio whose label is `label` now (the function keys
    // change their labels with the mode).
    int IdOf(const std::string& label) {
        const DialogTemplate* dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
        for (const ControlTemplate& t : dialog->controls) {
            if (t.id == IDC_STATIC) continue;
            if (t.kind != ControlKind::PushButton && t.kind != ControlKind::RadioButton) continue;
            const MemoryHost::Control& c = m_host.GetControl(t.id);
            if (c.text == label && c.visible && c.enabled) return t.id;
        }
        ADD_FAILURE() << "no key labelled '" << label << "'";
        return 0;
    }

    bool Pick(int id, const std::string& line) {
        const std::vector<std::string>& items = m_host.GetControl(id).items;
        auto it = std::find(items.begin(), items.end(), line);
        if (it == items.end()) {
            ADD_FAILURE() << "no line '" << line << "' in control " << id;
            return false;
        }
        m_host.UserPick(id, static_cast<int>(it - items.begin()));
        return true;
    }

    MemoryHost m_host;
    DialogEngine m_engine{m_host, std::cerr};
    std::unique_ptr<MainDialog> m_dialog;
};

// "" for the English pages, which run untranslated.
class HelpExamplesTest : public ::testing::TestWithParam<std::string> {};

TEST_P(HelpExamplesTest, EveryStatedResultIsWhatTheProgramShows) {
    const std::string language = GetParam();
    std::filesystem::path folder = SCALVANE_HELP_SOURCE_DIR;
    if (!language.empty()) {
        folder /= language;
        ::setenv("LANGUAGE", language.c_str(), 1);
        StartTranslation(SCALVANE_BUILD_LOCALE_DIR, TextEncoding::Utf8);
        ASSERT_EQ(MessageLanguages(), std::vector<std::string>{language}) << "the language is not spoken";
    }
    const std::vector<HelpExample> examples = AllExamples(folder);
    // The pages mark examples of every tool; finding none means the marks were lost.
    for (const char* tool : {"eval", "convert", "keys", "type"}) {
        EXPECT_TRUE(std::any_of(examples.begin(), examples.end(), [&](const HelpExample& e) { return e.tool == tool; }))
            << "no marked example of " << tool;
    }
    for (const HelpExample& e : examples) {
        SCOPED_TRACE(e.where + ": " + e.tool + " '" + e.input + "'");
        ASSERT_EQ(e.results.size(), 1u) << "an example states exactly one result";
        ExampleRunner runner;
        std::string shown = runner.Run(e);
        bool decimal = e.tool == "eval" || e.tool == "convert" || e.mode.empty() || e.mode == "Decimal";
        EXPECT_TRUE(SameResult(e.results[0], shown, decimal))
            << "the help states " << e.results[0] << ", the program shows " << shown;
        std::vector<std::string> boxes = runner.Messages();
        for (const std::string& message : e.messages) {
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                                    [&](const std::string& box) { return box.find(message) != std::string::npos; }))
                << "the help states the message '" << message << "'";
        }
        if (e.messages.empty()) {
            EXPECT_TRUE(boxes.empty()) << "the example shows a box the help does not mention: " << boxes.front();
        }
    }
}

// Every language that has its help pages.
std::vector<std::string> HelpLanguages() {
    std::vector<std::string> languages{""};
    for (const auto& entry : std::filesystem::directory_iterator(SCALVANE_HELP_SOURCE_DIR))
        if (entry.is_directory()) languages.push_back(entry.path().filename().string());
    std::sort(languages.begin() + 1, languages.end());
    return languages;
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpExamplesTest, ::testing::ValuesIn(HelpLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.empty() ? std::string("en") : info.param;
                         });

}  // namespace
