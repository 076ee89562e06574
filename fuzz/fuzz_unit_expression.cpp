// Any bytes as a request of unit expressions over the shipped catalogue: split into two sides and
// converted, each line also read as one side against the next, and every line's names read, as
// the command line and the find box read what a person types.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "units/catalogue_loader.h"
#include "units/unit_expression.h"
#include "units/unit_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    SilentEngineSink sink;
    Engine engine(&sink);  // fresh per input: a bracketed value may assign a variable
    CategoryTable table(engine);
    CatalogueLoader loader(engine);
    loader.m_dataFilePath = SCALVANE_SHIPPED_CATALOGUE;
    std::string constants;
    loader.Load(table, constants);
    const UnitNames names = LoadUnitNames(table, SCALVANE_SHIPPED_CATALOGUE);
    UnitExpressionReader reader(table, engine);
    reader.AddNames(names);

    std::string from, to;
    if (reader.Split(input.substr(0, UnitExpressionReader::kLengthLimit), from, to)) reader.Convert(from, to);
    std::string_view previous;
    for (size_t at = 0, lines = 0; at <= input.size() && lines < 16; ++lines) {
        size_t end = input.find('\n', at);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(at, end - at);
        reader.Readings(line);
        if (!previous.empty()) reader.Convert(previous, line, 6);
        previous = line;
        at = end + 1;
    }
    return 0;
}
