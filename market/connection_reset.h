// Resetting a connection that the market's server library holds: the library hands a
// handler no socket, so the socket is found by the two ports of its connection.
#pragma once

namespace velmora::market {

// Sends a reset on the loopback connection between local_port (the market's) and
// remote_port (the client's) and leaves the socket unconnected, so that the library's own
// close afterwards sends nothing more. False when no such connection is found.
bool ResetConnection(int local_port, int remote_port);

// Ends every connection that the market holds on local_port: a server thread waiting on a
// kept-alive connection for its next request sees the end at once instead of at the end of
// the keep-alive time, and the client sees the connection closed.
void CloseConnections(int local_port);

}
