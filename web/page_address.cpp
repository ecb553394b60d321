#include "web/page_address.h"

#include "text/letter_case.h"
#include "web/address_parts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace velmora {

namespace {

constexpr std::string_view HttpScheme = "http://";
constexpr std::string_view HttpsScheme = "https://";
constexpr std::string_view HttpPort = "80";
constexpr std::string_view HttpsPort = "443";
// Where the host and port of an address end.
constexpr std::string_view AuthorityEnds = "/?#\\";

struct HostAndPort {
    std::string host; // lower case
    std::string port; // as written; empty when none is
    std::string_view default_port; // the scheme's
    bool user_given {false}; // "user@" before the host
};

// The host and port of authority ("user@host:port"); none when there is no host.
std::optional<HostAndPort> SplitAuthority(std::string_view authority, std::string_view default_port)
{
    bool const user_given = authority.rfind('@') != std::string_view::npos;
    if (user_given)
        authority.remove_prefix(authority.rfind('@') + 1);
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        auto const close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':')
            port = authority.substr(close + 2);
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty())
        return std::nullopt;
    return HostAndPort {AsciiLowerCase(host), std::string(port), default_port, user_given};
}

std::optional<HostAndPort> HostOfAddress(std::string_view address)
{
    std::string_view default_port;
    if (StartsWithIgnoringCase(address, HttpScheme)) {
        address.remove_prefix(HttpScheme.size());
        default_port = HttpPort;
    } else if (StartsWithIgnoringCase(address, HttpsScheme)) {
        address.remove_prefix(HttpsScheme.size());
        default_port = HttpsPort;
    } else {
        return std::nullopt;
    }
    return SplitAuthority(address.substr(0, address.find_first_of(AuthorityEnds)), default_port);
}

// The host without its first label, when at least two labels remain; empty otherwise.
std::string_view DomainOf(std::string_view host)
{
    auto const first_dot = host.find('.');
    if (first_dot == std::string_view::npos)
        return {};
    std::string_view const domain = host.substr(first_dot + 1);
    return domain.find('.') == std::string_view::npos || domain.starts_with('.') ? std::string_view()
                                                                                 : domain;
}

// A port's number; none for a text that is not a port (empty, a sign, a letter, too large).
std::optional<int> PortNumber(std::string_view text)
{
    int number = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > HighestPort)
        return std::nullopt;
    return number;
}

// The address's port is the endpoint's: the one the endpoint names, or when it names none,
// the default of the address's own scheme (80 for http://, 443 for https://). A page cannot
// send a read to another service on a marketplace host.
bool UsesEndpointPort(HostAndPort const& address, HostAndPort const& endpoint)
{
    auto const port = PortNumber(address.port.empty() ? address.default_port : address.port);
    auto const allowed = PortNumber(endpoint.port.empty() ? address.default_port : endpoint.port);
    return port && allowed && *port == *allowed;
}

bool BelongsTo(HostAndPort const& address, HostAndPort const& endpoint)
{
    if (!UsesEndpointPort(address, endpoint))
        return false;
    if (address.host == endpoint.host)
        return true;
    if (IsIpAddress(address.host) || IsIpAddress(endpoint.host))
        return false;
    std::string_view const domain = DomainOf(endpoint.host);
    return !domain.empty() && (DomainOf(address.host) == domain);
}

}

bool IsWebAddress(std::string_view address)
{
    return HostOfAddress(address).has_value();
}

bool IsMarketplaceAddress(Endpoints const& endpoints, std::string_view address)
{
    auto const host = HostOfAddress(address);
    // A marketplace page has no user name, and the page reader would connect to the host the
    // user name names ("http://evil.test:x@rate.taobao.com/").
    if (!host || host->user_given)
        return false;
    std::array const marketplace_hosts = {&endpoints.ItemSearchHost, &endpoints.ShopSearchHost,
        &endpoints.RatingHost, &endpoints.ItemHost, &endpoints.HomeHost, &endpoints.LoginHost,
        &endpoints.ImageHost, &endpoints.StatusHost, &endpoints.MallHost};
    return std::any_of(marketplace_hosts.begin(), marketplace_hosts.end(), [&](Text const* endpoint) {
        auto const endpoint_host = SplitAuthority(*endpoint, HttpPort);
        return endpoint_host && BelongsTo(*host, *endpoint_host);
    });
}

}
