// FetchPage: one HTTP request on the shared fetch worker, waited for with window events
// running. Any failure, and running out of time, gives an empty body and a failure reason.
#pragma once

#include "text/gbk.h"
#include "web/busy_retry.h"
#include "web/event_pump.h"
#include "web/page_channel.h"
#include "web/page_read.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The arguments after the address; every caller in the program leaves them at their defaults
// (a GET with no cookies sent and the 90-second limit).
struct FetchOptions {
    Text verb; // "POST" in any letter case is a POST; anything else a GET
    Text post_data; // the request body of a POST
    Text cookie_text; // the value of a Cookie header; empty: no cookies at all
    Text proxy; // proxy server; empty: direct
    Text user_name;
    Text password;
    Text extra_headers; // header lines, each ended by CR LF
    int time_limit_seconds {0}; // the longest span without a window event; 0 (or below) means 90
    RetryHooks retry; // what the caller hears of waits for a busy server, and how it ends one
};

constexpr int DefaultFetchTimeLimitSeconds = 90;

// A FetchPage read that has been asked for and not yet waited for. Its request goes out in
// Wait, in its turn of the host's pace; a transfer still running when this object goes away
// is cut off.
class PendingFetch {
public:
    PendingFetch(PendingFetch&&) noexcept;
    PendingFetch& operator=(PendingFetch&&) noexcept;
    PendingFetch(PendingFetch const&) = delete;
    PendingFetch& operator=(PendingFetch const&) = delete;
    ~PendingFetch();

    // Hands the transfer to the worker when the host's pace gives it its turn, waits for it
    // with window events running and gives its read, as FetchPage does; the time limits count
    // from the turn, and a busy reply is asked again here.
    // Once only: a second call gives a failed read.
    PageRead Wait(EventPump& pump);

private:
    // One transfer's read, the pump not yet told of its failure; the channel's reply when
    // one arrived.
    PageRead WaitForReply(EventPump& pump, std::optional<PageReply>& reply);

    friend PendingFetch StartFetch(std::string_view url, FetchOptions const& options);
    PendingFetch(std::string_view url, FetchOptions const& options);
    void Submit();

    struct State;
    std::unique_ptr<State> m_state;
};

// The request a FetchPage read of url sends.
PageRequest FetchPageRequest(std::string_view url, FetchOptions const& options);

// The read of a FetchPage transfer's reply.
PageRead FetchedRead(PageReply reply);

// The reason of a read whose address names nowhere to connect to.
constexpr std::string_view NoConnectionReadReason = "the address names no host and port to connect to";

// A FetchPage read to be waited for.
PendingFetch StartFetch(std::string_view url, FetchOptions const& options = {});

// The read: the reply's body bytes, status and header text, and why it gave no page. The body
// is empty on a failure without a reply and on a time-out. The request runs on the shared
// worker thread, which drives every FetchPage transfer and keeps connections open for the
// next one; this thread waits with window events running. The limit is the longest span
// without a window event: each event starts it again. When it runs out the transfer is cut
// off (stopped through curl's callbacks, never a thread killed) and nothing it does afterwards
// reaches this call. An error page's body is returned like any other, with its status and a
// failure reason. Redirects are followed. A reply 429 or 503 is asked again after a wait, and a
// connection reset before any reply once at once (see busy_retry.h). The same as
// StartFetch(url, options).Wait(pump).
PageRead FetchPage(EventPump& pump, std::string_view url, FetchOptions const& options = {});

}
