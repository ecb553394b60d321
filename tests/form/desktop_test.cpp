/*
 * Tests the desktop helpers against a recording desktop. TimedMessageBox is checked for how it
 * pads the text and how it maps answers to numbers. OpenInBrowser is checked for its fallbacks: an
 * empty address, the fixed browser and an address no handler takes. Endpoints is checked for
 * looking up hosts by name.
 */
#include "form/desktop.h"
#include "support/recording_desktop.h"
#include "web/endpoints.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(TimedMessageBox, PadsTheTextAndReturnsTheAnswerMinusOne)
{
    testing::RecordingDesktop desktop;
    desktop.next_answer = MessageBoxAnswer::TimedOut;
    // A timed-out box maps to 31999, and the text gets one space on each side before it is shown.
    EXPECT_EQ(TimedMessageBox(desktop, "请输入关键字！"_gbk), 31999);
    ASSERT_EQ(desktop.message_boxes.size(), 1u);
    EXPECT_EQ(desktop.message_boxes[0].text, " " + "请输入关键字！"_gbk + " ");
    EXPECT_EQ(desktop.message_boxes[0].caption, "提示"_gbk);
    EXPECT_EQ(desktop.message_boxes[0].style, StyleOk);
    EXPECT_EQ(desktop.message_boxes[0].limit_milliseconds, 5000);

    desktop.next_answer = MessageBoxAnswer::Ok;
    // Ok gives 0 and NotShown gives -1, which is what the test name means by "minus one".
    EXPECT_EQ(TimedMessageBox(desktop, "x"), 0);
    desktop.next_answer = MessageBoxAnswer::NotShown;
    EXPECT_EQ(TimedMessageBox(desktop, "x"), -1);
}

TEST(OpenInBrowser, EmptyAddressOpensTheMakersShop)
{
    testing::RecordingDesktop desktop;
    auto endpoints = Endpoints::Marketplace();
    // An empty address is swapped for the maker's shop address; a non-empty one is opened exactly
    // as given.
    OpenInBrowser(desktop, endpoints, "");
    OpenInBrowser(desktop, endpoints, "tencent://Message/?uin=1");
    EXPECT_EQ(desktop.opened_urls, (std::vector<Text> {endpoints.MakerShopUrl, "tencent://Message/?uin=1"}));

    // Asking for the fixed browser while it is absent starts nothing.
    OpenInBrowser(desktop, endpoints, "http://a", BrowserChoice::FixedBrowser);
    EXPECT_TRUE(desktop.started_programs.empty());
    desktop.fixed_browser_exists = true;
    OpenInBrowser(desktop, endpoints, "http://a", BrowserChoice::FixedBrowser);
    // When the fixed browser exists, it is started with a single command line: its path, a space,
    // then the address.
    EXPECT_EQ(desktop.started_programs,
        (std::vector<Text> {"C:\\Program Files\\Internet Explorer\\iexplore.exe http://a"}));
}

TEST(OpenInBrowser, AnAddressNoBrowserTakesIsShownInATimedMessage)
{
    testing::RecordingDesktop desktop;
    auto endpoints = Endpoints::Marketplace();
    OpenInBrowser(desktop, endpoints, "http://a/1");
    EXPECT_TRUE(desktop.message_boxes.empty());

    // With handler_starts false, opening fails, so the address goes into a timed box instead. It
    // sits after a CRLF and is followed by the padding space.
    desktop.handler_starts = false;
    OpenInBrowser(desktop, endpoints, "tencent://Message/?uin=1");
    ASSERT_EQ(desktop.message_boxes.size(), 1u);
    auto const& box = desktop.message_boxes[0];
    EXPECT_NE(box.text.find("无法打开浏览器"_gbk), Text::npos);
    EXPECT_TRUE(box.text.ends_with("\r\ntencent://Message/?uin=1 ")) << box.text;
    EXPECT_EQ(box.caption, "提示"_gbk);
    EXPECT_EQ(box.limit_milliseconds, NoBrowserMessageLimitMilliseconds);
}

TEST(Endpoints, SetByNameAndLoginAddress)
{
    auto endpoints = Endpoints::Marketplace();
    EXPECT_TRUE(endpoints.Set("RatingHost", "127.0.0.1:4000"));
    EXPECT_EQ(endpoints.RatingHost, "127.0.0.1:4000");
    EXPECT_EQ(endpoints.Get("RatingHost"), "127.0.0.1:4000");
    // An unknown name is refused by Set and gives nullopt from Get; no new host is added.
    EXPECT_FALSE(endpoints.Set("NoSuchHost", "x"));
    EXPECT_EQ(endpoints.Get("NoSuchHost"), std::nullopt);
    EXPECT_EQ(endpoints.LoginPageUrl(),
        "https://login.taobao.com/member/login.jhtml?f=top&redirectURL=http%3A%2F%2Fwww.taobao.com%2F");
}

}
}
