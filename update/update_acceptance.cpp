/*
 * Runs the acceptance checks in a fixed order, each failure returning its own verdict: key,
 * signature, comment form, product, exact version, then newer than the running one.
 */
#include "update/update_acceptance.h"

#include "update/minisign.h"
#include "update/release_comment.h"
#include "update/version.h"

namespace velmora {

UpdateVerdict JudgeUpdate(std::string_view file, std::string_view signature_file, std::string_view public_key,
    ExpectedRelease const& expected)
{
    auto const key = ReadMinisignPublicKey(public_key);
    if (!key)
        return UpdateVerdict::NoKey;
    if (CheckMinisignSignature(signature_file, file, *key) != SignatureCheck::Verified)
        return UpdateVerdict::Unverified;
    // A verified signature file is well formed, so it reads again.
    auto const comment = ReadReleaseComment(ReadMinisignSignature(signature_file)->trusted_comment);
    if (!comment)
        return UpdateVerdict::UnreadableComment;
    if (comment->product != ReleaseProduct)
        return UpdateVerdict::OtherProduct;
    // Compared as text after both sides lost their separators, so a signed "2012-01-05" matches a
    // manifest's "2012.01.05".
    if (comment->version != expected.version)
        return UpdateVerdict::OtherVersion;
    if (!IsNewerVersion(comment->version, expected.running_version))
        return UpdateVerdict::NotNewer;
    return UpdateVerdict::Install;
}

}
