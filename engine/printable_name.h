// Names from a data file or a script, made safe for one line of a terminal or a label: whatever
// could break the line or make it read differently from the bytes it holds is written as \xNN.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence that starts text[at] (1 for an ASCII byte), or 0
// for a byte that starts none: a stray continuation byte, a truncated or overlong sequence, a
// surrogate or a code point past U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t at);

// A catalogue name for one line of output: C0 controls and DEL (a data file may put line ends or
// NUL bytes into names), the C1 controls (U+0080-U+009F), the bidirectional embeddings, overrides
// and isolates (U+202A-U+202E, U+2066-U+2069) and bytes that are not UTF-8 written as \xNN, byte
// by byte; other UTF-8 text such as "µm" as it is.
std::string PrintableName(std::string_view text);
