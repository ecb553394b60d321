// File permissions that bind a test running as root: while an AsOrdinaryUser lives, the
// calling thread's file-system user is an ordinary one (nobody).
#pragma once

#include <sys/fsuid.h>
#include <sys/types.h>

namespace velmora::testing {

class AsOrdinaryUser {
public:
    static constexpr uid_t Nobody = 65534;
    AsOrdinaryUser()
        : m_previous(setfsuid(Nobody))
    {
    }
    ~AsOrdinaryUser() { setfsuid(m_previous); }
    AsOrdinaryUser(AsOrdinaryUser const&) = delete;
    AsOrdinaryUser& operator=(AsOrdinaryUser const&) = delete;

private:
    uid_t m_previous;
};

}
