// Company-data steps 32 to 73: the employee history, Sunday hours, the
// company-month table of a company's own file, termination causes, branches,
// document templates, the keys of the monthly tables around company, month
// and employee, and single columns.
#include <exception>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"
#include "db/SchemaChanges.h"
#include "db/schema/CatalogueBuild.h"
#include "db/schema/UpgradeEmpr.h"
#include "db/schema/UpgradeEmprOps.h"

namespace qsr::emprsteps {

using namespace catalogue;

namespace {

// Builds the monthly employee history from the month results (Resumen) joined to each employee's
// row. The per-month columns come from Resumen, with ContrIndef stored as TipoPlazo. Patronal,
// IdExCajaReg, ColMovFija and the unemployment-insurance AFP come from Empleados, so every copied
// month gets the employee's present values for those.
void Step32(UpgradeRun& r) {
    // Only a table made now is filled: existing history is never doubled.
    if (!NewTable(r, Initial("EmplHist", {"idEmpresa", "AnoMes", "idEmpl", "idAFP", "Regimen", "PorcRegAnt",
                                          "OptSegCes", "Pensionado", "Patronal", "IdExCajaReg", "idAFPSegCes",
                                          "TipoPlazo", "ColMovFija"})))
        return;
    // The key is made before the copy, so the copied rows must be unique by company, month and
    // employee.
    Index(r, "EmplHist", Pk("idxEmpl", {"idEmpresa", "AnoMes", "idEmpl"}));
    // An inner join: a Resumen row whose employee is not in Empleados for the same company is not
    // copied into the history.
    Sql(r,
        "INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP, Regimen, PorcRegAnt, OptSegCes, Pensionado, "
        "Patronal, IdExCajaReg, idAFPSegCes, TipoPlazo, ColMovFija ) SELECT r.idEmpresa, r.AnoMes, r.idEmpl, "
        "r.idAFP, r.Regimen, r.PorcRegAnt, r.OptSegCes, r.Pensionado, e.Patronal, e.IdExCajaReg, "
        "e.idAFPRecSegCes as idAFPSegCes, r.ContrIndef as TipoPlazo, e.ColMovFija FROM Resumen as r INNER JOIN "
        "Empleados as e ON r.idEmpresa=e.idEmpresa And r.idEmpl=e.idEmpl",
        true);
}

// The accident-insurance flag goes both on the employee and on the history, so later months can be
// stored with the value they had.
void Step40(UpgradeRun& r) {
    Add(r, "Empleados", F("SegAccPat", kBool));
    Add(r, "Empleados", F("EstCivil", kByte));
    Add(r, "EmplHist", F("SegAccPat", kBool));
    Add(r, "Resumen", F("SegAccEmpl", kLong));
}

// Licencias gains the partial flag and loses its cost-centre column.
void Step42(UpgradeRun& r) {
    Add(r, "Licencias", F("Parcial", kBool));
    try {
        // Any exception from the drop is swallowed, so the step ends the same way whether the
        // column was dropped now or before.
        DropField(r.db, "Licencias", "idCCosto");
    } catch (const std::exception&) {
        // A table without the column is as the step leaves it.
    }
}

// DetReliq gains its company and takes it from the parent re-liquidation through idReliq. A detail
// with no matching parent keeps the column unset. Step 46's query joins on this column, so it must
// be filled first.
void Step44(UpgradeRun& r) {
    Add(r, "DetReliq", F("idEmpresa", kLong));
    UpdJoin(r, "DetReliq", "idEmpresa=Reliquidacion.idEmpresa",
            "DetReliq INNER JOIN Reliquidacion ON DetReliq.idReliq=Reliquidacion.idReliq", "", false);
}

void Step46(UpgradeRun& r) {
    // The latest re-liquidation of each detail: the saved query QLastidReliq selects the rows, and
    // they are matched to DetReliq on company, employee, re-liquidation and month. Each amount is
    // renamed with a Rel prefix, so it can sit beside the month's own columns.
    Query(r, "QLastReliq",
          "SELECT DetReliq.idEmpresa, DetReliq.idDetRel, DetReliq.idReliq, DetReliq.AnoMes, Reliquidacion.AnoMes as "
          "AnoMesRel, DetReliq.idEmpl, DetReliq.TotTrib AS RelTotTrib, DetReliq.ImponPrev AS RelImponPrev, "
          "DetReliq.Afp AS RelAfp, DetReliq.Salud AS RelSalud, DetReliq.Impto AS RelImpto, Reliquidacion.UTMsMes, "
          "Reliquidacion.FijoMes, DetReliq.SisEmpr AS RelSisEmpr, DetReliq.SisEmpl AS RelSisEmpl, "
          "DetReliq.SegCesEmpr AS RelSegCesEmpr, DetReliq.SegCesEmpl AS RelSegCesEmpl, DetReliq.BaseImpto AS "
          "RelBaseImpto, DetReliq.RebZona AS RelRebZona FROM (QLastidReliq INNER JOIN DetReliq ON "
          "QLastidReliq.idEmpresa = DetReliq.idEmpresa AND QLastidReliq.idEmpl = DetReliq.idEmpl AND "
          "QLastidReliq.idReliq = DetReliq.idReliq AND QLastidReliq.AnoMes = DetReliq.AnoMes) INNER JOIN "
          "Reliquidacion ON DetReliq.idEmpresa = Reliquidacion.idEmpresa And DetReliq.idReliq = "
          "Reliquidacion.IdReliq");
}

// Sunday hours, one row per employee and day of a month. The primary key is made only with a new
// table. The unique and plain indexes are asked for on every run, so a table that already exists
// also gets them.
void Step47(UpgradeRun& r) {
    if (NewTable(r, Initial("HorasDomingo", {"idHrsDomingo", "idEmpresa", "idEmpl", "AnoMes", "Dia", "Horas",
                                             "HrsExtra", "PorcAdic", "PorcExtra"})))
        Index(r, "HorasDomingo", Pk("idx_Prim", {"idHrsDomingo"}));
    Index(r, "HorasDomingo", Unique("idx_Empr", {"idEmpresa", "idEmpl", "AnoMes", "Dia"}));
    Index(r, "HorasDomingo", Plain("idx_Mes", {"idEmpresa", "AnoMes"}));
    // The Sunday bonus and its overtime part are kept per month result.
    Add(r, "Resumen", F("BonoDomingo", kLong));
    Add(r, "Resumen", F("BonoDomingoEx", kLong));
}

// Adds idBanco and fills it by matching each employee's free-text Banco against the names in
// Bancos.
void Step48(UpgradeRun& r) {
    Add(r, "Empleados", F("idBanco", kInt));
    // The banks are read in id order. An employee gets the first bank whose name it contains: with
    // bank 3 named "Estado" and bank 7 named "Banco Estado", a Banco of "Banco Estado Norte" gets
    // 3, and the update for 7 passes it by because idBanco is no longer NULL.
    RecordsetPtr rs = OpenRs(r.db, "SELECT Banco, idBanco FROM Bancos ORDER BY idBanco", true);
    // If the bank list cannot be opened, the new column stays empty.
    if (!rs) return;
    // The bank's name is a value, never part of the statement: a name with
    // a quote matches like any other.
    std::vector<std::pair<int32_t, std::string>> bancos;
    while (!rs->Eof()) {
        bancos.emplace_back(GetField(rs->Fields("idBanco")).Lng(), GetField(rs->Fields("Banco")).Str());
        rs->MoveNext();
    }
    // The list is read in full and the recordset closed before any update runs.
    CloseRs(rs);
    for (const auto& [id, nombre] : bancos) {
        // An empty name would make the pattern "%%", which is LIKE-true for every non-NULL Banco,
        // so it is skipped.
        if (nombre.empty()) continue;
        ExecSql(r.db,
                "UPDATE Empleados SET idBanco=? WHERE Banco <> ' ' And idBanco is NULL And Banco LIKE ?",
                DbParams{DbValue(id), DbValue("%" + nombre + "%")}, true);
    }
}

// Step 49: a company's own file gets its own company-month table in place of
// the common one, with the company's rows.
void Step49(UpgradeRun& r) {
    // Only a run whose version table is ParamEmp and whose company id is positive moves the table.
    if (r.versionTable != "ParamEmp" || r.idEmpresa <= 0) return;
    const Database::ObjectInfo o = r.db->FindObject("AnoMesEmpr");
    // AnoMesEmpr must be a table found in an attached schema other than main, or nothing is done.
    if (o.type != "table" || o.schema.empty() || o.schema == "main") return;
    TableDef def;
    if (!ReadTableDef(r.db, "AnoMesEmpr", def)) return;
    // The indexes are cleared so the new table is made bare. The rows go in first, and the keys
    // are added afterwards.
    def.indexes.clear();
    std::string cols;
    // The column list is quoted and joined with ", ". The same list is used on both sides of the
    // copy, so the columns line up by name.
    for (const FieldDef& f : def.fields) cols += (cols.empty() ? "" : ", ") + QuoteIdent(f.name);
    // If the main file already has its own AnoMesEmpr, NewTable does not make it and nothing is
    // copied.
    if (!NewTable(r, def)) return;
    // Only this company's rows are taken from the attached table, and the company id is passed as
    // a parameter.
    r.db->Execute("INSERT INTO main.AnoMesEmpr (" + cols + ") SELECT " + cols + " FROM " + QuoteIdent(o.schema) +
                      ".AnoMesEmpr WHERE idEmpresa = ?",
                  {DbValue(static_cast<int32_t>(r.idEmpresa))});
    Index(r, "AnoMesEmpr", Pk("idxAnoMes", {"idAnoMesEmp"}));
    Index(r, "AnoMesEmpr", Unique("EmprAnoMes", {"idEmpresa", "AnoMes"}));
}

// The FROM clause shared by the QLastReliq texts of steps 50 and 59.
const char kRelFrom50[] =
    " FROM (QLastidReliq INNER JOIN DetReliq ON QLastidReliq.idEmpresa = DetReliq.idEmpresa AND "
    "QLastidReliq.idEmpl = DetReliq.idEmpl AND QLastidReliq.idReliq = DetReliq.idReliq AND QLastidReliq.AnoMes = "
    "DetReliq.AnoMes) INNER JOIN Reliquidacion ON DetReliq.idEmpresa = Reliquidacion.idEmpresa And "
    "DetReliq.idReliq = Reliquidacion.IdReliq";

// ImptoCert is added to DetReliq before the query is rewritten to select it as RelImptoCert.
void Step50(UpgradeRun& r) {
    Add(r, "DiasLibres", F("idInicio", kLong));
    Add(r, "DetReliq", F("ImptoCert", kLong));
    Query(r, "QLastReliq",
          std::string("SELECT DetReliq.idEmpresa, DetReliq.idDetRel, DetReliq.idReliq, DetReliq.AnoMes, "
                      "Reliquidacion.AnoMes as AnoMesRel, DetReliq.idEmpl, DetReliq.TotTrib AS RelTotTrib, "
                      "DetReliq.ImponPrev AS RelImponPrev, DetReliq.Afp AS RelAfp, DetReliq.Salud AS RelSalud, "
                      "DetReliq.Impto AS RelImpto, DetReliq.ImptoCert AS RelImptoCert, Reliquidacion.UTMsMes, "
                      "Reliquidacion.FijoMes, DetReliq.SisEmpr AS RelSisEmpr, DetReliq.SisEmpl AS RelSisEmpl, "
                      "DetReliq.SegCesEmpr AS RelSegCesEmpr, DetReliq.SegCesEmpl AS RelSegCesEmpl, "
                      "DetReliq.BaseImpto AS RelBaseImpto, DetReliq.RebZona AS RelRebZona") +
              kRelFrom50);
}

// Certificate numbers are made unique per company and year. The days-off key now includes the
// start day and replaces the old Empl index.
void Step51(UpgradeRun& r) {
    Index(r, "CertifEmpl", Unique("Idx_Numero", {"IdEmpresa", "Ano", "NumCertif"}));
    Index(r, "DiasLibres", Pk("Idx_Inicio", {"idEmpresa", "idEmpl", "AnoMes", "DiaInicio"}));
    DropIdx(r, "DiasLibres", "Empl");
}

// The Isapre additional amount and its unit, and the month's total of deductions.
void Step53(UpgradeRun& r) {
    Add(r, "IsapreEmp", F("AdicSalud", kSingle));
    Add(r, "IsapreEmp", F("monAdicSalud", kByte));
    Add(r, "Resumen", F("TotDescuentos", kLong));
}

void Step54(UpgradeRun& r) {
    // An existing QBonos is kept.
    if (!r.db->FindObject("QBonos").schema.empty()) return;
    std::string sql = "SELECT idEmpresa, AnoMes, idEmpl";
    // Each name is the alias for one Imponible code, in order from 1 to 4.
    const char* names[] = {"BImpTrib", "BNoImpNoTrib", "BNoImpTrib", "BImpNoTrib"};
    // For c=2 the loop appends ", Sum( iif( Imponible=2, Valor, 0)) as BNoImpNoTrib". A bonus line
    // with a code outside 1 to 4 adds to no column.
    for (int c = 1; c <= 4; ++c)
        sql += ", Sum( iif( Imponible=" + std::to_string(c) + ", Valor, 0)) as " + names[c - 1];
    sql += " FROM Bonos GROUP BY idEmpresa, AnoMes, idEmpl";
    // Only when r.counting is set does a failed creation mark the run as failed and show the
    // session's last error. Otherwise the step passes silently.
    if (!CreateQry(r.db, "QBonos", sql) && r.counting) {
        r.ok = false;
        MsgLog("Error " + std::to_string(DbSession.LastErr) + ", " + DbSession.LastErrText + "\nQBonos",
               vbExclamation);
    }
}

// Steps 55 and 56 rename two columns of Sueldos away and back: the engine's
// own rename keeps values, types, positions and indexes.
void RenameColumn(UpgradeRun& r, const char* from, const char* to) {
    // A missing source column leaves the table as it is, so the rename pair can run again without
    // harm.
    if (!FieldExists(r.db, "Sueldos", from)) return;
    try {
        // ColumnsChanging is told about Sueldos before the transaction that changes it.
        ColumnsChanging(r.db, "Sueldos");
        DbTransaction tx(r.db);
        // Saved queries keep their text: the name comes back one step later.
        r.db->Execute("PRAGMA legacy_alter_table = ON", {});
        try {
            r.db->Execute("ALTER TABLE Sueldos RENAME COLUMN " + QuoteIdent(from) + " TO " + QuoteIdent(to), {});
        } catch (...) {
            r.db->Execute("PRAGMA legacy_alter_table = OFF", {});
            throw;
        }
        r.db->Execute("PRAGMA legacy_alter_table = OFF", {});
        // The program's field catalogue gets the new name too, so its list of Sueldos columns
        // matches the table.
        r.db->Execute(std::string("UPDATE ") + kCatalogFields + " SET Campo = ? WHERE Tabla = 'Sueldos' AND Campo = ?",
                      {DbValue(std::string(to)), DbValue(std::string(from))});
        r.db->TouchSchema();
        tx.Commit();
    } catch (const std::exception& e) {
        WriteLog(std::string("CorrigeBaseEmpr: Sueldos.") + from + ": " + e.what());
    }
}

// Region, city and commune codes default to 0.
void Step57(UpgradeRun& r) {
    Add(r, "Empleados", F("CodRegion", kByte, 0, "0"));
    Add(r, "Empleados", F("CodCiudad", kInt, 0, "0"));
    Add(r, "Empleados", F("CodComuna", kLong, 0, "0"));
    // The hook is set in the other upgrade file. By default it calls UpdCodComunas for this
    // company, it can be replaced through SetCompanyCodeFill, and when it is empty it is skipped.
    if (const CompanyCodeFill& fill = CompanyCodeFillHook()) fill(r.db, r.idEmpresa);
    // One termination cause per personnel movement of an employee. Both indexes are asked for on
    // every run.
    NewTable(r, Initial("CausaFiniq", {"idCausa", "idEmpresa", "idEmpl", "idMovPersonal", "FAvisoEscr", "CodArtic"}));
    Index(r, "CausaFiniq", Pk("idxCod", {"idEmpresa", "idEmpl", "idMovPersonal"}));
    Index(r, "CausaFiniq", Unique("idxCorr", {"idCausa"}));
}

// Unlike step 50's select, this one starts from Reliquidacion's company and adds its Monto as
// RelMonto.
const char kRelSelect59[] =
    "SELECT Reliquidacion.idEmpresa, Reliquidacion.AnoMes as AnoMesRel, Reliquidacion.Monto as RelMonto, "
    "Reliquidacion.UTMsMes, Reliquidacion.FijoMes, DetReliq.idDetRel, DetReliq.idReliq, DetReliq.AnoMes, "
    "DetReliq.idEmpl, DetReliq.TotTrib AS RelTotTrib, DetReliq.ImponPrev AS RelImponPrev, DetReliq.Afp AS RelAfp, "
    "DetReliq.Salud AS RelSalud, DetReliq.Impto AS RelImpto, DetReliq.ImptoCert AS RelImptoCert, DetReliq.SisEmpr "
    "AS RelSisEmpr, DetReliq.SisEmpl AS RelSisEmpl, DetReliq.SegCesEmpr AS RelSegCesEmpr, DetReliq.SegCesEmpl AS "
    "RelSegCesEmpl, DetReliq.BaseImpto AS RelBaseImpto, DetReliq.RebZona AS RelRebZona";

// Branches are keyed by company and name, and their codes are unique per company until step 68
// drops that index.
void Step60(UpgradeRun& r) {
    NewTable(r, Initial("Sucursales", {"idSucursal", "idEmpresa", "CodSuc", "Sucursal", "idComuna", "RolAvaluo",
                                       "RolPatente", "Tipo", "Vigente"}));
    Index(r, "Sucursales", Pk("idxSuc", {"idEmpresa", "Sucursal"}));
    Index(r, "Sucursales", Unique("idxCSuc", {"idEmpresa", "CodSuc"}));
    Index(r, "Sucursales", Unique("idxCorr", {"idSucursal"}));
    Index(r, "Sucursales", Plain("idxComu", {"idEmpresa", "idComuna"}));
    // AddU is used with defaults, so the new columns start at 0, or at 1 for Vigente.
    AddU(r, "Sueldos", F("idSucursal", kInt, 0, "0"));
    AddU(r, "CCostos", F("Vigente", kBool, 0, "1"));
    // Every existing cost centre is marked valid, whatever value the new column left in existing
    // rows.
    Sql(r, "UPDATE CCostos SET Vigente=1", false);
}

void Step61(UpgradeRun& r) {
    AddU(r, "RH_AdicEmpl", F("TipoVisa", kByte, 0, "0"));
    // Document templates, keyed by type and name until step 62 puts the company in the key.
    NewTable(r, Initial("TipoDocEmp", {"idTipoDoc", "idEmpresa", "Nombre", "FileRTF", "TipoDocRTF"}));
    Index(r, "TipoDocEmp", Pk("idxNom", {"TipoDocRTF", "Nombre"}));
    // One stamping row per company.
    NewTable(r, Initial("Timbraje", {"idEmpresa", "UltImpreso", "FUltImpreso", "UltTimbrado", "FUltTimbrado",
                                     "UltUsado", "FUltUsado"}));
    Index(r, "Timbraje", Pk("idxEmpr", {"idEmpresa"}));
}

// Re-keys the monthly tables around company, month and employee and drops the older indexes they
// replace.
void Step62(UpgradeRun& r) {
    AddU(r, "APVEmp", F("TipoDepConv", kByte, 0, "0"));
    AddU(r, "APVEmp", F("ValorDepConv", kSingle, 0, "0"));
    AddU(r, "APVEmp", F("ValorDepConvPs", kLong, 0, "0"));
    AddU(r, "Resumen", F("DepConv", kLong, 0, "0"));
    AddU(r, "Sueldos", F("nOtrasHrsExt", kSingle, 0, "0"));
    const std::vector<std::string> emprEmpl = {"idEmpresa", "AnoMes", "idEmpl"};
    Index(r, "APVEmp", Plain("idx_EmprEmpl", emprEmpl));
    DropIdx(r, "APVEmp", "idEmplAnoMes");
    // ReplacePrimary swaps the old AnoMesEmpl key of AsistDiario for the new one.
    ReplacePrimary(r, "AsistDiario", Pk("idx_EmprEmpl", emprEmpl), "AnoMesEmpl");
    Index(r, "DetReliq", Plain("idx_EmprEmpl", emprEmpl));
    DropIdx(r, "DetReliq", "Empl");
    Index(r, "DiasLibres", Plain("idx_EmprEmpl", emprEmpl));
    Index(r, "EmpresaAno", Unique("idx_idEmprAno", {"IdEmpresaAno"}));
    Index(r, "EmpresaAno", Pk("idx_EmprAno", {"IdEmpresa", "Ano"}));
    DropIdx(r, "IsapreEmp", "EmplAnoMes");
    Index(r, "IsapreEmp", Pk("idx_EmprEmpl", emprEmpl));
    Index(r, "IsapreEmp", Unique("idx_Id", {"idIsapreEmp"}));
    Index(r, "Licencias", Plain("idx_EmprEmpl", emprEmpl));
    DropIdx(r, "Licencias", "Empl");
    Index(r, "Prestamos", Plain("idx_EmprEmpl", emprEmpl));
    DropIdx(r, "Prestamos", "idEmpleado");
    // Reliquidacion's columns are written with a capital I, as that table names them.
    Index(r, "Reliquidacion", Plain("idx_EmprEmpl", {"IdEmpresa", "AnoMes", "IdEmpl"}));
    ReplacePrimary(r, "Sueldos", Pk("idx_EmprEmpl", emprEmpl), "AnoMesEmp");
    Index(r, "Sueldos", Unique("idx_Corr", {"idSueldos"}));
    // The new company column starts at 0. So the new key made before the fill is as unique as the
    // old (TipoDocRTF, Nombre) key it replaces, and the update then stamps this run's company.
    AddU(r, "TipoDocEmp", F("idEmpresa", kLong, 0, "0"));
    DropIdx(r, "TipoDocEmp", "idxNom");
    Index(r, "TipoDocEmp", Pk("idx_EmprTipo", {"idEmpresa", "TipoDocRTF", "Nombre"}));
    ExecSql(r.db, "UPDATE TipoDocEmp SET idEmpresa=? WHERE idEmpresa Is NULL or idEmpresa=0",
            DbParams{DbValue(static_cast<int32_t>(r.idEmpresa))}, false);
}

// Proporc becomes a byte. Values of 255 after the change are set to 1.
void Step64(UpgradeRun& r) {
    Alter(r, "Bonos", "Proporc", kByte);
    Sql(r, "UPDATE Bonos SET Proporc=1 WHERE Proporc=255", true);
    AddU(r, "Resumen", F("CotSaludAjst", kLong, 0, "0"));
}

// Each re-liquidation gets its employer SIS difference; empty values become 0 first.
void Step72(UpgradeRun& r) {
    AddU(r, "Reliquidacion", F("DifSISEmpr", kLong, 0, "0"));
    Sql(r, "UPDATE Reliquidacion SET DifSISEmpr=0 WHERE DifSISEmpr IS NULL", true);
    // A derived table in place of a work table: an interrupted run leaves
    // nothing behind.
    Sql(r,
        "UPDATE Reliquidacion AS r SET DifSISEmpr = t.DifSIS FROM (SELECT d.idReliq, d.idEmpresa, d.idEmpl, "
        "Sum(d.SisEmpr) - Sum(s.CotSisEmpr) AS DifSIS FROM DetReliq AS d INNER JOIN Resumen AS s ON "
        "d.AnoMes = s.AnoMes AND d.idEmpl = s.idEmpl AND d.idEmpresa = s.idEmpresa GROUP BY d.idReliq, "
        "d.idEmpresa, d.idEmpl HAVING Sum(d.SisEmpr) - Sum(s.CotSisEmpr) <> 0) AS t WHERE r.IdReliq = t.idReliq "
        "AND r.IdEmpresa = t.idEmpresa AND r.IdEmpl = t.idEmpl",
        false);
}

}  // namespace

// Appends one entry per step in ascending order. Each entry carries three version numbers and
// either a named step or an inline one.
void StepsTo73(UpgradeSteps& s) {
    s.push_back({32, 32, 33, Step32});
    s.push_back({33, 33, 34, [](UpgradeRun& r) { Add(r, "EmplHist", F("Finiquit", kBool)); }});
    s.push_back({34, 34, 35, [](UpgradeRun& r) {
                     Add(r, "EmplHist", F("Finiquit", kBool));
                     Add(r, "Bonos", F("Valor", kSingle));
                 }});
    s.push_back({35, 35, 36, [](UpgradeRun& r) {
                     Add(r, "Resumen", F("FVersion", kLong));
                     Add(r, "EmplHist", F("FVersion", kLong));
                 }});
    s.push_back({36, 38, 39, [](UpgradeRun& r) { Add(r, "DiasLibres", F("nHoras", kSingle)); }});
    s.push_back({39, 39, 40, [](UpgradeRun& r) { Add(r, "Resumen", F("DiasTrabLib", kSingle)); }});
    s.push_back({40, 40, 41, Step40});
    s.push_back({41, 41, 42, [](UpgradeRun& r) {
                     Add(r, "Empleados", F("SubTrabJoven", kBool));
                     Add(r, "EmplHist", F("SubTrabJoven", kBool));
                 }});
    s.push_back({42, 42, 43, Step42});
    s.push_back({43, 43, 44, [](UpgradeRun& r) {
                     Alter(r, "Bonos", {{"Monto", kDouble}, {"Valor", kDouble}});
                     Alter(r, "Prestamos", "Monto", kDouble);
                     Alter(r, "Descuentos", "Monto", kDouble);
                 }});
    s.push_back({44, 44, 45, Step44});
    s.push_back({45, 45, 46, [](UpgradeRun& r) { Add(r, "Empleados", F("TipoTrab", kByte)); }});
    s.push_back({46, 46, 47, Step46});
    s.push_back({47, 47, 48, Step47});
    s.push_back({48, 48, 49, Step48});
    s.push_back({49, 49, 50, Step49});
    s.push_back({50, 50, 51, Step50});
    s.push_back({51, 51, 52, Step51});
    s.push_back({52, 52, 53, [](UpgradeRun& r) { Add(r, "Empleados", F("FRecVacac", kLong)); }});
    s.push_back({53, 53, 54, Step53});
    s.push_back({54, 54, 55, Step54});
    s.push_back({55, 55, 56, [](UpgradeRun& r) {
                     // These two steps rename the columns away, and step 56 brings them back.
                     RenameColumn(r, "idAFP", "old_idAFP");
                     RenameColumn(r, "idExCajaReg", "old_idExCajaReg");
                 }});
    s.push_back({56, 56, 57, [](UpgradeRun& r) {
                     RenameColumn(r, "old_idAFP", "idAFP");
                     RenameColumn(r, "old_idExCajaReg", "idExCajaReg");
                 }});
    s.push_back({57, 57, 58, Step57});
    s.push_back({58, 58, 59, [](UpgradeRun& r) {
                     Add(r, "Resumen", F("SegAccSanna", kInt, 0, "0"));
                     Add(r, "Resumen", F("ImponSanna", kLong, 0, "0"));
                 }});
    // Step 59's query joins step 59's select with step 50's FROM clause.
    s.push_back({59, 59, 60, [](UpgradeRun& r) { Query(r, "QLastReliq", std::string(kRelSelect59) + kRelFrom50); }});
    s.push_back({60, 60, 61, Step60});
    s.push_back({61, 61, 62, Step61});
    s.push_back({62, 62, 63, Step62});
    // The catalogue's final text replaces QLastIdReliq.
    s.push_back({63, 63, 64, [](UpgradeRun& r) { Query(r, "QLastIdReliq", FinalQuery("QLastIdReliq")); }});
    s.push_back({64, 64, 65, Step64});
    s.push_back({65, 65, 66, [](UpgradeRun& r) {
                     AddU(r, "Empleados", F("AjVacaProg", kByte, 0, "0"));
                     Sql(r, "UPDATE Empleados SET AjVacaProg=0 WHERE AjVacaProg IS NULL", true);
                 }});
    s.push_back({66, 66, 67, [](UpgradeRun& r) {
                     AddU(r, "Sueldos", F("RebBImptoEx", kLong, 0, "0"));
                     AddU(r, "RH_AdicEmpl", F("Pais", JetType::Text, 25, "''"));
                     AddU(r, "RH_AdicEmpl", F("Pasaporte", JetType::Text, 15, "''"));
                 }});
    s.push_back({67, 67, 68, [](UpgradeRun& r) {
                     AddU(r, "RH_AdicEmpl", F("idPais", kInt, 0, "0"));
                     AddU(r, "Reliquidacion", F("DifSegAcc", kLong, 0, "0"));
                     AddU(r, "DetReliq", F("SegAcc", kLong, 0, "0"));
                 }});
    // Drops the code-unique index that step 60 made on Sucursales.
    s.push_back({68, 68, 69, [](UpgradeRun& r) { DropIdx(r, "Sucursales", "idxCSuc"); }});
    // Days worked for the settlement default to -1, not 0.
    s.push_back({69, 69, 70, [](UpgradeRun& r) { AddU(r, "Resumen", F("DiasTrabLiq", kSingle, 0, "-1")); }});
    s.push_back({70, 70, 71, [](UpgradeRun& r) {
                     AddU(r, "Empleados", F("SinImpto", kBool, 0, "0"));
                     Sql(r, "UPDATE Empleados SET SinImpto=0 WHERE SinImpto IS NULL", true);
                 }});
    s.push_back({71, 71, 72, [](UpgradeRun& r) {
                     AddU(r, "RH_ExamenMutual", F("FechaVenc", kLong, 0, "0"));
                     Sql(r, "UPDATE RH_ExamenMutual SET FechaVenc=0 WHERE FechaVenc IS NULL", true);
                 }});
    s.push_back({72, 72, 73, Step72});
    s.push_back({73, 73, 74, [](UpgradeRun& r) {
                     Alter(r, "Bonos", "bInverso", kByte);
                     Sql(r, "UPDATE Bonos SET bInverso=1 WHERE bInverso=255", true);
                 }});
}

}  // namespace qsr::emprsteps
