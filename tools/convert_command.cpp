// scalvane-cli convert: loads the catalogue as the window does at start and converts with the
// units core, by the rules the units panel converts a typed value by. For constants the two names
// are a heading and a constant, and the result is the constant's value text.
#include "tools/convert_command.h"

#include <algorithm>
#include <optional>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "engine/text_evaluation.h"
#include "resources/translation/translate.h"
#include "tools/cli_output.h"
#include "tools/compound_command.h"
#include "tools/convert_request.h"
#include "tools/list_command.h"
#include "tools/printable_name.h"
#include "tools/strict_warnings.h"
#include "units/constant_category.h"
#include "units/converter.h"
#include "units/unit_category.h"
#include "units/unit_names.h"
#include "units/unit_request.h"
#include "units/unit_search.h"

namespace {

// The engine's box texts stand between blanks.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int IndexOf(const std::vector<std::string>& items, const std::string& name) {
    auto it = std::find(items.begin(), items.end(), name);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

std::string NameList(const std::vector<std::string>& items) {
    if (items.empty()) return Tr("(none)");
    std::string list;
    for (const std::string& item : items) {
        if (!list.empty()) list += ", ";
        // TRANSLATORS: a name in a list of names.
        list += FillText(Tr("'%s'"), {PrintableName(item)});
    }
    return list;
}

// The position of name in items, the list a user would pick it from; -1 (with a message) when
// there is no such line.
// unknown is the message's text, with the name, the place and the list to fill in.
int PickByName(const std::vector<std::string>& items, const std::string& name, const char* unknown,
               const std::string& where, std::ostream& err) {
    int index = IndexOf(items, name);
    if (index < 0)
        err << "scalvane-cli convert: " << FillText(unknown, {PrintableName(name), where, NameList(items)}) << '\n';
    return index;
}

// How convert prints what it finds.
struct ConvertOptions {
    ResultDigits digits;
    bool strict = false;
};

// The categories of the table that hold name as a unit: exactly as written when some do,
// otherwise compared as the search compares names.
std::vector<std::string> CategoriesWithUnit(CategoryTable& table, const std::string& name) {
    std::vector<std::string> exact, folded;
    const std::string key = SearchKey(name);
    for (const UnitMatch& match : FindUnits(table, name)) {
        if (match.constant || SearchKey(match.name) != key) continue;
        std::vector<std::string>& into = match.name == name ? exact : folded;
        const std::string& category = table.Name(match.category);
        if (std::find(into.begin(), into.end(), category) == into.end()) into.push_back(category);
    }
    return exact.empty() ? folded : exact;
}

// Where convert without a category found no single category for the two names: the candidates.
int NoSingleCategory(CategoryTable& table, const UnitNames& names, const std::vector<UnitPair>& pairs,
                     const std::string& from, const std::string& to, std::ostream& err) {
    err << "scalvane-cli convert: ";
    if (!pairs.empty()) {
        std::vector<std::string> names;
        for (const UnitPair& pair : pairs) names.push_back(table.Name(pair.category));
        err << FillText(Tr("several categories hold '%s' and '%s': %s; name one: scalvane-cli convert "
                           "CATEGORY FROM TO VALUE"),
                        {PrintableName(from), PrintableName(to), NameList(names)})
            << '\n';
        return 2;
    }
    err << FillText(Tr("no category holds both '%s' and '%s'"), {PrintableName(from), PrintableName(to)});
    for (const std::string* name : {&from, &to}) {
        std::vector<std::string> holding = CategoriesWithUnit(table, *name);
        for (const UnitCandidate& unit : names.Resolve(*name))
            if (std::find(holding.begin(), holding.end(), table.Name(unit.category)) == holding.end())
                holding.push_back(table.Name(unit.category));
        err << "; ";
        if (holding.empty())
            err << FillText(Tr("'%s' is no unit's name (try 'scalvane-cli find')"), {PrintableName(*name)});
        else
            err << FillText(Tr("'%s' is a unit of %s"), {PrintableName(*name), NameList(holding)});
    }
    err << '\n';
    return 2;
}

// VALUE converted between two units of a category, as the panel converts it once FROM and TO are
// picked on the category shown for the first time.
int ConvertUnits(Engine& engine, const UnitCategory& units, int from, int to, const std::string& value,
                 const ConvertOptions& options, std::ostream& out, std::ostream& err) {
    // The conditional operator keeps state from one evaluation to the next, so the value is
    // converted in the engine that the panel's two picks leave: each pick converts the other
    // side's text to the picked unit, starting from the start texts on the default unit. These
    // two conversions are made here for that alone; their results are not shown.
    const int start = units.m_defaultUnit;
    std::string fromText = StartValue(units);
    const Conversion fromPicked = ConvertValue(engine, units, start, from, fromText, Occasion::UnitPicked);
    if (fromPicked.stores) fromText = fromPicked.text;
    ConvertValue(engine, units, from, to, fromText, Occasion::UnitPicked);
    // The whole value as one change of the from side, typed: read as the panel reads its edit.
    const Conversion conversion = ConvertValue(engine, units, from, to, value);
    const std::string shown =
        conversion.hasValue && options.digits ? ResultText(conversion.value, options.digits) : conversion.text;
    out << shown << '\n';
    if (!conversion.why.empty()) {
        err << "scalvane-cli convert: "
            << FillText(Tr("the value '%s' cannot be evaluated: %s"), {PrintableName(value), Trimmed(conversion.why)})
            << '\n';
        return 1;
    }
    if (conversion.text.empty()) {
        // No digit, nothing to evaluate: the panel leaves the other side empty, and so does this.
        err << "scalvane-cli convert: " << FillText(Tr("the value '%s' holds no number"), {PrintableName(value)})
            << '\n';
        return 1;
    }
    if (conversion.text.rfind("ERROR", 0) == 0) return 1;
    if (options.strict && conversion.hasValue && IsOutOfRangeValue(conversion.value)) {
        out.flush();
        err << OutOfRangeWarning(shown) << '\n';
        return 1;
    }
    // A value that is itself the out-of-range value is as suspect, whatever the factors or the
    // formula made of it. Evaluated last, so that it changes nothing of the conversion.
    if (options.strict && conversion.hasValue) {
        const QuietResult source = EvalQuietly(engine, ValueLine(value));
        if (source.outcome == EvalOutcome::Number && IsOutOfRangeValue(source.value)) {
            out.flush();
            err << FillText(Tr("the value '%s' is the out-of-range value: a division by zero, an overflow or an "
                               "argument out of its domain"),
                            {PrintableName(value)})
                << '\n';
            return 1;
        }
    }
    return 0;
}

int Convert(const std::vector<std::string>& args, const ConvertOptions& options, std::ostream& out,
            std::ostream& err) {
    StreamEngineSink sink(err);
    Engine engine(&sink);
    CliCatalogue catalogue(engine);
    CategoryTable& table = catalogue.Table();

    std::vector<std::string> categories;
    for (int32_t row = 0; row < table.Count(); ++row) categories.push_back(table.Name(row));
    const std::string& name = args[0];
    const UnitNames names = LoadUnitNames(table, CliDataFile());
    // A request that names several pairs: one answer when they agree, otherwise the candidates.
    // The value goes in as written, as with a unit's own names; a one-text request's expression
    // goes in evaluated, since a formula would bind with its operators otherwise.
    auto answerPairs = [&](const RequestAnswer& answer, const std::string& value) {
        if (answer.kind == RequestAnswer::Kind::Ambiguous) {
            err << "scalvane-cli convert: " << CandidatesText(table, answer) << '\n';
            return 2;
        }
        const UnitPairCandidate& pair = answer.candidates.front().pair;
        const auto& units = *static_cast<const UnitCategory*>(table.Row(pair.category));
        return ConvertUnits(engine, units, pair.from, pair.to, value, options, out, err);
    };
    auto answerWords = [&](const RequestReading& reading, int32_t category) {
        return answerPairs(AnswerReadings(engine, table, NameResolver(names), {reading}, category), reading.value);
    };
    if (args.size() <= 2) {
        // One text, "5 miles to km", in every category or in the one named first.
        const int in = args.size() == 2 ? IndexOf(categories, args[0]) : -1;
        if (args.size() == 2 && in < 0) {
            PickByName(categories, args[0], Tr("unknown category '%s'%s; valid: %s"), "", err);
            return 2;
        }
        if (args.size() == 2 && table.Row(in)->m_kind == ConstantList) {
            err << "scalvane-cli convert: "
                << FillText(Tr("%s takes HEADING CONSTANT and no VALUE"), {PrintableName(args[0])}) << '\n';
            return 2;
        }
        const std::string& text = args.back();
        const std::vector<RequestReading> readings = ReadRequest(text);
        if (readings.empty() && in < 0) {
            const int compound = RunCompoundRequest(table, engine, names, text, false, options.digits, out, err);
            if (compound >= 0) return compound;
        }
        if (readings.empty()) {
            err << "scalvane-cli convert: "
                << FillText(Tr("'%s' is no request of the form 'VALUE FROM to TO' (e.g. \"5 miles to km\")"),
                            {PrintableName(text)})
                << '\n';
            return 2;
        }
        const RequestAnswer answer = AnswerReadings(engine, table, NameResolver(names), readings, in);
        // Sides that are no pair of one category's units are read as unit expressions, by
        // dimension over the whole catalogue ("9.81 kg*m/s^2 to lbf"); a side with a name that
        // reads as no unit keeps the message about the names.
        if (answer.kind == RequestAnswer::Kind::Unknown && in < 0) {
            const int compound = RunCompoundRequest(table, engine, names, text, false, options.digits, out, err);
            if (compound >= 0) return compound;
        }
        if (answer.kind == RequestAnswer::Kind::Unknown)
            return NoSingleCategory(table, names, {}, answer.reading.from, answer.reading.to, err);
        return answerPairs(answer, answer.valueText);
    }
    // Three words are FROM TO VALUE unless the first names a category whose units do not hold it
    // with the second: a constants category's HEADING CONSTANT, or a unit category without VALUE.
    const int named = IndexOf(categories, name);
    if (args.size() == 3 && (named < 0 || table.Row(named)->m_kind != ConstantList)) {
        const std::vector<UnitPairCandidate> found = names.ResolvePair(args[0], args[1]);
        if (found.size() == 1) {
            const auto& units = *static_cast<const UnitCategory*>(table.Row(found[0].category));
            return ConvertUnits(engine, units, found[0].from, found[0].to, args[2], options, out, err);
        }
        if (!found.empty()) return answerWords({args[2], args[0], args[1], "to"}, -1);
        const std::vector<UnitPair> pairs = CategoriesHolding(table, args[0], args[1]);
        if (named < 0 || !pairs.empty()) return NoSingleCategory(table, names, pairs, args[0], args[1], err);
    }
    const int row = PickByName(categories, name, Tr("unknown category '%s'%s; valid: %s"), "", err);
    if (row < 0) return 2;
    Category* category = table.Row(row);
    const bool constants = category->m_kind == ConstantList;
    if (constants != (args.size() == 3)) {
        err << "scalvane-cli convert: "
            << FillText(constants ? Tr("%s takes HEADING CONSTANT and no VALUE") : Tr("%s needs FROM TO VALUE"),
                        {PrintableName(name)})
            << '\n';
        return 2;
    }

    const std::string in = FillText(Tr(" in %s"), {PrintableName(name)});
    if (constants) {
        const auto& list = *static_cast<const ConstantCategory*>(category);
        const int heading = PickByName(list.m_headings, args[1], Tr("unknown heading '%s'%s; valid: %s"), in, err);
        if (heading < 0) return 2;
        const int line = PickByName(list.ConstantNames(heading), args[2], Tr("unknown constant '%s'%s; valid: %s"),
                                  FillText(Tr(" under %s"), {PrintableName(args[1])}), err);
        if (line < 0) return 2;
        const size_t item = static_cast<size_t>(list.ItemOf(heading, line));
        const std::string& shown = list.m_values[item];
        // With --digits, the constant's full value at those digits (the value its identifier holds).
        const std::optional<double>& full = list.m_fullValues[item];
        out << (options.digits && full ? ResultText(FiniteValue(*full), options.digits) : shown) << '\n';
        return shown.empty() || shown.rfind("ERROR", 0) == 0 ? 1 : 0;
    }

    const auto& units = *static_cast<const UnitCategory*>(category);
    // Names other than the units' own, within the category: one unit each, or the candidates.
    if (IndexOf(units.m_items, args[1]) < 0 || IndexOf(units.m_items, args[2]) < 0)
        if (!names.ResolvePair(args[1], args[2], row).empty()) return answerWords({args[3], args[1], args[2], "to"}, row);
    const int from = PickByName(units.m_items, args[1], Tr("unknown unit '%s'%s; valid: %s"), in, err);
    if (from < 0) return 2;
    const int to = PickByName(units.m_items, args[2], Tr("unknown unit '%s'%s; valid: %s"), in, err);
    if (to < 0) return 2;
    return ConvertUnits(engine, units, from, to, args[3], options, out, err);
}

}  // namespace

void PrintConvertUsage(std::ostream& out) {
    out << Tr("  scalvane-cli convert CATEGORY FROM TO VALUE\n"
              "      Converts VALUE from unit FROM to unit TO of CATEGORY, as the units panel does:\n"
              "      picks the three names (exact text, as 'scalvane-cli list' shows them; for\n"
              "      units also their other names, as below), enters VALUE into the from side\n"
              "      as one change, and prints the to side, e.g.\n"
              "      'convert Distance mile km 1' prints 1.60934. VALUE is an expression text; one\n"
              "      that cannot be evaluated prints an empty line, and standard error says why.\n"
              "  scalvane-cli convert FROM TO VALUE\n"
              "      The same in the category that holds both units, e.g. 'convert mile km 1'.\n"
              "      FROM and TO may be other names of units as well: symbols, plurals,\n"
              "      spellings and abbreviations ('mi', 'miles', 'litre', 'kph'), in any case\n"
              "      unless case tells two units apart. Categories that give the same result\n"
              "      answer once; a name that stands for several units of different sizes is\n"
              "      not chosen for you: the message names each candidate with its result.\n"
              "  scalvane-cli convert [CATEGORY] \"VALUE FROM to TO\"\n"
              "      The same in one text, e.g. 'convert \"5 miles to km\"' or\n"
              "      'convert \"3/4 cup in mL\"': \"in\" may stand for \"to\", VALUE may be an\n"
              "      expression or left out (1).\n"
              "  scalvane-cli convert Constants HEADING CONSTANT\n"
              "      Prints the value text of a constant, e.g. 'convert Constants Universal g'.\n"
              "  scalvane-cli convert --strict [CATEGORY] FROM TO VALUE\n"
              "      A result, or a VALUE, that is the out-of-range value 1e+100 (a division by\n"
              "      zero, an overflow, an argument out of its domain) draws a warning on standard\n"
              "      error.\n"
              "      Exit status: 0 success; 1 the result is empty or an ERROR text, VALUE cannot\n"
              "      be evaluated, or --strict warned; 2 usage error, an unknown name (the message\n"
              "      lists the valid ones) or no single category for FROM and TO.\n");
    out << Tr("  scalvane-cli convert \"VALUE FROM to TO\" of unit expressions\n"
              "      FROM and TO may be products (*, a blank), quotients, powers (^2, ^-1) and\n"
              "      sums of units of any categories, read by dimension, e.g.\n"
              "      'convert \"9.81 kg*m/s^2 to lbf\"' or 'convert \"5 ft 3 in to cm\"'. Sides of\n"
              "      inverse dimensions give the reciprocal, with a note on standard error.\n"
              "  scalvane-cli convert --explain \"VALUE FROM to TO\"\n"
              "      Prints the answer and how each name was read: the unit, its category, its\n"
              "      SI value and its dimension.\n");
}

int RunConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      ResultDigits digits) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintConvertUsage(out);
        return 0;
    }
    ConvertOptions options{digits, false};
    std::vector<std::string> names = args;
    if (!names.empty() && names[0] == "--strict") {
        options.strict = true;
        names.erase(names.begin());
    }
    // --explain "TEXT": how each name of a request was read.
    if (names.size() == 2 && names[0] == "--explain") {
        StreamEngineSink sink(err);
        Engine engine(&sink);
        CliCatalogue catalogue(engine);
        const UnitNames unitNames = LoadUnitNames(catalogue.Table(), CliDataFile());
        return RunCompoundRequest(catalogue.Table(), engine, unitNames, names[1], true, digits, out, err);
    }
    if (names.empty() || names.size() > 4) {
        err << "scalvane-cli convert: " << Tr("expected CATEGORY FROM TO VALUE (see 'scalvane-cli convert --help')")
            << '\n';
        return 2;
    }
    return Convert(names, options, out, err);
}
