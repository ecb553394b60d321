// ReadUrl: reads the whole body at an address on the calling thread, sending the shared
// cookie store's cookies and letting window events run while it reads and waits.
#pragma once

#include "text/gbk.h"
#include "web/busy_retry.h"
#include "web/event_pump.h"
#include "web/page_read.h"
#include "web/transfer.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

enum class AgentChoice {
    Default, // "zavi.vuv"
    Second, // "Java/1.6.0_26"
};

constexpr std::string_view ReadUrlAgent = "zavi.vuv";
constexpr std::string_view ReadUrlSecondAgent = "Java/1.6.0_26";

// Window events run after every chunk of this many bytes.
constexpr std::size_t ReadUrlChunkSize = 2048;
// The longest ReadUrl waits for a connection.
constexpr std::chrono::milliseconds ReadUrlConnectTimeLimit = std::chrono::seconds(60);
// A read that receives no byte for this long ends with the bytes it has.
constexpr std::chrono::milliseconds ReadUrlIdleTimeLimit = std::chrono::seconds(60);
// While ReadUrl waits for bytes, window events run at least this often.
constexpr std::chrono::milliseconds ReadUrlPollSlice {10};

struct ReadUrlLimits {
    std::chrono::milliseconds connect {ReadUrlConnectTimeLimit};
    std::chrono::milliseconds idle {ReadUrlIdleTimeLimit};
};

// The transfer of a ReadPage read of url (its backslashes already rewritten).
HttpRequest DirectReadRequest(Text const& url, AgentChoice agent, ReadUrlLimits const& limits);

// Why a ReadPage transfer that ended so cut short (or not at all).
enum class CutShortBy {
    Nothing,
    Silence, // no byte for the idle limit
    ReadTimeLimit, // the read went on past the longest time a read may take
    CutOff, // the front end cut off every read
};

// The read of a ReadPage transfer that has ended.
PageRead DirectReadOf(Transfer& transfer, TransferEnd end, CutShortBy cut_short, ReadUrlLimits const& limits,
    std::chrono::seconds read_limit);

// The address ReadPage reads for url: every backslash rewritten to "/".
void UseForwardSlashes(Text& url);

// Rewrites every backslash of the caller's url to "/" first. The body bytes; empty when the
// address cannot be opened, the bytes read so far when the connection breaks or stays silent
// for the idle limit. The status of the reply is not looked at: an error page's body is
// returned like any other. Redirects are followed; cookies of every reply, redirects included,
// are stored in the shared store.
// A reply 429 or 503 is asked again after a wait, and a connection reset before any reply
// once at once (see busy_retry.h); retry says what the caller hears of the waits.
std::string ReadUrl(EventPump& pump, Text& url, AgentChoice agent = AgentChoice::Default,
    ReadUrlLimits const& limits = {}, RetryHooks const& retry = {});

// ReadUrl's read with what happened: the body ReadUrl returns, the reply's status and headers,
// and the reason when it gave no page (no reply, a broken or silent connection, a page longer
// than PageSizeLimit, an HTTP error status). The pump hears of every failure too.
PageRead ReadPage(EventPump& pump, Text& url, AgentChoice agent = AgentChoice::Default,
    ReadUrlLimits const& limits = {}, RetryHooks const& retry = {});

}
