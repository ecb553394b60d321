/*
 * Reads minisign public keys and signature files and checks a signature against a key. The readers
 * split the text into lines, decode each base64 line to an exact byte count, and take the
 * algorithm, key id and signature out of it by offset. CheckMinisignSignature then verifies the
 * file, or its BLAKE2b-512 hash, and the trusted comment, each with Ed25519. The result is
 * Verified only when both checks pass.
 */
#include "update/minisign.h"

#include "update/base64.h"
#include "update/ed25519.h"

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

constexpr std::size_t AlgorithmSize = 2;
constexpr std::string_view PlainAlgorithm = "Ed"; // the file itself is signed
constexpr std::string_view HashedAlgorithm = "ED"; // its BLAKE2b-512 hash is signed
constexpr std::size_t SignatureSize = MinisignSignatureSize;
// A key line decodes to 2 + 8 + 32 = 42 bytes and a signature line to 2 + 8 + 64 = 74 bytes; any
// other length is refused.
constexpr std::size_t PublicKeyBytes = AlgorithmSize + MinisignKeyIdSize + MinisignPublicKeySize;
constexpr std::size_t SignatureBytes = AlgorithmSize + MinisignKeyIdSize + SignatureSize;
constexpr std::string_view UntrustedPrefix = "untrusted comment:";
constexpr std::string_view TrustedPrefix = "trusted comment: ";

static_assert(MinisignPublicKeySize == Ed25519PublicKeySize);
static_assert(SignatureSize == Ed25519SignatureSize);

std::optional<std::vector<unsigned char>> Base64Bytes(std::string_view text, std::size_t size)
{
    auto bytes = DecodeBase64(text);
    // The exact size check lets the fixed-offset copies below never read past the decoded bytes.
    if (!bytes || bytes->size() != size)
        return std::nullopt;
    return bytes;
}

// The lines of a text, each without its LF and a CR before it.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    // Trailing empty lines are dropped, so a file ending in newlines still counts its real lines;
    // an empty line inside the text is kept.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

bool Verifies(std::array<unsigned char, SignatureSize> const& signature, std::string_view message,
    MinisignPublicKey const& key)
{
    return Ed25519Verifies(signature, message, key.key);
}

}

std::optional<MinisignPublicKey> ReadMinisignPublicKey(std::string_view text)
{
    auto const lines = Lines(text);
    // Accepted forms are one line (the key alone) or two lines whose first starts with the
    // untrusted comment prefix.
    if (lines.empty() || (lines.size() == 2 && !lines[0].starts_with(UntrustedPrefix)) || lines.size() > 2)
        return std::nullopt;
    auto const bytes = Base64Bytes(lines.back(), PublicKeyBytes);
    if (!bytes
        || std::string_view(reinterpret_cast<char const*>(bytes->data()), AlgorithmSize) != PlainAlgorithm)
        return std::nullopt;
    MinisignPublicKey key;
    std::copy_n(bytes->begin() + AlgorithmSize, MinisignKeyIdSize, key.key_id.begin());
    std::copy_n(bytes->begin() + AlgorithmSize + MinisignKeyIdSize, MinisignPublicKeySize, key.key.begin());
    return key;
}

std::optional<MinisignSignature> ReadMinisignSignature(std::string_view signature_file)
{
    auto const lines = Lines(signature_file);
    constexpr std::size_t SignatureFileLines = 4;
    if (lines.size() != SignatureFileLines || !lines[0].starts_with(UntrustedPrefix)
        || !lines[2].starts_with(TrustedPrefix))
        return std::nullopt;
    auto const signature = Base64Bytes(lines[1], SignatureBytes);
    auto const comment_signature = Base64Bytes(lines[3], SignatureSize);
    if (!signature || !comment_signature)
        return std::nullopt;
    std::string_view const algorithm(reinterpret_cast<char const*>(signature->data()), AlgorithmSize);
    if (algorithm != PlainAlgorithm && algorithm != HashedAlgorithm)
        return std::nullopt;
    MinisignSignature read;
    read.hashed = algorithm == HashedAlgorithm;
    auto const key_id = signature->begin() + AlgorithmSize;
    std::copy_n(key_id, MinisignKeyIdSize, read.key_id.begin());
    std::copy_n(key_id + MinisignKeyIdSize, SignatureSize, read.signature.begin());
    // Everything after the prefix is kept, spaces included, because these bytes are what the
    // comment signature covers.
    read.trusted_comment = lines[2].substr(TrustedPrefix.size());
    std::copy_n(comment_signature->begin(), SignatureSize, read.comment_signature.begin());
    return read;
}

SignatureCheck CheckMinisignSignature(
    std::string_view signature_file, std::string_view content, MinisignPublicKey const& key)
{
    // Without a working library nothing can be verified, so the result is Malformed rather than
    // Forged.
    if (!SignatureLibraryReady())
        return SignatureCheck::Malformed;
    auto const signature = ReadMinisignSignature(signature_file);
    if (!signature)
        return SignatureCheck::Malformed;
    // The key id is compared before any verification, which tells a file signed by another key
    // apart from a forged one.
    if (signature->key_id != key.key_id)
        return SignatureCheck::OtherKey;

    bool file_verified = false;
    if (signature->hashed) {
        auto const hash = Blake2b512(content);
        file_verified = Verifies(signature->signature,
            std::string_view(reinterpret_cast<char const*>(hash.data()), hash.size()), key);
    } else {
        file_verified = Verifies(signature->signature, content, key);
    }
    // The trusted comment is signed together with the file's signature.
    std::string signed_comment(reinterpret_cast<char const*>(signature->signature.data()), SignatureSize);
    signed_comment += signature->trusted_comment;
    bool const comment_verified = Verifies(signature->comment_signature, signed_comment, key);
    return file_verified && comment_verified ? SignatureCheck::Verified : SignatureCheck::Forged;
}

}
