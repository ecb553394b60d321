// The save dialog as the export asks for it: a request of plain values that a dialog of the
// window (or a test) answers with the chosen path.
#pragma once

#include "text/gbk.h"

#include <filesystem>
#include <vector>

namespace velmora {

// Who asks before a file of a type is replaced: the dialog, or the caller, which asks its
// own question (the text file is appended to, so "replace?" would not say what happens).
enum class OverwriteQuestion {
    Dialog,
    Caller,
};

struct FileFilter {
    Text display_name; // 文本文件
    Text pattern; // *.txt
    OverwriteQuestion overwrite {OverwriteQuestion::Dialog};
    friend bool operator==(FileFilter const&, FileFilter const&) = default;
};

struct SaveFileRequest {
    Text title;
    std::vector<FileFilter> filters;
    std::filesystem::path initial_directory; // ends with the platform's folder separator
    Text default_name;
    Text default_extension; // added when the user types a name without one
    bool confirm_overwrite {true};
    bool folder_must_exist {true};
};

// Answers a save request: the full path chosen, as the file system names it, or the empty
// path when the user cancels. A path, not a text: a name GBK cannot hold stays whole.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    virtual std::filesystem::path ChooseSaveFile(SaveFileRequest const& request) = 0;
};

// The request the export shows. filter_text lists display names and patterns alternately,
// separated by "丨" (GBK D8 AD) or "|"; every space in it is dropped. The initial directory
// stays a path (a folder name GBK cannot hold is kept whole), in the platform's separators and
// with a separator at its end.
SaveFileRequest PrepareSaveFileRequest(
    Text const& filter_text, std::filesystem::path const& initial_directory, Text const& default_name);

}
