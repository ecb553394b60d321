/*
 * Tests that a buyer chat link is built from the status host and a nickname, and that opening the
 * selected row of the buyer list sends one such address to the desktop and turns always-on-top
 * off. The fixture fills a memory form with two buyer rows and joins it to a recording desktop
 * through a Session, so each test reads the opened URLs afterwards.
 */
#include "app/row_open.h"
#include "buyers/chat_link.h"
#include "form/memory_form.h"
#include "form/session.h"
#include "support/recording_desktop.h"
#include "support/test_pump.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Only StatusHost shows up in the expected addresses; MakerShopUrl is set, but no expectation here
// depends on it.
Endpoints ChatEndpoints()
{
    Endpoints endpoints;
    endpoints.StatusHost = "amos.test:8088";
    endpoints.MakerShopUrl = "http://maker.test/";
    return endpoints;
}

// Every nickname byte is percent-escaped, letters included, so "tb 1" becomes %74%62%20%31 and an
// embedded "&s=2" cannot add a query key; the GBK nickname is turned into UTF-8 bytes before
// escaping.
TEST(ChatLink, AddressKeysInOrderWithTheNicknameInUtf8Escapes)
{
    UrlCodec codec;
    struct {
        Text nickname;
        char const* address;
    } const cases[] = {
        {"中a"_gbk, "http://amos.test:8088/msg.aw?v=2&uid=%E4%B8%AD%61&site=cntaobao&s=1&charset=utf-8"},
        {"tb 1", "http://amos.test:8088/msg.aw?v=2&uid=%74%62%20%31&site=cntaobao&s=1&charset=utf-8"},
        {"a&s=2", "http://amos.test:8088/msg.aw?v=2&uid=%61%26%73%3D%32&site=cntaobao&s=1&charset=utf-8"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(ChatLinkAddress(ChatEndpoints(), codec, c.nickname), c.address) << c.address;
}

class BuyerListDoubleClick : public ::testing::Test {
protected:
    BuyerListDoubleClick()
        : session(form, pump, desktop, ChatEndpoints())
    {
        // Set before each test so the open path can be seen to clear it.
        form.SetAlwaysOnTop(true);
        // Row 0 holds an online buyer and row 1 a buyer whose status cell is a dash placeholder;
        // each row is appended at the current row count, with the nickname in column 1 and the
        // status in column 2.
        for (auto const& [number, nickname, status] :
            {std::tuple {"1", "林间小鹿"_gbk, "在线"_gbk}, std::tuple {"2", "tb8812"_gbk, " -  "_gbk}}) {
            int row = form.RowCount(Control::超级列表框1);
            form.InsertRow(Control::超级列表框1, row, number);
            form.SetCell(Control::超级列表框1, row, 1, nickname);
            form.SetCell(Control::超级列表框1, row, 2, status);
        }
    }

    MemoryForm form;
    testing::TestPump pump;
    testing::RecordingDesktop desktop;
    Session session;
};

TEST_F(BuyerListDoubleClick, OpensTheSelectedBuyersChatAndDropsAlwaysOnTop)
{
    form.SelectRow(Control::超级列表框1, 0);
    OpenBuyerChat(session);
    ASSERT_EQ(desktop.opened_urls.size(), 1u);
    EXPECT_EQ(desktop.opened_urls[0],
        "http://amos.test:8088/"
        "msg.aw?v=2&uid=%E6%9E%97%E9%97%B4%E5%B0%8F%E9%B9%BF&site=cntaobao&s=1&charset=utf-8");
    EXPECT_FALSE(form.IsAlwaysOnTop());
    // The chat opens as a URL only; no program is started.
    EXPECT_TRUE(desktop.started_programs.empty());
}

// The status column has no effect on the address.
TEST_F(BuyerListDoubleClick, OfflineBuyerOpensTheSameWay)
{
    form.SelectRow(Control::超级列表框1, 1);
    OpenBuyerChat(session);
    ASSERT_EQ(desktop.opened_urls.size(), 1u);
    EXPECT_EQ(desktop.opened_urls[0],
        "http://amos.test:8088/msg.aw?v=2&uid=%74%62%38%38%31%32&site=cntaobao&s=1&charset=utf-8");
}

TEST_F(BuyerListDoubleClick, NoSelectedRowDoesNothing)
{
    // Called once with no selection and once after selecting -1; neither call opens a URL or
    // changes always-on-top.
    OpenBuyerChat(session);
    form.SelectRow(Control::超级列表框1, -1);
    OpenBuyerChat(session);
    EXPECT_TRUE(desktop.opened_urls.empty());
    EXPECT_TRUE(form.IsAlwaysOnTop());
}

}
}
