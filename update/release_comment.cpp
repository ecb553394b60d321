/*
 * Parses and builds the signed trusted comment "<product> <version>". The product is checked byte
 * by byte and the version for digits with single separators. The version comes back with its
 * separators removed, so it compares with the manifest's.
 */
#include "update/release_comment.h"

#include "text/decimal.h"
#include "update/version.h"

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {

bool IsProductCharacter(char byte)
{
    return std::isalnum(static_cast<unsigned char>(byte)) || byte == '_' || byte == '-';
}

bool IsVersionSeparator(char byte)
{
    return byte == '-' || byte == '.';
}

// Digits, with single separators between them: "20120105", "2012-01-05", "2012.01.05".
bool IsVersionText(std::string_view version)
{
    if (version.empty() || !IsAsciiDigit(version.front()) || !IsAsciiDigit(version.back()))
        return false;
    for (std::size_t at = 0; at < version.size(); ++at) {
        if (IsAsciiDigit(version[at]))
            continue;
        // at - 1 is in range: the front byte passed the digit check, so a non-digit is never at 0;
        // "2012--01" fails on its second "-".
        if (!IsVersionSeparator(version[at]) || IsVersionSeparator(version[at - 1]))
            return false;
    }
    return true;
}

}

std::optional<ReleaseComment> ReadReleaseComment(std::string_view trusted_comment)
{
    // Only the first space splits, so "velmora 2012 01" leaves "2012 01" as the version, which
    // fails on its space.
    std::size_t const space = trusted_comment.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    std::string_view const product = trusted_comment.substr(0, space);
    std::string_view const version = trusted_comment.substr(space + 1);
    if (product.empty() || !std::all_of(product.begin(), product.end(), IsProductCharacter)
        || !IsVersionText(version))
        return std::nullopt;
    return ReleaseComment {Text(product), WithoutVersionSeparators(Text(version))};
}

Text ReleaseCommentText(std::string_view version)
{
    return Text(ReleaseProduct) + " " + WithoutVersionSeparators(Text(version));
}

}
