// The messenger's online state of a nickname, told by the size of its status image.
#pragma once

#include "text/gbk.h"
#include "web/busy_retry.h"
#include "web/endpoints.h"
#include "web/event_pump.h"
#include "web/url_codec.h"

#include <string_view>

namespace velmora {

// The address of the messenger's status image of nickname.
Text OnlineStatusAddress(Endpoints const& endpoints, UrlCodec const& codec, std::string_view nickname);

// "在线", "手机", "离线", or " -  " when no state could be told.
// retry: what the caller hears of waits for a busy server.
Text ProbeOnlineStatus(EventPump& pump, Endpoints const& endpoints, UrlCodec const& codec,
    std::string_view nickname, RetryHooks const& retry = {});

// The state that a status image tells by its size: what ProbeOnlineStatus says of the body
// it read (an empty or failed read gives " -  ").
Text OnlineStatusOfImage(std::string_view image);

}
