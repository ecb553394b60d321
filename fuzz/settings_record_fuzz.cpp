// A run's settings as the journal gives them back. A record is either refused or read; what is
// read is written again as a record that reads the same.
#include "collect/run_settings_record.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    std::string_view const record(reinterpret_cast<char const*>(data), size);
    auto const settings = ReadSettingsRecord(record);
    if (!settings)
        return 0;
    VELMORA_FUZZ_CHECK(ReadSettingsRecord(SettingsRecord(*settings)) == settings);
    return 0;
}
