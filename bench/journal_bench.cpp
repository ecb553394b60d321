// What keeping a run in the journal costs: the 10-page item search at zero latency with a
// journal in a temporary folder against the same run with --no-journal, timed in pairs.
#include "bench/bench_support.h"
#include "bench/item_search_run.h"
#include "market/sample_market.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

void BM_JournalCostOnItemSearch(benchmark::State& state)
{
    auto const started = bench::StartItemSearchMarket(state);
    if (!started)
        return;
    market::SampleMarket& market = *started;
    std::string folder_pattern = (fs::temp_directory_path() / "velmora-journal-bench-XXXXXX").string();
    if (!mkdtemp(folder_pattern.data())) {
        state.SkipWithError("no temporary folder for the journal");
        return;
    }
    fs::path const folder = folder_pattern;
    auto const kept
        = bench::ItemSearchArguments(market.Endpoints(), {"--journal", (folder / "runs.sqlite").string()});
    auto const not_kept = bench::ItemSearchArguments(market.Endpoints(), {"--no-journal"});
    bool every_run_finished = bench::RunItemSearch(kept) && bench::RunItemSearch(not_kept);
    bench::PairedTimes times;
    for (auto _ : state)
        times.Measure([&] { every_run_finished = bench::RunItemSearch(kept) && every_run_finished; },
            [&] { every_run_finished = bench::RunItemSearch(not_kept) && every_run_finished; });
    std::error_code error;
    fs::remove_all(folder, error);
    if (!every_run_finished) {
        state.SkipWithError("an item search run failed");
        return;
    }
    state.counters["journal_ms"] = bench::Median(times.first) * 1000;
    state.counters["no_journal_ms"] = bench::Median(times.second) * 1000;
    state.counters["ratio"] = times.MedianRatio();
}

BENCHMARK(BM_JournalCostOnItemSearch)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
