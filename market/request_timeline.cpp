/*
 * Prints requests sorted by their arrival sequence, each with its offset from the earliest one,
 * its host, client port, method and target. The input is sorted through pointers, so it is left
 * unchanged.
 */
#include "market/request_timeline.h"

#include "market/market_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace velmora::market {

void WriteRequestTimeline(std::vector<RecordedRequest> const& requests, std::ostream& out)
{
    if (requests.empty())
        return;
    std::vector<RecordedRequest const*> in_order;
    for (auto const& request : requests)
        in_order.push_back(&request);
    std::sort(in_order.begin(), in_order.end(),
        [](auto const* a, auto const* b) { return a->sequence < b->sequence; });
    // Offsets are measured from the time of the lowest-sequence request; for example, a request
    // 1.5 s later prints "+1.500 s".
    auto const first = in_order.front()->time;
    for (auto const* request : in_order) {
        double const seconds = std::chrono::duration<double>(request->time - first).count();
        char offset[32];
        std::snprintf(offset, sizeof offset, "+%.3f s", seconds);
        out << offset << '\t' << EndpointName(request->host) << '\t' << request->client_port << '\t'
            << request->method << ' ' << request->target << '\n';
    }
}

}
