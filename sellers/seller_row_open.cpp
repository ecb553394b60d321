#include "sellers/seller_row_open.h"

#include "form/desktop.h"
#include "web/page_address.h"

namespace velmora {

namespace {

constexpr Control SellerList = Control::超级列表框店铺;
constexpr int ShopAddressColumn = 3;
constexpr int ItemAddressColumn = 7;

}

void OpenSellerRow(Session& session)
{
    Form& form = session.form;
    int const row = form.SelectedRow(SellerList);
    if (row < 0 || row >= form.RowCount(SellerList))
        return;
    // The mode at the moment of the double-click decides, whichever search filled the list.
    Text const address = form.IsChecked(Control::单选框宝贝搜索)
        ? form.Cell(SellerList, row, ItemAddressColumn)
        : "http://" + form.Cell(SellerList, row, ShopAddressColumn);
    // The cell was cut from a page: only a web page is handed to the system, never a file,
    // a share or another program's scheme. An empty item address stands for the maker's shop.
    if (address.empty() || IsWebAddress(address))
        OpenInBrowser(session.desktop, session.endpoints, address);
    form.SetAlwaysOnTop(false);
}

}
