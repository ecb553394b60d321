// The status log as a test reads it: its lines, and the lines every run writes.
#pragma once

#include "form/form.h"
#include "text/gbk.h"

#include <cstddef>
#include <vector>

namespace velmora::testing {

// The lines of 编辑框提示 without the leading middle dot and the CR LF; a line without the
// dot fails the test.
std::vector<Text> LogLines(Form const& form);

// "正在采集第N页。。。"
Text PageLine(int page);

// Whether the log shows page N's line: the run has reached that page. With the next result
// page read ahead, the requests a host has had no longer tell which page is listed.
bool ShowsPageLine(Form const& form, int page);

// The page lines of first to last.
std::vector<Text> PageLines(int first, int last);

// "共采集到N条数据。"
Text CountLine(std::size_t rows);

}
