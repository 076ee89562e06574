// A request a given number of times over the shipped catalogue, loaded once, for callgrind: a
// simple conversion (two units of one category, as convert CATEGORY FROM TO VALUE converts) or
// a compound request read by dimension (a fresh reader each time, as a command or a keystroke of
// the find box pays for it). The difference between two counts of runs is the cost of one.
//   compound_probe simple|compound RUNS [TEXT]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "units/catalogue_loader.h"
#include "units/converter.h"
#include "units/unit_expression.h"

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "simple") != 0 && std::strcmp(argv[1], "compound") != 0)) {
        std::fprintf(stderr, "usage: compound_probe simple|compound RUNS [TEXT]\n");
        return 2;
    }
    const bool compound = std::strcmp(argv[1], "compound") == 0;
    const long runs = std::strtol(argv[2], nullptr, 10);
    const std::string text = argc > 3 ? argv[3] : "9.81 kg*m/s^2 to lbf";
    SilentEngineSink sink;
    Engine engine(&sink);
    CategoryTable table(engine);
    CatalogueLoader loader(engine);
    loader.m_dataFilePath = SCALVANE_SHIPPED_CATALOGUE;
    std::string constants;
    loader.Load(table, constants);
    const int32_t length = table.Find("Length (full set)");
    if (length < 0) return 1;
    const auto& units = *static_cast<const UnitCategory*>(table.Row(length));
    double result = 0;
    for (long i = 0; i < runs; ++i) {
        if (compound) {
            UnitExpressionReader reader(table, engine);
            std::string from, to;
            if (!reader.Split(text, from, to)) return 1;
            const CompoundConversion conversion = reader.Convert(from, to);
            if (!conversion.converted) return 1;
            result = conversion.value;
        } else {
            // mile to km
            result = ConvertValue(engine, units, 10, 5, "1").value;
        }
    }
    std::printf("%s\n", FormatG(result).c_str());
    return 0;
}
