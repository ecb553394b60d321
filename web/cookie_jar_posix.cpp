/*
 * Keeps the store's cookies in a libcurl share that holds cookie data. The jar's own easy handle
 * adds, lists and clears cookies through CURLOPT_COOKIELIST and CURLINFO_COOKIELIST. Transfers
 * join the share through ShareWith, and libcurl calls LockShare and UnlockShare around their use
 * of it. A cookie lock taken by any handle but the jar's own sets the jar's touched flag, telling
 * the store that a transfer may have changed the cookies.
 */
#include "web/cookie_jar.h"

#include "web/cookie_jar_line.h"
#include "web/http_transfer.h"

#include <array>
#include <curl/curl.h>
#include <mutex>

namespace velmora {

struct CookieJar::State {
    // Locks handed to libcurl, one for each kind of data a share can hold.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> share_locks;
    CURLSH* share {nullptr};
    CURL* handle {nullptr}; // the jar's own handle, for adding and listing
    std::atomic<bool>* touched {nullptr};

    static void LockShare(CURL* locker, curl_lock_data data, curl_lock_access, void* shared)
    {
        auto* state = static_cast<State*>(shared);
        state->share_locks[data].lock();
        // Any cookie access by another handle counts, even one that only sends cookies. The jar's
        // own adds and reads never set the flag.
        if (data == CURL_LOCK_DATA_COOKIE && locker != state->handle)
            *state->touched = true;
    }

    static void UnlockShare(CURL*, curl_lock_data data, void* state)
    {
        static_cast<State*>(state)->share_locks[data].unlock();
    }
};

CookieJar::CookieJar()
    : m_state(std::make_unique<State>())
{
    EnsureCurlReady();
    State& state = *m_state;
    // Set before the share exists, so no lock callback can run while it is still null.
    state.touched = &m_touched;
    state.share = curl_share_init();
    // Without a share no handle is made either: Read then returns nothing, Add returns false, and
    // Clear and ShareWith do nothing.
    if (!state.share)
        return;
    curl_share_setopt(state.share, CURLSHOPT_LOCKFUNC, &State::LockShare);
    curl_share_setopt(state.share, CURLSHOPT_UNLOCKFUNC, &State::UnlockShare);
    // The State address stays fixed because the unique_ptr owns it on the heap, so libcurl can
    // keep this pointer for the jar's lifetime.
    curl_share_setopt(state.share, CURLSHOPT_USERDATA, &state);
    curl_share_setopt(state.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    state.handle = curl_easy_init();
    if (state.handle)
        curl_easy_setopt(state.handle, CURLOPT_SHARE, state.share);
}

CookieJar::~CookieJar()
{
    // The handle goes first because libcurl refuses to clean up a share still in use.
    if (m_state->handle)
        curl_easy_cleanup(m_state->handle);
    if (m_state->share)
        curl_share_cleanup(m_state->share);
}

std::vector<Cookie> CookieJar::Read() const
{
    std::vector<Cookie> cookies;
    curl_slist* lines = nullptr;
    if (!m_state->handle || curl_easy_getinfo(m_state->handle, CURLINFO_COOKIELIST, &lines) != CURLE_OK)
        return cookies;
    auto const now = std::chrono::system_clock::now();
    for (curl_slist* line = lines; line; line = line->next) {
        // Lines that do not parse, and cookies already expired, are skipped.
        if (auto cookie = CookieFromJarLine(line->data); cookie && !cookie->IsExpiredAt(now))
            cookies.push_back(std::move(*cookie));
    }
    curl_slist_free_all(lines);
    return cookies;
}

bool CookieJar::Add(Cookie const& cookie)
{
    std::string const line = JarLineOf(cookie);
    return m_state->handle && curl_easy_setopt(m_state->handle, CURLOPT_COOKIELIST, line.c_str()) == CURLE_OK;
}

void CookieJar::Clear()
{
    if (m_state->handle)
        curl_easy_setopt(m_state->handle, CURLOPT_COOKIELIST, "ALL");
}

void CookieJar::ShareWith(void* curl_easy_handle)
{
    if (m_state->share)
        curl_easy_setopt(static_cast<CURL*>(curl_easy_handle), CURLOPT_SHARE, m_state->share);
}

}
