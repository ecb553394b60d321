// A mark that a run is still being made: an advisory lock on a small file beside the journal,
// held by the program recording the run. The system lets the lock go when that program ends,
// however it ends (a kill included), so a run whose mark is not held was cut off.
#pragma once

#include "collect/run_journal.h"

#include <filesystem>
#include <optional>

namespace velmora {

class RunLiveMark {
public:
    // Marks run of the journal at journal_path as being made; none when the mark cannot be made
    // (the run then looks cut off to other programs, as it did before marks were kept).
    static std::optional<RunLiveMark> Take(std::filesystem::path const& journal_path, RunId run);

    // Lets the mark go and removes its file: the run is over.
    ~RunLiveMark();
    RunLiveMark(RunLiveMark&& other) noexcept;
    RunLiveMark& operator=(RunLiveMark&& other) noexcept;
    RunLiveMark(RunLiveMark const&) = delete;

    // The mark's file: beside the journal, named for the run.
    static std::filesystem::path MarkPath(std::filesystem::path const& journal_path, RunId run);

private:
    void Release();
    RunLiveMark(std::filesystem::path path, int descriptor);

    std::filesystem::path m_path;
    int m_descriptor {-1}; // a C runtime file descriptor on every platform
};

// Whether a program is still making run: its mark is held. A mark left by a program that ended
// without letting it go is removed here.
bool IsRunLive(std::filesystem::path const& journal_path, RunId run);

}
