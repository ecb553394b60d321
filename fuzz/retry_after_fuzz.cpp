// A busy reply's header block, as the busy-server retry reads its Retry-After line: the wait
// it asks for (seconds or an HTTP date), and the wait the retry then keeps. The first byte is
// the number of the retry.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "web/busy_retry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    fuzz::FuzzInput input(data, size);
    int const retry = input.TakeByte();
    std::string_view const header_text = input.Rest();
    // A fixed moment, so that an input gives the same wait on every run.
    auto const now = std::chrono::system_clock::time_point(std::chrono::seconds(1300000000));

    auto const asked = RetryAfter(header_text, now);
    VELMORA_FUZZ_CHECK(!asked || *asked >= std::chrono::seconds::zero());
    // No line names the header: nothing is asked.
    VELMORA_FUZZ_CHECK(!asked || header_text.size() >= std::string_view("Retry-After:0").size());

    RetryPolicy const policy;
    auto const wait = BusyWait(retry, header_text, policy);
    VELMORA_FUZZ_CHECK(wait >= ShortestBusyWait);
    VELMORA_FUZZ_CHECK(wait <= policy.longest_wait);
    return 0;
}
