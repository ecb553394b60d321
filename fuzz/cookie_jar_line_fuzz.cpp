// A line of libcurl's cookie jar, as the cookie store reads its jar back: a cookie read from a
// line is written to the same line's cookie again.
#include "fuzz/fuzz_check.h"
#include "web/cookie_jar_line.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    std::string_view const line(reinterpret_cast<char const*>(data), size);
    auto const cookie = CookieFromJarLine(line);
    if (!cookie)
        return 0;
    VELMORA_FUZZ_CHECK(fuzz::IsCutFrom(cookie->domain, line));
    VELMORA_FUZZ_CHECK(fuzz::IsCutFrom(cookie->name, line));
    VELMORA_FUZZ_CHECK(fuzz::IsCutFrom(cookie->value, line));
    VELMORA_FUZZ_CHECK(fuzz::IsCutFrom(cookie->path, line));
    // What the store writes of a cookie it read is read back as the same cookie, when no
    // field holds the tab that separates them and the domain does not begin with the dot
    // that the reader drops.
    bool const one_field_each = cookie->domain.find('\t') == std::string::npos
        && cookie->path.find('\t') == std::string::npos && cookie->name.find('\t') == std::string::npos;
    bool const written_as_read = !cookie->expires || cookie->expires->time_since_epoch().count() > 0;
    if (one_field_each && written_as_read && !cookie->domain.starts_with("#")
        && !cookie->domain.starts_with('.')) {
        auto const again = CookieFromJarLine(JarLineOf(*cookie));
        VELMORA_FUZZ_CHECK(again && *again == *cookie);
    }
    return 0;
}
