// velmora-cli against the sample marketplace: rows, log lines, export bytes and the stop signal.
#include "app/click_dispatch.h"
#include "cli/command_line.h"
#include "cli/run_command.h"
#include "cli_process.h"
#include "cli_program.h"
#include "export/export_lines.h"
#include "form/memory_form.h"
#include "form/session.h"
#include "market/request_target.h"
#include "market/sample_market.h"
#include "market/shop_search_page.h"
#include "sellers/credit_level.h"
#include "support/files.h"
#include "support/loopback_server.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"
#include "support/test_pump.h"
#include "web/http_transfer.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velmora::cli {
namespace {

// A program's argument vector: pointers into arguments, ended by a null pointer.
std::vector<char*> ArgumentVector(std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

struct MeasuredRun {
    int exit_status {-1};
    long peak_kilobytes {0}; // the run's peak resident memory
};

// Runs velmora-cli with arguments, its output and log thrown away, and measures it.
MeasuredRun RunCliMeasured(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), CliProgramPath());
    std::vector<char*> argv = ArgumentVector(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    MeasuredRun run;
    int const spawned = posix_spawn(&child, CliProgramPath(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status))
        run.exit_status = WEXITSTATUS(status);
    run.peak_kilobytes = usage.ru_maxrss;
    return run;
}

class CliRuns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(market.Start()); }

    market::SampleMarket market;
};

TEST_F(CliRuns, ItemsWritesEveryColumnAsTsvAndTheLogWithoutTheDot)
{
    std::ostringstream out, err;
    auto arguments = Concatenated(
        {"items", "--keyword", "连衣裙", "--end-page", "2"}, EndpointOptions(market.Endpoints()));
    ASSERT_EQ(RunCommand(arguments, out, err), ExitFinished) << err.str();

    auto rows = Lines(out.str());
    ASSERT_FALSE(rows.empty());
    auto first_page = market.View().ItemSearchPage("连衣裙"_gbk, 1);
    ASSERT_FALSE(first_page.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> cells;
        std::stringstream stream(rows[i]);
        for (std::string cell; std::getline(stream, cell, '\t');)
            cells.push_back(cell);
        cells.resize(8);
        EXPECT_EQ(cells[0], std::to_string(i + 1));
    }
    EXPECT_TRUE(rows[0].starts_with("1\t" + GbkToUtf8(first_page[0].seller->nickname) + "\t")) << rows[0];

    std::vector<std::string> const expected_log = {
        "开始采集数据 。。。",
        "可以采集3页   每页40",
        "正在采集第1页。。。",
        "正在采集第2页。。。",
        "数据采集完毕 。。。",
        "共采集到" + std::to_string(rows.size()) + "条数据。",
    };
    EXPECT_EQ(Lines(err.str()), expected_log);
}

TEST_F(CliRuns, ShopsWritesEveryColumnAsTsvAndTheLogWithoutTheDot)
{
    market.Configure([](market::Scenario& scenario) {
        scenario.shop_search_pages = 3;
        scenario.shop_search_page_size = 2;
    });
    std::ostringstream out, err;
    auto arguments = Concatenated({"shops", "--keyword", "茶", "--match", "keeper,item", "--end-page", "2",
                                      "--show-credit", "--start-page", "1"},
        EndpointOptions(market.Endpoints()));
    ASSERT_EQ(RunCommand(arguments, out, err), ExitFinished) << err.str();

    // Page 1 asks with the chosen name boxes only; the later page always carries title and nick.
    auto const requests = market.Requests(market::MarketHost::ShopSearch);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].target.ends_with("&rootCat=&nick=nick&tag=tag&tab=1")) << requests[0].target;
    EXPECT_TRUE(requests[1].target.ends_with(
        "&s=40&nick=nick&q=%B2%E8&catName=%CB%F9%D3%D0%C0%E0%C4%BF&stat=4&nick=nick&tag=tag"))
        << requests[1].target;

    // One line per shop: number, nickname, status, address without http://, location, level
    // name, an empty date and an empty column 7.
    auto const view = market.View();
    std::vector<std::string> expected_rows;
    for (auto const& request : requests) {
        market::RequestTarget const target(request.target);
        for (auto const& entry :
            view.ShopSearchEntries(market::ShopQueryFromTarget(target), target.Number("s", 0))) {
            Text status = " -  ";
            switch (view.StateOf(entry.nickname)) {
            case market::OnlineState::Online:
                status = "在线"_gbk;
                break;
            case market::OnlineState::Mobile:
                status = "手机"_gbk;
                break;
            case market::OnlineState::Offline:
                status = "离线"_gbk;
                break;
            case market::OnlineState::Unknown:
                break;
            }
            expected_rows.push_back(std::to_string(expected_rows.size() + 1) + "\t"
                + GbkToUtf8(entry.nickname) + "\t" + GbkToUtf8(status) + "\t" + entry.shop_address.substr(7)
                + "\t" + GbkToUtf8(entry.place) + "\t" + GbkToUtf8(LevelNameFromNumber(entry.credit_value))
                + "\t\t");
        }
    }
    ASSERT_EQ(expected_rows.size(), 4u);
    EXPECT_EQ(Lines(out.str()), expected_rows);

    std::vector<std::string> const expected_log = {
        "开始采集数据 。。。",
        "可以采集3页",
        "正在采集第1页。。。",
        "正在采集第2页。。。",
        "数据采集完毕 。。。",
        "共采集到4条数据。",
    };
    EXPECT_EQ(Lines(err.str()), expected_log);
}

TEST_F(CliRuns, ShopsAppliesTheLocationAndMallFilters)
{
    std::ostringstream out, err;
    auto arguments = Concatenated(
        {"shops", "--location", "深圳", "--filter-mall", "--show-date"}, EndpointOptions(market.Endpoints()));
    ASSERT_EQ(RunCommand(arguments, out, err), ExitFinished) << err.str();

    // Every shop of the market in 深圳 that is not a mall shop, with its opening date.
    auto const view = market.View();
    std::vector<std::string> expected_nicknames;
    std::vector<std::string> expected_dates;
    for (auto const& request : market.Requests(market::MarketHost::ShopSearch)) {
        market::RequestTarget const target(request.target);
        for (auto const& entry :
            view.ShopSearchEntries(market::ShopQueryFromTarget(target), target.Number("s", 0))) {
            if (entry.place == "深圳"_gbk && !entry.mall) {
                expected_nicknames.push_back(GbkToUtf8(entry.nickname));
                expected_dates.push_back(GbkToUtf8(view.OpeningDateShown(*entry.seller)));
            }
        }
    }
    ASSERT_FALSE(expected_nicknames.empty());
    auto const rows = Lines(out.str());
    ASSERT_EQ(rows.size(), expected_nicknames.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> cells;
        std::stringstream stream(rows[i]);
        for (std::string cell; std::getline(stream, cell, '\t');)
            cells.push_back(cell);
        cells.resize(8);
        EXPECT_EQ(cells[0], std::to_string(i + 1));
        EXPECT_EQ(cells[1], expected_nicknames[i]);
        EXPECT_EQ(cells[4], "深圳");
        EXPECT_EQ(cells[6], expected_dates[i]);
    }
    auto const log = Lines(err.str());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "共采集到" + std::to_string(rows.size()) + "条数据。");
}

TEST_F(CliRuns, ExportFormatIsWhatTheExportButtonWrites)
{
    auto const shop = GbkToUtf8(market.Endpoints().ExampleShopAddress);
    testing::TemporaryFolder const folder("cli-export");
    auto const output = folder / "export.txt";
    std::ostringstream out, err;
    auto arguments
        = Concatenated({"shop-buyers", "--shop", shop, "--format", "export", "--output", output.string()},
            EndpointOptions(market.Endpoints()));
    ASSERT_EQ(RunCommand(arguments, out, err), ExitFinished) << err.str();
    EXPECT_EQ(out.str(), "");

    // The same run in a form of its own, saved the way the export button saves it.
    MemoryForm form;
    form.SetCurrentTab(1);
    form.SetText(Control::编辑框店铺地址, market.Endpoints().ExampleShopAddress);
    testing::TestPump pump;
    testing::RecordingDesktop desktop;
    Session session(form, pump, desktop, market.Endpoints());
    OnClick(session, Control::按钮采集买家1);
    ASSERT_GT(form.RowCount(Control::超级列表框1), 0);

    auto written = ReadFile(output);
    std::vector<std::vector<Text>> shown;
    for (int row = 0; row < form.RowCount(Control::超级列表框1); ++row)
        shown.push_back(form.Row(Control::超级列表框1, row));
    EXPECT_EQ(written, ExportLines(ExportLineShape::NicknameOnly, shown));
    EXPECT_NE(written.find("\r\n"), std::string::npos);
}

TEST_F(CliRuns, InterruptDuringPageTwoStopsLikeTheStopButton)
{
    // Every rating page answers after a pause, so the signal arrives while page 2 is read.
    market.Configure([](market::Scenario& scenario) {
        scenario.paces[market::MarketHost::Rating].delay = std::chrono::milliseconds(1500);
    });
    testing::TemporaryFolder const directory("cli-interrupt");
    auto const rows_path = directory / "rows.tsv";
    auto const log_path = directory / "log.txt";
    auto arguments
        = Concatenated({CliProgramPath(), "shop-buyers", "--shop",
                           GbkToUtf8(market.Endpoints().ExampleShopAddress), "--output", rows_path.string()},
            EndpointOptions(market.Endpoints()));
    std::vector<char*> argv = ArgumentVector(arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, STDERR_FILENO, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, CliProgramPath(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    bool page_two_asked = market.WaitForRequests(market::MarketHost::Rating, 2, std::chrono::seconds(20));
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(page_two_asked);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), ExitStopped);

    auto log = Lines(ReadFile(log_path));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "已经停止采集。。。");
    EXPECT_NE(std::find(log.begin(), log.end(), "正在采集第2页。。。"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "正在采集第3页。。。"), log.end());
    for (auto const& line : log)
        EXPECT_FALSE(line.starts_with("共采集到")) << line;

    // The rows of pages 1 and 2 are written, numbered from 1.
    auto rows = Lines(ReadFile(rows_path));
    EXPECT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(rows[i].starts_with(std::to_string(i + 1) + "\t")) << rows[i];
    EXPECT_EQ(market.Requests(market::MarketHost::Rating).size(), 2u);
}

// A result page far beyond the page bound is a failed read: the run goes on, and its peak
// memory stays within twice the bound above the same run on an ordinary page.
TEST_F(CliRuns, PaddedPageIsAFailedReadAndCostsAtMostTwiceTheBound)
{
    constexpr std::size_t PaddedPageSize = std::size_t {100} << 20;
    constexpr long KilobytesPerByte = 1024;
    auto const arguments = Concatenated(
        {"items", "--keyword", "连衣裙", "--end-page", "1"}, EndpointOptions(market.Endpoints()));
    MeasuredRun const ordinary = RunCliMeasured(arguments);
    ASSERT_EQ(ordinary.exit_status, ExitFinished);

    market.Configure(
        [](market::Scenario& s) { s.padded_sizes[market::MarketHost::ItemSearch] = PaddedPageSize; });
    MeasuredRun const padded = RunCliMeasured(arguments);
    // The run ends by itself, its one page read failed.
    EXPECT_EQ(padded.exit_status, ExitReadsFailed);
    EXPECT_LT(padded.peak_kilobytes - ordinary.peak_kilobytes,
        static_cast<long>(2 * PageSizeLimit / KilobytesPerByte))
        << "ordinary run " << ordinary.peak_kilobytes << " KB, padded page " << padded.peak_kilobytes
        << " KB";
}

// How a run ends when a page read fails in one way or another; the faults strike page 2 of
// three, or the whole item search host.
TEST_F(CliRuns, ExitStatusTellsWhetherEveryPageReadGotAReply)
{
    testing::RefusingPort closed;
    struct {
        std::string_view name;
        std::function<void(market::Scenario&)> fault;
        bool closed_port;
        int expected_status;
        std::string_view reason_part;
    } const cases[] = {
        {"no fault", [](market::Scenario&) {}, false, ExitFinished, ""},
        {"closed port", [](market::Scenario&) {}, true, ExitReadsFailed, "Failed to connect"},
        {"silence",
            [](market::Scenario& s) {
                s.paces[market::MarketHost::ItemSearch].never_answers = true;
                s.silent_hold = std::chrono::milliseconds(200);
            },
            false, ExitReadsFailed, "cannot read"},
        {"reset",
            [](market::Scenario& s) {
                s.damage[market::MarketHost::ItemSearch] = market::PageDamage::ResetMidBody;
            },
            false, ExitReadsFailed, "cannot read"},
        // Not 503: a busy server is asked again while the run's wait budget of minutes lasts.
        {"error status", [](market::Scenario& s) { s.error_statuses[market::MarketHost::ItemSearch] = 500; },
            false, ExitReadsFailed, ": HTTP 500"},
    };
    for (auto const& c : cases) {
        market.Configure([&](market::Scenario& s) {
            s = market::Scenario {};
            s.item_search_pages = 3;
            c.fault(s);
            s.faults_only_for[market::MarketHost::ItemSearch] = "&s=40";
        });
        auto endpoints = market.Endpoints();
        if (c.closed_port)
            endpoints.ItemSearchHost = "127.0.0.1:" + std::to_string(closed.Port());
        std::ostringstream out, err;
        int const status = RunCommand(
            Concatenated({"items", "--keyword", "连衣裙", "--end-page", "3"}, EndpointOptions(endpoints)),
            out, err);
        EXPECT_EQ(status, c.expected_status) << c.name << "\n" << err.str();

        auto const log = Lines(err.str());
        std::vector<std::string> notices;
        for (auto const& line : log) {
            if (line.starts_with("velmora-cli: "))
                notices.push_back(line);
        }
        if (c.expected_status == ExitFinished) {
            EXPECT_TRUE(notices.empty()) << c.name << "\n" << err.str();
            continue;
        }
        // One line names the address and the reason, one counts the failed reads; the
        // status log is complete and every row collected is written.
        ASSERT_EQ(notices.size(), 2u) << c.name << "\n" << err.str();
        EXPECT_TRUE(notices[0].starts_with(
            "velmora-cli: cannot read http://" + endpoints.ItemSearchHost + "/search?"))
            << notices[0];
        EXPECT_NE(notices[0].find(c.reason_part), std::string::npos) << notices[0];
        EXPECT_EQ(notices[1], "velmora-cli: 1 page read failed");
        EXPECT_EQ(log.back(), notices[1]);
        EXPECT_EQ(log[log.size() - 2], "共采集到" + std::to_string(Lines(out.str()).size()) + "条数据。")
            << c.name;
        if (!c.closed_port) {
            EXPECT_FALSE(out.str().empty()) << c.name;
        }
    }
}

TEST_F(CliRuns, CsvOfAnItemSearchCarriesTheItemSearchTitles)
{
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand(Concatenated({"items", "--keyword", "连衣裙", "--end-page", "1", "--format", "csv"},
                             EndpointOptions(market.Endpoints())),
                  out, err),
        ExitFinished)
        << err.str();
    auto const lines = Lines(out.str());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "序号,卖家ID,状态,宝贝标题,所在地,信用值,开店时间,宝贝地址\r");
    EXPECT_TRUE(lines[1].starts_with("1,")) << lines[1];
}

TEST_F(CliRuns, RowsThatCannotBeWrittenEndTheRunWithStatusOne)
{
    auto const arguments
        = Concatenated({"shop-buyers", "--shop", GbkToUtf8(market.Endpoints().ExampleShopAddress)},
            EndpointOptions(market.Endpoints()));
    std::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    std::ostringstream err;
    EXPECT_EQ(RunCommand(arguments, full, err), ExitOutputFailed);
    EXPECT_NE(err.str().find("velmora-cli: cannot write the rows to standard output"), std::string::npos)
        << err.str();
    // The run stopped at the first row it could not write, instead of reading every page.
    EXPECT_EQ(market.Requests(market::MarketHost::Rating).size(), 1u);
}

// A read cut off when a run stops may reach the market after the run returned, so this check has a
// market of its own.
TEST_F(CliRuns, OutputFileInAMissingFolderIsRefusedBeforeTheFirstRequest)
{
    auto const arguments
        = Concatenated({"shop-buyers", "--shop", GbkToUtf8(market.Endpoints().ExampleShopAddress)},
            EndpointOptions(market.Endpoints()));
    std::ostringstream out, no_folder_err;
    testing::TemporaryFolder const folder("cli-no-folder");
    auto const missing = folder / "missing" / "rows.tsv";
    EXPECT_EQ(RunCommand(Concatenated(arguments, {"--output", missing.string()}), out, no_folder_err),
        ExitOutputFailed);
    EXPECT_EQ(no_folder_err.str(),
        "velmora-cli: cannot write " + missing.string() + ": the folder " + missing.parent_path().string()
            + " does not exist\n");
    EXPECT_TRUE(market.AllRequests().empty());
}

// velmora-cli as a child process, its standard output a pipe and its standard error a file.
// The longest a test waits for the command line to act; a run that waits for a read's own time
// limit instead (60 seconds and more) would miss it by far.
constexpr std::chrono::seconds ActionLimit {30};

// A shop-buyers run in a child process whose second rating page never answers within the
// test; each test begins once that page has been asked for.
class CliOnASilentSecondPage : public CliRuns {
protected:
    void SetUp() override
    {
        CliRuns::SetUp();
        market.Configure([](market::Scenario& s) {
            s.paces[market::MarketHost::Rating].never_answers = true;
            s.silent_hold = std::chrono::minutes(5);
            s.faults_only_for[market::MarketHost::Rating] = "&page=2&";
        });
        cli = std::make_unique<CliProcess>(
            Concatenated({"shop-buyers", "--shop", GbkToUtf8(market.Endpoints().ExampleShopAddress)},
                EndpointOptions(market.Endpoints())),
            folder / "log.txt");
        ASSERT_TRUE(cli->Started());
        ASSERT_TRUE(market.WaitForRequests(market::MarketHost::Rating, 2, ActionLimit));
    }

    testing::TemporaryFolder const folder {"cli-silent-page"};
    std::unique_ptr<CliProcess> cli;
};

TEST_F(CliOnASilentSecondPage, SecondInterruptCutsOffTheReadAndKeepsTheRowsBefore)
{
    CliProcess& cli = *this->cli;

    cli.Signal(SIGINT);
    EXPECT_TRUE(cli.LogShows(
        "velmora-cli: stopping after the current page (interrupt again to stop now)", ActionLimit));
    cli.Signal(SIGINT);
    std::string const rows = cli.ReadToEnd(ActionLimit);
    auto const status = cli.ExitStatus(ActionLimit);
    ASSERT_TRUE(status) << "still waiting on the silent page";
    EXPECT_EQ(*status, ExitStopped);

    // Page 1's buyers, numbered from 1; the log ends with the stop line and no count line.
    auto const lines = Lines(rows);
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(std::to_string(i + 1) + "\t")) << lines[i];
    auto const log = cli.Log();
    EXPECT_EQ(log.back(), "已经停止采集。。。");
    EXPECT_EQ(std::count(log.begin(), log.end(), "正在采集第1页。。。"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "正在采集第2页。。。"), 1);
    EXPECT_EQ(market.Requests(market::MarketHost::Rating).size(), 2u);

    // The journal keeps the run as stopped, with the rows it wrote.
    std::ostringstream listed, listed_log;
    ASSERT_EQ(RunCommand({"runs"}, listed, listed_log), ExitFinished) << listed_log.str();
    auto const runs = Lines(listed.str());
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs.back().ends_with("\tstopped")) << runs.back();
    std::ostringstream kept, kept_log;
    EXPECT_EQ(
        RunCommand({"rows", runs.back().substr(0, runs.back().find('\t'))}, kept, kept_log), ExitFinished);
    EXPECT_EQ(kept.str(), rows);
}

// The rows of a page whose status lookups a second interrupt cut short are listed (the log's
// count line counts them) but not written; a notice says how many were left out.
TEST_F(CliRuns, RowsListedAfterTheSecondInterruptAreCountedAsNotWritten)
{
    market.Configure([](market::Scenario& s) {
        s.paces[market::MarketHost::Status].never_answers = true;
        s.silent_hold = std::chrono::minutes(5);
    });
    testing::TemporaryFolder const folder {"cli-silent-status"};
    CliProcess cli(Concatenated({"shop-buyers", "--shop", GbkToUtf8(market.Endpoints().ExampleShopAddress),
                                    "--no-journal"},
                       EndpointOptions(market.Endpoints())),
        folder / "log.txt");
    ASSERT_TRUE(cli.Started());
    ASSERT_TRUE(market.WaitForRequests(market::MarketHost::Status, 1, ActionLimit));

    cli.Signal(SIGINT);
    ASSERT_TRUE(cli.LogShows("velmora-cli: stopping after the current page", ActionLimit));
    cli.Signal(SIGINT);
    EXPECT_EQ(cli.ReadToEnd(ActionLimit), "");
    EXPECT_EQ(cli.ExitStatus(ActionLimit), std::optional<int>(ExitStopped));
    auto const log = cli.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "已经停止采集。。。");
    EXPECT_TRUE(log.back().starts_with("velmora-cli: ")) << log.back();
    EXPECT_TRUE(log.back().ends_with(" rows listed came after the second interrupt and are not written"))
        << log.back();
}

TEST_F(CliOnASilentSecondPage, RowsReachThePipeWhileTheNextPageIsStillRead)
{
    CliProcess& cli = *this->cli;
    // Page 1 has been listed once page 2 is asked for: its rows come through the pipe while
    // the run still waits for page 2.
    auto const log = cli.Log();
    ASSERT_EQ(std::count(log.begin(), log.end(), "正在采集第1页。。。"), 1);
    auto const streamed = Lines(cli.ReadLines(1, ActionLimit));
    ASSERT_GE(streamed.size(), 1u);
    EXPECT_TRUE(streamed.front().starts_with("1\t")) << streamed.front();
    EXPECT_FALSE(cli.ExitStatus(std::chrono::seconds(0)).has_value());
    EXPECT_EQ(market.Requests(market::MarketHost::Rating).size(), 2u);
    cli.Signal(SIGTERM);
    ASSERT_TRUE(cli.LogShows("velmora-cli: stopping after the current page", ActionLimit));
    cli.Signal(SIGTERM);
    auto const all_rows = Lines(cli.ReadToEnd(ActionLimit));
    EXPECT_EQ(cli.ExitStatus(ActionLimit), std::optional<int>(ExitStopped));
    // The rows read while the run went on are the first of all it wrote.
    ASSERT_GE(all_rows.size(), streamed.size());
    EXPECT_TRUE(std::equal(streamed.begin(), streamed.end(), all_rows.begin()));
}

}
}

namespace velmora::cli {
namespace {

TEST_F(CliRuns, ConnectionsChangeNeitherRowsNorLogLinesNorNotices)
{
    auto const home = market.Endpoints().HomeHost;
    struct {
        std::string_view name;
        std::vector<std::string> arguments;
        std::function<void(market::Scenario&)> fault;
    } const cases[] = {
        {"items", {"items", "--keyword", "连衣裙", "--end-page", "3", "--show-credit", "--show-date"}, {}},
        {"items, online only", {"items", "--keyword", "羽绒服", "--online-only", "--show-credit"}, {}},
        {"shops", {"shops", "--keyword", "茶", "--show-date", "--filter-mall", "--show-credit"}, {}},
        {"shop buyers", {"shop-buyers", "--shop", "http://" + home + "/shop/33015/"}, {}},
        {"item buyers", {"item-buyers", "--item", GbkToUtf8(market.View().ExampleItemAddress())}, {}},
        // Failed lookups are told where a lookup made then would have told them.
        {"items, failing status host", {"items", "--keyword", "连衣裙", "--end-page", "2", "--show-credit"},
            [](market::Scenario& s) { s.error_statuses[market::MarketHost::Status] = 500; }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        market.Configure([&](market::Scenario& s) {
            s = market::Scenario {};
            if (c.fault)
                c.fault(s);
        });
        std::string outputs[2];
        std::string logs[2];
        int statuses[2] = {-1, -1};
        std::string const connections[2] = {"1", std::to_string(DefaultConnectionsPerHost)};
        for (int i = 0; i < 2; ++i) {
            std::ostringstream out, err;
            statuses[i]
                = RunCommand(Concatenated(Concatenated(c.arguments, {"--connections", connections[i]}),
                                 EndpointOptions(market.Endpoints())),
                    out, err);
            outputs[i] = out.str();
            logs[i] = err.str();
        }
        EXPECT_FALSE(outputs[0].empty());
        if (c.fault) {
            EXPECT_NE(logs[0].find("velmora-cli: cannot read http://" + market.Endpoints().StatusHost),
                std::string::npos)
                << logs[0];
        }
        EXPECT_EQ(statuses[1], statuses[0]);
        EXPECT_EQ(outputs[1], outputs[0]);
        EXPECT_EQ(logs[1], logs[0]);
    }
}

}
}
