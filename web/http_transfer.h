// The transfer of transfer.h on this platform: turns a request description into a transfer of
// the platform's HTTP library, streams the body, collects the raw header lines, and can be
// stopped from another thread. FetchPage's worker and ReadUrl both go through it, so every
// option the program sets on the library is set in its platform half: libcurl on Debian
// (http_transfer_posix.cpp), WinHTTP on Windows (http_transfer_win.cpp). What both halves
// share (the loop of Run, the body limit, the header text) is in http_transfer.cpp.
#pragma once

#include "web/transfer.h"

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

// The platform's transfer.
class HttpTransfer final : public Transfer {
public:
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

    // Why the transfer ended Failed, as libcurl words it ("Failed to connect to … Couldn't
    // connect to server"), on every platform; empty otherwise.
    std::string const& FailureText() const override { return m_failure_text; }

    // The status code of the last reply; 0 when no reply arrived.
    long Status() const override;

    // The raw header lines of the last reply, status line first, each ended by CR LF, and
    // the empty line that ends them; empty when no reply arrived.
    std::string const& HeaderText() const override { return m_header_text; }

    // Whether any reply of the transfer, a redirect included, set a cookie.
    bool SawSetCookie() const override { return m_saw_set_cookie; }

    // When the last byte arrived or, when none has yet, the last request went out.
    std::chrono::steady_clock::time_point LastActivity() const override;

private:
    friend struct TransferCallbacks;
    friend class TransferMulti;

    // What the platform's library keeps of the transfer.
    struct Engine;

    // Its platform's TransferMulti adds it to the library's work (false when refused), takes
    // it out again, and tells it when the library has ended it, with its result code.
    bool Begin(TransferMulti& multi);
    void Withdraw(TransferMulti& multi);
    void Ended(int result);
    // WinHTTP's half only: takes over what the transfer's thread has read so far, and gives
    // its result code once the thread has ended its work.
    std::optional<int> Collect();
    // Lets a transfer paused after a chunk go on (Run, after its between-step).
    void Resume();
    // From now on the idle clock counts (LastActivity).
    void MarkActivity();

    bool IsStopped() const { return m_stop && m_stop->IsStopped(); }

    // Keeps bytes of the body; false when they make it longer than the limit, which drops
    // the body and ends the transfer as Failed.
    bool TakeBody(std::string_view bytes);
    // Keeps one raw header line (CR LF included); a status line starts a new reply.
    void TakeHeaderLine(std::string_view line);

    std::unique_ptr<Engine> m_engine;
    bool m_ready {false};
    std::string m_body;
    std::string m_header_text;
    std::string m_failure_text;
    std::string m_proxy; // the proxy the transfer goes through; empty: none
    bool m_saw_set_cookie {false};
    std::size_t m_body_limit {PageSizeLimit};
    bool m_too_long {false};
    std::size_t m_chunk_size {0};
    std::size_t m_bytes_since_between {0};
    bool m_paused {false};
    TransferStop* m_stop {nullptr};
    std::optional<TransferEnd> m_end;
    int m_result {0};
};

// The "http=" entry of a proxy list such as "http=host:8080 ftp=other:21"; an entry without
// a scheme serves every scheme. Empty when the list names no proxy for HTTP.
std::string HttpProxyFromList(std::string_view proxy_list);

// libcurl's process-wide setup, done once before the first handle (Debian only).
void EnsureCurlReady();

}
