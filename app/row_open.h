// The double-clicks of the two result lists.
#pragma once

#include "form/session.h"

namespace velmora {

// Opens the selected row of 超级列表框店铺 in the system's browser: column 7 (the item's
// address) while 单选框宝贝搜索 is checked, "http://" + column 3 (the shop's address)
// otherwise; then switches the window's always-on-top setting off. Nothing happens when no
// row is selected.
void OpenSellerRow(Session& session);

// Opens the chat with the buyer of the selected row of 超级列表框1 in the system's browser
// and switches the window's always-on-top setting off, so that the browser can come to the
// front. Without a selected row nothing happens.
void OpenBuyerChat(Session& session);

}
