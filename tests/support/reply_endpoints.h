// Where the tests of the transfer find the replies of reply_server.h: the server the Windows
// test run started (its addresses in the environment), or, on Debian, one made in-process.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::testing {

// The size of the bodies /long and /announced send.
constexpr std::size_t LongBodySize = 5000;

struct ReplyEndpoints {
    std::string base; // "http://127.0.0.1:port"
    int closing_port {0}; // closes every connection before a reply
    int refusing_port {0}; // refuses every connection
};

// The variable the Windows test run sets: "base closing-port refusing-port".
constexpr char const* ReplyServerVariable = "VELMORA_REPLY_SERVER";

// The endpoints; all empty when there is no server to use.
ReplyEndpoints Replies();

}
