#include "support/reply_endpoints.h"

#include <cstdlib>
#include <sstream>
#ifdef VELMORA_IN_PROCESS_REPLIES
#include "support/reply_server.h"
#endif

namespace velmora::testing {

ReplyEndpoints Replies()
{
    ReplyEndpoints endpoints;
    if (char const* given = std::getenv(ReplyServerVariable)) {
        std::istringstream(given) >> endpoints.base >> endpoints.closing_port >> endpoints.refusing_port;
        return endpoints;
    }
#ifdef VELMORA_IN_PROCESS_REPLIES
    // Made at the first use and kept for the rest of the test program.
    static ReplyServer* const server = new ReplyServer();
    endpoints = {server->Base(), server->ClosingPortNumber(), server->RefusingPortNumber()};
#endif
    return endpoints;
}

}
