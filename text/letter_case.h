// ASCII letter case, as the marketplace's header names, address schemes and hosts, HTTP verbs,
// file name extensions and the command line's category labels need it. Bytes other than the
// ASCII letters are left as they are, so a UTF-8 text keeps its other characters; in GBK text
// the second byte of a character may be an ASCII letter's.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velmora {

constexpr char AsciiLower(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// text with its ASCII capitals made small.
inline std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
}

// Whether the two texts are the same, ASCII letters compared without regard to case.
constexpr bool EqualsIgnoringCase(std::string_view first, std::string_view second)
{
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
        [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

// Whether text begins with prefix, ASCII letters compared without regard to case.
constexpr bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Whether part stands somewhere in text, ASCII letters compared without regard to case. Every
// text holds the empty text, as std::string_view::find has it.
constexpr bool ContainsIgnoringCase(std::string_view text, std::string_view part)
{
    return part.empty()
        || std::search(text.begin(), text.end(), part.begin(), part.end(),
               [](char a, char b) { return AsciiLower(a) == AsciiLower(b); })
        != text.end();
}

}
