// Drives the units panel through the in-memory host the way the dialog does: a small
// DialogEvents that runs the panel's start-up step and routes through the panel's own rows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/engine.h"
#include "platform/memory_host.h"
#include "units/constant_category.h"
#include "units/unit_category.h"
#include "units/category_table.h"
#include "app/units_panel.h"

// A data file path that never exists, so no test depends on the current directory.
inline constexpr const char* kNoDataFile = "/nonexistent/scalvane-units-test/Scalvane.Dat";

inline std::string FixturePath(std::string_view name) {
    return std::string(SCALVANE_UNITS_TEST_DATA) + "/" + std::string(name);
}

// A data file written by the test itself, removed again at the end.
class TempDataFile {
public:
    explicit TempDataFile(std::string_view bytes) {
        static int counter = 0;
        m_path = (std::filesystem::temp_directory_path() /
                  ("scalvane_units_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".dat"))
                     .string();
        std::ofstream file(m_path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempDataFile() { std::filesystem::remove(m_path); }
    TempDataFile(const TempDataFile&) = delete;
    TempDataFile& operator=(const TempDataFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// What the harness's engine showed or wrote.
class EngineRecorder : public EngineSink {
public:
    void ShowPlainMessage(std::string_view text, std::string_view) override { m_boxes.emplace_back(text); }
    void Diagnostic(std::string_view text) override { m_diagnostics.emplace_back(text); }
    void StandardOutput(std::string_view text) override { m_diagnostics.emplace_back(text); }
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_diagnostics;
};

class PanelHarness : public DialogEvents {
public:
    explicit PanelHarness(std::string dataFile = kNoDataFile) : m_panel(m_host, m_table) {
        m_panel.Loader().m_dataFilePath = std::move(dataFile);
        m_host.SetEvents(this);
    }
    ~PanelHarness() override { m_host.Destroy(); }

    void Create() { m_host.Create(); }

    // --- DialogEvents, as the dialog wires them ---
    bool OnControlsReady() override {
        m_constants.clear();
        m_panel.OnControlsReady(m_constants);
        return true;
    }
    void OnNotify(int control, Notify code) override { m_panel.OnNotify(control, code); }
    void OnDestroy() override { m_panel.OnDestroy(); }

    // --- the user's side, by name ---
    void PickCategory(std::string_view name) { Pick(IDC_CATEGORY_LIST, name); }
    void PickFrom(std::string_view name) { Pick(IDC_FROM_UNIT, name); }
    void PickTo(std::string_view name) { Pick(IDC_TO_UNIT, name); }
    void Pick(int id, std::string_view name) {
        const std::vector<std::string>& items = m_host.GetControl(id).items;
        auto it = std::find(items.begin(), items.end(), name);
        ASSERT_NE(it, items.end()) << "no line '" << name << "' in control " << id;
        m_host.UserPick(id, static_cast<int>(it - items.begin()));
    }
    // Selects the whole field, then types keystroke by keystroke.
    void TypeOver(int id, std::string_view text) {
        m_host.SelectText(id, 0, -1);
        m_host.UserType(id, text);
    }
    // Puts the caret at position, then types keystroke by keystroke.
    void TypeAt(int id, int position, std::string_view text) {
        m_host.SelectText(id, position, position);
        m_host.UserType(id, text);
    }

    std::string Text(int id) { return m_host.GetControl(id).text; }
    std::vector<std::string> Items(int id) { return m_host.GetControl(id).items; }
    int CurSel(int id) { return m_host.GetControl(id).curSel; }
    UnitCategory* Units() { return static_cast<UnitCategory*>(m_table.CurrentRow()); }
    ConstantCategory* Constants() { return static_cast<ConstantCategory*>(m_table.CurrentRow()); }
    // What the panel keeps of the current category.
    const PanelState& State() const { return *m_panel.State(m_table.CurrentIndex()); }
    bool AnyGuardSet() const { return m_panel.AnyChangeGuardSet(); }

    EngineRecorder m_recorder;   // what the engine showed or wrote
    Engine m_engine{&m_recorder};
    MemoryHost m_host;
    CategoryTable m_table{m_engine};
    UnitsPanel m_panel;
    std::string m_constants;
};
