#include "web/page_address.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PageAddress, WebAddressesAreHttpOrHttpsWithAHost)
{
    struct Case {
        char const* address;
        bool web;
    };
    Case const cases[] = {
        {"http://item.test/x", true},
        {"HTTPS://item.test", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"smb://host/share", false},
        {"javascript:alert(1)", false},
        {"item.test/x", false},
        {"", false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

TEST(PageAddress, MarketplaceHostsAreTheEndpointsAndTheirDomains)
{
    Endpoints endpoints;
    endpoints.HomeHost = "www.example.com";
    endpoints.RatingHost = "rate.example.com:8080";
    endpoints.ItemHost = "127.0.0.1:8101";
    endpoints.StatusHost = "localhost:8102";
    struct Case {
        char const* address;
        bool accepted;
    };
    Case const cases[] = {
        {"http://www.example.com/shop", true},
        {"http://shop33015.example.com/", true}, // the same domain as www.example.com
        {"https://SHOP33015.Example.COM/", true},
        {"http://a.b.example.com/", false}, // its domain is b.example.com
        {"http://example.com/", false}, // com alone is no domain
        {"http://rate.example.com:8080/x", true},
        {"http://127.0.0.1:8101/x", true},
        {"http://127.0.0.1:8102/x", false}, // an IP address matches only itself
        {"http://127.0.0.2:8101/x", false},
        {"http://localhost:8102/x", true}, // an endpoint's own host and port
        {"http://localhost/x", false},
        {"http://192.168.1.1/", false},
        {"http://www.example.com@evil.test/", false}, // the host is evil.test
        {"http://evil.test/www.example.com", false},
        {"http://www.example.com.evil.test/", false},
        {"file://www.example.com/etc/passwd", false},
        {"", false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(IsMarketplaceAddress(endpoints, c.address), c.accepted) << c.address;
}

TEST(PageAddress, APageChosenAddressUsesItsEndpointsPort)
{
    // The real endpoints name no port; a loopback endpoint names its own.
    Endpoints endpoints = Endpoints::Marketplace();
    endpoints.StatusHost = "status.example.test:8102";
    struct Case {
        char const* address;
        bool accepted;
    };
    Case const cases[] = {
        {"http://shop33015.taobao.com/", true},
        {"http://shop33015.taobao.com:80/", true},
        {"http://shop33015.taobao.com:080/", true}, // the same port, written otherwise
        {"https://shop33015.taobao.com/", true},
        {"https://shop33015.taobao.com:443/", true},
        {"http://shop33015.taobao.com:/", true}, // an empty port is the default
        {"http://shop33015.taobao.com:22/", false},
        {"http://rate.taobao.com:6379/x", false}, // an endpoint's own host on another port
        {"http://rate.taobao.com:8080/x", false},
        {"https://rate.taobao.com:80/x", false}, // 80 is http's port, not https's
        {"http://rate.taobao.com:443/x", false},
        {"http://rate.taobao.com:65616/x", false}, // 80 modulo 65536
        {"http://rate.taobao.com:+80/x", false},
        {"http://rate.taobao.com:80abc/x", false},
        {"http://status.example.test:8102/x", true},
        {"http://other.example.test:8102/x", true}, // the same domain, the endpoint's port
        {"http://status.example.test/x", false},
        {"http://other.example.test:8103/x", false},
        // The page reader would connect to the host before the user name's ":".
        {"http://evil.test:x@rate.taobao.com/", false},
        {"http://user@rate.taobao.com/", false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(IsMarketplaceAddress(endpoints, c.address), c.accepted) << c.address;
}

}
}
