// Fill-ins of the ladders (see UpgradeFillIns.h).
#include "db/schema/UpgradeFillIns.h"

#include <exception>
#include <vector>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SqlBuilders.h"
#include "db/schema/Upgrade.h"

namespace qsr {

namespace {

// Texts are compared trimmed and, as stored texts are, without regard to
// case or accents.
std::string TextEq(const DbRef& db, const std::string& a, const std::string& b) {
    // The collation is appended after the whole equality, so on SQLite the comparison of the two
    // trimmed texts uses ES. Other dialects get the bare equality. Both a and b are spliced into
    // the SQL as given, so they must be column expressions rather than values.
    const std::string eq = "trim(" + a + ") = trim(" + b + ")";
    return DbDialect(db) == kDialectSqlite ? eq + " COLLATE ES" : eq;
}

// Filters on the alias e used by the joined updates. Zero or a negative id gives an empty string,
// so the pass covers every company. For example, 7 gives " AND e.idEmpresa=7".
std::string CompanyLimit(int32_t idEmpresa) {
    return idEmpresa > 0 ? " AND e.idEmpresa=" + std::to_string(idEmpresa) : std::string();
}

}  // namespace

// The order of steps matters. NULL codes become 0 first, because every joined update below picks
// rows by a code equal to 0 and would pass over NULLs. Commune names are matched next, then
// province names for rows whose province code is still 0. Region names are matched last, and for
// companies only.
void UpdCodComunas(const DbRef& db, bool empresas, int32_t idEmpresa) {
    const std::string t = empresas ? "Empresas" : "Empleados";
    const std::string limit = CompanyLimit(idEmpresa);
    // Each missing code becomes 0 by itself: a province or region code a
    // user stored stays even when the commune code is missing.
    for (const char* col : {"CodComuna", "CodCiudad", "CodRegion"}) {
        // This UPDATE has no alias, so its company filter is written without the e. prefix that
        // CompanyLimit adds.
        ExecSql(db, "UPDATE " + t + " SET " + col + "=0 WHERE " + col + " IS NULL" +
                        (idEmpresa > 0 ? " AND idEmpresa=" + std::to_string(idEmpresa) : std::string()),
                true);
    }
    // Both joined passes use this: a region code that is already non-zero stays, and only a 0
    // takes the region of the matched province.
    const std::string keepRegion = "e.CodRegion=CASE WHEN e.CodRegion=0 THEN ci.CodRegion ELSE e.CodRegion END";
    // A row whose Comuna text matches gets that commune's code, and gets the commune's province
    // code only if its own was 0. Rows without a match keep 0 and are left to the next pass.
    UpdateJoin(db, "e",
               "e.CodComuna=co.CodComuna, e.CodCiudad=CASE WHEN e.CodCiudad=0 THEN co.CodCiudad ELSE e.CodCiudad END, " +
                   keepRegion,
               t + " AS e INNER JOIN Comunas AS co ON " + TextEq(db, "e.Comuna", "co.Comuna") +
                   " INNER JOIN Ciudades AS ci ON co.CodCiudad=ci.CodCiudad",
               "e.CodComuna=0" + limit, true);
    // This runs after the commune pass, so rows that pass filled already have a non-zero CodCiudad
    // and are skipped. It catches rows whose commune text found no match but whose province text
    // does.
    UpdateJoin(db, "e", "e.CodCiudad=ci.CodCiudad, " + keepRegion,
               t + " AS e INNER JOIN Ciudades AS ci ON " + TextEq(db, "e.Ciudad", "ci.Ciudad"),
               "e.CodCiudad=0" + limit, true);
    // Employees get their region only through their province, since only Empresas is matched on
    // the Region text.
    if (empresas) {
        UpdateJoin(db, "e", "e.CodRegion=re.CodRegion",
                   t + " AS e INNER JOIN Regiones AS re ON " + TextEq(db, "e.Region", "re.Region"),
                   "e.CodRegion=0" + limit, true);
    }
}

// With an empty filter, every row of table whose idEmpl is found in Empleados takes that
// employee's idEmpresa. Rows outside the inner join are untouched. The table name goes into the
// SQL unquoted.
void UpdIdEmpresa(const DbRef& db, const std::string& table) {
    UpdateJoin(db, table, table + ".idEmpresa = Empleados.idEmpresa",
               table + " INNER JOIN Empleados ON " + table + ".idEmpl = Empleados.idEmpl", "", true);
}

namespace {

// One guess: rows of table whose column matches words get code in CodPrevired. The code is kept as
// text, so its leading zeros stay.
struct PreviredGuess {
    const char* table;
    const char* code;
    const char* column;
    const char* words;
};

// Entries of one table must stand together, because CorrBasePrevired reloads the kept rows only
// when the table name changes. Entries with the same code, such as two spellings of one name, each
// write it.
constexpr PreviredGuess kGuesses[] = {
    {"AFP", "03", "AFP", "Cuprum"},
    {"AFP", "05", "AFP", "Habitat"},
    {"AFP", "08", "AFP", "Provida"},
    {"AFP", "29", "AFP", "PlanVital"},
    {"AFP", "33", "AFP", "Capital"},
    {"NombresAPV", "003", "APV", "Cuprum"},
    {"NombresAPV", "005", "APV", "Habitat"},
    {"NombresAPV", "008", "APV", "Provida"},
    {"NombresAPV", "029", "APV", "PlanVital"},
    {"NombresAPV", "033", "APV", "Capital"},
    {"Cajas", "01", "Caja", "Los Andes"},
    {"Cajas", "02", "Caja", "La Araucana"},
    {"Cajas", "03", "Caja", "Los Heroes"},
    {"Cajas", "05", "Caja", "Gabriela Mistral"},
    {"Cajas", "06", "Caja", "18 de septiembre"},
    {"Isapres", "01", "Isapre", "Banmedica"},
    {"Isapres", "02", "Isapre", "Consalud"},
    {"Isapres", "03", "Isapre", "VidaTres"},
    {"Isapres", "03", "Isapre", "Vida Tres"},
    {"Isapres", "04", "Isapre", "Colmena"},
    {"Isapres", "05", "Isapre", "Cruz Blanca"},
    {"Isapres", "07", "Isapre", "Fonasa"},
    {"Isapres", "09", "Isapre", "Chuqicamata"},
    {"Isapres", "10", "Isapre", "Ferrosalud"},
    {"Isapres", "11", "Isapre", "Fusat"},
    {"Isapres", "12", "Isapre", "Banco Estado"},
    {"Isapres", "17", "Isapre", "Mas Vida"},
    {"Isapres", "17", "Isapre", "MasVida"},
    {"Isapres", "20", "Isapre", "Rio Blanco"},
    {"Isapres", "21", "Isapre", "San Lorenzo"},
    {"Isapres", "25", "Isapre", "Cruz del Norte"},
    {"Mutual", "01", "Mutual", "Asociación Chilena de Seguridad"},
    {"Mutual", "01", "Mutual", "ACHS"},
    {"Mutual", "02", "Mutual", "Mutual de Seguridad"},
    {"Mutual", "03", "Mutual", "Instituto de Seguridad del Trabajo"},
    {"Mutual", "03", "Mutual", "IST"},
};

// Adds field at its catalogue position. A column that is already there counts as added, so a rerun
// succeeds. Any other failure is logged with its number and gives false instead of throwing.
// kErrInternal is used as the number when the exception is not a QsrError.
bool AddPreviredColumn(const DbRef& db, const char* table, const FieldDef& field) {
    try {
        AddField(db, table, field, CataloguePosition(db, table, field.name));
        return true;
    } catch (const std::exception& e) {
        const auto* q = dynamic_cast<const QsrError*>(&e);
        const int32_t n = q ? q->Number() : kErrInternal;
        if (n == kDaoFieldExists) return true;
        MsgLog("Error " + std::to_string(n) + ", " + e.what() + "\n" + table + "." + field.name, vbExclamation);
        return false;
    }
}

// The rows whose code was there before the fill (a user's, or an earlier
// run's), as a list of row keys built from the numbers read.
std::string KeptRows(const DbRef& db, const char* table) {
    std::string list;
    RecordsetPtr rs = OpenRs(db,
                             std::string("SELECT rowid AS k FROM ") + table +
                                 " WHERE CodPrevired IS NOT NULL AND length(trim(CodPrevired)) > 0",
                             false);
    // A recordset that does not open yields an empty list, so the guesses then write every
    // matching row of the table.
    if (!rs) return list;
    while (!rs->Eof()) {
        // Keys are read as long integers and joined with commas, e.g. rows 3 and 8 give "3,8",
        // ready for the NOT IN list.
        list += (list.empty() ? "" : ",") + std::to_string(GetField(rs->Fields("k")).Lng());
        rs->MoveNext();
    }
    CloseRs(rs);
    return list;
}

}  // namespace

bool CorrBasePrevired(const DbRef& db) {
    bool ok = true;
    // The call comes before ok in each &&, so a failed column never keeps the following ones from
    // being tried.
    ok = AddPreviredColumn(db, "AFP", FieldDef{"CodPrevired", JetType::Text, 2}) && ok;
    ok = AddPreviredColumn(db, "NombresAPV", FieldDef{"CodPrevired", JetType::Text, 3}) && ok;
    ok = AddPreviredColumn(db, "Isapres", FieldDef{"CodPrevired", JetType::Text, 2}) && ok;
    ok = AddPreviredColumn(db, "Cajas", FieldDef{"CodPrevired", JetType::Text, 2}) && ok;
    ok = AddPreviredColumn(db, "Mutual", FieldDef{"CodPrevired", JetType::Text, 4}) && ok;

    // Names are only a guess at the institution: a code already stored is
    // never replaced; among the guesses the later one wins, as the list is
    // ordered from the general word to the particular one.
    std::string kept;
    // keptFor names the table whose kept list is loaded. The list is read before the first guess
    // for a table writes anything; read later, it would count that guess's own writes as kept.
    const char* keptFor = "";
    for (const PreviredGuess& g : kGuesses) {
        if (std::string(keptFor) != g.table) {
            keptFor = g.table;
            kept = KeptRows(db, g.table);
        }
        std::string sql = std::string("UPDATE ") + g.table + " SET CodPrevired = " + SqlStr(g.code) + " WHERE " +
                          SqlLike(db, g.words, g.column, 3);
        // Only codes present before this table's first guess are protected. A later guess for the
        // same table overwrites an earlier guess on a row that matches both.
        if (!kept.empty()) sql += " AND rowid NOT IN (" + kept + ")";
        ExecSql(db, sql, true);
    }

    // These columns go in after the guesses and feed the same ok result.
    ok = AddPreviredColumn(db, "APVEmp", FieldDef{"NumContrato", JetType::Text, 20}) && ok;
    ok = AddPreviredColumn(db, "APVEmp", FieldDef{"FormaPago", JetType::Text, 1}) && ok;
    ok = AddPreviredColumn(db, "IsapreEmp", FieldDef{"NumContrato", JetType::Text, 16}) && ok;
    ok = AddPreviredColumn(db, "Resumen", FieldDef{"ImponSegCes", JetType::Long}) && ok;
    return ok;
}

}  // namespace qsr
