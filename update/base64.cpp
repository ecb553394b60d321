/*
 * Decodes strict Base64. The length must be a multiple of four, and at most two trailing "=" count
 * as padding. The rest feeds six bits at a time into an accumulator that gives out a byte whenever
 * eight bits are held. An "=" anywhere else is outside the alphabet and fails.
 */
#include "update/base64.h"

#include <cstdint>

namespace velmora {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char Padding = '=';
constexpr std::size_t CharactersPerGroup = 4;
constexpr std::size_t BitsPerCharacter = 6;
constexpr std::size_t BitsPerByte = 8;
constexpr std::size_t MostPadding = 2;

}

std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text)
{
    if (text.size() % CharactersPerGroup != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // "YQ==" has padding 2, leaving the characters "YQ".
    while (padding < MostPadding && padding < text.size() && text[text.size() - 1 - padding] == Padding)
        ++padding;
    std::string_view const characters = text.substr(0, text.size() - padding);

    std::vector<unsigned char> bytes;
    bytes.reserve(characters.size() * BitsPerCharacter / BitsPerByte);
    std::uint32_t bits = 0;
    std::size_t bit_count = 0;
    for (char character : characters) {
        std::size_t const value = Alphabet.find(character);
        if (value == std::string_view::npos)
            return std::nullopt;
        bits = (bits << BitsPerCharacter) | static_cast<std::uint32_t>(value);
        bit_count += BitsPerCharacter;
        if (bit_count >= BitsPerByte) {
            bit_count -= BitsPerByte;
            bytes.push_back(static_cast<unsigned char>(bits >> bit_count));
            // Only the bits not yet given out stay, so fewer than eight remain after each byte.
            bits &= (1u << bit_count) - 1;
        }
    }
    // The padding stands for the characters a last group lacks, and what the last character
    // carries beyond the last byte is zero.
    bool const padded_right
        = padding == (CharactersPerGroup - characters.size() % CharactersPerGroup) % CharactersPerGroup;
    // "YQ" gives twelve bits: one byte, and four left that must all be zero, and its padding must
    // be (4 - 2) % 4 = 2. One leftover character holds only six bits, too few for a byte, so it
    // fails.
    if (!padded_right || bits != 0 || characters.size() % CharactersPerGroup == 1)
        return std::nullopt;
    return bytes;
}

}
