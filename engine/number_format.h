// The program's one number formatter and reader. Every number shown or passed between tools as text
// goes through here, independent of the process locale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Engine;

// "%g": six significant digits, exponent form below 1e-4 and from 1e6, exponent with its sign and at
// least three digits (1e+010). Infinities are "inf" and "-inf"; every NaN is "nan".
std::string FormatG(double v);
// The same with `digits` significant digits (1 to 17; FormatG(v) is FormatG(v, 6)): exponent form
// below 1e-4 and from 10^digits.
std::string FormatG(double v, int digits);
std::string FormatD(int64_t v);     // "%d" (wide enough for exact 32-bit products)
std::string FormatU(uint32_t v);    // "%u"
std::string FormatX(uint32_t v);    // "%X": upper-case hex, no prefix

// Reads like sscanf("%lf") in the "C" locale: leading white space skipped, the longest valid prefix
// taken (decimal, hex-float, inf, nan), false when nothing could be read.
bool ScanDouble(std::string_view text, double& out, size_t* consumed = nullptr);

// A value leaving the engine for a text: the engine clamps every other result, so only an infinity
// reaches here, and it goes on as the out-of-range value with its sign ("inf" would read back as a
// name); a NaN, which has no sign to keep, as the out-of-range value itself.
double FiniteValue(double value);
// The "%g" text of a value leaving the engine, with `digits` significant digits: FormatG of
// FiniteValue.
std::string ValueText(double value, int digits = 6);
// The same value handed on to the next evaluation with all its digits: the shortest text, laid out
// as "%g" does, that engine reads back as FiniteValue(value); the "%g" text itself when six digits
// hold it.
std::string FullValueText(Engine& engine, double value);
// The same text found by evaluating every precision in turn, the slow way FullValueText falls back
// on and is checked against.
std::string FullValueTextByEvaluation(Engine& engine, double value);
