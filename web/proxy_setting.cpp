/*
 * Keeps the proxy a run has chosen behind one mutex, and otherwise derives a request's proxy from
 * the environment. The address's scheme picks the variable, all_proxy fills in when that one is
 * unset, and no_proxy can then clear the result for the address's host. A chosen proxy always wins
 * over the variables. Small string helpers split hosts out of addresses and proxies, and
 * ProxyShown drops the user:password@ part before a proxy is named in a failure.
 */
#include "web/proxy_setting.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace velmora {

namespace {

// The mutex and the chosen proxy are function-local statics, built on first use, so they do not
// depend on the order in which files' statics are initialised.
std::mutex& ProxyMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& Chosen()
{
    static std::string chosen;
    return chosen;
}

// The first of these variables that is set and not empty.
std::string Variable(std::initializer_list<char const*> names)
{
    for (char const* name : names) {
        char const* value = std::getenv(name);
        // An empty variable counts as unset and the next name is tried: with http_proxy set to "",
        // all_proxy may still apply.
        if (value && *value)
            return value;
    }
    return {};
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // Folds only ASCII A to Z, byte by byte, so bytes above 0x7F pass unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return lower;
}

// Whether a no_proxy list names the host: "*", the host itself, or a domain it is in (with or
// without a leading dot), entries separated by commas and blanks.
bool NoProxyNames(std::string_view list, std::string_view host)
{
    std::string const name = Lower(host);
    std::size_t position = 0;
    while (position < list.size()) {
        // A comma or a blank ends an entry, so "a.com, b.com" yields an empty entry between the
        // two, which is skipped below.
        std::size_t end = list.find_first_of(", ", position);
        if (end == std::string_view::npos)
            end = list.size();
        std::string entry = Lower(list.substr(position, end - position));
        position = end + 1;
        if (entry.empty())
            continue;
        if (entry == "*")
            return true;
        if (entry.front() == '.')
            entry.erase(0, 1);
        // The suffix test needs a dot before the entry: with entry example.com, shop.example.com
        // matches but badexample.com does not.
        if (name == entry || (name.size() > entry.size() && name.ends_with("." + entry)))
            return true;
    }
    return false;
}

// The scheme's end and where the host begins, past any user:password@.
std::size_t HostStart(std::string_view proxy, std::size_t scheme_end)
{
    std::size_t const authority_end = proxy.find('/', scheme_end);
    // The @ counts only before the first '/' after the scheme; rfind takes the last one, so an @
    // inside the password stays in the user part.
    std::size_t const at = proxy.substr(0, authority_end).rfind('@');
    return at == std::string_view::npos || at < scheme_end ? scheme_end : at + 1;
}

// The host of an address: after its scheme and any user@, before its port and path.
std::string_view HostOf(std::string_view url)
{
    std::size_t const scheme_end = url.find("://");
    // Without "://" the host is searched for from the start of the address.
    std::size_t const start = HostStart(url, scheme_end == std::string_view::npos ? 0 : scheme_end + 3);
    std::string_view const host = url.substr(start, url.find_first_of("/?#", start) - start);
    // A bracketed IPv6 host keeps its colons, so [::1]:8080 yields ::1; otherwise everything from
    // the first colon, the port, is cut off.
    if (host.starts_with('['))
        return host.substr(1, host.find(']') - 1);
    return host.substr(0, host.find(':'));
}

}

void ChooseProxy(std::string proxy)
{
    std::lock_guard lock(ProxyMutex());
    Chosen() = std::move(proxy);
}

std::string ChosenProxy()
{
    std::lock_guard lock(ProxyMutex());
    return Chosen();
}

bool IsProxyAddress(std::string_view proxy)
{
    for (std::string_view scheme : ProxySchemes) {
        if (Lower(proxy.substr(0, scheme.size())) != scheme)
            continue;
        std::size_t const host = HostStart(proxy, scheme.size());
        std::string_view const rest = proxy.substr(host);
        return !rest.empty() && rest.front() != ':' && rest.front() != '/'
            && rest.find_first_of(" \t\r\n") == std::string_view::npos;
    }
    return false;
}

std::string ProxyFor(std::string_view url)
{
    // A chosen proxy is used even for a host that no_proxy names.
    if (std::string chosen = ChosenProxy(); !chosen.empty())
        return chosen;
    // An address without "://" is taken whole as its scheme, so unless it is exactly http or
    // https, only all_proxy can apply.
    std::string const scheme = Lower(url.substr(0, url.find("://")));
    // libcurl reads http_proxy only in lower case.
    std::string proxy = scheme == "https" ? Variable({"https_proxy", "HTTPS_PROXY"})
        : scheme == "http"                ? Variable({"http_proxy"})
                                          : std::string();
    if (proxy.empty())
        proxy = Variable({"all_proxy", "ALL_PROXY"});
    // no_proxy is read only once some proxy was found, and it clears that proxy for a listed host.
    if (proxy.empty() || NoProxyNames(Variable({"no_proxy", "NO_PROXY"}), HostOf(url)))
        return {};
    return proxy;
}

std::string ProxyShown(std::string_view proxy)
{
    std::size_t const scheme_end = proxy.find("://");
    if (scheme_end == std::string_view::npos)
        return std::string(proxy.substr(HostStart(proxy, 0)));
    std::size_t const host = HostStart(proxy, scheme_end + 3);
    return std::string(proxy.substr(0, scheme_end + 3)) + std::string(proxy.substr(host));
}

}
