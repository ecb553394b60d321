/*
 * Starts a sample marketplace once per process and fetches from it the raw pages the benchmarks
 * parse: an item search, a seller's ratings, an item's ratings, and the first shop search page
 * that the window's opening settings ask for. It then fetches the item search again after that
 * keyword's layout is switched to enlarged pages.
 */
#include "bench/market_pages.h"

#include "app/form_run_settings.h"
#include "bench/bench_support.h"
#include "market/sample_market.h"
#include "sellers/item_search_page.h"
#include "sellers/shop_search.h"
#include "sellers/shop_search_page.h"
#include "web/url_codec.h"

#include <stdexcept>

namespace velmora::bench {
namespace {

// Any empty reply counts as a failure, so no benchmark runs on a blank page; the message names the
// address.
Text Fetched(Text const& address)
{
    Text page = BareCurlGet(address);
    if (page.empty())
        throw std::runtime_error("the sample marketplace served nothing at " + address);
    return page;
}

} // namespace

MarketPages const& SampleMarketPages()
{
    // The lambda runs on the first call only; if a fetch throws, the static stays unset and the
    // next call tries again.
    static MarketPages const pages = [] {
        market::SampleMarket market;
        if (!market.Start())
            throw std::runtime_error("the sample marketplace did not start");
        Text const keyword = "连衣裙"_gbk;
        UrlCodec const codec;
        market::MarketView const view = market.View();
        auto const& data = view.Data();
        MarketPages fetched;
        fetched.item_search = Fetched(ItemSearchPageUrl(market.Endpoints(), codec, keyword, 1));
        fetched.seller_ratings = Fetched(view.SellerRatingPageAddress(data.ExampleShopSeller(), 1));
        fetched.item_ratings = Fetched(view.ItemRatingAddress(data.ExampleItem()));
        // The window as it opens: no keyword, every category, the three name boxes ticked.
        FixedRunSettings const settings(DesignedRunSettings(CollectorId::ShopSearch));
        CollectionState const state;
        fetched.shop_search
            = Fetched(ShopFirstPageUrl(ReadShopSearchTerms(settings), state, market.Endpoints())
                + settings.StartPage());
        fetched.rating_host = market.Endpoints().RatingHost;
        // The layout is switched only after the other fetches, so the first item search keeps the
        // default layout.
        market.Configure([&](market::Scenario& scenario) {
            scenario.item_layouts[keyword] = market::ItemLayout::EnlargedEveryPage;
        });
        fetched.item_search_enlarged = Fetched(ItemSearchPageUrl(market.Endpoints(), codec, keyword, 1));
        return fetched;
    }();
    return pages;
}

} // namespace velmora::bench
