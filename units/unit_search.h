// Finding units and constants by name across the whole catalogue: what the window's find box and
// `scalvane-cli find` list, and the category that holds two unit names ('A to B', and the command
// line's convert without a category).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "units/category_table.h"

struct UnitMatch {
    int32_t category = 0;  // row of the category table
    bool constant = false;
    int32_t heading = -1;  // a constant's heading; -1 for a unit
    int32_t position = 0;  // a unit's position, or a constant's line under its heading
    std::string name;
};

// The name of a match as the window and the command line show it (Category::ShownItem).
std::string ShownMatchName(const CategoryTable& table, const UnitMatch& match);

// A unit name without a closing remark in brackets ("KiB (1024 bytes)" is also called "KiB"); the
// name itself when it has none.
std::string_view WithoutRemark(std::string_view name);

// A name as the search compares it: ASCII letters in lower case, and the micro sign (and the Greek
// mu) as "u", so that "um" finds "µm".
std::string SearchKey(std::string_view name);

// Every unit and constant whose name holds text (compared as SearchKey): first the names equal to
// it, then those that begin with it, then the rest, each group in catalogue order. An empty text
// finds nothing.
std::vector<UnitMatch> FindUnits(const CategoryTable& table, std::string_view text);

// The unit categories that hold both names as units, in catalogue order: those holding them
// exactly as written when there are any, otherwise those holding them compared as SearchKey,
// otherwise those holding them so with a closing remark in brackets left off a unit's name
// ("KiB" for "KiB (1024 bytes)").
struct UnitPair {
    int32_t category = 0;
    int32_t from = 0;
    int32_t to = 0;
};
std::vector<UnitPair> CategoriesHolding(const CategoryTable& table, std::string_view from, std::string_view to);

// A text of the form 'A to B' or 'A in B' (or with the desktop's language's words for "to") split at
// its first such word that leaves a unit pair some category holds; nothing when no split does.
std::vector<UnitPair> FindUnitPair(const CategoryTable& table, std::string_view text);
