// The port contract on the in-memory host, and what only this host offers: records of boxes,
// beeps and help calls, and the window's end.
#include "tests/platform/port_contract.h"

namespace {

// Runs the shared port suite on the in-memory host through a harness that forwards user actions to
// it, then adds tests that drive a MemoryHost directly. The factory makes a new harness on each
// call, so controls and settings start afresh for each suite test. The direct tests read back what
// the host records, such as messages and beeps, and two of them never call Create.
class MemoryHarness : public PortHarness {
public:
    DialogPort& Port() override { return m_host; }
    void Create(DialogEvents& events) override {
        // Attached before Create, because the init hook runs while the window is built and needs
        // its receiver by then.
        m_host.SetEvents(&events);
        m_host.Create();
    }
    void UserType(int id, std::string_view text) override { m_host.UserType(id, text); }
    void UserPaste(int id, std::string_view text) override { m_host.UserPaste(id, text); }
    void UserPick(int id, int index) override { m_host.UserPick(id, index); }
    void UserClick(int id) override { m_host.UserClick(id); }
    void UserPressKey(Key key, int focus) override { m_host.UserPressKey(key, focus); }
    void UserPressChar(char key, bool control, int focus) override { m_host.UserPressChar(key, control, focus); }
    int Focus() override { return m_host.Focus(); }

private:
    MemoryHost m_host;
};

}  // namespace

// The last argument ends each test's name with the factory's name, here "/memory", so GoogleTest
// needs that name to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MemoryHost, PortContract,
                         ::testing::Values(PortHarnessFactory{"memory", [] { return std::make_unique<MemoryHarness>(); }}),
                         [](const auto& info) { return info.param.name; });

TEST(MemoryHost, BuildsEveryTemplateControlWithItsStartState) {
    // Without Create: texts and visibility must come from the template on construction alone.
    MemoryHost host;
    EXPECT_EQ(host.Text(IDC_MODE_DECIMAL), "Decimal");
    EXPECT_EQ(host.Text(IDC_GROUP_MISC), "Misc.");
    EXPECT_TRUE(host.IsVisible(IDC_KEY_HYPERBOLIC));
    EXPECT_FALSE(host.IsVisible(IDC_KEY_HEX_C));
    EXPECT_EQ(host.Text(IDC_FROM_VALUE), "");
    MemoryHost about(FindDialogTemplate(IDD_ABOUTBOX));
    EXPECT_EQ(about.Text(1), "OK");
}

TEST(MemoryHost, RecordsBoxesBeepsHelpAndEnd) {
    MemoryHost host;
    host.ShowWarning("owned");
    host.ShowPlainMessage(" parse tree build failed ", "Scalvane");
    host.Beep(BeepKind::Stop);
    host.OpenHelp("/x/scalvane.chm");
    host.Finish(2);
    // Fatal on failure, since the lines below index both entries.
    ASSERT_EQ(host.Messages().size(), 2u);
    // ShowWarning is given no caption, so this one is the host's own.
    EXPECT_EQ(host.Messages()[0].caption, "scalvane");
    EXPECT_FALSE(host.Messages()[0].plain);
    EXPECT_EQ(host.Messages()[1].text, " parse tree build failed ");
    EXPECT_TRUE(host.Messages()[1].plain);
    EXPECT_EQ(host.Beeps(), std::vector<BeepKind>{BeepKind::Stop});
    EXPECT_EQ(host.HelpCalls(), 1);
    EXPECT_EQ(host.LastHelpFile(), "/x/scalvane.chm");
    EXPECT_TRUE(host.Ended());
    EXPECT_EQ(host.EndResult(), 2);
}

TEST(MemoryHost, PasteIsOneChangeAndEnterInTheDisplayIsCrLf) {
    MemoryHost host;
    RecordingEvents events(&host);
    host.SetEvents(&events);
    host.Create();
    // Drops what Create logged, so the comparison starts at the paste.
    events.log.clear();
    host.UserReplaceText(IDC_DISPLAY, "5+3");
    host.UserType(IDC_DISPLAY, "\r=");
    // The paste is one entry for three characters; the typed "\r" becomes two bytes in one entry,
    // and "=" is the third.
    EXPECT_EQ(events.log, (Log{"1100 TextChanged [5+3]", "1100 TextChanged [5+3\r\n]", "1100 TextChanged [5+3\r\n=]"}));
}

TEST(MemoryHost, TabWalksTheTemplateOrderSkippingHiddenAndDisabled) {
    MemoryHost host;
    host.Create();
    EXPECT_EQ(host.Focus(), IDC_DISPLAY);
    host.UserPressKey(Key::Tab);
    EXPECT_EQ(host.Focus(), IDC_MODE_DECIMAL);
    host.SetFocus(IDC_HELP);  // Help, the last control before the frames
    host.UserPressKey(Key::Tab);
    EXPECT_EQ(host.Focus(), IDC_KEY_MEMORY_STORE);  // skips the frames, hidden 1102 and disabled 1101
}
