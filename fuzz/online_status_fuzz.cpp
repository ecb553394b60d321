// The messenger's status image, as the online-status lookup reads the state from it: one of
// the four states, and a larger image never tells a lower one.
#include "fuzz/fuzz_check.h"
#include "web/online_status.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    std::string_view const image(reinterpret_cast<char const*>(data), size);
    // From the lowest state to the highest.
    std::array<Text, 4> const states = {" -  ", "离线"_gbk, "手机"_gbk, "在线"_gbk};
    auto const rank
        = [&](Text const& state) { return std::find(states.begin(), states.end(), state) - states.begin(); };
    auto const told = rank(OnlineStatusOfImage(image));
    VELMORA_FUZZ_CHECK(told < static_cast<std::ptrdiff_t>(states.size()));
    if (!image.empty())
        VELMORA_FUZZ_CHECK(rank(OnlineStatusOfImage(image.substr(0, image.size() - 1))) <= told);
    return 0;
}
