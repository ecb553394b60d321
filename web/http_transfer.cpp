#include "web/http_transfer.h"

#include "text/letter_case.h"
#include "web/transfer_multi.h"

namespace velmora {

std::unique_ptr<Transfer> MakeTransfer(HttpRequest const& request)
{
    return std::make_unique<HttpTransfer>(request);
}

void TransferStop::Stop()
{
    std::lock_guard lock(m_mutex);
    m_stopped.store(true, std::memory_order_release);
    if (m_multi)
        m_multi->Wakeup();
}

bool TransferStop::Attach(TransferMulti& multi)
{
    std::lock_guard lock(m_mutex);
    if (IsStopped())
        return false;
    m_multi = &multi;
    return true;
}

void TransferStop::Detach()
{
    std::lock_guard lock(m_mutex);
    m_multi = nullptr;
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

bool HttpTransfer::Start(TransferMulti& multi, TransferStop* stop)
{
    if (!m_ready)
        return false;
    m_stop = stop;
    MarkActivity();
    if (stop && !stop->Attach(multi)) {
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
            // Held bytes may be handed over inside this call; the new chunk counts from here.
            m_paused = false;
            Resume();
            continue;
        }
        multi.Poll(poll_slice);
    }
    return Finish(multi, *end);
}

bool HttpTransfer::TakeBody(std::string_view bytes)
{
    if (m_body.size() + bytes.size() > m_body_limit) {
        m_too_long = true;
        std::string().swap(m_body);
        return false;
    }
    m_body.append(bytes);
    m_bytes_since_between += bytes.size();
    MarkActivity();
    return true;
}

void HttpTransfer::TakeHeaderLine(std::string_view line)
{
    // Every reply, a redirect or an interim one included, starts with its status line; the
    // header text keeps the last reply's lines.
    if (StartsWithIgnoringCase(line, "HTTP/"))
        m_header_text.clear();
    m_header_text += line;
    if (StartsWithIgnoringCase(line, "Set-Cookie:"))
        m_saw_set_cookie = true;
    MarkActivity();
}

}
