// Why a WinHTTP transfer failed, worded as libcurl words the same failure, so that a Windows
// run prints what a Debian run prints for the same reply (or the lack of one).
#pragma once

#include <string>

namespace velmora {

enum class TransferFault {
    None,
    CouldNotConnect, // refused, or no route to the host
    ConnectTimeout, // the connect limit passed
    ResolveHost,
    ResolveProxy,
    EmptyReply, // the connection closed before any byte of a reply
    RecvFailure, // the connection broke while the reply was read
    SendFailure,
    TooManyRedirects,
    UnsupportedProtocol, // a scheme the request does not allow
    BadAddress,
    FileTooLarge, // the reply announced a body longer than the limit
    Secure, // the TLS handshake failed
    Other, // any other WinHTTP error; its number is told
};

// What the wording needs of the failed transfer.
struct FaultDetails {
    std::string host; // the host (or proxy) connected to
    int port {0};
    long long milliseconds {0}; // from the start of the connect
    std::string scheme;
    unsigned long error {0}; // WinHTTP's error number
};

std::string FaultText(TransferFault fault, FaultDetails const& details);

// The fault of a WinHTTP error number; got_reply_bytes tells a broken reply from an empty one.
TransferFault FaultOfError(unsigned long error, bool resolving_proxy, bool got_reply_bytes);

}
