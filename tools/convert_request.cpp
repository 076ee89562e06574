// The candidates of a request that names several units; see convert_request.h.
#include "tools/convert_request.h"

#include <set>
#include <vector>

#include "engine/number_format.h"
#include "resources/translation/translate.h"
#include "tools/printable_name.h"
#include "units/unit_category.h"

namespace {

const std::string& UnitName(const CategoryTable& table, int32_t category, int32_t position) {
    return table.Row(category)->m_items[static_cast<size_t>(position)];
}

// The candidates' results: six digits, or more where six would show two of them alike.
std::vector<std::string> Results(const RequestAnswer& answer) {
    std::vector<std::string> texts;
    for (int digits = 6; digits <= 17; ++digits) {
        texts.clear();
        for (const RequestCandidate& candidate : answer.candidates)
            texts.push_back(candidate.conversion.hasValue ? FormatG(candidate.conversion.value, digits)
                                                          : candidate.conversion.text);
        if (std::set<std::string>(texts.begin(), texts.end()).size() == texts.size()) break;
    }
    return texts;
}

}  // namespace

std::string RequestText(const RequestReading& reading) {
    std::string text = reading.value.empty() ? std::string() : reading.value + " ";
    return text + reading.from + " " + reading.word + " " + reading.to;
}

std::string CandidatesText(const CategoryTable& table, const RequestAnswer& answer) {
    std::set<std::string> froms, tos, names;
    for (const RequestCandidate& c : answer.candidates) {
        froms.insert(UnitName(table, c.pair.category, c.pair.from));
        tos.insert(UnitName(table, c.pair.category, c.pair.to));
    }
    const bool fromSide = froms.size() > 1 || tos.size() == 1;
    const bool toSide = tos.size() > 1;
    const std::vector<std::string> results = Results(answer);
    // The same names in two categories are told apart by the category.
    std::vector<std::string> shown;
    for (const RequestCandidate& c : answer.candidates) {
        std::string name;
        const std::string from = PrintableName(UnitName(table, c.pair.category, c.pair.from));
        const std::string to = PrintableName(UnitName(table, c.pair.category, c.pair.to));
        // TRANSLATORS: one candidate of a request: a unit name, or a from and a to unit's names.
        name = fromSide && toSide ? FillText(Tr("'%s' to '%s'"), {from, to})
                                  : FillText(Tr("'%s'"), {fromSide ? from : to});
        shown.push_back(name);
    }
    std::vector<std::string> items;
    for (size_t i = 0; i < answer.candidates.size(); ++i) {
        const RequestCandidate& c = answer.candidates[i];
        const std::string to = PrintableName(UnitName(table, c.pair.category, c.pair.to));
        size_t alike = 0;
        for (const std::string& other : shown) alike += other == shown[i] ? 1 : 0;
        // TRANSLATORS: a candidate with its result in the to unit: 'US cup' (709.765 mL).
        items.push_back(alike > 1 ? FillText(Tr("%s in '%s' (%s %s)"),
                                             {shown[i], PrintableName(table.Name(c.pair.category)), results[i], to})
                                  : FillText(Tr("%s (%s %s)"), {shown[i], results[i], to}));
    }
    std::string list = items.empty() ? std::string() : items.back();
    if (items.size() >= 2) {
        std::string head = items[0];
        for (size_t i = 1; i + 1 < items.size(); ++i) head += ", " + items[i];
        // TRANSLATORS: the last two of a list of candidates: "A, B or C".
        list = FillText(Tr("%s or %s"), {head, items.back()});
    }
    const RequestReading& r = answer.reading;
    const std::string subject = fromSide && toSide
                                    ? FillText(Tr("'%s' to '%s'"), {PrintableName(r.from), PrintableName(r.to)})
                                    : FillText(Tr("'%s'"), {PrintableName(fromSide ? r.from : r.to)});
    // TRANSLATORS: a name that stands for several units, and its candidates: 'cups' is 'US cup'
    // (709.765 mL) or 'metric cup' (750 mL).
    return FillText(Tr("%s is %s"), {subject, list});
}
