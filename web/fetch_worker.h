// The worker side of FetchPage: one thread, started at the first fetch and kept for the rest of
// the program, drives every FetchPage transfer and every background read (background_read.h)
// on one multi handle, so transfers run side by side and connections are reused from one to
// the next. Each transfer reads its request from
// its channel, runs with a curl handle of its own, and writes its reply back, its cookies
// copied into the shared store.
#pragma once

#include "web/page_channel.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace velmora {

class TransferMulti;

constexpr std::string_view FetchAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// Hands the channel's request to the worker, starting the worker when none runs yet. The
// channel's Finished signal is set when the transfer has ended, whatever happened; false (and
// the signal left unset) when no worker could be started.
bool FetchWorker(SharedPageChannel channel);

// A job the worker drives besides its channels' transfers, on the same multi handle: stepped
// after every wake-up of the worker until it says it is over.
class WorkerJob {
public:
    virtual ~WorkerJob() = default;
    // Moves the job on as far as it goes without waiting; true when it is over.
    virtual bool Step(TransferMulti& multi) = 0;
    // How soon the job is to be stepped again when nothing wakes the worker before.
    virtual std::chrono::milliseconds NextStep() const = 0;
};

// Hands a job to the worker, starting the worker when none runs yet; false when no worker
// could be started.
bool HandToWorker(std::shared_ptr<WorkerJob> job);

// Wakes the worker at once: a job it drives has something new to do.
void WakeWorker();

// The transfer of a FetchPage request, or none when its address names no host and port to
// connect to; host: the host its cookies are stored for.
std::optional<HttpRequest> FetchTransferRequest(PageRequest const& request, Text& host);

// How many channels the worker has been handed and not yet finished, cut-off ones included.
std::size_t FetchesInProgress();

// Stores the cookies that the first MaxCookiesPerReply Set-Cookie lines of header_text set,
// for "http://" + host, as SetCookie does; observers hear of them at the store's next
// Synchronise. True when any was stored.
bool CopyReplyCookies(std::string_view header_text, std::string_view host);

}
