// A file opened as the run journal, as `velmora-cli runs` and `rows RUN` and the window's
// restore read it: its runs are listed and their rows read, and a file that is no journal of
// this program is refused with a reason. The input is the file.
#include "collect/run_journal.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <unistd.h>

namespace {

// The runs whose rows are read, so that an input with many runs stays quick.
constexpr std::size_t RunsRead = 4;

std::filesystem::path const& JournalFile()
{
    static std::filesystem::path const path = std::filesystem::temp_directory_path()
        / ("velmora-fuzz-journal-" + std::to_string(getpid()) + ".sqlite");
    return path;
}

void RemoveJournal()
{
    std::error_code ignored;
    for (char const* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(JournalFile().string() + suffix, ignored);
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    RemoveJournal();
    std::ofstream(JournalFile(), std::ios::binary)
        .write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    {
        RunJournal journal(JournalFile(), RunJournal::Access::Read);
        auto const runs = journal.Runs();
        // A journal that fails part way may have listed some runs; the failure is told.
        VELMORA_FUZZ_CHECK(journal.IsUsable() || !journal.Problem().empty());
        for (std::size_t index = 0; index < runs.size() && index < RunsRead; ++index) {
            VELMORA_FUZZ_CHECK(runs[index].rows >= 0);
            journal.EachRow(runs[index].id, [](JournalRow const& row) {
                for (Text const& cell : row)
                    VELMORA_FUZZ_CHECK(std::none_of(cell.begin(), cell.end(), fuzz::IsControlByte));
            });
        }
    }
    RemoveJournal();
    return 0;
}
