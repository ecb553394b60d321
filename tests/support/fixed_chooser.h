// A save dialog that always answers with one file, as a user who types the same name each time.
#pragma once

#include "export/save_file_request.h"

#include <filesystem>

namespace velmora::testing {

class FixedChooser final : public SaveFileChooser {
public:
    explicit FixedChooser(std::filesystem::path path)
        : m_path(std::move(path))
    {
    }
    std::filesystem::path ChooseSaveFile(SaveFileRequest const&) override { return m_path; }

private:
    std::filesystem::path m_path;
};

}
