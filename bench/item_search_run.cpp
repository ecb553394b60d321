#include "bench/item_search_run.h"

#include "cli/command_line.h"
#include "cli/run_command.h"

#include <algorithm>
#include <sstream>

namespace velmora::bench {

std::unique_ptr<market::SampleMarket> StartItemSearchMarket(
    benchmark::State& state, std::chrono::milliseconds latency)
{
    market::Scenario scenario;
    scenario.item_search_pages = ItemSearchPages;
    scenario.latency = latency;
    auto market = std::make_unique<market::SampleMarket>(scenario);
    if (!market->Start()) {
        state.SkipWithError("the sample marketplace did not start");
        return nullptr;
    }
    return market;
}

std::vector<std::string> ItemSearchArguments(Endpoints const& endpoints, std::vector<std::string> const& more)
{
    std::vector<std::string> arguments {"items", "--keyword", "连衣裙", "--end-page",
        std::to_string(ItemSearchPages), "--show-credit", "--show-date"};
    auto const hosts = cli::EndpointOptions(endpoints);
    arguments.insert(arguments.end(), hosts.begin(), hosts.end());
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

bool RunItemSearch(std::vector<std::string> const& arguments)
{
    ItemSearchOutput const output = RunItemSearchFor(arguments);
    return output.finished && !output.rows.empty();
}

ItemSearchOutput RunItemSearchFor(std::vector<std::string> const& arguments)
{
    std::ostringstream rows;
    std::ostringstream log;
    bool const finished = cli::RunCommand(arguments, rows, log) == cli::ExitFinished;
    return {rows.str(), log.str(), finished};
}

std::vector<std::string> AddressesRequested(
    market::SampleMarket const& market, std::optional<market::MarketHost> host)
{
    auto requests = market.AllRequests();
    std::sort(requests.begin(), requests.end(),
        [](auto const& left, auto const& right) { return left.sequence < right.sequence; });
    Endpoints const endpoints = market.Endpoints();
    std::vector<std::string> addresses;
    for (auto const& request : requests) {
        if (!host || request.host == *host)
            addresses.push_back(
                "http://" + *endpoints.Get(market::EndpointName(request.host)) + request.target);
    }
    return addresses;
}

} // namespace velmora::bench
