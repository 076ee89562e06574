// How convert and find speak of a request that names several units: the candidates, each with
// its own result, ready to copy into a command.
#pragma once

#include <ostream>
#include <string>

#include "units/unit_request.h"

// "'cups' is 'US cup' (709.765 mL) or 'metric cup' (750 mL)": the side or sides whose names stand
// for several units, and every candidate of answer (Ambiguous) with its result in its to unit.
std::string CandidatesText(const CategoryTable& table, const RequestAnswer& answer);

// The request's one-text form, for messages: "5 mile to km".
std::string RequestText(const RequestReading& reading);
