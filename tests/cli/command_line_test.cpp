/*
 * Checks the velmora-cli command line from argument parsing to what a run would start with.
 * ParseCommandLine turns the arguments into either a CommandLine or a UsageError, and RunCommand
 * writes the result: a usage error as a short message on the error stream, or the help and
 * category list on the output stream. The tests check the refusals, the accepted values, the help
 * text against the range constants the checks use, and the category list. PreparedForm then fills
 * a MemoryForm from the parsed line through RunSettingsFor and ShowSettings, so the tests can
 * compare each option with the window control it sets. EndpointsFor applies the --endpoint
 * overrides.
 */
#include "app/form_run_settings.h"
#include "app/window_run.h"
#include "cli/command_line.h"
#include "cli/run_command.h"
#include "cli/run_settings_for.h"
#include "form/memory_form.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace velmora::cli {
namespace {

// Each case pairs the arguments with a piece of the error message. Every case must end with
// ExitUsage and write nothing to the output stream.
TEST(CommandLine, RefusesWhatNoCommandOrThisCommandDoesNotUse)
{
    // message_part is matched as a substring. A part such as "not '0'" pins the quoted bad value
    // without tying the test to the rest of the wording.
    struct {
        std::vector<std::string> arguments;
        std::string message_part;
    } const cases[] = {
        {{}, "name a command"},
        {{"sellers"}, "unknown command"},
        {{"items", "--keyword", "x", "--colour", "red"}, "unknown option --colour"},
        {{"shop-buyers", "--shop", "http://a", "--keyword", "x"}, "does not use --keyword"},
        {{"item-buyers", "--item", "http://a", "--show-credit"}, "does not use --show-credit"},
        {{"items", "--keyword", "x", "--start-page", "2"}, "does not use --start-page"},
        {{"items", "--keyword", "x", "--endpoint", "NoSuchHost=127.0.0.1:1"}, "NAME one of"},
        {{"items", "--keyword", "x", "--endpoint", "RatingHost"}, "NAME=VALUE"},
        {{"items", "--keyword", "x", "--format", "xml"}, "tsv, csv, export or xlsx"},
        {{"items", "--keyword", "x", "--levels", "1,21"}, "from 1 to 20"},
        {{"items", "--keyword", "x", "--levels", "1,x"}, "from 1 to 20"},
        {{"shops", "--match", "shop,owner"}, "shop, keeper and item"},
        {{"items", "--keyword", "x", "--before", "2008-01-01", "--after", "2009-01-01"}, "one date window"},
        {{"items", "--keyword", "x", "--from", "2008-01-01"}, "go together"},
        {{"items"}, "non-empty --keyword"},
        {{"items", "--keyword", ""}, "non-empty --keyword"},
        {{"shop-buyers"}, "needs --shop"},
        {{"items", "--keyword"}, "needs a value"},
        {{"items", "--keyword", "x", "--online-only=yes"}, "takes no value"},
        {{"items", "--keyword", "x", "stray"}, "unexpected argument"},
        // A value that would not mean what it says.
        {{"items", "--keyword", "x", "--before", "2011-13-45"}, "--before takes a calendar date"},
        {{"items", "--keyword", "x", "--before", "2011-02-30"}, "not '2011-02-30'"},
        {{"items", "--keyword", "x", "--after", "2008"}, "--after takes a calendar date"},
        {{"items", "--keyword", "x", "--from", "yesterday", "--to", "2011-01-01"},
            "--from takes a calendar date"},
        {{"items", "--keyword", "x", "--from", "2008-01-01", "--to", ""}, "--to takes a calendar date"},
        {{"items", "--keyword", "x", "--end-page", "abc"},
            "--end-page takes a whole number from 1, not 'abc'"},
        {{"items", "--keyword", "x", "--end-page", "-5"}, "not '-5'"},
        {{"items", "--keyword", "x", "--end-page", "0"}, "not '0'"},
        {{"items", "--keyword", "x", "--end-page", "3x"}, "not '3x'"},
        {{"items", "--keyword", "x", "--end-page", "+3"}, "not '+3'"},
        {{"items", "--keyword", "x", "--end-page", "99999999999"}, "not '99999999999'"},
        {{"shops", "--start-page", "one"}, "--start-page takes a whole number"},
        {{"shops", "--category", "3C数码"}, "could be: 电脑硬件/显示器/电脑周边, 手机,"},
        {{"shops", "--category", "电脑"}, "could be: 电脑硬件/显示器/电脑周边, 笔记本电脑"},
        {{"shops", "--category", "火箭"}, "no label holds '火箭'"},
        // An option that lacks its value is named, not the option after it.
        {{"items", "--keyword", "--endpoint", "ItemSearchHost=127.0.0.1:1"}, "--keyword needs a value"},
        {{"items", "--keyword", "x", "--levels", "--show-credit"}, "--levels needs a value"},
        {{"items", "--keyword", "x", "--levels", "1;6"}, "such as 1,6,16"},
        {{"items", "--keyword", "x", "--connections", "0"}, "--connections takes a whole number from 1"},
        {{"shops", "--connections", "many"}, "not 'many'"},
        {{"categories", "--connections", "2"}, "does not use --connections"},
        // The network settings, in the ranges the window's dialog takes too.
        {{"items", "--keyword", "x", "--connections", "65"},
            "--connections takes a whole number from 1 to 64"},
        {{"items", "--keyword", "x", "--rate", "1001"},
            "--rate takes a whole number from 0 to 1000, not '1001'"},
        {{"items", "--keyword", "x", "--read-limit", "0"},
            "--read-limit takes a whole number from 1 to 86400"},
        {{"items", "--keyword", "x", "--wait-budget", "-1"},
            "--wait-budget takes a whole number from 0 to 86400, not '-1'"},
        {{"shops", "--wait-budget", "86401"}, "not '86401'"},
        {{"shops", "--wait-budget", "5m"}, "not '5m'"},
        {{"shops", "--wait-budget", " 5"}, "not ' 5'"},
        {{"shops", "--wait-budget"}, "--wait-budget needs a value"},
        {{"runs", "--wait-budget", "5"}, "does not use --wait-budget"},
    };
    for (auto const& c : cases) {
        std::ostringstream out, err;
        // The message part is streamed as the failure label, so a failing case names itself.
        EXPECT_EQ(RunCommand(c.arguments, out, err), ExitUsage) << c.message_part;
        EXPECT_NE(err.str().find(c.message_part), std::string::npos) << err.str();
        // The error line, the synopsis and where the rest is explained: short enough that the
        // error stays in sight.
        EXPECT_TRUE(err.str().starts_with("velmora-cli: ")) << err.str();
        // A usage error gives the synopsis but not the full help, whose text "Each option stands"
        // must stay absent.
        EXPECT_NE(err.str().find("usage:"), std::string::npos);
        EXPECT_EQ(err.str().find("Each option stands"), std::string::npos);
        // The last line always points at --help, so the error line stays near the top.
        EXPECT_TRUE(err.str().ends_with(
            "velmora-cli: velmora-cli --help explains every option and the exit statuses\n"))
            << err.str();
        // Nothing reaches the output stream on a refusal, so a pipeline reading the rows gets no
        // partial output.
        EXPECT_EQ(out.str(), "");
    }
}

TEST(CommandLine, HelpPrintsUsageAndSucceeds)
{
    std::ostringstream out, err;
    // --help is not an error: it exits with ExitFinished and writes to the output stream, which
    // the loop below searches.
    EXPECT_EQ(RunCommand({"--help"}, out, err), ExitFinished);
    for (std::string_view part : {"velmora-cli shop-buyers --shop URL", "2011年5月1日", "--levels 1,6,16",
             "StatusHost (messenger", "the real marketplace's hosts", "130  stopped by SIGINT",
             "3    the run ended, but one or more page reads failed"})
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
}

// Dates are kept in the form the user wrote (slashes, CJK date marks, dots with a time). Numbers
// such as end_page stay strings, and only the window kind is turned into an enum.
TEST(CommandLine, ValuesInEveryFormTheRunReads)
{
    struct {
        std::vector<std::string> arguments;
        // check is called with the parsed CommandLine, so each case can test only the fields it is
        // about.
        std::function<void(CommandLine const&)> check;
    } const cases[] = {
        {{"items", "--keyword", "x", "--before", "2011/5/1"},
            [](auto const& line) { EXPECT_EQ(line.date_bound, "2011/5/1"); }},
        {{"items", "--keyword", "x", "--after", "2011年5月1日"},
            [](auto const& line) { EXPECT_EQ(line.date_window, DateWindow::After); }},
        {{"items", "--keyword", "x", "--from", "2011.05.01 10:30", "--to", "2012-02-29"},
            [](auto const& line) { EXPECT_EQ(line.date_to, "2012-02-29"); }},
        {{"items", "--keyword=--x", "--end-page", "12"},
            [](auto const& line) {
                // The attached "=" form takes "--x" as the value even though it starts with
                // dashes. The separate form "--keyword --endpoint" is refused instead.
                EXPECT_EQ(line.keyword, "--x");
                EXPECT_EQ(line.end_page, "12");
            }},
        {{"shops", "--format", "csv"}, [](auto const& line) { EXPECT_EQ(line.format, OutputFormat::Csv); }},
        {{"shop-buyers", "--shop", "http://a", "--connections", "1"},
            [](auto const& line) { EXPECT_EQ(line.connections, 1); }},
        {{"item-buyers", "--item", "http://a"},
            [](auto const& line) {
                // Without the options, connections and wait budget take the defaults.
                // DefaultWaitBudget is a duration, and the field holds its count in seconds.
                EXPECT_EQ(line.connections, DefaultConnectionsPerHost);
                EXPECT_EQ(line.wait_budget_seconds, DefaultWaitBudget.count());
            }},
        {{"shops", "--wait-budget", "0", "--rate", "0"},
            [](auto const& line) {
                // The lowest values of the ranges, 0 for both the wait budget and the rate, are
                // accepted.
                EXPECT_EQ(line.wait_budget_seconds, 0);
                EXPECT_EQ(line.rate, 0);
            }},
        {{"shops", "--wait-budget", "86400", "--connections", "64", "--read-limit", "86400"},
            [](auto const& line) {
                // The highest values (86400, which is SecondsInADay, and 64 connections) are
                // accepted. The refusal table shows that 86401 and 65 are not.
                EXPECT_EQ(line.wait_budget_seconds, SecondsInADay);
                EXPECT_EQ(line.connections, 64);
                EXPECT_EQ(line.read_limit_seconds, SecondsInADay);
            }},
        // The label as written, its ASCII letters in any case, or the one label holding it.
        {{"shops", "--category", "男装"}, [](auto const& line) { EXPECT_EQ(line.category, "男装"); }},
        {{"shops", "--category", "mp3/mp4/ipod/录音笔"},
            [](auto const& line) { EXPECT_EQ(line.category, "MP3/MP4/iPod/录音笔"); }},
        {{"shops", "--category", "女装"},
            [](auto const& line) { EXPECT_EQ(line.category, "女装/女士精品"); }},
        {{"shops", "--category", "IPOD"},
            [](auto const& line) { EXPECT_EQ(line.category, "MP3/MP4/iPod/录音笔"); }},
        {{"shops", "--category", "所有类目"}, [](auto const& line) { EXPECT_EQ(line.category, "所有类目"); }},
    };
    for (auto const& c : cases) {
        auto parsed = ParseCommandLine(c.arguments);
        // parsed is a variant. On failure the test reports the second argument and the
        // UsageError's message, and ASSERT stops before std::get can throw.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
            << c.arguments[1] << " " << std::get<UsageError>(parsed).message;
        c.check(std::get<CommandLine>(parsed));
    }
}

// --help words each network setting's range as the checks apply it.
TEST(CommandLine, HelpNamesTheRangeOfEveryNetworkSetting)
{
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand({"--help"}, out, err), ExitFinished);
    std::string const help = out.str();
    struct {
        std::string_view option;
        WholeNumberRange range;
    } const cases[] = {
        {"--connections N", ConnectionsRange},
        {"--rate N", RateRange},
        {"--read-limit SECONDS", ReadLimitRange},
        {"--wait-budget SECONDS", WaitBudgetRange},
    };
    for (auto const& c : cases) {
        // The search key is two spaces, the option and its placeholder, and a trailing space. This
        // matches the option's own line in the help, not a mention of the option in another
        // explanation.
        std::size_t const start = help.find("  " + std::string(c.option) + " ");
        ASSERT_NE(start, std::string::npos) << c.option;
        // The option's explanation runs to the next line that names an option.
        std::size_t const end = help.find("\n  --", start + 1);
        std::string const explanation = help.substr(start, end - start);
        // The expected text is built from the same WholeNumberRange constants the parser checks.
        // ConnectionsRange gives "from 1 to 64", so changing a range without changing the help
        // fails here.
        std::string const range
            = "from " + std::to_string(c.range.lowest) + " to " + std::to_string(c.range.highest);
        EXPECT_NE(explanation.find(range), std::string::npos) << explanation;
    }
}

TEST(CommandLine, CategoriesListsEveryLabelOfTheBox)
{
    std::ostringstream out, err;
    EXPECT_EQ(RunCommand({"categories"}, out, err), ExitFinished);
    std::vector<std::string> lines;
    std::istringstream stream(out.str());
    // getline splits on newlines, and a final newline adds no empty entry, so the count is the
    // number of labels.
    for (std::string label; std::getline(stream, label);)
        lines.push_back(label);
    // The category box holds 67 labels, the first being the all-categories entry and the last the
    // recharge centre. The second label is also the one "女装" resolves to in the parsing test.
    ASSERT_EQ(lines.size(), 67u);
    EXPECT_EQ(lines.front(), "所有类目");
    EXPECT_EQ(lines[1], "女装/女士精品");
    EXPECT_EQ(lines.back(), "移动/联通/小灵通充值中心");
    EXPECT_EQ(err.str(), "");
}

// Sets up a MemoryForm the way the window would show a run: its settings, its tab and its search
// mode. It can also report through start_button which button starts the run. A failed parse only
// records a failure, because ASSERT cannot return a value, and the std::get that follows then
// throws.
MemoryForm PreparedForm(std::vector<std::string> const& arguments, Control* start_button = nullptr)
{
    auto parsed = ParseCommandLine(arguments);
    EXPECT_TRUE(std::holds_alternative<CommandLine>(parsed));
    // The window showing the run's settings, on the run's tab and in its search mode.
    CommandLine const& line = std::get<CommandLine>(parsed);
    // The collector is dereferenced without a check. Every command given to PreparedForm here must
    // yield a line whose collector is set.
    CollectorInfo const& collector = *line.collector;
    MemoryForm form;
    ShowSettings(form, RunSettingsFor(line, collector.id));
    // Collectors on the "买家采集" tab use tab 1, and all others use tab 0. The test expects
    // item-buyers on tab 1.
    form.SetCurrentTab(collector.tab == "买家采集" ? 1 : 0);
    // Only the two search collectors choose a radio button. The buyer collectors leave both
    // unchecked.
    if (collector.id == CollectorId::ItemSearch)
        form.SetChecked(Control::单选框宝贝搜索, true);
    if (collector.id == CollectorId::ShopSearch)
        form.SetChecked(Control::单选框店铺搜索, true);
    if (start_button)
        *start_button = StartButtonOf(collector);
    return form;
}

TEST(PrepareForm, DefaultsAreTheWindowsDesignValues)
{
    Control button = Control::None;
    auto form = PreparedForm({"items", "--keyword", "连衣裙"}, &button);
    EXPECT_EQ(button, Control::按钮搜索卖家);
    EXPECT_EQ(form.CurrentTab(), 0);
    EXPECT_TRUE(form.IsChecked(Control::单选框宝贝搜索));
    // Text the user typed is compared through the _gbk literal, while ASCII numbers such as the
    // end page compare as written.
    EXPECT_EQ(form.GetText(Control::编辑框关键字), "连衣裙"_gbk);
    EXPECT_EQ(form.GetText(Control::编辑框结束页), "10");
    EXPECT_TRUE(form.IsChecked(Control::选择框去重复));
    EXPECT_FALSE(form.IsChecked(Control::选择框仅在线));
    EXPECT_TRUE(form.IsChecked(Control::单选框所有时间));

    // For shops, the defaults are start page 1, the all-categories label, and all three match
    // boxes checked.
    auto shops = PreparedForm({"shops"}, &button);
    EXPECT_TRUE(shops.IsChecked(Control::单选框店铺搜索));
    EXPECT_EQ(shops.GetText(Control::编辑框起始页), "1");
    EXPECT_EQ(shops.GetText(Control::组合框类别), "所有类目"_gbk);
    EXPECT_TRUE(shops.IsChecked(Control::选择框店铺名));
    EXPECT_TRUE(shops.IsChecked(Control::选择框掌柜名));
    EXPECT_TRUE(shops.IsChecked(Control::选择框宝贝名));
}

TEST(PrepareForm, EachOptionSetsItsControl)
{
    // The options mix the "=" and the separate-value forms. --match keeper replaces the default of
    // matching all three fields.
    auto form = PreparedForm({"shops", "--keyword=手机", "--location", "杭州", "--category", "男装",
        "--match", "keeper", "--start-page", "3", "--end-page", "7", "--filter-mall", "--online-only",
        "--show-credit", "--levels", "16,1,6", "--show-date", "--from", "2008-01-01", "--to", "2011-01-01"});
    EXPECT_EQ(form.GetText(Control::编辑框关键字), "手机"_gbk);
    EXPECT_EQ(form.GetText(Control::编辑框所在地), "杭州"_gbk);
    EXPECT_EQ(form.GetText(Control::组合框类别), "男装"_gbk);
    EXPECT_FALSE(form.IsChecked(Control::选择框店铺名));
    EXPECT_TRUE(form.IsChecked(Control::选择框掌柜名));
    EXPECT_FALSE(form.IsChecked(Control::选择框宝贝名));
    EXPECT_EQ(form.GetText(Control::编辑框起始页), "3");
    EXPECT_EQ(form.GetText(Control::编辑框结束页), "7");
    EXPECT_TRUE(form.IsChecked(Control::选择框过滤商城用户));
    EXPECT_TRUE(form.IsChecked(Control::选择框仅在线));
    EXPECT_TRUE(form.IsChecked(Control::选择框显示信誉));
    EXPECT_TRUE(form.IsChecked(Control::选择框创店时间));
    // The levels given out of order ("16,1,6") check exactly those three of the 20 level boxes.
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ(form.IsChecked(LevelBox(level)), level == 1 || level == 6 || level == 16) << level;
    // --from and --to choose the 单选框介于 radio and copy both dates unchanged into its two edit
    // boxes.
    EXPECT_TRUE(form.IsChecked(Control::单选框介于));
    EXPECT_EQ(form.GetText(Control::编辑框介于1), "2008-01-01");
    EXPECT_EQ(form.GetText(Control::编辑框介于2), "2011-01-01");

    // The unpadded date is kept as written. --keep-duplicates clears 选择框去重复, which is checked by
    // default.
    auto before = PreparedForm({"items", "--keyword", "a", "--before", "2009-5-1", "--keep-duplicates"});
    EXPECT_TRUE(before.IsChecked(Control::单选框早于));
    EXPECT_EQ(before.GetText(Control::编辑框早于), "2009-5-1");
    EXPECT_FALSE(before.IsChecked(Control::选择框去重复));

    Control button = Control::None;
    auto buyers = PreparedForm({"item-buyers", "--item", "http://i/item.htm?id=1"}, &button);
    // The item-buyers command starts through 按钮采集买家2 on tab 1. Its ASCII address goes into the box
    // unconverted.
    EXPECT_EQ(button, Control::按钮采集买家2);
    EXPECT_EQ(buyers.CurrentTab(), 1);
    EXPECT_EQ(buyers.GetText(Control::编辑框宝贝地址), "http://i/item.htm?id=1");
}

TEST(EndpointsFor, ReplacesNamedEndpointsInOrder)
{
    // RatingHost is given twice, once in each option form, and the later value ":2" must win over
    // ":1".
    auto parsed
        = ParseCommandLine({"shop-buyers", "--shop", "http://a", "--endpoint", "RatingHost=127.0.0.1:1",
            "--endpoint=RatingHost=127.0.0.1:2", "--endpoint", "StatusHost=127.0.0.1:3"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    auto endpoints = EndpointsFor(std::get<CommandLine>(parsed));
    EXPECT_EQ(endpoints.RatingHost, "127.0.0.1:2");
    EXPECT_EQ(endpoints.StatusHost, "127.0.0.1:3");
    // A host no --endpoint names keeps its value from Endpoints::Marketplace().
    EXPECT_EQ(endpoints.ItemHost, Endpoints::Marketplace().ItemHost);
}

} // namespace
} // namespace velmora::cli
