// What keeping a run in the journal costs: the 10-page item search at zero latency with a
// journal in a temporary folder against the same run with --no-journal, timed in pairs.
// BM_JournalCostOnItemSearch runs velmora-cli as a user or a scheduled job does, a whole
// program each time; BM_JournalCostOnItemSearchInProcess runs the command in this process,
// so that the engine's time alone stands against the journal's.
#include "bench/bench_support.h"
#include "bench/item_search_run.h"
#include "market/sample_market.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <stdlib.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Times run(kept) against run(not_kept) for each iteration of state, kept with a journal in a
// fresh temporary folder, and gives the medians and their ratio as counters.
void MeasureJournalCost(benchmark::State& state, std::vector<std::string> const& program,
    std::function<bool(std::vector<std::string> const&)> const& run)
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
    auto command = [&](std::vector<std::string> const& options) {
        std::vector<std::string> arguments = program;
        auto const search = bench::ItemSearchArguments(market.Endpoints(), options);
        arguments.insert(arguments.end(), search.begin(), search.end());
        return arguments;
    };
    auto const kept = command({"--journal", (folder / "runs.sqlite").string()});
    auto const not_kept = command({"--no-journal"});
    bool every_run_finished = run(kept) && run(not_kept);
    bench::PairedTimes times;
    for (auto _ : state)
        times.Measure([&] { every_run_finished = run(kept) && every_run_finished; },
            [&] { every_run_finished = run(not_kept) && every_run_finished; });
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

void BM_JournalCostOnItemSearch(benchmark::State& state)
{
    MeasureJournalCost(state, {VELMORA_CLI_PATH}, [](std::vector<std::string> const& arguments) {
        auto const run = bench::RunProgram(arguments);
        return run && run->exit_status == 0;
    });
}

void BM_JournalCostOnItemSearchInProcess(benchmark::State& state)
{
    MeasureJournalCost(state, {}, &bench::RunItemSearch);
}

constexpr int Pairs = 40;
BENCHMARK(BM_JournalCostOnItemSearch)->Iterations(Pairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalCostOnItemSearchInProcess)->Iterations(Pairs)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
