// What a seller run tells its observer: the rows the list shows, a page end per page line,
// one start and one end, in every search mode and when stopped.
#include "seller_run_harness.h"
#include "support/recording_observer.h"

namespace velmora {
namespace {

// The fixture adds nothing to SellerRunTest: each test starts the sample market, gets an in-memory
// form with item search chosen, the fixture's pump and desktop, and a session on the market's
// endpoints.
class SellerRunObserver : public testing::SellerRunTest { };

TEST_F(SellerRunObserver, ToldWhatTheListAndTheLogShow)
{
    enum class Mode { Items, Shops };
    struct Case {
        std::string_view name;
        Mode mode;
        std::string_view keyword;
        int stop_during_page; // 0: not stopped
        RunEnd how;
    };
    Case const cases[] = {
        {"item search, list layout", Mode::Items, "连衣裙", 0, RunEnd::Finished},
        {"item search handed over to the enlarged layout", Mode::Items, "手机壳", 0, RunEnd::Finished},
        {"item search stopped during page 2", Mode::Items, "连衣裙", 2, RunEnd::Stopped},
        {"shop search", Mode::Shops, "茶", 0, RunEnd::Finished},
        {"shop search stopped during page 2", Mode::Shops, "茶", 2, RunEnd::Stopped},
    };
    // Three shop pages of two shops each give shop search more than one page, so it can be stopped
    // during page 2 and report more than one page end.
    market.Configure([](market::Scenario& s) {
        s.shop_search_pages = 3;
        s.shop_search_page_size = 2;
    });
    // Set once for every case: only the mode and the keyword change inside the loop.
    form.SetText(Control::编辑框结束页, "3"_gbk);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        market.ClearRequests();
        if (c.mode == Mode::Items)
            ChooseItemSearch();
        else
            ChooseShopSearch();
        // Each case builds its own pump and session, so the scripted stop and the observer belong
        // to this run only, while the form is shared.
        testing::ScriptedPump run_pump;
        Session run(form, run_pump, desktop, market.Endpoints());
        testing::RecordingObserver observer;
        run.run_observer = &observer;
        // The stop is a second click on the start button, made from the pump once the log shows
        // the line of that page.
        if (c.stop_during_page > 0) {
            run_pump.When([&] { return ShowsPageLine(c.stop_during_page); },
                [&] { OnClick(run, Control::按钮搜索卖家); });
        }
        form.SetText(Control::编辑框关键字, Utf8ToGbk(c.keyword));
        OnClick(run, Control::按钮搜索卖家);

        // Fails the case if the stop never fired, for example when the search has fewer pages than
        // stop_during_page.
        ASSERT_TRUE(run_pump.AllDone());
        ASSERT_GT(form.RowCount(SellerList), 0);
        ASSERT_GT(observer.pages.size(), 1u);
        testing::ExpectToldAsShown(observer, form, SellerStartButton, SellerList, LogLines(), c.how);
    }
}

}
}
