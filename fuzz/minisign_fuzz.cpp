// A minisign public key, a signature file and the release named in its trusted comment, as
// the update reads them from the maker's build and from the update server.
//
// Input: a switch byte, the public key text, the signature file text, then the file's bytes.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "update/minisign.h"
#include "update/release_comment.h"
#include "update/update_acceptance.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    fuzz::FuzzInput input(data, size);
    input.TakeByte();
    std::string_view const key_text = input.TakeField();
    std::string_view const signature_file = input.TakeField();
    std::string_view const content = input.Rest();

    auto const signature = ReadMinisignSignature(signature_file);
    if (signature) {
        // The comment is one line of the file, after its prefix.
        VELMORA_FUZZ_CHECK(fuzz::IsCutFrom(signature->trusted_comment, signature_file));
        VELMORA_FUZZ_CHECK(signature->trusted_comment.find('\n') == std::string::npos);
    }
    auto const key = ReadMinisignPublicKey(key_text);
    if (key) {
        SignatureCheck const check = CheckMinisignSignature(signature_file, content, *key);
        // Only a file that reads as a signature can verify, or name a key.
        VELMORA_FUZZ_CHECK(signature.has_value() == (check != SignatureCheck::Malformed));
        if (check == SignatureCheck::OtherKey)
            VELMORA_FUZZ_CHECK(signature->key_id != key->key_id);
    }

    std::string_view const comment_text = signature ? std::string_view(signature->trusted_comment) : content;
    if (auto const comment = ReadReleaseComment(comment_text)) {
        VELMORA_FUZZ_CHECK(!comment->product.empty() && !comment->version.empty());
        VELMORA_FUZZ_CHECK(std::all_of(comment->version.begin(), comment->version.end(),
            [](char byte) { return byte >= '0' && byte <= '9'; }));
        VELMORA_FUZZ_CHECK(comment->product.find(' ') == Text::npos);
        // The comment the maker signs with reads back as this product and the same version.
        auto const again = ReadReleaseComment(ReleaseCommentText(comment->version));
        VELMORA_FUZZ_CHECK(again && again->product == ReleaseProduct && again->version == comment->version);
    }

    UpdateVerdict const verdict = JudgeUpdate(content, signature_file, key_text, {"20120105", "20111226"});
    VELMORA_FUZZ_CHECK(key || verdict == UpdateVerdict::NoKey);
    if (verdict == UpdateVerdict::Install) {
        VELMORA_FUZZ_CHECK(signature.has_value());
        auto const comment = ReadReleaseComment(signature->trusted_comment);
        VELMORA_FUZZ_CHECK(comment && comment->product == ReleaseProduct && comment->version == "20120105");
    }
    return 0;
}
