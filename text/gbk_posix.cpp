#include "text/gbk.h"

#include "text/gbk_sequences.h"

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <stdexcept>

namespace velmora {

namespace {

constexpr char const* GbkCodePage = "CP936";

// What stands in the output for a sequence the converter cannot convert, and how many input
// bytes it takes.
struct Replacement {
    std::string text;
    std::size_t skip;
};

// One converter per direction and thread: iconv descriptors carry state and are not
// safe to share between threads.
class Converter {
public:
    Converter(char const* to, char const* from)
        : m_descriptor(iconv_open(to, from))
    {
        if (m_descriptor == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_descriptor); }
    Converter(Converter const&) = delete;
    Converter& operator=(Converter const&) = delete;

    // Converts input; on a sequence it cannot convert it asks on_invalid(remaining input)
    // what to write in its place and how many bytes to skip.
    template<typename OnInvalid> std::string Convert(std::string_view input, OnInvalid on_invalid)
    {
        std::string output;
        output.reserve(input.size() * 3 / 2 + 16);
        iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);

        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        char buffer[4096];
        while (in_left > 0) {
            char* out = buffer;
            std::size_t out_left = sizeof buffer;
            std::size_t result = iconv(m_descriptor, &in, &in_left, &out, &out_left);
            output.append(buffer, out - buffer);
            if (result != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: an unconvertible or truncated sequence.
            Replacement const replacement = on_invalid(std::string_view(in, in_left));
            output.append(replacement.text);
            std::size_t skip = std::clamp<std::size_t>(replacement.skip, 1, in_left);
            in += skip;
            in_left -= skip;
            iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
        }
        return output;
    }

private:
    iconv_t m_descriptor;
};

// The user-defined areas of code page 936. Their codes stand for the private-use characters
// from U+E000 on: the areas in this order, each row by row, each row's second bytes in order.
struct UserDefinedArea {
    unsigned char first_lead, last_lead;
    unsigned char first_trail, last_trail; // 0x7F, never a second byte, is left out
};
constexpr UserDefinedArea UserDefinedAreas[] = {
    {0xAA, 0xAF, 0xA1, 0xFE},
    {0xF8, 0xFE, 0xA1, 0xFE},
    {0xA1, 0xA7, 0x40, 0xA0},
};
constexpr char32_t FirstPrivateUseCharacter = 0xE000;
constexpr unsigned char NeverASecondByte = 0x7F;

constexpr std::size_t TrailsPerRow(UserDefinedArea const& area)
{
    std::size_t const count = area.last_trail - area.first_trail + 1u;
    bool const spans_7f = area.first_trail <= NeverASecondByte && NeverASecondByte <= area.last_trail;
    return spans_7f ? count - 1 : count;
}

constexpr std::size_t CodesIn(UserDefinedArea const& area)
{
    return (area.last_lead - area.first_lead + 1u) * TrailsPerRow(area);
}

// The private-use character of a user-defined code; none for any other pair of bytes.
std::optional<char32_t> PrivateUseCharacterOf(unsigned char lead, unsigned char trail)
{
    char32_t first = FirstPrivateUseCharacter;
    for (auto const& area : UserDefinedAreas) {
        if (lead >= area.first_lead && lead <= area.last_lead && trail >= area.first_trail
            && trail <= area.last_trail && trail != NeverASecondByte) {
            std::size_t const column = trail - area.first_trail
                - (trail > NeverASecondByte && area.first_trail < NeverASecondByte ? 1u : 0u);
            return first + static_cast<char32_t>((lead - area.first_lead) * TrailsPerRow(area) + column);
        }
        first += static_cast<char32_t>(CodesIn(area));
    }
    return std::nullopt;
}

// The user-defined code of a private-use character; empty for any other character.
std::string UserDefinedCodeOf(char32_t character)
{
    char32_t first = FirstPrivateUseCharacter;
    for (auto const& area : UserDefinedAreas) {
        if (character >= first && character < first + CodesIn(area)) {
            std::size_t const index = character - first;
            std::size_t const row = index / TrailsPerRow(area);
            std::size_t trail = area.first_trail + index % TrailsPerRow(area);
            if (area.first_trail < NeverASecondByte && trail >= NeverASecondByte)
                ++trail;
            return {static_cast<char>(area.first_lead + row), static_cast<char>(trail)};
        }
        first += static_cast<char32_t>(CodesIn(area));
    }
    return {};
}

std::string Utf8Of(char32_t character)
{
    // Private-use characters lie in the three-byte range of UTF-8.
    return {static_cast<char>(0xE0 | (character >> 12)), static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
        static_cast<char>(0x80 | (character & 0x3F))};
}

// The character of a whole three-byte UTF-8 sequence; none for any other sequence.
std::optional<char32_t> ThreeByteCharacter(std::string_view rest)
{
    constexpr std::size_t ThreeBytes = 3;
    if (rest.size() < ThreeBytes || Utf8SequenceLength(rest) != ThreeBytes
        || (static_cast<unsigned char>(rest[0]) & 0xF0) != 0xE0)
        return std::nullopt;
    return static_cast<char32_t>(((rest[0] & 0x0F) << 12) | ((rest[1] & 0x3F) << 6) | (rest[2] & 0x3F));
}

// A GBK sequence that cannot be converted: a user-defined code becomes its private-use
// character, anything else one U+FFFD.
Replacement ReplaceGbk(std::string_view rest)
{
    if (rest.size() >= 2) {
        if (auto character
            = PrivateUseCharacterOf(static_cast<unsigned char>(rest[0]), static_cast<unsigned char>(rest[1])))
            return {Utf8Of(*character), 2};
    }
    return {std::string(Utf8ReplacementCharacter), UnmappedGbkLength(rest)};
}

// A UTF-8 sequence GBK cannot hold: a private-use character of a user-defined area becomes
// its code, anything else "?".
Replacement ReplaceUtf8(std::string_view rest)
{
    if (auto character = ThreeByteCharacter(rest)) {
        if (std::string code = UserDefinedCodeOf(*character); !code.empty())
            return {code, 3};
    }
    return {std::string(1, GbkReplacementCharacter), Utf8SequenceLength(rest)};
}

}

std::string GbkToUtf8(std::string_view gbk)
{
    thread_local Converter converter("UTF-8", GbkCodePage);
    return converter.Convert(gbk, ReplaceGbk);
}

Text Utf8ToGbk(std::string_view utf8)
{
    thread_local Converter converter(GbkCodePage, "UTF-8");
    return converter.Convert(utf8, ReplaceUtf8);
}

}
