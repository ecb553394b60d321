#include "collect/run_settings_record.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

RunSettingsValues OddSettings()
{
    return {.collector = CollectorId::ShopSearch,
        .keyword = "连衣裙\n第二行 a\\b="_gbk,
        .category_label = "女装/女士精品"_gbk,
        .location = "",
        .match_shop_name = true,
        .match_keeper_name = false,
        .match_item_name = true,
        .start_page = "3x",
        .end_page = "",
        .online_only = true,
        .skip_duplicates = false,
        .show_credit = true,
        .credit_levels = {1, 6, 16, 21},
        .show_date = true,
        .date_window = DateWindow::Between,
        .date_before = "2008-01-01",
        .date_after = "2011年5月1日"_gbk,
        .date_from = "2006/1/1",
        .date_to = "2011.01.01 10:30",
        .filter_mall = true,
        .shop_address = "http://shop/1/",
        .item_address = "http://item/?id=1&b=\\n",
        .connections_per_host = 1,
        .proxy = "socks5h://reader:s3cret@127.0.0.1:1080",
        .requests_per_second = 4,
        .read_time_limit_seconds = 30,
        .wait_budget_seconds = 0};
}

TEST(SettingsRecord, EverySettingComesBackAsItWas)
{
    for (CollectorId collector : {CollectorId::ItemSearch, CollectorId::ShopSearch, CollectorId::ShopBuyers,
             CollectorId::ItemBuyers}) {
        RunSettingsValues settings = OddSettings();
        settings.collector = collector;
        std::string const record = SettingsRecord(settings);
        // One line per setting: a line break inside a value is written escaped.
        EXPECT_EQ(record.find("\n第二行"), std::string::npos);
        EXPECT_EQ(ReadSettingsRecord(record), settings) << record;
    }
    EXPECT_EQ(ReadSettingsRecord(SettingsRecord({})), RunSettingsValues {});
}

// A record kept before a setting existed reads that setting as its default.
TEST(SettingsRecord, OlderRecordWithoutTheWaitBudgetReadsTheDefault)
{
    RunSettingsValues settings = OddSettings();
    settings.wait_budget_seconds = 45;
    std::string const record = SettingsRecord(settings);
    std::size_t const line = record.find("wait-budget=45\n");
    ASSERT_NE(line, std::string::npos) << record;
    std::string older = record;
    older.erase(line, std::string_view("wait-budget=45\n").size());
    auto const read = ReadSettingsRecord(older);
    ASSERT_TRUE(read.has_value()) << older;
    EXPECT_EQ(read->wait_budget_seconds, DefaultWaitBudget.count());
    settings.wait_budget_seconds = static_cast<int>(DefaultWaitBudget.count());
    EXPECT_EQ(*read, settings);
}

TEST(SettingsRecord, WhatIsNoRecordReadsAsNone)
{
    for (std::string_view text : {
             "编辑框结束页=10; 选择框仅在线=0", // the controls' text an older version kept
             "keyword", // no "="
             "colour=red\n", // an unknown setting
             "collector=everything\n", // an unknown collector
             "online-only=yes\n", // a flag is 0 or 1
             "levels=1,x\n", // levels are numbers
             "connections=0\n", // at least one connection
             "wait-budget=-1\n", // no waiting is the least
             "keyword=a\\\n", // an escape at the end
             "keyword=a\\tb\n", // an unknown escape
         }) {
        EXPECT_FALSE(ReadSettingsRecord(text)) << text;
    }
}

}
}
