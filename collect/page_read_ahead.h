// The next result page read ahead: while a page's entries are listed, the network client reads
// the page after it, and the read waits to be taken in its turn. What the read met (busy-server
// waits, a failure) is told when it is taken, where a read in turn would have told it; one
// never taken is cut off and tells nothing.
#pragma once

#include "collect/page_lookups.h"
#include "collect/run.h"
#include "web/background_read.h"
#include "web/page_read.h"

#include <optional>

namespace velmora {

class PageReadAhead {
public:
    // Starts reading `address` with reader. run_retry: what the run hears of the read's
    // busy-server waits.
    PageReadAhead(EventPump& run_pump, RetryHooks const& run_retry, Text address, PageReader reader);

    // The address as it was asked for.
    Text const& Address() const { return m_address; }

    // The read, waited for with the run's pump; `address` becomes the address as the reader
    // reads it. None when the read could not be made ahead: the caller reads the page itself.
    std::optional<PageRead> Take(Text& address);

private:
    Text m_address;
    Text m_read_address;
    PageLookups m_lookups;
};

}
