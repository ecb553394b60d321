// A reply's header block split into its lines, as the Retry-After and Set-Cookie readers take
// it, and the request headers completed from a caller's extra header text. The input is the
// extra header text, a zero byte, and the header block.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "web/request_headers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    fuzz::FuzzInput input(data, size);
    std::string_view const extra_headers = input.TakeField();
    std::string_view const header_text = input.Rest();

    std::size_t bytes = 0;
    for (std::string const& line : HeaderLines(header_text)) {
        // A line is a non-empty piece of the block without its line end.
        VELMORA_FUZZ_CHECK(!line.empty());
        VELMORA_FUZZ_CHECK(line.find('\n') == std::string::npos);
        VELMORA_FUZZ_CHECK(fuzz::IsCutFrom(line, header_text));
        bytes += line.size();
    }
    VELMORA_FUZZ_CHECK(bytes <= header_text.size());

    std::string_view const url = "http://127.0.0.1:41001/search?q=a";
    Text const completed = CompleteRequestHeaders(extra_headers, url, HttpVerb::Post, "q=a");
    // Every default header is there, once the caller's text is completed.
    for (std::string_view name : {"Accept", "Referer", "Accept-Language", "Content-Type", "Content-Length"})
        VELMORA_FUZZ_CHECK(HasHeaderLine(completed, name));
    return 0;
}
