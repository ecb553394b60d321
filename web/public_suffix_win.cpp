#include "web/public_suffix.h"

#include "web/address_parts.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

// Windows has no public suffix list to read: the suffixes of the sites this program reads
// and of the names around them. A name not listed here is no suffix, so a cookie for a
// suffix missing from the table would be stored; the README says what the table leaves out.
constexpr std::array<std::string_view, 27> KnownSuffixes {
    "com",
    "net",
    "org",
    "info",
    "biz",
    "cn",
    "hk",
    "tw",
    "jp",
    "uk",
    "io",
    "cc",
    "tv",
    "com.cn",
    "net.cn",
    "org.cn",
    "gov.cn",
    "edu.cn",
    "ac.cn",
    "com.hk",
    "net.hk",
    "org.hk",
    "com.tw",
    "net.tw",
    "org.tw",
    "co.uk",
    "co.jp",
};

bool IsListed(std::string_view domain)
{
    return std::ranges::find(KnownSuffixes, domain) != KnownSuffixes.end();
}

}

bool IsPublicSuffix(std::string_view domain)
{
    return !domain.empty() && !IsIpAddress(domain) && IsListed(domain);
}

std::string RegistrableDomain(std::string_view domain)
{
    std::string const name(domain);
    if (domain.empty() || IsIpAddress(domain) || IsListed(domain))
        return name;
    // The longest listed suffix the name ends in, and the one label before it.
    for (std::size_t dot = domain.find('.'); dot != std::string_view::npos; dot = domain.find('.', dot + 1)) {
        if (!IsListed(domain.substr(dot + 1)))
            continue;
        if (dot == 0)
            return name;
        std::size_t const label_dot = domain.rfind('.', dot - 1);
        return std::string(domain.substr(label_dot == std::string_view::npos ? 0 : label_dot + 1));
    }
    return name;
}

}
