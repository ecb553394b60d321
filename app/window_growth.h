// How the main window's controls follow its size. At the default size every control stands
// at its designed place; a larger window gives its extra width and height to the tab control
// and the two result lists, and the banner strip keeps to the bottom. Every other control,
// the panels shown over the lists among them, keeps its place.
#pragma once

#include "form/controls.h"

namespace velmora {

// The size the window opens at (after its creation handler narrows it), and its smallest.
constexpr int MainWindowDefaultWidth = MainWindowNarrowedWidth;
constexpr int MainWindowDefaultHeight = MainWindowDesignedPlace.height;

// What a window of width × height has beyond the default size, each at least 0.
struct WindowGrowth {
    int width {0};
    int height {0};
    friend bool operator==(WindowGrowth const&, WindowGrowth const&) = default;
};

WindowGrowth GrowthOf(int width, int height);

// The place of control, designed at designed_place, in a window grown by growth.
Rect GrownPlace(Control control, Rect designed_place, WindowGrowth growth);

// The banner strip (分组框3's place) in a window grown by growth.
Rect GrownBannerPlace(Rect designed_place, WindowGrowth growth);

// The controls whose place depends on the window's size.
constexpr Control GrowingControls[]
    = {Control::选择夹1, Control::超级列表框店铺, Control::超级列表框1, Control::分组框3};

}
