#include "support/counting_proxy.h"

#include <cstddef>

namespace velmora::testing {

namespace {

constexpr int ProxyAuthenticationRequired = 407;
constexpr int BadGateway = 502;
constexpr std::string_view HttpScheme = "http://";
// The proxy answers one request per connection and waits this long for it. The loopback
// server's own wait, none, leaves a new connection only the few milliseconds of one poll to
// send its request: a client slowed by a busy machine or the sanitizers then meets a
// connection closed without a reply. With one request per connection no connection is left
// idle, so the longer wait never delays the proxy's end.
constexpr time_t RequestWaitSeconds = 5;
constexpr std::size_t RequestsPerConnection = 1;

// Base64 of "user:password", as a Proxy-Authorization line carries it.
std::string Base64(std::string_view text)
{
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string coded;
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        unsigned const bits = (static_cast<unsigned char>(text[i]) << 16)
            | (static_cast<unsigned char>(text[i + 1]) << 8) | static_cast<unsigned char>(text[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            coded += Digits[(bits >> shift) & 0x3F];
    }
    std::size_t const rest = text.size() - i;
    if (rest > 0) {
        unsigned bits = static_cast<unsigned char>(text[i]) << 16;
        if (rest == 2)
            bits |= static_cast<unsigned char>(text[i + 1]) << 8;
        coded += Digits[(bits >> 18) & 0x3F];
        coded += Digits[(bits >> 12) & 0x3F];
        coded += rest == 2 ? Digits[(bits >> 6) & 0x3F] : '=';
        coded += '=';
    }
    return coded;
}

}

CountingProxy::CountingProxy(std::string credentials)
{
    m_server.Routes().set_keep_alive_timeout(RequestWaitSeconds);
    m_server.Routes().set_keep_alive_max_count(RequestsPerConnection);
    m_server.Routes().Get(
        ".*", [this, credentials](httplib::Request const& request, httplib::Response& response) {
            m_server.Remember(request);
            if (!credentials.empty()
                && request.get_header_value("Proxy-Authorization") != "Basic " + Base64(credentials)) {
                response.status = ProxyAuthenticationRequired;
                response.set_header("Proxy-Authenticate", "Basic realm=\"proxy\"");
                return;
            }
            std::string const& target = request.target;
            if (!target.starts_with(HttpScheme)) {
                response.status = BadGateway;
                return;
            }
            std::size_t const path = target.find('/', HttpScheme.size());
            httplib::Client host(target.substr(0, path));
            httplib::Headers headers;
            for (auto const& [name, value] : request.headers) {
                if (name != "Proxy-Authorization" && name != "Proxy-Connection" && name != "Host")
                    headers.emplace(name, value);
            }
            auto reply = host.Get(path == std::string::npos ? "/" : target.substr(path), headers);
            if (!reply) {
                response.status = BadGateway;
                return;
            }
            response.status = reply->status;
            for (auto const& [name, value] : reply->headers) {
                if (name != "Content-Length" && name != "Transfer-Encoding" && name != "Connection")
                    response.headers.emplace(name, value);
            }
            response.body = reply->body;
        });
    m_server.Start();
}

std::string CountingProxy::Address() const
{
    return m_server.Url("");
}

std::vector<std::string> CountingProxy::Targets() const
{
    std::vector<std::string> targets;
    for (auto const& request : m_server.Requests())
        targets.push_back(request.target);
    return targets;
}

}
