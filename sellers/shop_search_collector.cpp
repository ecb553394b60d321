#include "sellers/shop_search.h"

#include "form/status_log.h"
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
// the credit filter on the level the entry carries, then, while 选择框创店时间 or
// 选择框过滤商城用户 is checked, the opening date from the shop page.
class ShopPipelineEntry final : public PipelineEntry {
public:
    explicit ShopPipelineEntry(ShopEntry const& entry)
        : m_entry(entry)
    {
    }

    Text const& Nickname() const override { return m_entry.nickname; }

    bool PassesBeforeProbe(Session const& session) const override
    {
        Text const wanted_location = session.form.GetText(Control::编辑框所在地);
        return wanted_location.empty()
            || (!m_entry.location.empty() && ContainsMarker(m_entry.location, wanted_location));
    }

    std::optional<LookupPlan> LookupAfterProbe(Session const& session) const override
    {
        if (!PassesCreditAndDate(session, {.level_number = m_entry.credit_value})
            || !NeedsOpeningDate(session.form))
            return std::nullopt;
        return OpeningDatePlan(session);
    }

    std::optional<std::vector<Text>> RowCells(Session& session, Text status) const override
    {
        Form const& form = session.form;
        SellerRow row {m_entry.nickname, std::move(status),
            Cut(m_entry.shop_address, ShownAddressOffset, std::numeric_limits<std::int64_t>::max()),
            m_entry.location, {}, {}, {}};

        // The level comes with the entry, so a shop it drops costs no shop page.
        if (!PassesCreditAndDate(session, {.level_number = m_entry.credit_value}))
            return std::nullopt;
        if (form.IsChecked(Control::选择框显示信誉))
            row.level_name = LevelNameFromNumber(m_entry.credit_value);

        if (NeedsOpeningDate(form)) {
            Text date = RunLookup<Text>(session, OpeningDatePlan(session));
            // A mall shop's page shows no opening date.
            if (form.IsChecked(Control::选择框过滤商城用户) && date.empty())
                return std::nullopt;
            // An empty date is shown empty, never tested against the window.
            if (!date.empty() && !PassesCreditAndDate(session, {.date = date}))
                return std::nullopt;
            if (form.IsChecked(Control::选择框创店时间))
                row.date = std::move(date);
        }
        return row.Cells();
    }

private:
    // The opening date tells a mall shop (none) while 选择框过滤商城用户 is checked.
    static bool NeedsOpeningDate(Form const& form)
    {
        return form.IsChecked(Control::选择框创店时间) || form.IsChecked(Control::选择框过滤商城用户);
    }

    LookupPlan OpeningDatePlan(Session const& session) const
    {
        return AddressLookup("shop", session.endpoints, m_entry.shop_address, FetchShopOpeningDate);
    }

    ShopEntry const& m_entry;
};

// Hands the shop entries of a table region to the pipeline, in the order the scan meets them.
class ShopEntryTaker final : public ShopEntryHandler {
public:
    ShopEntryTaker(Form const& form, EntryTake const& take)
        : m_form(form)
        , m_take(take)
    {
    }

    bool PassesOverMallShop() override { return m_form.IsChecked(Control::选择框过滤商城用户); }
    void Take(ShopEntry const& entry) override { m_take(ShopPipelineEntry(entry)); }

private:
    Form const& m_form;
    EntryTake const& m_take;
};

// The shop search from CurrentPage on: page 1 by FetchPage at the first address with the start
// page's text after it, its count line, its page line after the read and no mall-icon test;
// the later pages by ReadUrl at the address BuildShopNextPageUrl wrote, their page line before
// the read. After page 1 the run goes on whenever the search has more than one page.
void CollectShopPages(Session& session)
{
    CollectorSteps steps = SellerCollectorSteps();
    steps.address = [](Session& s) {
        if (s.state.CurrentPage == FirstPage)
            s.state.CurrentUrl = ShopFirstPageUrl(ReadShopSearchTerms(s.form), s.state, s.endpoints);
    };
    steps.page_line = [](CollectionState const& state) {
        return state.CurrentPage == FirstPage ? PageLine::AfterRead : PageLine::BeforeRead;
    };
    steps.read = [](Session& s, RetryHooks const& retry) {
        if (s.state.CurrentPage == FirstPage)
            return FetchPage(
                s.pump, s.state.CurrentUrl + s.form.GetText(Control::编辑框起始页), {.retry = retry});
        return ReadPage(s.pump, s.state.CurrentUrl, AgentChoice::Default, {}, retry);
    };
    steps.inspect = [](Session& s, PageRead const&, std::string_view page) {
        if (s.state.CurrentPage == FirstPage) {
            s.state.PageCount = ShopPageCount(page);
            StatusLog(s.form, "可以采集"_gbk + DecimalText(s.state.PageCount) + "页"_gbk);
        }
        return PageVerdict::ListEntries;
    };
    steps.list_entries = [](Session& s, std::string_view page) {
        ScanShopEntries(s, ShopTableRegion(page),
            s.state.CurrentPage == FirstPage ? MallIconSwitch::Off : MallIconSwitch::On);
        return PageScan::MoreMayFollow;
    };
    steps.is_last_page = [](Session& s) {
        // Page 2 is read whenever there is one, whatever the end page says.
        return s.state.CurrentPage == FirstPage ? s.state.PageCount <= FirstPage : IsLastSellerPage(s);
    };
    steps.advance = BuildShopNextPageUrl;
    RunCollection(session, steps);
}

}

ShopSearchTerms ReadShopSearchTerms(Form const& form)
{
    return {.keyword = form.GetText(Control::编辑框关键字),
        .category_text = form.GetText(Control::组合框类别),
        .shop_name = form.IsChecked(Control::选择框店铺名),
        .keeper_name = form.IsChecked(Control::选择框掌柜名),
        .item_name = form.IsChecked(Control::选择框宝贝名)};
}

void ScanShopEntries(Session& session, std::string_view region, MallIconSwitch mall_icons)
{
    EntryWalk const walk = [mall_icons](Session& s, std::string_view text, EntryTake const& take) {
        ShopEntryTaker taker(s.form, take);
        ScanShopEntries(text, s.endpoints.RatingHost, mall_icons, taker);
        return PageScan::MoreMayFollow;
    };
    ListSellerEntries(session, region, walk, DuplicateTest::Off);
}

Text FetchShopOpeningDate(
    EventPump& pump, Endpoints const& endpoints, std::string_view shop_address, RetryHooks const& retry)
{
    // An entry whose link could not be cut has no page to read, and one outside the
    // marketplace is not read.
    if (shop_address.empty() || !IsMarketplaceAddress(endpoints, shop_address))
        return {};
    return ReadShopOpeningDate(RemoveSpaces(FetchPage(pump, shop_address, {.retry = retry}).body));
}

void CollectShopFirstPage(Session& session)
{
    session.state.CurrentPage = FirstPage;
    CollectShopPages(session);
}

void BuildShopNextPageUrl(Session& session)
{
    ++session.state.CurrentPage;
    session.state.CurrentUrl = ShopNextPageUrl(
        ReadShopSearchTerms(session.form), session.state.Codec, session.endpoints, session.state.CurrentPage);
}

void CollectShopNextPage(Session& session)
{
    CollectShopPages(session);
}

}
