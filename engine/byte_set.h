// Tables indexed by a character's byte, made at compile time, for the scanners that look at every
// character they read, and the character classes the engine and the calculator share.
#pragma once
#include <string_view>

// One entry per byte value; the entries of the given characters are set, the rest keep the fill.
template <class T>
class ByteTable {
public:
    constexpr explicit ByteTable(T fill = T{}) {
        for (T& entry : m_entry) entry = fill;
    }
    constexpr void Set(std::string_view characters, T value) {
        for (char c : characters) Set(c, value);
    }
    constexpr void Set(char c, T value) { m_entry[static_cast<unsigned char>(c)] = value; }
    constexpr T operator[](char c) const { return m_entry[static_cast<unsigned char>(c)]; }

private:
    T m_entry[256];
};

// A set of bytes: one lookup tells whether a character belongs.
class ByteSet {
public:
    constexpr ByteSet() = default;
    constexpr explicit ByteSet(std::string_view members) { m_member.Set(members, true); }
    // The bytes for which belongs(c) holds.
    template <class Predicate>
    static constexpr ByteSet Where(Predicate belongs) {
        ByteSet set;
        for (int b = 0; b < 256; ++b)
            if (belongs(static_cast<char>(b))) set.Add(static_cast<char>(b));
        return set;
    }
    constexpr void Add(char c) { m_member.Set(c, true); }
    constexpr bool Contains(char c) const { return m_member[c]; }

private:
    ByteTable<bool> m_member{false};
};

// A blank within a line of a script: space or tab.
constexpr bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// White space as the C library's number readers skip it: space, tab, line feed, vertical tab, form
// feed and carriage return, spelled out so that no locale decides.
constexpr bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
