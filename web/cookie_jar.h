// Where the cookie store keeps its cookies on this platform. On Debian it is libcurl's cookie
// jar, shared with every transfer that uses the store, which sends and stores cookies by
// itself; on Windows the jar is the store's own, and the WinHTTP transfer asks the store for a
// request's Cookie header and hands it every Set-Cookie line of its replies.
#pragma once

#include "web/cookie.h"

#include <atomic>
#include <memory>
#include <vector>

namespace velmora {

class CookieJar {
public:
    CookieJar();
    ~CookieJar();
    CookieJar(CookieJar const&) = delete;
    CookieJar& operator=(CookieJar const&) = delete;

    // Every cookie of the jar that has not expired.
    std::vector<Cookie> Read() const;
    // Adds the cookie or replaces the one with the same key; an expired one removes it.
    bool Add(Cookie const& cookie);
    // Removes every cookie.
    void Clear();

    // Set when a transfer may have changed the jar by itself since the store last looked.
    std::atomic<bool>& Touched() { return m_touched; }

    // Makes a curl easy handle send and store its cookies here (libcurl's jar only).
    void ShareWith(void* curl_easy_handle);

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::atomic<bool> m_touched {false};
};

}
