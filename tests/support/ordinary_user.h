// File permissions that bind a test running as root: while an AsOrdinaryUser lives, the
// program's effective user is an ordinary one (nobody), on every thread, the journal thread
// included. Run as an ordinary user already, the permissions bind anyway and nothing changes.
#pragma once

#include <sys/types.h>
#include <unistd.h>

namespace velmora::testing {

class AsOrdinaryUser {
public:
    static constexpr uid_t Nobody = 65534;
    AsOrdinaryUser()
        : m_previous(geteuid())
    {
        if (m_previous == 0)
            m_changed = seteuid(Nobody) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (m_changed)
            static_cast<void>(seteuid(m_previous));
    }
    AsOrdinaryUser(AsOrdinaryUser const&) = delete;
    AsOrdinaryUser& operator=(AsOrdinaryUser const&) = delete;

private:
    uid_t m_previous;
    bool m_changed {false};
};

}
