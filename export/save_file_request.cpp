#include "export/save_file_request.h"

#include "text/marker_search.h"
#include "text/spaces.h"

#include <filesystem>

namespace velmora {

namespace {

constexpr std::string_view FilterSeparator = "|";

// Replaces every whole-character "丨" by "|". The separator is a double-byte character, so
// the search must not match across two neighbouring characters.
Text WithPlainSeparators(Text const& text)
{
    Text const& wide_separator = "丨"_gbk;
    Text result;
    std::size_t position = 0;
    while (auto found = FindMarker(text, wide_separator, position)) {
        result.append(text, position, *found - position);
        result += FilterSeparator;
        position = *found + wide_separator.size();
    }
    result.append(text, position);
    return result;
}

std::vector<Text> SplitAtSeparators(Text const& text)
{
    std::vector<Text> parts;
    std::size_t position = 0;
    for (;;) {
        std::size_t const found = text.find(FilterSeparator, position);
        if (found == Text::npos) {
            parts.push_back(text.substr(position));
            return parts;
        }
        parts.push_back(text.substr(position, found - position));
        position = found + FilterSeparator.size();
    }
}

}

SaveFileRequest PrepareSaveFileRequest(
    Text const& filter_text, std::filesystem::path const& initial_directory, Text const& default_name)
{
    SaveFileRequest request;
    request.title = "保存文件"_gbk;
    std::vector<Text> const parts = SplitAtSeparators(RemoveSpaces(WithPlainSeparators(filter_text)));
    // Names and patterns come in pairs; a name without a pattern is dropped, as the system
    // dialog does with an unpaired entry.
    for (std::size_t index = 0; index + 1 < parts.size(); index += 2)
        request.filters.push_back({parts[index], parts[index + 1]});
    // Appending an empty name closes the folder with a separator, unless one is there.
    request.initial_directory = (initial_directory / "").make_preferred();
    request.default_name = default_name;
    request.default_extension = "txt";
    return request;
}

}
