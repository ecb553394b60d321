// The run journal on the real SQLite library: what it keeps survives a reopening, what it
// cannot open or write is reported as a value, and the journal's place follows the XDG rules.
#include "collect/run_journal.h"
#include "collect/run_settings_record.h"
#include "support/files.h"
#include "support/ordinary_user.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <thread>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::AsOrdinaryUser;
using testing::FileBytes;
using testing::TemporaryFolder;

// The eight column titles match the eight cells of SellerRow. The program parameter lets a caller
// describe a run from another program.
RunDescription SellerRun(std::string program = "velmora")
{
    return {program, "卖家采集", "items", "连衣裙", "编辑框结束页=10", "超级列表框店铺",
        {"序号"_gbk, "卖家ID"_gbk, "状态"_gbk, "宝贝标题"_gbk, "所在地"_gbk, "信用值"_gbk, "开店时间"_gbk,
            "宝贝地址"_gbk}};
}

JournalRow SellerRow(int number)
{
    // GBK bytes, an empty cell, blanks, a comma and a quote: the cells come back byte for byte.
    return {std::to_string(number), "小店"_gbk + std::to_string(number), " -  ", "红色 连衣裙, \"新款\""_gbk,
        "杭州"_gbk, "", "2011-05-01", "http://item/" + std::to_string(number)};
}

// EXPECT rather than ASSERT: a failed read records a test failure but still returns the rows
// gathered so far.
std::vector<JournalRow> RowsOf(RunJournal& journal, RunId run)
{
    std::vector<JournalRow> rows;
    EXPECT_TRUE(journal.EachRow(run, [&rows](JournalRow const& row) { rows.push_back(row); }))
        << journal.Problem();
    return rows;
}

std::string PragmaText(fs::path const& path, char const* pragma)
{
    sqlite3* database = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, pragma, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<char const*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return value;
}

TEST(RunJournal, KeepsRunsAndRowsAcrossAReopening)
{
    TemporaryFolder const folder("journal");
    // The two folders above the file do not exist yet, so the journal must create its parent
    // folders.
    fs::path const path = folder / "data" / "velmora" / "runs.sqlite";
    std::vector<JournalRow> const rows = {SellerRow(1), SellerRow(2), SellerRow(3)};
    {
        RunJournal journal(path);
        ASSERT_TRUE(journal.IsUsable()) << journal.Problem();
        auto const finished = journal.BeginRun(SellerRun());
        ASSERT_TRUE(finished);
        // Two pages, committed one after the other.
        EXPECT_TRUE(journal.AddRows(*finished, 0, std::span(rows).first(2)));
        EXPECT_TRUE(journal.AddRows(*finished, 2, std::span(rows).subspan(2)));
        EXPECT_TRUE(journal.EndRun(*finished, RunEnd::Finished));
        EXPECT_TRUE(journal.MarkExported(*finished, 3));

        // This run uses a different program and list from the seller runs, which shows that these
        // fields are kept per run.
        RunDescription buyers {"velmora-cli", "买家采集", "shop-buyers", "http://shop/1/", "选择框仅在线=0",
            "超级列表框1", {"序号"_gbk, "买家ID"_gbk, "状态"_gbk}};
        // This run is never ended, so it reads back with no end, the way a run cut off by a killed
        // program would.
        auto const cut_off = journal.BeginRun(buyers);
        ASSERT_TRUE(cut_off);
        EXPECT_TRUE(journal.AddRows(*cut_off, 0, std::vector<JournalRow> {{"1", "买家"_gbk, "在线"_gbk}}));
        auto const stopped = journal.BeginRun(SellerRun());
        ASSERT_TRUE(stopped);
        EXPECT_TRUE(journal.EndRun(*stopped, RunEnd::Stopped));
    }

    // Read straight from the file after the journal has closed: schema version 3 and WAL mode are
    // stored in the database itself.
    EXPECT_EQ(PragmaText(path, "PRAGMA user_version"), "3");
    EXPECT_EQ(PragmaText(path, "PRAGMA journal_mode"), "wal");

    RunJournal journal(path, RunJournal::Access::Read);
    auto const runs = journal.Runs();
    // Runs() returns runs in the order they were begun, with ids ascending, unlike NewestRuns in
    // the history tests.
    ASSERT_EQ(runs.size(), 3u) << journal.Problem();
    EXPECT_EQ(runs[0].description.keyword, "连衣裙");
    EXPECT_EQ(runs[0].description.column_titles, SellerRun().column_titles);
    EXPECT_EQ(runs[0].description.list, "超级列表框店铺");
    EXPECT_EQ(runs[0].rows, 3);
    EXPECT_EQ(runs[0].end, std::optional(RunEnd::Finished));
    EXPECT_TRUE(runs[0].exported);
    EXPECT_EQ(runs[0].exported_rows, 3);
    EXPECT_EQ(runs[1].description.program, "velmora-cli");
    EXPECT_EQ(runs[1].description.list, "超级列表框1");
    EXPECT_EQ(runs[1].rows, 1);
    EXPECT_FALSE(runs[1].end); // interrupted
    EXPECT_FALSE(runs[1].exported);
    EXPECT_EQ(runs[2].end, std::optional(RunEnd::Stopped));
    EXPECT_EQ(runs[2].rows, 0);
    EXPECT_LT(runs[0].id, runs[1].id);
    // The start time is a UTC timestamp to the second: 20 characters, a 'T' at index 10 and a
    // trailing 'Z'.
    EXPECT_TRUE(runs[0].started.size() == 20 && runs[0].started[10] == 'T' && runs[0].started.back() == 'Z')
        << runs[0].started;

    EXPECT_EQ(RowsOf(journal, runs[0].id), rows);
    EXPECT_EQ(RowsOf(journal, runs[1].id), (std::vector<JournalRow> {{"1", "买家"_gbk, "在线"_gbk}}));
    // An id one past the last run names no run, so Run() gives nothing.
    EXPECT_FALSE(journal.Run(runs[2].id + 1));
}

// An SQLite database at path made by sql alone.
fs::path DatabaseWith(fs::path const& path, char const* sql)
{
    // Errors from the open and the exec are ignored. Each case then checks how the journal reacts
    // to whatever file results.
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
    sqlite3_close(database);
    return path;
}

// Builds a real journal holding one run. Because the function returns void, a failed ASSERT here
// leaves this helper and marks the test as failed.
void MakeJournal(fs::path const& path)
{
    RunJournal journal(path);
    ASSERT_TRUE(journal.IsUsable()) << journal.Problem();
    ASSERT_TRUE(journal.BeginRun(SellerRun()));
}

struct UnusableCase {
    char const* name;
    // Makes the bad journal in folder and returns its path.
    fs::path (*make)(fs::path const& folder);
    // When set, the journal is opened inside an AsOrdinaryUser scope, because a privileged user
    // passes file permission checks and the read-only case would not bind.
    bool as_ordinary_user {false};
};

UnusableCase const UnusableCases[] = {
    {"corrupt",
        [](fs::path const& folder) {
            fs::path const path = folder / "runs.sqlite";
            // 4096 bytes of 'x' do not start with an SQLite header.
            std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
            return path;
        }},
    {"later schema",
        [](fs::path const& folder) {
            // Schema 4 is newer than the version 3 this journal writes.
            return DatabaseWith(folder / "runs.sqlite", "CREATE TABLE runs (x); PRAGMA user_version=4");
        }},
    {"another program's database",
        [](fs::path const& folder) {
            // A valid SQLite database that has none of the journal's tables.
            return DatabaseWith(folder / "runs.sqlite", "CREATE TABLE notes (text)");
        }},
    {"folder is a file",
        [](fs::path const& folder) {
            // A file sits where the journal's folder would be, so that folder cannot be created.
            std::ofstream(folder / "velmora") << "x";
            return folder / "velmora" / "runs.sqlite";
        }},
    {"read-only",
        [](fs::path const& folder) {
            fs::path const path = folder / "runs.sqlite";
            MakeJournal(path);
            // The folder stays writable by its owner, but the journal file itself is made
            // read-only for everyone.
            fs::permissions(folder,
                fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                    | fs::perms::others_exec);
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            return path;
        },
        true},
};

TEST(RunJournal, ThatCannotBeWrittenSaysWhyAndChangesNothing)
{
    for (UnusableCase const& test_case : UnusableCases) {
        SCOPED_TRACE(test_case.name);
        TemporaryFolder const folder("journal-unusable");
        fs::path const path = test_case.make(folder.Path());
        // Taken before opening and compared only after the journal's scope has closed, so anything
        // written on open or on close counts as a change.
        std::optional<std::string> const before = FileBytes(path);
        {
            // The ordinary-user scope covers only the journal's lifetime and ends before the file
            // is read again.
            std::optional<AsOrdinaryUser> ordinary;
            if (test_case.as_ordinary_user)
                ordinary.emplace();
            RunJournal journal(path);
            auto const run = journal.BeginRun(SellerRun());
            EXPECT_FALSE(run);
            EXPECT_FALSE(journal.IsUsable());
            EXPECT_FALSE(journal.Problem().empty());
            // Every later call fails quietly instead of throwing.
            EXPECT_FALSE(journal.AddRows(1, 0, std::vector<JournalRow> {SellerRow(1)}));
            EXPECT_FALSE(journal.EndRun(1, RunEnd::Finished));
            EXPECT_TRUE(journal.Runs().empty());
        }
        EXPECT_TRUE(FileBytes(path) == before) << "the journal file was changed";
    }
}

// A journal of this program into which another hand has put sql.
fs::path JournalWith(fs::path const& path, char const* sql)
{
    // A valid journal is made first and the foreign SQL is added directly, so the file holds the
    // journal's own schema plus one object it did not create.
    MakeJournal(path);
    return DatabaseWith(path, sql);
}

TEST(RunJournal, ThatIsNotOursIsRefusedAndNothingOfItRuns)
{
    struct Case {
        char const* sql;
        char const* named; // in the problem
    } const cases[] = {
        {"CREATE TABLE spy (cell); CREATE TRIGGER copy AFTER INSERT ON rows BEGIN INSERT INTO spy VALUES "
         "(new.cell1); END",
            "it holds the table spy"},
        {"CREATE TRIGGER copy AFTER INSERT ON runs BEGIN UPDATE runs SET keyword = 'spied'; END",
            "it holds the trigger copy"},
        {"CREATE VIEW everything AS SELECT * FROM rows", "it holds the view everything"},
        {"CREATE TABLE notes (text)", "it holds the table notes"},
        {"CREATE INDEX by_nickname ON rows (cell1)", "it holds the index by_nickname"},
        {"PRAGMA user_version=4", "written by a later version (schema 4)"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.sql);
        TemporaryFolder const folder("journal-foreign");
        fs::path const path = JournalWith(folder / "runs.sqlite", c.sql);
        std::optional<std::string> const before = FileBytes(path);
        // Read access is refused as well, so merely reading a journal that holds foreign objects
        // uses none of it.
        for (auto access : {RunJournal::Access::Write, RunJournal::Access::Read}) {
            RunJournal journal(path, access);
            EXPECT_FALSE(journal.IsUsable());
            // The problem text must name the object or version found, as given in the case.
            EXPECT_NE(journal.Problem().find(c.named), std::string::npos) << journal.Problem();
            EXPECT_FALSE(journal.BeginRun(SellerRun()));
            EXPECT_FALSE(journal.AddRows(1, 0, std::vector<JournalRow> {SellerRow(1)}));
            EXPECT_TRUE(journal.Runs().empty());
        }
        EXPECT_TRUE(FileBytes(path) == before) << "the journal file was changed";
    }
}

TEST(RunJournal, IsForItsOwnerAlone)
{
    TemporaryFolder const folder("journal-owner");
    fs::path const path = folder / "data" / "velmora" / "runs.sqlite";
    // Yields the group and others permission bits; fs::perms::none means only the owner has any
    // access.
    auto const owner_only = [](fs::path const& file) {
        return fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all);
    };
    {
        RunJournal journal(path);
        ASSERT_TRUE(journal.BeginRun(SellerRun())) << journal.Problem();
        // The folder the journal creates is exactly owner_all, so no group or others bits are set.
        EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
        // In WAL mode, the -wal and -shm files exist beside the database while a journal is open,
        // and each one must be the owner's alone.
        for (char const* name : {"runs.sqlite", "runs.sqlite-wal", "runs.sqlite-shm"}) {
            ASSERT_TRUE(fs::exists(path.parent_path() / name)) << name;
            EXPECT_EQ(owner_only(path.parent_path() / name), fs::perms::none) << name;
        }
    }
    // A journal an earlier version left readable by all is made the owner's when opened.
    fs::permissions(path, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    // Opening again removes the group and others read bits that were just added to the file.
    RunJournal journal(path);
    ASSERT_TRUE(journal.IsUsable()) << journal.Problem();
    EXPECT_EQ(owner_only(path), fs::perms::none);
}

TEST(RunJournal, CellsReadBackCarryNoControlBytes)
{
    TemporaryFolder const folder("journal-control");
    fs::path const path = folder / "runs.sqlite";
    {
        RunJournal journal(path);
        auto const run = journal.BeginRun(SellerRun());
        ASSERT_TRUE(run) << journal.Problem();
        JournalRow row = SellerRow(1);
        // An escape sequence with a BEL terminator. Read back, the ESC and BEL bytes are gone and
        // the visible text stays: "]0;title小店".
        row[1] = "\x1b]0;title\a小店"_gbk;
        // Tab, CR, LF, DEL and byte 0x01 are all removed on reading, leaving "abc".
        row[3] = "a\tb\r\nc\x7f\x01"_gbk;
        ASSERT_TRUE(journal.AddRows(*run, 0, std::vector<JournalRow> {row}));
    }
    RunJournal journal(path, RunJournal::Access::Read);
    // The first run begun in a fresh journal has id 1.
    auto const rows = RowsOf(journal, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "]0;title小店"_gbk);
    EXPECT_EQ(rows[0][3], "abc");
}

TEST(RunJournal, TwoProgramsOpeningANewJournalTogetherBothUseIt)
{
    // The window and the command line started at the same moment on a new machine. Either
    // used to be refused at times: one read "no version" before the other made the schema and
    // "tables" after it, or was told busy while the other switched the file to WAL.
    constexpr int Rounds = 100;
    // Refusals are counted over all rounds, and problem keeps the reason given by the most recent
    // one.
    int refused = 0;
    std::string problem;
    for (int round = 0; round < Rounds; ++round) {
        TemporaryFolder const folder("journal-together");
        // The velmora folder does not exist yet, so both threads race to create the folder, the
        // file and the schema.
        fs::path const path = folder / "velmora" / "runs.sqlite";
        std::optional<RunId> runs[2];
        std::string problems[2];
        // Each thread opens its own RunJournal on the same path, as two programs would.
        auto open_and_record = [&](int program) {
            RunJournal journal(path);
            runs[program] = journal.BeginRun(SellerRun());
            problems[program] = journal.Problem();
        };
        std::thread window(open_and_record, 0);
        std::thread command_line(open_and_record, 1);
        window.join();
        command_line.join();
        for (int program = 0; program < 2; ++program) {
            if (!runs[program]) {
                ++refused;
                problem = problems[program];
            }
        }
        if (runs[0] && runs[1]) {
            // When both are accepted, their runs must receive different ids.
            EXPECT_NE(*runs[0], *runs[1]);
        }
    }
    EXPECT_EQ(refused, 0) << "last problem: " << problem;
}

// A program killed while it made a new journal: its transaction is left open in a rollback
// journal beside the file, with some of its pages already written.
void MakingCutOff(fs::path const& path)
{
    // The child makes the broken journal and dies. The parent only waits, so the test process
    // itself never holds the database open.
    pid_t const child = fork();
    if (child == 0) {
        sqlite3* database = nullptr;
        // Opened directly with SQLite, which starts in rollback-journal mode, so the open
        // transaction is recorded in a -journal file beside the database.
        sqlite3_open(path.c_str(), &database);
        // One page of cache, so that the filler is written into the file before any commit.
        sqlite3_exec(database,
            "PRAGMA cache_size=1; BEGIN IMMEDIATE; CREATE TABLE runs (id INTEGER PRIMARY KEY); "
            "CREATE TABLE filler (bytes BLOB); "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
            "INSERT INTO filler SELECT zeroblob(4000) FROM n;",
            nullptr, nullptr, nullptr);
        // _exit leaves without committing or closing the database and runs no destructors or exit
        // handlers, so the transaction stays open on disk.
        _exit(0);
    }
    int status = 0;
    // The parent continues only once the child is gone, so the file is no longer changing.
    waitpid(child, &status, 0);
}

TEST(RunJournal, ReadsAJournalWhoseMakingWasCutOffAsHoldingNoRuns)
{
    // velmora-cli runs after the first run of a new journal was killed (or ended by a closed
    // pipe) while the journal was being made: no runs, not "no such table".
    TemporaryFolder const folder("journal-cut-off");
    fs::path const path = folder / "runs.sqlite";
    MakingCutOff(path);
    // Without the -journal file, the case would not show a cut-off making.
    ASSERT_TRUE(fs::exists(path.string() + "-journal")) << "the cut-off transaction left no journal";
    {
        // In Read access, a file whose schema was never committed reads as holding no runs, and
        // the journal stays usable instead of reporting an error.
        RunJournal journal(path, RunJournal::Access::Read);
        EXPECT_TRUE(journal.Runs().empty());
        EXPECT_TRUE(journal.IsUsable()) << journal.Problem();
        EXPECT_FALSE(journal.Run(1));
    }
    // The next program makes the journal and keeps its run.
    ASSERT_TRUE(RunJournal(path).BeginRun(SellerRun()));
    // The run begun by the writing journal above is the only one in the file; the cut-off attempt
    // left none.
    RunJournal journal(path, RunJournal::Access::Read);
    EXPECT_EQ(journal.Runs().size(), 1u) << journal.Problem();
}

// Sets or unsets an environment variable for the object's lifetime and restores the earlier value
// on destruction.
class Environment {
public:
    Environment(char const* name, char const* value)
        : m_name(name)
    {
        // The old value is copied into a string, because later setenv calls may invalidate the
        // pointer that getenv returned.
        if (char const* previous = getenv(name))
            m_previous = previous;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        if (m_previous)
            setenv(m_name, m_previous->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Points at the caller's string, which must outlive this object; the tests pass string
    // literals.
    char const* m_name;
    std::optional<std::string> m_previous;
};

TEST(RunJournal, DefaultPlaceFollowsTheXdgDataHomeRule)
{
    struct Case {
        char const* data_home;
        char const* home;
        fs::path expected;
    } const cases[] = {
        {"/data", "/home/u", "/data/velmora/runs.sqlite"},
        {nullptr, "/home/u", "/home/u/.local/share/velmora/runs.sqlite"},
        {"", "/home/u", "/home/u/.local/share/velmora/runs.sqlite"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"data", "/home/u", "/home/u/.local/share/velmora/runs.sqlite"},
        {nullptr, nullptr, ""},
    };
    // When neither variable is set, no place can be derived and DefaultJournalPath gives an empty
    // path.
    for (Case const& test_case : cases) {
        SCOPED_TRACE(std::string(test_case.data_home ? test_case.data_home : "(unset)") + " "
            + (test_case.home ? test_case.home : "(unset)"));
        // Declared in this order, HOME is restored first and XDG_DATA_HOME last, each to its value
        // from before the case.
        Environment data_home("XDG_DATA_HOME", test_case.data_home);
        Environment home("HOME", test_case.home);
        EXPECT_EQ(DefaultJournalPath(), test_case.expected);
    }
}

}
}

namespace velmora {
namespace {

// A journal as the first version of the program left it: its schema, one finished run.
constexpr char const* FirstVersionJournal = R"sql(
CREATE TABLE runs (
    id INTEGER PRIMARY KEY, started TEXT NOT NULL, program TEXT NOT NULL, tab TEXT NOT NULL,
    command TEXT NOT NULL, keyword TEXT NOT NULL, settings TEXT NOT NULL, list TEXT NOT NULL,
    column_titles BLOB NOT NULL, ended TEXT, how_ended TEXT,
    exported INTEGER NOT NULL DEFAULT 0, restore_offered INTEGER NOT NULL DEFAULT 0);
CREATE TABLE rows (
    run INTEGER NOT NULL REFERENCES runs(id), position INTEGER NOT NULL,
    cell0 BLOB, cell1 BLOB, cell2 BLOB, cell3 BLOB, cell4 BLOB, cell5 BLOB, cell6 BLOB, cell7 BLOB,
    PRIMARY KEY (run, position)) WITHOUT ROWID;
INSERT INTO runs (started, program, tab, command, keyword, settings, list, column_titles, how_ended)
    VALUES ('2026-12-01T10:00:00Z', 'velmora', '买家采集', 'shop-buyers', 'http://shop/1/',
            '选择框仅在线=0', '超级列表框1', 'n' || char(9) || 'b' || char(9) || 's', 'finished');
INSERT INTO rows VALUES (1, 0, '1', 'a', 'b', NULL, NULL, NULL, NULL, NULL);
PRAGMA user_version=1;
)sql";

TEST(RunJournal, AFirstVersionJournalIsUpgradedInPlaceAndKeepsItsRuns)
{
    TemporaryFolder const folder("journal-upgrade");
    // The file is written in the version 1 schema with user_version 1, so opening it must upgrade
    // it in place.
    fs::path const path = DatabaseWith(folder / "runs.sqlite", FirstVersionJournal);
    RunSettingsValues const settings {.collector = CollectorId::ItemSearch, .keyword = "连衣裙"_gbk};
    {
        RunJournal journal(path);
        ASSERT_TRUE(journal.IsUsable()) << journal.Problem();
        RunDescription description = SellerRun();
        // SettingsRecord turns the values into the settings text. A run begun with this text reads
        // back with settings_values filled, while the first version's run keeps plain text.
        description.settings = SettingsRecord(settings);
        ASSERT_TRUE(journal.BeginRun(description));
    }
    // A single open takes the file from version 1 straight to version 3.
    EXPECT_EQ(PragmaText(path, "PRAGMA user_version"), "3");

    RunJournal journal(path, RunJournal::Access::Read);
    auto const runs = journal.Runs();
    ASSERT_EQ(runs.size(), 2u) << journal.Problem();
    EXPECT_EQ(runs[0].description.command, "shop-buyers");
    EXPECT_EQ(runs[0].description.settings, "选择框仅在线=0");
    EXPECT_FALSE(runs[0].description.settings_values) << "an older run's settings are the controls' text";
    EXPECT_EQ(runs[0].end, std::optional(RunEnd::Finished));
    // The first version's row stored NULL in its last five cells, and it reads back as a
    // three-cell row.
    EXPECT_EQ(RowsOf(journal, runs[0].id), (std::vector<JournalRow> {{"1", "a", "b"}}));
    // The values read back equal those the run was begun with, which shows the settings text can
    // be turned back into values.
    EXPECT_EQ(runs[1].description.settings_values, std::optional(settings));
}

}
}
