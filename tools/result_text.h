// How the command line prints a result: as the window shows it, or with the digits --digits asks
// for, taken from the full value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// --digits N: N significant digits (1 to kMostResultDigits), or 0 for the shortest text the engine
// reads back as the same value. Unset, results are printed as the window shows them.
using ResultDigits = std::optional<int>;
inline constexpr int kMostResultDigits = 17;

// The text of a result value: "%g" (FormatG) when digits is unset, FormatG(value, N) for N, and
// FullValueText for 0.
std::string ResultText(double value, ResultDigits digits);

// Takes every --digits N (or --digits=N) from the leading options of words, where it may stand
// among the data file options; the last one counts. False, with a message, for a missing or bad N.
bool TakeDigitsOption(std::vector<std::string>& words, ResultDigits& digits, std::string& error);
