// Typing into the calculator display key by key, in every mode: "1+1+...+1=" of 10k, 30k and
// 100k characters, one change notification per key as a user's typing delivers them. A key's
// cost must not grow with the text, so 100k characters cost about ten times 10k. Each run checks
// that the typed text ends as a paste of the same text does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calculator/calculator.h"
#include "engine/engine.h"
#include "platform/memory_host.h"

namespace {

// The calculator alone on the dialog, as the window routes its events.
class CalculatorOnly : public DialogEvents {
public:
    explicit CalculatorOnly(MemoryHost& host) : m_calc(host, m_engine) {}
    bool OnControlsReady() override {
        m_calc.OnControlsReady();
        return true;
    }
    void OnNotify(int control, Notify code) override { m_calc.OnNotify(control, code); }

private:
    Engine m_engine;
    KeypadCalculator m_calc;
};

struct Rig {
    explicit Rig(int mode) : events(host) {
        host.SetEvents(&events);
        host.Create();
        host.UserClick(IDC_MODE_FIRST + mode);
        host.SelectText(IDC_DISPLAY, 0, -1);
    }
    MemoryHost host;
    CalculatorOnly events;
};

std::string Sum(size_t characters) {
    std::string text = "1";
    while (text.size() + 3 <= characters) text += "+1";
    return text + "=";
}

// Arguments: mode (0 Decimal, 1 Signed Hex, 2 Unsigned Hex, 3 Binary), characters.
void BM_TypeIntoDisplay(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const std::string text = Sum(static_cast<size_t>(state.range(1)));
    std::string pasted;
    {
        Rig rig(mode);
        rig.host.UserReplaceText(IDC_DISPLAY, text);
        pasted = rig.host.GetControl(IDC_DISPLAY).text;
    }
    std::string typed;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<Rig>(mode);
        state.ResumeTiming();
        rig->host.UserType(IDC_DISPLAY, text);
        state.PauseTiming();
        typed = rig->host.GetControl(IDC_DISPLAY).text;
        rig.reset();
        state.ResumeTiming();
    }
    if (typed != pasted) state.SkipWithError(("typed gives " + typed + ", pasted " + pasted).c_str());
    state.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeIntoDisplay)
    ->ArgNames({"mode", "chars"})
    ->ArgsProduct({{0, 1, 2, 3}, {10000, 30000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

}  // namespace
