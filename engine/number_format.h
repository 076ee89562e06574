// The program's one number formatter and reader. Every number shown or passed between tools as text
// goes through here, independent of the process locale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// "%g": six significant digits, exponent form below 1e-4 and from 1e6, exponent with its sign and at
// least three digits (1e+010). Infinities are "inf" and "-inf"; every NaN is "nan".
std::string FormatG(double v);
std::string FormatD(int64_t v);     // "%d" (wide enough for exact 32-bit products)
std::string FormatU(uint32_t v);    // "%u"
std::string FormatX(uint32_t v);    // "%X": upper-case hex, no prefix

// Reads like sscanf("%lf") in the "C" locale: leading white space skipped, the longest valid prefix
// taken (decimal, hex-float, inf, nan), false when nothing could be read.
bool ScanDouble(std::string_view text, double& out, size_t* consumed = nullptr);
