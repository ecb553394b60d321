#include "sellers/shop_search.h"

#include "sellers/credit_level.h"
#include "sellers/seller_run.h"
#include "sellers/shop_search_page.h"
#include "text/cut.h"
#include "text/decimal.h"
#include "text/marker_search.h"
#include "text/spaces.h"
#include "web/fetch_page.h"
#include "web/page_address.h"
#include "web/read_url.h"

#include <limits>

namespace velmora {

namespace {

// Column 3 shows the shop address without its scheme "http://".
constexpr std::int64_t ShownAddressOffset = 7;

constexpr int FirstPage = 1;

// One shop entry in the entry pipeline: the location test before the status probe; after it
// the credit filter on the level the entry carries, then, while the opening date is shown or
// mall shops are filtered out, the opening date from the shop page.
class ShopPipelineEntry final : public PipelineEntry {
public:
    explicit ShopPipelineEntry(ShopEntry const& entry)
        : m_entry(entry)
    {
    }

    Text const& Nickname() const override { return m_entry.nickname; }

    bool PassesBeforeProbe(Run const& run) const override
    {
        Text const wanted_location = run.settings.Location();
        return wanted_location.empty()
            || (!m_entry.location.empty() && ContainsMarker(m_entry.location, wanted_location));
    }

    std::optional<LookupPlan> LookupAfterProbe(Run const& run) const override
    {
        if (!PassesCreditAndDate(run, {.level_number = m_entry.credit_value})
            || !NeedsOpeningDate(run.settings))
            return std::nullopt;
        return OpeningDatePlan(run);
    }

    std::optional<std::vector<Text>> RowCells(Run& run, Text status) const override
    {
        RunSettings const& settings = run.settings;
        SellerRow row {m_entry.nickname, std::move(status),
            Cut(m_entry.shop_address, ShownAddressOffset, std::numeric_limits<std::int64_t>::max()),
            m_entry.location, {}, {}, {}};

        // The level comes with the entry, so a shop it drops costs no shop page.
        if (!PassesCreditAndDate(run, {.level_number = m_entry.credit_value}))
            return std::nullopt;
        if (settings.ShowCredit())
            row.level_name = LevelNameFromNumber(m_entry.credit_value);

        if (NeedsOpeningDate(settings)) {
            Text date = RunLookup<Text>(run, OpeningDatePlan(run));
            // A mall shop's page shows no opening date.
            if (settings.FilterMall() && date.empty())
                return std::nullopt;
            // An empty date is shown empty, never tested against the window.
            if (!date.empty() && !PassesCreditAndDate(run, {.date = date}))
                return std::nullopt;
            if (settings.ShowDate())
                row.date = std::move(date);
        }
        return row.Cells();
    }

private:
    // The opening date tells a mall shop (none) while mall shops are filtered out.
    static bool NeedsOpeningDate(RunSettings const& settings)
    {
        return settings.ShowDate() || settings.FilterMall();
    }

    LookupPlan OpeningDatePlan(Run const& run) const
    {
        // A shop page that is not read gives no date, as an empty page does.
        return AddressLookup("shop", m_entry.shop_address,
            ShopPageAddress(run.endpoints, m_entry.shop_address),
            [](PageRead const& read) { return ReadShopOpeningDate(RemoveSpaces(read.body)); });
    }

    ShopEntry const& m_entry;
};

// Hands the shop entries of a table region to the pipeline, in the order the scan meets them.
class ShopEntryTaker final : public ShopEntryHandler {
public:
    ShopEntryTaker(RunSettings const& settings, EntryTake const& take)
        : m_settings(settings)
        , m_take(take)
    {
    }

    bool PassesOverMallShop() override { return m_settings.FilterMall(); }
    void Take(ShopEntry const& entry) override { m_take(ShopPipelineEntry(entry)); }

private:
    RunSettings const& m_settings;
    EntryTake const& m_take;
};

// The shop search from CurrentPage on: page 1 by FetchPage at the first address with the start
// page's text after it, its count line, its page line after the read and no mall-icon test;
// the later pages by ReadUrl at the address BuildShopNextPageUrl wrote, their page line before
// the read. After page 1 the run goes on whenever the search has more than one page.
void CollectShopPages(Run& run)
{
    CollectorSteps steps = SellerCollectorSteps();
    steps.address = [](Run& s) {
        if (s.state.CurrentPage == FirstPage)
            s.state.CurrentUrl = ShopFirstPageUrl(ReadShopSearchTerms(s.settings), s.state, s.endpoints);
    };
    steps.page_line = [](CollectionState const& state) {
        return state.CurrentPage == FirstPage ? PageLine::AfterRead : PageLine::BeforeRead;
    };
    steps.read = [](Run& s, RetryHooks const& retry) {
        if (s.state.CurrentPage == FirstPage)
            return FetchPage(s.pump, s.state.CurrentUrl + s.settings.StartPage(), {.retry = retry});
        return ReadPage(s.pump, s.state.CurrentUrl, AgentChoice::Default, {}, retry);
    };
    steps.inspect = [](Run& s, PageRead const&, std::string_view page) {
        if (s.state.CurrentPage == FirstPage) {
            s.state.PageCount = ShopPageCount(page);
            s.Log("可以采集"_gbk + DecimalText(s.state.PageCount) + "页"_gbk);
        }
        return PageVerdict::ListEntries;
    };
    steps.list_entries = [](Run& s, std::string_view page) {
        ScanShopEntries(s, ShopTableRegion(page),
            s.state.CurrentPage == FirstPage ? MallIconSwitch::Off : MallIconSwitch::On);
        return PageScan::MoreMayFollow;
    };
    steps.is_last_page = [](Run& s) {
        // Page 2 is read whenever there is one, whatever the end page says.
        return s.state.CurrentPage == FirstPage ? s.state.PageCount <= FirstPage : IsLastSellerPage(s);
    };
    steps.advance = BuildShopNextPageUrl;
    RunCollection(run, steps);
}

}

ShopSearchTerms ReadShopSearchTerms(RunSettings const& settings)
{
    return {.keyword = settings.Keyword(),
        .category_text = settings.CategoryLabel(),
        .shop_name = settings.MatchShopName(),
        .keeper_name = settings.MatchKeeperName(),
        .item_name = settings.MatchItemName()};
}

void ScanShopEntries(Run& run, std::string_view region, MallIconSwitch mall_icons)
{
    EntryWalk const walk = [mall_icons](Run& s, std::string_view text, EntryTake const& take) {
        ShopEntryTaker taker(s.settings, take);
        ScanShopEntries(text, s.endpoints.RatingHost, mall_icons, taker);
        return PageScan::MoreMayFollow;
    };
    ListPageEntries(run, region, walk, DuplicateTest::Off);
}

Text ShopPageAddress(Endpoints const& endpoints, std::string_view shop_address)
{
    // An entry whose link could not be cut has no page to read, and one outside the
    // marketplace is not read.
    if (shop_address.empty() || !IsMarketplaceAddress(endpoints, shop_address))
        return {};
    return Text(shop_address);
}

Text FetchShopOpeningDate(
    EventPump& pump, Endpoints const& endpoints, std::string_view shop_address, RetryHooks const& retry)
{
    Text const address = ShopPageAddress(endpoints, shop_address);
    if (address.empty())
        return {};
    return ReadShopOpeningDate(RemoveSpaces(FetchPage(pump, address, {.retry = retry}).body));
}

void CollectShopFirstPage(Run& run)
{
    run.state.CurrentPage = FirstPage;
    CollectShopPages(run);
}

void BuildShopNextPageUrl(Run& run)
{
    ++run.state.CurrentPage;
    run.state.CurrentUrl = ShopNextPageUrl(
        ReadShopSearchTerms(run.settings), run.state.Codec, run.endpoints, run.state.CurrentPage);
}

void CollectShopNextPage(Run& run)
{
    CollectShopPages(run);
}

}
