// New common and company files from the schema catalogue (see NewDatabase.h).
// A file is written whole in one transaction and removed again when any
// part fails, so a half-made file is never found and opened later.
#include "db/schema/NewDatabase.h"

#include <filesystem>

#include "common/Env.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SchemaChanges.h"
#include "db/schema/Catalogue.h"
#include "db/schema/Seed.h"
#include "db/schema/SeedData.h"

namespace qsr {

namespace {

// Which file is being made, and so which tables and saved queries it holds.
enum class Target { CombinedCommon, SeparateCommon, Company };

bool Holds(Target target, DbFileKind kind) {
    switch (target) {
    case Target::CombinedCommon:
        return true;
    case Target::SeparateCommon:
        return kind != DbFileKind::Company;
    case Target::Company:
        return kind != DbFileKind::Common;
    }
    return false;
}

void CreateTables(const DbRef& db, Target target) {
    for (const auto* list : {&CommonTables(), &CompanyTables()}) {
        for (const TableDef& t : *list) {
            if (Holds(target, t.file)) CreateTable(db, t);
        }
    }
}

// Saved queries stored in the file; in a company file the ones over the
// common tables are left to the opening, which has the common file attached.
void CreateViews(const DbRef& db, Target target) {
    for (const ViewDef& v : SavedQueries()) {
        if (!Holds(target, v.file)) continue;
        if (target == Target::Company && v.readsCommon) continue;
        db->Execute("CREATE VIEW " + v.name + " AS " + v.sql);
        db->TouchSchema();
    }
}

std::string VersionText() { return QelEnv.AppVersion.empty() ? " " : QelEnv.AppVersion; }

void InsertSetting(const DbRef& db, const std::string& table, const std::string& tipo, int32_t codigo,
                   const std::string& valor) {
    db->Execute("INSERT INTO " + table + " (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, ?, ?, ?)",
                {tipo, codigo, valor});
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(path + suffix, ec);
}

template <class Fill>
void MakeFile(const std::string& path, Fill fill, bool temporal = false) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        Err().Raise(kErrFileExists, "El archivo ya existe: " + path);
    }
    DbOpenOptions options;
    options.create = true;
    DbRef db = OpenDatabase(path, options);
    try {
        // No other connection reads the file while it is made: the lock is
        // taken by the creating transaction and kept (taken at once by an
        // empty transaction of its own, it would cost a commit).
        db->Execute("PRAGMA locking_mode = EXCLUSIVE", {});
        // A file made under a temporary name is put in place only once its
        // maker has synced it whole: the steps before need not wait for
        // the disk.
        if (temporal) db->Execute("PRAGMA synchronous = OFF", {});
        DbTransaction trans(db);
        fill(db);
        trans.Commit();
        db->Close();
    } catch (...) {
        if (db->IsOpen()) db->Close();
        RemoveFile(path);
        throw;
    }
}

}  // namespace

void NewCommonDatabase(const std::string& path, DbLayout layout, const std::string& superUserClave) {
    const Target target = layout == DbLayout::Separate ? Target::SeparateCommon : Target::CombinedCommon;
    MakeFile(path, [&](const DbRef& db) {
        CreateTables(db, target);
        CreateViews(db, target);
        SeedCommonRows(db);
        // The login grants the superuser every privilege whatever the row
        // holds; the mask is stored as well so that lists show it.
        db->Execute("INSERT INTO Usuarios (Nombre, Clave, Privilegios, FiltroEmpresa) VALUES (?, ?, ?, 0)",
                    {kSuperUserName, superUserClave, 0x0FFFFFFF});
        InsertSetting(db, "Param", "VERSIONBD", kVersionBdCommon, "Versión B.D.");
        InsertSetting(db, "Param", "VERSION", QelEnv.AppExeDate, VersionText());
        InsertSetting(db, "Param", "EMPSEP", layout == DbLayout::Separate ? 1 : 0, "Empr. Separadas");
        if (layout == DbLayout::Combined) {
            InsertSetting(db, "Param", "VERBDEMP", kVersionBdCompany, "Versión B.D. Empr");
        }
    });
}

void NewCompanyDatabase(const std::string& path) { NewCompanyDatabase(path, nullptr, false); }

void NewCompanyDatabase(const std::string& path, const std::function<void(const DbRef&)>& llena, bool temporal) {
    MakeFile(
        path,
        [&](const DbRef& db) {
            CreateTables(db, Target::Company);
            CreateViews(db, Target::Company);
            InsertSetting(db, "ParamEmp", "VERBDEMP", kVersionBdCompany, "Versión B.D. Empr");
            InsertSetting(db, "ParamEmp", "VERSION", QelEnv.AppExeDate, VersionText());
            if (llena) llena(db);
        },
        temporal);
}

bool CreateAttachedQueries(const DbRef& db) {
    bool ok = true;
    for (const ViewDef& v : SavedQueries()) {
        if (v.readsCommon && Holds(Target::Company, v.file)) ok = CreateQry(db, v.name, v.sql) && ok;
    }
    return ok;
}

}  // namespace qsr
