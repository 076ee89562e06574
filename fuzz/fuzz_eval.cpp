// Any bytes as scripts: the input is cut at NUL bytes into texts that run one after another in
// one fresh engine, so state carried between calls (lexer memory, variables) is exercised too.
// The fuzzing build's small loop bounds (SCALVANE_FUZZ_LIMITS) keep one input to milliseconds,
// so that a timeout is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilentEngineSink sink;
    Engine engine(&sink);
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int scripts = 0; scripts < 8; ++scripts) {
        size_t end = text.find('\0', start);
        engine.EvalText(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
