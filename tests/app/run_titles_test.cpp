// A kept run named as the user knows it: the restore question and the run history's columns,
// with the start in the local time of a fixed zone (UTC+8, where the marketplace's users are).
#include "app/run_titles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace velmora {
namespace {

// Sets the process's time zone for the life of the value, and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(char const* zone)
    {
        if (char const* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(TimeZone const&) = delete;
    TimeZone& operator=(TimeZone const&) = delete;

private:
    std::optional<std::string> m_old;
};

// POSIX spelling of UTC+8 (China Standard Time), needing no zone database.
constexpr char const* ChinaTime = "CST-8";

RunSummary Summary(std::string command, std::string keyword, std::optional<RunEnd> end, int rows)
{
    RunSummary run;
    run.id = 1;
    run.started = "2026-12-13T04:04:47Z";
    run.description.command = std::move(command);
    run.description.keyword = std::move(keyword);
    run.end = end;
    run.rows = rows;
    return run;
}

TEST(RunTitles, TheRestoreQuestionNamesTheRun)
{
    TimeZone const zone(ChinaTime);
    struct Case {
        RunSummary run;
        char const* question;
    } const cases[] = {
        {Summary("items", "羽绒服", std::nullopt, 40),
            "上次采集（宝贝搜索 羽绒服，12月13日 12:04 开始，共40条数据）没有正常结束，是否恢复？"},
        {Summary("shop-buyers", "http://shop/1/", std::nullopt, 7),
            "上次采集（店铺买家 http://shop/1/，12月13日 12:04 开始，共7条数据）没有正常结束，是否恢复？"},
        {Summary("item-buyers", "", std::nullopt, 1),
            "上次采集（宝贝买家，12月13日 12:04 开始，共1条数据）没有正常结束，是否恢复？"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(GbkToUtf8(RestoreQuestion(c.run)), c.question);
}

TEST(RunTitles, TheHistoryColumnsOfARun)
{
    TimeZone const zone(ChinaTime);
    RunSummary shops = Summary("shops", "", RunEnd::Stopped, 3);
    RunSettingsValues settings;
    settings.collector = CollectorId::ShopSearch;
    settings.category_label = "男装"_gbk;
    shops.description.settings_values = settings;
    RunSummary unknown = Summary("later-collector", "x", RunEnd::Finished, 0);
    unknown.started = "yesterday";

    struct Case {
        RunSummary run;
        char const* start;
        char const* kind;
        char const* subject;
        char const* end;
    } const cases[] = {
        {Summary("items", "连衣裙", std::nullopt, 2), "2026-12-13 12:04", "宝贝搜索", "连衣裙",
            "没有正常结束"},
        // A shop search by category alone is known by its category.
        {shops, "2026-12-13 12:04", "店铺搜索", "男装", "已停止"},
        // What this program cannot read is shown as the journal holds it.
        {unknown, "yesterday", "later-collector", "x", "正常结束"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.run.description.command);
        EXPECT_EQ(GbkToUtf8(RunStartLong(c.run)), c.start);
        EXPECT_EQ(GbkToUtf8(RunKindName(c.run)), c.kind);
        EXPECT_EQ(GbkToUtf8(RunSubject(c.run)), c.subject);
        EXPECT_EQ(GbkToUtf8(RunEndText(c.run)), c.end);
    }
}

}
}
