// How many requests a run makes to one host at a time unless told otherwise.
#pragma once

namespace velmora {

// Lookups of one page go to one host at most this many at a time (as browsers do).
constexpr int DefaultConnectionsPerHost = 6;

}
