// The 10-page item search with credit levels and opening dates through the headless front end,
// against the sample marketplace acting as a network of 25 ms each way: the run's time over
// the time of reading its result pages alone (a bare libcurl loop on one kept-alive handle
// over the result-page addresses the run asked for). What is left above 1 is the waiting for
// the lookups of the rows.
#include "bench/bench_support.h"
#include "bench/item_search_run.h"
#include "form/session.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace velmora {
namespace {

constexpr std::chrono::milliseconds NetworkLatency {25};

// The run at 25 ms with the lookups of a page `connections` at a time to one host, over the time
// of reading its result pages alone.
void ItemSearchRunAt25msOverResultPages(benchmark::State& state, int connections)
{
    auto const started = bench::StartItemSearchMarket(state, NetworkLatency);
    if (!started)
        return;
    market::SampleMarket& market = *started;
    auto const arguments = bench::ItemSearchArguments(
        market.Endpoints(), {"--no-journal", "--connections", std::to_string(connections)});
    std::vector<double> run_seconds;
    std::vector<double> page_seconds;
    std::size_t requests = 0;
    for (auto _ : state) {
        market.ClearRequests();
        bool finished = false;
        run_seconds.push_back(bench::SecondsOf([&] { finished = bench::RunItemSearch(arguments); }));
        if (!finished) {
            state.SkipWithError("the item search run failed");
            return;
        }
        requests = market.AllRequests().size();
        auto const pages = bench::AddressesRequested(market, market::MarketHost::ItemSearch);
        page_seconds.push_back(
            bench::SecondsOf([&] { benchmark::DoNotOptimize(bench::BareCurlGetAll(pages)); }));
    }
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["run_s"] = bench::Median(run_seconds);
    state.counters["pages_s"] = bench::Median(page_seconds);
    state.counters["ratio"] = bench::Median(run_seconds) / bench::Median(page_seconds);
}

// The default number of connections.
void BM_ItemSearchRunAt25msOverResultPages(benchmark::State& state)
{
    ItemSearchRunAt25msOverResultPages(state, DefaultConnectionsPerHost);
}

// One lookup at a time, for comparison.
void BM_ItemSearchRunAt25msOneConnectionOverResultPages(benchmark::State& state)
{
    ItemSearchRunAt25msOverResultPages(state, 1);
}

// One run takes seconds: once is enough for a ratio of this size.
BENCHMARK(BM_ItemSearchRunAt25msOverResultPages)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ItemSearchRunAt25msOneConnectionOverResultPages)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace velmora
