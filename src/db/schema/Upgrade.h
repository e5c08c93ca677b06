// What the upgrade ladders of both databases share: the result of a run, one
// run's state with the operations its steps are made of (and how a failure of
// each counts), the step table and the rule that runs it.
//
// A structure version is the number of the next step to apply.  The steps of
// a ladder are tested once each, in table order, in one pass: a step runs
// when the version lies in its range and no counted operation has failed in
// this run; then the version becomes the step's successor and is stored with
// the step's changes.  The steps are committed a few at a time, so an
// interrupted run resumes at the first step of the group it was in.
//
// The engines never end the program: a file they must refuse (written by a
// newer program, or older than any step this program holds) comes back as a
// status, after its message, and the caller decides what closes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "db/SchemaDefs.h"

namespace qsr {

enum class UpgradeStatus : int8_t {
    Ok = 0,          // the file is at the program's structure
    StepFailed,      // a counted operation failed; the next run retries that step
    Incomplete,      // no step of this program brings the file further (reported)
    Newer,           // written by a newer program: refused and left unchanged (reported)
    NotSupported,    // a file of a layout or age this program cannot upgrade yet (reported)
    Error,           // the version row could not be read (reported by the database layer)
};

struct UpgradeResult {
    UpgradeStatus status = UpgradeStatus::Ok;
    int16_t oldVersion = 0;  // version read at the start of the run
    int16_t version = 0;     // version at the end of the run
    bool Ok() const { return status == UpgradeStatus::Ok; }
};

// The run of one ladder on one file.
class UpgradeRun {
public:
    UpgradeRun(DbRef db, std::string versionTable, std::string versionKey, int16_t idEmpresa,
               int16_t updFrom);

    const DbRef db;
    const std::string versionTable;  // Param or ParamEmp
    const std::string versionKey;    // VERSIONBD or VERBDEMP
    const int16_t idEmpresa;         // company of a separate file, 0 for every company
    int16_t version = 0;
    int16_t oldVersion = 0;
    bool ok = true;                  // cleared by the first counted failure
    bool counting = true;            // whether failures of the running step count

    // Checked column addition: a column that exists counts as added (its type
    // is left as it is); any other failure, a missing table included, shows
    // "Error n, text" + LF + "table.column" and clears ok when the step
    // counts.  position (0-based) places the column.  True when in place.
    bool AddColumn(const std::string& table, const FieldDef& field, int position = -1);
    // The same addition, nothing examined or shown.
    void AddColumnUnchecked(const std::string& table, const FieldDef& field, int position = -1);
    // Creates the table, or adds the columns an existing one lacks.  A table
    // that cannot be created counts like a column, labelled " Tabla " + name.
    void CreateTableDef(const TableDef& def);
    // A statement through ExecSql, reported in a box when bMsg; its result
    // never touches ok.
    int32_t Exec(const std::string& sql, bool bMsg);
    // Type or size change as AlterField makes it; its result is not used.
    void Alter(const std::string& table, const std::string& column, JetType type, int32_t size);
    // Several changes of one table's columns (size 0: as AlterField takes
    // it), made as AlterField would make them one after another, in one
    // rebuild that also puts in place the columns pending for the table.
    // Should that rebuild fail, the pending columns go in place alone and
    // AlterField makes each change, logging what fails.
    struct ColumnType {
        std::string column;
        JetType type;
        int32_t size = 0;
    };
    void Alter(const std::string& table, const std::vector<ColumnType>& changes);
    // Removes the saved query (a missing one is passed over) and makes it
    // again; failures are passed over.
    void DefineQuery(const std::string& name, const std::string& sql);

    // Adds a column for the running step: at the end of the table at once,
    // and where the ladder places it (position, or by the catalogue when
    // -1, among the columns as they would stand had each been placed as
    // it came) later, with every other column the steps of the same
    // transaction add to that table, in one rebuild (PlaceColumns): steps
    // that add twenty columns to a large table copy it once, not twenty
    // times.  On the file a column with a default is added without it, so
    // the rows already there hold NULL, as AddField leaves them; until the
    // rebuild gives the column its default, a trigger of this connection
    // gives it to every row added without a value for it (NULL counts as
    // none), whatever rowid the row takes: a step that deletes rows and
    // adds others gets the default in the new ones.  Throws as AddField.
    void AddFieldPlaced(const std::string& table, const FieldDef& field, int position = -1);
    // That rebuild of each table columns were added to, when they are not
    // in their places already (a column with a default always is rebuilt).
    // RunUpgradeSteps runs it before each commit, and for one table before
    // anything else changes that table's columns through the schema API.
    // Throws as RebuildTable.
    void PlaceColumns();
    void PlaceColumns(const std::string& table);
    // The pending places at a step's start, put back when the step is taken
    // back (its savepoint undoes what it did to the tables).
    void MarkPlaces() { marked_ = placing_; }
    void BackToMark() { placing_ = marked_; }
    // Forgets the pending places of steps whose transaction was rolled back.
    void ForgetPlaces() { placing_.clear(); }

    // Stores v as the version (in memory and in the version row).  From
    // updFrom on the row's Valor carries "Upd: " and the time.
    void SetVersion(int16_t v);

    // Reads the version row into version and oldVersion; a missing row is
    // added at version 0 with label as its Valor.  False when the settings
    // table cannot be read.
    bool ReadVersion(const std::string& label);
    // The run so far as a result with the given status.
    UpgradeResult Result(UpgradeStatus status = UpgradeStatus::Ok) const;
    // The result once the steps have run: StepFailed after a counted
    // failure; Incomplete, after its message, for a file left below last;
    // else Ok.
    UpgradeResult Finished(int16_t last) const;

private:
    void Failed(int32_t number, const std::string& text, const std::string& label);
    const int16_t updFrom_;
    // A table the steps added columns to, and its columns' names in the
    // order they would stand in had each column been placed as it came.
    // The columns with a default added without it, each with the trigger
    // that gives it meanwhile.
    struct Placing {
        struct Default {
            FieldDef field;
            std::string trigger;
        };
        std::string table;
        std::vector<std::string> order;
        std::vector<Default> defaults;
    };
    std::vector<Placing> placing_;
    std::vector<Placing> marked_;
    // The placing of a table, taken out of those pending (empty when none).
    Placing TakePlacing(const std::string& table);
    // The table rebuilt with its columns in place and their defaults, and
    // the type changes given, when any of that changes it.
    void Rebuild(const Placing& p, const std::vector<ColumnType>& changes);
    class OwnChange;
    bool ownChange_ = false;  // the run is changing a table itself
};

// One block of a ladder: it runs when the version lies in [first, last];
// then the version becomes next (0: the block leaves the version as it is).
// A block that does not count runs its operations without clearing ok.
struct UpgradeStep {
    int16_t first = 0;
    int16_t last = 0;
    int16_t next = 0;
    std::function<void(UpgradeRun&)> run;
    bool counted = true;
};
using UpgradeSteps = std::vector<UpgradeStep>;

// Where a column the ladders add goes: right after the nearest column that
// precedes it in the catalogue's table and is already there, so that a file
// brought up step by step keeps the column order of a file made new.  -1
// (at the end) when that is the end, or for a column the catalogue lacks.
// Asked before the column is added (see ColumnsChanging).
int CataloguePosition(const DbRef& db, const std::string& table, const std::string& field);
// The same among the named columns, in their order.
int CataloguePositionIn(const std::string& table, const std::string& field, const std::vector<std::string>& current);

// Tests every step once, in order, as described above: each step in a
// savepoint of its own, a few steps to a transaction.  The notices met
// while a transaction of the file is open are shown once it is over, and
// a question met then is asked once the step is taken back and its group
// committed, the step run again with the answer (CajasDiferidas): no box
// waits on the clerk with the steps' tables locked, and none is answered
// by its default.  A step still meeting a new question after a few runs
// stops the ladder there, the question told.
void RunUpgradeSteps(UpgradeRun& run, const UpgradeSteps& steps);

// The version of a file, read from its settings table (-1 when the row is
// missing, -2 when the table cannot be read).
int16_t ReadStructureVersion(const DbRef& db, const std::string& table, const std::string& key);

// Shown, with the critical icon, for a file refused because a newer program
// wrote it.
void ReportNewerFile(const std::string& text);

// The program-version row of a settings table (idEmpresa -1, Tipo
// 'VERSION'): the build date as a day number and the version text, added
// when the condition found finds no row, else updated.
void WriteProgramVersion(const DbRef& db, const std::string& table, const std::string& found);

}  // namespace qsr
