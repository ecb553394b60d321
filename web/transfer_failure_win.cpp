/*
 * Turns a WinHTTP failure into the message libcurl gives for the same failure. FaultOfError picks
 * a TransferFault from the WinHTTP error number and two facts about the transfer. FaultText then
 * looks up that fault's wording in a fixed table and fills its placeholders from FaultDetails.
 * TransferFault::None has no wording in the table, so it yields an empty string.
 */
#include "web/transfer_failure_win.h"

#include <array>
#include <string_view>
#include <windows.h>
#include <winhttp.h>

namespace velmora {
namespace {

// One table row: a fault and the libcurl text for it.
struct Wording {
    TransferFault fault;
    // libcurl's message; {host}, {port}, {ms}, {scheme} and {error} are filled in.
    std::string_view text;
};

// Holds one row for each TransferFault except None; FaultText takes the first row whose fault
// matches.
constexpr std::array<Wording, 13> Wordings {{
    {TransferFault::CouldNotConnect,
        "Failed to connect to {host} port {port} after {ms} ms: Couldn't connect to server"},
    {TransferFault::ConnectTimeout,
        "Failed to connect to {host} port {port} after {ms} ms: Timeout was reached"},
    {TransferFault::ResolveHost, "Could not resolve host: {host}"},
    {TransferFault::ResolveProxy, "Could not resolve proxy: {host}"},
    {TransferFault::EmptyReply, "Empty reply from server"},
    {TransferFault::RecvFailure, "Recv failure: Connection reset by peer"},
    {TransferFault::SendFailure, "Send failure: Connection reset by peer"},
    {TransferFault::TooManyRedirects, "Maximum (10) redirects followed"},
    {TransferFault::UnsupportedProtocol, "Protocol \"{scheme}\" not supported or disabled in libcurl"},
    {TransferFault::BadAddress, "URL using bad/illegal format or missing URL"},
    {TransferFault::FileTooLarge, "Maximum file size exceeded"},
    {TransferFault::Secure, "SSL connect error"},
    {TransferFault::Other, "WinHTTP error {error}"},
}};

// Replaces every occurrence of field in text with value.
void Fill(std::string& text, std::string_view field, std::string const& value)
{
    // The next search starts past the value just inserted, so a value that itself contains the
    // field is not replaced again and the loop cannot run forever.
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

}

// Every placeholder is filled whether or not the wording has it; fields absent from the text are
// left unchanged. For example, CouldNotConnect with host "mirror", port 8080 and 21 ms gives
// "Failed to connect to mirror port 8080 after 21 ms: Couldn't connect to server".
std::string FaultText(TransferFault fault, FaultDetails const& details)
{
    for (auto const& wording : Wordings) {
        if (wording.fault != fault)
            continue;
        std::string text(wording.text);
        Fill(text, "{host}", details.host);
        Fill(text, "{port}", std::to_string(details.port));
        Fill(text, "{ms}", std::to_string(details.milliseconds));
        Fill(text, "{scheme}", details.scheme);
        Fill(text, "{error}", std::to_string(details.error));
        return text;
    }
    // Reached only for a fault with no row, which is None.
    return {};
}

TransferFault FaultOfError(unsigned long error, bool resolving_proxy, bool got_reply_bytes)
{
    switch (error) {
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return TransferFault::CouldNotConnect;
    case ERROR_WINHTTP_TIMEOUT:
        // A timeout after reply bytes have come counts as a broken reply, not as a connect
        // timeout.
        return got_reply_bytes ? TransferFault::RecvFailure : TransferFault::ConnectTimeout;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return resolving_proxy ? TransferFault::ResolveProxy : TransferFault::ResolveHost;
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        // An unreadable reply is an empty reply only when no byte of it came.
        return got_reply_bytes ? TransferFault::RecvFailure : TransferFault::EmptyReply;
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return TransferFault::RecvFailure;
    case ERROR_WINHTTP_REDIRECT_FAILED:
        return TransferFault::TooManyRedirects;
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
        return TransferFault::UnsupportedProtocol;
    case ERROR_WINHTTP_INVALID_URL:
        return TransferFault::BadAddress;
    case ERROR_WINHTTP_SECURE_FAILURE:
        return TransferFault::Secure;
    default:
        return TransferFault::Other;
    }
}

}
