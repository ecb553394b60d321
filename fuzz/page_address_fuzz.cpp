// An address cut from a page, as the collectors judge it before they open it in the browser
// or read it: a web address, and one of the marketplace's hosts on its endpoint's port. The
// endpoints are the real marketplace's names with one host given a port, as the sample
// marketplace's are.
#include "fuzz/fuzz_check.h"
#include "web/address_parts.h"
#include "web/page_address.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

velmora::Endpoints const& Hosts()
{
    static velmora::Endpoints const endpoints = [] {
        velmora::Endpoints hosts = velmora::Endpoints::Marketplace();
        hosts.StatusHost = "amos.im.alisoft.com:8080";
        hosts.ItemHost = "127.0.0.1:41004";
        return hosts;
    }();
    return endpoints;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    std::string_view const address(reinterpret_cast<char const*>(data), size);
    bool const web = IsWebAddress(address);
    bool const marketplace = IsMarketplaceAddress(Hosts(), address);
    VELMORA_FUZZ_CHECK(web || !marketplace);
    // The page reader connects to the host and port it splits off: a marketplace address it
    // would connect to is on a marketplace host and an allowed port.
    if (marketplace && address.starts_with("http://")) {
        AddressParts const parts = SplitAddress(address);
        if (IsHostName(parts.host)) {
            std::string_view const host = parts.host;
            bool const taobao = host == "taobao.com" || host.ends_with(".taobao.com");
            bool const tmall = host.ends_with(".tmall.com");
            bool const taobaocdn = host.ends_with(".taobaocdn.com");
            bool const alisoft = host.ends_with(".alisoft.com");
            bool const loopback = host == "127.0.0.1";
            VELMORA_FUZZ_CHECK(taobao || tmall || taobaocdn || alisoft || loopback);
            std::int64_t const port = parts.port == 0 ? DefaultHttpPort : parts.port;
            VELMORA_FUZZ_CHECK(port == DefaultHttpPort || port == 8080 || port == 41004);
        }
    }
    return 0;
}
