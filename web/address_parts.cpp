#include "web/address_parts.h"

#include "text/decimal.h"
#include "text/letter_case.h"

namespace velmora {

AddressParts SplitAddress(std::string_view url)
{
    constexpr std::string_view Scheme = "http://";
    std::size_t host_start = 0;
    if (auto scheme = url.find(Scheme); scheme != std::string_view::npos)
        host_start = scheme + Scheme.size();
    // With no "/" after the host, host_with_port runs to the end and the path becomes "/".
    std::size_t host_end = url.find('/', host_start);
    std::string_view host_with_port
        = url.substr(host_start, host_end == std::string_view::npos ? host_end : host_end - host_start);

    AddressParts parts;
    std::size_t colon = host_with_port.find(':');
    parts.host = AsciiLowerCase(host_with_port.substr(0, colon));
    if (colon != std::string_view::npos) {
        std::string_view port_text = host_with_port.substr(colon + 1);
        bool numeric = !port_text.empty() && port_text.front() >= '0' && port_text.front() <= '9';
        // An empty port text, or one not starting with a digit, gives 0; without a colon the port
        // is not set here.
        parts.port = numeric ? ReadLeadingInteger(port_text) : 0;
    }
    parts.path = host_end == std::string_view::npos ? Text("/") : Text(url.substr(host_end));
    return parts;
}

bool IsIpAddress(std::string_view host)
{
    return host.starts_with('[') || host.find_first_not_of("0123456789.") == std::string_view::npos;
}

bool IsHostName(std::string_view host)
{
    // Lower case only, as SplitAddress gives the host.
    constexpr std::string_view LabelCharacters = "abcdefghijklmnopqrstuvwxyz0123456789-_";
    // One trailing dot is dropped, so "example.com." checks as "example.com"; "a..b" fails on its
    // empty label.
    if (host.ends_with('.'))
        host.remove_suffix(1);
    if (host.empty())
        return false;
    std::size_t label_start = 0;
    while (true) {
        std::size_t dot = host.find('.', label_start);
        std::string_view label
            = host.substr(label_start, dot == std::string_view::npos ? dot : dot - label_start);
        if (label.empty() || label.find_first_not_of(LabelCharacters) != std::string_view::npos)
            return false;
        if (dot == std::string_view::npos)
            return true;
        label_start = dot + 1;
    }
}

}
