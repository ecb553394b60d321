/*
 * Computes how far the window exceeds its default size, then stretches or moves the growing
 * controls by that amount.
 */
#include "app/window_growth.h"

#include <algorithm>

namespace velmora {

WindowGrowth GrowthOf(int width, int height)
{
    // For example, a window 120 wider and 30 shorter than the default gives {120, 0}: a smaller
    // side counts as no growth.
    return {std::max(0, width - MainWindowDefaultWidth), std::max(0, height - MainWindowDefaultHeight)};
}

Rect GrownPlace(Control control, Rect designed_place, WindowGrowth growth)
{
    switch (control) {
    case Control::选择夹1:
    case Control::超级列表框店铺:
    case Control::超级列表框1:
        return {designed_place.left, designed_place.top, designed_place.width + growth.width,
            designed_place.height + growth.height};
    case Control::分组框3:
        return GrownBannerPlace(designed_place, growth);
    default:
        return designed_place;
    }
}

Rect GrownBannerPlace(Rect designed_place, WindowGrowth growth)
{
    return {
        designed_place.left, designed_place.top + growth.height, designed_place.width, designed_place.height};
}

}
