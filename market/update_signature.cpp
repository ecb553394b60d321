/*
 * Makes minisign-style signatures with libsodium from three fixed key pairs. KeyOf builds each
 * pair once, on first use, from a seed text copied into a zeroed seed. MarketPublicKey writes the
 * market pair's algorithm, id and public key as one base64 line. SignatureFile hashes the content
 * with BLAKE2b and signs the hash. It then signs that signature together with the trusted comment
 * and lays out the signature file's lines.
 */
#include "market/update_signature.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace velmora::market {

namespace {

constexpr std::size_t KeyIdSize = 8;
constexpr std::string_view HashedAlgorithm = "ED";
constexpr std::string_view KeyAlgorithm = "Ed";

struct KeyPair {
    std::array<unsigned char, KeyIdSize> id {};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key {};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key {};
};

// A key pair from a seed that is a fixed text, and a fixed id.
KeyPair SeededKeyPair(std::string_view seed_text, std::array<unsigned char, KeyIdSize> id)
{
    // A negative result means libsodium cannot be used, so making a key stops with an exception.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed {};
    // A text shorter than the seed leaves the rest of the seed zero. A longer one is cut to the
    // seed's size, so texts that agree in their first crypto_sign_SEEDBYTES bytes give the same
    // key.
    std::copy_n(seed_text.begin(), std::min(seed_text.size(), seed.size()), seed.begin());
    KeyPair pair;
    pair.id = id;
    crypto_sign_seed_keypair(pair.public_key.data(), pair.secret_key.data(), seed.data());
    return pair;
}

KeyPair const& KeyOf(SigningKey key)
{
    static KeyPair const market = SeededKeyPair("velmora sample market test key.", {1, 2, 3, 4, 5, 6, 7, 8});
    static KeyPair const other = SeededKeyPair("velmora sample market other key", {8, 7, 6, 5, 4, 3, 2, 1});
    static KeyPair const impostor = [] {
        KeyPair pair = SeededKeyPair("velmora sample market impostor.", {});
        // market is a static declared earlier in this function, so it is already built when this
        // lambda runs. The impostor keeps its own key and takes only the market's id.
        pair.id = market.id;
        return pair;
    }();
    switch (key) {
    case SigningKey::Market:
        return market;
    case SigningKey::Other:
        return other;
    case SigningKey::OtherWithMarketId:
        // OtherWithMarketId leaves the switch and reaches the return below, as any value outside
        // the three cases would.
        break;
    }
    return impostor;
}

std::string Base64(std::string_view bytes)
{
    // ENCODED_LEN counts the NUL that sodium_bin2base64 writes. For example, 42 bytes give 56
    // characters plus the NUL, 57 in all.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<unsigned char const*>(bytes.data()),
        bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating NUL
    return text;
}

std::string_view Bytes(auto const& array)
{
    return {reinterpret_cast<char const*>(array.data()), array.size()};
}

} // namespace

Text MarketPublicKey()
{
    KeyPair const& pair = KeyOf(SigningKey::Market);
    // The public key is "Ed", then the 8-byte id, then the 32-byte public key: 42 bytes, which
    // base64 to 56 characters.
    return Base64(
        std::string(KeyAlgorithm) + std::string(Bytes(pair.id)) + std::string(Bytes(pair.public_key)));
}

std::string SignatureFile(std::string_view content, std::string_view trusted_comment, SigningKey key)
{
    KeyPair const& pair = KeyOf(key);
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash {};
    // This hash uses no key and yields crypto_generichash_BYTES_MAX (64) bytes. It is the hash
    // that the "ED" algorithm name announces.
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<unsigned char const*>(content.data()),
        content.size(), nullptr, 0);
    std::array<unsigned char, crypto_sign_BYTES> signature {};
    crypto_sign_detached(signature.data(), nullptr, hash.data(), hash.size(), pair.secret_key.data());
    // The second signature covers the first signature's 64 bytes followed by the trusted comment.
    // Changing either the content or the comment therefore invalidates it.
    std::string const comment_message = std::string(Bytes(signature)) + std::string(trusted_comment);
    std::array<unsigned char, crypto_sign_BYTES> comment_signature {};
    crypto_sign_detached(comment_signature.data(), nullptr,
        reinterpret_cast<unsigned char const*>(comment_message.data()), comment_message.size(),
        pair.secret_key.data());
    // The four lines are: the untrusted comment; the base64 of "ED", the id and the signature (74
    // bytes); the trusted comment; and the base64 of the second signature.
    return "untrusted comment: signature from the velmora sample marketplace\n"
        + Base64(std::string(HashedAlgorithm) + std::string(Bytes(pair.id)) + std::string(Bytes(signature)))
        + "\ntrusted comment: " + std::string(trusted_comment) + "\n" + Base64(Bytes(comment_signature))
        + "\n";
}

} // namespace velmora::market
