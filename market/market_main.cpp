// velmora-market: serves the sample marketplace on loopback until SIGINT or SIGTERM.
// It prints one NAME=VALUE line per endpoint when it is ready, the form velmora-cli's
// --endpoint option takes.

#include "market/request_timeline.h"
#include "market/sample_market.h"
#include "text/decimal.h"
#include "web/address_parts.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>

namespace {

// Reads the command line into a Scenario and MarketOptions, refusing an unknown switch or a bad
// value with this status, then blocks SIGINT and SIGTERM, starts the sample market, prints its
// endpoints and waits for a stop signal. Once stopped, it can write the requests it kept to a
// file. Switches are read in order, so a later one of the same name replaces an earlier one. Busy
// replies are set up only after every switch has been read.
constexpr int UsageError = 2;
// The largest --latency-ms, --rate-limit, --rate-limit-tightens, --retry-after and --busy-replies
// accepted.
constexpr long long LargestPaceValue = 1000000;

void PrintUsage(std::ostream& out)
{
    out << "usage: velmora-market [--base-port PORT] [--latency-ms N] [--rate-limit N]\n"
           "                      [--rate-limit-per host|client] [--rate-limit-status 429|503]\n"
           "                      [--retry-after SECONDS | --no-retry-after]\n"
           "                      [--rate-limit-tightens N] [--busy-replies N]\n"
           "                      [--request-log FILE]\n"
           "  Serves the sample marketplace on 127.0.0.1, one port per host (chosen by the\n"
           "  system, or PORT, PORT+1, ... in the order printed), and prints NAME=VALUE for\n"
           "  every endpoint. Stops on Ctrl-C (SIGINT) or SIGTERM.\n"
           "  --latency-ms N  acts as a network with N ms each way: every new connection and\n"
           "                  every reply is held, so a request on a fresh connection costs\n"
           "                  two round trips (4N ms) and one on a kept-alive connection one\n"
           "  --rate-limit N  every host answers 429 with Retry-After: 1 to the requests\n"
           "                  beyond N in one second\n"
           "  --rate-limit-per host|client  counts the requests of each host (the default)\n"
           "                  or of each client address over all hosts together\n"
           "  --rate-limit-status 429|503  the status of a refused request (429 by default)\n"
           "  --retry-after SECONDS  a refused request names this wait (1 by default;\n"
           "                  0 asks for none)\n"
           "  --no-retry-after  a refused request names no wait\n"
           "  --rate-limit-tightens N  once a second brings more than the limit, the limit\n"
           "                  is N a second for the next 10 seconds\n"
           "  --busy-replies N  every host refuses its next N requests, whatever the limit,\n"
           "                  with the status and Retry-After of a refused request\n"
           "  --request-log FILE  when stopped, writes the requests it kept (the last 10,000)\n"
           "                  to FILE, one line each: time since the first, host, client\n"
           "                  port (one per connection), request line\n";
}

} // namespace

int main(int argc, char** argv)
{
    velmora::market::MarketOptions options;
    velmora::market::Scenario scenario;
    std::optional<std::string> request_log_path;
    int busy_replies = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view const argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        // A known switch given as the last argument, with no value after it, fails this test and
        // ends up reported as an unknown argument.
        if (argument == "--base-port" && i + 1 < argc) {
            std::string_view const value = argv[++i];
            long long const port = velmora::ReadLeadingInteger(value);
            // Text that does not read back as exactly the same number, such as one with trailing
            // letters, is refused. The hosts take base, base+1 and so on, so the last port, base
            // plus the host count minus 1, must not pass HighestPort.
            if (value.empty() || velmora::DecimalText(port) != value || port < 1
                || port + static_cast<long long>(velmora::market::AllMarketHosts.size()) - 1
                    > velmora::HighestPort) {
                // The highest base named here is HighestPort minus the host count plus 1, the same
                // bound the test above applies.
                std::cerr << "velmora-market: --base-port needs a port from 1 to "
                          << velmora::HighestPort - static_cast<int>(velmora::market::AllMarketHosts.size())
                        + 1
                          << "\n";
                return UsageError;
            }
            options.base_port = static_cast<int>(port);
            continue;
        }
        if (argument == "--no-retry-after") {
            // Clears the wait a refusal names; a later --retry-after sets it again, and a later
            // --no-retry-after clears it again.
            scenario.rate_limit.retry_after_seconds.reset();
            continue;
        }
        if (argument == "--rate-limit-per" && i + 1 < argc) {
            std::string_view const value = argv[++i];
            if (value != "host" && value != "client") {
                std::cerr << "velmora-market: --rate-limit-per takes host or client, not " << value << "\n";
                return UsageError;
            }
            scenario.rate_limit.scope = value == "host" ? velmora::market::RateLimitScope::PerHost
                                                        : velmora::market::RateLimitScope::PerClient;
            continue;
        }
        if (argument == "--rate-limit-status" && i + 1 < argc) {
            std::string_view const value = argv[++i];
            if (value != "429" && value != "503") {
                std::cerr << "velmora-market: --rate-limit-status takes 429 or 503, not " << value << "\n";
                return UsageError;
            }
            // The value is already known to be 429 or 503, so reading it cannot fail.
            scenario.rate_limit.status = static_cast<int>(velmora::ReadLeadingInteger(value));
            continue;
        }
        // These five switches share one check: a whole number from 0 to LargestPaceValue, written
        // without extra characters.
        if ((argument == "--latency-ms" || argument == "--rate-limit" || argument == "--rate-limit-tightens"
                || argument == "--retry-after" || argument == "--busy-replies")
            && i + 1 < argc) {
            std::string_view const value = argv[++i];
            long long const number = velmora::ReadLeadingInteger(value);
            if (value.empty() || velmora::DecimalText(number) != value || number < 0
                || number > LargestPaceValue) {
                std::cerr << "velmora-market: " << argument << " needs a whole number from 0 to "
                          << LargestPaceValue << "\n";
                return UsageError;
            }
            // The last branch is reached only by --rate-limit-tightens, the one switch of the five
            // not tested before it.
            if (argument == "--latency-ms")
                scenario.latency = std::chrono::milliseconds(number);
            else if (argument == "--rate-limit")
                scenario.rate_limit.per_second = static_cast<int>(number);
            else if (argument == "--retry-after")
                scenario.rate_limit.retry_after_seconds = static_cast<int>(number);
            else if (argument == "--busy-replies")
                busy_replies = static_cast<int>(number);
            else
                scenario.rate_limit.tightened_per_second = static_cast<int>(number);
            continue;
        }
        if (argument == "--request-log" && i + 1 < argc) {
            request_log_path = argv[++i];
            continue;
        }
        // Anything not matched above, values included, stops the program before the market starts.
        std::cerr << "velmora-market: unknown argument " << argument << "\n";
        PrintUsage(std::cerr);
        return UsageError;
    }

    // Refused as the rate limit refuses, once all the switches that shape a refusal are read.
    if (busy_replies > 0) {
        // Each host gets its own count, so with --busy-replies 3 every host refuses its own next 3
        // requests.
        for (velmora::market::MarketHost const host : velmora::market::AllMarketHosts)
            scenario.busy_replies[host] = {.count = busy_replies,
                .status = scenario.rate_limit.status,
                .retry_after_seconds = scenario.rate_limit.retry_after_seconds};
    }

    // The signals are taken by sigwait below; the server threads inherit the blocked mask.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Blocking before the market starts means a stop signal that arrives while it starts, or that
    // lands on a server thread, stays pending for sigwait instead of ending the process by its
    // default action.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    velmora::market::SampleMarket market(scenario, options);
    // On failure nothing has been printed to standard output, and the message goes to standard
    // error.
    auto const started = market.Start();
    if (!started) {
        std::cerr << "velmora-market: " << started.message << "\n";
        return 1;
    }
    velmora::Endpoints const hosts = market.Endpoints();
    // One line per name, in the order Names gives; a name with no value is printed with an empty
    // value.
    for (std::string_view name : velmora::Endpoints::Names())
        std::cout << name << "=" << velmora::GbkToUtf8(hosts.Get(name).value_or("")) << "\n";
    // Flushed at once, so a process reading standard output gets the endpoints while the market is
    // still running.
    std::cout.flush();
    std::cerr << "velmora-market: serving. Open " << hosts.BannerPageUrl << " or http://" << hosts.HomeHost
              << "/ in a browser;\n  example shop " << hosts.ExampleShopAddress << "\n  example item "
              << hosts.ExampleItemAddress << "\n  Ctrl-C stops.\n";

    int received = 0;
    // Returns when either blocked signal is pending; which of the two arrived is not used.
    sigwait(&stop_signals, &received);
    // Stopped before the log is written, so that the requests it has kept are complete when they
    // are read.
    market.Stop();
    std::cerr << "velmora-market: stopped\n";
    if (request_log_path) {
        std::ofstream log(*request_log_path);
        velmora::market::WriteRequestTimeline(market.AllRequests(), log);
        // Checking the stream after close catches a file that could not be opened as well as a
        // write that failed when the buffer was flushed.
        log.close();
        if (!log) {
            std::cerr << "velmora-market: cannot write " << *request_log_path << "\n";
            return 1;
        }
    }
    return 0;
}
