// Result texts at the digits the command line was asked for.
#include "tools/result_text.h"

#include "engine/engine.h"
#include "engine/number_format.h"
#include "resources/translation/translate.h"
#include "tools/printable_name.h"
#include "units/data_file_search.h"

namespace {

// N of --digits: a plain decimal number from 0 to kMostResultDigits.
bool ReadDigits(std::string_view text, int& digits) {
    if (text.empty() || text.size() > 2) return false;
    int read = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        read = read * 10 + (c - '0');
    }
    if (read > kMostResultDigits) return false;
    digits = read;
    return true;
}

}  // namespace

std::string ResultText(double value, ResultDigits digits) {
    if (!digits) return FormatG(value);
    if (*digits > 0) return FormatG(value, *digits);
    // The reading back happens in an engine of its own, so that it leaves nothing (lexer memory,
    // conditional state) in the engine that runs the scripts.
    static SilentEngineSink silent;
    static Engine reader(&silent);
    return FullValueText(reader, value);
}

bool TakeDigitsOption(std::vector<std::string>& words, ResultDigits& digits, std::string& error) {
    static constexpr std::string_view kOption = "--digits";
    std::vector<std::string> rest;
    size_t i = 0;
    for (; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string_view value;
        if (word == kOption) {
            if (i + 1 >= words.size()) {
                error = FillText(Tr("--digits needs a number from 0 to %s"), {std::to_string(kMostResultDigits)});
                return false;
            }
            value = words[++i];
        } else if (word.rfind("--digits=", 0) == 0) {
            value = std::string_view(word).substr(kOption.size() + 1);
        } else if (const size_t taken = DataFileOptionLength(words, i); taken > 0) {
            rest.insert(rest.end(), words.begin() + static_cast<std::ptrdiff_t>(i),
                        words.begin() + static_cast<std::ptrdiff_t>(i + taken));
            i += taken - 1;
            continue;
        } else {
            break;
        }
        int read = 0;
        if (!ReadDigits(value, read)) {
            error = FillText(Tr("--digits takes a number from 0 to %s, not '%s'"),
                             {std::to_string(kMostResultDigits), PrintableName(value)});
            return false;
        }
        digits = read;
    }
    for (; i < words.size(); ++i) rest.push_back(words[i]);
    words = std::move(rest);
    return true;
}
