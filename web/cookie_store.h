// The program's one cookie store. Every page read that uses cookies (ReadUrl, and FetchPage
// when it is given cookie text) sends and stores them here (see cookie_jar.h), so a cookie set by any reply, on any thread, goes with the next
// request of any other. The jar is held to the limits of known_cookies.h, and no cookie is
// kept for a public suffix (com, com.cn). The window mirrors its embedded browser's cookies into this store
// and back: Put with its own observer id as origin, and an observer for the other direction.
#pragma once

#include "web/cookie.h"
#include "web/known_cookies.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

class CookieJar;

using CookieObserverId = std::uint64_t;
constexpr CookieObserverId NoCookieObserver = 0;

// When observers hear of a change made by SetCookie.
enum class ChangeNotice {
    Now, // on the calling thread, before SetCookie returns
    AtNextSynchronise, // on the thread of the next Synchronise (FetchPage's worker uses this)
};

class CookieStore {
public:
    // The store of the program run; it is never destroyed, so a worker still running at exit
    // cannot outlive it.
    static CookieStore& Shared();

    CookieStore();
    ~CookieStore();
    CookieStore(CookieStore const&) = delete;
    CookieStore& operator=(CookieStore const&) = delete;

    // Stores a cookie as the Windows internet library's InternetSetCookie does (see
    // CookieFromSetCookie); false when the arguments make no cookie.
    bool SetCookie(std::string_view url, std::string_view name, std::string_view data,
        ChangeNotice notice = ChangeNotice::Now);

    // Adds the cookie or replaces the one with the same key; a cookie that has expired
    // removes it. Observers other than origin are told of the change; a put that changes
    // nothing tells nobody, so mirroring cannot echo. False when the cookie cannot be stored
    // (empty name or domain, a public suffix as domain, a tab or line break in a field).
    bool Put(Cookie const& cookie, CookieObserverId origin = NoCookieObserver);

    // Removes the cookie with the same key as cookie, if any.
    void Remove(Cookie const& cookie, CookieObserverId origin = NoCookieObserver);

    // Removes every cookie.
    void Clear(CookieObserverId origin = NoCookieObserver);

    // Every cookie that has not expired.
    std::vector<Cookie> List() const;

    // observer is called for every change, on the thread that makes it known: the caller of
    // Put, Remove, Clear, SetCookie with ChangeNotice::Now, or Synchronise. ReadUrl and
    // FetchPage synchronise on their calling thread. An observer may call back into the store.
    CookieObserverId Observe(std::function<void(CookieChange const&)> observer);
    void StopObserving(CookieObserverId id);

    // Tells observers what changed since the last look: cookies that replies stored by
    // themselves, cookies stored with ChangeNotice::AtNextSynchronise, cookies that expired.
    void Synchronise(CookieObserverId origin = NoCookieObserver);

    // The jar the cookies are kept in, for the platform's transfer.
    CookieJar& Jar();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// SetCookie on the shared store, changes told at once.
bool SetCookie(std::string_view url, std::string_view name, std::string_view data);

// Stores, in the shared store, the cookies that the first MaxCookiesPerReply Set-Cookie lines
// of header_text set for url, as SetCookie does; observers hear of them at the store's next
// Synchronise. True when any was stored.
bool StoreReplyCookies(std::string_view header_text, std::string_view url);

}
