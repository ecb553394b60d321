/*
 * Implements the signature primitives with libsodium. SignatureLibraryReady starts the library
 * once per process, and the other two calls wrap its detached Ed25519 check and its unkeyed
 * generic hash.
 */
#include "update/ed25519.h"

#include <sodium.h>

#include <mutex>

namespace velmora {

// These sizes must equal libsodium's, because the verify call passes the signature and key data
// without their lengths.
static_assert(Ed25519PublicKeySize == crypto_sign_PUBLICKEYBYTES);
static_assert(Ed25519SignatureSize == crypto_sign_BYTES);
static_assert(Blake2b512Size == crypto_generichash_BYTES_MAX);

bool SignatureLibraryReady()
{
    static std::once_flag once;
    static bool ready = false;
    // sodium_init returns a negative value on failure, and that result is kept for every later
    // call.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

bool Ed25519Verifies(Ed25519Signature const& signature, std::string_view message, Ed25519PublicKey const& key)
{
    return crypto_sign_verify_detached(signature.data(),
               reinterpret_cast<unsigned char const*>(message.data()), message.size(), key.data())
        == 0;
}

std::array<unsigned char, Blake2b512Size> Blake2b512(std::string_view content)
{
    std::array<unsigned char, Blake2b512Size> hash {};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<unsigned char const*>(content.data()),
        content.size(), nullptr, 0);
    return hash;
}

}
