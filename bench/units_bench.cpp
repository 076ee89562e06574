// Units layer timings: loading the catalogue with a generated data file of N categories of 50
// units each (1014 fills the table), and one keystroke in the from edit of Distance, from the
// host's notification through the conversion to the guarded write of the to side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "engine/engine.h"
#include "platform/memory_host.h"
#include "units/category_table.h"
#include "app/units_panel.h"

namespace {

constexpr int kUnitsPerCategory = 50;

// One file per size, written once per run and removed at exit.
class GeneratedFiles {
public:
    ~GeneratedFiles() {
        for (auto& [count, path] : m_paths) std::filesystem::remove(path);
    }
    const std::string& Get(int categories) {
        auto it = m_paths.find(categories);
        if (it != m_paths.end()) return it->second;
        std::string path = (std::filesystem::temp_directory_path() /
                            ("scalvane_units_bench_" + std::to_string(::getpid()) + "_" + std::to_string(categories) +
                             ".dat"))
                               .string();
        std::ofstream file(path, std::ios::binary);
        for (int c = 0; c < categories; ++c) {
            file << "2;Generated " << c << ";";
            for (int u = 0; u < kUnitsPerCategory; ++u)
                file << (u == kUnitsPerCategory / 2 ? "*" : "") << "unit " << u << "=2.54*12*" << (u + 1) << ";";
            file << "\n";
        }
        return m_paths.emplace(categories, path).first->second;
    }

private:
    std::map<int, std::string> m_paths;
};

GeneratedFiles g_files;

void BM_LoadCatalogue(benchmark::State& state) {
    SilentEngineSink sink;  // nothing here should speak, and stderr would skew timings
    Engine engine(&sink);
    const int categories = static_cast<int>(state.range(0));
    const std::string& path = g_files.Get(categories);
    MemoryHost host;
    CategoryTable table(engine);
    for (auto _ : state) {
        UnitsPanel panel(host, table);   // a fresh reader each time; the table is emptied first
        panel.Loader().m_dataFilePath = path;
        std::string constants;
        panel.LoadCatalogue(constants);
        benchmark::DoNotOptimize(constants.data());
    }
    if (table.Count() != 10 + categories) state.SkipWithError("catalogue did not load completely");
    state.counters["categories"] = table.Count();
    state.SetComplexityN(categories);
}
BENCHMARK(BM_LoadCatalogue)->Arg(100)->Arg(500)->Arg(1014)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Routes the panel's controls through its own rows, as the dialog does.
class ValueEvents : public DialogEvents {
public:
    explicit ValueEvents(UnitsPanel& panel) : m_panel(panel) {}
    void OnNotify(int control, Notify code) override { m_panel.OnNotify(control, code); }

private:
    UnitsPanel& m_panel;
};

void BM_KeystrokeInFromValue(benchmark::State& state) {
    SilentEngineSink sink;
    Engine engine(&sink);
    MemoryHost host;
    CategoryTable table(engine);
    UnitsPanel panel(host, table);
    ValueEvents events(panel);
    host.SetEvents(&events);  // before the picks, so their guarded writes are consumed
    panel.Loader().m_dataFilePath = "/nonexistent/Scalvane.Dat";
    std::string constants;
    panel.LoadCatalogue(constants);
    host.SelectLine(IDC_CATEGORY_LIST, 1);  // Distance
    panel.OnCategoryPicked();
    host.SelectLine(IDC_FROM_UNIT, 7);  // mile
    panel.OnFromUnitPicked();
    host.SelectLine(IDC_TO_UNIT, 3);  // km
    panel.OnToUnitPicked();

    for (auto _ : state) {
        host.SelectText(IDC_FROM_VALUE, 0, -1);
        host.UserType(IDC_FROM_VALUE, "1");
    }
    if (host.GetControl(IDC_TO_VALUE).text != "1.60934") state.SkipWithError("unexpected conversion result");
    host.SetEvents(nullptr);
}
BENCHMARK(BM_KeystrokeInFromValue);

}  // namespace
