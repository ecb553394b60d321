// Velmora's one door to libcurl: turns a request description into a curl transfer, streams
// the body, collects the raw header lines, and can be stopped from another thread. FetchPage's
// worker and ReadUrl both go through it, so every curl option the program sets is set here.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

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
    std::chrono::milliseconds connect_limit {0}; // 0: libcurl's own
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
    bool Attach(void* multi_handle);
    void Detach();

    std::mutex m_mutex;
    void* m_multi_handle {nullptr};
    std::atomic<bool> m_stopped {false};
};

enum class TransferEnd {
    Completed, // the last reply was read to its end (whatever its status)
    Failed, // no connection, a broken connection, a bad address
    Stopped, // TransferStop::Stop was called
    CutShort, // the between-step asked to end it
};

class HttpTransfer {
public:
    // The size of libcurl's error message buffer (CURL_ERROR_SIZE).
    static constexpr std::size_t ErrorBufferSize = 256;

    explicit HttpTransfer(HttpRequest const& request);
    ~HttpTransfer();
    HttpTransfer(HttpTransfer const&) = delete;
    HttpTransfer& operator=(HttpTransfer const&) = delete;

    // Runs the transfer to its end on the calling thread, on the thread's own multi handle
    // (so its connection stays open for the next transfer to the host). between runs after
    // every wake-up of the wait: bytes arrived, a chunk was handed over, or poll_slice passed;
    // it returns false to end the transfer with what has arrived. stop may be set from any
    // thread.
    TransferEnd Run(std::chrono::milliseconds poll_slice, std::function<bool()> const& between = {},
        TransferStop* stop = nullptr);

    // The same in steps, for a thread that drives many transfers on one multi handle: Start
    // adds the transfer (false when it cannot run at all), the multi handle's Perform moves it
    // on, End tells whether it has ended, and Finish takes it out and gives how it ended.
    bool Start(TransferMulti& multi, TransferStop* stop = nullptr);
    std::optional<TransferEnd> End() const;
    TransferEnd Finish(TransferMulti& multi, TransferEnd end);

    // Whether the transfer failed because the connection was closed or reset before any reply
    // arrived: a request that may be sent again.
    bool WasResetBeforeReply() const;

    std::string& Body() { return m_body; }

    // Why the transfer ended Failed, as libcurl words it ("Failed to connect to … Connection
    // refused"); empty otherwise.
    std::string const& FailureText() const { return m_failure_text; }

    // The status code of the last reply; 0 when no reply arrived.
    long Status() const;

    // The raw header lines of the last reply, status line first, each ended by CR LF, and
    // the empty line that ends them; empty when no reply arrived.
    std::string const& HeaderText() const { return m_header_text; }

    // Whether any reply of the transfer, a redirect included, set a cookie.
    bool SawSetCookie() const { return m_saw_set_cookie; }

    // When the last byte arrived or, when none has yet, the last request went out.
    std::chrono::steady_clock::time_point LastActivity() const { return m_last_activity; }

private:
    friend struct TransferCallbacks;
    friend class TransferMulti;

    // Told by the multi handle when libcurl has ended the transfer, with its result code.
    void Ended(int result);

    bool IsStopped() const { return m_stop && m_stop->IsStopped(); }

    void* m_handle {nullptr};
    void* m_header_list {nullptr};
    bool m_ready {false};
    std::string m_post_body;
    std::string m_body;
    std::string m_header_text;
    std::string m_failure_text;
    std::string m_proxy; // the proxy the transfer goes through; empty: none
    std::array<char, ErrorBufferSize> m_error_buffer {};
    bool m_saw_set_cookie {false};
    std::size_t m_body_limit {PageSizeLimit};
    bool m_too_long {false};
    std::size_t m_chunk_size {0};
    std::size_t m_bytes_since_between {0};
    bool m_paused {false};
    TransferStop* m_stop {nullptr};
    std::chrono::steady_clock::time_point m_last_activity {};
    std::optional<TransferEnd> m_end;
    int m_result {0};
};

// The "http=" entry of a proxy list such as "http=host:8080 ftp=other:21"; an entry without
// a scheme serves every scheme. Empty when the list names no proxy for HTTP.
std::string HttpProxyFromList(std::string_view proxy_list);

// An address with every byte that may not stand in a request line (controls, blanks, bytes
// of 0x80 and above) written as %XX, so that GBK bytes and blanks reach the server intact.
std::string EscapeForRequestLine(std::string_view address);

// libcurl's process-wide setup, done once before the first handle.
void EnsureCurlReady();

}
