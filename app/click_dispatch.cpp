/*
 * Routes window clicks and double-clicks to their handlers. The window's own handlers see a click
 * first, then the start/stop handler if the control is a start button, then the two export
 * buttons; any other control gets nothing.
 */
#include "app/click_dispatch.h"

#include "app/row_open.h"
#include "app/window_run.h"
#include "export/export_list.h"

#include <algorithm>

namespace velmora {

void OnClick(Session& session, Control control)
{
    // A true result means the window handlers took the click, so nothing below sees it.
    if (HandleWindowClick(session, control))
        return;
    if (std::find(std::begin(StartButtons), std::end(StartButtons), control) != std::end(StartButtons)) {
        OnStartStopClick(session, control);
        return;
    }
    switch (control) {
    case Control::按钮提取买家:
        ExportBuyers(session);
        break;
    case Control::按钮提取卖家:
        ExportSellers(session);
        break;
    default:
        break;
    }
}

void OnDoubleClick(Session& session, Control list)
{
    switch (list) {
    case Control::超级列表框店铺:
        OpenSellerRow(session);
        break;
    case Control::超级列表框1:
        OpenBuyerChat(session);
        break;
    default:
        break;
    }
}

}
