// Every run keeps the settings it started with: read back from the journal they are the
// settings the command line or the window gave the run, for every collector.
#include "app/click_dispatch.h"
#include "app/collector_table.h"
#include "app/form_run_settings.h"
#include "app/window_run.h"
#include "cli/command_line.h"
#include "cli/run_command.h"
#include "cli/run_settings_for.h"
#include "cli_process.h"
#include "collect/run_journal.h"
#include "form/memory_form.h"
#include "market/sample_market.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"
#include "support/test_pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace velmora::cli {
namespace {

class KeptSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(market.Start()); }

    // The settings of the run kept last, which must be the run number `run` in the journal.
    std::optional<RunSettingsValues> KeptSettingsOfRun(std::size_t run)
    {
        RunJournal journal(journal_path, RunJournal::Access::Read);
        auto const runs = journal.Runs();
        EXPECT_EQ(runs.size(), run) << journal.Problem();
        if (runs.size() != run)
            return std::nullopt;
        return runs.back().description.settings_values;
    }

    market::SampleMarket market;
    testing::TemporaryFolder const folder {"kept-settings"};
    std::filesystem::path const journal_path = folder / "runs.sqlite";
};

TEST_F(KeptSettings, ACommandLineRunKeepsTheSettingsItsOptionsGave)
{
    Endpoints const endpoints = market.Endpoints();
    std::vector<std::vector<std::string>> const commands {
        {"items", "--keyword", "连衣裙", "--end-page", "1", "--show-credit", "--levels", "16,1,6",
            "--show-date", "--before", "2009-5-1", "--keep-duplicates", "--online-only", "--connections",
            "2"},
        {"shops", "--keyword", "茶", "--location", "杭州", "--category", "男装", "--match", "keeper",
            "--start-page", "2", "--end-page", "3", "--filter-mall", "--show-date", "--from", "2008-01-01",
            "--to", "2011-01-01"},
        {"shop-buyers", "--shop", GbkToUtf8(endpoints.ExampleShopAddress), "--online-only"},
        {"item-buyers", "--item", GbkToUtf8(endpoints.ExampleItemAddress), "--connections", "1"},
    };
    std::size_t runs = 0;
    for (auto const& command : commands) {
        SCOPED_TRACE(command.front());
        auto arguments = Concatenated(command, EndpointOptions(endpoints));
        arguments.insert(arguments.end(), {"--journal", journal_path.string()});
        std::ostringstream out, err;
        RunCommand(arguments, out, err);

        auto const parsed = ParseCommandLine(arguments);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
        CommandLine const& line = std::get<CommandLine>(parsed);
        EXPECT_EQ(KeptSettingsOfRun(++runs), RunSettingsFor(line, line.collector->id)) << err.str();
    }
}

TEST_F(KeptSettings, AWindowRunKeepsTheSettingsItsControlsShowedAtTheStart)
{
    MemoryForm form;
    testing::TestPump pump;
    testing::RecordingDesktop desktop;
    Session session(form, pump, desktop, market.Endpoints());
    RunRecorder recorder(journal_path, "velmora");
    KeepRunsIn(session, recorder);

    struct Case {
        Control start_button;
        std::function<void()> set_controls;
    } const cases[] = {
        {Control::按钮搜索卖家,
            [&] {
                OnClick(session, Control::单选框宝贝搜索);
                form.SetText(Control::编辑框关键字, "羽绒服"_gbk);
                form.SetText(Control::编辑框结束页, "1");
                form.SetChecked(Control::选择框显示信誉, true);
                form.SetChecked(LevelBox(3), true);
                form.SetChecked(Control::单选框晚于, true);
            }},
        {Control::按钮搜索卖家,
            [&] {
                OnClick(session, Control::单选框店铺搜索);
                form.SetText(Control::编辑框关键字, "女装"_gbk);
                form.SetText(Control::编辑框结束页, "2");
                form.SetChecked(Control::选择框掌柜名, false);
                form.SetChecked(Control::选择框过滤商城用户, true);
            }},
        {Control::按钮采集买家1,
            [&] {
                form.SetCurrentTab(1);
                form.SetText(Control::编辑框店铺地址, market.Endpoints().ExampleShopAddress);
                form.SetChecked(Control::选择框仅在线, true);
            }},
        {Control::按钮采集买家2,
            [&] { form.SetText(Control::编辑框宝贝地址, market.Endpoints().ExampleItemAddress); }},
    };
    std::size_t runs = 0;
    for (Case const& c : cases) {
        c.set_controls();
        CollectorInfo const& collector = CollectorOfButton(form, c.start_button);
        SCOPED_TRACE(collector.Command());
        RunSettingsValues const shown = FormRunSettings(form, collector.id).Snapshot();
        OnClick(session, c.start_button);
        recorder.WithJournal([](RunJournal&) { return 0; });
        EXPECT_EQ(KeptSettingsOfRun(++runs), shown);
    }
}

}
}
