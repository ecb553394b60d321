/*
 * Turns a journal run summary into the window's GBK texts: its kind, its subject, its start time
 * in two formats, how it ended, and the restore question that combines them.
 */
#include "app/run_titles.h"

#include "app/collector_table.h"
#include "collect/run_start_time.h"
#include "text/decimal.h"

#include <cstdio>

namespace velmora {

namespace {

constexpr int CalendarYearOffset = 1900;

std::string TwoDigits(int number)
{
    char text[sizeof "00"] {};
    // For example, 4 gives "04"; the buffer holds two digits and the terminator.
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

std::string ClockTime(std::tm const& local)
{
    return TwoDigits(local.tm_hour) + ":" + TwoDigits(local.tm_min);
}

}

Text RunKindName(RunSummary const& run)
{
    CollectorInfo const* collector = CollectorWithCommand(run.description.command);
    return Utf8ToGbk(collector ? collector->name : run.description.command);
}

Text RunSubject(RunSummary const& run)
{
    auto const& settings = run.description.settings_values;
    // A shop search without a keyword is named by its category label, which is already GBK and so
    // is not converted.
    if (run.description.keyword.empty() && settings && settings->collector == CollectorId::ShopSearch)
        return settings->category_label;
    return Utf8ToGbk(run.description.keyword);
}

Text RunStartShort(RunSummary const& run)
{
    auto const local = LocalStartTime(run.started);
    if (!local)
        return Utf8ToGbk(run.started);
    // tm_mon counts from 0, so month 11, day 13 at 12:04 gives "12月13日 12:04".
    return Utf8ToGbk(std::to_string(local->tm_mon + 1) + "月" + std::to_string(local->tm_mday) + "日 "
        + ClockTime(*local));
}

Text RunStartLong(RunSummary const& run)
{
    auto const local = LocalStartTime(run.started);
    if (!local)
        return Utf8ToGbk(run.started);
    // The text holds only digits, '-', ':' and a space, so it needs no GBK conversion; tm_year
    // counts from 1900.
    return std::to_string(local->tm_year + CalendarYearOffset) + "-" + TwoDigits(local->tm_mon + 1) + "-"
        + TwoDigits(local->tm_mday) + " " + ClockTime(*local);
}

Text RunEndText(RunSummary const& run)
{
    if (run.end == RunEnd::Finished)
        return "正常结束"_gbk;
    if (run.end == RunEnd::Stopped)
        return "已停止"_gbk;
    return "没有正常结束"_gbk;
}

Text RestoreQuestion(RunSummary const& run)
{
    Text const subject = RunSubject(run);
    return "上次采集（"_gbk + RunKindName(run) + (subject.empty() ? Text() : " " + subject) + "，"_gbk
        + RunStartShort(run) + " 开始，共"_gbk + DecimalText(run.rows)
        + "条数据）没有正常结束，是否恢复？"_gbk;
}

}
