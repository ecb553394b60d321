// What the cookie store knows of its jar: every cookie by key, in the order it first came, and
// the limits the jar is held to. A page can set cookies without end; the jar keeps at most
// MaxCookiesPerDomain per registrable domain and MaxCookies in all, the oldest leaving first.
// Each change costs a look-up, never a pass over the whole jar.
#pragma once

#include "web/cookie.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace velmora {

// The cookies one reply may set (libcurl's own limit); the rest of its Set-Cookie lines are
// dropped.
constexpr int MaxCookiesPerReply = 50;
// The cookies kept for one registrable domain (example.com with all its hosts), the number
// libcurl sends at most with one request.
constexpr int MaxCookiesPerDomain = 150;
// The cookies kept in all (RFC 6265's least a client should keep).
constexpr int MaxCookies = 3000;

enum class CookieChangeKind {
    Added,
    Changed, // same key, another value, expiry or flag
    Removed, // removed, expired or cleared
};

struct CookieChange {
    CookieChangeKind kind;
    Cookie cookie; // for Removed: the cookie as it was
};

class KnownCookies {
public:
    struct Update {
        std::vector<CookieChange> changes;
        // Cookies over the limits: the jar must drop them too.
        std::vector<Cookie> dropped;
    };

    // The jar as it now is (every cookie of it, expired ones left out): what changed since the
    // last look, and what to drop to stay within the limits.
    Update Look(std::vector<Cookie> const& jar);
    // One cookie put into the jar; an expired one removes the cookie of its key.
    Update Put(Cookie const& cookie, std::chrono::system_clock::time_point now);
    // Every cookie known that has not expired by now.
    std::vector<Cookie> List(std::chrono::system_clock::time_point now) const;

private:
    using Key = std::tuple<std::string, bool, std::string, std::string>;
    struct Held {
        Cookie cookie;
        std::uint64_t age; // lower is older
        std::string group; // its registrable domain
    };

    static Key KeyOf(Cookie const& cookie);
    void Add(Key const& key, Cookie const& cookie, Update& update);
    void Erase(std::map<Key, Held>::iterator held);
    // Drops the oldest cookies while a limit is passed; those known before are told as removed.
    void HoldLimits(std::string const& group, Update& update);
    void Drop(Key const& key, Update& update);
    // Every update starts and ends here.
    Update Begin();
    void Finish(Update& update);

    std::map<Key, Held> m_held;
    std::map<std::uint64_t, Key> m_by_age;
    std::map<std::string, std::map<std::uint64_t, Key>> m_by_group;
    std::uint64_t m_next_age {0};
    // Cookies that came in the update under way are older than none before it.
    std::uint64_t m_update_start {0};
    std::set<Key> m_dropped_new;
};

}
