#include "app/row_open.h"

#include "buyers/chat_link.h"
#include "form/desktop.h"
#include "web/page_address.h"

namespace velmora {

namespace {

constexpr Control SellerList = Control::超级列表框店铺;
constexpr Control BuyerList = Control::超级列表框1;
constexpr int ShopAddressColumn = 3;
constexpr int ItemAddressColumn = 7;
constexpr int BuyerNicknameColumn = 1;

// The selected row of list, or none.
std::optional<int> SelectedRow(Form const& form, Control list)
{
    int const row = form.SelectedRow(list);
    if (row < 0 || row >= form.RowCount(list))
        return std::nullopt;
    return row;
}

}

void OpenSellerRow(Session& session)
{
    Form& form = session.form;
    auto const row = SelectedRow(form, SellerList);
    if (!row)
        return;
    // The mode at the moment of the double-click decides, whichever search filled the list.
    Text const address = form.IsChecked(Control::单选框宝贝搜索)
        ? form.Cell(SellerList, *row, ItemAddressColumn)
        : "http://" + form.Cell(SellerList, *row, ShopAddressColumn);
    // The cell was cut from a page: only a web page is handed to the system, never a file,
    // a share or another program's scheme. An empty item address stands for the maker's shop.
    if (address.empty() || IsWebAddress(address))
        OpenInBrowser(session.desktop, session.endpoints, address);
    form.SetAlwaysOnTop(false);
}

void OpenBuyerChat(Session& session)
{
    Form& form = session.form;
    auto const row = SelectedRow(form, BuyerList);
    if (!row)
        return;
    Text const nickname = form.Cell(BuyerList, *row, BuyerNicknameColumn);
    OpenInBrowser(session.desktop, session.endpoints,
        ChatLinkAddress(session.endpoints, session.state.Codec, nickname));
    form.SetAlwaysOnTop(false);
}

}
