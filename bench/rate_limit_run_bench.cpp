// The 10-page item search with credit levels and opening dates at 25 ms each way against a
// marketplace whose hosts answer 429 with Retry-After: 1 beyond N requests a second: the rows
// it loses or changes against the same run without a limit, its busy replies as a share of its
// requests (each busy reply costs one request more than the run without a limit makes), and
// its time over the bound the limit sets (the requests of the busiest host over N a second).
#include "bench/bench_support.h"
#include "bench/item_search_run.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <sstream>

namespace velmora {
namespace {

constexpr std::chrono::milliseconds NetworkLatency {25};

std::vector<std::string> Lines(std::string const& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Rows of the run that are not in the run without a limit, line for line.
std::size_t RowsLostOrChanged(std::string const& rows, std::string const& unlimited)
{
    std::vector<std::string> const got = Lines(rows);
    std::vector<std::string> const wanted = Lines(unlimited);
    std::size_t differing = wanted.size() > got.size() ? wanted.size() - got.size() : 0;
    for (std::size_t row = 0; row < std::min(got.size(), wanted.size()); ++row)
        differing += got[row] != wanted[row] ? 1 : 0;
    return differing;
}

std::size_t BusiestHostRequests(market::SampleMarket const& market)
{
    std::map<market::MarketHost, std::size_t> per_host;
    for (auto const& request : market.AllRequests())
        ++per_host[request.host];
    std::size_t busiest = 0;
    for (auto const& [host, count] : per_host)
        busiest = std::max(busiest, count);
    return busiest;
}

void BM_ItemSearchRunAtRateLimit(benchmark::State& state)
{
    int const limit = static_cast<int>(state.range(0));
    auto const started = bench::StartItemSearchMarket(state, NetworkLatency);
    if (!started)
        return;
    market::SampleMarket& market = *started;
    auto const arguments = bench::ItemSearchArguments(market.Endpoints(), {"--no-journal"});
    market.ClearRequests();
    bench::ItemSearchOutput const unlimited = bench::RunItemSearchFor(arguments);
    std::size_t const unlimited_requests = market.AllRequests().size();
    double const bound_seconds = static_cast<double>(BusiestHostRequests(market)) / limit;

    market.Configure([limit](market::Scenario& s) { s.rate_limit.per_second = limit; });
    std::size_t requests = 0;
    bench::ItemSearchOutput limited;
    std::vector<double> run_seconds;
    for (auto _ : state) {
        market.ClearRequests();
        run_seconds.push_back(bench::SecondsOf([&] { limited = bench::RunItemSearchFor(arguments); }));
        requests = market.AllRequests().size();
    }
    if (!unlimited.finished || !limited.finished)
        state.SkipWithError("a run did not end by itself with every read answered");
    std::size_t const busy = requests > unlimited_requests ? requests - unlimited_requests : 0;
    state.counters["rows_lost"] = static_cast<double>(RowsLostOrChanged(limited.rows, unlimited.rows));
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["busy_share"] = requests == 0 ? 0 : static_cast<double>(busy) / requests;
    state.counters["run_s"] = bench::Median(run_seconds);
    state.counters["bound_s"] = bound_seconds;
    state.counters["ratio"] = bench::Median(run_seconds) / bound_seconds;
}

// One run takes a minute or more: once is enough.
BENCHMARK(BM_ItemSearchRunAtRateLimit)
    ->Arg(4)
    ->Arg(10)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace velmora
