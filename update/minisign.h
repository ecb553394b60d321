// Detached signatures in the minisign format, as the standard minisign tool writes them: an
// Ed25519 signature of the file (algorithm "Ed") or of its BLAKE2b-512 hash ("ED"), the key id
// of the signing key, and a signature of the trusted comment. The update is installed only
// when its signature verifies against the public key the program carries.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

constexpr std::size_t MinisignKeyIdSize = 8;
constexpr std::size_t MinisignPublicKeySize = 32;

struct MinisignPublicKey {
    std::array<unsigned char, MinisignKeyIdSize> key_id {};
    std::array<unsigned char, MinisignPublicKeySize> key {};
};

// Reads a public key: its base64 line ("RW…"), alone or as the last line of a key file with
// its untrusted comment. None when it is no Ed25519 key in that form.
std::optional<MinisignPublicKey> ReadMinisignPublicKey(std::string_view text);

enum class SignatureCheck {
    Verified,
    Malformed, // not a signature file of the minisign format
    OtherKey, // signed with a key of another id
    Forged, // the signature or the trusted comment's signature does not verify
};

// Checks signature_file (the text of a ".minisig" file) for content against key.
SignatureCheck CheckMinisignSignature(
    std::string_view signature_file, std::string_view content, MinisignPublicKey const& key);

}
