// Velmora's one door to libcurl, the transfer of transfer.h on this platform: turns a request
// description into a curl transfer, streams the body, collects the raw header lines, and can be
// stopped from another thread. FetchPage's worker and ReadUrl both go through it, so every curl
// option the program sets is set here.
#pragma once

#include "web/transfer.h"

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

// libcurl's transfer.
class HttpTransfer final : public Transfer {
public:
    // The size of libcurl's error message buffer (CURL_ERROR_SIZE).
    static constexpr std::size_t ErrorBufferSize = 256;

    explicit HttpTransfer(HttpRequest const& request);
    ~HttpTransfer() override;
    HttpTransfer(HttpTransfer const&) = delete;
    HttpTransfer& operator=(HttpTransfer const&) = delete;

    // Runs the transfer to its end on the calling thread, on the thread's own multi handle
    // (so its connection stays open for the next transfer to the host). between runs after
    // every wake-up of the wait: bytes arrived, a chunk was handed over, or poll_slice passed;
    // it returns false to end the transfer with what has arrived. stop may be set from any
    // thread.
    TransferEnd Run(std::chrono::milliseconds poll_slice, std::function<bool()> const& between = {},
        TransferStop* stop = nullptr) override;

    // The same in steps, for a thread that drives many transfers on one multi handle: Start
    // adds the transfer (false when it cannot run at all), the multi handle's Perform moves it
    // on, End tells whether it has ended, and Finish takes it out and gives how it ended.
    bool Start(TransferMulti& multi, TransferStop* stop = nullptr);
    std::optional<TransferEnd> End() const;
    TransferEnd Finish(TransferMulti& multi, TransferEnd end);

    // Whether the transfer failed because the connection was closed or reset before any reply
    // arrived: a request that may be sent again.
    bool WasResetBeforeReply() const override;

    std::string& Body() override { return m_body; }

    // Why the transfer ended Failed, as libcurl words it ("Failed to connect to … Connection
    // refused"); empty otherwise.
    std::string const& FailureText() const override { return m_failure_text; }

    // The status code of the last reply; 0 when no reply arrived.
    long Status() const override;

    // The raw header lines of the last reply, status line first, each ended by CR LF, and
    // the empty line that ends them; empty when no reply arrived.
    std::string const& HeaderText() const override { return m_header_text; }

    // Whether any reply of the transfer, a redirect included, set a cookie.
    bool SawSetCookie() const override { return m_saw_set_cookie; }

    // When the last byte arrived or, when none has yet, the last request went out.
    std::chrono::steady_clock::time_point LastActivity() const override { return m_last_activity; }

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

// libcurl's process-wide setup, done once before the first handle.
void EnsureCurlReady();

}
