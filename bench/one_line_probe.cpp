// Evaluates one text a given number of times on a fresh engine, for callgrind: the difference
// between two counts of runs is the cost of one parse and evaluation, start-up cancelled.
//   one_line_probe RUNS [TEXT]
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/number_format.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: one_line_probe RUNS [TEXT]\n");
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    const char* text = argc > 2 ? argv[2] : "2*sin(pi/4)+sqrt(2)^2-1e3k/5";
    SilentEngineSink sink;
    Engine engine(&sink);
    engine.EvalText("pi = 3.14159");
    double result = 0;
    for (long i = 0; i < runs; ++i) result = engine.EvalText(text);
    std::printf("%s\n", FormatG(result).c_str());
    return 0;
}
