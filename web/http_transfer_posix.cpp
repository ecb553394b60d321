#include "web/http_transfer.h"

#include "web/cookie_jar.h"
#include "web/cookie_store.h"
#include "web/proxy_setting.h"
#include "web/transfer_multi.h"

#include <array>
#include <atomic>
#include <curl/curl.h>
#include <mutex>
#include <optional>
#include <string_view>

namespace velmora {
namespace {

// How many redirects a transfer follows before it gives up on the address.
constexpr long MaxRedirects = 10;
// libcurl reads at least this many bytes at a time, whatever chunk size is asked for.
constexpr std::size_t SmallestReadBuffer = 1024;

}

struct HttpTransfer::Engine {
    CURL* handle {nullptr};
    curl_slist* header_list {nullptr};
    std::string post_body;
    std::array<char, CURL_ERROR_SIZE> error_buffer {};
    std::atomic<std::chrono::steady_clock::time_point> last_activity {std::chrono::steady_clock::now()};
};

// The curl callbacks of HttpTransfer, with libcurl's own argument types.
struct TransferCallbacks {
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int OnRequestReady(void* self, char*, char*, int, int);
};

void EnsureCurlReady()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// Sets the transfer's proxy by its route and the program's proxy setting; the proxy it goes
// through, as a failure names it (empty: none). On the system's route the chosen proxy is
// given to libcurl, and without one libcurl reads the *_proxy variables itself.
std::string UseProxy(CURL* handle, HttpRequest const& request)
{
    switch (request.proxy_route) {
    case ProxyRoute::Direct:
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        return {};
    case ProxyRoute::System:
        if (std::string const chosen = ChosenProxy(); !chosen.empty())
            curl_easy_setopt(handle, CURLOPT_PROXY, chosen.c_str());
        return ProxyFor(request.url);
    case ProxyRoute::FromList: {
        std::string proxy = HttpProxyFromList(request.proxy_list);
        curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
        return proxy;
    }
    }
    return {};
}

}

HttpTransfer::HttpTransfer(HttpRequest const& request)
{
    EnsureCurlReady();
    m_engine = std::make_unique<Engine>();
    CURL* handle = curl_easy_init();
    if (!handle)
        return;
    m_engine->handle = handle;

    bool ok = curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, request.protocols.c_str()) == CURLE_OK;
    ok = ok
        && curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, request.redirect_protocols.c_str())
            == CURLE_OK;
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MaxRedirects);
    if (!request.user_agent.empty())
        curl_easy_setopt(handle, CURLOPT_USERAGENT, request.user_agent.c_str());

    curl_slist* headers = nullptr;
    for (auto const& line : request.header_lines) {
        curl_slist* longer = curl_slist_append(headers, line.c_str());
        if (!longer) {
            ok = false;
            break;
        }
        headers = longer;
    }
    m_engine->header_list = headers;
    if (headers)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);

    if (request.verb == HttpVerb::Post) {
        m_engine->post_body = request.body;
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_engine->post_body.data());
        curl_easy_setopt(
            handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_engine->post_body.size()));
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }

    m_proxy = UseProxy(handle, request);

    if (!request.user_name.empty())
        curl_easy_setopt(handle, CURLOPT_USERNAME, request.user_name.c_str());
    if (!request.password.empty())
        curl_easy_setopt(handle, CURLOPT_PASSWORD, request.password.c_str());
    if (!request.cookie_text.empty())
        curl_easy_setopt(handle, CURLOPT_COOKIE, request.cookie_text.c_str());
    if (request.cookies == CookieUse::SharedStore) {
        CookieStore::Shared().Jar().ShareWith(handle);
        // An empty file name turns the cookie engine on without reading any file.
        curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    }
    m_body_limit = request.body_limit;
    // A reply that announces a longer body is refused before its first byte.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_body_limit));
    if (request.connect_limit.count() > 0)
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_limit.count()));
    if (request.chunk_size > 0) {
        m_chunk_size = request.chunk_size;
        curl_easy_setopt(
            handle, CURLOPT_BUFFERSIZE, static_cast<long>(std::max(request.chunk_size, SmallestReadBuffer)));
    }

    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_engine->error_buffer.data());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &TransferCallbacks::OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &TransferCallbacks::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &TransferCallbacks::OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &TransferCallbacks::OnRequestReady);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(handle, CURLOPT_PRIVATE, this);
    m_ready = ok;
}

long HttpTransfer::Status() const
{
    long status = 0;
    if (m_engine->handle && curl_easy_getinfo(m_engine->handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        status = 0;
    return status;
}

HttpTransfer::~HttpTransfer()
{
    if (m_engine->handle)
        curl_easy_cleanup(m_engine->handle);
    curl_slist_free_all(m_engine->header_list);
}

std::chrono::steady_clock::time_point HttpTransfer::LastActivity() const
{
    return m_engine->last_activity.load();
}

void HttpTransfer::MarkActivity()
{
    m_engine->last_activity = std::chrono::steady_clock::now();
}

bool HttpTransfer::Begin(TransferMulti& multi)
{
    return multi.Handle() && m_engine->handle
        && curl_multi_add_handle(static_cast<CURLM*>(multi.Handle()), m_engine->handle) == CURLM_OK;
}

void HttpTransfer::Withdraw(TransferMulti& multi)
{
    if (multi.Handle() && m_engine->handle)
        curl_multi_remove_handle(static_cast<CURLM*>(multi.Handle()), m_engine->handle);
}

void HttpTransfer::Resume()
{
    curl_easy_pause(m_engine->handle, CURLPAUSE_CONT);
}

void HttpTransfer::Ended(int result)
{
    m_result = result;
    if (result == CURLE_OK) {
        m_end = TransferEnd::Completed;
        return;
    }
    m_end = IsStopped() ? TransferEnd::Stopped : TransferEnd::Failed;
    // The buffer holds the detailed message when libcurl wrote one.
    m_failure_text = m_engine->error_buffer.front() != '\0'
        ? m_engine->error_buffer.data()
        : curl_easy_strerror(static_cast<CURLcode>(result));
    if (!m_proxy.empty())
        m_failure_text = "through the proxy " + ProxyShown(m_proxy) + ": " + m_failure_text;
}

bool HttpTransfer::WasResetBeforeReply() const
{
    return m_end == TransferEnd::Failed && m_header_text.empty()
        && (m_result == CURLE_GOT_NOTHING || m_result == CURLE_RECV_ERROR || m_result == CURLE_SEND_ERROR);
}

std::size_t TransferCallbacks::OnBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    if (transfer.IsStopped())
        return 0;
    std::size_t bytes = size * count;
    if (transfer.m_chunk_size > 0 && transfer.m_bytes_since_between >= transfer.m_chunk_size) {
        transfer.m_paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    return transfer.TakeBody(std::string_view(data, bytes)) ? bytes : 0;
}

std::size_t TransferCallbacks::OnHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    if (transfer.IsStopped())
        return 0;
    std::string_view line(data, size * count);
    transfer.TakeHeaderLine(line);
    return line.size();
}

int TransferCallbacks::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<HttpTransfer*>(self)->IsStopped() ? 1 : 0;
}

int TransferCallbacks::OnRequestReady(void* self, char*, char*, int, int)
{
    // A connection is up and the request is about to go out: from here the idle clock counts.
    static_cast<HttpTransfer*>(self)->MarkActivity();
    return CURL_PREREQFUNC_OK;
}

}
