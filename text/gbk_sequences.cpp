/*
 * Measures how many input bytes one replacement takes: for UTF-8 the announced length cut short at
 * the first missing or non-continuation byte, for GBK a lead byte with a non-ASCII second byte,
 * else one byte.
 */
#include "text/gbk_sequences.h"

namespace velmora {

namespace {

constexpr unsigned char FirstNonAsciiByte = 0x80;
constexpr unsigned char ContinuationMask = 0xC0;
constexpr unsigned char ContinuationBits = 0x80;
constexpr unsigned char FirstTwoByteLead = 0xC0;
constexpr unsigned char FirstThreeByteLead = 0xE0;
constexpr unsigned char FirstFourByteLead = 0xF0;

}

std::size_t Utf8SequenceLength(std::string_view rest)
{
    auto const lead = static_cast<unsigned char>(rest.front());
    // Example: 0xE4 announces 3, while a stray continuation byte 0x80 falls through every test and
    // counts as 1.
    std::size_t const length = lead < FirstNonAsciiByte ? 1
        : lead >= FirstFourByteLead                     ? 4
        : lead >= FirstThreeByteLead                    ? 3
        : lead >= FirstTwoByteLead                      ? 2
                                                        : 1;
    std::size_t present = 1;
    // Example: E4 B8 41 gives 2, so the ASCII 'A' is read on its own.
    while (present < length && present < rest.size()
        && (static_cast<unsigned char>(rest[present]) & ContinuationMask) == ContinuationBits)
        ++present;
    return present;
}

std::size_t UnmappedGbkLength(std::string_view rest)
{
    if (rest.size() < 2 || !IsGbkLeadByte(static_cast<unsigned char>(rest[0])))
        return 1;
    return static_cast<unsigned char>(rest[1]) >= FirstNonAsciiByte ? 2 : 1;
}

}
