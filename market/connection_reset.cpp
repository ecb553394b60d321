#include "market/connection_reset.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace velmora::market {

namespace {

// Descriptors beyond this are not looked at, however many the process may open.
constexpr rlim_t HighestDescriptorSearched = 1 << 16;
constexpr int AnyPort = -1;

int PortOf(sockaddr_in const& address)
{
    return ntohs(address.sin_port);
}

// Whether the socket is a connection whose own end is local_port and, unless it is -1,
// whose other end is remote_port.
bool IsConnection(int socket, int local_port, int remote_port)
{
    sockaddr_in local {};
    sockaddr_in remote {};
    socklen_t local_size = sizeof local;
    socklen_t remote_size = sizeof remote;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &local_size) != 0
        || local.sin_family != AF_INET)
        return false;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&remote), &remote_size) != 0
        || remote.sin_family != AF_INET)
        return false;
    return PortOf(local) == local_port && (remote_port == AnyPort || PortOf(remote) == remote_port);
}

// The descriptors the process has open, as /proc lists them; every one up to the limit of
// open files (at most HighestDescriptorSearched) where /proc cannot be read.
std::vector<int> OpenDescriptors()
{
    std::vector<int> descriptors;
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::string const name = entry.path().filename().string();
        int descriptor = 0;
        auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
        if (failure == std::errc() && end == name.data() + name.size())
            descriptors.push_back(descriptor);
    }
    if (!descriptors.empty())
        return descriptors;
    rlimit open_files {};
    if (getrlimit(RLIMIT_NOFILE, &open_files) != 0)
        return descriptors;
    int const end = static_cast<int>(std::min(open_files.rlim_cur, HighestDescriptorSearched));
    for (int descriptor = 0; descriptor < end; ++descriptor)
        descriptors.push_back(descriptor);
    return descriptors;
}

}

bool ResetConnection(int local_port, int remote_port)
{
    for (int descriptor : OpenDescriptors()) {
        if (!IsConnection(descriptor, local_port, remote_port))
            continue;
        // Connecting a TCP socket to "no address" drops its connection with a reset and
        // discards what it has not sent yet.
        sockaddr unspecified {};
        unspecified.sa_family = AF_UNSPEC;
        return connect(descriptor, &unspecified, sizeof unspecified) == 0;
    }
    return false;
}

void CloseConnections(int local_port)
{
    for (int descriptor : OpenDescriptors()) {
        if (IsConnection(descriptor, local_port, AnyPort))
            shutdown(descriptor, SHUT_RDWR);
    }
}

}
