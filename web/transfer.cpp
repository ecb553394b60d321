/*
 * Percent-escapes an address byte by byte in upper-case hex: a blank becomes %20. '%' itself is
 * kept, so escapes already present pass unchanged.
 */
#include "web/transfer.h"

namespace velmora {

std::string EscapeForRequestLine(std::string_view address)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(address.size());
    for (char character : address) {
        auto byte = static_cast<unsigned char>(character);
        if (byte <= 0x20 || byte >= 0x7F) {
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0x0F];
        } else {
            escaped += character;
        }
    }
    return escaped;
}

}
