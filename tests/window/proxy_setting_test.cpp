// The embedded browser's proxy for each proxy address the window's setting may hold (the
// network settings dialog's test types it in: network_settings_test.cpp).
#include "window_fixture.h"

#include "app/qt/proxy_setting.h"

namespace velmora::testing {
namespace {

TEST(BrowserProxy, EachProxyAddressBecomesTheBrowsersProxy)
{
    struct Case {
        QString address;
        std::optional<QNetworkProxy::ProxyType> type;
        QString host;
        int port;
        QString user;
    };
    Case const cases[] = {
        {"http://10.0.0.1:3128", QNetworkProxy::HttpProxy, "10.0.0.1", 3128, ""},
        {"https://proxy.example:8443", QNetworkProxy::HttpProxy, "proxy.example", 8443, ""},
        {"socks5h://u:p@127.0.0.1:1080", QNetworkProxy::Socks5Proxy, "127.0.0.1", 1080, "u"},
        {"", std::nullopt, "", 0, ""},
        {"10.0.0.1:3128", std::nullopt, "", 0, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        auto const proxy = BrowserProxy(c.address);
        ASSERT_EQ(proxy.has_value(), c.type.has_value());
        if (!proxy)
            continue;
        EXPECT_EQ(proxy->type(), *c.type);
        EXPECT_EQ(proxy->hostName(), c.host);
        EXPECT_EQ(proxy->port(), c.port);
        EXPECT_EQ(proxy->user(), c.user);
    }
}

}
}
