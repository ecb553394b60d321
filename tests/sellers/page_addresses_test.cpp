// Addresses cut from pages reach the browser only as web pages, and lookups only the
// marketplace's hosts: anything else is never opened or read.
#include "app/click_dispatch.h"
#include "form/memory_form.h"
#include "form/session.h"
#include "sellers/seller_credit.h"
#include "support/loopback_server.h"
#include "support/recording_desktop.h"
#include "support/test_pump.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr Control SellerList = Control::超级列表框店铺;

TEST(PageAddresses, OnlyWebPagesOpenInTheBrowser)
{
    struct Case {
        char const* item_address; // column 7, as an item search cut it
        bool opens;
    };
    Case const cases[] = {
        {"http://item.test/item.htm?id=7", true},
        {"HTTPS://item.test/item.htm?id=7", true},
        {"file:///etc/passwd", false},
        {"smb://203.0.113.9/share", false},
        {"javascript:alert(1)", false},
        {"tencent://Message/?uin=1", false},
        {"http://", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.item_address);
        MemoryForm form;
        testing::TestPump pump;
        testing::RecordingDesktop desktop;
        Session session(form, pump, desktop, Endpoints {});
        form.SetChecked(Control::单选框宝贝搜索, true);
        form.SetChecked(Control::单选框店铺搜索, false);
        form.InsertRow(SellerList, 0, "1");
        form.SetCell(SellerList, 0, 7, c.item_address);
        form.SelectRow(SellerList, 0);

        OnDoubleClick(session, SellerList);

        EXPECT_EQ(desktop.opened_urls.size(), c.opens ? 1u : 0u);
    }
}

TEST(PageAddresses, CreditLookupsReadOnlyTheMarketplacesHosts)
{
    testing::LoopbackServer server;
    server.Routes().Get("/credit", [&](httplib::Request const& request, httplib::Response& response) {
        server.Remember(request);
        response.set_content("credit page", "text/html");
    });
    server.Start();
    testing::TestPump pump;
    Endpoints endpoints;
    endpoints.RatingHost = "rate.example.com";
    endpoints.ItemHost = "127.0.0.1:1";

    // Another site, another port of the loopback address, and localhost are no marketplace.
    for (std::string const& link :
        {server.Url("/credit"), "http://localhost:" + std::to_string(server.Port()) + "/credit"}) {
        LookupSellerCredit(pump, endpoints, link);
    }
    EXPECT_TRUE(server.Requests().empty());

    // The same page is read once it is an endpoint's own host.
    endpoints.ItemHost = server.Host();
    LookupSellerCredit(pump, endpoints, server.Url("/credit"));
    EXPECT_EQ(server.Requests().size(), 1u);
}

}
}
