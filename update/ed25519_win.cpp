/*
 * Implements the same primitives with libgcrypt. SignatureLibraryReady checks the version and
 * finishes initialization once. Ed25519Verifies builds the key, the message and the split
 * signature as S-expressions and hands them to gcry_pk_verify. The Expression holder releases each
 * S-expression when it goes out of scope.
 */
#include "update/ed25519.h"

#include <gcrypt.h>

#include <memory>
#include <mutex>

namespace velmora {

namespace {

// The oldest libgcrypt with Ed25519 and BLAKE2b.
constexpr char const* NeededVersion = "1.8.0";

struct ExpressionRelease {
    void operator()(gcry_sexp_t expression) const { gcry_sexp_release(expression); }
};
using Expression = std::unique_ptr<gcry_sexp, ExpressionRelease>;

// An S-expression built from a format and its values; none when libgcrypt refuses it.
template<typename... Values> Expression Build(char const* format, Values... values)
{
    gcry_sexp_t built = nullptr;
    // A nonzero error code leaves the holder null, and Ed25519Verifies then returns false without
    // verifying.
    if (gcry_sexp_build(&built, nullptr, format, values...) != 0)
        return nullptr;
    return Expression(built);
}

}

bool SignatureLibraryReady()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        // gcry_check_version returns null when the linked library is older than NeededVersion, and
        // only a passing check marks initialization finished.
        ready = gcry_check_version(NeededVersion) != nullptr;
        if (ready)
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
    return ready;
}

bool Ed25519Verifies(Ed25519Signature const& signature, std::string_view message, Ed25519PublicKey const& key)
{
    // The 64-byte signature is split into two 32-byte halves for the sig-val expression: bytes 0
    // to 31 as r and bytes 32 to 63 as s.
    constexpr int HalfSignature = Ed25519SignatureSize / 2;
    // Ed25519 proper (PureEdDSA): the message itself goes into the signature's hash.
    Expression const public_key = Build(
        "(public-key (ecc (curve Ed25519) (flags eddsa) (q %b)))", static_cast<int>(key.size()), key.data());
    Expression const signed_data = Build("(data (flags eddsa) (hash-algo sha512) (value %b))",
        static_cast<int>(message.size()), message.data());
    Expression const signature_value = Build("(sig-val (eddsa (r %b) (s %b)))", HalfSignature,
        signature.data(), HalfSignature, signature.data() + HalfSignature);
    if (!public_key || !signed_data || !signature_value)
        return false;
    return gcry_pk_verify(signature_value.get(), signed_data.get(), public_key.get()) == 0;
}

std::array<unsigned char, Blake2b512Size> Blake2b512(std::string_view content)
{
    std::array<unsigned char, Blake2b512Size> hash {};
    // The digest goes straight into the 64-byte array, the size that BLAKE2b-512 produces.
    gcry_md_hash_buffer(GCRY_MD_BLAKE2B_512, hash.data(), content.data(), content.size());
    return hash;
}

}
