#include "web/cookie_store.h"

#include "web/cookie_jar_line.h"
#include "web/http_transfer.h"
#include "web/public_suffix.h"

#include <array>
#include <atomic>
#include <curl/curl.h>
#include <mutex>

namespace velmora {
namespace {

using Clock = std::chrono::system_clock;

bool IsStorable(Cookie const& cookie)
{
    auto holds_break
        = [](std::string_view text) { return text.find_first_of("\t\r\n") != std::string_view::npos; };
    return !cookie.domain.empty() && !cookie.name.empty() && !cookie.path.empty()
        && !holds_break(cookie.domain) && !holds_break(cookie.path) && !holds_break(cookie.name)
        && !holds_break(cookie.value) && !cookie.domain.starts_with("#") && !IsPublicSuffix(cookie.domain);
}

}

struct CookieStore::State {
    // Locks handed to libcurl, one for each kind of data a share can hold.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> share_locks;
    CURLSH* share {nullptr};

    // Guards the handle below and what is known of the jar.
    mutable std::mutex mutex;
    CURL* handle {nullptr}; // the store's own handle on the jar, for adding and listing
    KnownCookies known;
    // Set when a transfer may have changed the jar since the last look (its replies' cookies),
    // so that a put reads the whole jar only then and not for every cookie.
    std::atomic<bool> jar_touched {false};

    std::mutex observers_mutex;
    std::vector<std::pair<CookieObserverId, std::function<void(CookieChange const&)>>> observers;
    CookieObserverId last_observer_id {NoCookieObserver};

    std::vector<Cookie> ReadJar() const
    {
        std::vector<Cookie> cookies;
        curl_slist* lines = nullptr;
        if (!handle || curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &lines) != CURLE_OK)
            return cookies;
        auto now = Clock::now();
        for (curl_slist* line = lines; line; line = line->next) {
            if (auto cookie = CookieFromJarLine(line->data); cookie && !cookie->IsExpiredAt(now))
                cookies.push_back(std::move(*cookie));
        }
        curl_slist_free_all(lines);
        return cookies;
    }

    // What changed since the last look, the jar held to its limits; the look is remembered.
    std::vector<CookieChange> Look()
    {
        jar_touched = false;
        auto update = known.Look(ReadJar());
        DropFromJar(update.dropped);
        return std::move(update.changes);
    }

    // What transfers changed since the last look; nothing when no transfer touched the jar.
    std::vector<CookieChange> LookIfTouched() { return jar_touched ? Look() : std::vector<CookieChange>(); }

    void DropFromJar(std::vector<Cookie> const& cookies)
    {
        for (Cookie expired : cookies) {
            expired.expires = Clock::time_point {};
            AddToJar(expired);
        }
    }

    bool AddToJar(Cookie const& cookie)
    {
        std::string line = JarLineOf(cookie);
        return handle && curl_easy_setopt(handle, CURLOPT_COOKIELIST, line.c_str()) == CURLE_OK;
    }

    static void LockShare(CURL* locker, curl_lock_data data, curl_lock_access, void* shared)
    {
        auto* state = static_cast<State*>(shared);
        state->share_locks[data].lock();
        if (data == CURL_LOCK_DATA_COOKIE && locker != state->handle)
            state->jar_touched = true;
    }

    static void UnlockShare(CURL*, curl_lock_data data, void* state)
    {
        static_cast<State*>(state)->share_locks[data].unlock();
    }

    void Tell(std::vector<CookieChange> const& changes, CookieObserverId skipped)
    {
        if (changes.empty())
            return;
        std::vector<std::pair<CookieObserverId, std::function<void(CookieChange const&)>>> listeners;
        {
            std::lock_guard lock(observers_mutex);
            listeners = observers;
        }
        for (auto const& change : changes) {
            for (auto const& [id, observer] : listeners) {
                if (id != skipped)
                    observer(change);
            }
        }
    }
};

CookieStore& CookieStore::Shared()
{
    static CookieStore* const store = new CookieStore();
    return *store;
}

CookieStore::CookieStore()
    : m_state(std::make_unique<State>())
{
    EnsureCurlReady();
    State& state = *m_state;
    state.share = curl_share_init();
    if (!state.share)
        return;
    curl_share_setopt(state.share, CURLSHOPT_LOCKFUNC, &State::LockShare);
    curl_share_setopt(state.share, CURLSHOPT_UNLOCKFUNC, &State::UnlockShare);
    curl_share_setopt(state.share, CURLSHOPT_USERDATA, &state);
    curl_share_setopt(state.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    state.handle = curl_easy_init();
    if (state.handle)
        curl_easy_setopt(state.handle, CURLOPT_SHARE, state.share);
}

CookieStore::~CookieStore()
{
    if (m_state->handle)
        curl_easy_cleanup(m_state->handle);
    if (m_state->share)
        curl_share_cleanup(m_state->share);
}

bool CookieStore::SetCookie(
    std::string_view url, std::string_view name, std::string_view data, ChangeNotice notice)
{
    auto cookie = CookieFromSetCookie(url, name, data, Clock::now());
    if (!cookie)
        return false;
    if (notice == ChangeNotice::Now)
        return Put(*cookie);
    std::lock_guard lock(m_state->mutex);
    m_state->jar_touched = true;
    return m_state->AddToJar(*cookie);
}

bool CookieStore::Put(Cookie const& cookie, CookieObserverId origin)
{
    if (!IsStorable(cookie))
        return false;
    std::vector<CookieChange> earlier;
    std::vector<CookieChange> own;
    bool added = false;
    {
        std::lock_guard lock(m_state->mutex);
        earlier = m_state->LookIfTouched();
        added = m_state->AddToJar(cookie);
        if (added) {
            // Known as the jar keeps it (an expiry in whole seconds), so that the next look at
            // the jar finds it unchanged.
            auto const kept = CookieFromJarLine(JarLineOf(cookie));
            auto update = m_state->known.Put(kept.value_or(cookie), Clock::now());
            m_state->DropFromJar(update.dropped);
            own = std::move(update.changes);
        }
    }
    m_state->Tell(earlier, NoCookieObserver);
    m_state->Tell(own, origin);
    return added;
}

void CookieStore::Remove(Cookie const& cookie, CookieObserverId origin)
{
    Cookie expired = cookie;
    expired.expires = Clock::time_point {};
    Put(expired, origin);
}

void CookieStore::Clear(CookieObserverId origin)
{
    std::vector<CookieChange> earlier;
    std::vector<CookieChange> own;
    {
        std::lock_guard lock(m_state->mutex);
        earlier = m_state->LookIfTouched();
        if (m_state->handle)
            curl_easy_setopt(m_state->handle, CURLOPT_COOKIELIST, "ALL");
        own = m_state->Look();
    }
    m_state->Tell(earlier, NoCookieObserver);
    m_state->Tell(own, origin);
}

std::vector<Cookie> CookieStore::List() const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->jar_touched)
        return m_state->ReadJar();
    return m_state->known.List(Clock::now());
}

CookieObserverId CookieStore::Observe(std::function<void(CookieChange const&)> observer)
{
    std::lock_guard lock(m_state->observers_mutex);
    CookieObserverId id = ++m_state->last_observer_id;
    m_state->observers.emplace_back(id, std::move(observer));
    return id;
}

void CookieStore::StopObserving(CookieObserverId id)
{
    std::lock_guard lock(m_state->observers_mutex);
    std::erase_if(m_state->observers, [id](auto const& entry) { return entry.first == id; });
}

void CookieStore::Synchronise(CookieObserverId origin)
{
    std::vector<CookieChange> changes;
    {
        std::lock_guard lock(m_state->mutex);
        changes = m_state->Look();
    }
    m_state->Tell(changes, origin);
}

void CookieStore::ShareWith(void* curl_easy_handle)
{
    if (m_state->share)
        curl_easy_setopt(static_cast<CURL*>(curl_easy_handle), CURLOPT_SHARE, m_state->share);
}

bool SetCookie(std::string_view url, std::string_view name, std::string_view data)
{
    return CookieStore::Shared().SetCookie(url, name, data);
}

}
