/*
 * Tracks a cookie jar through three indexes kept in step: by key, by arrival age, and by
 * registrable domain and age. Look and Put each run one update between Begin and Finish; Add
 * inserts a new key into all three and then lets HoldLimits evict the oldest cookie of its group
 * or of the jar through Drop, while Erase removes a cookie from all three.
 */
#include "web/known_cookies.h"

#include "web/public_suffix.h"

#include <algorithm>
#include <set>

namespace velmora {

KnownCookies::Key KnownCookies::KeyOf(Cookie const& cookie)
{
    // Only ASCII letters of the domain are lowered, so EXAMPLE.com and example.com share a key
    // while the path and the name stay case-sensitive.
    std::string domain = cookie.domain;
    std::transform(domain.begin(), domain.end(), domain.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return {domain, cookie.include_subdomains, cookie.path, cookie.name};
}

void KnownCookies::Erase(std::map<Key, Held>::iterator held)
{
    // Ages are unique, so each finds exactly one entry in each age map; an emptied group is erased
    // rather than kept.
    m_by_age.erase(held->second.age);
    auto group = m_by_group.find(held->second.group);
    group->second.erase(held->second.age);
    if (group->second.empty())
        m_by_group.erase(group);
    m_held.erase(held);
}

void KnownCookies::Add(Key const& key, Cookie const& cookie, Update& update)
{
    if (auto held = m_held.find(key); held != m_held.end()) {
        // A cookie replaced keeps its age.
        if (!(held->second.cookie == cookie)) {
            held->second.cookie = cookie;
            update.changes.push_back({CookieChangeKind::Changed, cookie});
        }
        return;
    }
    // Ages only grow, so a new key is younger than every cookie held, and the oldest cookie is
    // always the first entry of an age map.
    std::uint64_t const age = m_next_age++;
    std::string group = RegistrableDomain(std::get<0>(key));
    m_by_age.emplace(age, key);
    m_by_group[group].emplace(age, key);
    m_held.emplace(key, Held {cookie, age, group});
    update.changes.push_back({CookieChangeKind::Added, cookie});
    HoldLimits(group, update);
}

void KnownCookies::Drop(Key const& key, Update& update)
{
    auto held = m_held.find(key);
    Cookie const cookie = held->second.cookie;
    // A cookie added and dropped in the same update was never there for the observers.
    if (held->second.age >= m_update_start)
        m_dropped_new.insert(key);
    else
        update.changes.push_back({CookieChangeKind::Removed, cookie});
    update.dropped.push_back(cookie);
    Erase(held);
}

KnownCookies::Update KnownCookies::Begin()
{
    // Every age handed out in this update is at least m_update_start: with m_next_age at 10 here,
    // a cookie added now gets age 10, and if Drop evicts it later in the same update, it sees 10
    // >= 10 and holds back its Removed.
    m_update_start = m_next_age;
    m_dropped_new.clear();
    return {};
}

void KnownCookies::Finish(Update& update)
{
    if (m_dropped_new.empty())
        return;
    std::erase_if(update.changes, [&](CookieChange const& change) {
        return change.kind == CookieChangeKind::Added && m_dropped_new.contains(KeyOf(change.cookie));
    });
    m_dropped_new.clear();
}

void KnownCookies::HoldLimits(std::string const& group, Update& update)
{
    // Each Add brings in one cookie, so one eviction per limit restores the counts: a group at 151
    // loses its oldest, and a jar at 3001 loses its oldest overall.
    if (auto in_group = m_by_group.find(group); in_group != m_by_group.end()
        && in_group->second.size() > static_cast<std::size_t>(MaxCookiesPerDomain))
        Drop(in_group->second.begin()->second, update);
    if (m_by_age.size() > static_cast<std::size_t>(MaxCookies))
        Drop(m_by_age.begin()->second, update);
}

KnownCookies::Update KnownCookies::Look(std::vector<Cookie> const& jar)
{
    Update update = Begin();
    std::set<Key> seen;
    for (Cookie const& cookie : jar)
        seen.insert(KeyOf(cookie));
    // The successor is taken before Erase invalidates the current iterator.
    for (auto held = m_held.begin(); held != m_held.end();) {
        auto next = std::next(held);
        if (!seen.contains(held->first)) {
            update.changes.push_back({CookieChangeKind::Removed, held->second.cookie});
            Erase(held);
        }
        held = next;
    }
    for (Cookie const& cookie : jar)
        Add(KeyOf(cookie), cookie, update);
    Finish(update);
    return update;
}

KnownCookies::Update KnownCookies::Put(Cookie const& cookie, std::chrono::system_clock::time_point now)
{
    Update update = Begin();
    Key const key = KeyOf(cookie);
    if (cookie.IsExpiredAt(now)) {
        if (auto held = m_held.find(key); held != m_held.end()) {
            update.changes.push_back({CookieChangeKind::Removed, held->second.cookie});
            Erase(held);
        }
        return update;
    }
    Add(key, cookie, update);
    Finish(update);
    return update;
}

std::vector<Cookie> KnownCookies::List(std::chrono::system_clock::time_point now) const
{
    std::vector<Cookie> cookies;
    cookies.reserve(m_held.size());
    for (auto const& [key, held] : m_held) {
        if (!held.cookie.IsExpiredAt(now))
            cookies.push_back(held.cookie);
    }
    return cookies;
}

}
