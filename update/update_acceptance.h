// Whether a downloaded program file is installed: its signature verifies against the
// program's update key, and the signed trusted comment names this product and the version
// the manifest announced, newer than the running one. A file the maker once signed for an
// older version (a rollback) or for another product is refused like a forged one.
#pragma once

#include "text/gbk.h"

#include <string_view>

namespace velmora {

// The release the manifest announced and the version that runs now.
struct ExpectedRelease {
    Text version; // the manifest's 最新版本, "-" and "." removed
    Text running_version;
};

enum class UpdateVerdict {
    Install,
    NoKey, // the program carries no update key
    Unverified, // no signature file, or one that is malformed, of another key or forged
    UnreadableComment, // the trusted comment is not "<product> <version>"
    OtherProduct, // signed for another product
    OtherVersion, // signed for another version than the manifest's
    NotNewer, // signed for a version that is not newer than the running one
};

UpdateVerdict JudgeUpdate(std::string_view file, std::string_view signature_file, std::string_view public_key,
    ExpectedRelease const& expected);

}
