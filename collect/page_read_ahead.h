// The next result page read ahead: while a page's entries are listed, the page after it is
// read on a thread of its own, and its read waits to be taken in its turn. What the read met
// (busy-server waits, a failure) is told when it is taken, where a read in turn would have told
// it; one never taken is cut off and tells nothing.
#pragma once

#include "collect/page_lookups.h"
#include "collect/run.h"
#include "web/page_read.h"

#include <functional>

namespace velmora {

// Reads a page at an address with the pump and busy-server hooks given; may rewrite the address.
using AheadRead = std::function<PageRead(EventPump&, Text& address, RetryHooks const&)>;

class PageReadAhead {
public:
    // Starts reading `address`. run_retry: what the run hears of the read's busy-server waits.
    PageReadAhead(EventPump& run_pump, RetryHooks const& run_retry, Text address, AheadRead read);

    // The address as it was asked for.
    Text const& Address() const { return m_address; }

    // The read, waited for with the run's pump; `address` becomes the address as the read left
    // it. None when the read could not be made ahead: the caller reads the page itself.
    std::optional<PageRead> Take(Text& address);

private:
    Text m_address;
    PageLookups m_lookups;
};

}
