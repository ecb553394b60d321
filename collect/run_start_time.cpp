/*
 * Parses the journal's fixed UTC start text into a time_t, and then into local time through
 * LocalTimeOf. The text is first checked character by character against a template, then read with
 * sscanf, range-checked, and validated as a calendar date with chrono.
 */
#include "collect/run_start_time.h"

#include "collect/local_time.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace velmora {

namespace {

constexpr std::string_view StartForm = "2011-12-26T00:00:00Z";
constexpr int StartFields = 6; // year, month, day, hour, minute, second
// A second of 60 admits a leap second; adding it carries into the next minute.
constexpr int LastMonth = 12, LastDay = 31, LastHour = 23, LastMinute = 59, LastSecond = 60;

}

std::optional<std::time_t> StartMoment(std::string_view started)
{
    if (started.size() != StartForm.size())
        return std::nullopt;
    // Digits must stand where the template has digits, and every other character must match
    // exactly. This rejects signs and spaces that sscanf's %d would accept.
    for (std::size_t i = 0; i < StartForm.size(); ++i) {
        bool const digit_wanted = StartForm[i] >= '0' && StartForm[i] <= '9';
        bool const digit_found = started[i] >= '0' && started[i] <= '9';
        if (digit_wanted != digit_found || (!digit_wanted && started[i] != StartForm[i]))
            return std::nullopt;
    }
    std::tm utc {};
    std::string const text(started);
    // The tm fields are only holders here: tm_year takes the full year and tm_mon 1 to 12, not
    // tm's usual offsets, because they feed year_month_day, not mktime.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
            &utc.tm_hour, &utc.tm_min, &utc.tm_sec)
        != StartFields)
        return std::nullopt;
    if (utc.tm_mon < 1 || utc.tm_mon > LastMonth || utc.tm_mday < 1 || utc.tm_mday > LastDay
        || utc.tm_hour > LastHour || utc.tm_min > LastMinute || utc.tm_sec > LastSecond)
        return std::nullopt;
    using namespace std::chrono;
    year_month_day const date {year {utc.tm_year}, month {static_cast<unsigned>(utc.tm_mon)},
        day {static_cast<unsigned>(utc.tm_mday)}};
    // Catches days the range check lets through, such as month 02 day 30.
    if (!date.ok())
        return std::nullopt;
    sys_seconds const moment
        = sys_days {date} + hours {utc.tm_hour} + minutes {utc.tm_min} + seconds {utc.tm_sec};
    return system_clock::to_time_t(moment);
}

std::optional<std::tm> LocalStartTime(std::string_view started)
{
    auto const moment = StartMoment(started);
    if (!moment)
        return std::nullopt;
    return LocalTimeOf(*moment);
}

}
