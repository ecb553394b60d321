#include "collect/run_journal.h"

#include "collect/run_settings_record.h"
#include "text/characters.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>

namespace velmora {

namespace {

// The schema this program writes. A journal of a later version is left alone; an older one is
// upgraded in place: the runs of version 1 keep their settings as the text of the controls they
// read, and a run exported before version 3 counts all its rows as saved.
constexpr int SchemaVersion = 3;
constexpr int FirstSchemaVersion = 1;
// The version whose runs count how many of their rows an export saved.
constexpr int ExportedRowsVersion = 3;
// How a run's settings column is written: 1, the controls' texts (version 1); 2, SettingsRecord.
constexpr int RecordSettings = 2;
// How long a write waits for another program (the window and the command line may share the
// journal) before it counts as failed.
constexpr int BusyTimeoutMilliseconds = 2000;
// How long an open that found the journal busy switching to WAL waits before it asks again.
constexpr std::chrono::milliseconds WalSwitchPause {5};
// The seller list has the most columns.
constexpr int RowCells = 8;
// Column titles are kept as one text, separated by a byte no title holds.
constexpr char TitleSeparator = '\t';

constexpr char const* CreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS runs (
    id INTEGER PRIMARY KEY,
    started TEXT NOT NULL,
    program TEXT NOT NULL,
    tab TEXT NOT NULL,
    command TEXT NOT NULL,
    keyword TEXT NOT NULL,
    settings TEXT NOT NULL,
    list TEXT NOT NULL,
    column_titles BLOB NOT NULL,
    ended TEXT,
    how_ended TEXT,
    exported INTEGER NOT NULL DEFAULT 0,
    restore_offered INTEGER NOT NULL DEFAULT 0,
    settings_format INTEGER NOT NULL DEFAULT 1,
    exported_rows INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS rows (
    run INTEGER NOT NULL REFERENCES runs(id),
    position INTEGER NOT NULL,
    cell0 BLOB, cell1 BLOB, cell2 BLOB, cell3 BLOB, cell4 BLOB, cell5 BLOB, cell6 BLOB, cell7 BLOB,
    PRIMARY KEY (run, position)
) WITHOUT ROWID;
)sql";

// Every object of this schema's database, by type and name. A journal that holds anything
// else (a trigger that would run on every insert, a view, another table or index) is not this
// program's and is left alone.
struct SchemaObject {
    std::string_view type;
    std::string_view name;
};
constexpr SchemaObject ExpectedObjects[] = {
    {"table", "runs"},
    {"table", "rows"},
};

// The folder and the files hold every nickname collected: for their owner alone.
constexpr auto OwnerOnlyFolder = std::filesystem::perms::owner_all;
constexpr auto OwnerOnlyFile = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
// SQLite's companions of the database file, made with the database file's permissions.
constexpr char const* CompanionSuffixes[] = {"-wal", "-shm"};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* database, char const* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    return Statement(statement);
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A zero-length blob, not NULL, for an empty cell.
void BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes,
    sqlite3_destructor_type lifetime = SQLITE_TRANSIENT)
{
    sqlite3_bind_blob(
        statement, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()), lifetime);
}

std::string ColumnBytes(sqlite3_stmt* statement, int column)
{
    auto const* bytes = static_cast<char const*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

std::string NowIso8601()
{
    std::time_t const now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char text[sizeof "2011-12-26T00:00:00Z"] {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string JoinTitles(std::vector<Text> const& titles)
{
    std::string joined;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        if (index > 0)
            joined += TitleSeparator;
        joined += titles[index];
    }
    return joined;
}

std::vector<Text> SplitTitles(std::string const& joined)
{
    std::vector<Text> titles;
    std::size_t start = 0;
    for (;;) {
        std::size_t const end = joined.find(TitleSeparator, start);
        titles.push_back(joined.substr(start, end - start));
        if (end == std::string::npos)
            return titles;
        start = end + 1;
    }
}

std::optional<RunEnd> RunEndFromName(std::string_view name)
{
    for (RunEnd end : {RunEnd::Finished, RunEnd::Stopped}) {
        if (RunEndName(end) == name)
            return end;
    }
    return std::nullopt;
}

}

bool JournalIsPartOfThisBuild()
{
    return true;
}

bool RunJournal::Harden()
{
    // The schema may name only functions that cannot have side effects, and the database
    // cannot be changed by writing its internal tables or pages directly.
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return Execute("PRAGMA trusted_schema=OFF");
}

bool RunJournal::RefusesForeignObjects()
{
    Statement select = Prepare(m_database, "SELECT type, name FROM sqlite_master ORDER BY type, name");
    if (!select)
        return !Fail("read the schema");
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string const type = ColumnBytes(select.get(), 0);
        std::string const name = ColumnBytes(select.get(), 1);
        bool const expected = std::any_of(std::begin(ExpectedObjects), std::end(ExpectedObjects),
            [&](SchemaObject const& object) { return object.type == type && object.name == name; });
        if (!expected) {
            select.reset();
            m_problem = m_path.string() + ": not a run journal (it holds the " + type + " " + name + ")";
            Close();
            return true;
        }
    }
    if (step != SQLITE_DONE)
        return !Fail("read the schema");
    return false;
}

void RunJournal::KeepToOwner()
{
    std::error_code ignored;
    std::filesystem::permissions(m_path, OwnerOnlyFile, ignored);
    for (char const* suffix : CompanionSuffixes) {
        std::filesystem::path companion = m_path;
        companion += suffix;
        if (std::filesystem::exists(companion, ignored))
            std::filesystem::permissions(companion, OwnerOnlyFile, ignored);
    }
}

RunJournal::RunJournal(std::filesystem::path const& path, Access access)
    : m_path(path)
{
    if (path.empty()) {
        m_problem = "no folder for the journal (neither XDG_DATA_HOME nor HOME is set)";
        return;
    }
    if (access == Access::Read) {
        // Opened for writing but never made, so that SQLite can first finish what a killed
        // program left half done (roll back its open transaction, rebuild the log's index);
        // it opens the file for reading only by itself when the file may not be written. The
        // reader never copies the log back either.
        if (sqlite3_open_v2(path.c_str(), &m_database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Fail("open");
            return;
        }
        sqlite3_busy_timeout(m_database, BusyTimeoutMilliseconds);
        sqlite3_db_config(m_database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (!Harden())
            return;
        // A journal whose making was cut off has no tables yet, and so no runs.
        auto const found = ReadSchema();
        if (!found || Refuses(*found) || RefusesForeignObjects())
            return;
        m_holds_no_runs = found->version == 0 && !found->has_tables;
        return;
    }
    std::error_code error;
    if (path.has_parent_path() && !std::filesystem::exists(path.parent_path(), error)) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (!error)
            std::filesystem::permissions(path.parent_path(), OwnerOnlyFolder, error);
    }
    if (error) {
        m_problem = path.parent_path().string() + ": " + error.message();
        return;
    }
    if (sqlite3_open_v2(path.c_str(), &m_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        Fail("open");
        return;
    }
    sqlite3_busy_timeout(m_database, BusyTimeoutMilliseconds);
    if (!Harden())
        return;
    auto found = ReadSchema();
    if (!found)
        return;
    if (Refuses(*found) || RefusesForeignObjects())
        return;
    // Before the log and its index are made: SQLite gives them the database file's permissions.
    KeepToOwner();
    // Only a journal of this version or an older one is changed, the mode included.
    // WAL keeps every committed page through a kill; NORMAL syncs at checkpoints only, so a
    // page's commit costs no disk flush (a power cut may lose the last pages, never the file).
    if (!SwitchToWal() || !Execute("PRAGMA synchronous=NORMAL"))
        return;
    // Closing leaves the log to the next checkpoint instead of copying it back and flushing the
    // disk at the end of every run; the next program to open the journal reads it as it is.
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (found->version < SchemaVersion) {
        // Another program may be making the journal at this very moment (the window and the
        // command line started together): the schema is read again under the write lock and
        // made only if it is still missing.
        if (!Execute("BEGIN IMMEDIATE") || !(found = ReadSchema()))
            return;
        if (Refuses(*found) || RefusesForeignObjects())
            return;
        if (found->version == FirstSchemaVersion
            && !Execute("ALTER TABLE runs ADD COLUMN settings_format INTEGER NOT NULL DEFAULT 1"))
            return;
        if (found->version >= FirstSchemaVersion && found->version < ExportedRowsVersion
            && (!Execute("ALTER TABLE runs ADD COLUMN exported_rows INTEGER NOT NULL DEFAULT 0")
                || !Execute(
                    "UPDATE runs SET exported_rows = (SELECT count(*) FROM rows WHERE rows.run = runs.id) "
                    "WHERE exported = 1")))
            return;
        if (found->version < SchemaVersion
            && (!Execute(CreateSchema)
                || !Execute(("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str())))
            return;
        if (!Execute("COMMIT"))
            return;
    }
    // A file whose tables are not those of this schema (a version that lost them, or another
    // database) fails here rather than in the middle of a run.
    if (!Prepare(m_database,
            "SELECT id, exported, restore_offered, settings_format, exported_rows FROM runs LIMIT 0")
        || !Prepare(m_database, "SELECT run, position, cell7 FROM rows LIMIT 0"))
        Fail("check the tables");
}

std::optional<RunJournal::SchemaFound> RunJournal::ReadSchema()
{
    // One statement, so that both are read from the same state of the file.
    Statement read = Prepare(
        m_database, "SELECT user_version, (SELECT count(*) FROM sqlite_master) FROM pragma_user_version");
    if (!read || sqlite3_step(read.get()) != SQLITE_ROW) {
        Fail("read the schema version");
        return std::nullopt;
    }
    return SchemaFound {sqlite3_column_int(read.get(), 0), sqlite3_column_int(read.get(), 1) > 0};
}

bool RunJournal::SwitchToWal()
{
    // Two programs opening a new journal together both ask for WAL, and SQLite answers one of
    // them "busy" at once rather than letting it wait, as each holds a lock the other needs.
    // That one asks again until the other has switched the file.
    auto const give_up
        = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMilliseconds);
    for (;;) {
        int const result = sqlite3_exec(m_database, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            return true;
        if (result != SQLITE_BUSY || std::chrono::steady_clock::now() >= give_up)
            return Fail("switch to WAL");
        std::this_thread::sleep_for(WalSwitchPause);
    }
}

bool RunJournal::Refuses(SchemaFound found)
{
    std::string why;
    if (found.version > SchemaVersion)
        why = ": written by a later version (schema " + std::to_string(found.version) + ")";
    // A database without a version that already holds tables belongs to another program.
    else if (found.version == 0 && found.has_tables)
        why = ": not a run journal";
    else
        return false;
    m_problem = m_path.string() + why;
    Close();
    return true;
}

RunJournal::~RunJournal()
{
    Close();
}

void RunJournal::Close()
{
    for (auto& [sql, statement] : m_kept)
        sqlite3_finalize(statement);
    m_kept.clear();
    sqlite3_close_v2(m_database);
    m_database = nullptr;
}

sqlite3_stmt* RunJournal::Kept(char const* sql)
{
    if (!m_database)
        return nullptr;
    // Step resets a kept statement after it ran; a failed one closes the journal with it.
    if (auto found = m_kept.find(sql); found != m_kept.end()) {
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    m_kept.emplace(sql, statement);
    return statement;
}

bool RunJournal::Step(sqlite3_stmt* statement, std::string_view what)
{
    if (!statement || sqlite3_step(statement) != SQLITE_DONE)
        return Fail(what);
    // Reset at once, so that a finished statement holds no lock on the journal.
    sqlite3_reset(statement);
    return true;
}

bool RunJournal::Execute(char const* sql)
{
    if (!m_database)
        return false;
    if (sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(sql);
    return true;
}

bool RunJournal::Fail(std::string_view what)
{
    m_problem = m_path.string() + ": cannot " + std::string(what) + ": "
        + (m_database ? sqlite3_errmsg(m_database) : "out of memory");
    Close();
    return false;
}

std::optional<RunId> RunJournal::BeginRun(RunDescription const& description)
{
    if (!m_database)
        return std::nullopt;
    sqlite3_stmt* insert
        = Kept("INSERT INTO runs (started, program, tab, command, keyword, settings, list, column_titles, "
               "settings_format) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) {
        Fail("record a run");
        return std::nullopt;
    }
    BindText(insert, 1, NowIso8601());
    BindText(insert, 2, description.program);
    BindText(insert, 3, description.tab);
    BindText(insert, 4, description.command);
    BindText(insert, 5, description.keyword);
    BindText(insert, 6, description.settings);
    BindText(insert, 7, description.list);
    BindBytes(insert, 8, JoinTitles(description.column_titles));
    sqlite3_bind_int(insert, 9, RecordSettings);
    if (!Step(insert, "record a run"))
        return std::nullopt;
    return sqlite3_last_insert_rowid(m_database);
}

bool RunJournal::AddRows(RunId run, int first_position, std::span<JournalRow const> rows)
{
    if (!m_database)
        return false;
    if (rows.empty())
        return true;
    if (!Step(Kept("BEGIN"), "keep rows"))
        return false;
    sqlite3_stmt* insert
        = Kept("INSERT INTO rows (run, position, cell0, cell1, cell2, cell3, cell4, cell5, cell6, cell7) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert)
        return Fail("keep rows");
    int position = first_position;
    for (JournalRow const& row : rows) {
        // A shorter row leaves its last cells unbound, not those of the row before.
        sqlite3_clear_bindings(insert);
        sqlite3_bind_int64(insert, 1, run);
        sqlite3_bind_int(insert, 2, position++);
        for (int cell = 0; cell < RowCells && cell < static_cast<int>(row.size()); ++cell)
            // Not copied: the row stays as it is until the step has taken it.
            BindBytes(insert, 3 + cell, row[static_cast<std::size_t>(cell)], SQLITE_STATIC);
        if (!Step(insert, "keep rows"))
            return false;
    }
    return Step(Kept("COMMIT"), "keep rows");
}

bool RunJournal::EndRun(RunId run, RunEnd end)
{
    if (!m_database)
        return false;
    sqlite3_stmt* update = Kept("UPDATE runs SET ended = ?, how_ended = ? WHERE id = ?");
    if (!update)
        return Fail("record the end of a run");
    BindText(update, 1, NowIso8601());
    if (end != RunEnd::Finished && end != RunEnd::Stopped)
        sqlite3_bind_null(update, 2);
    else
        BindText(update, 2, RunEndName(end));
    sqlite3_bind_int64(update, 3, run);
    return Step(update, "record the end of a run");
}

bool RunJournal::SetFlag(RunId run, char const* sql)
{
    if (!m_database)
        return false;
    sqlite3_stmt* update = Kept(sql);
    if (!update)
        return Fail("mark a run");
    sqlite3_bind_int64(update, 1, run);
    return Step(update, "mark a run");
}

bool RunJournal::MarkExported(RunId run, int rows_saved)
{
    if (!m_database)
        return false;
    // An export of fewer rows than one before it (a restored list cut short) saves no fewer.
    sqlite3_stmt* update
        = Kept("UPDATE runs SET exported = 1, exported_rows = max(exported_rows, ?) WHERE id = ?");
    if (!update)
        return Fail("mark a run");
    sqlite3_bind_int(update, 1, rows_saved);
    sqlite3_bind_int64(update, 2, run);
    return Step(update, "mark a run");
}

bool RunJournal::DeleteRun(RunId run)
{
    if (!m_database)
        return false;
    if (!Step(Kept("BEGIN"), "delete a run"))
        return false;
    for (char const* sql : {"DELETE FROM rows WHERE run = ?", "DELETE FROM runs WHERE id = ?"}) {
        sqlite3_stmt* remove = Kept(sql);
        if (!remove)
            return Fail("delete a run");
        sqlite3_bind_int64(remove, 1, run);
        if (!Step(remove, "delete a run"))
            return false;
    }
    return Step(Kept("COMMIT"), "delete a run");
}

bool RunJournal::MarkRestoreOffered(RunId run)
{
    return SetFlag(run, "UPDATE runs SET restore_offered = 1 WHERE id = ?");
}

std::vector<RunSummary> RunJournal::SelectRuns(
    std::string_view tail, std::function<void(sqlite3_stmt*)> const& bind)
{
    std::vector<RunSummary> runs;
    if (!m_database || m_holds_no_runs)
        return runs;
    std::string const sql
        = std::string(
              "SELECT id, started, program, tab, command, keyword, settings, list, column_titles, how_ended, "
              "exported, restore_offered, (SELECT count(*) FROM rows WHERE rows.run = runs.id), "
              "settings_format, exported_rows "
              "FROM runs ")
        + std::string(tail);
    Statement select = Prepare(m_database, sql.c_str());
    if (!select) {
        Fail("read the runs");
        return runs;
    }
    bind(select.get());
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        RunSummary summary;
        summary.id = sqlite3_column_int64(row, 0);
        summary.started = ColumnBytes(row, 1);
        summary.description.program = ColumnBytes(row, 2);
        summary.description.tab = ColumnBytes(row, 3);
        summary.description.command = ColumnBytes(row, 4);
        summary.description.keyword = ColumnBytes(row, 5);
        summary.description.settings = ColumnBytes(row, 6);
        summary.description.list = ColumnBytes(row, 7);
        summary.description.column_titles = SplitTitles(ColumnBytes(row, 8));
        summary.end = RunEndFromName(ColumnBytes(row, 9));
        summary.exported = sqlite3_column_int(row, 10) != 0;
        summary.restore_offered = sqlite3_column_int(row, 11) != 0;
        summary.rows = sqlite3_column_int(row, 12);
        summary.exported_rows = sqlite3_column_int(row, 14);
        if (sqlite3_column_int(row, 13) == RecordSettings)
            summary.description.settings_values = ReadSettingsRecord(summary.description.settings);
        runs.push_back(std::move(summary));
    }
    if (step != SQLITE_DONE)
        Fail("read the runs");
    return runs;
}

std::vector<RunSummary> RunJournal::Runs()
{
    return SelectRuns("ORDER BY id", [](sqlite3_stmt*) {});
}

std::vector<RunSummary> RunJournal::NewestRuns(std::optional<RunId> older_than, int count)
{
    // Read by the primary key's order from where the last page ended, so that a page costs
    // the same at the start of a long journal as at its end.
    return SelectRuns("WHERE id < ? ORDER BY id DESC LIMIT ?", [&](sqlite3_stmt* select) {
        sqlite3_bind_int64(select, 1, older_than.value_or(std::numeric_limits<RunId>::max()));
        sqlite3_bind_int(select, 2, count);
    });
}

std::optional<RunSummary> RunJournal::Run(RunId run)
{
    auto found
        = SelectRuns("WHERE id = ?", [run](sqlite3_stmt* select) { sqlite3_bind_int64(select, 1, run); });
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

bool RunJournal::EachRow(RunId run, std::function<void(JournalRow const&)> const& take)
{
    auto const summary = Run(run);
    if (!summary)
        return IsUsable();
    // Every column of the run's list has its title.
    int const cells = static_cast<int>(summary->description.column_titles.size());
    Statement select = Prepare(m_database,
        "SELECT cell0, cell1, cell2, cell3, cell4, cell5, cell6, cell7 FROM rows WHERE run = ? "
        "ORDER BY position");
    if (!select)
        return Fail("read the rows");
    sqlite3_bind_int64(select.get(), 1, run);
    // One row at a time: a run of millions of rows never stands in memory whole.
    JournalRow row;
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        row.clear();
        for (int cell = 0; cell < cells && cell < RowCells; ++cell) {
            // A journal is a file anyone may have written: its cells carry no control byte into
            // a list, a terminal or a file, as none cut from a page does.
            std::erase_if(row.emplace_back(ColumnBytes(select.get(), cell)), IsControlByte);
        }
        take(row);
    }
    if (step != SQLITE_DONE)
        return Fail("read the rows");
    return true;
}

}
