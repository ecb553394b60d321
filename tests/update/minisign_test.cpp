// Signatures made by the standard minisign tool (fixtures written once with `minisign -S`,
// prehashed, and `minisign -S -l`, plain) verify against its public key, and nothing else does.
#include "support/fixtures.h"
#include "update/minisign.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::ReadFixture;

// Each case pairs a signature text, the content it is checked over and a key with the verdict
// CheckMinisignSignature must give. Broken or foreign input must come out as Malformed, Forged or
// OtherKey, never as Verified.
TEST(Minisign, SignaturesOfTheMinisignToolVerify)
{
    auto const key = ReadMinisignPublicKey(ReadFixture("update/signing_key.pub"));
    auto const other_key = ReadMinisignPublicKey(ReadFixture("update/other_key.pub"));
    ASSERT_TRUE(key && other_key);
    std::string const program = ReadFixture("update/signed_program");
    std::string const hashed = ReadFixture("update/signed_program.minisig");
    std::string const plain = ReadFixture("update/signed_program.legacy.minisig");
    std::string const by_other_key = ReadFixture("update/signed_program.other_key.minisig");

    // The comment of the trusted line is covered by the second signature.
    std::string forged_comment = hashed;
    // 18 is the length of "the sample program", so the trusted comment keeps its length and only
    // its bytes change. The file still parses, and the check must answer Forged rather than
    // Malformed.
    forged_comment.replace(forged_comment.find("the sample program"), 18, "another program!!!");
    // A signature that names the right key's id over another key's signature.
    std::string borrowed_id = by_other_key;
    {
        // In both files the base64 signature line starts right after the first newline, which ends
        // the untrusted comment line.
        std::size_t const line = borrowed_id.find('\n') + 1;
        std::size_t const key_id = hashed.find('\n') + 1;
        // 14 base64 characters carry the algorithm and the key id (10 bytes, and 4 bits more).
        borrowed_id.replace(line, 14, hashed.substr(key_id, 14));
    }

    struct Case {
        char const* what;
        std::string signature;
        std::string content;
        MinisignPublicKey key;
        SignatureCheck expected;
    };
    Case const cases[] = {
        {"prehashed (ED)", hashed, program, *key, SignatureCheck::Verified},
        {"plain (Ed)", plain, program, *key, SignatureCheck::Verified},
        {"with CR LF lines",
            [&] {
                std::string crlf;
                // Every LF becomes CR LF, so a signature file with Windows line ends must still be
                // read and verified.
                for (char c : hashed)
                    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                return crlf;
            }(),
            program, *key, SignatureCheck::Verified},
        {"a changed byte", hashed, program + " ", *key, SignatureCheck::Forged},
        {"a cut file", plain, program.substr(0, program.size() / 2), *key, SignatureCheck::Forged},
        {"signed by another key", by_other_key, program, *key, SignatureCheck::OtherKey},
        {"checked against another key", hashed, program, *other_key, SignatureCheck::OtherKey},
        {"a changed trusted comment", forged_comment, program, *key, SignatureCheck::Forged},
        {"another key under this key's id", borrowed_id, program, *key, SignatureCheck::Forged},
        {"an HTML page", "<html><body>login</body></html>", program, *key, SignatureCheck::Malformed},
        {"empty", "", program, *key, SignatureCheck::Malformed},
        {"three lines only", hashed.substr(0, hashed.rfind("trusted comment")), program, *key,
            SignatureCheck::Malformed},
    };
    // c.what is streamed on failure to name the failing case.
    for (auto const& c : cases)
        EXPECT_EQ(CheckMinisignSignature(c.signature, c.content, c.key), c.expected) << c.what;
}

TEST(Minisign, PublicKeysAreReadAsTheToolWritesThem)
{
    std::string const file = ReadFixture("update/signing_key.pub");
    // The .pub file holds a comment line and then the key line. Reading the whole file or only
    // that second line must give the same key and key id.
    std::string const line = file.substr(file.find('\n') + 1);
    auto const from_file = ReadMinisignPublicKey(file);
    auto const from_line = ReadMinisignPublicKey(line);
    ASSERT_TRUE(from_file && from_line);
    EXPECT_EQ(from_file->key, from_line->key);
    EXPECT_EQ(from_file->key_id, from_line->key_id);
    // Rejected: an empty text, a start far too short to hold a key, text that is not base64, and a
    // comment line with no key line after it.
    for (std::string_view bad : {"", "RWS", "not base64 at all!", "untrusted comment: x\n"})
        EXPECT_FALSE(ReadMinisignPublicKey(bad)) << bad;
}

}
}
