// The 10-page item search with status probes and credit lookups that the whole-run figures
// time, run through the headless front end.
#pragma once

#include "market/sample_market.h"
#include "web/endpoints.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <string>
#include <vector>

namespace velmora::bench {

constexpr int ItemSearchPages = 10;

// The sample marketplace with ItemSearchPages pages for the search, started; none (and the
// benchmark skipped with the reason) when it does not start.
std::unique_ptr<market::SampleMarket> StartItemSearchMarket(benchmark::State& state);

// The command line of the search against endpoints, followed by more.
std::vector<std::string> ItemSearchArguments(
    Endpoints const& endpoints, std::vector<std::string> const& more);

// Runs it; whether it ended by itself with rows.
bool RunItemSearch(std::vector<std::string> const& arguments);

} // namespace velmora::bench
