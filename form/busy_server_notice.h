// The status log's line for a wait before a busy server is asked again.
#pragma once

#include "form/form.h"
#include "web/busy_retry.h"

#include <functional>

namespace velmora {

// "服务器繁忙，N秒后重试。。。", N the wait in whole seconds.
Text BusyServerLine(std::chrono::seconds wait);

// Hooks that write that line to the form's status log before every wait, and end the wait
// when stop_requested says the run was stopped.
RetryHooks BusyServerNotices(Form& form, std::function<bool()> stop_requested);

}
