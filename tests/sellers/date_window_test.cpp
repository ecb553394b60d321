/*
 * Tests PassesDateWindow, which reads the date-window radio buttons and bound boxes from a form
 * through FormRunSettings and decides whether an opening date passes. Choose writes one Case into
 * a fresh MemoryForm. The table lists the window, the bounds, the date and the expected answer.
 * The later tests show that the answer follows the form as it stands at each call, and that an
 * untouched form passes everything.
 */
#include "app/form_run_settings.h"
#include "form/memory_form.h"
#include "sellers/date_window.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// NoneChecked sets no radio button at all; the cases expect it to pass every date, like AllTimes.
enum class Window { AllTimes, Before, After, Between, NoneChecked };

struct Case {
    Window window;
    std::string_view bound; // 早于 or 晚于, or 介于 from
    std::string_view second_bound; // 介于 to
    std::string_view date;
    bool passes;
};

// Every radio button is set, the unchosen ones to false, so a default left on by the form cannot
// stay checked beside the chosen one. The one bound goes into all three first-bound boxes, so the
// chosen window finds it whichever box it reads.
void Choose(MemoryForm& form, Case const& c)
{
    form.SetChecked(Control::单选框所有时间, c.window == Window::AllTimes);
    form.SetChecked(Control::单选框早于, c.window == Window::Before);
    form.SetChecked(Control::单选框晚于, c.window == Window::After);
    form.SetChecked(Control::单选框介于, c.window == Window::Between);
    form.SetText(Control::编辑框早于, Text(c.bound));
    form.SetText(Control::编辑框晚于, Text(c.bound));
    form.SetText(Control::编辑框介于1, Text(c.bound));
    form.SetText(Control::编辑框介于2, Text(c.second_bound));
}

TEST(PassesDateWindow, EachWindowWithItsBounds)
{
    using enum Window;
    // Bounds are inclusive and times of day count: with Before 2008-01-01, the date 2008-01-01
    // 00:00:01 fails because it lies past a bound given as a bare day. An empty or unreadable date
    // passes Before but fails After and Between. Reversed Between bounds pass nothing.
    constexpr Case cases[] = {
        {AllTimes, "2008-01-01", "", "1999-01-01", true},
        {AllTimes, "2008-01-01", "", "", true},
        {NoneChecked, "2008-01-01", "", "1999-01-01", true},

        {Before, "2008-01-01", "", "2008-01-01", true},
        {Before, "2008-01-01", "", "2007-12-31", true},
        {Before, "2008-01-01", "", "2008-01-02", false},
        {Before, "2008-01-01", "", "", true},
        {Before, "2008-01-01", "", "not a date", true},
        {Before, "2008-01-01 12:00:00", "", "2008-01-01 12:00:00", true},
        {Before, "2008-01-01 12:00:00", "", "2008-01-01 12:00:01", false},
        {Before, "2008-01-01", "", "2008-01-01 00:00:01", false},

        {After, "2008-01-01", "", "2008-01-01", true},
        {After, "2008-01-01", "", "2007-12-31", false},
        {After, "2008-01-01", "", "2008-01-02", true},
        {After, "2008-01-01", "", "", false},
        {After, "2008-01-01 12:00:00", "", "2008-01-01 12:00:00", true},
        {After, "2008-01-01 12:00:00", "", "2008-01-01 11:59:59", false},
        // An unreadable bound is the year 100 too.
        {After, "", "", "", true},
        {After, "later", "", "1999-01-01", true},

        {Between, "2008-01-01", "2011-01-01", "2008-01-01", true},
        {Between, "2008-01-01", "2011-01-01", "2011-01-01", true},
        {Between, "2008-01-01", "2011-01-01", "2009-06-15", true},
        {Between, "2008-01-01", "2011-01-01", "2011-01-02", false},
        {Between, "2008-01-01", "2011-01-01", "2007-12-31", false},
        {Between, "2008-01-01", "2011-01-01", "", false},
        {Between, "", "2011-01-01", "", true},
        {Between, "2008-01-01 08:00", "2008-01-01 08:00", "2008-01-01 08:00", true},
        {Between, "2011-01-01", "2008-01-01", "2009-06-15", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message()
            << static_cast<int>(c.window) << " " << c.bound << " " << c.second_bound << " / " << c.date);
        MemoryForm form;
        Choose(form, c);
        EXPECT_EQ(PassesDateWindow(FormRunSettings(form, CollectorId::ShopSearch), c.date), c.passes);
    }
}

// The same date flips between fail and pass as the box text and then the chosen window change
// between calls.
TEST(PassesDateWindow, ReadsThePanelAtEveryTest)
{
    MemoryForm form;
    form.SetChecked(Control::单选框所有时间, false);
    form.SetChecked(Control::单选框早于, true);
    form.SetText(Control::编辑框早于, "2008-01-01");
    EXPECT_FALSE(PassesDateWindow(FormRunSettings(form, CollectorId::ShopSearch), "2009-01-01"));
    form.SetText(Control::编辑框早于, "2010-01-01");
    EXPECT_TRUE(PassesDateWindow(FormRunSettings(form, CollectorId::ShopSearch), "2009-01-01"));
    form.SetChecked(Control::单选框早于, false);
    form.SetChecked(Control::单选框晚于, true);
    form.SetText(Control::编辑框晚于, "2009-06-01");
    EXPECT_FALSE(PassesDateWindow(FormRunSettings(form, CollectorId::ShopSearch), "2009-01-01"));
}

TEST(PassesDateWindow, DesignedPanelPassesEverything)
{
    // A fresh MemoryForm, with nothing set here, passes both an empty date and an early one.
    MemoryForm form;
    EXPECT_TRUE(PassesDateWindow(FormRunSettings(form, CollectorId::ShopSearch), ""));
    EXPECT_TRUE(PassesDateWindow(FormRunSettings(form, CollectorId::ShopSearch), "1999-01-01"));
}

}
}
