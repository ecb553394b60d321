#include "app/collector_table.h"
#include "app/window_run.h"
#include "form/memory_form.h"
#include "support/recording_desktop.h"
#include "support/test_pump.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;

TEST(BusyServerNotices, LogOneLinePerWaitAndAskTheRunsStopTest)
{
    MemoryForm form;
    testing::RecordingDesktop desktop;
    testing::TestPump pump;
    Session session(form, pump, desktop, Endpoints::Marketplace());
    WindowRun run(session, CollectorOf(CollectorId::ItemSearch));
    run.Controller().Begin();
    RetryHooks const hooks = run.Get().BusyServerNotices();
    hooks.on_wait(2s);
    hooks.on_wait(60s);
    EXPECT_EQ(form.GetText(Control::编辑框提示),
        "\xA1\xA4" + "服务器繁忙，2秒后重试。。。"_gbk + "\r\n\xA1\xA4" + "服务器繁忙，60秒后重试。。。"_gbk
            + "\r\n");
    EXPECT_FALSE(hooks.stop_requested());
    run.Controller().RequestStop();
    EXPECT_TRUE(hooks.stop_requested());
}

}
}
