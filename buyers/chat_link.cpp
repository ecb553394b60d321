/*
 * Builds a messenger chat address from the status host and a UTF-8-encoded nickname.
 */
#include "buyers/chat_link.h"

namespace velmora {

Text ChatLinkAddress(Endpoints const& endpoints, UrlCodec const& codec, std::string_view nickname)
{
    return "http://" + endpoints.StatusHost + "/msg.aw?v=2&uid=" + codec.EncodeUtf8(nickname)
        + "&site=cntaobao&s=1&charset=utf-8";
}

}
