// The whole-run benchmarks' item search: a 10-page search for 连衣裙 with credit levels and
// opening dates through the headless front end, against the sample marketplace.
#pragma once

#include "market/sample_market.h"
#include "web/endpoints.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::bench {

constexpr int ItemSearchPages = 10;

// The sample marketplace with ItemSearchPages pages for the search, acting as a network of
// latency each way, started; none (and the benchmark skipped with the reason) when it does
// not start.
std::unique_ptr<market::SampleMarket> StartItemSearchMarket(
    benchmark::State& state, std::chrono::milliseconds latency = {});

// The command line of the search against endpoints, followed by more.
std::vector<std::string> ItemSearchArguments(
    Endpoints const& endpoints, std::vector<std::string> const& more = {});

// True when the run ended by itself and listed rows.
bool RunItemSearch(std::vector<std::string> const& arguments);

// What a run wrote: its rows (tab-separated lines), its status log and whether it ended by
// itself with every read answered.
struct ItemSearchOutput {
    std::string rows;
    std::string log;
    bool finished {false};
};
ItemSearchOutput RunItemSearchFor(std::vector<std::string> const& arguments);

// Every address the marketplace was asked for since its requests were last cleared, in the
// order it received them; only those of host when one is given.
std::vector<std::string> AddressesRequested(
    market::SampleMarket const& market, std::optional<market::MarketHost> host = std::nullopt);

} // namespace velmora::bench
