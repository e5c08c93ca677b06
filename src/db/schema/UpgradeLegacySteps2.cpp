// Step 39 (to 100) and steps 100 to 111 of the old combined-file ladder:
// users' rights, the monthly tables of voluntary savings, Caja credits,
// retroactive allowances, voluntary affiliates and personnel movements,
// their keys, and the columns of the later monthly data.
#include <string>
#include <vector>

#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/schema/UpgradeLegacy.h"
#include "db/schema/UpgradeOps.h"

namespace qsr {

namespace {

using namespace upgrade;

// Takes no parameters and calls the ExecSql overload without DbParams, so no statement of this
// part binds values.
void Statement(UpgradeRun& run, const std::string& sql) { ExecSql(run.db, sql, true); }

// A new table of this part: a table of that name already there is left as
// it is, without a message.
void Table(UpgradeRun& run, const char* name, std::vector<FieldDef> fields) {
    // Every table made through here is company data, with NewTable's failures counted.
    NewTable(run, {name, DbFileKind::Company, std::move(fields), {}}, OnFail::Count);
}

void Step39First(UpgradeRun& run) {
    AddCol(run, "Usuarios", Fld("Privilegios", kLong));
    AddCol(run, "Usuarios", Fld("AdmRolPrivado", kByte));
    // The built-in superuser gets every privilege bit.
    Statement(run, "UPDATE Usuarios SET Privilegios = 268435455 WHERE Nombre = 'gerentex'");
    DropIdx(run, "APVEmp", "EmplAnoMes");
    // EmplAnoMes is replaced by idEmplAnoMes over idEmpl and AnoMes; a failure to make it is
    // Silent.
    NewIndex(run, "APVEmp", Idx("idEmplAnoMes", {"idEmpl", "AnoMes"}), OnFail::Silent);
    AddCol(run, "Empleados", Fld("RolPrivado", kByte));
    AddCol(run, "Licencias", Fld("NumLicencia", kText, 15));
    AddCol(run, "Empleados", Fld("Codigo", kText, 10));
    AddCol(run, "Empleados", Fld("Obs", kText, 60));
    AddCol(run, "APVEmp", Fld("ValorAPVPs", kLong));
    // The RUT index made in Step16 is dropped and made again over idEmpresa and RUT, this time
    // without the boolean argument Step16 passed to Idx.
    DropIdx(run, "Empleados", "RUT");
    NewIndex(run, "Empleados", Idx("RUT", {"idEmpresa", "RUT"}), OnFail::Report);
    // Not gated on the new column, so it runs each time; only rows whose Codigo is still null
    // change, and codes entered since stay.
    Statement(run, "UPDATE Empleados SET Codigo=' ' WHERE Codigo IS NULL");
    Table(run, "APVCEmp",
          {AutoFld("IdAPVCEmp"), Fld("IdEmpl", kLong), Fld("IdAPV", kLong), Fld("AnoMes", kLong),
           Fld("TipoAPV", kByte), Fld("ValorEmpleado", kSingle), Fld("ValorEmpresa", kSingle),
           Fld("ValorPsEmpleado", kLong), Fld("ValorPsEmpresa", kLong), Fld("IdEmpresa", kLong),
           Fld("NumContrato", kText, 20), Fld("FormaPago", kByte)});
    NewIndex(run, "APVCEmp", Idx("ixEmpl", {"idEmpresa", "idEmpl", "AnoMes", "idAPV"}, true), OnFail::Report);
    NewIndex(run, "APVCEmp", Idx("ixCorr", {"IdAPVCEmp"}, true, true), OnFail::Report);
    // Covers IdAPVEmp, the id column Step3 added to APVEmp.
    NewIndex(run, "APVEmp", Idx("ixCorr", {"IdAPVEmp"}, true, true), OnFail::Report);
}

void Step39Second(UpgradeRun& run) {
    // The five company tables are made here, before the key loop at the end of this function
    // indexes them.
    Table(run, "Cuenta2Emp",
          {AutoFld("IdCuenta2Emp"), Fld("IdEmpl", kLong), Fld("IdAFP", kLong), Fld("AnoMes", kLong),
           Fld("TipoCuenta2", kByte), Fld("ValorCuenta2", kSingle), Fld("ValorCuenta2Ps", kLong),
           Fld("IdEmpresa", kLong), Fld("NumContrato", kText, 20)});
    Table(run, "CredCaja",
          {AutoFld("IdCredCaja"), Fld("IdEmpl", kLong), Fld("IdCaja", kLong), Fld("AnoMes", kLong),
           Fld("TipoValor", kByte), Fld("ValorCuota", kSingle), Fld("ValorCuotaPs", kLong), Fld("NCuotas", kInt),
           Fld("CuotaActual", kInt), Fld("IdEmpresa", kLong), Fld("Obs", kText, 20)});
    Table(run, "CargasRetroactivas",
          {AutoFld("IdCargaRetroactiva"), Fld("IdEmpl", kLong), Fld("AnoMes", kLong), Fld("Monto", kSingle),
           Fld("IdEmpresa", kLong), Fld("Descrip", kText, 50)});
    Table(run, "AfiliadoVoluntario",
          {AutoFld("IdAfVol"), Fld("IdEmpl", kLong), Fld("IdAFP", kLong), Fld("AnoMes", kLong),
           Fld("TipoAfVol", kByte), Fld("ValorCapVol", kSingle), Fld("ValorAhorroVol", kSingle),
           Fld("UltimaCotizacion", kByte), Fld("IdEmpresa", kLong)});
    Table(run, "MovPersonal",
          {AutoFld("IdMovPersonal"), Fld("IdEmpl", kLong), Fld("AnoMes", kLong), Fld("TipoMov", kByte),
           Fld("Desde", kLong), Fld("Hasta", kLong), Fld("IdEmpresa", kLong)});
    // Each of the five columns passes OnFail::Count, -1 and a name built from
    // "AfiliadoVoluntario." and the column, e.g. "AfiliadoVoluntario.RutAfVol".
    for (const FieldDef& f : {Fld("RutAfVol", kText, 12), Fld("NombresAfVol", kText, 25),
                              Fld("ApPaternoAfVol", kText, 18), Fld("ApMaternoAfVol", kText, 18),
                              Fld("AfVolActivo", kByte)})
        AddCol(run, "Empleados", f, OnFail::Count, -1, "AfiliadoVoluntario." + f.name);
    AddCol(run, "Licencias", Fld("IdMovPersonal", kLong));
    AddCol(run, "Licencias", Fld("idCCosto", kLong));
    // The day count is set only where the column is new: counts stored
    // since stay.
    if (AddCol(run, "Sueldos", Fld("DiasMensuales", kByte)) == 0) Statement(run, "UPDATE Sueldos SET DiasMensuales=30");
    // Nine Resumen columns, added with the default fail mode and left unfilled.
    for (const FieldDef& f : {Fld("CargasRetro", kLong), Fld("APVCEmpr", kLong), Fld("APVCEmpl", kLong),
                              Fld("CredCCAFValor", kLong), Fld("AFPCuenta2", kLong), Fld("AfVolCodAFP", kText, 2),
                              Fld("AfVolCap", kLong), Fld("AfVolAhorro", kLong), Fld("AfVolUltCoti", kByte)})
        AddCol(run, "Resumen", f);

    // Key lists unique before primary, while the IndexDef built from it takes primary before
    // unique; new rows must keep Key's order.
    struct Key {
        const char* table;
        const char* name;
        std::vector<std::string> fields;
        bool unique;
        bool primary;
    };
    // The keys reach tables from many steps, e.g. CCostos from Step25, DiasLibres from Step26,
    // Mutual from Step10 and the five tables above, so this table comes last; CredCaja's ixEmpl is
    // unique but not primary over idEmpresa, idEmpl, AnoMes and idCaja.
    const Key keys[] = {
        {"Anticipos", "ixCorr", {"idAnticip"}, true, true},
        {"Anticipos", "ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}, false, false},
        {"Bonos", "ixCorr", {"idBono"}, true, true},
        {"Bonos", "ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}, false, false},
        {"CargasRetroactivas", "ixCorr", {"IdCargaRetroactiva"}, true, true},
        {"CargasRetroactivas", "ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}, true, false},
        {"CCostos", "ixCCosto", {"idEmpresa", "CCosto"}, true, false},
        {"CredCaja", "ixCorr", {"IdCredCaja"}, true, true},
        {"CredCaja", "ixEmpl", {"idEmpresa", "idEmpl", "AnoMes", "idCaja"}, true, false},
        {"Cuenta2Emp", "ixCorr", {"IdCuenta2Emp"}, true, true},
        {"Cuenta2Emp", "ixEmpl", {"idEmpresa", "idEmpl", "AnoMes", "idAFP"}, true, false},
        {"Descuentos", "ixCorr", {"IdDescuento"}, true, true},
        {"Descuentos", "ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}, false, false},
        {"DiasLibres", "ixCorr", {"IdDia"}, true, true},
        {"Mutual", "ixCorr", {"IdMutual"}, true, true},
        {"Licencias", "ixCorr", {"idLicencia"}, true, true},
        {"Prestamos", "ixCorr", {"idPrestamo"}, true, true},
        {"MovPersonal", "ixCorr", {"IdMovPersonal"}, true, true},
        {"MovPersonal", "ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}, false, false},
        {"AfiliadoVoluntario", "ixCorr", {"IdAfVol"}, true, true},
        {"AfiliadoVoluntario", "ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}, true, false},
    };
    // NewIndex's result is never checked, so every key is tried, each failure reported.
    for (const Key& k : keys)
        NewIndex(run, k.table, IndexDef{k.name, k.fields, k.primary, k.unique}, OnFail::Report);
}

// Both halves form one ladder entry, so the whole runs as the single step from 39 to 100.
void Step39(UpgradeRun& run) {
    Step39First(run);
    Step39Second(run);
}

void Step100(UpgradeRun& run) {
    AddCol(run, "Sueldos", Fld("IdCajaEmpl", kLong));
    AddCol(run, "Empleados", Fld("FDesdeSindic", kLong));
}

void Step101(UpgradeRun& run) {
    // ExCajasReg is common data with counted failures; its primary key on IdExCajaReg comes next,
    // then the matching columns in Empleados and Sueldos.
    NewTable(run, {"ExCajasReg",
                   DbFileKind::Common,
                   {AutoFld("IdExCajaReg"), Fld("ExCajaReg", kText, 50), Fld("CodPrevired", kText, 4)},
                   {}},
             OnFail::Count);
    NewIndex(run, "ExCajasReg", Idx("ixExCaja", {"IdExCajaReg"}, true, true), OnFail::Report);
    AddCol(run, "Empleados", Fld("IdExCajaReg", kLong));
    AddCol(run, "Sueldos", Fld("IdExCajaReg", kLong));
}

void Step102(UpgradeRun& run) { AddCol(run, "CargasRetroactivas", Fld("NumCargas", kInt)); }
void Step103(UpgradeRun& run) { AddCol(run, "AnoMesEmpr", Fld("RangoSIS", kByte)); }

void Step104(UpgradeRun& run) {
    AddCol(run, "Sueldos", Fld("MinAtrasos", kLong));
    AddCol(run, "Resumen", Fld("Moviliz", kLong));
    AddCol(run, "Resumen", Fld("Colac", kLong));
}

void Step105(UpgradeRun& run) { AddCol(run, "Resumen", Fld("CCAF", kLong)); }
void Step106(UpgradeRun& run) { AddCol(run, "Empleados", Fld("idAFPRecSegCes", kLong)); }

void Step107(UpgradeRun& run) {
    AddCol(run, "Empleados", Fld("ColMovFija", kBool));
    AddCol(run, "APVEmp", Fld("idRegimen", kByte));
    AddCol(run, "APVCEmp", Fld("idRegimen", kByte));
}

void Step108(UpgradeRun& run) {
    // The id column comes first because the idComis index right after is built over it.
    AddCol(run, "ComisAFP", AutoFld("idComisAFP"), OnFail::Count, 0);
    NewIndex(run, "ComisAFP", Idx("idComis", {"idComisAFP"}, true), OnFail::Report);
    AddCol(run, "Empleados", Fld("FFiniquito", kLong));
}

void Step109(UpgradeRun& run) {
    // Both tables are company data, made with counted failures and no index.
    NewTable(run, {"EmpresaAno",
                   DbFileKind::Company,
                   {AutoFld("IdEmpresaAno"), Fld("IdEmpresa", kLong), Fld("Ano", kInt), Fld("NumCertif", kLong)},
                   {}},
             OnFail::Count);
    NewTable(run, {"CertifEmpl",
                   DbFileKind::Company,
                   {AutoFld("IdCertifEmpl"), Fld("IdEmpresa", kLong), Fld("IdEmpl", kLong), Fld("Ano", kInt),
                    Fld("NumCertif", kLong)},
                   {}},
             OnFail::Count);
}

// Value types and weekly days: every row that was there before the column
// takes the plain-amount type and a five-day week; rows entered since a
// column was added keep their values.
void Step110(UpgradeRun& run) {
    // Monto becomes kSingle before the instalment columns are added.
    run.Alter("Prestamos", "Monto", kSingle, 0);
    AddCol(run, "Prestamos", Fld("NCuotas", kInt));
    AddCol(run, "Prestamos", Fld("CuotaActual", kInt));
    if (AddCol(run, "Prestamos", Fld("TipoValor", kByte)) == 0) Statement(run, "UPDATE Prestamos SET TipoValor = 2");
    AddCol(run, "Empleados", Fld("AnosPrevios", kByte));
    if (AddCol(run, "Bonos", Fld("TipoValor", kByte)) == 0) Statement(run, "UPDATE Bonos SET TipoValor = 2");
    if (AddCol(run, "Descuentos", Fld("TipoValor", kByte)) == 0) Statement(run, "UPDATE Descuentos SET TipoValor = 2");
}

void Step111(UpgradeRun& run) {
    AddCol(run, "Bonos", Fld("SemCorrida", kBool));
    if (AddCol(run, "Sueldos", Fld("DiasSemana", kByte)) == 0) Statement(run, "UPDATE Sueldos SET DiasSemana = 5");
    // Festivos carries its Fecha index inside the TableDef instead of a later NewIndex; when
    // NewTable returns false only the id column is added, silently.
    if (!NewTable(run, {"Festivos",
                        DbFileKind::Common,
                        {AutoFld("idFestivo"), Fld("Fecha", kLong)},
                        {Idx("Fecha", {"Fecha"}, true, true)}},
                  OnFail::Report))
        AddCol(run, "Festivos", AutoFld("idFestivo"), OnFail::Silent, 0);
}

UpgradeSteps Build() {
    UpgradeSteps s;
    // The entry for 39 lands straight on 100, so versions 40 to 99 have no entry in either list.
    s.push_back({39, 39, 100, Step39});
    void (*const steps[])(UpgradeRun&) = {Step100, Step101, Step102, Step103, Step104, Step105,
                                          Step106, Step107, Step108, Step109, Step110, Step111};
    // Indexed from 100: n=100 picks Step100 and n=111 picks Step111, which lands on 112.
    for (int16_t n = 100; n <= 111; ++n) s.push_back({n, n, static_cast<int16_t>(n + 1), steps[n - 100]});
    return s;
}

}  // namespace

const UpgradeSteps& LegacyUpgradeSteps2() {
    // Built on the first call only, like the first part's list; each later call returns the same
    // steps.
    static const UpgradeSteps steps = Build();
    return steps;
}

}  // namespace qsr
