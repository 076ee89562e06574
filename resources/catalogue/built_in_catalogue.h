// The built-in catalogue: the category texts numbered FIRST_CATEGORY_ID to FIRST_CATEGORY_ID + 9,
// which the catalogue loader reads ahead of the data file's.
#pragma once

#include <string>

#include "resources/controls/control_ids.h"

// The built-in category text numbered id; empty for any other number.
std::string BuiltInCategoryText(int id);
