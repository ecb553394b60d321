/*
 * Tests a shop's opening date against the run's chosen date window. Each bound is read from the
 * settings text at the moment of the test and parsed like the date itself. The bound and the date
 * are then compared in fractional days, with a tolerance so a date equal to its bound passes.
 */
#include "sellers/date_window.h"

#include "sellers/date_text.h"

namespace velmora {

namespace {

// bound − date in days.
double DaysFromDateTo(Text const& bound, DateTime date)
{
    return DaysBetween(date, ReadDateText(bound));
}

bool IsOnOrBefore(Text const& bound, DateTime date)
{
    // A date equal to the bound gives 0, which is at least minus the tolerance and so passes.
    return DaysFromDateTo(bound, date) >= -DateWindowToleranceDays;
}

bool IsOnOrAfter(Text const& bound, DateTime date)
{
    return DaysFromDateTo(bound, date) <= DateWindowToleranceDays;
}

}

bool PassesDateWindow(RunSettings const& settings, std::string_view date)
{
    DateTime const opened = ReadDateText(date);
    switch (settings.ChosenDateWindow()) {
    case DateWindow::AllTime:
        return true;
    case DateWindow::Before:
        return IsOnOrBefore(settings.DateBefore(), opened);
    case DateWindow::After:
        return IsOnOrAfter(settings.DateAfter(), opened);
    case DateWindow::Between:
        return IsOnOrAfter(settings.DateFrom(), opened) && IsOnOrBefore(settings.DateTo(), opened);
    }
    // Reached only for a DateWindow value outside the four cases, which passes.
    return true;
}

}
