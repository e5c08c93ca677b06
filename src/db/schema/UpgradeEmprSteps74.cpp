// Company-data steps 74 to 119 and the last step (to 120): the Law 21.227
// columns and queries, single columns of employees, salary rows, results
// and re-liquidations, the unions and payroll lists, the bonus types and
// bulk contracts, the settlement columns of termination causes, and the
// indexes that read one employee's months.
#include <cmath>
#include <exception>

#include "common/Clock.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/CatalogueBuild.h"
#include "db/schema/UpgradeEmpr.h"
#include "db/schema/UpgradeEmprOps.h"
#include "db/schema/UpgradeFillIns.h"

namespace qsr {

namespace {

// A function-local static, empty until SetMonthRecalc fills it. While it is empty,
// RecalculaMeses91 does nothing.
MonthRecalc& RecalcHook() {
    static MonthRecalc hook;
    return hook;
}

// By default the hook calls UpdCodComunas with false and the company id that Step57 passes.
CompanyCodeFill& CodeFillHook() {
    static CompanyCodeFill hook = [](const DbRef& db, int16_t idEmpresa) { UpdCodComunas(db, false, idEmpresa); };
    return hook;
}

}  // namespace

// Each setter replaces the stored hook for all later runs.
void SetMonthRecalc(MonthRecalc recalc) { RecalcHook() = std::move(recalc); }
void SetCompanyCodeFill(CompanyCodeFill fill) { CodeFillHook() = std::move(fill); }
const CompanyCodeFill& CompanyCodeFillHook() { return CodeFillHook(); }

// Compares the indexes idx_EmplMes and id_idEmpl of four tables with the catalogue and rebuilds
// those that differ. It returns true if any index was rebuilt.
bool EnsureCompanyIndexes(const DbRef& db) {
    bool changed = false;
    for (const char* table : {"Sueldos", "APVEmp", "DetReliq", "Resumen"}) {
        const TableDef* want = FindTableDef(table);
        TableDef have;
        // A table with no catalogue entry, or one that cannot be read from the file, is skipped.
        if (!want || !ReadTableDef(db, table, have)) continue;
        for (const char* name : {"idx_EmplMes", "id_idEmpl"}) {
            const IndexDef* target = nullptr;
            for (const IndexDef& i : want->indexes)
                if (EqualNoCase(i.name, name)) target = &i;
            // An index name the catalogue does not list for this table is not touched.
            if (!target) continue;
            const IndexDef* present = nullptr;
            for (const IndexDef& i : have.indexes)
                if (EqualNoCase(i.name, name)) present = &i;
            // Two indexes are the same when they have equal uniqueness and the same fields in the
            // same order, with names compared without case. A present (idEmpresa, idEmpl) against
            // a wanted (idEmpresa, idEmpl, AnoMes) differs in size and is rebuilt.
            bool same = present && present->fields.size() == target->fields.size() &&
                        present->unique == target->unique;
            for (size_t k = 0; same && k < target->fields.size(); ++k)
                same = EqualNoCase(present->fields[k], target->fields[k]);
            if (same) continue;  // in place: counts as made
            // The drop and the create are committed together, so either both take effect or
            // neither does.
            DbTransaction tx(db);
            // An absent index is only created, and no drop is attempted.
            if (present) DropIndex(db, table, name);
            CreateIndex(db, table, *target);
            tx.Commit();
            changed = true;
        }
    }
    return changed;
}

namespace emprsteps {

using namespace catalogue;

namespace {

// Pieces of QLastReliq: kL1 is the select and kJ1 the join with QLastidReliq. kK1 also matches
// month and employee to Reliquidacion, while kK2 leaves out the month.
const char kL1[] =
    "SELECT QLastidReliq.idEmpresa, Reliquidacion.AnoMes AS AnoMesRel, Reliquidacion.Monto AS RelMonto, "
    "Reliquidacion.UTMsMes, Reliquidacion.FijoMes, DetReliq.idDetRel, DetReliq.idReliq, DetReliq.AnoMes, "
    "DetReliq.idEmpl, DetReliq.TotTrib AS RelTotTrib, DetReliq.ImponPrev AS RelImponPrev, DetReliq.Afp AS RelAfp, "
    "DetReliq.Salud AS RelSalud, DetReliq.Impto AS RelImpto, DetReliq.ImptoCert AS RelImptoCert, DetReliq.SisEmpr "
    "AS RelSisEmpr, DetReliq.SisEmpl AS RelSisEmpl, DetReliq.SegCesEmpr AS RelSegCesEmpr, DetReliq.SegCesEmpl AS "
    "RelSegCesEmpl, DetReliq.BaseImpto AS RelBaseImpto, DetReliq.RebZona AS RelRebZona";
const char kJ1[] =
    " FROM (QLastidReliq INNER JOIN DetReliq ON QLastidReliq.AnoMes = DetReliq.AnoMes AND QLastidReliq.idReliq = "
    "DetReliq.idReliq AND QLastidReliq.idEmpl = DetReliq.idEmpl AND QLastidReliq.idEmpresa = DetReliq.idEmpresa)";
const char kK1[] =
    " INNER JOIN Reliquidacion ON DetReliq.idReliq = Reliquidacion.IdReliq And DetReliq.idEmpresa = "
    "Reliquidacion.idEmpresa And DetReliq.AnoMes = Reliquidacion.AnoMes And DetReliq.idEmpl = Reliquidacion.idEmpl";
const char kK2[] =
    " INNER JOIN Reliquidacion ON DetReliq.idReliq = Reliquidacion.IdReliq And DetReliq.idEmpresa = "
    "Reliquidacion.idEmpresa And DetReliq.idEmpl = Reliquidacion.idEmpl";

// Columns of steps 74 to 98 get the default 0; the rows already there keep
// NULL until a step fills them.
void Add0(UpgradeRun& r, const char* table, const char* column, JetType type) {
    AddU(r, table, F(column, type, 0, "0"));
}

// The Law 21.227 columns of the month results and of personnel movements.
void Step75(UpgradeRun& r) {
    Add0(r, "Prestamos", "Valor", kLong);
    Add0(r, "Descuentos", "Valor", kLong);
    for (const char* c : {"ImponAfp21227", "ImponSC21227", "CotAfp21227", "CotSalud21227", "CotSIS21227",
                          "CotAcc21227", "CotSCesTrab21227", "CotSCesEmpr21227"})
        Add0(r, "Resumen", c, kLong);
    Add0(r, "MovPersonal", "Reduc21227", kSingle);
    Add0(r, "MovPersonal", "ImponPactado", kLong);
}

void Step80(UpgradeRun& r) {
    Add0(r, "Resumen", "CotCCAF21227", kLong);
    // The seven columns' empty values become 0 in one pass over the month
    // results.
    std::string set, where;
    // For two columns this builds "CotAfp21227=coalesce(CotAfp21227, 0),
    // CotSalud21227=coalesce(CotSalud21227, 0)" and "CotAfp21227 IS NULL OR CotSalud21227 IS
    // NULL". Only rows with at least one empty value are written.
    for (const char* c : {"CotAfp21227", "CotSalud21227", "CotSIS21227", "CotAcc21227", "CotSCesTrab21227",
                          "CotSCesEmpr21227", "CotCCAF21227"}) {
        set += std::string(set.empty() ? "" : ", ") + c + "=coalesce(" + c + ", 0)";
        where += std::string(where.empty() ? "" : " OR ") + c + " IS NULL";
    }
    Sql(r, "UPDATE Resumen SET " + set + " WHERE " + where, true);
    // The movement query is made only when it is absent, and step 85 replaces it with the
    // catalogue text.
    if (r.db->FindObject("QMov21227").schema.empty())
        Query(r, "QMov21227",
              "SELECT IdMovPersonal, IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa, Reduc21227, ImponPactado FROM "
              "MovPersonal WHERE TipoMov Between 13 And 15");
}

// Employees are made unique per company and id, and the month results get a plain index on the
// same pair.
void Step86(UpgradeRun& r) {
    Index(r, "Empleados", Unique("id_idEmpl", {"idEmpresa", "idEmpl"}));
    Index(r, "Resumen", Plain("id_idEmpl", {"idEmpresa", "idEmpl"}));
}

// Step 91 adds the column.  The month results of reduced-hours months with
// leave or unpaid absence are worked out again so that it is filled where it
// matters; the calculation belongs to the payroll, which installs it.  It
// reads and writes the structure of this program (columns and tables of the
// later steps), so it runs at the end of the ladder, in its last step, when
// this run went through step 91.
void Step91(UpgradeRun& r) { Add0(r, "Resumen", "ValNoTrab21227", kLong); }

void RecalculaMeses91(UpgradeRun& r) {
    const MonthRecalc& recalc = RecalcHook();
    // Does nothing without an installed calculation, or when the run started after version 91.
    if (!recalc || r.oldVersion > 91) return;
    // Selects each company, month and employee with a type-15 movement and a month result whose
    // ValNoTrab21227 is still NULL. The month must also have a leave row or a day off of Tipo 4 or
    // 6.
    RecordsetPtr rs = OpenRs(
        r.db,
        "SELECT DISTINCT m.idEmpresa, m.AnoMes, m.idEmpl FROM ((MovPersonal as m INNER JOIN Resumen as r ON "
        "m.IdEmpresa = r.IdEmpresa And m.AnoMes = r.AnoMes And m.idEmpl = r.idEmpl) LEFT JOIN Licencias as l ON "
        "m.IdEmpresa = l.IdEmpresa And m.AnoMes = l.AnoMes And m.idEmpl = l.idEmpl) LEFT JOIN DiasLibres as d ON "
        "m.IdEmpresa = d.IdEmpresa And m.AnoMes = d.AnoMes And m.idEmpl = d.idEmpl WHERE r.ValNoTrab21227 is NULL "
        "And m.TipoMov = 15 And (Not l.idEmpl Is NULL Or d.Tipo IN (4,6) ) ORDER BY m.idEmpresa, m.AnoMes, m.idEmpl",
        true);
    if (!rs) return;
    // All keys are read and the recordset is closed before the calculation runs, so the
    // calculation writes with no query open on these tables.
    std::vector<std::array<int32_t, 3>> months;
    while (!rs->Eof()) {
        months.push_back({GetField(rs->Fields("idEmpresa")).Lng(), GetField(rs->Fields("AnoMes")).Lng(),
                          GetField(rs->Fields("idEmpl")).Lng()});
        rs->MoveNext();
    }
    CloseRs(rs);
    // The calculation runs once per key, in company, month and employee order.
    for (const auto& m : months) recalc(r.db, m[0], m[1], m[2]);
}

void Step93(UpgradeRun& r) {
    Add0(r, "Empleados", "TasaIndemTE", kSingle);
    Add0(r, "Empleados", "CodSind", kByte);
    Add0(r, "Resumen", "IndemTE", kLong);
    Add0(r, "Bonos", "CodLRE", kInt);
    Add0(r, "Descuentos", "CodLRE", kInt);
    // The primary key is made only with a new table. Both unique indexes are asked for on every
    // run.
    if (NewTable(r, AllColumns("Sindicatos"))) Index(r, "Sindicatos", Pk("idx_Cod", {"idEmpresa", "RutSind"}));
    Index(r, "Sindicatos", Unique("idx_Rut", {"idEmpresa", "CodSind"}));
    Index(r, "Sindicatos", Unique("idx_Corr", {"idSindic"}));
}

// Fills by code or by nationality are a guess: a value already there (a file
// that had the column before) is the user's and stays.
void Step107(UpgradeRun& r) {
    AddU(r, "Empleados", F("idPais", kLong));
    // If no country has code CL, or its id is not positive, no employee is filled.
    RecordsetPtr rs = OpenRs(r.db, "SELECT idPais FROM Paises WHERE CodPais='CL'", true);
    int32_t idPais = 0;
    if (rs && !rs->Eof()) idPais = GetField(rs->Fields("idPais")).Lng();
    CloseRs(rs);
    if (idPais > 0)
        ExecSql(r.db, "UPDATE Empleados SET idPais=? WHERE Nacional IN (0,16) AND idPais IS NULL", DbParams{DbValue(idPais)}, true);
}

void Step113(UpgradeRun& r) {
    // The types and their codes are built only when the table is made now.
    if (NewTable(r, AllColumns("TiposBono"))) {
        Index(r, "TiposBono", Pk("PK_TBono", {"idEmpresa", "idTBono"}));
        // One type for each distinct description and settings among the
        // bonus lines of every month.
        Sql(r,
            "INSERT INTO TiposBono (idEmpresa, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, bInverso, "
            "CodLRE) SELECT DISTINCT idEmpresa, Descrip, Imponible as ImponTrib, SemCorrida, Gratif, HExtra, Proporc, "
            "bInverso, CodLRE FROM Bonos" +
                CompanyFilter(r, "WHERE", "idEmpresa"),
            true);
        // An id of 7 gives '00007', and its last four characters give 'Bono 0007'.
        Sql(r, "UPDATE TiposBono SET CodTBono='Bono ' || substr('0000' || idTBono, -4)" +
                   CompanyFilter(r, "WHERE", "idEmpresa"),
            true);
        // Every inverse bonus type of a company gets the same code 'AJT_SLD'. The unique index
        // below can therefore fail; its error is shown and logged, and step 114 gives these types
        // numbered codes and asks for the index again.
        Sql(r, "UPDATE TiposBono SET CodTBono='AJT_SLD' WHERE bInverso <> 0" + CompanyFilter(r, "And", "idEmpresa"),
            true);
        // Today's date is split into year, month and day to find the cutoff.
        int year = 0, month = 0, day = 0;
        CivilFromDays(static_cast<long>(std::floor(Now())), year, month, day);
        // A type is marked valid when one of its bonus lines has an AnoMes above (Y-2)*100 for the
        // current year Y. With AnoMes held as year*100+month, that means any month from January of
        // Y-2 on.
        Sql(r,
            "UPDATE TiposBono SET Vigente=1 WHERE EXISTS (SELECT 1 FROM Bonos AS b WHERE b.idEmpresa = "
            "TiposBono.idEmpresa AND b.Descrip = TiposBono.Descrip AND b.AnoMes > " +
                std::to_string((year - 2) * 100) + ")" + CompanyFilter(r, "And", "idEmpresa"),
            true);
        // Ids are added to the descriptions only after the validity match, which still needs the
        // descriptions as they appear in Bonos.
        Sql(r, "UPDATE TiposBono SET Descrip = Descrip || ' ' || idTBono" + CompanyFilter(r, "WHERE", "idEmpresa"),
            true);
        try {
            CreateIndex(r.db, "TiposBono", Unique("idx_CodTBono", {"idEmpresa", "CodTBono"}));
        } catch (const QsrError& e) {
            MsgLog("Error " + std::to_string(e.Number()) + ", " + e.what() + "\nTiposBono.idx_CodTBono",
                   vbExclamation);
        }
    }
    // The bulk-payment and bulk-contract tables get their primary key only when made now, and
    // their other index on every run.
    if (NewTable(r, AllColumns("BonosAdm"))) Index(r, "BonosAdm", Pk("PK_BonosAdm", {"idEmpresa", "idBonoAdm"}));
    Index(r, "BonosAdm", Plain("idx_BonoAdm", {"idEmpresa", "idEmpl", "AnoMes"}));
    if (NewTable(r, AllColumns("ContrMasiv"))) Index(r, "ContrMasiv", Pk("PK_ContrMasiv", {"idContr"}));
    Index(r, "ContrMasiv", Unique("idx_Empl", {"idEmpresa", "idEmpl"}));
    AddU(r, "Empleados", F("DirecNro", JetType::Text, 15));
    AddU(r, "Empleados", F("DirecDpto", JetType::Text, 15));
    AddU(r, "Descuentos", F("Proporc", kByte));
}

// Inverse types get distinct codes, and id 7 becomes 'AJSLD 007'.
void Step114(UpgradeRun& r) {
    Sql(r, "UPDATE TiposBono SET CodTBono='AJSLD ' || substr('000' || idTBono, -3) WHERE bInverso <> 0" +
               CompanyFilter(r, "And", "idEmpresa"),
        false);
    // Asked for again here, because step 113's attempt can fail on the shared code.
    Index(r, "TiposBono", Unique("idx_CodTBono", {"idEmpresa", "CodTBono"}));
}

// The settlement amounts of a termination cause, stored with the cause.
void Step118(UpgradeRun& r) {
    const std::pair<const char*, JetType> cols[] = {
        {"AnoMes", kLong},   {"FCalc", kLong},     {"Modif", kBool},        {"idUsuario", kInt},
        {"bVar", kBool},     {"UAnoMes", kLong},   {"SBase", kLong},        {"BFijos", kLong},
        {"Gratif", kLong},   {"Colac", kLong},     {"Moviliz", kLong},      {"BVariab", kLong},
        {"SemCorr", kLong},  {"TopeAnual", kLong}, {"AnosIndem", kByte},    {"DiasVacPagar", kSingle},
        {"AFC", kLong},      {"RetAlimentos", kLong}, {"IndAviso", kLong},  {"IndAnos", kLong},
        {"IndFeriado", kLong}, {"Finiquito", kLong}};
    for (const auto& [name, type] : cols) AddU(r, "CausaFiniq", F(name, type));
    // Each cause takes its month from its personnel movement.
    UpdJoin(r, "c", "AnoMes=m.AnoMes",
            "CausaFiniq c INNER JOIN MovPersonal m ON c.idEmpresa=m.idEmpresa And c.idEmpl=m.idEmpl And "
            "c.idMovPersonal=m.idMovPersonal",
            "", true);
    // A cause whose movement was not found keeps AnoMes NULL and is deleted.
    Sql(r, "DELETE FROM CausaFiniq WHERE AnoMes IS NULL", true);
    // The indexes that read one employee's months; one in place counts as
    // made.
    EnsureCompanyIndexes(r.db);
    // The month recalculation runs last, after the indexes are made.
    RecalculaMeses91(r);
}

}  // namespace

// Appends the steps from 74 on, in ascending order.
void StepsTo120(UpgradeSteps& s) {
    s.push_back({74, 74, 75, [](UpgradeRun& r) {
                     Add0(r, "EmplHist", "SinImpto", kBool);
                     // This query text matches Reliquidacion also on month and employee.
                     Query(r, "QLastReliq", std::string(kL1) + kJ1 + kK1);
                 }});
    s.push_back({75, 79, 80, Step75});
    s.push_back({80, 82, 83, Step80});
    s.push_back({83, 83, 84, [](UpgradeRun& r) {
                     Add0(r, "MovPersonal", "PRenta21227", kSingle);
                     Add0(r, "MovPersonal", "PlanUF21227", kSingle);
                 }});
    s.push_back({84, 84, 85, [](UpgradeRun& r) { Add0(r, "Resumen", "ImponPactado21227", kLong); }});
    s.push_back({85, 85, 86, [](UpgradeRun& r) {
                     Add0(r, "MovPersonal", "PagoAFC21227", kLong);
                     Query(r, "QMov21227", FinalQuery("QMov21227"));
                 }});
    s.push_back({86, 86, 87, Step86});
    // The same query without the month in the Reliquidacion join.
    s.push_back({87, 87, 88, [](UpgradeRun& r) { Query(r, "QLastReliq", std::string(kL1) + kJ1 + kK2); }});
    s.push_back({88, 88, 89, [](UpgradeRun& r) { Add0(r, "AnoMesEmpr", "idZona", kInt); }});
    s.push_back({89, 89, 90, [](UpgradeRun& r) { Query(r, "QLastReliq", FinalQuery("QLastReliq")); }});
    s.push_back({90, 90, 91, [](UpgradeRun& r) { Add0(r, "Resumen", "SubLiquido", kLong); }});
    s.push_back({91, 91, 92, Step91});
    s.push_back({92, 92, 93, [](UpgradeRun& r) {
                     Add0(r, "Empleados", "TipoJorn", kInt);
                     Add0(r, "Empleados", "TipoDiscap", kByte);
                 }});
    s.push_back({93, 93, 94, Step93});
    s.push_back({94, 94, 95, [](UpgradeRun& r) {
                     Add0(r, "EmplHist", "TasaIndemTE", kSingle);
                     Add0(r, "EmplHist", "CodSind", kByte);
                 }});
    s.push_back({95, 95, 96, [](UpgradeRun& r) {
                     Add0(r, "Sueldos", "AdicAfp", kByte);
                     Add0(r, "Resumen", "CotAdicAfp", kLong);
                 }});
    s.push_back({96, 96, 97, [](UpgradeRun& r) {
                     Add0(r, "AnoMesEmpr", "idCiaCovid", kInt);
                     Add0(r, "AnoMesEmpr", "PrimaCovid", kSingle);
                     Add0(r, "Resumen", "ImponSIS", kLong);
                     Add0(r, "Resumen", "MontoCovid", kLong);
                 }});
    s.push_back({97, 97, 98, [](UpgradeRun& r) { Add0(r, "Sueldos", "SegCovid", kByte); }});
    s.push_back({98, 98, 99, [](UpgradeRun& r) { Add0(r, "Sueldos", "AFP_FCS", kBool); }});
    s.push_back({99, 99, 100, [](UpgradeRun& r) {
                     AddU(r, "Empleados", F("idComuna", kLong));
                     // Employees with no idComuna take it from Comunas through their commune code.
                     UpdJoin(r, "e", "idComuna=c.idComuna",
                             "Empleados as e INNER JOIN Comunas as c ON e.CodComuna=c.CodComuna",
                             "e.idComuna IS NULL", false);
                 }});
    s.push_back({100, 100, 101, [](UpgradeRun& r) {
                     AddU(r, "Sucursales", F("CodComuna", kLong));
                     // Branches take the commune code through their idComuna, where the code is
                     // still NULL.
                     UpdJoin(r, "e", "CodComuna=c.CodComuna",
                             "Sucursales as e INNER JOIN Comunas as c ON e.IdComuna=c.IdComuna",
                             "e.CodComuna IS NULL", false);
                 }});
    s.push_back({101, 101, 102, [](UpgradeRun& r) { AddU(r, "Sueldos", F("CodBonoLRE", kInt)); }});
    s.push_back({102, 102, 103, [](UpgradeRun& r) {
                     AddU(r, "Sueldos", F("Retenc3P", kBool));
                     AddU(r, "Resumen", F("Retenc3P", kLong));
                 }});
    s.push_back({103, 103, 104, [](UpgradeRun& r) { AddU(r, "Empleados", F("MesesPrevios", kByte)); }});
    s.push_back({104, 104, 105, [](UpgradeRun& r) { AddU(r, "Empleados", F("BaseVacaAnual", kByte)); }});
    s.push_back({105, 105, 106, [](UpgradeRun& r) { AddU(r, "Resumen", F("ImponAcc21227", kLong)); }});
    s.push_back({106, 106, 107, [](UpgradeRun& r) {
                     AddU(r, "Reliquidacion", F("ImpTrib", kByte));
                     // Re-liquidations whose ImpTrib is empty or 0 are set to 1.
                     Sql(r, "UPDATE Reliquidacion SET ImpTrib=1 WHERE ImpTrib Is NULL OR ImpTrib = 0", true);
                 }});
    s.push_back({107, 107, 108, Step107});
    s.push_back({108, 108, 109, [](UpgradeRun& r) {
                     AddU(r, "Reliquidacion", F("DifRetenc3P", kLong));
                     AddU(r, "Resumen", F("RelRetenc3P", kLong));
                 }});
    s.push_back({109, 109, 110, [](UpgradeRun& r) {
                     AddU(r, "Reliquidacion", F("Fecha", kLong));
                     AddU(r, "Reliquidacion", F("FVersion", kLong));
                 }});
    s.push_back({110, 110, 111, [](UpgradeRun& r) {
                     AddU(r, "Reliquidacion", F("DifCCAF", kLong));
                     AddU(r, "DetReliq", F("CCAF", kLong));
                     AddU(r, "DetReliq", F("Retenc3P", kLong));
                 }});
    s.push_back({111, 111, 112, [](UpgradeRun& r) {
                     if (NewTable(r, AllColumns("NominasBco"))) Index(r, "NominasBco", Pk("idx_Cod", {"idNomina"}));
                 }});
    s.push_back({112, 112, 113, [](UpgradeRun& r) { AddU(r, "Bonos", F("Cuota", kInt)); }});
    s.push_back({113, 114, 114, Step113});
    s.push_back({114, 115, 116, Step114});
    // QBonos is given the catalogue's QUnBonos text here, and step 117 sets both queries to their
    // own final texts.
    s.push_back({116, 116, 117, [](UpgradeRun& r) { Query(r, "QBonos", FinalQuery("QUnBonos")); }});
    s.push_back({117, 117, 118, [](UpgradeRun& r) {
                     Query(r, "QUnBonos", FinalQuery("QUnBonos"));
                     Query(r, "QBonos", FinalQuery("QBonos"));
                 }});
    s.push_back({118, 119, 120, Step118});
}

}  // namespace emprsteps

}  // namespace qsr
