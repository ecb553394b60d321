#include "collect/page_read_ahead.h"

#include <utility>

namespace velmora {

namespace {

// One page is read ahead at a time.
constexpr int AheadConnections = 1;

constexpr std::string_view AheadKind = "page";

struct AheadResult {
    Text address;
    PageRead read;
};

}

PageReadAhead::PageReadAhead(EventPump& run_pump, RetryHooks const& run_retry, Text address, AheadRead read)
    : m_address(std::move(address))
    , m_lookups(run_pump, AheadConnections, run_retry)
{
    m_lookups.Start({.key = Text(AheadKind) + "\n" + m_address,
        .address = m_address,
        .task = [address = m_address, read = std::move(read)](EventPump& pump, RetryHooks const& retry) {
            AheadResult result {address, {}};
            result.read = read(pump, result.address, retry);
            return std::any(std::move(result));
        }});
}

std::optional<PageRead> PageReadAhead::Take(Text& address)
{
    auto taken = m_lookups.Take(Text(AheadKind) + "\n" + m_address);
    if (!taken)
        return std::nullopt;
    auto result = std::any_cast<AheadResult>(std::move(*taken));
    address = std::move(result.address);
    return std::move(result.read);
}

}
