// The transfer itself, as the network client above it sees it: one HTTP request described in
// plain values, run to its end, its reply read back. The client's pace, busy-server retries and
// cookie store sit above this interface, so the platforms' transfers (http_transfer.h:
// libcurl on Debian, WinHTTP on Windows) stand in for each other, chosen per file.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class HttpTransfer;
class TransferMulti;

// The longest page a read takes: a longer one, announced or endless, is a failed read.
constexpr std::size_t PageSizeLimit = std::size_t {16} << 20;

enum class HttpVerb {
    Get,
    Post,
};

enum class ProxyRoute {
    Direct, // no proxy, whatever the environment says
    System, // the system's own settings (the http_proxy and no_proxy variables)
    FromList, // the "http=" entry of HttpRequest::proxy_list
};

enum class CookieUse {
    Off, // send no stored cookie and store none from the reply
    SharedStore, // send the shared store's cookies and store the reply's there, redirects included
};

struct HttpRequest {
    std::string url;
    HttpVerb verb {HttpVerb::Get};
    std::vector<std::string> header_lines; // "Name: value" without line end; "Name:" removes a default one
    std::string body; // the body of a POST
    std::string user_agent;
    ProxyRoute proxy_route {ProxyRoute::Direct};
    std::string proxy_list; // "http=host:port", entries separated by blanks or semicolons
    std::string user_name; // empty: no login
    std::string password;
    std::string cookie_text; // added to the Cookie header as given; empty: none
    CookieUse cookies {CookieUse::Off};
    std::string protocols {"http"}; // schemes the address may use
    std::string redirect_protocols {"http,https"}; // schemes a redirect may lead to
    std::chrono::milliseconds connect_limit {0}; // 0: the library's own
    // A reply whose body is longer, announced or as it arrives, ends the transfer as Failed
    // with an empty body.
    std::size_t body_limit {PageSizeLimit};
    // Above zero: the body is handed over in chunks of at most this many bytes, and the
    // transfer pauses after each until the caller's between-step has run.
    std::size_t chunk_size {0};
};

// Lets another thread stop a running transfer: the transfer's callbacks see the flag and its
// wait is woken at once. One object serves one transfer.
class TransferStop {
public:
    void Stop();
    bool IsStopped() const { return m_stopped.load(std::memory_order_acquire); }

private:
    friend class HttpTransfer;
    friend class TransferMulti;
    bool Attach(TransferMulti& multi);
    void Detach();

    std::mutex m_mutex;
    TransferMulti* m_multi {nullptr};
    std::atomic<bool> m_stopped {false};
};

enum class TransferEnd {
    Completed, // the last reply was read to its end (whatever its status)
    Failed, // no connection, a broken connection, a bad address
    Stopped, // TransferStop::Stop was called
    CutShort, // the between-step asked to end it
};

// The reason of a read that was cut off before its end, or never went out because it was.
constexpr std::string_view CutOffReason = "cut off";

// One transfer, run on the calling thread.
class Transfer {
public:
    virtual ~Transfer() = default;

    // Runs the transfer to its end. between runs after every wake-up of the wait: bytes
    // arrived, a chunk was handed over, or poll_slice passed; it returns false to end the
    // transfer with what has arrived. stop may be set from any thread.
    virtual TransferEnd Run(std::chrono::milliseconds poll_slice, std::function<bool()> const& between = {},
        TransferStop* stop = nullptr)
        = 0;

    // The body as it arrived; the caller may take it.
    virtual std::string& Body() = 0;
    // Why the transfer ended Failed, in the transfer's own words; empty otherwise.
    virtual std::string const& FailureText() const = 0;
    // The status code of the last reply; 0 when no reply arrived.
    virtual long Status() const = 0;
    // The raw header lines of the last reply, status line first, each ended by CR LF, and the
    // empty line that ends them; empty when no reply arrived.
    virtual std::string const& HeaderText() const = 0;
    // Whether any reply of the transfer, a redirect included, set a cookie.
    virtual bool SawSetCookie() const = 0;
    // Whether the connection closed or broke before any reply: a request that may be sent again.
    virtual bool WasResetBeforeReply() const = 0;
    // When the last byte arrived or, when none has yet, the last request went out.
    virtual std::chrono::steady_clock::time_point LastActivity() const = 0;
};

// An address with every byte that may not stand in a request line (controls, blanks, bytes
// of 0x80 and above) written as %XX, so that GBK bytes and blanks reach the server intact.
std::string EscapeForRequestLine(std::string_view address);

// The platform's transfer for request.
std::unique_ptr<Transfer> MakeTransfer(HttpRequest const& request);

}
