/*
 * Reads versions as digit strings and compares them as doubles built from their leading digits.
 */
#include "update/version.h"

#include "text/text_between.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int RemovedDashes = 2;
constexpr double VersionTolerance = 0.0000001;

}

Text RunningVersion(std::string_view main_window_caption)
{
    Text version = TextBetween(main_window_caption, "[", "]");
    // Only the first two dashes go: "2011-12-26-1" gives "20111226-1", which VersionNumber reads
    // as 20111226.
    for (int removed = 0; removed < RemovedDashes; ++removed) {
        auto const dash = version.find('-');
        if (dash == Text::npos)
            break;
        version.erase(dash, 1);
    }
    return version;
}

Text WithoutVersionSeparators(Text version)
{
    std::erase_if(version, [](char byte) { return byte == '-' || byte == '.'; });
    return version;
}

double VersionNumber(std::string_view version)
{
    double number = 0;
    for (char byte : version) {
        if (byte < '0' || byte > '9')
            break;
        number = number * 10 + (byte - '0');
    }
    return number;
}

bool IsNewerVersion(std::string_view newest, std::string_view running)
{
    // "20120105" against "20111226" is 8879 apart, far above the tolerance; equal texts give 0 and
    // are not newer.
    return VersionNumber(newest) - VersionNumber(running) > VersionTolerance;
}

}
