// Character boundaries of GBK text.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

// A lead byte starts a double-byte character when a trail byte follows it.
constexpr bool IsLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// Every byte below 0x40 is a character of its own: no trail byte is that small. The byte
// after one is therefore always a character boundary.
constexpr bool IsSingleByteAnchor(unsigned char byte)
{
    return byte < 0x40;
}

// A control character: a byte below 0x20, or 0x7F. In GBK as in UTF-8 each is a character of
// its own, so dropping it splits no other.
constexpr bool IsControlByte(char byte)
{
    constexpr unsigned char FirstPrintableByte = 0x20;
    constexpr unsigned char DeleteByte = 0x7F;
    auto const value = static_cast<unsigned char>(byte);
    return value < FirstPrintableByte || value == DeleteByte;
}

// The number of bytes (1 or 2) of the character that starts at position.
inline std::size_t CharacterLength(std::string_view text, std::size_t position)
{
    if (IsLeadByte(static_cast<unsigned char>(text[position])) && position + 1 < text.size()
        && IsTrailByte(static_cast<unsigned char>(text[position + 1])))
        return 2;
    return 1;
}

}
