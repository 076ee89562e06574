// A sink that records what the engine showed and wrote, in order, for the tests to compare.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/number_format.h"

class RecordingSink : public EngineSink {
public:
    std::vector<std::string> events;  // "box:<text>", "diag:<text>", "out:<text>"

    void ShowPlainMessage(std::string_view text, std::string_view caption) override {
        events.push_back((caption == "Scalvane" ? "box:" : "box with wrong caption:") + std::string(text));
    }
    void Diagnostic(std::string_view text) override { events.push_back("diag:" + std::string(text)); }
    void StandardOutput(std::string_view text) override { events.push_back("out:" + std::string(text)); }
};

// A fresh engine with a recorder, and the result of each evaluation as "%g" text.
struct EngineHarness {
    RecordingSink sink;
    Engine engine{&sink};

    std::string Eval(const std::string& text) { return FormatG(engine.EvalText(text)); }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(sink.events);
        return taken;
    }
};
