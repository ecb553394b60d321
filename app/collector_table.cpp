/*
 * Holds a fixed table of four collector rows and answers lookups on it by id or by command word.
 * Each row ties a collector to its tab, start button, result list, column titles, export line
 * shape, the settings it reads and the function that collects. The two seller searches share one
 * start button and the seller list, and the two buyer collectors share the buyer list.
 */
#include "app/collector_table.h"

#include "buyers/item_buyers.h"
#include "buyers/shop_buyers.h"
#include "sellers/seller_collectors.h"

#include <algorithm>

namespace velmora {

namespace {

using enum Setting;

constexpr std::string_view ItemSearchColumnTitles[]
    = {"序号", "卖家ID", "状态", "宝贝标题", "所在地", "信用值", "开店时间", "宝贝地址"};
// The empty last title keeps eight titles, as many as the item search has for the seller list both
// searches fill.
constexpr std::string_view ShopSearchColumnTitles[]
    = {"序号", "卖家ID", "状态", "店铺地址", "所在地", "信用值", "开店时间", ""};
constexpr std::string_view BuyerColumnTitles[] = {"序号", "买家ID", "状态"};

constexpr Setting ItemSearchSettings[]
    = {Keyword, EndPage, OnlineOnly, Duplicates, Credit, OpeningDate, FilterMall, Connections};
constexpr Setting ShopSearchSettings[] = {Keyword, Category, Location, MatchFields, StartPage, EndPage,
    OnlineOnly, Credit, OpeningDate, FilterMall, Connections};
constexpr Setting ShopBuyersSettings[] = {ShopAddress, OnlineOnly, Connections};
constexpr Setting ItemBuyersSettings[] = {ItemAddress, OnlineOnly, Connections};

constexpr std::string_view SellerTabCaption = "卖家采集";
constexpr std::string_view BuyerTabCaption = "买家采集";
constexpr std::string_view SellerListName = "超级列表框店铺";
constexpr std::string_view BuyerListName = "超级列表框1";

// Only the item buyers row sets before_first_line; the other rows leave it at its default.
CollectorInfo const Table[] = {
    {.id = CollectorId::ItemSearch,
        .name = "宝贝搜索",
        .tab = SellerTabCaption,
        .start_button = "按钮搜索卖家",
        .list = SellerListName,
        .column_titles = ItemSearchColumnTitles,
        .export_line = ExportLineShape::AllColumns,
        .settings = ItemSearchSettings,
        .collect = CollectItemSearch},
    {.id = CollectorId::ShopSearch,
        .name = "店铺搜索",
        .tab = SellerTabCaption,
        .start_button = "按钮搜索卖家",
        .list = SellerListName,
        .column_titles = ShopSearchColumnTitles,
        .export_line = ExportLineShape::AllColumns,
        .settings = ShopSearchSettings,
        .collect = CollectShopSearch},
    {.id = CollectorId::ShopBuyers,
        .name = "店铺买家",
        .tab = BuyerTabCaption,
        .start_button = "按钮采集买家1",
        .list = BuyerListName,
        .column_titles = BuyerColumnTitles,
        .export_line = ExportLineShape::NicknameOnly,
        .settings = ShopBuyersSettings,
        .collect = CollectShopBuyers},
    {.id = CollectorId::ItemBuyers,
        .name = "宝贝买家",
        .tab = BuyerTabCaption,
        .start_button = "按钮采集买家2",
        .list = BuyerListName,
        .column_titles = BuyerColumnTitles,
        .export_line = ExportLineShape::NicknameOnly,
        .settings = ItemBuyersSettings,
        .before_first_line = FindItemRatingAddress,
        .collect = CollectItemRatingPages},
};

}

std::span<CollectorInfo const> Collectors()
{
    return Table;
}

CollectorInfo const& CollectorOf(CollectorId id)
{
    // Every id passed in must have a row in Table, since the result of find_if is dereferenced as
    // found.
    return *std::find_if(
        std::begin(Table), std::end(Table), [id](CollectorInfo const& c) { return c.id == id; });
}

CollectorInfo const* CollectorWithCommand(std::string_view command)
{
    auto found = std::find_if(std::begin(Table), std::end(Table),
        [command](CollectorInfo const& c) { return c.Command() == command; });
    // If several rows gave the same command, the first in table order would be returned.
    return found == std::end(Table) ? nullptr : &*found;
}

}
