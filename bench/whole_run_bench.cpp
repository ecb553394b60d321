// A 10-page item search with status probes, credit levels and opening dates, run through the
// headless front end against the sample marketplace with no added latency, in requests per
// second, against a bare libcurl loop that fetches the same addresses in the same order with a
// fresh handle each.
#include "bench/bench_support.h"
#include "bench/item_search_run.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

using bench::AddressesRequested;

void BM_ItemSearchRunOverBareCurlLoop(benchmark::State& state)
{
    auto const started = bench::StartItemSearchMarket(state);
    if (!started)
        return;
    market::SampleMarket& market = *started;
    auto const arguments = bench::ItemSearchArguments(market.Endpoints(), {"--no-journal"});
    market.ClearRequests();
    if (!bench::RunItemSearch(arguments)) {
        state.SkipWithError("the item search run failed");
        return;
    }
    auto const addresses = AddressesRequested(market);
    bench::PairedTimes times;
    bool every_run_finished = true;
    for (auto _ : state)
        times.Measure([&] { every_run_finished = bench::RunItemSearch(arguments) && every_run_finished; },
            [&] {
                for (auto const& address : addresses)
                    benchmark::DoNotOptimize(bench::BareCurlGet(address));
            });
    if (!every_run_finished) {
        state.SkipWithError("an item search run failed");
        return;
    }
    double const requests = static_cast<double>(addresses.size());
    state.counters["requests"] = requests;
    state.counters["run_req_per_s"] = requests / bench::Median(times.first);
    state.counters["curl_req_per_s"] = requests / bench::Median(times.second);
    state.counters["ratio"] = bench::Median(times.second) / bench::Median(times.first);
}

BENCHMARK(BM_ItemSearchRunOverBareCurlLoop)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
