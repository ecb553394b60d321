// The cryptography under a minisign signature, from the platform's library: libsodium on
// Debian, libgcrypt on Windows.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

constexpr std::size_t Ed25519PublicKeySize = 32;
constexpr std::size_t Ed25519SignatureSize = 64;
constexpr std::size_t Blake2b512Size = 64;

using Ed25519PublicKey = std::array<unsigned char, Ed25519PublicKeySize>;
using Ed25519Signature = std::array<unsigned char, Ed25519SignatureSize>;

// Whether the library could be started; nothing verifies when it could not.
bool SignatureLibraryReady();

// Whether signature is key's Ed25519 signature of message.
bool Ed25519Verifies(
    Ed25519Signature const& signature, std::string_view message, Ed25519PublicKey const& key);

// The BLAKE2b hash of content, 64 bytes long, without a key.
std::array<unsigned char, Blake2b512Size> Blake2b512(std::string_view content);

}
