// Program versions: the running one from the main window's caption, and their comparison.
#pragma once

#include "text/gbk.h"

#include <string_view>

namespace velmora {

// The text between the first "[" and the next "]" of the caption, with its first two "-"
// removed: "Velmora [2011-1226]" gives 20111226.
Text RunningVersion(std::string_view main_window_caption);

// The version with every "-" and "." removed, as the manifest's 最新版本 is read:
// "2012-01-05" and "2012.01.05" give 20120105.
Text WithoutVersionSeparators(Text version);

// A version read as a decimal number by its leading digits; a text without any reads as 0.
double VersionNumber(std::string_view version);

// Whether newest reads as a number greater than running by more than 0.0000001.
bool IsNewerVersion(std::string_view newest, std::string_view running);

}
