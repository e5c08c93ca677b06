// The shared machinery of the upgrade ladders (see Upgrade.h).
#include "db/schema/Upgrade.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>
#include <vector>

#include "common/CajasDiferidas.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SchemaChanges.h"
#include "db/DbText.h"
#include "db/schema/Catalogue.h"

namespace qsr {

UpgradeRun::UpgradeRun(DbRef db_, std::string versionTable_, std::string versionKey_, int16_t idEmpresa_,
                       int16_t updFrom)
    : db(std::move(db_)),
      versionTable(std::move(versionTable_)),
      versionKey(std::move(versionKey_)),
      idEmpresa(idEmpresa_),
      updFrom_(updFrom) {}

void UpgradeRun::Failed(int32_t number, const std::string& text, const std::string& label) {
    if (!counting) return;
    ok = false;
    MsgLog("Error " + std::to_string(number) + ", " + text + "\n" + label, vbExclamation);
}

int CataloguePosition(const DbRef& db, const std::string& table, const std::string& field) {
    if (!db || !FindTableDef(table)) return -1;
    // Asked before adding the column: the ladder's columns pending for the
    // table go in place first, so that the position counts them where they
    // will stand.
    ColumnsChanging(db, table);
    std::vector<RebuildColumn> current;
    if (!CurrentColumns(db, table, current)) return -1;
    std::vector<std::string> names;
    for (const RebuildColumn& c : current) names.push_back(c.field.name);
    return CataloguePositionIn(table, field, names);
}

int CataloguePositionIn(const std::string& table, const std::string& field, const std::vector<std::string>& current) {
    const TableDef* def = FindTableDef(table);
    if (!def) return -1;
    size_t at = 0;
    while (at < def->fields.size() && !EqualNoCase(def->fields[at].name, field)) ++at;
    if (at == def->fields.size()) return -1;
    for (size_t k = at; k-- > 0;) {
        for (size_t i = 0; i < current.size(); ++i) {
            if (!EqualNoCase(current[i], def->fields[k].name)) continue;
            return i + 1 == current.size() ? -1 : static_cast<int>(i + 1);
        }
    }
    // None of its predecessors is there: it goes before the first column
    // that follows it in the catalogue, if any is there.
    for (size_t k = at + 1; k < def->fields.size(); ++k)
        for (size_t i = 0; i < current.size(); ++i)
            if (EqualNoCase(current[i], def->fields[k].name)) return static_cast<int>(i);
    return -1;
}

// Sets the flag for the run's own changes of the tables while it lives, so
// that the watcher of column changes leaves them alone.
class UpgradeRun::OwnChange {
public:
    explicit OwnChange(UpgradeRun& run) : run_(run), was_(run.ownChange_) { run_.ownChange_ = true; }
    ~OwnChange() { run_.ownChange_ = was_; }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

private:
    UpgradeRun& run_;
    const bool was_;
};

void UpgradeRun::AddFieldPlaced(const std::string& table, const FieldDef& field, int position) {
    // AddField rebuilds the table for an auto-increment column: what is
    // pending for it goes in place first.
    if (field.autoIncrement) PlaceColumns(table);
    const OwnChange own(*this);
    auto p = std::find_if(placing_.begin(), placing_.end(),
                          [&](const Placing& x) { return EqualNoCase(x.table, table); });
    std::vector<std::string> names;
    if (p == placing_.end()) {
        std::vector<RebuildColumn> current;
        // A missing table: AddField tells.
        if (!CurrentColumns(db, table, current)) return AddField(db, table, field, position);
        for (const RebuildColumn& c : current) names.push_back(c.field.name);
    }
    const std::vector<std::string>& order = p == placing_.end() ? names : p->order;
    if (position < 0) position = CataloguePositionIn(table, field.name, order);
    const size_t at = position >= 0 ? std::min<size_t>(static_cast<size_t>(position), order.size()) : order.size();
    // A column with a default must hold NULL in the rows already there,
    // which AddField gets by writing every row again.  On the file it is
    // added without its default instead (those rows hold NULL then), and
    // a trigger of this connection gives the default to each row added
    // from then on without a value for it, whatever its rowid (a row that
    // takes the number of one deleted since gets it too); the rebuild that
    // puts the column in place gives the column its default and drops the
    // trigger.
    const bool defaultLater = db->Dialect() != kDialectServer && !field.defaultValue.empty() && !field.notNull &&
                              !field.autoIncrement;
    std::string trigger;
    if (defaultLater) {
        FieldDef bare = field;
        bare.defaultValue.clear();
        AddField(db, table, bare, -1);
        trigger = "qsr_defecto_" + table + "_" + field.name;
        const std::string column = QuoteIdent(field.name);
        db->Execute("CREATE TEMP TRIGGER " + QuoteIdent(trigger) + " AFTER INSERT ON " +
                        QuoteIdent(db->FindObject(table).schema) + "." + QuoteIdent(table) + " FOR EACH ROW WHEN NEW." +
                        column + " IS NULL BEGIN UPDATE " + QuoteIdent(table) + " SET " + column + " = (" +
                        field.defaultValue + ") WHERE rowid = NEW.rowid; END",
                    {});
    } else {
        AddField(db, table, field, -1);
    }
    if (p == placing_.end()) {
        placing_.push_back(Placing{table, std::move(names), {}});
        p = std::prev(placing_.end());
    }
    p->order.insert(p->order.begin() + static_cast<std::ptrdiff_t>(at), field.name);
    if (defaultLater) p->defaults.push_back({field, trigger});
}

void UpgradeRun::PlaceColumns() {
    const OwnChange own(*this);
    while (!placing_.empty()) {
        const Placing p = std::move(placing_.front());
        placing_.erase(placing_.begin());
        Rebuild(p, {});
    }
}

void UpgradeRun::PlaceColumns(const std::string& table) {
    if (ownChange_) return;
    const Placing p = TakePlacing(table);
    if (p.order.empty()) return;  // nothing pending for it
    const OwnChange own(*this);
    Rebuild(p, {});
}

UpgradeRun::Placing UpgradeRun::TakePlacing(const std::string& table) {
    auto at = std::find_if(placing_.begin(), placing_.end(),
                           [&](const Placing& x) { return EqualNoCase(x.table, table); });
    if (at == placing_.end()) return Placing{table, {}, {}};
    Placing p = std::move(*at);
    placing_.erase(at);
    return p;
}

void UpgradeRun::Rebuild(const Placing& p, const std::vector<ColumnType>& changes) {
    for (const Placing::Default& d : p.defaults)
        db->Execute("DROP TRIGGER IF EXISTS temp." + QuoteIdent(d.trigger), {});
    std::vector<RebuildColumn> current;
    if (!CurrentColumns(db, p.table, current)) return;
    // The columns in their places; any made otherwise (or that rebuilds
    // brought) after them, as they stand.
    std::vector<RebuildColumn> placed;
    std::vector<bool> taken(current.size(), false);
    for (const std::string& name : p.order) {
        for (size_t i = 0; i < current.size(); ++i) {
            if (taken[i] || !EqualNoCase(current[i].field.name, name)) continue;
            taken[i] = true;
            placed.push_back(current[i]);
            break;
        }
    }
    for (size_t i = 0; i < current.size(); ++i)
        if (!taken[i]) placed.push_back(current[i]);
    bool same = true;
    for (size_t i = 0; i < current.size() && same; ++i)
        same = EqualNoCase(current[i].field.name, placed[i].field.name);
    for (const Placing::Default& d : p.defaults) {
        for (RebuildColumn& c : placed) {
            if (!EqualNoCase(c.field.name, d.field.name)) continue;
            c.field = d.field;
            c.declaration.clear();
            same = false;
        }
    }
    for (const ColumnType& t : changes) {
        for (RebuildColumn& c : placed) {
            if (!EqualNoCase(c.field.name, t.column)) continue;
            ChangeColumnType(db, c, static_cast<int16_t>(t.type), t.size);
            same = false;
        }
    }
    if (!same) RebuildTable(db, p.table, placed);
}

bool UpgradeRun::AddColumn(const std::string& table, const FieldDef& field, int position) {
    try {
        AddFieldPlaced(table, field, position);
        return true;
    } catch (const QsrError& e) {
        if (e.Number() == kDaoFieldExists) return true;
        Failed(e.Number(), e.what(), table + "." + field.name);
    } catch (const std::exception& e) {
        Failed(kErrInternal, e.what(), table + "." + field.name);
    }
    return false;
}

void UpgradeRun::AddColumnUnchecked(const std::string& table, const FieldDef& field, int position) {
    try {
        AddFieldPlaced(table, field, position);
    } catch (const std::exception&) {
        // An unchecked addition examines nothing: the column is there or it is not.
    }
}

void UpgradeRun::CreateTableDef(const TableDef& def) {
    if (!TableExists(db, def.name)) {
        try {
            CreateTable(db, def);
            return;
        } catch (const QsrError& e) {
            if (e.Number() != kDaoTableExists) {
                Failed(e.Number(), e.what(), " Tabla " + def.name);
                return;
            }
        } catch (const std::exception& e) {
            Failed(kErrInternal, e.what(), " Tabla " + def.name);
            return;
        }
    }
    // On a table that is there already only its missing columns are added.
    for (const FieldDef& f : def.fields) {
        if (!FieldExists(db, def.name, f.name)) AddColumn(def.name, f);
    }
}

int32_t UpgradeRun::Exec(const std::string& sql, bool bMsg) { return ExecSql(db, sql, bMsg); }

void UpgradeRun::Alter(const std::string& table, const std::string& column, JetType type, int32_t size) {
    Alter(table, {ColumnType{column, type, size}});
}

void UpgradeRun::Alter(const std::string& table, const std::vector<ColumnType>& changes) {
    const OwnChange own(*this);
    auto alone = [&](const ColumnType& t) { AlterField(db, table, t.column, static_cast<int16_t>(t.type), t.size); };
    // A missing column, or one of that type and size already, is AlterField's
    // to log; it changes nothing.
    std::vector<ColumnType> made;
    std::vector<RebuildColumn> current;
    const bool found = CurrentColumns(db, table, current);
    for (const ColumnType& t : changes) {
        const auto c = std::find_if(current.begin(), current.end(),
                                    [&](const RebuildColumn& x) { return EqualNoCase(x.field.name, t.column); });
        if (found && c != current.end() && ChangesColumnType(c->field, static_cast<int16_t>(t.type), t.size))
            made.push_back(t);
        else
            alone(t);
    }
    if (made.empty()) return;
    const Placing p = TakePlacing(table);
    try {
        Rebuild(p, made);
        return;
    } catch (const std::exception&) {
        // The rebuild left nothing behind: see below.
    }
    Rebuild(p, {});
    for (const ColumnType& t : made) alone(t);
}

void UpgradeRun::DefineQuery(const std::string& name, const std::string& sql) {
    try {
        CreateQry(db, name, sql);
    } catch (const std::exception&) {
        // A saved query that cannot be made is passed over, as the steps define.
    }
}

void UpgradeRun::SetVersion(int16_t v) {
    version = v;
    std::string sql = "UPDATE " + versionTable + " SET Codigo=" + std::to_string(v);
    if (v >= updFrom_) sql += ", Valor='Upd: " + FormatDate(Now(), "") + "'";
    sql += " WHERE Tipo='" + versionKey + "'";
    // The run goes on with the new version whatever the statement did: a
    // failed update repeats the step on the next run.
    ExecSql(db, sql, true);
}

bool UpgradeRun::ReadVersion(const std::string& label) {
    const int16_t stored = ReadStructureVersion(db, versionTable, versionKey);
    if (stored == -2) return false;
    if (stored == -1) {
        ExecSql(db,
                "INSERT INTO " + versionTable + " (idEmpresa, Tipo, Codigo, Valor) VALUES (-1,'" + versionKey +
                    "', 0 ,'" + label + "')",
                true);
    }
    version = oldVersion = stored < 0 ? 0 : stored;
    return true;
}

UpgradeResult UpgradeRun::Result(UpgradeStatus status) const {
    UpgradeResult r;
    r.status = status;
    r.oldVersion = oldVersion;
    r.version = version;
    return r;
}

UpgradeResult UpgradeRun::Finished(int16_t last) const {
    if (!ok) return Result(UpgradeStatus::StepFailed);
    if (version >= last) return Result();
    MsgLog("Esta versión del programa no puede actualizar la estructura de la base de datos desde la versión " +
               std::to_string(version) + " a la " + std::to_string(last) + ":\r\n" + (db ? db->Name() : "") +
               "\r\n\r\nLa base de datos no se utilizará para no dañar la información.",
           vbExclamation);
    return Result(UpgradeStatus::Incomplete);
}

namespace {

// Steps written to the file in one commit.  Each commit flushes the disk
// several times, which cost the ladder more than its steps' work; a stop
// loses at most this many steps, which the next run repeats.
constexpr int kStepsPerCommit = 16;

// While the steps run, a change of a table's columns by anything but the
// run itself first puts in place the columns the run keeps pending for that
// table, so that the change finds the table as it would stand had every
// step's columns been placed as the step ended.
class Watching {
public:
    explicit Watching(UpgradeRun& run)
        : before_(WatchColumnChanges([&run](const DbRef& db, const std::string& table) {
              if (db.get() == run.db.get()) run.PlaceColumns(table);
          })) {}
    ~Watching() { WatchColumnChanges(std::move(before_)); }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    ColumnsWatcher before_;
};

// A step run again after a question it met was asked goes this many times
// at most: one that still meets a new question then stops the ladder.
constexpr int kMaxVueltasPaso = 4;

// unknown: the stop is a group's commit whose answer never came (why then
// holds the commit's own words).
void ReportStopped(int16_t at, const std::string& why, bool unknown = false) {
    if (unknown) {
        // The file holds the group or it does not, and the next run goes on
        // from the version it holds: saying that the file stayed as it was
        // could be false, so the clerk gets the commit's own words alone,
        // on the line that says what stopped.
        WriteLog("Actualización: no se sabe si quedaron grabados los pasos desde el " + std::to_string(at) +
                 "; la base de datos está en la versión " + std::to_string(at) + " o en una posterior: " + why);
        MsgLog("La actualización de la estructura de la base de datos se detuvo. " + why, vbExclamation);
        return;
    }
    WriteLog("Actualización: el paso " + std::to_string(at) + " no se completó, la base de datos sigue en la versión " +
             std::to_string(at) + (why.empty() ? "" : ": " + why));
    // A counted operation has shown its own message (the column it could
    // not add); a failure the step did not expect is shown here.
    if (!why.empty())
        MsgLog("La actualización de la estructura de la base de datos se detuvo en el paso " + std::to_string(at) +
                   ":\r\n" + why + "\r\n\r\nLa base de datos quedó como estaba antes de ese paso; se intentará " +
                   "de nuevo la próxima vez.",
               vbExclamation);
}

// Ends the innermost transaction level: commits it when asked, else (or
// when the commit fails, why then telling the failure) rolls it back.  True
// when it was committed.  unknown, when given, is set when the commit was
// sent and its answer never came: the level may be stored or not.
bool EndLevel(const DbRef& db, bool commit, std::string& why, bool* unknown = nullptr) {
    if (commit) {
        try {
            CommitTrans(db);
            return true;
        } catch (const std::exception& e) {
            why = e.what();
            if (unknown) *unknown = EsConfirmacionIncierta(e);
        }
    }
    try {
        Rollback(db);
    } catch (const std::exception&) {
        // The engine has already given the transaction up.
    }
    return false;
}

// One step and its version row in a transaction level of their own (a
// savepoint inside the group's transaction): a step whose counted operation
// failed, or that failed in a way it did not expect, is taken back whole and
// leaves the version at the step's own.
//
// While the steps run, a box met with a transaction of the file open (a
// step's message, the notice of a month the ladder works out again) waits
// in cajas until that transaction is over: the tables the steps changed
// stay locked until the commit, and another clerk's work would wait on
// them, and fail.  A step that met a question not answered yet is taken
// back like a failed one, but quietly: the question is asked once the
// group is over, and the step runs again with the answer.
void RunStep(UpgradeRun& run, const UpgradeStep& step, const CajasDiferidas& cajas) {
    const int16_t at = run.version;
    bool inTrans = false;
    try {
        BeginTrans(run.db);
        inTrans = true;
    } catch (const std::exception&) {
        // Without a transaction the step still runs, as on an engine that
        // keeps structure changes out of transactions.
    }
    run.counting = step.counted;
    run.MarkPlaces();
    std::string why;
    try {
        if (step.run) step.run(run);
    } catch (const std::exception& e) {
        // A failure the step did not expect counts as well.
        run.ok = false;
        why = e.what();
    }
    run.counting = true;
    const bool pregunta = cajas.HayNuevas();
    if (pregunta) run.ok = false;
    if (run.ok && step.next > 0) run.SetVersion(step.next);
    if (!inTrans || EndLevel(run.db, run.ok, why)) return;
    run.ok = false;
    run.BackToMark();
    run.version = at;
    // The engine took back the whole group's transaction: the group's end
    // tells which version the file kept.
    if (run.db->TransactionLost() || pregunta) return;
    ReportStopped(at, why);
}

}  // namespace

void RunUpgradeSteps(UpgradeRun& run, const UpgradeSteps& steps) {
    // The steps go to the file kStepsPerCommit at a time, each group in one
    // transaction: a run cut short leaves the file whole at the version
    // before the group (the last one committed), and the next run repeats
    // the group from its first step.  A failed step is taken back alone;
    // the steps before it in its group are kept.  The columns the group's
    // steps added go in place once, when the group ends, or before anything
    // else changes their table's columns.
    const Watching watching(run);
    CajasDiferidas cajas(nullptr);
    bool group = false;
    int16_t groupStart = 0;
    int inGroup = 0;
    // Ends the group; false when its end failed: the ladder stops at the
    // group's first step, the stop told.
    auto closeGroup = [&]() -> bool {
        std::string why;
        try {
            run.PlaceColumns();
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (!group) {
            if (why.empty()) return true;
            run.ok = false;
            ReportStopped(run.version, why);
            return false;
        }
        group = false;
        inGroup = 0;
        bool unknown = false;
        if (EndLevel(run.db, why.empty(), why, &unknown)) return true;
        run.ForgetPlaces();
        run.ok = false;
        run.version = groupStart;
        // A question held back would change nothing that runs now.  A group
        // taken back tells nothing of its steps: the next run repeats them,
        // and their notices come with them.  One whose commit went
        // unanswered may be stored: the notices of the steps kept in it are
        // told, those of a step taken back on a question are not.
        if (!unknown)
            cajas.OlvidaTodo();
        else if (cajas.HayNuevas())
            cajas.Olvida();
        ReportStopped(groupStart, why, unknown);
        return false;
    };
    // The step that met a question, and how many times it went.
    size_t preguntado = steps.size();
    int vueltas = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const UpgradeStep& step = steps[i];
        if (!run.ok || run.version < step.first || run.version > step.last) continue;
        if (!group) {
            try {
                BeginTrans(run.db);
                group = true;
                groupStart = run.version;
            } catch (const std::exception&) {
                // Each step then tries a transaction of its own, and its
                // columns go in place as it ends.
            }
        }
        // The notices of the group's steps before this one stand once the
        // group is committed: only this step's go again with it.
        cajas.Marca();
        RunStep(run, step, cajas);
        if (!group || ++inGroup == kStepsPerCommit || !run.ok) {
            // A question is asked, and its step run again, only once the
            // steps before it are stored.
            if (closeGroup() && cajas.HayNuevas()) {
                vueltas = preguntado == i ? vueltas + 1 : 1;
                preguntado = i;
                if (vueltas < kMaxVueltasPaso && !run.db->TransactionLost() && run.db->TransLevel() == 0) {
                    // Asked with nothing held, after the notices of the
                    // steps committed; the step goes again.
                    cajas.Pregunta();
                    run.ok = true;
                    --i;
                    continue;
                }
                // The ladder stops at the step, taken back whole: nothing
                // of its runs is told but the question left, after the
                // notices of the steps committed.
                const std::string pregunta = cajas.Pendiente();
                cajas.Olvida();
                ReportStopped(run.version, "quedó sin responder la pregunta:\r\n" + pregunta);
            }
            cajas.Muestra();
        }
    }
    closeGroup();
    cajas.Muestra();
}

int16_t ReadStructureVersion(const DbRef& db, const std::string& table, const std::string& key) {
    RecordsetPtr rs = OpenRs(db, "SELECT Codigo FROM " + table + " WHERE Tipo='" + key + "'", true);
    if (!rs) return -2;
    int16_t version = -1;
    if (!rs->Eof()) version = GetField(rs->Fields("Codigo")).Int();
    CloseRs(rs);
    return version;
}

void ReportNewerFile(const std::string& text) { MsgLog(text, vbCritical); }

void WriteProgramVersion(const DbRef& db, const std::string& table, const std::string& found) {
    RecordsetPtr rs = OpenRs(db, "SELECT Codigo, Valor FROM " + table + " WHERE " + found, true);
    const bool exists = rs && !rs->Eof();
    // The row already naming this program is left alone: an opening then
    // writes nothing to the file.
    const bool current = exists && GetField(rs->Fields("Codigo")).Lng() == QelEnv.AppExeDate &&
                         TrimBlanks(GetField(rs->Fields("Valor")).Str()) == TrimBlanks(QelEnv.AppVersion);
    CloseRs(rs);
    if (current) return;
    const std::string build = std::to_string(QelEnv.AppExeDate);
    if (!exists) {
        AlterField(db, table, "Codigo", static_cast<int16_t>(JetType::Long), 0);
        ExecSql(db,
                "INSERT INTO " + table + " (idEmpresa, Tipo, Codigo, Valor ) VALUES (-1, 'VERSION', " + build + ", '" +
                    SqlText(QelEnv.AppVersion) + "' )",
                true);
    } else {
        ExecSql(db,
                "UPDATE " + table + " SET Codigo=" + build + ", Valor='" + SqlText(QelEnv.AppVersion) +
                    "' WHERE idEmpresa=-1 AND Tipo='VERSION'",
                true);
    }
}

}  // namespace qsr
