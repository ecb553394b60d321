/*
 * Makes the status-log line for a busy-server wait and packs it with a stop check into retry
 * hooks.
 */
#include "form/busy_server_notice.h"

#include "form/status_log.h"
#include "text/decimal.h"

namespace velmora {

Text BusyServerLine(std::chrono::seconds wait)
{
    return "服务器繁忙，"_gbk + DecimalText(wait.count()) + "秒后重试。。。"_gbk;
}

RetryHooks BusyServerNotices(Form& form, std::function<bool()> stop_requested)
{
    RetryHooks hooks;
    // The form is held by reference, so it must outlive the hooks.
    hooks.on_wait = [&form](std::chrono::seconds wait) { StatusLog(form, BusyServerLine(wait)); };
    hooks.stop_requested = std::move(stop_requested);
    return hooks;
}

}
