// A forward HTTP proxy on 127.0.0.1 that counts what passes through it: each request (in the
// absolute form a client sends to a proxy) is kept and sent on to its host, and the host's
// reply comes back as it was. Optionally it asks for a user name and password.
#pragma once

#include "support/loopback_server.h"

#include <string>
#include <vector>

namespace velmora::testing {

class CountingProxy {
public:
    // With credentials ("user:password") a request without them is answered 407.
    explicit CountingProxy(std::string credentials = {});

    // "http://127.0.0.1:port"
    std::string Address() const;
    // The absolute addresses asked for, in the order they arrived.
    std::vector<std::string> Targets() const;

private:
    LoopbackServer m_server;
};

}
