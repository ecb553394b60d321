// velmora-cli's command line: the arguments are the input's pieces between NUL bytes. Every
// command line is either refused with a message or read; one that runs a collector gives
// settings that the journal's record keeps exactly.
#include "cli/command_line.h"
#include "cli/run_settings_for.h"
#include "collect/run_settings_record.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    std::string_view input(reinterpret_cast<char const*>(data), size);
    std::vector<std::string> arguments;
    while (!input.empty()) {
        std::size_t const end = input.find('\0');
        arguments.emplace_back(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    cli::ParseResult const parsed = cli::ParseCommandLine(arguments);
    if (auto const* error = std::get_if<cli::UsageError>(&parsed)) {
        VELMORA_FUZZ_CHECK(!error->message.empty());
        return 0;
    }
    auto const* line = std::get_if<cli::CommandLine>(&parsed);
    if (!line || line->command != cli::Command::Run)
        return 0;
    VELMORA_FUZZ_CHECK(line->collector != nullptr);
    RunSettingsValues const settings = cli::RunSettingsFor(*line, line->collector->id);
    VELMORA_FUZZ_CHECK(settings.collector == line->collector->id);
    VELMORA_FUZZ_CHECK(settings.connections_per_host >= 1);
    VELMORA_FUZZ_CHECK(ReadSettingsRecord(SettingsRecord(settings)) == settings);
    return 0;
}
