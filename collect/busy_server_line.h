// The status log's line for a wait before a busy server is asked again.
#pragma once

#include "text/gbk.h"

#include <chrono>

namespace velmora {

// "服务器繁忙，N秒后重试。。。", N the wait in whole seconds.
Text BusyServerLine(std::chrono::seconds wait);

}
