#include "web/http_transfer.h"

#include "text/letter_case.h"
#include "web/cookie_store.h"
#include "web/proxy_setting.h"
#include "web/transfer_multi.h"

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

CURL* Curl(void* handle)
{
    return static_cast<CURL*>(handle);
}

static_assert(HttpTransfer::ErrorBufferSize == CURL_ERROR_SIZE);

}

// The curl callbacks of HttpTransfer, with libcurl's own argument types.
struct TransferCallbacks {
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int OnRequestReady(void* self, char*, char*, int, int);
};

std::unique_ptr<Transfer> MakeTransfer(HttpRequest const& request)
{
    return std::make_unique<HttpTransfer>(request);
}

void EnsureCurlReady()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void TransferStop::Stop()
{
    std::lock_guard lock(m_mutex);
    m_stopped.store(true, std::memory_order_release);
    if (m_multi_handle)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi_handle));
}

bool TransferStop::Attach(void* multi_handle)
{
    std::lock_guard lock(m_mutex);
    if (IsStopped())
        return false;
    m_multi_handle = multi_handle;
    return true;
}

void TransferStop::Detach()
{
    std::lock_guard lock(m_mutex);
    m_multi_handle = nullptr;
}

std::string HttpProxyFromList(std::string_view proxy_list)
{
    std::string any_scheme;
    std::size_t position = 0;
    while (position < proxy_list.size()) {
        std::size_t end = proxy_list.find_first_of(" ;", position);
        if (end == std::string_view::npos)
            end = proxy_list.size();
        std::string_view entry = proxy_list.substr(position, end - position);
        position = end + 1;
        if (entry.empty())
            continue;
        std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            if (any_scheme.empty())
                any_scheme = entry;
            continue;
        }
        if (StartsWithIgnoringCase(entry, "http=") && equals == 4)
            return std::string(entry.substr(equals + 1));
    }
    return any_scheme;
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
    CURL* handle = curl_easy_init();
    if (!handle)
        return;
    m_handle = handle;
    m_last_activity = std::chrono::steady_clock::now();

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
    m_header_list = headers;
    if (headers)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);

    if (request.verb == HttpVerb::Post) {
        m_post_body = request.body;
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_post_body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_post_body.size()));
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
        CookieStore::Shared().ShareWith(handle);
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

    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_error_buffer.data());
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
    if (m_handle && curl_easy_getinfo(Curl(m_handle), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        status = 0;
    return status;
}

HttpTransfer::~HttpTransfer()
{
    if (m_handle)
        curl_easy_cleanup(Curl(m_handle));
    curl_slist_free_all(static_cast<curl_slist*>(m_header_list));
}

bool HttpTransfer::Start(TransferMulti& multi, TransferStop* stop)
{
    if (!m_ready)
        return false;
    m_stop = stop;
    m_last_activity = std::chrono::steady_clock::now();
    if (stop && !stop->Attach(multi.Handle())) {
        m_end = TransferEnd::Stopped;
        return true;
    }
    if (!multi.Add(*this)) {
        if (stop)
            stop->Detach();
        m_stop = nullptr;
        return false;
    }
    return true;
}

std::optional<TransferEnd> HttpTransfer::End() const
{
    if (!m_end && IsStopped())
        return TransferEnd::Stopped;
    return m_end;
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
    m_failure_text = m_error_buffer.front() != '\0' ? m_error_buffer.data()
                                                    : curl_easy_strerror(static_cast<CURLcode>(result));
    if (!m_proxy.empty())
        m_failure_text = "through the proxy " + ProxyShown(m_proxy) + ": " + m_failure_text;
}

TransferEnd HttpTransfer::Finish(TransferMulti& multi, TransferEnd end)
{
    if (m_stop)
        m_stop->Detach();
    multi.Remove(*this);
    m_stop = nullptr;
    if (end == TransferEnd::Failed && m_failure_text.empty())
        m_failure_text = "the transfer could not be driven";
    if (m_too_long) {
        // Too long a page is no page: nothing of it is kept.
        std::string().swap(m_body);
        m_failure_text = "the page is longer than " + std::to_string(m_body_limit) + " bytes";
        return TransferEnd::Failed;
    }
    return end;
}

bool HttpTransfer::WasResetBeforeReply() const
{
    return m_end == TransferEnd::Failed && m_header_text.empty()
        && (m_result == CURLE_GOT_NOTHING || m_result == CURLE_RECV_ERROR || m_result == CURLE_SEND_ERROR);
}

TransferEnd HttpTransfer::Run(
    std::chrono::milliseconds poll_slice, std::function<bool()> const& between, TransferStop* stop)
{
    TransferMulti& multi = TransferMulti::ForThisThread();
    if (!Start(multi, stop))
        return TransferEnd::Failed;
    std::optional<TransferEnd> end = End();
    while (!end) {
        if (!multi.Perform()) {
            end = TransferEnd::Failed;
            break;
        }
        if ((end = End()))
            break;
        if (between && !between()) {
            end = TransferEnd::CutShort;
            break;
        }
        // A read started by the between-step on this thread may have driven this transfer
        // to its end.
        if ((end = End()))
            break;
        m_bytes_since_between = 0;
        if (m_paused) {
            // Held bytes may be handed to OnBody inside this call; the new chunk counts from here.
            m_paused = false;
            curl_easy_pause(Curl(m_handle), CURLPAUSE_CONT);
            continue;
        }
        multi.Poll(poll_slice);
    }
    return Finish(multi, *end);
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
    if (transfer.m_body.size() + bytes > transfer.m_body_limit) {
        transfer.m_too_long = true;
        std::string().swap(transfer.m_body);
        return 0;
    }
    transfer.m_body.append(data, bytes);
    transfer.m_bytes_since_between += bytes;
    transfer.m_last_activity = std::chrono::steady_clock::now();
    return bytes;
}

std::size_t TransferCallbacks::OnHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    if (transfer.IsStopped())
        return 0;
    std::string_view line(data, size * count);
    // Every reply, a redirect or an interim one included, starts with its status line; the
    // header text keeps the last reply's lines.
    if (StartsWithIgnoringCase(line, "HTTP/"))
        transfer.m_header_text.clear();
    transfer.m_header_text += line;
    if (StartsWithIgnoringCase(line, "Set-Cookie:"))
        transfer.m_saw_set_cookie = true;
    transfer.m_last_activity = std::chrono::steady_clock::now();
    return line.size();
}

int TransferCallbacks::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<HttpTransfer*>(self)->IsStopped() ? 1 : 0;
}

int TransferCallbacks::OnRequestReady(void* self, char*, char*, int, int)
{
    // A connection is up and the request is about to go out: from here the idle clock counts.
    static_cast<HttpTransfer*>(self)->m_last_activity = std::chrono::steady_clock::now();
    return CURL_PREREQFUNC_OK;
}

}
