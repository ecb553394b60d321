// The run journal: every collection run and the rows it listed, kept in an SQLite database so
// that a killed program, a closed window or a power cut loses at most the page in progress.
// The journal never throws and never stops a run: every call says whether it worked, and a
// journal that failed once stays unusable until it is opened again.
#pragma once

#include "collect/run_observer.h"
#include "collect/run_settings.h"
#include "text/gbk.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

using RunId = std::int64_t;

// "finished", "stopped"; "interrupted" for a run without a recorded end: the program was
// killed or crashed while it ran, or the journal failed during the run (a failed journal stays
// closed, so the end cannot be written either).
std::string_view RunEndName(std::optional<RunEnd> end);

// What a run is, as it starts. Texts meant for people are UTF-8; list cells stay GBK.
struct RunDescription {
    std::string program; // velmora, velmora-demo, velmora-cli
    std::string tab; // 卖家采集 or 买家采集
    std::string command; // items, shops, shop-buyers, item-buyers
    std::string keyword; // the keyword, or the shop or item address
    // The run's settings as it started (SettingsRecord); in a run kept by an older version of
    // the program, the controls it read as "name=value" joined by "; ".
    std::string settings;
    std::string list; // the object name of the list the rows go into
    std::vector<Text> column_titles; // of that list as the run starts, GBK
    // The settings read back from the record; none for a run kept by an older version.
    std::optional<RunSettingsValues> settings_values;
};

struct RunSummary {
    RunId id {0};
    std::string started; // ISO 8601, UTC
    RunDescription description;
    int rows {0};
    std::optional<RunEnd> end; // none: interrupted
    bool exported {false};
    int exported_rows {0}; // how many of its rows, from the first, an export saved
    bool restore_offered {false};
};

// One row of a list, column 0 first, GBK.
using JournalRow = std::vector<Text>;

class RunJournal {
public:
    enum class Access {
        Write, // creates the journal and its folder on first use
        Read, // reads a journal that is there; changes nothing but what a killed program left half done
    };

    // Opens the journal at path. Never throws: when it cannot be opened, IsUsable is false
    // and Problem says why.
    explicit RunJournal(std::filesystem::path const& path, Access access = Access::Write);
    ~RunJournal();
    RunJournal(RunJournal const&) = delete;
    RunJournal& operator=(RunJournal const&) = delete;

    bool IsUsable() const { return m_database != nullptr; }
    // The last failure, in SQLite's words with the journal's path; empty when there was none.
    std::string const& Problem() const { return m_problem; }
    std::filesystem::path const& Path() const { return m_path; }

    // Records the start of a run, with the current time.
    std::optional<RunId> BeginRun(RunDescription const& description);
    // Keeps rows at positions first_position, first_position + 1, … of run, all or none.
    bool AddRows(RunId run, int first_position, std::span<JournalRow const> rows);
    // Records how the run ended: Finished or Stopped (a handover is no end).
    bool EndRun(RunId run, RunEnd end);
    // An export saved the first rows_saved rows of run; the rows after them are not saved.
    bool MarkExported(RunId run, int rows_saved);
    // Removes run and its rows, all or none.
    bool DeleteRun(RunId run);
    bool MarkRestoreOffered(RunId run);

    // Every run, oldest first.
    std::vector<RunSummary> Runs();
    // At most count runs, newest first, each older than older_than (none: from the newest).
    std::vector<RunSummary> NewestRuns(std::optional<RunId> older_than, int count);
    std::optional<RunSummary> Run(RunId run);
    // Hands the rows of a run to take one at a time, in list order, without holding the run
    // in memory; false when the journal failed on the way (Problem says why). A run that is
    // not there has no rows.
    bool EachRow(RunId run, std::function<void(JournalRow const&)> const& take);

private:
    struct SchemaFound {
        int version {0}; // PRAGMA user_version
        bool has_tables {false};
    };
    std::optional<SchemaFound> ReadSchema();
    // Leaves a journal with this schema alone (another program's or a later version's): says
    // why, closes it and is true; false when it is this program's.
    bool Refuses(SchemaFound found);
    // Leaves a journal that holds an object this schema does not make (a trigger, a view,
    // another table or index): says which, closes it and is true.
    bool RefusesForeignObjects();
    // trusted_schema off and SQLite's defensive mode on, before anything of the file is read.
    bool Harden();
    // The journal and its companions readable and writable by their owner alone.
    void KeepToOwner();
    bool SwitchToWal();
    bool Execute(char const* sql);
    // The statement of sql, prepared on its first use and kept while the journal is open, so
    // that the statements of every page are not parsed again; reset, with no values bound.
    sqlite3_stmt* Kept(char const* sql);
    // Steps a statement that gives no rows and resets it; on failure the journal fails.
    bool Step(sqlite3_stmt* statement, std::string_view what);
    bool Fail(std::string_view what);
    void Close();
    bool SetFlag(RunId run, char const* sql);
    // The runs of "SELECT … FROM runs " + tail, its values bound by bind.
    std::vector<RunSummary> SelectRuns(std::string_view tail, std::function<void(sqlite3_stmt*)> const& bind);

    std::filesystem::path m_path;
    sqlite3* m_database {nullptr};
    std::map<std::string_view, sqlite3_stmt*> m_kept;
    bool m_holds_no_runs {false}; // read access to a journal whose tables were never made
    std::string m_problem;
};

// Whether this build keeps runs: a build without SQLite has no journal, and every RunJournal
// there is unusable, its Problem saying so.
bool JournalIsPartOfThisBuild();

// Where the journal lives unless told otherwise: $XDG_DATA_HOME/velmora/runs.sqlite, and
// ~/.local/share/velmora/runs.sqlite when XDG_DATA_HOME is unset, empty or not absolute.
// Empty when neither that nor HOME gives an absolute folder.
std::filesystem::path DefaultJournalPath();

}
