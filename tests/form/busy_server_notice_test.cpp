/*
 * Checks that BusyServerNotices turns each retry wait into one log line naming its seconds, and
 * that the stop query reads the given flag at every call rather than once when the hooks are made.
 */
#include "form/busy_server_notice.h"
#include "form/memory_form.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;

TEST(BusyServerNotices, LogOneLinePerWaitAndAskTheRunsStopTest)
{
    MemoryForm form;
    bool stopped = false;
    RetryHooks const hooks = BusyServerNotices(form, [&] { return stopped; });
    hooks.on_wait(2s);
    hooks.on_wait(60s);
    EXPECT_EQ(form.GetText(Control::编辑框提示),
        "\xA1\xA4" + "服务器繁忙，2秒后重试。。。"_gbk + "\r\n\xA1\xA4" + "服务器繁忙，60秒后重试。。。"_gbk
            + "\r\n");
    EXPECT_FALSE(hooks.stop_requested());
    stopped = true;
    EXPECT_TRUE(hooks.stop_requested());
}

}
}
