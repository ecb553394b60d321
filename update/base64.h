// Base64 as minisign writes its keys and signatures: the standard alphabet, padded with "=".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

// The bytes of text, which must be whole: every character of the alphabet, the padding the
// length needs and no bits left over. None for anything else, as libsodium reads it.
std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text);

}
