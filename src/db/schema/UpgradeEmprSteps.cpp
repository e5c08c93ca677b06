// The numbered steps of the company-data ladder after step 0, and the
// operations they are written in (UpgradeEmprOps.h).  Steps 1 to 31 are here;
// the later ones in UpgradeEmprSteps32.cpp and UpgradeEmprSteps74.cpp.
#include <exception>

#include "common/Log.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"
#include "db/SqlBuilders.h"
#include "db/schema/Catalogue.h"
#include "db/schema/CatalogueBuild.h"
#include "db/schema/TablasCCostosAdv.h"
#include "db/schema/TablasRrHh.h"
#include "db/schema/UpgradeEmpr.h"
#include "db/schema/UpgradeEmprOps.h"

namespace qsr {

namespace emprsteps {

using namespace catalogue;

// Builds a FieldDef from a name, type, size and default text, with both of its boolean members
// false; the steps make every column they add with it, so a size of 0 and an empty default are
// what a column gets unless the step says otherwise.
FieldDef F(const char* name, JetType type, int32_t size, const char* defaultValue) {
    return FieldDef{name, type, size, false, false, defaultValue};
}

// Under the wrapper that CorrigeBaseEmpr puts around each step, a step whose run ends not ok is
// rolled back whole. A counted failure here therefore also undoes the operations the step did
// before it.
void Add(UpgradeRun& r, const char* table, const FieldDef& f, int position) { r.AddColumn(table, f, position); }

// The same add without the check: whatever goes wrong, the step goes on and its version still
// advances.
void AddU(UpgradeRun& r, const char* table, const FieldDef& f, int position) {
    r.AddColumnUnchecked(table, f, position);
}

void Alter(UpgradeRun& r, const char* table, const char* column, JetType type, int32_t size) {
    r.Alter(table, column, type, size);
}

void Alter(UpgradeRun& r, const char* table, const std::vector<UpgradeRun::ColumnType>& changes) {
    r.Alter(table, changes);
}

namespace {

// Throws rather than returning null. A step that names a table the catalogue lacks stops there and
// never creates a table with no definition.
const TableDef& Catalogued(const char* table) {
    const TableDef* def = FindTableDef(table);
    if (!def) throw QsrError(kErrInternal, std::string("Tabla sin definición: ") + table);
    return *def;
}

// Only logs and never rethrows, so the run's state is left as it was and the step still advances
// past the failure.
void Quietly(const std::string& what, const std::exception& e) {
    WriteLog("CorrigeBaseEmpr: " + what + ": " + e.what());
}

}  // namespace

// The catalogue's fields form the outer loop, so the columns come out in the catalogue's order and
// not in the order given. For example, {"Codigo", "idEmpresa"} over a catalogue holding idEmpresa
// before Codigo gives idEmpresa, Codigo. Names match without regard to case, and neither indexes
// nor other members of the catalogue's definition are copied.
TableDef Initial(const char* table, std::initializer_list<const char*> columns) {
    const TableDef& full = Catalogued(table);
    TableDef def;
    def.name = full.name;
    def.file = full.file;
    for (const FieldDef& f : full.fields)
        for (const char* c : columns)
            if (EqualNoCase(f.name, c)) def.fields.push_back(f);
    // A listed name that the catalogue does not hold leaves the count short and throws, instead of
    // making a table that lacks that column.
    if (def.fields.size() != columns.size())
        throw QsrError(kErrInternal, std::string("Columnas sin definición en ") + table);
    return def;
}

// The indexes are dropped so that each step creates its own, under the names and at the moment
// that step needs.
TableDef AllColumns(const char* table) {
    TableDef def = Catalogued(table);
    def.indexes.clear();
    return def;
}

// Any exception from CreateTable counts as "not made": the steps read false as "the table is
// already there" and, like Step1, add what it lacks.
bool NewTable(UpgradeRun& r, const TableDef& def) {
    try {
        CreateTable(r.db, def);
        return true;
    } catch (const std::exception& e) {
        Quietly("CREATE TABLE " + def.name, e);
    }
    return false;
}

// Returns false on any failure; the steps here ignore the result, so an index that cannot be made
// never stops the ladder.
bool Index(UpgradeRun& r, const char* table, const IndexDef& index) {
    try {
        CreateIndex(r.db, table, index);
        return true;
    } catch (const std::exception& e) {
        Quietly(std::string("CREATE INDEX ") + index.name + " ON " + table, e);
    }
    return false;
}

// Swallows every exception without a log line, so dropping an index that a file never had costs
// nothing.
void DropIdx(UpgradeRun& r, const char* table, const char* index) {
    try {
        DropIndex(r.db, table, index);
    } catch (const std::exception&) {
        // A drop that finds nothing is silent.
    }
}

// A kDaoPrimaryExists error is expected while the old key is still in place and is not logged.
// Trace: a table keyed by "old" refuses the new primary, made stays false, "old" is dropped,
// IndexExists finds no new index, and Index makes it a second time.
void ReplacePrimary(UpgradeRun& r, const char* table, const IndexDef& index, const char* old) {
    bool made = false;
    try {
        CreateIndex(r.db, table, index);
        made = true;
    } catch (const QsrError& e) {
        if (e.Number() != kDaoPrimaryExists) Quietly(std::string("CREATE INDEX ") + index.name + " ON " + table, e);
    } catch (const std::exception& e) {
        Quietly(std::string("CREATE INDEX ") + index.name + " ON " + table, e);
    }
    DropIdx(r, table, old);
    if (!made && !IndexExists(r.db, table, index.name)) Index(r, table, index);
}

// Hands back the count from the run's Exec; none of the steps in this file looks at it.
int32_t Sql(UpgradeRun& r, const std::string& sql, bool bMsg) { return r.Exec(sql, bMsg); }

// Goes to UpdateJoin with the run's connection, not through the run itself.
int32_t UpdJoin(UpgradeRun& r, const std::string& target, const std::string& set, const std::string& join,
                const std::string& where, bool bMsg) {
    return UpdateJoin(r.db, target, set, join, where, bMsg);
}

void Query(UpgradeRun& r, const char* name, const std::string& sql) { r.DefineQuery(name, sql); }

// Names match without regard to case; an unknown name throws rather than returning empty text.
std::string FinalQuery(const char* name) {
    for (const ViewDef& v : SavedQueries())
        if (EqualNoCase(v.name, name)) return v.sql;
    throw QsrError(kErrInternal, std::string("Consulta sin definición: ") + name);
}

// For example, a run over ParamEmp with idEmpresa 7, word "WHERE" and column "idEmpresa" gives "
// WHERE idEmpresa=7". A run over Param, or one with idEmpresa 0, gives "" and so covers every
// company.
std::string CompanyFilter(const UpgradeRun& r, const char* word, const char* column) {
    if (r.versionTable != "ParamEmp" || r.idEmpresa <= 0) return std::string();
    return std::string(" ") + word + " " + column + "=" + std::to_string(r.idEmpresa);
}

namespace {

// The texts of QLastReliq the steps before 46 define.
const char kRelSelect15[] =
    "SELECT DetReliq.idEmpresa, DetReliq.idDetRel, DetReliq.idReliq, DetReliq.AnoMes, DetReliq.idEmpl, "
    "DetReliq.TotTrib AS RelTotTrib, DetReliq.ImponPrev AS RelImponPrev, DetReliq.Afp AS RelAfp, "
    "DetReliq.Salud AS RelSalud, DetReliq.Impto AS RelImpto, Reliquidacion.UTMsMes, Reliquidacion.FijoMes";
// Joins each last re-liquidation to its detail row on four keys and then to its header. Steps 15
// and 16 put different select lists in front of this same text.
const char kRelFrom15[] =
    " FROM (QLastidReliq INNER JOIN DetReliq ON QLastidReliq.idEmpresa = DetReliq.idEmpresa AND "
    "QLastidReliq.AnoMes = DetReliq.AnoMes AND QLastidReliq.idReliq = DetReliq.idReliq AND "
    "QLastidReliq.idEmpl = DetReliq.idEmpl) INNER JOIN Reliquidacion ON DetReliq.idEmpresa = "
    "Reliquidacion.idEmpresa And DetReliq.idReliq = Reliquidacion.IdReliq";

// NewTable returning false is read as an existing table. IdReliq and Descrip are left out of the
// loop: IdReliq is never added, and Descrip is added afterwards as 50-character text rather than
// as a Long.
void Step1(UpgradeRun& r) {
    if (!NewTable(r, Initial("Reliquidacion", {"IdReliq", "IdEmpl", "IdEmpresa", "AnoMesInicio", "AnoMesTermino",
                                              "Monto", "DifImpuesto", "DifAFP", "DifIsapre", "Saldo", "Descrip",
                                              "UTMsMes", "FijoMes"}))) {
        // A table that is there gets the columns it lacks.
        for (const char* c : {"IdEmpl", "IdEmpresa", "AnoMesInicio", "AnoMesTermino", "Monto", "DifImpuesto",
                              "DifAFP", "DifIsapre", "Saldo", "UTMsMes", "FijoMes"})
            if (!FieldExists(r.db, "Reliquidacion", c)) Add(r, "Reliquidacion", F(c, kLong));
        if (!FieldExists(r.db, "Reliquidacion", "Descrip")) Add(r, "Reliquidacion", F("Descrip", JetType::Text, 50));
    }
    Index(r, "Reliquidacion", Plain("idxEmpl", {"IdEmpl", "AnoMesTermino"}));
    Index(r, "Reliquidacion", Pk("idxCorr", {"IdReliq"}));
    // This column goes in even when the table branch above made nothing, and its failure is
    // counted.
    Add(r, "Sueldos", F("idZona", kInt));
}

// Only NULL rows are touched, so running the step again leaves any zone already set as it is.
void Step2(UpgradeRun& r) { Sql(r, "UPDATE Sueldos SET idZona=-1 WHERE idZona is NULL", false); }

void Step3(UpgradeRun& r) {
    Add(r, "Empleados", F("NoLibroRemu", kBool));
    Add(r, "CCostos", F("Descrip", JetType::Text, 50));
    // The index is dropped before being made again under the same name, now unique over three
    // columns; without the drop, Index would fail and the old definition would stay.
    DropIdx(r, "Empleados", "RUT");
    Index(r, "Empleados", Unique("RUT", {"idEmpresa", "Rut", "Codigo"}));
}

void Step4(UpgradeRun& r) {
    Alter(r, "Bonos", "Monto", kSingle);
    Alter(r, "Descuentos", "Monto", kSingle);
    Add(r, "Bonos", F("Gratif", kBool));
}

void Step5(UpgradeRun& r) {
    Add(r, "Empleados", F("Banco", JetType::Text, 30));
    Add(r, "Empleados", F("TipoCta", kByte));
    Add(r, "Empleados", F("NroCta", JetType::Text, 20));
    NewTable(r, Initial("AreaNegocio", {"IdAreaNegocio", "idEmpresa", "Codigo", "Descripcion"}));
    Index(r, "AreaNegocio", Pk("idxCorr", {"IdAreaNegocio"}));
    Index(r, "AreaNegocio", Unique("idxCod", {"idEmpresa", "Codigo"}));
}

void Step7(UpgradeRun& r) {
    Add(r, "CredCaja", F("TipoDesc", kByte));
    // Sets 0 on every row, including rows that already held a value.
    Sql(r, "UPDATE CredCaja SET TipoDesc=0", false);
    DropIdx(r, "CredCaja", "ixEmpl");
    Index(r, "CredCaja", Plain("ixEmpl", {"IdEmpresa", "IdEmpl", "AnoMes", "IdCaja"}));
}

void Step8(UpgradeRun& r) {
    Add(r, "Resumen", F("idAFP", kLong));
    Add(r, "Resumen", F("Regimen", kByte));
    Add(r, "Resumen", F("ContrIndef", kByte));
    Add(r, "Resumen", F("PorcRegAnt", kSingle));
    Add(r, "Resumen", F("OptSegCes", kByte));
    Add(r, "Resumen", F("Pensionado", kBool));
    // Copies the employee's current values into every month row. The second update runs after it
    // so that a month's own AFP takes the place of the employee's current one.
    UpdJoin(r, "Resumen",
            "Regimen=Empleados.Regimen, ContrIndef=Empleados.Indefinido, PorcRegAnt=Empleados.PorcRegAnt, "
            "OptSegCes=Empleados.ConSegCes, Pensionado=Empleados.Pensionado, idAFP=Empleados.idAFP",
            "Resumen INNER JOIN Empleados ON Resumen.idEmpl=Empleados.idEmpl AND Resumen.idEmpresa=Empleados.idEmpresa",
            "", false);
    // NOT binds to the IS NULL test alone: a month's 0 is taken as well.
    UpdJoin(r, "Resumen", "idAFP=Sueldos.idAFP",
            "Resumen INNER JOIN Sueldos ON Resumen.idEmpl=Sueldos.idEmpl AND Resumen.idEmpresa=Sueldos.idEmpresa "
            "AND Resumen.AnoMes=Sueldos.AnoMes",
            "NOT Sueldos.idAFP IS NULL OR Sueldos.idAFP = 0", false);
    // Both lengths change in one rebuild of the table.
    Alter(r, "Empleados", {{"ApPaterno", JetType::Text, 25}, {"ApMaterno", JetType::Text, 25}});
}

void Step9(UpgradeRun& r) {
    // Placed at position 3, then filled from AnoMesTermino for the rows already present.
    Add(r, "Reliquidacion", F("AnoMes", kLong), 3);
    Sql(r, "UPDATE Reliquidacion SET AnoMes=AnoMesTermino", false);
    Index(r, "Reliquidacion", Plain("idxAnoMes", {"AnoMes"}));
    Add(r, "DiasLibres", F("IdMovPersonal", kLong));
    Add(r, "Licencias", F("AccidenteTrabajo", kBool));
}

void Step11(UpgradeRun& r) {
    Alter(r, "DiasLibres", {{"nDias", kSingle}, {"nHabiles", kSingle}});
    Alter(r, "Sueldos", "DiasNoTrab", kSingle);
    Alter(r, "Licencias", "nDias", kSingle);
    Add(r, "Sueldos", F("ImpSIS", kLong));
    Add(r, "Sueldos", F("MayorRet", kLong));
}

// A DetReliq that already existed without idDetRel gets it as an autonumber at position 0.
// QLastIdReliq takes the catalogue's final text, while QLastReliq, which reads from it, takes the
// early text.
void Step15(UpgradeRun& r) {
    NewTable(r, Initial("DetReliq", {"idDetRel", "idReliq", "idEmpresa", "AnoMes", "idEmpl", "TotTrib", "ImponPrev",
                                     "Afp", "Salud", "Impto"}));
    Index(r, "DetReliq", Pk("Reliq1", {"idReliq", "AnoMes"}));
    if (!FieldExists(r.db, "DetReliq", "idDetRel")) Add(r, "DetReliq", Auto("idDetRel"), 0);
    Index(r, "DetReliq", Unique("idDet", {"idDetRel"}));
    Index(r, "DetReliq", Plain("Empl", {"idEmpresa", "AnoMes", "idEmpl"}));
    Query(r, "QLastIdReliq", FinalQuery("QLastIdReliq"));
    Query(r, "QLastReliq", std::string(kRelSelect15) + kRelFrom15);
    Add(r, "Resumen", F("RelAfp", kLong));
    Add(r, "Resumen", F("RelSalud", kLong));
    Add(r, "Resumen", F("RelImpto", kLong));
}

// The six columns are added before QLastReliq is redefined to select them as its Rel* names.
void Step16(UpgradeRun& r) {
    for (const char* c : {"SisEmpr", "SisEmpl", "SegCesEmpr", "SegCesEmpl", "BaseImpto", "RebZona"})
        Add(r, "DetReliq", F(c, kLong));
    Query(r, "QLastReliq",
          std::string(kRelSelect15) +
              ", DetReliq.SisEmpr as RelSisEmpr, DetReliq.SisEmpl as RelSisEmpl, DetReliq.SegCesEmpr as "
              "RelSegCesEmpr, DetReliq.SegCesEmpl as RelSegCesEmpl, DetReliq.BaseImpto as RelBaseImpto, "
              "DetReliq.RebZona as RelRebZona" +
              kRelFrom15);
}

// Valor, a Long since step 0, becomes Single, and every existing row gets TipoValor 2. A failure
// of that update is shown.
void Step19(UpgradeRun& r) {
    Alter(r, "IsapreEmp", "Valor", kSingle);
    Add(r, "IsapreEmp", F("TipoValor", kByte));
    Sql(r, "UPDATE IsapreEmp SET TipoValor=2", true);
}

void Step20(UpgradeRun& r) {
    NewTable(r, Initial("Alertas", {"idAlerta", "idEmpresa", "AnoMes", "idEmpl", "Mensaje"}));
    if (!FieldExists(r.db, "Alertas", "idAlerta")) Add(r, "Alertas", Auto("idAlerta"), 0);
    Index(r, "Alertas", Pk("Prim", {"idAlerta"}));
    Index(r, "Alertas", Plain("Alerta", {"idEmpresa", "AnoMes", "idEmpl"}));
}

void Step21(UpgradeRun& r) {
    Alter(r, "Resumen", {{"DiasTrab", kSingle}, {"DiasNoTrab", kSingle}});
    Add(r, "Resumen", F("DiasTrabReal", kSingle));
    Add(r, "Resumen", F("ValSemCorr", kDouble));
    Add(r, "Resumen", F("ImponSegCesEmpl", kLong));
}

// Besides widening the text column, this step runs CreaIndicesRrHh, whose outcome is not checked
// here.
void Step24(UpgradeRun& r) {
    Alter(r, "RH_NivelEstudios", "Carrera", JetType::Text, 80);
    Add(r, "Empleados", F("email", JetType::Text, 80));
    CreaIndicesRrHh(r.db);
}

void Step27(UpgradeRun& r) {
    Alter(r, "Empleados", {{"Tel", JetType::Text, 20}, {"Cel", JetType::Text, 20}});
    NewTable(r, Initial("AsistDiario", {"idAsist", "idEmpl", "AnoMes", "idEmpresa", "DiasTrab", "DiasFest", "Diario"}));
    Index(r, "AsistDiario", Pk("AnoMesEmpl", {"AnoMes", "idEmpl"}));
    if (!FieldExists(r.db, "AsistDiario", "idAsist")) Add(r, "AsistDiario", Auto("idAsist"), 0);
    Index(r, "AsistDiario", Unique("ixAsist", {"idAsist"}));
    // The default covers new rows only; the UPDATE after it gives 1 to the rows already in
    // Sueldos.
    Add(r, "Sueldos", F("TSueldo", kByte, 0, "1"));
    Sql(r, "UPDATE Sueldos SET TSueldo=1", false);
    // The month results already stored keep no value.
    Add(r, "Resumen", F("TSueldo", kByte, 0, "1"));
}

void Step28(UpgradeRun& r) {
    // Its failures are its own to show: the version advances past them.
    CreaTablasCCostosAdv(r.db);
    Index(r, "CertifEmpl", Pk("idCert", {"IdCertifEmpl"}));
    Index(r, "CertifEmpl", Unique("Empl", {"Ano", "IdEmpresa", "IdEmpl"}));
}

void Step29(UpgradeRun& r) {
    Add(r, "Sueldos", F("PTPesado", kSingle));
    Add(r, "Resumen", F("CotTPesado", kLong));
    // Only Resumen's NULLs become 0; the new PTPesado column of Sueldos is not filled.
    Sql(r, "UPDATE Resumen SET CotTPesado=0 WHERE CotTPesado IS NULL", false);
}

void Step31(UpgradeRun& r) {
    Index(r, "Resumen", Unique("Idx_Empr", {"idEmpresa", "AnoMes", "idEmpl"}));
    // The swap runs only when Aux is new in this run: a repeated step never
    // swaps the values back.
    bool nueva = false;
    try {
        r.AddFieldPlaced("Resumen", F("Aux", kDouble));
        nueva = true;
    } catch (const QsrError& e) {
        // kDaoFieldExists means a run before this one already added Aux. Any other error is tried
        // again through Add, whose failure is counted and stops the step.
        if (e.Number() != kDaoFieldExists) Add(r, "Resumen", F("Aux", kDouble));
    }
    if (!nueva) return;
    // Both sides of each assignment read the row as it was: one pass swaps.
    Sql(r, "UPDATE Resumen SET APVCEmpr = APVCEmpl, APVCEmpl = APVCEmpr", false);
}

}  // namespace

// Entries go in the order they run. In each entry, the third number is the version the wrapped
// step writes once its run stays ok.
void StepsTo31(UpgradeSteps& s) {
    s.push_back({1, 1, 2, Step1});
    s.push_back({2, 2, 3, Step2});
    s.push_back({3, 3, 4, Step3});
    s.push_back({4, 4, 5, Step4});
    s.push_back({5, 5, 6, Step5});
    s.push_back({6, 6, 7, [](UpgradeRun& r) { Add(r, "Bonos", F("HExtra", kBool)); }});
    s.push_back({7, 7, 8, Step7});
    s.push_back({8, 8, 9, Step8});
    s.push_back({9, 9, 10, Step9});
    s.push_back({10, 10, 11, [](UpgradeRun& r) { Add(r, "Bonos", F("Proporc", kBool)); }});
    // This entry has 12 as its second number and leads to 13; no entry is numbered 12.
    s.push_back({11, 12, 13, Step11});
    s.push_back({13, 13, 14, [](UpgradeRun& r) { Add(r, "Empleados", F("VacaUsadas", kInt)); }});
    s.push_back({14, 14, 15, [](UpgradeRun& r) { Add(r, "Empleados", F("Patronal", kBool)); }});
    s.push_back({15, 15, 16, Step15});
    s.push_back({16, 16, 17, Step16});
    s.push_back({17, 17, 18, [](UpgradeRun& r) { Add(r, "Resumen", F("TotalHaberes", kLong)); }});
    s.push_back({18, 18, 19, [](UpgradeRun& r) {
                     Alter(r, "Sueldos", {{"HorasSem", kSingle}, {"DiasMensuales", kSingle}, {"DiasSemana", kSingle}});
                 }});
    s.push_back({19, 19, 20, Step19});
    s.push_back({20, 20, 21, Step20});
    s.push_back({21, 21, 22, Step21});
    s.push_back({22, 22, 23, [](UpgradeRun& r) { CreaTablasRrHh(r.db); }});
    s.push_back({23, 23, 24, [](UpgradeRun& r) {
                     Add(r, "Reliquidacion", F("DifSegCesEmpr", kLong));
                     Add(r, "Reliquidacion", F("DifSegCesEmpl", kLong));
                 }});
    s.push_back({24, 24, 25, Step24});
    s.push_back({25, 25, 26, [](UpgradeRun& r) { Add(r, "RH_NivelEstudios", F("AnoTermino", kInt)); }});
    s.push_back({26, 26, 27, [](UpgradeRun& r) { Add(r, "Resumen", F("DescAtraso", kLong)); }});
    s.push_back({27, 27, 28, Step27});
    s.push_back({28, 28, 29, Step28});
    s.push_back({29, 29, 30, Step29});
    s.push_back({30, 30, 31, [](UpgradeRun& r) { Alter(r, "Sueldos", "SueldoBase", kDouble); }});
    s.push_back({31, 31, 32, Step31});
}

}  // namespace emprsteps

// Built on the first call only, as a function-local static, by appending the three parts in order.
// The reference returned stays valid for the rest of the program.
const UpgradeSteps& CompanyUpgradeSteps() {
    static const UpgradeSteps steps = [] {
        UpgradeSteps s;
        emprsteps::StepsTo31(s);
        emprsteps::StepsTo73(s);
        emprsteps::StepsTo120(s);
        return s;
    }();
    return steps;
}

}  // namespace qsr
