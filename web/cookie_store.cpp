/*
 * Keeps the one process-wide cookie jar and tells registered observers what changed in it. Changes
 * made through Put, Remove and Clear are compared at once against KnownCookies, the store's record
 * of the jar, and told to every observer but the origin. Changes a transfer made in the jar by
 * itself, and SetCookie with AtNextSynchronise, only set the jar's touched flag; the next look
 * finds them by comparing a fresh Read with the record. Observers are called outside the store's
 * mutex from a copied list, so they may call back in.
 */
#include "web/cookie_store.h"

#include "text/letter_case.h"
#include "web/cookie_jar.h"
#include "web/cookie_jar_line.h"
#include "web/public_suffix.h"
#include "web/request_headers.h"

#include <mutex>

namespace velmora {
namespace {

using Clock = std::chrono::system_clock;

// A tab or line break would split the jar line into other fields or lines, and a domain starting
// with # would begin the line with the jar's mark character.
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
    // Guards the jar's content as the store sees it and what is known of it.
    mutable std::mutex mutex;
    CookieJar jar;
    KnownCookies known;

    // Kept apart from mutex so that Observe and StopObserving never wait on a jar operation.
    std::mutex observers_mutex;
    std::vector<std::pair<CookieObserverId, std::function<void(CookieChange const&)>>> observers;
    CookieObserverId last_observer_id {NoCookieObserver};

    // What changed since the last look, the jar held to its limits; the look is remembered.
    std::vector<CookieChange> Look()
    {
        // Cleared before the read, so a transfer that changes the jar during Read sets the flag
        // again and is found by the next look.
        jar.Touched() = false;
        auto update = known.Look(jar.Read());
        // Cookies that KnownCookies drops to keep its limits leave the jar as well.
        DropFromJar(update.dropped);
        return std::move(update.changes);
    }

    // What transfers changed since the last look; nothing when no transfer touched the jar.
    std::vector<CookieChange> LookIfTouched() { return jar.Touched() ? Look() : std::vector<CookieChange>(); }

    void DropFromJar(std::vector<Cookie> const& cookies)
    {
        for (Cookie expired : cookies) {
            // The 1970 moment is written as expiry 1, not 0, so the jar removes the cookie instead
            // of keeping it as a session cookie.
            expired.expires = Clock::time_point {};
            jar.Add(expired);
        }
    }

    void Tell(std::vector<CookieChange> const& changes, CookieObserverId skipped)
    {
        if (changes.empty())
            return;
        std::vector<std::pair<CookieObserverId, std::function<void(CookieChange const&)>>> listeners;
        {
            std::lock_guard lock(observers_mutex);
            // A copy, so observers run without the lock and one that calls Observe or
            // StopObserving cannot deadlock.
            listeners = observers;
        }
        // Changes form the outer loop, so each observer hears them in their order.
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
    // Allocated and never deleted, so no destructor runs at exit while workers may still use it.
    static CookieStore* const store = new CookieStore();
    return *store;
}

CookieStore::CookieStore()
    : m_state(std::make_unique<State>())
{
}

CookieStore::~CookieStore() = default;

bool CookieStore::SetCookie(
    std::string_view url, std::string_view name, std::string_view data, ChangeNotice notice)
{
    auto cookie = CookieFromSetCookie(url, name, data, Clock::now());
    if (!cookie)
        return false;
    // Only this path tells observers now. The other adds to the jar and sets the flag under the
    // mutex, leaving known behind until the next look.
    if (notice == ChangeNotice::Now)
        return Put(*cookie);
    std::lock_guard lock(m_state->mutex);
    m_state->jar.Touched() = true;
    return m_state->jar.Add(*cookie);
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
        // Transfer changes are taken into known first, so the diff of this put covers this cookie
        // alone.
        earlier = m_state->LookIfTouched();
        added = m_state->jar.Add(cookie);
        if (added) {
            // Known as the jar keeps it (an expiry in whole seconds), so that the next look at
            // the jar finds it unchanged.
            auto const kept = CookieFromJarLine(JarLineOf(cookie));
            auto update = m_state->known.Put(kept.value_or(cookie), Clock::now());
            m_state->DropFromJar(update.dropped);
            own = std::move(update.changes);
        }
    }
    // Earlier changes go to every observer, the origin included; ids start at 1, so none equals
    // NoCookieObserver.
    m_state->Tell(earlier, NoCookieObserver);
    m_state->Tell(own, origin);
    return added;
}

void CookieStore::Remove(Cookie const& cookie, CookieObserverId origin)
{
    Cookie expired = cookie;
    // An expiry at 1970 makes Put remove the cookie with this domain, path and name, and tell
    // observers.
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
        m_state->jar.Clear();
        // The look after clearing reports each cookie that was in the jar as removed.
        own = m_state->Look();
    }
    m_state->Tell(earlier, NoCookieObserver);
    m_state->Tell(own, origin);
}

std::vector<Cookie> CookieStore::List() const
{
    std::lock_guard lock(m_state->mutex);
    // When transfers may have changed the jar, known may be stale, so the jar is read directly;
    // known itself stays unchanged, as List is const.
    if (m_state->jar.Touched())
        return m_state->jar.Read();
    return m_state->known.List(Clock::now());
}

CookieObserverId CookieStore::Observe(std::function<void(CookieChange const&)> observer)
{
    std::lock_guard lock(m_state->observers_mutex);
    // Incremented before use, so the first id is 1 and NoCookieObserver is never handed out.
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
        // Looks whether touched or not, so cookies that merely expired are also reported.
        changes = m_state->Look();
    }
    m_state->Tell(changes, origin);
}

CookieJar& CookieStore::Jar()
{
    return m_state->jar;
}

bool SetCookie(std::string_view url, std::string_view name, std::string_view data)
{
    return CookieStore::Shared().SetCookie(url, name, data);
}

bool StoreReplyCookies(std::string_view header_text, std::string_view url)
{
    constexpr std::string_view SetCookieName = "Set-Cookie:";
    bool stored = false;
    int taken = 0;
    for (auto const& line : HeaderLines(header_text)) {
        if (!StartsWithIgnoringCase(line, SetCookieName))
            continue;
        // The count is tested before it rises, so exactly MaxCookiesPerReply lines are handled:
        // with a limit of 2, the third Set-Cookie line ends the loop.
        if (taken++ == MaxCookiesPerReply)
            break;
        std::string_view rest(line);
        rest.remove_prefix(SetCookieName.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        // A line without '=' gets an empty name and its whole text as data, which
        // CookieFromSetCookie turns into no cookie.
        std::size_t equals = rest.find('=');
        std::string_view name
            = equals == std::string_view::npos ? std::string_view() : rest.substr(0, equals);
        std::string_view data = equals == std::string_view::npos ? rest : rest.substr(equals + 1);
        // SetCookie comes before ||, so it runs for every line even after one has been stored.
        stored = CookieStore::Shared().SetCookie(url, name, data, ChangeNotice::AtNextSynchronise) || stored;
    }
    return stored;
}

}
