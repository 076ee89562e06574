// The whole window for end-to-end tests: the Qt host with the real dialog core, shown offscreen,
// message boxes recorded instead of shown.
#pragma once

#include <QSettings>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/qt_host.h"
#include "app/main_dialog.h"
#include "tests/qt/qt_user.h"

class ScalvaneWindow {
public:
    explicit ScalvaneWindow(std::string helpFile = {}, const char* appName = "scalvane-window-test",
                            std::function<void(QtHost&)> beforeCreate = nullptr)
        : host(nullptr, QString::fromLatin1(appName)), engine(host, std::cerr), dialog(host, engine.Get(), std::move(helpFile)), user(host) {
        host.SetMessagePresenter([this](const QtHost::Message& m) { messages.push_back(m); });
        host.SetBeepPresenter([this](BeepKind) { ++beeps; });
        host.SetEvents(&dialog);
        if (beforeCreate) beforeCreate(host);
        host.Create();
        user.Show();
    }
    ~ScalvaneWindow() { host.Destroy(); }

    std::string Text(int id) { return host.Text(id); }
    // Replaces the whole text of an edit the way a user does: select all, then type.
    void Retype(int id, std::string_view text) {
        user.PressChar('a', true, id);
        user.Type(id, text);
    }

    QtHost host;
    DialogEngine engine;
    MainDialog dialog;
    QtUser user;
    std::vector<QtHost::Message> messages;
    int beeps = 0;
};

inline void ClearSettings(const char* appName) { QSettings(kOrganizationName, QString::fromLatin1(appName)).clear(); }
