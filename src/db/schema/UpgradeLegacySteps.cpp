// Steps 0 to 38 of the old combined-file ladder.  Tables and indexes go
// through the schema API in the shape each step gives them.  Statements
// that fill a column run only on the run that adds it, so a file whose
// version row lags behind its structure keeps the values entered since.
#include <string>

#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SqlBuilders.h"
#include "db/schema/UpgradeFillIns.h"
#include "db/schema/UpgradeLegacy.h"
#include "db/schema/UpgradeOps.h"

namespace qsr {

namespace {

using namespace upgrade;

// Every statement of this part goes through ExecSql on the run's database with the same trailing
// true; params defaults to empty, so a call with SQL alone binds nothing, while Step12 binds one
// company id to each of its inserts.
void Statement(UpgradeRun& run, const std::string& sql, const DbParams& params = {}) {
    ExecSql(run.db, sql, params, true);
}

// A table a statement creates, whose id column the step then adds first.
void TableWithFirstId(UpgradeRun& run, TableDef def) {
    // front() needs at least one field, so each caller lists the id column first; the id is copied
    // out before def is handed to NewTable.
    const FieldDef id = def.fields.front();
    // Only when NewTable returns false is the first column added on its own, counted on failure
    // and with 0 as AddCol's last argument; when NewTable returns true nothing more is done here.
    if (!NewTable(run, def, OnFail::Report)) AddCol(run, def.name, id, OnFail::Count, 0);
}

// The idAnticip column added here is the one the ixCorr key of Anticipos later covers in
// Step39Second.
void Step0(UpgradeRun& run) { AddCol(run, "Anticipos", AutoFld("idAnticip"), OnFail::Count, 0); }

void Step1(UpgradeRun& run) {
    AddCol(run, "Sueldos", Fld("DiasLicenc", kByte));
    // TipoCod is dropped and then made again under the same name, now over idEmpresa, Tipo and
    // Codigo.
    DropIdx(run, "Param", "TipoCod");
    NewIndex(run, "Param", Idx("TipoCod", {"idEmpresa", "Tipo", "Codigo"}, true, true), OnFail::Report);
}

void Step2(UpgradeRun& run) {
    AddCol(run, "Empleados", Fld("FIngAFP", kLong));
    // Licencias lists idLicencia first, as TableWithFirstId needs; the index on idEmpl and AnoMes
    // that follows is made whether the table was new or not.
    TableWithFirstId(run, {"Licencias",
                           DbFileKind::Company,
                           {AutoFld("idLicencia"), Fld("idEmpl", kLong), Fld("AnoMes", kLong),
                            Fld("DiaInicio", kByte), Fld("nDias", kByte)},
                           {}});
    NewIndex(run, "Licencias", Idx("Empl", {"idEmpl", "AnoMes"}), OnFail::Report);
}

void Step3(UpgradeRun& run) {
    AddCol(run, "Sueldos", AutoFld("idSueldos"), OnFail::Count, 0);
    // The idAPVEmp column added here is the one Step39First's ixCorr key of APVEmp covers.
    AddCol(run, "APVEmp", AutoFld("idAPVEmp"), OnFail::Count, 0);
    AddCol(run, "IsapreEmp", AutoFld("idIsapreEmp"), OnFail::Count, 0);
}

void Step4(UpgradeRun& run) { AddCol(run, "Resumen", Fld("SegAcc", kDouble)); }
void Step5(UpgradeRun& run) { AddCol(run, "Anticipos", Fld("Dia", kByte)); }

void Step6(UpgradeRun& run) {
    NewIndex(run, "Isapres", Idx("Nom", {"Isapre"}, true), OnFail::Report);
    NewIndex(run, "AFP", Idx("Nom", {"AFP"}, true), OnFail::Report);
}

void Step7(UpgradeRun& run) {
    AddCol(run, "Sueldos", Fld("Comision", kDouble));
    AddCol(run, "Sueldos", Fld("HorasExt100", kSingle));
    AddCol(run, "Resumen", Fld("Comision", kDouble));
    AddCol(run, "Resumen", Fld("HorasExt100", kSingle));
}

void Step8(UpgradeRun& run) {
    AddCol(run, "AnoMesEmpr", AutoFld("idAnoMesEmp"), OnFail::Count, 0);
    // TxBono gets the text in every row only when AddCol's result differs from kDaoFieldExists;
    // any other result lets the update run.
    if (AddCol(run, "AnoMesEmpr", Fld("TxBono", kText, 20)) != kDaoFieldExists)
        Statement(run, "UPDATE AnoMesEmpr SET TxBono='Producción'");
}

void Step9(UpgradeRun& run) { AddCol(run, "UF", Fld("ValorUTM", kDouble)); }

void Step10(UpgradeRun& run) {
    // Mutual is common data, not per company; its ixCorr key comes later, in Step39Second.
    TableWithFirstId(run, {"Mutual", DbFileKind::Common, {AutoFld("idMutual"), Fld("Mutual", kText, 50)}, {}});
}

void Step11(UpgradeRun& run) { AddCol(run, "Sueldos", Fld("SueldoUF", kSingle)); }

// Gives Bonos and Descuentos one shape: the id named by the caller, then employee, AnoMes, a text
// of 50 and an amount; ("Bonos", "idBono") puts idBono first.
TableDef MonthlyAmounts(const char* table, const char* id) {
    return {table,
            DbFileKind::Company,
            {AutoFld(id), Fld("idEmpl", kLong), Fld("AnoMes", kLong), Fld("Descrip", kText, 50), Fld("Monto", kLong)},
            {}};
}

// Build gives this step to files at version 12 or 13 and leaves them at 14; unlike most steps, its
// NewTable calls pass no fail mode.
void Step12(UpgradeRun& run) {
    NewTable(run, MonthlyAmounts("Bonos", "idBono"));
    NewTable(run, MonthlyAmounts("Descuentos", "idDescuento"));
    AddCol(run, "Prestamos", AutoFld("idPrestamo"));
    run.Alter("Empresas", "RazonSoc", kText, 75);
    AddCol(run, "Sueldos", Fld("OtrasHrsExt", kLong));
    // The fixed rate goes only to employees with Regimen 1, and only when AddCol does not answer
    // kDaoFieldExists; other employees keep whatever the new column holds.
    if (AddCol(run, "Empleados", Fld("PorcRegAnt", kSingle)) != kDaoFieldExists)
        Statement(run, "UPDATE Empleados SET PorcRegAnt=0.2884 WHERE Regimen=1");
    AddCol(run, "Resumen", Fld("Prestamo", kLong));
    AddCol(run, "Resumen", Fld("DiasNoTrab", kByte));
    AddCol(run, "Resumen", Fld("DiasLic", kByte));
    AddCol(run, "Resumen", Fld("OtrasHrsExt", kLong));
    AddCol(run, "Resumen", Fld("OtrosDesc", kLong));
    // For each company id two Param rows with Codigo 0 are inserted, PRTLIQ with a text and
    // TIPOENCAB with NULL; the inserts are not gated on any earlier result, so they run each time
    // the step runs, whatever rows are already there.
    ForEachCompany(run, [&](int32_t id) {
        Statement(run, "INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (?, 'PRTLIQ', 0, 'Impresión Liq.')",
                  DbParams{DbValue(id)});
        Statement(run, "INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (?, 'TIPOENCAB', 0, NULL)",
                  DbParams{DbValue(id)});
    });
}

// OtrasHrsExt, added as kLong in Step12, becomes kSingle here.
void Step14(UpgradeRun& run) { run.Alter("Sueldos", "OtrasHrsExt", kSingle, 0); }

void Step15(UpgradeRun& run) {
    // Only employees whose FIngreso is at or after the number in the statement get ConSegCes 1;
    // the rest keep whatever the new column holds.
    if (AddCol(run, "Empleados", Fld("ConSegCes", kByte)) != kDaoFieldExists)
        Statement(run, "UPDATE Empleados SET ConSegCes=1 WHERE FIngreso>=37531");
}

void Step16(UpgradeRun& run) {
    // The old Rut index goes before RUT is made over idEmpresa and Rut; Step39First later drops
    // RUT and makes it again.
    DropIdx(run, "Empleados", "Rut");
    NewIndex(run, "Empleados", Idx("RUT", {"idEmpresa", "Rut"}, true), OnFail::Report);
    NewIndex(run, "AnoMesEmpr", Idx("EmprAnoMes", {"idEmpresa", "AnoMes"}, true), OnFail::Report);
}

// Not gated on a new column, so it runs each time the step runs; trimming text that is already
// trimmed leaves it as it is.
void Step17(UpgradeRun& run) { Statement(run, "UPDATE Empleados SET Rut=trim(Rut)"); }

void Step18(UpgradeRun& run) {
    AddCol(run, "AnoMesEmpr", Fld("DescZona", kLong));
    AddCol(run, "Empleados", Fld("CCosto", kText, 12));
}

void Step19(UpgradeRun& run) {
    // Rows already in Bonos when the column is first added all count as Imponible 1.
    if (AddCol(run, "Bonos", Fld("Imponible", kByte)) != kDaoFieldExists)
        Statement(run, "UPDATE Bonos SET Imponible=1");
    AddCol(run, "Resumen", Fld("BononoImp", kLong));
}

void Step20(UpgradeRun& run) { AddCol(run, "UF", Fld("IMM", kDouble)); }

void Step21(UpgradeRun& run) {
    // The two demo rows go in only when NewTable returns true, so a file that already had TipoDoc
    // gets no second copy.
    if (NewTable(run, {"TipoDoc",
                       DbFileKind::Common,
                       {AutoFld("idTipoDoc"), Fld("Nombre", kText, 20), Fld("FileRTF", kText, 50)},
                       {}})) {
        Statement(run, "INSERT INTO TipoDoc (Nombre, FileRTF) VALUES ('Contrato DEMO', 'Contrato.rtf')");
        Statement(run, "INSERT INTO TipoDoc (Nombre, FileRTF) VALUES ('Finiquito DEMO', 'Finiquito.rtf')");
    }
    AddCol(run, "UF", Fld("FactorAct", kDouble));
}

void Step22(UpgradeRun& run) { AddCol(run, "Resumen", Fld("ValNoTrab", kLong)); }

void Step23(UpgradeRun& run) {
    run.Alter("Empleados", "Nombres", kText, 25);
    AddCol(run, "Empleados", Fld("Direc", kText, 60));
    AddCol(run, "Empleados", Fld("Comuna", kText, 15));
    AddCol(run, "Empleados", Fld("Ciudad", kText, 15));
    AddCol(run, "Empleados", Fld("Tel", kText, 12));
    AddCol(run, "Empleados", Fld("Cel", kText, 12));
    AddCol(run, "Empleados", Fld("FNacim", kLong));
    // Each of the eight tables gets idEmpresa and is filled by UpdIdEmpresa right away; Step25's
    // joins use Sueldos.idEmpresa, and Build keeps 23 before 25.
    for (const char* t : {"Bonos", "Anticipos", "Descuentos", "Prestamos", "Licencias", "APVEmp", "IsapreEmp",
                          "Sueldos"}) {
        AddCol(run, t, Fld("idEmpresa", kLong));
        UpdIdEmpresa(run.db, t);
    }
}

// Cost centres out of the employees' texts, and the salary and result rows
// pointed at them.
void Step25(UpgradeRun& run) {
    FieldDef id = AutoFld("idCCosto");
    // made is true only when NewTable returns true; then the centres are derived from the
    // employees, otherwise only the id column is added and no rows are inserted.
    const bool made = NewTable(
        run, {"CCostos", DbFileKind::Company, {id, Fld("CCosto", kText, 15), Fld("idEmpresa", kLong)}, {}},
        OnFail::Report);
    if (!made) AddCol(run, "CCostos", id, OnFail::Count, 0);
    if (made)
        Statement(run, "INSERT INTO CCostos (CCosto, idEmpresa) SELECT DISTINCT trim(CCosto), idEmpresa FROM Empleados "
                       "WHERE CCosto IS NOT NULL AND length(trim(CCosto)) > 0");
    NewIndex(run, "CCostos", Idx("EmprCCosto", {"idCCosto"}, true, true), OnFail::Report);
    // The cost centres hold the trimmed texts, so the employees' texts are
    // trimmed to find them.
    const std::string join = " INNER JOIN CCostos ON Empleados.idEmpresa = CCostos.idEmpresa AND "
                             "trim(Empleados.CCosto) = CCostos.CCosto";
    AddCol(run, "Sueldos", Fld("idCCosto", kLong));
    // The join reaches a centre through the employee of the same company and then the centre with
    // that trimmed text; Sueldos rows with no such employee and centre find no partner in the
    // INNER JOIN.
    UpdateJoin(run.db, "Sueldos", "Sueldos.idCCosto = CCostos.idCCosto",
               "Sueldos INNER JOIN Empleados ON Empleados.idEmpresa = Sueldos.idEmpresa AND Sueldos.idEmpl = "
               "Empleados.idEmpl" + join,
               "", true);
    AddCol(run, "Resumen", Fld("idCCosto", kLong));
    UpdateJoin(run.db, "Resumen", "Resumen.idCCosto = CCostos.idCCosto",
               "Resumen INNER JOIN Empleados ON Empleados.idEmpresa = Resumen.idEmpresa AND Resumen.idEmpl = "
               "Empleados.idEmpl" + join,
               "", true);
}

void Step26(UpgradeRun& run) {
    // Copies idCCosto from the Sueldos row of the same company, employee and AnoMes only where
    // Resumen has none (null or 0) and Sueldos has a nonzero one; Resumen 0 with Sueldos 7 gives
    // 7, while Resumen 3 stays 3.
    UpdateJoin(run.db, "Resumen", "Resumen.idCCosto = Sueldos.idCCosto",
               "Sueldos INNER JOIN Resumen ON Sueldos.idEmpresa = Resumen.idEmpresa AND Sueldos.idEmpl = "
               "Resumen.idEmpl AND Sueldos.AnoMes = Resumen.AnoMes",
               "(Resumen.idCCosto IS NULL OR Resumen.idCCosto = 0) AND Sueldos.idCCosto <> 0 AND "
               "Sueldos.idCCosto IS NOT NULL",
               true);
    CatalogueQuery(run, "QryMaxAnoMes");
    TableWithFirstId(run, {"DiasLibres",
                           DbFileKind::Company,
                           {AutoFld("idDia"), Fld("idEmpl", kLong), Fld("AnoMes", kLong), Fld("DiaInicio", kByte),
                            Fld("nDias", kByte), Fld("idEmpresa", kLong), Fld("Tipo", kByte)},
                           {}});
    NewIndex(run, "DiasLibres", Idx("Empl", {"idEmpl", "AnoMes"}), OnFail::Report);
}

void Step27(UpgradeRun& run) {
    AddCol(run, "AnoMesEmpr", Fld("FactorZona", kSingle));
    AddCol(run, "AnoMesEmpr", Fld("TopeZona", kLong));
}

void Step28(UpgradeRun& run) { AddCol(run, "Resumen", Fld("RebZona", kDouble)); }

void Step29(UpgradeRun& run) {
    AddCol(run, "ComisAFP", Fld("ComPens", kSingle));
    AddCol(run, "Empleados", Fld("Pensionado", kBool));
    AddCol(run, "Empleados", Fld("TipoTrabajo", kByte));
}

void Step30(UpgradeRun& run) { AddCol(run, "UF", Fld("IMM18", kSingle)); }
void Step31(UpgradeRun& run) { AddCol(run, "Empresas", Fld("Giro", kText, 50)); }

// Template names from each institution's name; names already there stay.
void Step32(UpgradeRun& run) {
    AddCol(run, "AFP", Fld("ArchPago", kText, 50));
    AddCol(run, "AFP", Fld("ArchNoPago", kText, 50));
    AddCol(run, "Isapres", Fld("Archivo", kText, 50));
    const int16_t d = DbDialect(run.db);
    // The dialect is read once for the three SqlConcat calls; an AFP named X with blank names gets
    // PlanillaBaseX.xls and NPPlanillaBaseX.xls.
    Statement(run, "UPDATE AFP SET ArchPago=" + SqlConcat(d, "'PlanillaBase'", "AFP", "'.xls'") +
                       " WHERE ArchPago IS NULL OR length(trim(ArchPago)) = 0");
    Statement(run, "UPDATE AFP SET ArchNoPago=" + SqlConcat(d, "'NPPlanillaBase'", "AFP", "'.xls'") +
                       " WHERE ArchNoPago IS NULL OR length(trim(ArchNoPago)) = 0");
    Statement(run, "UPDATE Isapres SET Archivo=" + SqlConcat(d, "'PlanillaBase'", "Isapre", "'.xls'") +
                       " WHERE Archivo IS NULL OR length(trim(Archivo)) = 0");
}

void Step33(UpgradeRun& run) { AddCol(run, "Sueldos", Fld("ImpSegCes", kLong)); }

void Step34(UpgradeRun& run) {
    AddCol(run, "DiasLibres", Fld("Ano", kInt));
    AddCol(run, "DiasLibres", Fld("nHabiles", kByte));
}

void Step35(UpgradeRun& run) {
    AddCol(run, "AnoMesEmpr", Fld("AsigFamPorTramo", kByte));
    AddCol(run, "Sueldos", Fld("NCargasFam", kByte));
    AddCol(run, "Sueldos", Fld("NCargasMat", kByte));
    AddCol(run, "Sueldos", Fld("NCargasInv", kByte));
    AddCol(run, "Sueldos", Fld("TramoAsigFam", kByte));
    // TramosAsigFam is common data, made with NewTable's default fail mode; its index on idTramo
    // follows.
    NewTable(run, {"TramosAsigFam",
                   DbFileKind::Common,
                   {AutoFld("idTramo"), Fld("AnoMes", kLong), Fld("NumTramo", kByte), Fld("Monto", kLong),
                    Fld("RentaDesde", kLong), Fld("RentaHasta", kLong)},
                   {}});
    NewIndex(run, "TramosAsigFam", Idx("IdTramo", {"idTramo"}, true, true), OnFail::Report);
}

void Step36(UpgradeRun& run) {
    // Every Sueldos row present when HorasSem is first added takes 45.
    if (AddCol(run, "Sueldos", Fld("HorasSem", kByte)) != kDaoFieldExists)
        Statement(run, "UPDATE Sueldos SET HorasSem=45");
    AddCol(run, "Empleados", Fld("Nacional", kByte));
    AddCol(run, "Empleados", Fld("Sexo", kByte));
}

void Step37(UpgradeRun& run) {
    // A false answer from CorrBasePrevired marks the run failed only while run.counting is set;
    // the lines after it run either way.
    if (!CorrBasePrevired(run.db) && run.counting) run.ok = false;
    CatalogueQuery(run, "QryLastSueldo", false);
    AddCol(run, "ComisAFP", Fld("ComSIS", kSingle));
    AddCol(run, "Resumen", Fld("CotSisEmpl", kLong));
    AddCol(run, "Resumen", Fld("CotSisEmpr", kLong));
}

void Step38(UpgradeRun& run) { run.Alter("APVEmp", "FormaPago", kByte, 0); }

UpgradeSteps Build() {
    UpgradeSteps s;
    // one() pushes an entry whose first two fields are both n and whose third is n+1; n=5 gives
    // {5, 5, 6, Step5}.
    auto one = [&s](int16_t n, void (*fn)(UpgradeRun&)) { s.push_back({n, n, static_cast<int16_t>(n + 1), fn}); };
    void (*const upTo11[])(UpgradeRun&) = {Step0, Step1, Step2, Step3, Step4,  Step5,
                                           Step6, Step7, Step8, Step9, Step10, Step11};
    for (int16_t n = 0; n <= 11; ++n) one(n, upTo11[n]);
    // A two-version entry: files at 12 or 13 both run Step12 and land on 14, so no entry starts at
    // 13.
    s.push_back({12, 13, 14, Step12});
    void (*const upTo22[])(UpgradeRun&) = {Step14, Step15, Step16, Step17, Step18,
                                           Step19, Step20, Step21, Step22};
    // Indexed from 14: n=14 picks Step14 and n=22 picks Step22, nine entries in all.
    for (int16_t n = 14; n <= 22; ++n) one(n, upTo22[n - 14]);
    // Files at 23 or 24 share Step23 and land on 25.
    s.push_back({23, 24, 25, Step23});
    void (*const upTo38[])(UpgradeRun&) = {Step25, Step26, Step27, Step28, Step29, Step30, Step31,
                                           Step32, Step33, Step34, Step35, Step36, Step37, Step38};
    // Indexed from 25: n=25 picks Step25 and n=38 picks Step38, fourteen entries; the last lands
    // on 39, where LegacyUpgradeSteps2 begins.
    for (int16_t n = 25; n <= 38; ++n) one(n, upTo38[n - 25]);
    return s;
}

}  // namespace

const UpgradeSteps& LegacyUpgradeSteps() {
    // The function-local static is built on the first call only, even if several threads make that
    // call at once, and each later call returns the same list.
    static const UpgradeSteps steps = Build();
    return steps;
}

}  // namespace qsr
