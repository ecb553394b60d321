// The network client's shared state: the settings of the run that reads now (requests at once,
// a known rate, the longest read) and the pace of every host it talks to. Every read of the
// program, on any thread, takes its turn here before its request goes out and tells how the
// reply ended, so that all requests to one host keep one pace and one busy host makes all
// of them wait.
#pragma once

#include "web/event_pump.h"
#include "web/host_pace.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The longest a read may take from its request to its last byte, however steadily the bytes
// come; then it is a failed read.
constexpr std::chrono::seconds DefaultReadTimeLimit {180};

struct ClientSettings {
    PaceLimits pace;
    std::chrono::seconds read_time_limit {DefaultReadTimeLimit};
};

enum class TurnWait {
    Taken, // the request may go now
    StoppedInPause, // the host asked to wait and the run was asked to stop
    BudgetSpent, // the host asked to wait and the run's wait budget cannot pay for it
    CutOff, // the front end cuts off every read
};

// The host and port of an address, the key of its pace: the sample marketplace gives every
// host a port of its own on one address.
std::string HostKey(std::string_view address);

class NetworkClient {
public:
    static NetworkClient& Shared();

    // A run begins with these settings: every host's pace starts afresh from them.
    void Begin(ClientSettings settings);
    ClientSettings Settings() const;

    // A look at the host without waiting: the turn taken (none returned), or when to look
    // again and whether the host has asked to wait.
    struct TurnLater {
        PaceClock::time_point again;
        bool paused {false};
    };
    std::optional<TurnLater> TryTurn(std::string const& host);

    // Asked while the host has asked to wait, with the end of its pause: why the request does
    // not wait for it, or none to wait.
    using PauseGiveUp = std::function<std::optional<TurnWait>(PaceClock::time_point paused_until)>;

    // Waits with events running until the host gives the request its turn. A wait for a
    // host's pause ends when gives_up names a reason; every wait ends at a cut-off. Both are
    // looked at least every PaceLookSlice.
    TurnWait AwaitTurn(EventPump& pump, std::string const& host, PauseGiveUp const& gives_up);

    // Ends the turn of a request to host: what its busy reply did to the host's pause.
    PauseChange EndTurn(std::string const& host, ReplyKind reply, PaceClock::duration pause = {});

    // The pace of the host as it stands (a copy), for those who watch it.
    HostPace PaceOf(std::string const& host);

private:
    HostPace& PaceLocked(std::string const& host);

    mutable std::mutex m_mutex;
    ClientSettings m_settings;
    std::map<std::string, HostPace> m_paces;
};

// How often a wait for a turn looks again for a stop, a cut-off or a freed turn.
constexpr std::chrono::milliseconds PaceLookSlice {20};

}
