// The byte sequences a GBK or UTF-8 conversion cannot convert, and how much of the input each
// takes, alike on every platform.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

constexpr std::string_view Utf8ReplacementCharacter = "\xEF\xBF\xBD";
constexpr char GbkReplacementCharacter = '?';
constexpr unsigned char FirstGbkLeadByte = 0x81;
constexpr unsigned char LastGbkLeadByte = 0xFE;

// The bytes of the UTF-8 sequence that rest begins with: its lead byte and the continuation
// bytes that are really there, so that a broken sequence does not swallow the next character.
std::size_t Utf8SequenceLength(std::string_view rest);

// Whether byte can begin a two-byte GBK character.
constexpr bool IsGbkLeadByte(unsigned char byte)
{
    return byte >= FirstGbkLeadByte && byte <= LastGbkLeadByte;
}

// How many bytes one U+FFFD takes for a GBK code at the start of rest that cannot be mapped:
// a lead byte together with a second byte that is not ASCII (as the WHATWG gbk decoder does),
// so that the next character is read whole; any other byte alone.
std::size_t UnmappedGbkLength(std::string_view rest);

}
