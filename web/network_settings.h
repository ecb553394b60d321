// The network settings a front end keeps for its runs (the window's network settings dialog,
// velmora-cli's options): the proxy, how many requests go to one host at once, how many a
// second, how long one read may take and how long a run may wait for busy hosts in all. Each
// number has the range it may take, so that both front ends check a value alike.
#pragma once

#include "text/gbk.h"
#include "web/busy_retry.h"
#include "web/connections_per_host.h"
#include "web/network_client.h"

#include <optional>
#include <string_view>

namespace velmora {

struct NetworkSettings {
    int connections_per_host {DefaultConnectionsPerHost};
    // The proxy every request goes through, as a URL; empty: the *_proxy variables decide.
    Text proxy;
    int requests_per_second {0}; // 0: the pace is learnt from each host's busy replies
    int read_time_limit_seconds {static_cast<int>(DefaultReadTimeLimit.count())};
    int wait_budget_seconds {static_cast<int>(DefaultWaitBudget.count())};

    friend bool operator==(NetworkSettings const&, NetworkSettings const&) = default;
};

struct WholeNumberRange {
    int lowest;
    int highest;
};

// A day: no single read, nor all the waits of a run, is meant to last longer.
constexpr int SecondsInADay = 24 * 60 * 60;

constexpr WholeNumberRange ConnectionsRange {1, 64};
// 0 stands for no known rate: the pace is learnt from each host's busy replies.
constexpr WholeNumberRange RateRange {0, 1000};
constexpr WholeNumberRange ReadLimitRange {1, SecondsInADay};
// 0: a busy reply is a failed read at once.
constexpr WholeNumberRange WaitBudgetRange {0, SecondsInADay};

// The number text writes, when it is written in decimal digits alone (no sign, no blanks) and
// lies in range; none otherwise.
std::optional<int> WholeNumberIn(WholeNumberRange range, std::string_view text);

}
