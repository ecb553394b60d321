// A kept run named as the user knows it: the kind of search, its keyword or address, when it
// started in local time, its rows and how it ended. Texts are GBK, as the window shows them.
#pragma once

#include "collect/run_journal.h"

namespace velmora {

// 宝贝搜索, 店铺搜索, 店铺买家 or 宝贝买家; the command for a collector this program lacks.
Text RunKindName(RunSummary const& run);

// The keyword, or the shop or item address; for a shop search without a keyword its category.
Text RunSubject(RunSummary const& run);

// "12月13日 12:04" in local time; the journal's own text when it is not a start time.
Text RunStartShort(RunSummary const& run);
// "2026-12-13 12:04" in local time; the journal's own text when it is not a start time.
Text RunStartLong(RunSummary const& run);

// 正常结束, 已停止 or 没有正常结束.
Text RunEndText(RunSummary const& run);

// "上次采集（宝贝搜索 羽绒服，12月13日 12:04 开始，共40条数据）没有正常结束，是否恢复？"
Text RestoreQuestion(RunSummary const& run);

}
