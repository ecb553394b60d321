// The date window: the period chosen for the run that a shop's opening date must fall in.
#pragma once

#include "collect/run_settings.h"

#include <string_view>

namespace velmora {

// Bounds are inclusive to this many days, so a date equal to a bound passes also when both
// carry the same time of day.
constexpr double DateWindowToleranceDays = 0.0000001;

// Reads the chosen window and its bounds at the moment of the test: all time passes every
// date; before passes dates on or before its bound; after dates on or after its bound;
// between dates from the from bound to the to bound, both included. An unreadable or empty
// date counts as the year 100.
bool PassesDateWindow(RunSettings const& settings, std::string_view date);

}
