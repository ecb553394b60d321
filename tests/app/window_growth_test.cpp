// What a larger window gives: the tab control and both lists grow by the window's growth, the
// banner strip moves down with the bottom edge, every other control keeps its place, and a
// window at or below the default size changes nothing.
#include "app/window_growth.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(WindowGrowth, TheListsTakeWhatTheWindowGrows)
{
    struct Case {
        char const* name;
        Control control;
        int width, height; // of the window
        Rect expected;
    };
    Rect const tabs = DefinitionOf(Control::选择夹1).place;
    Rect const sellers = DefinitionOf(Control::超级列表框店铺).place;
    Rect const buyers = DefinitionOf(Control::超级列表框1).place;
    Rect const banner = DefinitionOf(Control::分组框3).place;
    Rect const start = DefinitionOf(Control::按钮搜索卖家).place;
    Rect const controls_group = DefinitionOf(Control::分组框1).place;
    int const w = MainWindowDefaultWidth, h = MainWindowDefaultHeight;
    Case const cases[] = {
        {"default size: the seller list as designed", Control::超级列表框店铺, w, h, sellers},
        {"wider and taller: the seller list grows", Control::超级列表框店铺, w + 700, h + 300,
            {sellers.left, sellers.top, sellers.width + 700, sellers.height + 300}},
        {"the buyer list grows alike", Control::超级列表框1, w + 10, h + 20,
            {buyers.left, buyers.top, buyers.width + 10, buyers.height + 20}},
        {"the tab control holds the lists", Control::选择夹1, w + 10, h + 20,
            {tabs.left, tabs.top, tabs.width + 10, tabs.height + 20}},
        {"the banner strip keeps to the bottom", Control::分组框3, w + 10, h + 20,
            {banner.left, banner.top + 20, banner.width, banner.height}},
        {"a start button keeps its place", Control::按钮搜索卖家, w + 700, h + 300, start},
        {"the group of controls keeps its size", Control::分组框1, w + 700, h + 300, controls_group},
        {"smaller than the default: as designed", Control::超级列表框店铺, w - 100, h - 100, sellers},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            GrownPlace(c.control, DefinitionOf(c.control).place, GrowthOf(c.width, c.height)), c.expected);
    }
}

}
}
