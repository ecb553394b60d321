#include "web/http_transfer.h"

#include "text/letter_case.h"
#include "web/cookie_header.h"
#include "web/cookie_store.h"
#include "web/proxy_setting.h"
#include "web/request_headers.h"
#include "web/transfer_failure_win.h"
#include "web/transfer_multi.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <system_error>
#include <thread>
// windows.h first, in a block of its own: the others build on its types.
#include <windows.h>

#include <wincrypt.h>
#include <winhttp.h>

namespace velmora {
namespace {

// How many redirects a transfer follows before it gives up on the address (as on Debian).
constexpr int MaxRedirects = 10;
// libcurl's own connect limit, used when the request sets none.
constexpr DWORD DefaultConnectMilliseconds = 300'000;
// WinHTTP's time limits: 0 waits without end (the caller's between-step keeps the clock).
constexpr int NoTimeLimit = 0;
// The most one read takes at a time.
constexpr std::size_t ReadBufferSize = 16 * 1024;
constexpr int DefaultHttpsPort = 443;

// A text of bytes as UTF-16, byte by byte: addresses and header lines are ASCII here (an
// address is escaped for the request line first), and other bytes stay as Latin-1 does.
std::wstring Widen(std::string_view text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (char character : text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(character));
    return wide;
}

// The inverse of Widen: header text as WinHTTP hands it back, one byte a character.
std::string Narrow(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t character : text)
        bytes += static_cast<char>(character & 0xFF);
    return bytes;
}

// A WinHTTP handle closed at the end of its scope.
class Handle {
public:
    explicit Handle(HINTERNET handle = nullptr)
        : m_handle(handle)
    {
    }
    ~Handle()
    {
        if (m_handle)
            WinHttpCloseHandle(m_handle);
    }
    Handle(Handle const&) = delete;
    Handle& operator=(Handle const&) = delete;
    HINTERNET Get() const { return m_handle; }

private:
    HINTERNET m_handle;
};

struct Address {
    std::string scheme; // lower case
    std::string host;
    int port {0};
    std::string path; // with the query
};

std::optional<Address> SplitUrl(std::string const& url)
{
    std::wstring const wide = Widen(url);
    URL_COMPONENTS parts {};
    parts.dwStructSize = sizeof(parts);
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts))
        return std::nullopt;
    Address address;
    address.scheme = AsciiLowerCase(Narrow({parts.lpszScheme, parts.dwSchemeLength}));
    address.host = Narrow({parts.lpszHostName, parts.dwHostNameLength});
    address.port = parts.nPort;
    address.path = Narrow({parts.lpszUrlPath, parts.dwUrlPathLength})
        + Narrow({parts.lpszExtraInfo, parts.dwExtraInfoLength});
    if (address.path.empty())
        address.path = "/";
    if (address.host.empty())
        return std::nullopt;
    return address;
}

// The scheme of an address, lower case; empty when it has none.
std::string SchemeOf(std::string_view url)
{
    std::size_t const colon = url.find("://");
    return colon == std::string_view::npos ? std::string() : AsciiLowerCase(url.substr(0, colon));
}

// Whether scheme is one of a comma-separated list ("http,https").
bool Allows(std::string_view schemes, std::string_view scheme)
{
    std::size_t position = 0;
    while (position <= schemes.size()) {
        std::size_t end = schemes.find(',', position);
        if (end == std::string_view::npos)
            end = schemes.size();
        if (EqualsIgnoringCase(schemes.substr(position, end - position), scheme))
            return true;
        position = end + 1;
    }
    return false;
}

// Where a Location header leads from url.
std::string Resolve(Address const& from, std::string const& location)
{
    if (!SchemeOf(location).empty())
        return location;
    if (location.starts_with("//"))
        return from.scheme + ":" + location;
    std::string const origin = from.scheme + "://" + from.host + ":" + std::to_string(from.port);
    if (location.starts_with('/'))
        return origin + location;
    std::string directory = from.path.substr(0, from.path.find('?'));
    directory.erase(directory.rfind('/') + 1);
    return origin + directory + location;
}

std::string Base64(std::string_view bytes)
{
    DWORD size = 0;
    auto const* data = reinterpret_cast<BYTE const*>(bytes.data());
    DWORD const flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    if (!CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, nullptr, &size))
        return {};
    std::string text(size, '\0');
    if (!CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, text.data(), &size))
        return {};
    text.resize(size);
    return text;
}

// A proxy address ("http://user:password@host:port") in the parts WinHTTP takes.
struct ProxyParts {
    std::string scheme;
    std::string host_port;
    std::string login; // "user:password"; empty: none
};

ProxyParts SplitProxy(std::string_view proxy)
{
    ProxyParts parts;
    parts.scheme = SchemeOf(proxy);
    if (!parts.scheme.empty())
        proxy.remove_prefix(parts.scheme.size() + std::string_view("://").size());
    else
        parts.scheme = "http";
    if (std::size_t const at = proxy.rfind('@'); at != std::string_view::npos) {
        parts.login = proxy.substr(0, at);
        proxy.remove_prefix(at + 1);
    }
    parts.host_port = std::string(proxy.substr(0, proxy.find('/')));
    return parts;
}

// The host and port a proxy's failure names.
void ProxyEndpoint(ProxyParts const& proxy, FaultDetails& details)
{
    std::size_t const colon = proxy.host_port.rfind(':');
    details.host = proxy.host_port.substr(0, colon);
    constexpr int DefaultProxyPort = 1080;
    details.port
        = colon == std::string::npos ? DefaultProxyPort : std::atoi(proxy.host_port.c_str() + colon + 1);
}

// The proxy a request to url goes through by its route; empty: none.
std::string ProxyOf(HttpRequest const& request, std::string_view url)
{
    switch (request.proxy_route) {
    case ProxyRoute::Direct:
        return {};
    case ProxyRoute::System:
        return ProxyFor(url);
    case ProxyRoute::FromList:
        return HttpProxyFromList(request.proxy_list);
    }
    return {};
}

// The header lines of one request: libcurl's defaults, those of the request ("Name:" alone
// removes one), the login, and the cookies.
std::string RequestHeaders(
    HttpRequest const& request, std::string const& url, bool post, ProxyParts const* proxy)
{
    // The connection ends with its transfer (a session serves one request), so the server
    // closes it after its reply rather than hold a worker for a request that never comes.
    std::vector<std::string> lines {"Accept: */*", "Connection: close"};
    if (post)
        lines.emplace_back("Content-Type: application/x-www-form-urlencoded");
    auto name_of = [](std::string_view line) { return line.substr(0, line.find(':') + 1); };
    for (auto const& line : request.header_lines) {
        std::string_view const name = name_of(line);
        std::erase_if(
            lines, [&](std::string const& kept) { return EqualsIgnoringCase(name_of(kept), name); });
        if (line.size() > name.size())
            lines.push_back(line);
    }
    if (!request.user_name.empty())
        lines.push_back("Authorization: Basic " + Base64(request.user_name + ":" + request.password));
    if (proxy && !proxy->login.empty())
        lines.push_back("Proxy-Authorization: Basic " + Base64(proxy->login));
    std::string cookies = request.cookies == CookieUse::SharedStore
        ? CookieHeaderValue(CookieStore::Shared().List(), url, request.cookie_text)
        : request.cookie_text;
    if (!cookies.empty())
        lines.push_back("Cookie: " + cookies);
    std::string text;
    for (auto const& line : lines)
        text += line + "\r\n";
    return text;
}

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A redirect that turns a POST into a GET, as libcurl does by default.
bool DropsPost(long status)
{
    return status == 301 || status == 302 || status == 303;
}

std::optional<std::wstring> QueryText(HINTERNET request, DWORD what)
{
    DWORD size = 0;
    WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
        return std::nullopt;
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(
            request, what, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    text.resize(size / sizeof(wchar_t));
    return text;
}

}

// What a transfer and the thread that runs its request share. The thread holds it too, so
// that a transfer taken out half-way can leave its thread to end by itself, unheard.
struct Exchange {
    std::mutex mutex;
    std::condition_variable resumed;
    TransferMulti* multi {nullptr}; // told of every move; none once the transfer is taken out
    HINTERNET request {nullptr}; // the request under way; whoever closes it first clears it
    bool abandoned {false};
    std::string arrived; // body bytes not yet taken over
    std::size_t received {0};
    std::size_t since_between {0};
    bool paused {false};
    std::string header_text;
    long status {0};
    bool saw_set_cookie {false};
    bool too_long {false};
    std::optional<TransferFault> outcome;
    std::string failure;
    std::atomic<std::chrono::steady_clock::time_point> last_activity {std::chrono::steady_clock::now()};

    // With the mutex held.
    void Wake()
    {
        if (multi)
            multi->Wakeup();
    }

    // Closes the request under way, once, from either side; with the mutex held.
    void CloseRequest()
    {
        if (request)
            WinHttpCloseHandle(request);
        request = nullptr;
    }
};

namespace {

// The request of a transfer, run to its end on its own thread with WinHTTP's waiting calls.
class RequestRun {
public:
    RequestRun(std::shared_ptr<Exchange> exchange, HttpRequest request)
        : m_exchange(std::move(exchange))
        , m_request(std::move(request))
    {
    }

    void operator()()
    {
        TransferFault const fault = Run();
        std::lock_guard lock(m_exchange->mutex);
        m_exchange->CloseRequest();
        m_exchange->outcome = fault;
        if (fault != TransferFault::None)
            m_exchange->failure = FaultText(fault, m_details);
        m_exchange->Wake();
    }

private:
    TransferFault Run()
    {
        std::string url = m_request.url;
        bool post = m_request.verb == HttpVerb::Post;
        std::string_view allowed = m_request.protocols;
        for (int redirects = 0;; ++redirects) {
            m_details.scheme = SchemeOf(url);
            if (!Allows(allowed, m_details.scheme))
                return TransferFault::UnsupportedProtocol;
            auto const address = SplitUrl(url);
            if (!address)
                return TransferFault::BadAddress;
            std::optional<long> const status = SendAndReceive(*address, url, post);
            if (!status)
                return m_fault;
            if (!IsRedirect(*status) || m_location.empty())
                return ReadBody();
            if (redirects == MaxRedirects)
                return TransferFault::TooManyRedirects;
            url = Resolve(*address, m_location);
            post = post && !DropsPost(*status);
            allowed = m_request.redirect_protocols;
            std::lock_guard lock(m_exchange->mutex);
            m_exchange->CloseRequest();
        }
    }

    TransferFault Fail(DWORD error)
    {
        m_details.error = error;
        m_fault = FaultOfError(error, m_resolving_proxy, m_got_reply_bytes);
        return m_fault;
    }

    bool Abandoned()
    {
        std::lock_guard lock(m_exchange->mutex);
        return m_exchange->abandoned;
    }

    // Sends one request and reads its reply's header lines; its status, or none when it failed.
    std::optional<long> SendAndReceive(Address const& address, std::string const& url, bool post)
    {
        m_details.host = address.host;
        m_details.port = address.port;
        m_location.clear();
        m_got_reply_bytes = false;
        std::string const proxy_address = ProxyOf(m_request, url);
        std::optional<ProxyParts> proxy;
        if (!proxy_address.empty()) {
            proxy = SplitProxy(proxy_address);
            if (proxy->scheme != "http") {
                m_details.scheme = proxy->scheme;
                m_fault = TransferFault::UnsupportedProtocol;
                return std::nullopt;
            }
            ProxyEndpoint(*proxy, m_details);
        }
        m_resolving_proxy = proxy.has_value();
        auto const started = std::chrono::steady_clock::now();
        auto fail = [&](DWORD error) -> std::optional<long> {
            m_details.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started)
                                         .count();
            Fail(error);
            return std::nullopt;
        };

        // A session of its own for each request: the proxy is the session's.
        std::wstring const agent = Widen(m_request.user_agent);
        std::wstring const proxy_name = proxy ? Widen(proxy->host_port) : std::wstring();
        m_connection.reset();
        m_session = std::make_unique<Handle>(WinHttpOpen(agent.empty() ? nullptr : agent.c_str(),
            proxy ? WINHTTP_ACCESS_TYPE_NAMED_PROXY : WINHTTP_ACCESS_TYPE_NO_PROXY,
            proxy ? proxy_name.c_str() : WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
        if (!m_session->Get())
            return fail(GetLastError());
        std::wstring const host = Widen(address.host);
        m_connection = std::make_unique<Handle>(
            WinHttpConnect(m_session->Get(), host.c_str(), static_cast<INTERNET_PORT>(address.port), 0));
        if (!m_connection->Get())
            return fail(GetLastError());
        std::wstring const path = Widen(address.path);
        DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;
        if (address.scheme == "https")
            flags |= WINHTTP_FLAG_SECURE;
        HINTERNET const request = WinHttpOpenRequest(m_connection->Get(), post ? L"POST" : L"GET",
            path.c_str(), nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
        if (!request)
            return fail(GetLastError());
        {
            std::lock_guard lock(m_exchange->mutex);
            m_exchange->request = request;
            if (m_exchange->abandoned)
                m_exchange->CloseRequest();
        }
        // Redirects are followed here, so that every reply's cookies are stored; cookies and
        // logins go as header lines, as libcurl sends them. A session serves one transfer, so
        // a connection kept open after it would only hold one of the server's workers idle.
        DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION
            | WINHTTP_DISABLE_KEEP_ALIVE;
        WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof(features));
        int const connect_limit = m_request.connect_limit.count() > 0
            ? static_cast<int>(m_request.connect_limit.count())
            : static_cast<int>(DefaultConnectMilliseconds);
        WinHttpSetTimeouts(request, NoTimeLimit, connect_limit, NoTimeLimit, NoTimeLimit);
        std::wstring const headers = Widen(RequestHeaders(m_request, url, post, proxy ? &*proxy : nullptr));
        std::string const& body = m_request.body;
        DWORD const body_size = post ? static_cast<DWORD>(body.size()) : 0;
        void* const body_data
            = post && !body.empty() ? const_cast<char*>(body.data()) : WINHTTP_NO_REQUEST_DATA;
        m_exchange->last_activity = std::chrono::steady_clock::now();
        if (!WinHttpSendRequest(
                request, headers.c_str(), static_cast<DWORD>(-1L), body_data, body_size, body_size, 0))
            return fail(GetLastError());
        m_resolving_proxy = false;
        if (!WinHttpReceiveResponse(request, nullptr))
            return fail(GetLastError());
        m_got_reply_bytes = true;

        DWORD status = 0;
        DWORD size = sizeof(status);
        WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        std::string header_text = Narrow(QueryText(request, WINHTTP_QUERY_RAW_HEADERS_CRLF).value_or(L""));
        // The header text ends with the empty line, as libcurl hands it over.
        while (header_text.ends_with("\r\n"))
            header_text.resize(header_text.size() - 2);
        header_text += "\r\n\r\n";
        if (auto location = QueryText(request, WINHTTP_QUERY_LOCATION))
            m_location = Narrow(*location);
        if (m_request.cookies == CookieUse::SharedStore)
            StoreReplyCookies(header_text, url);
        {
            std::lock_guard lock(m_exchange->mutex);
            m_exchange->status = static_cast<long>(status);
            m_exchange->header_text = std::move(header_text);
            m_exchange->saw_set_cookie
                = m_exchange->saw_set_cookie || HasHeaderLine(m_exchange->header_text, "Set-Cookie");
            m_exchange->last_activity = std::chrono::steady_clock::now();
            m_exchange->Wake();
        }
        if (auto length = QueryText(request, WINHTTP_QUERY_CONTENT_LENGTH)) {
            // A reply that announces a longer body is refused before its first byte.
            std::string const digits = Narrow(*length);
            unsigned long long announced = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), announced);
            if (announced > m_request.body_limit && !IsRedirect(status)) {
                m_fault = TransferFault::FileTooLarge;
                return std::nullopt;
            }
        }
        return static_cast<long>(status);
    }

    // Reads the body of the last reply, handed over as it arrives.
    TransferFault ReadBody()
    {
        std::string buffer;
        for (;;) {
            HINTERNET request = nullptr;
            std::size_t most = ReadBufferSize;
            {
                std::unique_lock lock(m_exchange->mutex);
                if (m_request.chunk_size > 0) {
                    // A whole chunk handed over: the transfer waits for the caller's step.
                    if (m_exchange->since_between >= m_request.chunk_size) {
                        m_exchange->paused = true;
                        m_exchange->Wake();
                        m_exchange->resumed.wait(
                            lock, [&] { return !m_exchange->paused || m_exchange->abandoned; });
                    }
                    most = std::min(most, m_request.chunk_size - m_exchange->since_between);
                }
                if (m_exchange->abandoned)
                    return TransferFault::None;
                request = m_exchange->request;
            }
            DWORD available = 0;
            if (!WinHttpQueryDataAvailable(request, &available))
                return Fail(GetLastError());
            if (available == 0)
                return TransferFault::None;
            buffer.resize(std::min<std::size_t>(most, available));
            DWORD got = 0;
            if (!WinHttpReadData(request, buffer.data(), static_cast<DWORD>(buffer.size()), &got))
                return Fail(GetLastError());
            if (got == 0)
                return TransferFault::None;
            std::lock_guard lock(m_exchange->mutex);
            m_exchange->received += got;
            if (m_exchange->received > m_request.body_limit) {
                m_exchange->too_long = true;
                std::string().swap(m_exchange->arrived);
                return TransferFault::Other;
            }
            m_exchange->arrived.append(buffer.data(), got);
            m_exchange->since_between += got;
            m_exchange->last_activity = std::chrono::steady_clock::now();
            m_exchange->Wake();
        }
    }

    std::shared_ptr<Exchange> const m_exchange;
    HttpRequest const m_request;
    // Closed after the request (by operator()), the connection before the session.
    std::unique_ptr<Handle> m_session;
    std::unique_ptr<Handle> m_connection;
    FaultDetails m_details;
    TransferFault m_fault {TransferFault::None};
    std::string m_location;
    bool m_resolving_proxy {false};
    bool m_got_reply_bytes {false};
};

}

struct HttpTransfer::Engine {
    HttpRequest request;
    std::shared_ptr<Exchange> exchange {std::make_shared<Exchange>()};
    long status {0};
};

HttpTransfer::HttpTransfer(HttpRequest const& request)
    : m_engine(std::make_unique<Engine>(Engine {.request = request}))
{
    m_body_limit = request.body_limit;
    m_chunk_size = request.chunk_size;
    m_proxy = ProxyOf(request, request.url);
    m_ready = true;
}

HttpTransfer::~HttpTransfer()
{
    std::lock_guard lock(m_engine->exchange->mutex);
    m_engine->exchange->abandoned = true;
    m_engine->exchange->multi = nullptr;
    m_engine->exchange->CloseRequest();
    m_engine->exchange->resumed.notify_all();
}

long HttpTransfer::Status() const
{
    return m_engine->status;
}

std::chrono::steady_clock::time_point HttpTransfer::LastActivity() const
{
    return m_engine->exchange->last_activity.load();
}

void HttpTransfer::MarkActivity()
{
    m_engine->exchange->last_activity = std::chrono::steady_clock::now();
}

bool HttpTransfer::Begin(TransferMulti& multi)
{
    Exchange& exchange = *m_engine->exchange;
    {
        std::lock_guard lock(exchange.mutex);
        exchange.multi = &multi;
    }
    try {
        std::thread(RequestRun(m_engine->exchange, m_engine->request)).detach();
    } catch (std::system_error const&) {
        std::lock_guard lock(exchange.mutex);
        exchange.multi = nullptr;
        return false;
    }
    return true;
}

void HttpTransfer::Withdraw(TransferMulti&)
{
    Exchange& exchange = *m_engine->exchange;
    std::lock_guard lock(exchange.mutex);
    exchange.multi = nullptr;
    if (!exchange.outcome) {
        // Taken out half-way: the thread's waiting call fails and it ends by itself.
        exchange.abandoned = true;
        exchange.CloseRequest();
        exchange.resumed.notify_all();
    }
}

std::optional<int> HttpTransfer::Collect()
{
    Exchange& exchange = *m_engine->exchange;
    std::lock_guard lock(exchange.mutex);
    if (!exchange.arrived.empty()) {
        TakeBody(exchange.arrived);
        exchange.arrived.clear();
    }
    m_header_text = exchange.header_text;
    m_saw_set_cookie = exchange.saw_set_cookie;
    m_engine->status = exchange.status;
    m_too_long = m_too_long || exchange.too_long;
    m_paused = exchange.paused;
    if (!exchange.outcome)
        return std::nullopt;
    m_failure_text = exchange.failure;
    return static_cast<int>(*exchange.outcome);
}

void HttpTransfer::Resume()
{
    Exchange& exchange = *m_engine->exchange;
    std::lock_guard lock(exchange.mutex);
    exchange.since_between = 0;
    exchange.paused = false;
    exchange.resumed.notify_all();
}

void HttpTransfer::Ended(int result)
{
    m_result = result;
    if (static_cast<TransferFault>(result) == TransferFault::None) {
        m_end = TransferEnd::Completed;
        m_failure_text.clear();
        return;
    }
    m_end = IsStopped() ? TransferEnd::Stopped : TransferEnd::Failed;
    if (!m_proxy.empty())
        m_failure_text = "through the proxy " + ProxyShown(m_proxy) + ": " + m_failure_text;
}

bool HttpTransfer::WasResetBeforeReply() const
{
    auto const fault = static_cast<TransferFault>(m_result);
    return m_end == TransferEnd::Failed && m_header_text.empty()
        && (fault == TransferFault::EmptyReply || fault == TransferFault::RecvFailure
            || fault == TransferFault::SendFailure);
}

}
