// The transfers one thread drives, and the wait for any of them to move. On Debian it is one
// libcurl multi handle: every transfer added to it shares its connection cache and DNS cache,
// so a connection to a host outlives the transfer that opened it and the next transfer to that
// host goes out on it (HTTP/1.1 keep-alive). On Windows each transfer runs on a thread of its
// own (WinHTTP's calls wait), and the multi handle is where they report and wake the driver.
// FetchPage's worker drives one for all its transfers; ReadUrl drives the calling thread's own.
#pragma once

#include <chrono>

namespace velmora {

class HttpTransfer;

// How many idle connections a multi handle keeps open for reuse.
constexpr long KeptConnections = 64;

class TransferMulti {
public:
    TransferMulti();
    ~TransferMulti();
    TransferMulti(TransferMulti const&) = delete;
    TransferMulti& operator=(TransferMulti const&) = delete;

    // The multi handle of the calling thread, made at its first use and kept until the thread
    // ends, so that its connections serve every later read on the thread.
    static TransferMulti& ForThisThread();

    // Starts the transfer; false when the library refuses it.
    bool Add(HttpTransfer& transfer);
    // Takes the transfer out, ended or not; a transfer taken out half-way closes its connection.
    void Remove(HttpTransfer& transfer);

    // Moves every transfer on as far as it can go without waiting, and tells each one that
    // ended how (HttpTransfer::Ended). False when the multi handle itself failed.
    bool Perform();
    // Waits until a connection has something to do, Wakeup is called, or limit passes.
    void Poll(std::chrono::milliseconds limit);
    // Ends a Poll in progress at once; callable from any thread.
    void Wakeup();

    void* Handle() const { return m_multi; }

private:
    void* m_multi {nullptr};
};

}
