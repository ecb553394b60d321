// A page read the network client makes while its caller goes on. The client's transfer thread
// (the one that drives every FetchPage transfer on one multi handle, so connections are kept
// and reused) takes the read's turn in its host's pace, runs its transfer, asks a busy host
// again by the rules of busy_retry.h and ends it at its limits; the caller takes the read when
// it needs it. What the read met (its busy-server waits, its failure) is kept and told when it
// is taken, where a read made then would have told it.
#pragma once

#include "text/gbk.h"
#include "web/busy_retry.h"
#include "web/event_pump.h"
#include "web/page_read.h"

#include <functional>
#include <memory>

namespace velmora {

// Which of the program's two readers makes a read, with its request and its rules.
enum class PageReader {
    Fetch, // FetchPage's: the page fetch engine (a GET, no cookies)
    Direct, // ReadPage's: the direct reader (its agent, the shared cookie store)
};

class BackgroundJob;

class BackgroundRead {
public:
    // Starts the read of address. retry: the busy-server policy and the wait budget it shares
    // (its hooks are not called from the client's thread). on_done, when given, runs on the
    // client's thread with the read once it is over and before Done is set, unless the read
    // was cut off or dropped first.
    BackgroundRead(PageReader reader, Text address, RetryHooks const& retry,
        std::function<void(PageRead const&)> on_done = {});
    // Cuts the read off.
    ~BackgroundRead();
    BackgroundRead(BackgroundRead&&) noexcept;
    BackgroundRead& operator=(BackgroundRead&&) = delete;
    BackgroundRead(BackgroundRead const&) = delete;
    BackgroundRead& operator=(BackgroundRead const&) = delete;

    // Set once the read is over, cut off or dropped.
    CompletionSignal& Done();

    // The run was asked to stop: a wait for a host that asked to wait ends, and the read
    // fails with the last busy reply, as in a read made by the run's thread.
    void PassOnStop();

    // Drops the read when its request has not gone out yet: it never will. True when so.
    bool DropIfWaiting();

    // Ends the read at once: a request not sent never goes out, a transfer in progress is
    // stopped, and nothing the read does afterwards reaches anyone.
    void CutOff();

    // Whether the read ended without a read to take (dropped, cut off, or never started).
    bool IsEmpty() const;

    // Once Done and not empty: the read. Its busy-server waits are told to hooks.on_wait
    // and its failure to the pump, in that order; once only.
    PageRead Take(EventPump& pump, RetryHooks const& hooks);

private:
    std::shared_ptr<BackgroundJob> m_job;
};

}
