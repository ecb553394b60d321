// What the seller collectors share: the row, the credit and date tests, the next-page rule and
// the end line.
#pragma once

#include "collect/entry_pipeline.h"
#include "collect/run_collection.h"

#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

// The cells of one seller row, columns 1 to 7.
struct SellerRow {
    Text nickname; // 1 卖家ID
    Text status; // 2 状态
    Text title_or_shop; // 3 宝贝标题 (item search) or 店铺地址 (shop search)
    Text location; // 4 所在地
    Text level_name; // 5 信用值
    Text date; // 6 开店时间
    Text item_link; // 7 宝贝地址

    std::vector<Text> Cells() const;
};

// What is known of a seller for the credit and date tests; what is not known (yet) is not
// tested.
struct SellerStanding {
    std::optional<std::string_view> level_number; // the level in decimal
    std::optional<std::string_view> date; // the shop's opening date as its page writes it
};

// The seller collectors' credit and date tests, reading the settings now: while the credit is
// shown the level number must pass the credit filter (CreditFilterList), and while the opening
// date is shown the date must fall in the date window.
bool PassesCreditAndDate(Run const& run, SellerStanding const& standing);

// The end page's leading whole number; 0 when it has none.
int ReadEndPage(RunSettings const& settings);

// The seller collectors' next-page rule: a page is the last unless it is below both the page
// count and the end page.
bool IsLastSellerPage(Run& run);

// The steps every seller collector shares: the end line "数据采集完毕 。。。" and the
// next-page rule.
CollectorSteps SellerCollectorSteps();

}
