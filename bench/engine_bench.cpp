// Engine speed: the summation loop (cost per loop iteration, three statements each) and a one-line
// expression parsed and evaluated per call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/number_format.h"

namespace {

// The first line resets s, so repeated runs on one engine give the same sum. With i running from 1
// to 1000000, that sum is 1000000 * 1000001 / 2 = 500000500000.
const char* const kSummation = "s = 0\nfor (i = 1\ni < 1000001\ni = i + 1)\ns = s + i";
// Must match the loop bound in kSummation, since both reported rates divide by it.
constexpr int64_t kIterations = 1000000;

void BM_SummationLoop(benchmark::State& state) {
    SilentEngineSink sink;
    Engine engine(&sink);
    double result = 0;
    for (auto _ : state) {
        result = engine.EvalText(kSummation);
        benchmark::DoNotOptimize(result);
    }
    // Exact comparison works because every partial sum is an integer far below 2^53.
    if (result != 500000500000.0) state.SkipWithError(("wrong sum " + FormatG(result)).c_str());
    state.SetItemsProcessed(state.iterations() * kIterations);  // items/s = loop iterations per second
    state.counters["ns_per_loop_iteration"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kIterations),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SummationLoop)->Unit(benchmark::kMillisecond);

void BM_OneLineExpression(benchmark::State& state) {
    SilentEngineSink sink;
    Engine engine(&sink);
    const char* text = "2*sin(pi/4)+sqrt(2)^2-1e3k/5";
    // Assigned once, outside the timing; the engine keeps pi for each later call.
    engine.EvalText("pi = 3.14159");
    double result = 0;
    for (auto _ : state) {
        result = engine.EvalText(text);
        benchmark::DoNotOptimize(result);
    }
    // 1.41421 + 2 - 1000000/5 = -199996.586, which six significant digits round to -199997.
    if (FormatG(result) != "-199997") state.SkipWithError(("wrong value " + FormatG(result)).c_str());
}
BENCHMARK(BM_OneLineExpression);

}  // namespace
