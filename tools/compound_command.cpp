// The compound request of the command line: the reader of unit expressions over the loaded
// catalogue, its answer as convert prints one, and --explain's account of every name.
#include "tools/compound_command.h"

#include "engine/number_format.h"
#include "resources/translation/translate.h"
#include "tools/printable_name.h"
#include "units/category_table.h"
#include "units/unit_expression.h"
#include "units/unit_names.h"

int RunCompoundRequest(CategoryTable& table, Engine& engine, const UnitNames& names, const std::string& text,
                       bool explain, ResultDigits digits, std::ostream& out, std::ostream& err) {
    UnitExpressionReader reader(table, engine);
    reader.AddNames(names);
    std::string from, to;
    if (!reader.Split(text, from, to)) {
        if (!explain) return -1;
        // The message of the side that fails says what is wrong with it.
        const size_t at = text.find(" to ");
        CompoundConversion failed = at == std::string::npos ? CompoundConversion{}
                                                             : reader.Convert(text.substr(0, at), text.substr(at + 4));
        err << "scalvane-cli convert: "
            << (failed.error.empty()
                    ? FillText(Tr("'%s' is no request of the form 'VALUE FROM to TO'"), {PrintableName(text)})
                    : failed.error)
            << '\n';
        return 2;
    }
    CompoundConversion conversion = reader.Convert(from, to, digits ? (*digits == 0 ? kMostResultDigits : *digits) : 6);
    // Each name as it was read, one line a reading.
    auto explainNames = [&] {
        for (const ReadName& name : conversion.names)
            for (const UnitReading& reading : name.readings)
                out << PrintableName(name.text) << ": " << reader.Describe(reading) << '\n';
    };
    if (!conversion.converted) {
        err << "scalvane-cli convert: " << conversion.error << '\n';
        if (explain) explainNames();
        return 2;
    }
    const std::string number = digits ? ResultText(conversion.value, digits) : FormatG(conversion.value);
    if (conversion.reciprocal)
        err << "scalvane-cli convert: "
            << FillText(Tr("note: '%s' and '%s' have inverse dimensions; the result is the reciprocal"),
                        {PrintableName(from), PrintableName(to)})
            << '\n';
    if (!explain) {
        out << number << '\n';
        return 0;
    }
    out << PrintableName(from) << " = " << number << ' ' << PrintableName(to) << '\n';
    explainNames();
    return 0;
}
