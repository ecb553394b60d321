// Every control that the window shows can be reached by the mouse: the widget at its
// centre is the control itself or one of its parts, in every state of the window (both
// tabs, both search modes, each panel shown, in any order).
#include "window_fixture.h"

#include "app/click_dispatch.h"

#include <optional>
#include <ostream>
#include <vector>

namespace velmora::testing {
namespace {

struct SurfaceState {
    char const* name;
    int tab;
    Control mode; // the search mode radio button clicked
    std::vector<Control> panels; // shown in this order, the last on top
};

// A failed state is named by what it shows, not by its bytes.
void PrintTo(SurfaceState const& state, std::ostream* out)
{
    *out << state.name;
}

SurfaceState const States[] = {
    {"seller tab, shop search", 0, Control::单选框店铺搜索, {}},
    {"seller tab, item search", 0, Control::单选框宝贝搜索, {}},
    {"buyer tab", 1, Control::单选框店铺搜索, {}},
    {"hint panel", 0, Control::单选框店铺搜索, {Control::分组框提示}},
    {"hint panel on the buyer tab", 1, Control::单选框店铺搜索, {Control::分组框提示}},
    {"time panel", 0, Control::单选框店铺搜索, {Control::分组框4}},
    {"credit panel", 0, Control::单选框宝贝搜索, {Control::分组框5}},
    {"time panel over the credit and hint panels", 0, Control::单选框店铺搜索,
        {Control::分组框提示, Control::分组框5, Control::分组框4}},
    {"credit panel over the time and hint panels", 0, Control::单选框店铺搜索,
        {Control::分组框4, Control::分组框提示, Control::分组框5}},
    {"hint panel over the credit and time panels", 0, Control::单选框宝贝搜索,
        {Control::分组框5, Control::分组框4, Control::分组框提示}},
};

// The panel (a group box directly on the window) that holds control, or none.
std::optional<Control> PanelOf(Control control)
{
    for (Control at = control; at != Control::None; at = DefinitionOf(at).parent) {
        auto const& definition = DefinitionOf(at);
        if (definition.parent == Control::None && definition.kind == ControlKind::GroupBox
            && at != Control::分组框3)
            return at;
    }
    return std::nullopt;
}

// The page of 选择夹1 that holds control, or none for the window's own controls.
std::optional<int> PageOf(Control control)
{
    for (Control at = control; at != Control::None; at = DefinitionOf(at).parent) {
        if (DefinitionOf(at).parent == Control::选择夹1)
            return DefinitionOf(at).tab_page;
    }
    return std::nullopt;
}

// Whether the definition shows control in state: it and every container it lies in are
// visible, its page is the current one, and its panel is shown.
bool ShownInState(Control control, SurfaceState const& state)
{
    if (auto page = PageOf(control); page && *page != state.tab)
        return false;
    if (auto panel = PanelOf(control)) {
        if (std::find(state.panels.begin(), state.panels.end(), *panel) == state.panels.end())
            return false;
    }
    for (Control at = control; at != Control::None; at = DefinitionOf(at).parent) {
        if (!DefinitionOf(at).visible && PanelOf(at) != at)
            return false;
    }
    return true;
}

class WindowSurface : public WindowTest, public ::testing::WithParamInterface<SurfaceState> {
protected:
    void Enter(SurfaceState const& state)
    {
        form().SetCurrentTab(state.tab);
        OnClick(session(), state.mode);
        for (Control panel : state.panels) {
            if (panel == Control::分组框提示)
                form().SetVisible(panel, true); // as a start button shows it
            else
                OnClick(session(), panel == Control::分组框4 ? Control::按钮卖家时间 : Control::按钮卖家信用);
        }
    }

    // The last shown panel whose area holds point, if any: what the user sees there.
    std::optional<Control> TopPanelAt(QPoint point, SurfaceState const& state)
    {
        for (auto panel = state.panels.rbegin(); panel != state.panels.rend(); ++panel) {
            if (widget(*panel)->geometry().contains(point))
                return *panel;
        }
        return std::nullopt;
    }
};

TEST_P(WindowSurface, EveryShownControlIsTheWidgetAtItsCentre)
{
    SurfaceState const& state = GetParam();
    Enter(state);
    int checked = 0;
    for (auto const& definition : ControlDefinitions()) {
        Control const control = definition.control;
        if (!ShownInState(control, state))
            continue;
        QWidget* target = widget(control);
        ASSERT_TRUE(target->isVisible()) << definition.name;
        QPoint const centre = Centre(control);
        // A control that a panel shown above it covers is out of reach by design.
        if (auto top = TopPanelAt(centre, state); top && PanelOf(control) != top)
            continue;
        QWidget* found = WidgetAt(*window, centre);
        EXPECT_TRUE(IsControlOrInside(found, *target))
            << state.name << ": at the centre of " << definition.name << " lies "
            << found->objectName().toStdString() << " (" << found->metaObject()->className() << ")";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(States, WindowSurface, ::testing::ValuesIn(States),
    [](::testing::TestParamInfo<SurfaceState> const& info) { return "State" + std::to_string(info.index); });

}
}
