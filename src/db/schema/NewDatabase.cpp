// New common and company files from the schema catalogue (see NewDatabase.h).
// A file is written whole in one transaction and removed again when any
// part fails, so a half-made file is never found and opened later.
#include "db/schema/NewDatabase.h"

#include <cstdio>
#include <filesystem>

#include "common/Env.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "db/DbText.h"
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
    std::vector<const TableDef*> defs;
    for (const auto* list : {&CommonTables(), &CompanyTables()}) {
        for (const TableDef& t : *list) {
            if (Holds(target, t.file)) defs.push_back(&t);
        }
    }
    qsr::CreateTables(db, defs);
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

namespace {

// The common database's structure and first rows.
void CommonStructure(const DbRef& db, DbLayout layout, const std::string& superUserClave) {
    const Target target = layout == DbLayout::Separate ? Target::SeparateCommon : Target::CombinedCommon;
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
    if (layout == DbLayout::Combined) InsertSetting(db, "Param", "VERBDEMP", kVersionBdCompany, "Versión B.D. Empr");
}

}  // namespace

void NewServerDatabase(const DbRef& db, const std::string& superUserClave) {
    // A server keeps every company in its one database: the combined layout.
    DbTransaction trans(db);
    CommonStructure(db, DbLayout::Combined, superUserClave);
    trans.Commit();
}

void NewCommonDatabase(const std::string& path, DbLayout layout, const std::string& superUserClave) {
    MakeFile(path, [&](const DbRef& db) { CommonStructure(db, layout, superUserClave); });
}

namespace {

// What every company file holds before its own rows: its tables, saved
// queries and version rows.
void CompanyStructure(const DbRef& db) {
    CreateTables(db, Target::Company);
    CreateViews(db, Target::Company);
    InsertSetting(db, "ParamEmp", "VERBDEMP", kVersionBdCompany, "Versión B.D. Empr");
    InsertSetting(db, "ParamEmp", "VERSION", QelEnv.AppExeDate, VersionText());
}

// The bytes of an empty company file as this program makes it while it
// runs (the structure and version rows depend on nothing else), kept from
// the first one made: the next ones start as a copy of them.
struct CompanyImage {
    int32_t exeDate = 0;
    std::string version;
    std::string bytes;
    bool Fits() const { return !bytes.empty() && exeDate == QelEnv.AppExeDate && version == VersionText(); }
};

CompanyImage& KeptCompanyImage() {
    static CompanyImage image;
    return image;
}

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        if (std::ferror(f)) bytes.clear();
        std::fclose(f);
    }
    return bytes;
}

// The kept image written as a new file (never over an existing one).
void WriteImage(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) Err().Raise(kErrFileExists, "El archivo ya existe: " + path);
        Err().Raise(kErrInternal, "No se pudo crear el archivo: " + path);
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) {
        RemoveFile(path);
        Err().Raise(kErrInternal, "No se pudo escribir el archivo: " + path);
    }
}

// The company's own rows written into the file just made, in one
// transaction; the file is removed when they cannot be.
void FillFile(const std::string& path, const std::function<void(const DbRef&)>& llena) {
    DbRef db;
    try {
        db = OpenDatabase(path);
        db->Execute("PRAGMA locking_mode = EXCLUSIVE", {});
        // Its maker syncs the file whole before putting it in place.
        db->Execute("PRAGMA synchronous = OFF", {});
        DbTransaction trans(db);
        llena(db);
        trans.Commit();
        db->Close();
    } catch (...) {
        if (db && db->IsOpen()) db->Close();
        RemoveFile(path);
        throw;
    }
}

}  // namespace

void NewCompanyDatabase(const std::string& path) { NewCompanyDatabase(path, nullptr, false); }

void NewCompanyDatabase(const std::string& path, const std::function<void(const DbRef&)>& llena, bool temporal) {
    if (!temporal) {
        MakeFile(path, [&](const DbRef& db) {
            CompanyStructure(db);
            if (llena) llena(db);
        });
        return;
    }
    // A file under a temporary name: its structure is the kept image when
    // there is one (made from the catalogue the first time, and kept), the
    // company's rows follow in a transaction of their own.  Any failure
    // removes the file.
    CompanyImage& image = KeptCompanyImage();
    if (image.Fits()) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) Err().Raise(kErrFileExists, "El archivo ya existe: " + path);
        WriteImage(path, image.bytes);
    } else {
        MakeFile(path, CompanyStructure, true);
        CompanyImage made{QelEnv.AppExeDate, VersionText(), ReadWhole(path)};
        if (!made.bytes.empty()) image = std::move(made);
    }
    if (llena) FillFile(path, llena);
}

namespace {

// A query over the attached common file is made straight away as a
// temporary view of the connection.  Tried first as a view stored in the
// company file (as CreateQry does with any query), it would be written and
// rolled back at every opening, and the rollback makes the engine read the
// schema of every file again.  Anything out of the ordinary (an object of
// that name already there, a view that does not answer) goes through
// CreateQry, which deals with it and reports it.
bool CreateTempQry(const DbRef& db, const std::string& name, const std::string& sql) {
    if (!db) return false;
    try {
        if (db->FindObject(name, "main").schema.empty() && db->FindObject(name, "temp").schema.empty()) {
            db->Execute("CREATE TEMP VIEW " + QuoteIdent(name) + " AS " + sql, {});
            try {
                db->Query("SELECT * FROM " + QuoteIdent(name) + " WHERE 0", {});
                return true;
            } catch (const std::exception&) {
                DbErrorsRefresh();
                db->Execute("DROP VIEW temp." + QuoteIdent(name), {});
            }
        }
    } catch (const std::exception&) {
        DbErrorsRefresh();
    }
    return CreateQry(db, name, sql);
}

}  // namespace

bool CreateAttachedQueries(const DbRef& db) {
    bool ok = true;
    for (const ViewDef& v : SavedQueries()) {
        if (v.readsCommon && Holds(Target::Company, v.file)) ok = CreateTempQry(db, v.name, v.sql) && ok;
    }
    return ok;
}

}  // namespace qsr
