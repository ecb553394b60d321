// The replies every platform's transfer is held to: statuses, a redirect that sets cookies,
// silence, a body longer than the limit, busy replies with Retry-After, and a server that closes
// before it answers. On Debian the tests serve them in-process; the Windows tests, run under
// wine, read them from this server run as a Debian program (velmora_reply_server).
#pragma once

#include "support/loopback_server.h"
#include "support/reply_endpoints.h"

#include <string>

namespace velmora::testing {

class ReplyServer {
public:
    ReplyServer();

    // "http://127.0.0.1:port", the routes' base.
    std::string Base() const { return m_server.Url(""); }
    int ClosingPortNumber() const { return m_closing.Port(); }
    int RefusingPortNumber() const { return m_refusing.Port(); }

private:
    LoopbackServer m_server;
    ClosingPort m_closing;
    RefusingPort m_refusing;
};

}
