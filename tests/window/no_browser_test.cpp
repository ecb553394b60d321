// When no browser takes an address, the user sees it in a timed message: the help page, the
// contact link, a seller row's address and a buyer's chat page, each reached by the mouse.
#include "window_fixture.h"

#include "buyers/chat_link.h"
#include "text/spaces.h"

namespace velmora::testing {
namespace {

class NoBrowser : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        desktop.handler_starts = false;
    }

    // The address the one message shows, after its text's last line break.
    Text ShownAddress()
    {
        EXPECT_EQ(desktop.message_boxes.size(), 1u);
        if (desktop.message_boxes.empty())
            return {};
        Text const& text = desktop.message_boxes[0].text;
        EXPECT_EQ(desktop.message_boxes[0].limit_milliseconds, NoBrowserMessageLimitMilliseconds);
        return TrimSpaces(text.substr(text.rfind("\r\n") + 2));
    }
};

TEST_F(NoBrowser, HelpButton)
{
    ClickOnSurface(Control::按钮帮助);
    EXPECT_EQ(ShownAddress(), endpoints.HelpPageUrl);
}

TEST_F(NoBrowser, ContactLink)
{
    form().SetVisible(Control::分组框提示, true);
    ClickOnSurface(Control::超级链接框1);
    EXPECT_EQ(ShownAddress(), "tencent://Message/?uin=" + endpoints.SupportContact);
}

TEST_F(NoBrowser, SellerRow)
{
    form().InsertRow(Control::超级列表框店铺, 0, "1");
    form().SetCell(Control::超级列表框店铺, 0, 3, "127.0.0.1:9/shop/1");
    DoubleClickAt(*window, RowCentre(Control::超级列表框店铺, 0));
    EXPECT_EQ(ShownAddress(), "http://127.0.0.1:9/shop/1");
}

TEST_F(NoBrowser, BuyerChat)
{
    ShowTab(1);
    form().InsertRow(Control::超级列表框1, 0, "1");
    form().SetCell(Control::超级列表框1, 0, 1, "ww123456");
    DoubleClickAt(*window, RowCentre(Control::超级列表框1, 0));
    EXPECT_EQ(ShownAddress(), ChatLinkAddress(endpoints, session().state.Codec, "ww123456"));
}

}
}
