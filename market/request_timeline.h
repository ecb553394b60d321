// The market's request log as a timeline: one line per request, in arrival order, with its
// time since the first request, its host, the client port of its connection (requests on one
// kept-alive connection share it) and its request line. For watching how a client paces and
// spreads its requests.
#pragma once

#include "market/request_log.h"

#include <ostream>
#include <vector>

namespace velmora::market {

// Lines "+0.123 s<TAB>Status<TAB>51234<TAB>GET /online.aw?...".
void WriteRequestTimeline(std::vector<RecordedRequest> const& requests, std::ostream& out);

}
