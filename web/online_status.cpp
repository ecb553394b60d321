/*
 * Builds the status-image address of a nickname, fetches it, and reads the online state from the
 * byte size of the body alone.
 */
#include "web/online_status.h"

#include "web/fetch_page.h"

namespace velmora {
namespace {

// The status images differ in size: above each bound lies the next state up.
constexpr std::size_t OnlineAbove = 4000;
constexpr std::size_t MobileAbove = 2000;
constexpr std::size_t OfflineAbove = 500;

}

Text OnlineStatusAddress(Endpoints const& endpoints, UrlCodec const& codec, std::string_view nickname)
{
    return "http://" + endpoints.StatusHost + "/online.aw?v=2&uid=" + codec.EncodeUtf8(nickname)
        + "&site=cntaobao&s=1&charset=utf-8";
}

Text ProbeOnlineStatus(EventPump& pump, Endpoints const& endpoints, UrlCodec const& codec,
    std::string_view nickname, RetryHooks const& retry)
{
    return OnlineStatusOfImage(
        FetchPage(pump, OnlineStatusAddress(endpoints, codec, nickname), {.retry = retry}).body);
}

Text OnlineStatusOfImage(std::string_view image)
{
    std::size_t const size = image.size();
    // The bounds are checked from the largest down: a 3000-byte image passes only the 2000 bound
    // and gives the mobile state, and an empty body falls through to the blank mark.
    if (size > OnlineAbove)
        return "在线"_gbk;
    if (size > MobileAbove)
        return "手机"_gbk;
    if (size > OfflineAbove)
        return "离线"_gbk;
    return " -  ";
}

}
