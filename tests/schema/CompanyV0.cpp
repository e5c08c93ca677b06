// A company file at structure version 0, worked backwards from the catalogue
// (see CompanyV0.h).
#include "CompanyV0.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/CatalogueBuild.h"

namespace qsr::test {

namespace {

using namespace catalogue;

// Tables the company steps create.
const std::set<std::string> kMadeBySteps = {
    "Reliquidacion", "AreaNegocio",   "DetReliq",       "Alertas",         "RH_AdicEmpl",
    "RH_AntecedConducir", "RH_AccidenteTrabajo", "RH_ExamenMutual", "RH_NivelEstudios", "RH_HistorialEmpresa",
    "RH_Capacitacion", "RH_GrupoFamiliar", "AsistDiario", "CCostosAdv",  "EmplCCostosAdv",
    "EmplHist",      "HorasDomingo",  "CausaFiniq",     "Sucursales",      "TipoDocEmp",
    "Timbraje",      "Sindicatos",    "NominasBco",     "TiposBono",       "BonosAdm",
    "ContrMasiv"};

// Columns the company steps add to tables that were there before them.
const std::map<std::string, std::vector<std::string>> kAdded = {
    {"Empleados",
     {"NoLibroRemu", "Banco", "TipoCta", "NroCta", "VacaUsadas", "Patronal", "email", "SegAccPat", "EstCivil",
      "SubTrabJoven", "TipoTrab", "idBanco", "FRecVacac", "CodRegion", "CodCiudad", "CodComuna", "AjVacaProg",
      "SinImpto", "TipoJorn", "TipoDiscap", "TasaIndemTE", "CodSind", "idComuna", "MesesPrevios", "BaseVacaAnual",
      "idPais", "DirecNro", "DirecDpto"}},
    {"Sueldos",
     {"idZona", "ImpSIS", "MayorRet", "LiquidoEsp", "LiquidoObt", "TSueldo", "PTPesado", "idSucursal",
      "nOtrasHrsExt", "RebBImptoEx", "AdicAfp", "SegCovid", "AFP_FCS", "CodBonoLRE", "Retenc3P"}},
    {"CCostos", {"Descrip", "Vigente"}},
    {"Bonos", {"Gratif", "HExtra", "Proporc", "bInverso", "Valor", "CodLRE", "Cuota"}},
    {"Descuentos", {"Valor", "CodLRE", "Proporc"}},
    {"CredCaja", {"TipoDesc"}},
    {"Resumen",
     {"idAFP",         "Regimen",       "ContrIndef",      "PorcRegAnt",       "OptSegCes",     "Pensionado",
      "RelAfp",        "RelSalud",      "RelImpto",        "TotalHaberes",     "DiasTrabReal",  "ValSemCorr",
      "ImponSegCesEmpl", "DescAtraso",  "TSueldo",         "CotTPesado",       "Aux",           "FVersion",
      "DiasTrabLib",   "SegAccEmpl",    "BonoDomingo",     "BonoDomingoEx",    "TotDescuentos", "SegAccSanna",
      "ImponSanna",    "DepConv",       "CotSaludAjst",    "DiasTrabLiq",      "ImponAfp21227", "ImponSC21227",
      "CotAfp21227",   "CotSalud21227", "CotSIS21227",     "CotAcc21227",      "CotSCesTrab21227",
      "CotSCesEmpr21227", "CotCCAF21227", "ImponPactado21227", "SubLiquido",   "ValNoTrab21227", "IndemTE",
      "CotAdicAfp",    "ImponSIS",      "MontoCovid",      "Retenc3P",         "ImponAcc21227", "RelRetenc3P"}},
    {"DiasLibres", {"IdMovPersonal", "nHoras", "idInicio"}},
    {"Licencias", {"AccidenteTrabajo", "Parcial"}},
    {"IsapreEmp", {"AdicSalud", "monAdicSalud"}},
    {"APVEmp", {"TipoDepConv", "ValorDepConv", "ValorDepConvPs"}},
    {"Prestamos", {"Valor"}},
    {"MovPersonal", {"Reduc21227", "ImponPactado", "PRenta21227", "PlanUF21227", "PagoAFC21227"}},
    {"AnoMesEmpr", {"idZona", "idCiaCovid", "PrimaCovid"}},
};

// Records a column's type and size before a step changed them. Table and column are matched
// without regard to case. Size is 0 for non-text types, as in the catalogue.
struct TypeBefore {
    const char* table;
    const char* column;
    JetType type;
    int32_t size;
};

// Columns whose type or size a step changes, as they were before it.
const TypeBefore kTypes[] = {
    {"Bonos", "Monto", kLong, 0},          {"Descuentos", "Monto", kLong, 0},
    {"Prestamos", "Monto", kLong, 0},      {"Empleados", "ApPaterno", JetType::Text, 18},
    {"Empleados", "ApMaterno", JetType::Text, 18}, {"Empleados", "Tel", JetType::Text, 15},
    {"Empleados", "Cel", JetType::Text, 15}, {"DiasLibres", "nDias", kInt, 0},
    {"DiasLibres", "nHabiles", kInt, 0},   {"Sueldos", "DiasNoTrab", kInt, 0},
    {"Licencias", "nDias", kInt, 0},       {"Sueldos", "HorasSem", kInt, 0},
    {"Sueldos", "DiasMensuales", kInt, 0}, {"Sueldos", "DiasSemana", kInt, 0},
    {"IsapreEmp", "Valor", kLong, 0},      {"Resumen", "DiasTrab", kInt, 0},
    {"Resumen", "DiasNoTrab", kInt, 0},    {"Sueldos", "SueldoBase", kLong, 0},
};

// Indexes the steps make (dropped here) and the ones they replace (put
// back here).
const std::map<std::string, std::vector<std::string>> kIndexMade = {
    {"Empleados", {"RUT", "id_idEmpl"}},
    {"Sueldos", {"idx_EmprEmpl", "idx_Corr", "idx_EmplMes"}},
    {"Resumen", {"Idx_Empr", "id_idEmpl"}},
    {"CredCaja", {"ixEmpl"}},
    {"DiasLibres", {"Idx_Inicio", "idx_EmprEmpl"}},
    {"IsapreEmp", {"idx_EmprEmpl", "idx_Id"}},
    {"APVEmp", {"idx_EmprEmpl", "idx_EmplMes"}},
    {"Licencias", {"idx_EmprEmpl"}},
    {"Prestamos", {"idx_EmprEmpl"}},
    {"EmpresaAno", {"idx_EmprAno", "idx_idEmprAno"}},
    {"CertifEmpl", {"idCert", "Empl", "Idx_Numero"}},
};

// These indexes are appended only after the indexes in kIndexMade have been removed. Resumen,
// EmpresaAno and CertifEmpl lose their step-made indexes and get nothing back.
const std::map<std::string, std::vector<IndexDef>> kIndexBefore = {
    {"Empleados", {Plain("RUT", {"idEmpresa", "Rut"})}},
    {"Sueldos", {Unique("AnoMesEmp", {"AnoMes", "idEmpl", "idEmpresa"})}},
    {"CredCaja", {Plain("ixEmpl", {"IdEmpresa", "IdEmpl", "AnoMes"})}},
    {"DiasLibres", {Plain("Empl", {"idEmpl", "AnoMes"})}},
    {"IsapreEmp", {Pk("EmplAnoMes", {"idEmpl", "AnoMes"})}},
    {"APVEmp", {Plain("idEmplAnoMes", {"idEmpl", "AnoMes"})}},
    {"Licencias", {Plain("Empl", {"idEmpl", "AnoMes"})}},
    {"Prestamos", {Plain("idEmpleado", {"idEmpl"})}},
};

// Membership test that ignores case, used for both column and index names.
bool Listed(const std::vector<std::string>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return EqualNoCase(s, name); });
}

}  // namespace

// The catalogue's company tables are copied and rolled back in a fixed order: tables made by steps
// are skipped, added columns are dropped, earlier types are restored, Licencias regains idCCosto,
// step-made indexes are dropped, and earlier indexes are appended. The order matters for names
// present in both index lists. Empleados' "RUT" is first removed from the catalogue copy and then
// appended with its old fields. Appending first would make the removal delete the restored index
// too.
std::vector<TableDef> CompanyTablesV0() {
    std::vector<TableDef> out;
    for (const TableDef& t : CompanyTables()) {
        // Skipping compares names with case, against the exact names in kMadeBySteps.
        if (kMadeBySteps.count(t.name)) continue;
        TableDef v = t;
        if (auto it = kAdded.find(t.name); it != kAdded.end()) {
            // The erase–remove pattern drops every listed column in one pass and keeps the others
            // in catalogue order.
            v.fields.erase(std::remove_if(v.fields.begin(), v.fields.end(),
                                          [&](const FieldDef& f) { return Listed(it->second, f.name); }),
                           v.fields.end());
        }
        // Every kTypes row is scanned for each table. A row whose table or column matches nothing
        // changes nothing.
        for (const TypeBefore& tb : kTypes) {
            if (!EqualNoCase(tb.table, t.name)) continue;
            for (FieldDef& f : v.fields)
                if (EqualNoCase(f.name, tb.column)) {
                    f.type = tb.type;
                    f.size = tb.size;
                }
        }
        // Step 42 removes the cost centre of the medical leaves.
        if (t.name == "Licencias") v.fields.push_back(FieldDef{"idCCosto", kLong});
        if (auto it = kIndexMade.find(t.name); it != kIndexMade.end()) {
            v.indexes.erase(std::remove_if(v.indexes.begin(), v.indexes.end(),
                                           [&](const IndexDef& i) { return Listed(it->second, i.name); }),
                            v.indexes.end());
        }
        // The earlier indexes go at the end of the index list.
        if (auto it = kIndexBefore.find(t.name); it != kIndexBefore.end())
            v.indexes.insert(v.indexes.end(), it->second.begin(), it->second.end());
        out.push_back(std::move(v));
    }
    return out;
}

// Keeps only the two saved queries by exact name, in the order SavedQueries lists them.
std::vector<ViewDef> CompanyViewsV0() {
    std::vector<ViewDef> out;
    for (const ViewDef& v : SavedQueries())
        if (v.name == "QryLastSueldo" || v.name == "QryMaxAnoMes") out.push_back(v);
    return out;
}

void CreateCompanyV0(const DbRef& db) {
    const std::vector<TableDef> tables = CompanyTablesV0();
    std::vector<const TableDef*> defs;
    // The pointers point into tables, which stays unchanged and alive until the function returns.
    for (const TableDef& t : tables) defs.push_back(&t);
    DbTransaction tx(db);
    CreateTables(db, defs);
    // Each view's statement is built by joining its name and stored SQL. The views are created
    // after the tables they read.
    for (const ViewDef& v : CompanyViewsV0()) db->Execute("CREATE VIEW " + v.name + " AS " + v.sql);
    db->TouchSchema();
    // Commit comes last, so the tables, the views and the schema touch are committed together.
    tx.Commit();
}

// ParamEmp is not among the company tables. It comes from FindTableDef and is created before the
// version-0 tables and outside their transaction.
void NewCompanyFileV0(const std::string& path) {
    DbOpenOptions opt;
    opt.create = true;
    DbRef db = OpenDatabase(path, opt);
    const TableDef* paramEmp = FindTableDef("ParamEmp");
    CreateTable(db, *paramEmp);
    CreateCompanyV0(db);
    // The version row has idEmpresa -1, Tipo VERBDEMP and Codigo 0, which marks the file as
    // company structure version 0.
    db->Execute("INSERT INTO ParamEmp (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'VERBDEMP', 0, 'Versión B.D. Empr')");
    db->Close();
}

}  // namespace qsr::test
