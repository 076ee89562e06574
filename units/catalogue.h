// The catalogue text format: one category per text, "k;name;body", where the body is a list of
// ";"-separated entries. These functions split and parse texts; where the texts come from (the
// string table, the data file) is the units panel's business.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "units/category_base.h"

class Engine;

// "1;", "2;" or "3;": the two characters that begin a category text (and a data-file category).
bool IsCategoryStart(char c1, char c2);

// kind digit, ";", name, ";", body. False when the text breaks that form. body is a view of text.
bool SplitCategoryText(std::string_view text, int32_t& kind, std::string& name, std::string_view& body);

// Each parser hands out a new object and returns true, or returns false and leaves category
// empty. ParseConstantCategory evaluates every value with engine and appends
// one line "identifier=value\r\n" per constant to constants, also for a body rejected later on.
bool ParseConstantCategory(Engine& engine, std::string_view body, std::unique_ptr<Category>& category,
                           std::string& constants);
bool ParseUnitCategory(std::string_view body, std::unique_ptr<Category>& category, int32_t kind);
// Whether ParseUnitCategory would accept body, without making the category.
bool IsUnitCategoryBody(std::string_view body);

// The name of a constant as the expression language can use it: c (Speed of Light) gives
// c_Speed_of_Light.
std::string ConstantIdentifier(std::string_view name);

// The group counters are 16 bits wide; a constants body with more constants than they count is
// rejected rather than shown with wrapped positions.
inline constexpr size_t kMaxConstantsPerCategory = 0xFFFF;
