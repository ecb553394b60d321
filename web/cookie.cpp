/*
 * Turns a Set-Cookie header's name and data into a Cookie for the address it came from, and
 * decides whether a stored cookie goes with a request, by RFC 6265's domain, path and secure
 * rules. Both use CookieAddressOf, which gives an empty host for anything but http or https. An
 * empty host yields no cookie and matches none.
 */
#include "web/cookie.h"

#include "text/decimal.h"
#include "text/letter_case.h"
#include "web/address_parts.h"
#include "web/http_date.h"
#include "web/public_suffix.h"

#include <algorithm>

namespace velmora {
namespace {

// A max-age beyond any clock: 400 years, longer than the clock reaches from now.
constexpr std::int64_t LongestMaxAge = 400LL * 366 * 24 * 60 * 60;

// Only spaces and tabs are trimmed; CR and LF are left for HoldsFieldBreak to reject.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool HoldsFieldBreak(std::string_view text)
{
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}

// RFC 6265's default path: the directory of the address's path.
std::string DefaultPath(std::string_view path)
{
    // For example "/a/b/c" gives "/a/b", while "/a" and an empty or relative path give "/".
    if (path.empty() || path.front() != '/')
        return "/";
    std::size_t last_slash = path.rfind('/');
    if (last_slash == 0)
        return "/";
    return std::string(path.substr(0, last_slash));
}

// Whether a cookie for domain may be set from host: the host itself or a domain it lies in.
bool DomainCovers(std::string_view domain, std::string_view host)
{
    if (domain == host)
        return true;
    if (IsIpAddress(host) || host.size() <= domain.size())
        return false;
    return host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

}

std::chrono::system_clock::time_point MomentAfterEpoch(std::int64_t seconds)
{
    using Clock = std::chrono::system_clock;
    // Clamped in whole seconds inside the clock's range, so a far Expires date or a large Max-Age
    // sum becomes the latest or earliest moment instead of overflowing.
    constexpr auto Latest
        = std::chrono::floor<std::chrono::seconds>(Clock::time_point::max().time_since_epoch());
    constexpr auto Earliest
        = std::chrono::ceil<std::chrono::seconds>(Clock::time_point::min().time_since_epoch());
    return Clock::time_point(std::clamp(std::chrono::seconds(seconds), Earliest, Latest));
}

CookieAddress CookieAddressOf(std::string_view url)
{
    std::size_t scheme_end = 0;
    if (url.size() >= 7 && EqualsIgnoringCase(url.substr(0, 7), "http://"))
        scheme_end = 7;
    else if (url.size() >= 8 && EqualsIgnoringCase(url.substr(0, 8), "https://"))
        scheme_end = 8;
    else
        return {};
    std::string_view rest = url.substr(scheme_end);
    std::size_t host_end = rest.find_first_of("/?#");
    std::string_view host_with_port = rest.substr(0, host_end);
    std::string_view host = host_with_port.substr(0, host_with_port.find(':'));
    std::string_view path;
    if (host_end != std::string_view::npos && rest[host_end] == '/') {
        path = rest.substr(host_end);
        path = path.substr(0, path.find_first_of("?#"));
    }
    return {AsciiLowerCase(host), std::string(path)};
}

bool CookieGoesTo(Cookie const& cookie, std::string_view url)
{
    CookieAddress const address = CookieAddressOf(url);
    if (address.host.empty())
        return false;
    bool const host_fits = cookie.include_subdomains ? DomainCovers(cookie.domain, address.host)
                                                     : cookie.domain == address.host;
    // Cookie path "/a" fits "/a" and "/a/b" but not "/ab"; "/a/" fits "/a/b". An address without a
    // path counts as "/".
    std::string_view const path = address.path.empty() ? std::string_view("/") : address.path;
    // RFC 6265's path match: the cookie's path is the request's or a directory above it.
    bool const path_fits = path.starts_with(cookie.path)
        && (path.size() == cookie.path.size() || cookie.path.ends_with('/')
            || path[cookie.path.size()] == '/');
    bool const scheme_fits = !cookie.secure || EqualsIgnoringCase(url.substr(0, 8), "https://");
    return host_fits && path_fits && scheme_fits;
}

std::optional<Cookie> CookieFromSetCookie(std::string_view url, std::string_view name, std::string_view data,
    std::chrono::system_clock::time_point now)
{
    CookieAddress address = CookieAddressOf(url);
    name = TrimBlanks(name);
    // The name is trimmed before the checks, but the data is checked whole, so a tab anywhere in
    // it rejects the cookie.
    if (address.host.empty() || name.empty() || HoldsFieldBreak(name) || HoldsFieldBreak(data))
        return std::nullopt;

    Cookie cookie;
    cookie.name = name;
    cookie.domain = address.host;
    cookie.path = DefaultPath(address.path);

    // The value ends at the first ";". Each later piece is an attribute, "key=value" or a bare
    // key, matched without case. Unknown attributes are skipped, and a repeated one counts as its
    // last occurrence.
    std::size_t value_end = data.find(';');
    cookie.value = TrimBlanks(data.substr(0, value_end));
    std::optional<std::chrono::system_clock::time_point> expires_at;
    std::optional<std::chrono::system_clock::time_point> max_age_end;
    while (value_end != std::string_view::npos) {
        std::size_t start = value_end + 1;
        value_end = data.find(';', start);
        std::string_view attribute
            = data.substr(start, value_end == std::string_view::npos ? value_end : value_end - start);
        std::size_t equals = attribute.find('=');
        std::string_view key = TrimBlanks(attribute.substr(0, equals));
        std::string_view value = equals == std::string_view::npos ? std::string_view()
                                                                  : TrimBlanks(attribute.substr(equals + 1));
        if (EqualsIgnoringCase(key, "expires")) {
            if (auto seconds = SecondsOfHttpDate(std::string(value)))
                expires_at = MomentAfterEpoch(*seconds);
        } else if (EqualsIgnoringCase(key, "max-age")) {
            // Zero or negative gives the epoch, an expiry already past. A positive age is capped
            // at LongestMaxAge before adding, so the sum cannot overflow, and is then clamped to
            // the clock.
            if (!value.empty() && (value.front() == '-' || (value.front() >= '0' && value.front() <= '9'))) {
                std::int64_t seconds = ReadLeadingInteger(value);
                auto const now_seconds
                    = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
                max_age_end = seconds <= 0 ? std::chrono::system_clock::time_point {}
                                           : MomentAfterEpoch(now_seconds + std::min(seconds, LongestMaxAge));
            }
        } else if (EqualsIgnoringCase(key, "domain")) {
            std::string domain = AsciiLowerCase(value);
            // "Domain=.Example.COM" becomes "example.com". An empty one is ignored; one that does
            // not cover the cookie's current domain rejects the cookie.
            if (domain.starts_with('.'))
                domain.erase(0, 1);
            if (domain.empty())
                continue;
            if (!DomainCovers(domain, cookie.domain))
                return std::nullopt;
            cookie.domain = domain;
        } else if (EqualsIgnoringCase(key, "path")) {
            // A path that does not start with "/" keeps the default.
            if (value.starts_with('/'))
                cookie.path = value;
        } else if (EqualsIgnoringCase(key, "secure")) {
            cookie.secure = true;
        } else if (EqualsIgnoringCase(key, "httponly")) {
            cookie.http_only = true;
        }
    }
    // A cookie for a public suffix would go to every site under it.
    if (IsPublicSuffix(cookie.domain))
        return std::nullopt;
    // Max-Age wins over Expires; with neither, the cookie has no expiry.
    cookie.expires = max_age_end ? max_age_end : expires_at;
    return cookie;
}

}
