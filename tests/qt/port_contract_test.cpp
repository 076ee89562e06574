// The port contract on the Qt host, driven through real input events on the offscreen window.
#include "tests/platform/port_contract.h"

#include <QSettings>

#include "app/qt/qt_host.h"
#include "tests/qt/qt_user.h"

namespace {

// Lets the shared contract tests run against a QtHost: port calls go straight to the host, while
// the User methods go through a QtUser bound to that same host, so both act on one window.
class QtHarness : public PortHarness {
public:
    QtHarness() : m_host(nullptr, QStringLiteral("scalvane-contract")), m_user(m_host) {
        // Settings outlive the process, so values stored under this name by an earlier test or run
        // would otherwise leak in.
        QSettings(kOrganizationName, QStringLiteral("scalvane-contract")).clear();
        // Swallows messages; a modal box would wait for an answer nobody gives.
        m_host.SetMessagePresenter([](const QtHost::Message&) {});
    }
    DialogPort& Port() override { return m_host; }
    void Create(DialogEvents& events) override {
        // Attached before Create, so events raised while the controls are made have a receiver.
        m_host.SetEvents(&events);
        m_host.Create();
        m_user.Show();
    }
    void UserType(int id, std::string_view text) override { m_user.Type(id, text); }
    void UserPaste(int id, std::string_view text) override { m_user.Paste(id, text); }
    void UserPick(int id, int index) override { m_user.Pick(id, index); }
    void UserClick(int id) override { m_user.Click(id); }
    void UserPressKey(Key key, int focus) override { m_user.PressKey(key, focus); }
    void UserPressChar(char key, bool control, int focus) override { m_user.PressChar(key, control, focus); }
    int Focus() override { return m_user.Focus(); }

private:
    // Declared before m_user, whose constructor takes it.
    QtHost m_host;
    QtUser m_user;
};

}  // namespace

// The factory's name becomes the test suffix, as in QtHost/PortContract.<test>/qt.
INSTANTIATE_TEST_SUITE_P(QtHost, PortContract,
                         ::testing::Values(PortHarnessFactory{"qt", [] { return std::make_unique<QtHarness>(); }}),
                         [](const auto& info) { return info.param.name; });
