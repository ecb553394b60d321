// Versions as the update compares them: the manifest's newest version, the version in the
// main window's caption and the one a signed release names.
//
// Input: the newest version's text, then the caption (or running version) text.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "text/text_between.h"
#include "update/version.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Up to this many digits a version reads exactly as a double.
constexpr std::size_t ExactDigits = 15;

// The leading digits without their leading zeros, when they are few enough to read exactly.
std::optional<std::string_view> ExactNumber(std::string_view version)
{
    std::size_t const digits = std::find_if(version.begin(), version.end(), [](char byte) {
        return byte < '0' || byte > '9';
    }) - version.begin();
    std::string_view number = version.substr(0, digits);
    number.remove_prefix(std::min(number.find_first_not_of('0'), number.size()));
    if (number.size() > ExactDigits)
        return std::nullopt;
    return number;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    fuzz::FuzzInput input(data, size);
    std::string_view const newest = input.TakeField();
    std::string_view const caption = input.Rest();

    VELMORA_FUZZ_CHECK(VersionNumber(newest) >= 0);
    VELMORA_FUZZ_CHECK(!IsNewerVersion(newest, newest));
    VELMORA_FUZZ_CHECK(!(IsNewerVersion(newest, caption) && IsNewerVersion(caption, newest)));

    // Versions of few digits compare as their digits do: more digits, or the same number of
    // digits and a greater one.
    auto const a = ExactNumber(newest);
    auto const b = ExactNumber(caption);
    if (a && b) {
        bool const greater = a->size() != b->size() ? a->size() > b->size() : *a > *b;
        VELMORA_FUZZ_CHECK(IsNewerVersion(newest, caption) == greater);
    }

    Text const reduced = WithoutVersionSeparators(Text(newest));
    VELMORA_FUZZ_CHECK(reduced.find_first_of("-.") == Text::npos);
    VELMORA_FUZZ_CHECK(reduced.size() <= newest.size());

    // The running version is the caption's bracketed text with at most two "-" removed.
    Text const bracketed = TextBetween(caption, "[", "]");
    Text const running = RunningVersion(caption);
    VELMORA_FUZZ_CHECK(running.size() <= bracketed.size() && bracketed.size() - running.size() <= 2);
    VELMORA_FUZZ_CHECK(WithoutVersionSeparators(running) == WithoutVersionSeparators(bracketed)
        || std::count(bracketed.begin(), bracketed.end(), '-') > 2);
    return 0;
}
