// Any bytes as lines typed into the interactive evaluator. Each of the first 256 lines (cut at its
// line end, and at a NUL as the line editor's C string would be) goes through the evaluator's line
// handling with a history file in a fresh state folder that keeps 16 entries, so that appends and
// rewrites (each flushed to disk) both run within one input. The history is then read back as the next session reads it and must hold
// the newest entries, byte for byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tools/history_file.h"
#include "tools/interactive_command.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kKept = 16;
    constexpr int kLines = 256;
    std::string pattern = (std::filesystem::temp_directory_path() / "scalvane-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path folder = pattern;
    const std::filesystem::path path = folder / "state" / "scalvane" / "history";

    std::vector<std::string> stored;  // what the history must hold, oldest first
    {
        SilentEngineSink sink;
        Engine engine(&sink);
        std::ostringstream out, err, warnings;
        HistoryFile history(path, err, kKept);
        std::string_view text(reinterpret_cast<const char*>(data), size);
        for (int lines = 0; lines < kLines && !text.empty(); ++lines) {
            size_t end = text.find('\n');
            std::string_view read = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            read = read.substr(0, read.find('\0'));
            LineTaken taken = TakeInteractiveLine(engine, history, read, EvaluatorOptions{}, out, warnings);
            if (taken == LineTaken::Quit) break;
            std::string line(Trimmed(read));
            if (taken == LineTaken::Evaluated && (stored.empty() || stored.back() != line)) stored.push_back(line);
        }
        if (!err.str().empty()) std::abort();  // a private folder of our own never fails
    }
    std::ostringstream err;
    HistoryFile next(path, err, kKept);
    size_t first = stored.size() > kKept ? stored.size() - kKept : 0;
    std::vector<std::string> newest(stored.begin() + static_cast<std::ptrdiff_t>(first), stored.end());
    if (!err.str().empty() || next.Loaded() != newest) std::abort();
    std::filesystem::remove_all(folder);
    return 0;
}
