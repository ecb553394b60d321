// Writes the seed inputs of every fuzz target from the sample marketplace: its pages as the
// market serves them, and the addresses, nicknames, keywords, dates and cookies of its data
// set. The pages are written without a server, with the fuzz endpoints as addresses.
//
//   velmora_fuzz_seeds FOLDER     writes FOLDER/<target>/seed-<n> for every target below
#include "app/form_run_settings.h"
#include "buyers/rating_addresses.h"
#include "collect/run_journal.h"
#include "collect/run_settings_record.h"
#include "form/controls.h"
#include "form/memory_form.h"
#include "fuzz/fuzz_endpoints.h"
#include "fuzz/fuzz_input.h"
#include "market/data_set.h"
#include "market/market_router.h"
#include "market/market_view.h"
#include "market/site_pages.h"
#include "market/update_files.h"
#include "market/update_signature.h"
#include "sellers/category_texts.h"
#include "sellers/item_search_page.h"
#include "sellers/shop_search.h"
#include "sellers/shop_search_page.h"
#include "text/decimal.h"
#include "web/url_codec.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::market;
using Seeds = std::vector<std::string>;

// How many of each kind of thing the seeds take from the data set: enough to carry every
// layout, few enough to keep the first runs short.
constexpr std::size_t KeywordsTaken = 4;
constexpr std::size_t SellersTaken = 6;
constexpr std::size_t NicknamesTaken = 6;
constexpr int PagesTaken = 2;
// Entries on a seed page: every layout and field is there, and a short page keeps each
// execution fast.
constexpr int EntriesPerSeedPage = 3;
constexpr std::size_t CategoryLinesTaken = 8;

class SeedMarket {
public:
    SeedMarket()
        : m_data(DataSet::Shared())
        , m_view(ViewWith(ShortPages()))
        , m_enlarged_view(ViewWith(EveryPageEnlarged()))
    {
    }

    MarketView const& View() const { return m_view; }
    MarketView const& EnlargedView() const { return m_enlarged_view; }
    DataSet const& Data() const { return *m_data; }

    // The body the market serves at address ("http://" + host + target); empty for an
    // address on no host of the market.
    std::string PageAt(std::string_view address, MarketView const& view) const
    {
        constexpr std::string_view Scheme = "http://";
        if (!address.starts_with(Scheme))
            return {};
        address.remove_prefix(Scheme.size());
        address = address.substr(0, address.find('#'));
        std::size_t const host_end = address.find('/');
        std::string_view const host = address.substr(0, host_end);
        std::string_view const target = host_end == std::string_view::npos ? "/" : address.substr(host_end);
        for (MarketHost market_host : AllMarketHosts) {
            if (view.Addresses().Get(EndpointName(market_host)) == Text(host))
                return Route(market_host, RequestTarget(target), view).body;
        }
        return {};
    }

    Seeds PagesAt(std::vector<Text> const& addresses, MarketView const& view) const
    {
        Seeds pages;
        for (Text const& address : addresses)
            pages.push_back(PageAt(address, view));
        return pages;
    }

    std::vector<Seller const*> Sellers() const
    {
        std::vector<Seller const*> taken;
        for (Seller const& seller : m_data->Sellers()) {
            if (taken.size() < SellersTaken)
                taken.push_back(&seller);
        }
        // A mall shop shows neither rank nor opening date.
        auto mall = std::find_if(m_data->Sellers().begin(), m_data->Sellers().end(),
            [&](Seller const& seller) { return m_view.IsMall(seller); });
        if (mall != m_data->Sellers().end() && std::find(taken.begin(), taken.end(), &*mall) == taken.end())
            taken.push_back(&*mall);
        return taken;
    }

    std::vector<Text> ItemSearchAddresses() const
    {
        std::vector<Text> addresses;
        UrlCodec const codec;
        for (std::size_t i = 0; i < std::min(KeywordsTaken, m_data->Listings().size()); ++i) {
            for (int page = 1; page <= PagesTaken; ++page)
                addresses.push_back(
                    ItemSearchPageUrl(m_view.Addresses(), codec, m_data->Listings()[i].keyword, page));
        }
        return addresses;
    }

private:
    static Scenario ShortPages()
    {
        Scenario scenario;
        scenario.item_search_page_size = EntriesPerSeedPage;
        scenario.shop_search_page_size = EntriesPerSeedPage;
        scenario.seller_rating_page_size = EntriesPerSeedPage;
        scenario.item_rating_page_size = EntriesPerSeedPage;
        return scenario;
    }

    static Scenario EveryPageEnlarged()
    {
        Scenario scenario = ShortPages();
        for (KeywordListing const& listing : DataSet::Shared()->Listings())
            scenario.item_layouts[listing.keyword] = ItemLayout::EnlargedEveryPage;
        return scenario;
    }

    MarketView ViewWith(Scenario scenario) const
    {
        return MarketView(
            m_data, std::make_shared<Scenario const>(std::move(scenario)), fuzz::FuzzEndpoints());
    }

    std::shared_ptr<DataSet const> m_data;
    MarketView m_view;
    MarketView m_enlarged_view;
};

Seeds ItemSearchSeeds(SeedMarket const& market)
{
    return market.PagesAt(market.ItemSearchAddresses(), market.View());
}

Seeds ItemSearchAltSeeds(SeedMarket const& market)
{
    return market.PagesAt(market.ItemSearchAddresses(), market.EnlargedView());
}

// The first and the second result page of a shop search for every shop and for a keyword, and
// the shop pages whose opening dates the shop search reads.
Seeds ShopSearchSeeds(SeedMarket const& market)
{
    MarketView const& view = market.View();
    Endpoints const& hosts = view.Addresses();
    std::vector<Text> addresses;
    for (Text const& keyword : {Text {}, market.Data().Listings().front().keyword}) {
        // The window as a user leaves it: the keyword typed, every category, the name boxes ticked.
        RunSettingsValues settings = DesignedRunSettings(CollectorId::ShopSearch);
        settings.keyword = keyword;
        FixedRunSettings const terms(settings);
        CollectionState const state;
        addresses.push_back(ShopFirstPageUrl(ReadShopSearchTerms(terms), state, hosts) + terms.StartPage());
        addresses.push_back(ShopNextPageUrl(ReadShopSearchTerms(terms), state.Codec, hosts, PagesTaken));
    }
    for (Seller const* seller : market.Sellers())
        addresses.push_back(view.ShopAddress(*seller));
    return market.PagesAt(addresses, view);
}

Seeds CreditPageSeeds(SeedMarket const& market)
{
    std::vector<Text> addresses;
    for (Seller const* seller : market.Sellers())
        addresses.push_back(market.View().SellerLink(*seller));
    return market.PagesAt(addresses, market.View());
}

Seeds ShopPageSeeds(SeedMarket const& market)
{
    std::vector<Text> addresses;
    for (Seller const* seller : market.Sellers())
        addresses.push_back(market.View().ShopAddress(*seller));
    return market.PagesAt(addresses, market.View());
}

Seeds SellerRatingsSeeds(SeedMarket const& market)
{
    MarketView const& view = market.View();
    Seller const& seller = market.Data().ExampleShopSeller();
    // The pages of the example shop, and one past its last, which answers as page 1 does.
    std::vector<Text> addresses;
    for (int page = 1; page <= PagesTaken; ++page)
        addresses.push_back(view.SellerRatingPageAddress(seller, page));
    addresses.push_back(view.SellerRatingPageAddress(seller, view.SellerRatingPageCount(seller) + 1));
    return market.PagesAt(addresses, view);
}

Seeds ItemRatingsSeeds(SeedMarket const& market)
{
    MarketView const& view = market.View();
    Item const item = market.Data().ExampleItem();
    std::vector<Text> addresses {view.ItemLink(item)};
    Text rating_address = view.ItemRatingAddress(item);
    for (int page = 1; page <= PagesTaken; ++page) {
        if (page > 1)
            AdvanceItemRatingAddress(rating_address, page);
        addresses.push_back(rating_address);
    }
    return market.PagesAt(addresses, view);
}

Seeds ManifestSeeds(SeedMarket const& market)
{
    Scenario other_first;
    other_first.update.other_product_first = true;
    MarketView const other_first_view(
        DataSet::Shared(), std::make_shared<Scenario const>(other_first), fuzz::FuzzEndpoints());
    return {ManifestText(market.View()), ManifestText(other_first_view)};
}

Seeds AddressSplitSeeds(SeedMarket const& market)
{
    MarketView const& view = market.View();
    Seller const& seller = market.Data().ExampleShopSeller();
    Item const item = market.Data().ExampleItem();
    Seeds addresses = {view.ItemLink(item), view.SellerLink(seller), view.ShopAddress(seller),
        view.ItemRatingAddress(item), view.SellerRatingPageAddress(seller, 1), view.DownloadAddress()};
    addresses.push_back(market.ItemSearchAddresses().back());
    return addresses;
}

// The login page's reply headers, as the fetch worker receives them, for the host it
// connected to and, with a domain attribute, for a host inside that domain.
Seeds CookieCopySeeds(SeedMarket const& market)
{
    std::string headers = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\n";
    std::string with_domain = headers;
    for (std::string const& cookie : LoginCookies()) {
        headers += "Set-Cookie: " + cookie + "\r\n";
        with_domain += "Set-Cookie: " + cookie + "; Domain=.market.test; Max-Age=3600\r\n";
    }
    headers += "\r\n";
    with_domain += "\r\n";
    Text const host = market.View().Addresses().LoginHost;
    return {fuzz::JoinInput(0, {host.substr(0, host.find(':'))}, headers),
        fuzz::JoinInput(0, {"login.market.test"}, with_domain)};
}

Seeds Utf8EncodingSeeds(SeedMarket const& market)
{
    Seeds nicknames;
    for (Buyer const& buyer : market.Data().Buyers()) {
        if (nicknames.size() < NicknamesTaken)
            nicknames.push_back(buyer.nickname);
    }
    nicknames.push_back(market.View().ShopAddress(market.Data().ExampleShopSeller()));
    return nicknames;
}

Seeds GbkEncodingSeeds(SeedMarket const& market)
{
    Seeds keywords;
    for (std::size_t i = 0; i < std::min(KeywordsTaken, market.Data().Listings().size()); ++i)
        keywords.push_back(market.Data().Listings()[i].keyword);
    for (Category const& category : market.Data().Categories()) {
        if (keywords.size() < 2 * KeywordsTaken)
            keywords.push_back(category.name);
    }
    return keywords;
}

// The two uses of TextBetween: the category ids of a category link, and the version in the
// main window's caption.
Seeds TextBetweenSeeds(SeedMarket const& market)
{
    constexpr std::uint8_t Forward = 0;
    constexpr std::uint8_t FromTheEnd = 1;
    Text links = CategoryLinkBlock(market.View().Addresses().ShopSearchHost);
    // The first lines are enough to carry a heading and a few links.
    std::size_t kept = 0;
    for (std::size_t line = 0; line < CategoryLinesTaken && kept < links.size(); ++line) {
        std::size_t const end = links.find("\r\n", kept);
        kept = end == Text::npos ? links.size() : end + 2;
    }
    links.resize(kept);
    return {fuzz::JoinInput(Forward, {"&amp;cat=", "&"}, links),
        fuzz::JoinInput(Forward, {"rootCat=", "&"}, links),
        fuzz::JoinInput(FromTheEnd, {"rootCat=", "&"}, links),
        fuzz::JoinInput(Forward, {"[", "]"}, MainWindowCaption)};
}

// The opening dates of the shops, as the credit pages write them, and the same dates in the
// other forms the time panel accepts.
Seeds DateTextSeeds(SeedMarket const& market)
{
    Seeds dates;
    for (Seller const* seller : market.Sellers()) {
        Text const date = market.View().OpeningDateShown(*seller);
        if (date.size() < std::string_view("yyyy-mm-dd").size())
            continue;
        dates.push_back(date);
        Text slashed = date;
        std::replace(slashed.begin(), slashed.end(), '-', '/');
        dates.push_back(slashed + " 8:05:09");
        dates.push_back(
            date.substr(0, 4) + "年"_gbk + date.substr(5, 2) + "月"_gbk + date.substr(8, 2) + "日"_gbk);
    }
    return dates;
}

// A program file signed as the market signs it, as a release, an old release, another
// product's and with the minisign tool's default comment, each with the market's public key.
Seeds MinisignSeeds(SeedMarket const& market)
{
    std::string const& program = market.View().Switches().update.program_file;
    Seeds seeds;
    for (std::string_view comment : {"velmora 20120105", "velmora 2011.01.01", "velmora-helper 20120105",
             "timestamp:1797085258\tfile:velmora"}) {
        seeds.push_back(fuzz::JoinInput(0, {MarketPublicKey(), SignatureFile(program, comment)}, program));
    }
    seeds.push_back(fuzz::JoinInput(
        0, {MarketPublicKey(), SignatureFile(program, "velmora 20120105", SigningKey::Other)}, program));
    return seeds;
}

// The manifest's versions in their forms, against the main window's caption and a bare version.
Seeds VersionSeeds(SeedMarket const& market)
{
    Text const newest = market.View().Switches().update.newest_version;
    return {fuzz::JoinInput(0, {newest}, MainWindowCaption),
        fuzz::JoinInput(0, {"2011.12.26"}, MainWindowCaption), fuzz::JoinInput(0, {"20991231"}, "20111226")};
}

// The buyers' nicknames and the seller cells as the CSV writes them (UTF-8), and cells that a
// spreadsheet would run as formulas.
Seeds CsvFieldSeeds(SeedMarket const& market)
{
    Seeds cells = {"=1+2", "@SUM(1+1)*cmd|' /C calc'!A0", "+cmd", " -  ", "a,\"b\"\r\nc"};
    std::size_t taken = 0;
    for (Buyer const& buyer : market.Data().Buyers()) {
        if (taken++ < NicknamesTaken)
            cells.push_back(GbkToUtf8(buyer.nickname));
    }
    return cells;
}

// Busy replies of the sample marketplace's rate limit, and a date instead of seconds; the
// first byte is the number of the retry.
Seeds RetryAfterSeeds(SeedMarket const&)
{
    std::string const busy = "HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\n";
    return {fuzz::JoinInput(0, {}, busy + "Retry-After: 1\r\n\r\n"),
        fuzz::JoinInput(2, {}, busy + "Retry-After: Sat, 26 Mar 2011 08:00:00 GMT\r\n\r\n"),
        fuzz::JoinInput(1, {}, busy + "\r\n")};
}

// The login page's reply headers, and the extra header text the collectors send.
Seeds HeaderLinesSeeds(SeedMarket const&)
{
    std::string headers = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\n";
    for (std::string const& cookie : LoginCookies())
        headers += "Set-Cookie: " + cookie + "\r\n";
    headers += "\r\n";
    return {fuzz::JoinInput(0, {"Referer: http://127.0.0.1:41005/\r\n"}, headers),
        fuzz::JoinInput(0, {"Content-Type: text/plain\r\nContent-Length: 99\r\n"}, headers)};
}

// The jar lines of the login page's cookies, for the session and with an expiry, one of them
// HttpOnly.
Seeds CookieJarLineSeeds(SeedMarket const& market)
{
    Text const login = market.View().Addresses().LoginHost;
    std::string const host = login.substr(0, login.find(':'));
    Seeds lines;
    for (std::string const& cookie : LoginCookies()) {
        std::string const name = cookie.substr(0, cookie.find('='));
        std::string const value = cookie.substr(name.size() + 1, cookie.find(';') - name.size() - 1);
        lines.push_back(host + "\tFALSE\t/\tFALSE\t0\t" + name + "\t" + value);
        lines.push_back("#HttpOnly_." + host + "\tTRUE\t/\tTRUE\t1924992000\t" + name + "\t" + value);
    }
    return lines;
}

// The addresses the collectors cut from pages: the market's on loopback, and the real
// marketplace's forms (shop sub-domains, an https address, a port).
Seeds PageAddressSeeds(SeedMarket const& market)
{
    Seeds addresses = AddressSplitSeeds(market);
    addresses.push_back("http://shop33015.taobao.com/");
    addresses.push_back("https://item.taobao.com/item.htm?id=12867574371");
    addresses.push_back("http://amos.im.alisoft.com:8080/online.aw?v=2");
    addresses.push_back("http://rate.taobao.com:6379/");
    return addresses;
}

// The status images the market serves for each state.
Seeds OnlineStatusSeeds(SeedMarket const& market)
{
    Seeds images;
    for (Buyer const& buyer : market.Data().Buyers()) {
        if (images.size() < NicknamesTaken)
            images.push_back(
                market.PageAt("http://" + market.View().Addresses().StatusHost + "/online.aw?v=2&uid="
                        + UrlCodec().EncodeUtf8(buyer.nickname) + "&site=cntaobao&s=1&charset=utf-8",
                    market.View()));
    }
    return images;
}

// The category links with a category's name, a group heading and the all-categories text.
Seeds CategoryLinksSeeds(SeedMarket const& market)
{
    Text const links = CategoryLinkBlock(market.View().Addresses().ShopSearchHost);
    Seeds seeds;
    for (Category const& category : market.Data().Categories()) {
        if (seeds.size() < KeywordsTaken)
            seeds.push_back(fuzz::JoinInput(0, {category.name}, links));
    }
    seeds.push_back(fuzz::JoinInput(0, {"所有类目"_gbk}, links));
    return seeds;
}

// A journal that the program wrote: a run of each list with its rows, one finished, one
// interrupted; its log copied back into the file, so that the file alone holds it.
Seeds JournalReadSeeds(SeedMarket const& market)
{
    std::filesystem::path const folder
        = std::filesystem::temp_directory_path() / "velmora-fuzz-seeds-journal";
    std::filesystem::remove_all(folder);
    std::filesystem::path const path = folder / "runs.sqlite";
    {
        RunJournal journal(path);
        std::optional<RunId> sellers = journal.BeginRun({"velmora", "卖家采集", "items", "连衣裙",
            "编辑框结束页=10", "超级列表框店铺", {"序号"_gbk, "卖家ID"_gbk, "状态"_gbk}});
        std::optional<RunId> buyers = journal.BeginRun({"velmora-cli", "买家采集", "shop-buyers",
            "http://shop/1/", "选择框仅在线=0", "超级列表框1", {"序号"_gbk, "买家ID"_gbk, "状态"_gbk}});
        std::vector<JournalRow> seller_rows;
        std::vector<JournalRow> buyer_rows;
        int number = 0;
        for (Buyer const& buyer : market.Data().Buyers()) {
            if (++number > static_cast<int>(NicknamesTaken))
                break;
            buyer_rows.push_back({DecimalText(number), buyer.nickname, "在线"_gbk});
            seller_rows.push_back({DecimalText(number), buyer.nickname, " -  ", "连衣裙"_gbk, "杭州"_gbk, "",
                "2011-05-01", "http://item/" + DecimalText(number)});
        }
        if (sellers && buyers) {
            journal.AddRows(*sellers, 0, seller_rows);
            journal.EndRun(*sellers, RunEnd::Finished);
            journal.AddRows(*buyers, 0, buyer_rows);
        }
    }
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    sqlite3_exec(
        database, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    std::ifstream file(path, std::ios::binary);
    Seeds seeds = {std::string(std::istreambuf_iterator<char>(file), {})};
    std::filesystem::remove_all(folder);
    return seeds;
}

// Command lines as a script writes them, their arguments between NUL bytes.
Seeds CommandLineSeeds(SeedMarket const& market)
{
    Text const shop = market.View().ShopAddress(*market.Sellers().front());
    auto joined = [](std::vector<std::string> const& arguments) {
        std::string input;
        for (std::string const& argument : arguments)
            input += (input.empty() ? "" : std::string(1, '\0')) + argument;
        return input;
    };
    return {
        joined({"items", "--keyword", "连衣裙", "--end-page", "2", "--show-credit", "--levels", "1,6,16"}),
        joined({"shops", "--category=女装", "--match", "shop,keeper", "--from", "2008-01-01", "--to",
            "2011年5月1日", "--filter-mall", "--format", "csv"}),
        joined({"shop-buyers", "--shop", GbkToUtf8(shop), "--online-only", "--connections", "1"}),
        joined({"item-buyers", "--item", "http://item/item.htm?id=1", "--no-journal"}),
        joined({"rows", "3", "--format", "export", "--output", "rows.txt"})};
}

// The settings record of runs of every collector.
Seeds SettingsRecordSeeds(SeedMarket const&)
{
    Seeds records;
    for (CollectorId collector : {CollectorId::ItemSearch, CollectorId::ShopSearch, CollectorId::ShopBuyers,
             CollectorId::ItemBuyers}) {
        records.push_back(SettingsRecord({.collector = collector,
            .keyword = "羽绒服\n第二行"_gbk,
            .credit_levels = {1, 20, 21},
            .date_window = DateWindow::Between,
            .date_from = "2008-01-01"}));
    }
    return records;
}

struct SeedSource {
    std::string_view target; // the fuzz target's name: fuzz/<target>_fuzz.cpp
    Seeds (*seeds)(SeedMarket const&);
};

constexpr SeedSource SeedSources[] = {
    {"item_search", ItemSearchSeeds},
    {"item_search_alt", ItemSearchAltSeeds},
    {"credit_page", CreditPageSeeds},
    {"shop_page", ShopPageSeeds},
    {"shop_search", ShopSearchSeeds},
    {"seller_ratings", SellerRatingsSeeds},
    {"item_ratings", ItemRatingsSeeds},
    {"manifest", ManifestSeeds},
    {"address_split", AddressSplitSeeds},
    {"cookie_copy", CookieCopySeeds},
    {"utf8_encoding", Utf8EncodingSeeds},
    {"gbk_encoding", GbkEncodingSeeds},
    {"text_between", TextBetweenSeeds},
    {"date_text", DateTextSeeds},
    {"minisign", MinisignSeeds},
    {"version", VersionSeeds},
    {"csv_field", CsvFieldSeeds},
    {"retry_after", RetryAfterSeeds},
    {"header_lines", HeaderLinesSeeds},
    {"cookie_jar_line", CookieJarLineSeeds},
    {"page_address", PageAddressSeeds},
    {"online_status", OnlineStatusSeeds},
    {"category_links", CategoryLinksSeeds},
    {"journal_read", JournalReadSeeds},
    {"command_line", CommandLineSeeds},
    {"settings_record", SettingsRecordSeeds},
};

bool WriteFile(std::filesystem::path const& path, std::string const& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path const folder = argv[1];
    SeedMarket const market;
    for (SeedSource const& source : SeedSources) {
        std::filesystem::path const target_folder = folder / source.target;
        std::filesystem::create_directories(target_folder);
        int written = 0;
        for (std::string const& seed : source.seeds(market)) {
            if (seed.empty())
                continue;
            if (!WriteFile(target_folder / ("seed-" + std::to_string(++written)), seed)) {
                std::fprintf(stderr, "cannot write the seeds of %s\n", std::string(source.target).c_str());
                return 1;
            }
        }
        if (written == 0) {
            // A target without seeds would start from nothing: the market no longer serves
            // what it reads.
            std::fprintf(stderr, "no seeds for %s\n", std::string(source.target).c_str());
            return 1;
        }
        std::printf("%s: %d seeds\n", std::string(source.target).c_str(), written);
    }
    return 0;
}
