// The address of a messenger chat with a buyer.
#pragma once

#include "text/gbk.h"
#include "web/endpoints.h"
#include "web/url_codec.h"

#include <string_view>

namespace velmora {

// The messenger's chat page for nickname; the query keys are v, uid, site, s and charset,
// in that order, the nickname in the messenger's UTF-8 encoding.
Text ChatLinkAddress(Endpoints const& endpoints, UrlCodec const& codec, std::string_view nickname);

}
