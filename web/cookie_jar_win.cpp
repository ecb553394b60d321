#include "web/cookie_jar.h"

#include "web/cookie_jar_line.h"

#include <map>
#include <mutex>
#include <tuple>

namespace velmora {

struct CookieJar::State {
    // A cookie's key, as libcurl's jar has it: domain, path and name.
    using Key = std::tuple<std::string, std::string, std::string>;

    mutable std::mutex mutex;
    std::map<Key, Cookie> cookies;
};

CookieJar::CookieJar()
    : m_state(std::make_unique<State>())
{
}

CookieJar::~CookieJar() = default;

std::vector<Cookie> CookieJar::Read() const
{
    auto const now = std::chrono::system_clock::now();
    std::vector<Cookie> cookies;
    std::lock_guard lock(m_state->mutex);
    for (auto const& [key, cookie] : m_state->cookies) {
        if (!cookie.IsExpiredAt(now))
            cookies.push_back(cookie);
    }
    return cookies;
}

bool CookieJar::Add(Cookie const& cookie)
{
    // Kept as libcurl's jar keeps it (an expiry in whole seconds), so that both jars read back
    // the same cookies.
    Cookie const kept = CookieFromJarLine(JarLineOf(cookie)).value_or(cookie);
    State::Key key {kept.domain, kept.path, kept.name};
    std::lock_guard lock(m_state->mutex);
    if (kept.IsExpiredAt(std::chrono::system_clock::now()))
        m_state->cookies.erase(key);
    else
        m_state->cookies.insert_or_assign(std::move(key), kept);
    return true;
}

void CookieJar::Clear()
{
    std::lock_guard lock(m_state->mutex);
    m_state->cookies.clear();
}

}
