/*
 * Turns a date as a page writes it into a DateTime. The text is trimmed of blanks and line breaks
 * at both ends. It is then read as a year, month and day, joined either by the 年/月/日 markers or by
 * one repeated "-", "/" or "." separator. An optional HH:MM or HH:MM:SS time of day may follow
 * after blanks. Text that does not parse, or that names a day the calendar lacks, gives
 * UnreadableDate. DaysBetween gives the signed gap between two such values in fractional days.
 */
#include "sellers/date_text.h"

#include "text/gbk.h"
#include "text/marker_cursor.h"
#include "text/spaces.h"

#include <optional>

namespace velmora {

namespace {

using namespace std::chrono;

// The year is checked against this range only after the whole date is read, so "0099-01-01" is
// refused.
constexpr int EarliestYear = 100;
constexpr int LatestYear = 9999;
// Most digits of a year, and of a month, day, hour, minute or second.
constexpr std::size_t YearDigits = 4;
constexpr std::size_t FieldDigits = 2;

bool IsLineSpace(char byte)
{
    return byte == '\t' || byte == '\r' || byte == '\n';
}

// The text without blanks, full-width spaces, tabs and line breaks at either end: a date cut
// from a credit page may carry the page's line layout around it.
Text TrimAround(std::string_view text)
{
    Text trimmed(text);
    // Passes repeat until nothing more is removed, because removing spaces can expose a line break
    // and the reverse; "\n 2020-1-5 \r" needs two passes.
    for (;;) {
        std::size_t size_before = trimmed.size();
        while (!trimmed.empty() && IsLineSpace(trimmed.front()))
            trimmed.erase(0, 1);
        while (!trimmed.empty() && IsLineSpace(trimmed.back()))
            trimmed.pop_back();
        trimmed = TrimSpaces(trimmed);
        if (trimmed.size() == size_before)
            return trimmed;
    }
}

void SkipBlanks(MarkerCursor& reader)
{
    // The empty body is intended: each Take consumes one blank when it matches, and the loop stops
    // at the first byte that is none of them.
    while (reader.Take(" ") || reader.Take("\t") || reader.Take(FullWidthSpace)) { }
}

std::optional<seconds> ReadTimeOfDay(MarkerCursor& reader)
{
    auto hour = reader.ReadNumber(FieldDigits);
    if (!hour || !reader.Take(":"))
        return std::nullopt;
    auto minute = reader.ReadNumber(FieldDigits);
    if (!minute)
        return std::nullopt;
    int second = 0;
    if (reader.Take(":")) {
        auto read_second = reader.ReadNumber(FieldDigits);
        if (!read_second)
            return std::nullopt;
        second = *read_second;
    }
    // Seconds default to 0 when absent, so "9:05" gives 9 h + 5 min = 32700 s, while "24:00" is
    // refused.
    if (*hour > 23 || *minute > 59 || second > 59)
        return std::nullopt;
    return hours {*hour} + minutes {*minute} + seconds {second};
}

std::optional<DateTime> ReadDate(std::string_view text)
{
    Text const trimmed = TrimAround(text);
    MarkerCursor reader(trimmed);
    auto year_number = reader.ReadNumber(YearDigits);
    if (!year_number)
        return std::nullopt;

    // The separator after the year decides the one after the month.
    std::string_view month_separator;
    std::string_view day_end;
    // After 年 the month must end with 月 and the day with 日. After "-", "/" or "." the same
    // separator must follow the month, and nothing is required after the day, so "2020/1/5" reads
    // but "2020-1/5" does not.
    if (reader.Take("年"_gbk)) {
        month_separator = "月"_gbk;
        day_end = "日"_gbk;
    } else {
        for (std::string_view separator : {"-", "/", "."}) {
            if (reader.Take(separator)) {
                month_separator = separator;
                break;
            }
        }
        if (month_separator.empty())
            return std::nullopt;
    }
    auto month_number = reader.ReadNumber(FieldDigits);
    if (!month_number || !reader.Take(month_separator))
        return std::nullopt;
    auto day_number = reader.ReadNumber(FieldDigits);
    if (!day_number || (!day_end.empty() && !reader.Take(day_end)))
        return std::nullopt;

    if (*year_number < EarliestYear || *year_number > LatestYear)
        return std::nullopt;
    year_month_day date {year {*year_number}, month {static_cast<unsigned>(*month_number)},
        day {static_cast<unsigned>(*day_number)}};
    // ok() refuses days the month lacks, such as 2021-02-30.
    if (!date.ok())
        return std::nullopt;

    seconds time_of_day {0};
    SkipBlanks(reader);
    // After the date only blanks, or a time followed by the end of the text, may remain; any other
    // trailing text makes the whole date unreadable.
    if (!reader.AtEnd()) {
        auto read_time = ReadTimeOfDay(reader);
        if (!read_time || !reader.AtEnd())
            return std::nullopt;
        time_of_day = *read_time;
    }
    // The time of day is added to the start of the day.
    return DateTime {sys_days {date}} + time_of_day;
}

}

DateTime ReadDateText(std::string_view text)
{
    return ReadDate(text).value_or(UnreadableDate);
}

double DaysBetween(DateTime earlier, DateTime later)
{
    // Positive when later is after earlier; a gap of 12 hours gives 0.5.
    return duration<double, days::period> {later - earlier}.count();
}

}
