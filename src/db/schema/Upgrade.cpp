// The shared machinery of the upgrade ladders (see Upgrade.h).
#include "db/schema/Upgrade.h"

#include <exception>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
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
    const TableDef* def = FindTableDef(table);
    if (!def || !db) return -1;
    size_t at = 0;
    while (at < def->fields.size() && !EqualNoCase(def->fields[at].name, field)) ++at;
    if (at == def->fields.size()) return -1;
    std::vector<RebuildColumn> current;
    if (!CurrentColumns(db, table, current)) return -1;
    for (size_t k = at; k-- > 0;) {
        for (size_t i = 0; i < current.size(); ++i) {
            if (!EqualNoCase(current[i].field.name, def->fields[k].name)) continue;
            return i + 1 == current.size() ? -1 : static_cast<int>(i + 1);
        }
    }
    // None of its predecessors is there: it goes before the first column
    // that follows it in the catalogue, if any is there.
    for (size_t k = at + 1; k < def->fields.size(); ++k)
        for (size_t i = 0; i < current.size(); ++i)
            if (EqualNoCase(current[i].field.name, def->fields[k].name)) return static_cast<int>(i);
    return -1;
}

bool UpgradeRun::AddColumn(const std::string& table, const FieldDef& field, int position) {
    if (position < 0) position = CataloguePosition(db, table, field.name);
    try {
        AddField(db, table, field, position);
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
    if (position < 0) position = CataloguePosition(db, table, field.name);
    try {
        AddField(db, table, field, position);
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
    AlterField(db, table, column, static_cast<int16_t>(type), size);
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

void RunUpgradeSteps(UpgradeRun& run, const UpgradeSteps& steps) {
    for (const UpgradeStep& step : steps) {
        if (!run.ok || run.version < step.first || run.version > step.last) continue;
        const int16_t at = run.version;
        // A step and its version row are written together or not at all: a
        // run cut short, or a step whose counted operation failed, leaves the
        // file whole at the version before the step, and the next run
        // repeats the step from its first operation.
        bool inTrans = false;
        try {
            BeginTrans(run.db);
            inTrans = true;
        } catch (const std::exception&) {
            // Without a transaction the step still runs, as on an engine
            // that keeps structure changes out of transactions.
        }
        run.counting = step.counted;
        std::string why;
        try {
            if (step.run) step.run(run);
        } catch (const std::exception& e) {
            // A failure the step did not expect counts as well.
            run.ok = false;
            why = e.what();
        }
        run.counting = true;
        if (run.ok && step.next > 0) run.SetVersion(step.next);
        if (!inTrans) continue;
        if (run.ok) {
            try {
                CommitTrans(run.db);
                continue;
            } catch (const std::exception& e) {
                run.ok = false;
                why = e.what();
            }
        }
        try {
            Rollback(run.db);
        } catch (const std::exception&) {
            // The engine has already given the transaction up.
        }
        run.version = at;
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
