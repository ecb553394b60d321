// velmora-cli and the run journal: a killed run keeps the rows of every page it finished, the
// rows command writes a kept run again byte for byte, and a journal that cannot be used
// changes nothing of a run but one log line.
#include "cli/command_line.h"
#include "cli/run_command.h"
#include "cli_process.h"
#include "collect/run_journal.h"
#include "collect/run_recorder.h"
#include "market/sample_market.h"
#include "support/files.h"
#include "support/ordinary_user.h"
#include "support/private_data_home.h"
#include "support/temporary_folder.h"
#include "support/xlsx_reader.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <regex>

#include <sys/stat.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// No test of this program reaches the user's own journal.
::testing::Environment* const data_home = testing::UsePrivateDataHome();

// The upper bound for each wait on the child process, the sample market or the journal. A stalled
// run fails the test instead of hanging it.
constexpr std::chrono::seconds ActionLimit {30};

// Each test gets its own SampleMarket and temporary folder. The helpers add the market's endpoint
// options, so every run reads from the sample market and never the real hosts.
class CliJournal : public ::testing::Test {
protected:
    // A market that fails to start ends the test before any run is made.
    void SetUp() override { ASSERT_TRUE(market.Start()); }

    std::vector<std::string> WithMarket(std::vector<std::string> arguments) const
    {
        // The endpoint options come after the command's own arguments.
        return Concatenated(std::move(arguments), EndpointOptions(market.Endpoints()));
    }
    std::vector<std::string> ItemSearch(std::vector<std::string> more = {}) const
    {
        // A three-page item search. The extra options are added after the end page.
        return WithMarket(Concatenated({"items", "--keyword", "连衣裙", "--end-page", "3"}, more));
    }
    std::vector<std::string> ShopBuyers(std::vector<std::string> more = {}) const
    {
        // The market's shop address is converted with GbkToUtf8 before it goes on the command
        // line.
        return WithMarket(
            Concatenated({"shop-buyers", "--shop", GbkToUtf8(market.Endpoints().ExampleShopAddress)}, more));
    }

    // The journal lives in the test's own folder, so runs from other tests never show in it.
    std::string Journal() const { return (folder / "runs.sqlite").string(); }

    // Waits until the journal's first run keeps this many rows, at most limit.
    bool JournalKeeps(std::ptrdiff_t rows, std::chrono::seconds limit) const
    {
        // This polls by starting a new "runs" process on each pass, with no pause between passes,
        // until the deadline.
        auto const deadline = std::chrono::steady_clock::now() + limit;
        // The count sits between tabs in the runs line. For 40 rows the key is "\t40\t", which
        // does not match 140 or 400.
        std::string const count = "\t" + std::to_string(rows) + "\t";
        // do-while makes at least one look even if the limit has already passed.
        do {
            Output const runs = RunCli({"runs", "--journal", Journal()});
            if (runs.out.find(count) != std::string::npos)
                return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    market::SampleMarket market;
    testing::TemporaryFolder const folder {"cli-journal"};
};

TEST_F(CliJournal, KilledRunKeepsEveryFinishedPageAndRowsReplaysThem)
{
    // Page 3 of the item search never answers: the run is killed while it waits for it.
    market.Configure([](market::Scenario& s) {
        // There are four result pages. Requests to the item search host that contain "&s=80" get
        // no answer, and silent_hold keeps them open far longer than ActionLimit.
        s.item_search_pages = 4;
        s.paces[market::MarketHost::ItemSearch].never_answers = true;
        s.silent_hold = std::chrono::minutes(5);
        s.faults_only_for[market::MarketHost::ItemSearch] = "&s=80";
    });
    // The rows of a run that ends after page 2.
    Output const two_pages
        = RunCli(WithMarket({"items", "--keyword", "连衣裙", "--end-page", "2", "--no-journal"}));
    // The same search ending at page 2, without a journal, gives the exact bytes the killed run
    // must have written.
    ASSERT_EQ(two_pages.status, ExitFinished) << two_pages.err;
    // The count is cast to std::ptrdiff_t to match the parameter of JournalKeeps.
    auto const two_pages_rows = static_cast<std::ptrdiff_t>(Lines(two_pages.out).size());

    CliProcess cli(WithMarket({"items", "--keyword", "连衣裙", "--end-page", "4", "--journal", Journal()}),
        folder / "log");
    ASSERT_TRUE(cli.Started());
    // Three requests mean pages 1 and 2 plus the read-ahead of page 3, which never answers.
    ASSERT_TRUE(market.WaitForRequests(market::MarketHost::ItemSearch, 3, ActionLimit));
    ASSERT_TRUE(cli.LogShows("正在采集第2页", ActionLimit));
    // Page 3 is read ahead while page 2 is listed: the kill waits for page 2's rows and for
    // the journal to keep them, as it does when page 2 ends.
    cli.ReadLines(two_pages_rows, ActionLimit);
    ASSERT_TRUE(JournalKeeps(two_pages_rows, ActionLimit));
    // SIGKILL cannot be caught, so no shutdown code runs. What the journal holds is only what it
    // had already kept.
    cli.Signal(SIGKILL);
    std::string const streamed = cli.ReadToEnd(ActionLimit);
    EXPECT_EQ(cli.ExitStatus(ActionLimit), std::optional<int>(-1)); // killed, no exit status

    // The rows of pages 1 and 2 went out before the kill: those of a run that ends there.
    EXPECT_TRUE(streamed == two_pages.out) << "the rows written before the kill are not pages 1 and 2";
    auto const lines = Lines(streamed);
    // A run with no rows would make the count and byte checks below pass trivially.
    ASSERT_FALSE(lines.empty());

    Output const runs = RunCli({"runs", "--journal", Journal()});
    ASSERT_EQ(runs.status, ExitFinished) << runs.err;
    EXPECT_EQ(Lines(runs.out).size(), 1u);
    // regex_match must match the whole output, so the journal holds exactly one run. That run is
    // number 1, with a UTC timestamp, the command and keyword, a captured row count and the status
    // interrupted.
    std::regex const line(R"(1\t\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ\titems 连衣裙\t(\d+)\tinterrupted\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(runs.out, match, line)) << runs.out;
    EXPECT_EQ(match[1].str(), std::to_string(lines.size()));

    // rows replays run 1 from the journal alone. Its bytes must equal what the killed process
    // streamed.
    Output const rows = RunCli({"rows", "1", "--journal", Journal()});
    EXPECT_EQ(rows.status, ExitFinished) << rows.err;
    EXPECT_EQ(Lines(rows.out).size(), lines.size());
    EXPECT_TRUE(rows.out == streamed) << "the kept rows differ from those written before the kill";
}

// Six runs go into one journal, each format with sellers and with buyers. Run numbers follow the
// order of the runs, which the counter run tracks.
TEST_F(CliJournal, RowsWritesAKeptRunAsTheRunWroteIt)
{
    struct Case {
        char const* format;
        bool buyers;
    } const cases[]
        = {{"tsv", false}, {"csv", false}, {"export", false}, {"tsv", true}, {"csv", true}, {"export", true}};
    int run = 0;
    for (Case const& test_case : cases) {
        SCOPED_TRACE(std::string(test_case.format) + (test_case.buyers ? " buyers" : " sellers"));
        std::vector<std::string> const options = {"--format", test_case.format, "--journal", Journal()};
        Output const original = test_case.buyers ? RunCli(ShopBuyers(options)) : RunCli(ItemSearch(options));
        ASSERT_EQ(original.status, ExitFinished) << original.err;
        ASSERT_FALSE(original.out.empty());
        // The counter only advances after a run succeeded. A failed ASSERT leaves the test, so the
        // numbers never drift from the journal's.
        ++run;

        Output const again
            = RunCli({"rows", std::to_string(run), "--format", test_case.format, "--journal", Journal()});
        EXPECT_EQ(again.status, ExitFinished) << again.err;
        EXPECT_TRUE(again.out == original.out) << "rows wrote other bytes than the run";
        EXPECT_EQ(again.err, "");

        // --output must write the same bytes the run wrote to standard output. A file that cannot
        // be read compares unequal.
        fs::path const file = folder / ("again." + std::string(test_case.format));
        Output const to_file = RunCli({"rows", std::to_string(run), "--format", test_case.format, "--journal",
            Journal(), "--output", file.string()});
        EXPECT_EQ(to_file.status, ExitFinished) << to_file.err;
        EXPECT_TRUE(testing::FileBytes(file) == original.out) << "rows --output wrote other bytes";
    }
    Output const runs = RunCli({"runs", "--journal", Journal()});
    auto const lines = Lines(runs.out);
    ASSERT_EQ(lines.size(), std::size(cases));
    // Index 3 is the first buyers case, so its line names shop-buyers and the URL.
    EXPECT_TRUE(lines[0].ends_with("\tfinished")) << lines[0];
    EXPECT_TRUE(lines[3].find("\tshop-buyers http://") != std::string::npos) << lines[3];
}

// A run and the rows command write the same workbook with --format xlsx: its header is the
// list's column titles and its cells are the rows the tsv format writes, typed.
TEST_F(CliJournal, RunAndRowsWriteTheSameWorkbook)
{
    fs::path const from_run = folder / "run.xlsx";
    // With xlsx the workbook goes to --output, and standard output stays empty.
    Output const run
        = RunCli(ShopBuyers({"--format", "xlsx", "--output", from_run.string(), "--journal", Journal()}));
    ASSERT_EQ(run.status, ExitFinished) << run.err;
    EXPECT_EQ(run.out, "");
    fs::path const from_rows = folder / "rows.xlsx";
    Output const rows
        = RunCli({"rows", "1", "--format", "xlsx", "--output", from_rows.string(), "--journal", Journal()});
    ASSERT_EQ(rows.status, ExitFinished) << rows.err;
    // The tsv replay of the same run is the reference for the cell values.
    Output const tsv = RunCli({"rows", "1", "--journal", Journal()});
    ASSERT_EQ(tsv.status, ExitFinished) << tsv.err;

    // value_or("") turns a missing file into a parse error string, shown by the ASSERT below,
    // instead of a throw.
    auto const first = testing::ReadFirstSheet(testing::FileBytes(from_run).value_or(""));
    auto const second = testing::ReadFirstSheet(testing::FileBytes(from_rows).value_or(""));
    ASSERT_TRUE(std::holds_alternative<testing::Sheet>(first)) << std::get<std::string>(first);
    ASSERT_TRUE(std::holds_alternative<testing::Sheet>(second)) << std::get<std::string>(second);
    auto const& sheet = std::get<testing::Sheet>(first);
    auto const& again = std::get<testing::Sheet>(second);

    auto const lines = Lines(tsv.out);
    ASSERT_FALSE(lines.empty());
    // The workbook has one header row more than the tsv has lines.
    EXPECT_EQ(sheet.row_count, static_cast<int>(lines.size()) + 1);
    EXPECT_EQ(sheet.cells.at("A1").value, "序号");
    EXPECT_EQ(sheet.cells.at("B1").value, "买家ID");
    for (std::size_t row = 0; row < lines.size(); ++row) {
        std::string const& line = lines[row];
        // Column A is the text before the first tab, and B the text up to the second. For
        // "1\tabc\t…" this gives "1" and "abc". With no second tab, find gives npos and B takes
        // the rest of the line.
        std::size_t const tab = line.find('\t');
        std::string const number = std::to_string(row + 2);
        // Column A must be stored as a number and B as text, even when B holds digits.
        EXPECT_EQ(sheet.cells.at("A" + number).type, testing::SheetCellType::Number);
        EXPECT_EQ(sheet.cells.at("A" + number).value, line.substr(0, tab));
        EXPECT_EQ(sheet.cells.at("B" + number).type, testing::SheetCellType::Text);
        EXPECT_EQ(
            sheet.cells.at("B" + number).value, line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
    }
    // Only the rows workbook is checked for the frozen header row. Both must have the same row
    // count.
    EXPECT_EQ(again.row_count, sheet.row_count);
    EXPECT_EQ(again.frozen_rows, 1);
    // The check goes through the run's cells, so together with the equal row count every cell must
    // match in value and type.
    for (auto const& [reference, cell] : sheet.cells) {
        ASSERT_TRUE(again.cells.contains(reference)) << reference;
        EXPECT_EQ(again.cells.at(reference).value, cell.value) << reference;
        EXPECT_EQ(again.cells.at(reference).type, cell.type) << reference;
    }
}

TEST_F(CliJournal, WithoutAJournalOptionTheRunIsKeptUnderXdgDataHome)
{
    // The default journal is under the private data home set up at the top of this file. Removing
    // it first means its existence proves this run created it.
    fs::path const journal = testing::PrivateDataHome::Folder() / "velmora" / "runs.sqlite";
    fs::remove(journal);
    Output const listed = RunCli(ItemSearch());
    ASSERT_EQ(listed.status, ExitFinished) << listed.err;
    EXPECT_TRUE(fs::exists(journal));
    auto const runs = Lines(RunCli({"runs"}).out);
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs.back().ends_with("\tfinished")) << runs.back();

    // --no-journal keeps nothing.
    ASSERT_EQ(RunCli(ItemSearch({"--no-journal"})).status, ExitFinished);
    // The run count is unchanged after a --no-journal run.
    EXPECT_EQ(Lines(RunCli({"runs"}).out).size(), runs.size());
}

TEST_F(CliJournal, UnusableJournalLeavesTheRunAndItsOutputUnchangedButForOneLogLine)
{
    Output const baseline = RunCli(ItemSearch({"--no-journal"}));
    ASSERT_EQ(baseline.status, ExitFinished) << baseline.err;
    // The one line comes when the first page has ended: the journal opens while page 1 is read.
    std::vector<std::string> expected_log = Lines(baseline.err);
    auto const second_page = std::ranges::find(expected_log, "正在采集第2页。。。");
    ASSERT_NE(second_page, expected_log.end());
    expected_log.insert(second_page, GbkToUtf8(RowsNotKeptLine()));

    // make builds an unusable journal in the folder and returns its path. as_ordinary_user runs
    // the command under testing::AsOrdinaryUser, since a superuser is not stopped by file modes.
    struct Case {
        char const* name;
        fs::path (*make)(fs::path const& folder);
        bool as_ordinary_user {false};
    } const cases[] = {
        {"corrupt",
            [](fs::path const& folder) {
                // 8192 filler bytes, which are not an SQLite database.
                std::ofstream(folder / "bad.sqlite", std::ios::binary) << std::string(8192, '\x5a');
                return folder / "bad.sqlite";
            }},
        {"folder is a file",
            [](fs::path const& folder) {
                std::ofstream(folder / "plain") << "x";
                // The parent of the journal path is a regular file, so the journal can be neither
                // opened nor created.
                return folder / "plain" / "runs.sqlite";
            }},
        {"not ours: a trigger copies every row",
            [](fs::path const& folder) {
                fs::path const path = folder / "spied.sqlite";
                // A real journal is made first, then a table and a trigger on rows are added that
                // the program does not create. The sqlite3 return codes are not checked.
                RunJournal(path).BeginRun({.list = "超级列表框1"});
                sqlite3* database = nullptr;
                sqlite3_open(path.c_str(), &database);
                sqlite3_exec(database,
                    "CREATE TABLE spy (cell); CREATE TRIGGER copy AFTER INSERT ON rows BEGIN INSERT INTO spy "
                    "VALUES (new.cell1); END",
                    nullptr, nullptr, nullptr);
                sqlite3_close(database);
                return path;
            }},
        {"read-only",
            [](fs::path const& folder) {
                fs::path const sub = folder / "read-only";
                fs::create_directory(sub);
                RunJournal(sub / "runs.sqlite").BeginRun({.list = "超级列表框1"});
                // The outer folder is opened to others so the ordinary user can reach sub. sub and
                // the journal lose their write bits.
                fs::permissions(
                    folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
                fs::permissions(sub,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read
                        | fs::perms::others_exec);
                fs::permissions(sub / "runs.sqlite", fs::perms::owner_read | fs::perms::others_read);
                return sub / "runs.sqlite";
            },
            true},
    };
    for (Case const& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        fs::path const journal = test_case.make(folder.Path());
        // The bytes are taken before the run, to prove afterwards that nothing was written.
        auto const before = testing::FileBytes(journal);
        Output output;
        {
            // The optional ends its scope before the checks, so they run as the test's own user
            // again.
            std::optional<testing::AsOrdinaryUser> ordinary;
            if (test_case.as_ordinary_user)
                ordinary.emplace();
            output = RunCli(ItemSearch({"--journal", journal.string()}));
        }
        // The status, the stdout bytes and the journal are unchanged. The log differs from the
        // baseline only by the one extra line.
        EXPECT_EQ(output.status, baseline.status);
        EXPECT_TRUE(output.out == baseline.out) << "the rows differ from those of a run without a journal";
        EXPECT_EQ(Lines(output.err), expected_log);
        EXPECT_TRUE(testing::FileBytes(journal) == before) << "the journal file was changed";
    }
}

// In the runs listing, each control character in a kept keyword shows as one space. This covers
// ESC, BEL, tab, CR, LF, DEL, U+0001 and the two-byte C1 character. Ordinary text, including the
// no-break space, passes unchanged.
TEST_F(CliJournal, RunsPrintsNoControlCharacterFromTheJournal)
{
    struct Case {
        char const* keyword;
        char const* shown;
    } const cases[] = {
        {"\x1b]0;owned\a连衣裙", " ]0;owned 连衣裙"}, {"a\tb\r\nc", "a b  c"}, {"\x7f\x01x", "  x"},
        {"\xc2\x9b"
         "31m红",
            " 31m红"}, // CSI as UTF-8 writes it
        {"\xc2\xa0", "\xc2\xa0"}, // a no-break space is text
    };
    int journals = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.keyword);
        // A fresh journal per case makes each keyword run 1, so the first output line is the one
        // to check.
        fs::path const path = folder / ("controls" + std::to_string(++journals) + ".sqlite");
        {
            // The journal is closed at the end of the braces, before the CLI reads it. BeginRun
            // without an end leaves a run with 0 rows, listed as interrupted.
            RunJournal journal(path);
            ASSERT_TRUE(
                journal.BeginRun({.command = "items", .keyword = c.keyword, .list = "超级列表框店铺"}))
                << journal.Problem();
        }
        Output const output = RunCli({"runs", "--journal", path.string()});
        ASSERT_EQ(output.status, ExitFinished) << output.err;
        auto const fields = output.out.substr(0, output.out.find('\n'));
        EXPECT_NE(fields.find(std::string("\titems ") + c.shown + "\t0\tinterrupted"), std::string::npos)
            << fields;
    }
}

TEST_F(CliJournal, RunsAndRowsRefuseWhatTheyCannotUse)
{
    // A finished run 1 must exist for the rows cases that name it.
    ASSERT_EQ(RunCli(ItemSearch({"--journal", Journal()})).status, ExitFinished);
    fs::path const fifo = folder / "pipe";
    // A named pipe is not a regular file, so xlsx output must refuse it as --output.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } const cases[] = {
        {{"rows"}, ExitUsage, "the rows command needs the number of a run"},
        {{"rows", "abc"}, ExitUsage, "rows takes the number of a run"},
        {{"rows", "0"}, ExitUsage, "rows takes the number of a run"},
        {{"rows", "1", "2"}, ExitUsage, "unexpected argument '2'"},
        {{"rows", "9", "--journal", Journal()}, ExitUsage, "the journal holds no run 9"},
        {{"rows", "1", "--no-journal"}, ExitUsage, "the rows command does not use --no-journal"},
        {{"runs", "--format", "csv"}, ExitUsage, "the runs command does not use --format"},
        {{"items", "--keyword", "x", "--journal", Journal(), "--no-journal"}, ExitUsage,
            "--journal and --no-journal exclude each other"},
        {{"runs", "--journal", (folder / "missing.sqlite").string()}, ExitOutputFailed,
            "cannot read the journal"},
        {{"rows", "1", "--format", "xlsx", "--journal", Journal()}, ExitUsage,
            "--format xlsx writes a file: name it with --output FILE"},
        {{"rows", "1", "--format", "xlsx", "--output", "/dev/null", "--journal", Journal()}, ExitUsage,
            "--format xlsx writes a file: --output /dev/null is a terminal, a pipe or a device"},
        {{"rows", "1", "--format", "xlsx", "--output", fifo.string(), "--journal", Journal()}, ExitUsage,
            "--format xlsx writes a file: --output " + fifo.string() + " is a terminal"},
        {{"items", "--keyword", "x", "--format", "xlsx"}, ExitUsage, "--format xlsx writes a file"},
        {{"rows", "1", "--format", "xls"}, ExitUsage, "--format takes tsv, csv, export or xlsx, not 'xls'"},
    };
    for (Case const& test_case : cases) {
        SCOPED_TRACE(test_case.arguments.front() + " " + test_case.message);
        Output const output = RunCli(test_case.arguments);
        EXPECT_EQ(output.status, test_case.status);
        // Every refusal begins with NoticePrefix and then the message, and writes nothing to
        // standard output.
        EXPECT_TRUE(output.err.starts_with(std::string(NoticePrefix) + test_case.message)) << output.err;
        EXPECT_EQ(output.out, "");
    }
    // Reading a journal that does not exist must fail without creating it.
    EXPECT_FALSE(fs::exists(folder / "missing.sqlite"));
}

}
}
