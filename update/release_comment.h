// The trusted comment a release is signed with: the product and the version it is, as
// "velmora 20120105". The comment is covered by the signature, so a file signed for another
// product or an older version cannot be passed off as the version a manifest announces.
#pragma once

#include "text/gbk.h"

#include <optional>
#include <string_view>

namespace velmora {

// The product word of this program's releases.
constexpr std::string_view ReleaseProduct = "velmora";

struct ReleaseComment {
    Text product;
    Text version; // digits only: "-" and "." between its parts are removed as in the manifest
};

// Reads "<product> <version>": one word of letters, digits, "_" or "-", one space, and a
// version of digits with "-" or "." between them. None for a comment in any other form (the
// minisign tool's default "timestamp:… file:…" among them).
std::optional<ReleaseComment> ReadReleaseComment(std::string_view trusted_comment);

// The comment the maker signs a release of this program with: "velmora " + the version.
Text ReleaseCommentText(std::string_view version);

}
