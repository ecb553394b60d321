/*
 * Reads one page ahead through a single PageLookups entry, keyed by the kind "page" and the
 * address as asked, and hands the read back with the address the reader actually read.
 */
#include "collect/page_read_ahead.h"

#include "web/read_url.h"

#include <utility>

namespace velmora {

namespace {

constexpr std::string_view AheadKind = "page";

// The address reader reads for address.
Text AddressRead(PageReader reader, Text address)
{
    // A Direct reader reads the address with forward slashes; any other reader reads it unchanged.
    if (reader == PageReader::Direct)
        UseForwardSlashes(address);
    return address;
}

}

PageReadAhead::PageReadAhead(
    EventPump& run_pump, RetryHooks const& run_retry, Text address, PageReader reader)
    : m_address(std::move(address))
    , m_read_address(AddressRead(reader, m_address))
    , m_lookups(run_pump, run_retry)
{
    m_lookups.Start({.key = Text(AheadKind) + "\n" + m_address,
        .address = m_read_address,
        .reader = reader,
        .result = [](PageRead const& read) { return std::any(read); }});
}

std::optional<PageRead> PageReadAhead::Take(Text& address)
{
    // The key matches the constructor's, so this finds the lookup it started, or none if it was
    // dropped.
    auto taken = m_lookups.Take(Text(AheadKind) + "\n" + m_address);
    if (!taken)
        return std::nullopt;
    address = m_read_address;
    return std::any_cast<PageRead>(std::move(*taken));
}

}
