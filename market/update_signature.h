// The sample marketplace signs the program file it serves as the maker signs a release with
// the minisign tool, with test keys of its own made from fixed seeds, so that every run signs
// alike. velmora-demo and the tests carry the market's public key in their endpoints.
#pragma once

#include "text/gbk.h"

#include <string>
#include <string_view>

namespace velmora::market {

enum class SigningKey {
    Market, // the key whose public half the market's endpoints carry
    Other, // a key of another id
    OtherWithMarketId, // another key that claims the market key's id
};

// The public key of the market's test key as minisign writes it: one base64 line, "RW…".
Text MarketPublicKey();

// A minisign signature file of content: the BLAKE2b-512 hash of the content signed ("ED"),
// with the trusted comment signed alongside. A release is signed with the product and its
// version as the trusted comment ("velmora 20120105").
std::string SignatureFile(
    std::string_view content, std::string_view trusted_comment, SigningKey key = SigningKey::Market);

} // namespace velmora::market
