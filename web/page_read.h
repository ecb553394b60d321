// What a page read gives back: the body, the status of the reply and, when no page came of
// it, why. Callers that only want the page take the body, which is empty (or holds what
// arrived) when the read failed.
#pragma once

#include "text/gbk.h"

#include <optional>
#include <string>

namespace velmora {

struct PageRead {
    std::string body;
    long status {0}; // of the last reply, redirects followed; 0 when no reply arrived
    Text header_text; // the last reply's raw header lines, each ended by CR LF; empty without one
    // Why the read gave no page: no connection, a broken or reset connection, a time-out, a
    // cut-off, a page over the size limit, or an error status ("HTTP 503"). None when a
    // reply with a status below 400 arrived whole.
    std::optional<std::string> failure;

    bool Failed() const { return failure.has_value(); }
};

}
