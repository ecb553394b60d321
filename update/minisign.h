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
constexpr std::size_t MinisignSignatureSize = 64;

struct MinisignPublicKey {
    std::array<unsigned char, MinisignKeyIdSize> key_id {};
    std::array<unsigned char, MinisignPublicKeySize> key {};
};

// Reads a public key: its base64 line ("RW…"), alone or as the last line of a key file with
// its untrusted comment. None when it is no Ed25519 key in that form.
std::optional<MinisignPublicKey> ReadMinisignPublicKey(std::string_view text);

// The parts of a signature file: the signature line (algorithm, key id, signature of the
// file or of its hash), the trusted comment and the signature over both.
struct MinisignSignature {
    bool hashed {false}; // "ED": the BLAKE2b-512 hash of the file is signed
    std::array<unsigned char, MinisignKeyIdSize> key_id {};
    std::array<unsigned char, MinisignSignatureSize> signature {};
    std::string trusted_comment; // without its "trusted comment: " prefix
    std::array<unsigned char, MinisignSignatureSize> comment_signature {};
};

// Reads a signature file: four lines (LF or CR LF), the untrusted comment, the signature, the
// trusted comment and its signature. None when it is not in that form. Nothing is verified.
std::optional<MinisignSignature> ReadMinisignSignature(std::string_view signature_file);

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
