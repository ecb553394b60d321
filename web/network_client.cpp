/*
 * Holds one process-wide record of the run's settings and a pace per host key, all behind one
 * mutex. A read calls TryTurn or AwaitTurn before its request and EndTurn after the reply; each
 * pace is made lazily from the settings current at its first use, and Begin discards them all.
 */
#include "web/network_client.h"

#include "text/decimal.h"
#include "web/address_parts.h"

#include <algorithm>

namespace velmora {

std::string HostKey(std::string_view address)
{
    AddressParts const parts = SplitAddress(address);
    // Host and port are joined with a colon, so two ports on one host keep separate paces.
    return parts.host + ":" + DecimalText(parts.port);
}

NetworkClient& NetworkClient::Shared()
{
    // Never destroyed: reads on other threads may still end their turns while the program ends.
    static NetworkClient* const client = new NetworkClient();
    return *client;
}

void NetworkClient::Begin(ClientSettings settings)
{
    std::lock_guard lock(m_mutex);
    m_settings = settings;
    m_paces.clear();
}

ClientSettings NetworkClient::Settings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

HostPace& NetworkClient::PaceLocked(std::string const& host)
{
    // The caller must hold m_mutex; try_emplace builds a pace from the settings only for an unseen
    // host and otherwise returns the existing one.
    return m_paces.try_emplace(host, m_settings.pace).first->second;
}

HostPace NetworkClient::PaceOf(std::string const& host)
{
    std::lock_guard lock(m_mutex);
    return PaceLocked(host);
}

std::optional<NetworkClient::TurnLater> NetworkClient::TryTurn(std::string const& host)
{
    PaceClock::time_point const now = PaceClock::now();
    std::lock_guard lock(m_mutex);
    HostPace& pace = PaceLocked(host);
    std::optional<PaceClock::time_point> const next = pace.TryStart(now);
    if (!next)
        return std::nullopt;
    return TurnLater {*next, pace.IsPaused(now)};
}

TurnWait NetworkClient::AwaitTurn(EventPump& pump, std::string const& host, PauseGiveUp const& gives_up)
{
    // Nothing sets it: the wait ends by an event, by its time or by a look at the host.
    CompletionSignal never;
    for (;;) {
        std::optional<TurnLater> const later = TryTurn(host);
        if (!later)
            return TurnWait::Taken;
        if (later->paused && gives_up) {
            if (std::optional<TurnWait> const reason = gives_up(later->again))
                return *reason;
        }
        auto const until_again
            = std::chrono::ceil<std::chrono::milliseconds>(later->again - PaceClock::now());
        // The wait is clamped between 1 ms and PaceLookSlice: with the turn 250 ms away it sleeps
        // 20 ms and looks again, and when the time has already passed the ceiling is zero or less,
        // so it waits 1 ms.
        pump.WaitForSignalOrEvent(
            never, std::clamp(until_again, std::chrono::milliseconds(1), PaceLookSlice));
        pump.RunPendingEvents();
        if (pump.IsCuttingOffReads())
            return TurnWait::CutOff;
    }
}

PauseChange NetworkClient::EndTurn(std::string const& host, ReplyKind reply, PaceClock::duration pause)
{
    std::lock_guard lock(m_mutex);
    return PaceLocked(host).Ended(reply, PaceClock::now(), pause);
}

}
