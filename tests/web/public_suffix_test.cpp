/*
 * Checks IsPublicSuffix and RegistrableDomain on one table. A suffix such as com or co.uk is its
 * own registrable domain, and a longer name keeps only its suffix plus one label.
 */
#include "web/public_suffix.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct SuffixCase {
    std::string_view domain;
    bool is_suffix;
    std::string_view registrable;
};

// The names this program meets, the same on every platform's list.
TEST(PublicSuffix, KnowsTheSuffixesOfTheSitesRead)
{
    // Names that are no domain, such as localhost, an IP address or the empty string, are not
    // suffixes and come back unchanged.
    SuffixCase const cases[] = {
        {"com", true, "com"},
        {"cn", true, "cn"},
        {"com.cn", true, "com.cn"},
        {"co.uk", true, "co.uk"},
        {"example.com", false, "example.com"},
        {"shop.example.com", false, "example.com"},
        {"a.b.example.com", false, "example.com"},
        {"www.example.com.cn", false, "example.com.cn"},
        {"item.taobao.com", false, "taobao.com"},
        {"localhost", false, "localhost"},
        {"127.0.0.1", false, "127.0.0.1"},
        {"", false, ""},
    };
    for (auto const& [domain, is_suffix, registrable] : cases) {
        SCOPED_TRACE(domain);
        EXPECT_EQ(IsPublicSuffix(domain), is_suffix);
        EXPECT_EQ(RegistrableDomain(domain), registrable);
    }
}

}
}
