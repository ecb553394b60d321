// The worker side of FetchPage: one thread, started at the first fetch and kept for the rest of
// the program, drives every FetchPage transfer on one multi handle, so transfers run side by
// side and connections are reused from one to the next. Each transfer reads its request from
// its channel, runs with a curl handle of its own, and writes its reply back, its cookies
// copied into the shared store.
#pragma once

#include "web/page_channel.h"

#include <cstddef>
#include <string_view>

namespace velmora {

constexpr std::string_view FetchAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// Hands the channel's request to the worker, starting the worker when none runs yet. The
// channel's Finished signal is set when the transfer has ended, whatever happened; false (and
// the signal left unset) when no worker could be started.
bool FetchWorker(SharedPageChannel channel);

// How many channels the worker has been handed and not yet finished, cut-off ones included.
std::size_t FetchesInProgress();

// Stores the cookies that the first MaxCookiesPerReply Set-Cookie lines of header_text set,
// for "http://" + host, as SetCookie does; observers hear of them at the store's next
// Synchronise. True when any was stored.
bool CopyReplyCookies(std::string_view header_text, std::string_view host);

}
