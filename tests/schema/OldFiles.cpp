// Old combined files for the ladder tests (see OldFiles.h).
#include "OldFiles.h"

#include "CompanyV0.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"

namespace qsr::test {

namespace {

// Tables the ladders create.
const char* const kMadeTables[] = {
    "Licencias", "Mutual", "Bonos", "Descuentos", "TipoDoc", "CCostos", "DiasLibres", "TramosAsigFam", "APVCEmp",
    "Cuenta2Emp", "CredCaja", "CargasRetroactivas", "AfiliadoVoluntario", "MovPersonal", "ExCajasReg", "EmpresaAno",
    "CertifEmpl", "Festivos", "Zonas", "ParamZonas", "PrivEmpresa", "Bancos", "Regiones", "Ciudades", "Comunas",
    "Paises", "CausalesFin", "CiasCovid", "Email"};

// Columns the ladders add to tables that were there before them.
const std::map<std::string, std::string> kMadeColumns = {
    {"Anticipos", "idAnticip Dia idEmpresa"},
    {"Sueldos", "DiasLicenc idSueldos Comision HorasExt100 SueldoUF OtrasHrsExt idEmpresa idCCosto ImpSegCes "
                "NCargasFam NCargasMat NCargasInv TramoAsigFam HorasSem DiasMensuales IdCajaEmpl IdExCajaReg "
                "MinAtrasos DiasSemana"},
    {"Empleados", "FIngAFP PorcRegAnt ConSegCes CCosto Direc Comuna Ciudad Tel Cel FNacim Pensionado TipoTrabajo "
                  "Nacional Sexo RolPrivado Codigo Obs RutAfVol NombresAfVol ApPaternoAfVol ApMaternoAfVol "
                  "AfVolActivo FDesdeSindic IdExCajaReg idAFPRecSegCes ColMovFija FFiniquito AnosPrevios"},
    {"APVEmp", "idAPVEmp idEmpresa NumContrato FormaPago ValorAPVPs idRegimen"},
    {"IsapreEmp", "idIsapreEmp idEmpresa NumContrato"},
    {"Resumen", "SegAcc Comision HorasExt100 Prestamo DiasNoTrab DiasLic OtrasHrsExt OtrosDesc BononoImp ValNoTrab "
                "idCCosto RebZona ImponSegCes CotSisEmpl CotSisEmpr CargasRetro APVCEmpr APVCEmpl CredCCAFValor "
                "AFPCuenta2 AfVolCodAFP AfVolCap AfVolAhorro AfVolUltCoti Moviliz Colac CCAF"},
    {"AnoMesEmpr", "idAnoMesEmp TxBono DescZona FactorZona TopeZona AsigFamPorTramo RangoSIS"},
    {"UF", "ValorUTM IMM FactorAct IMM18"},
    {"Prestamos", "idPrestamo idEmpresa NCuotas CuotaActual TipoValor"},
    {"Empresas", "Giro xdtConvenio CodRegion CodCiudad CodComuna xdtFecConv idBanco CtaBanco Estado DirecNro "
                 "DirecOfi NivMaxCCostosAdv VerNCCostosPorEmpl"},
    {"ComisAFP", "ComPens ComSIS idComisAFP"},
    {"AFP", "ArchPago ArchNoPago CodPrevired CodDT"},
    {"Isapres", "Archivo CodPrevired CodDT"},
    {"Cajas", "CodPrevired CodDT"},
    {"NombresAPV", "CodPrevired"},
    {"Usuarios", "Privilegios FiltroEmpresa"},
};

// Indexes the ladders make on tables that were there before them.
const std::map<std::string, std::string> kMadeIndexes = {
    {"Param", "Prim idx_Prim TipoCod"},
    {"Isapres", "Nom idx_Cod"},
    {"AFP", "Nom idx_Cod idx_Nom"},
    {"Empleados", "RUT"},
    {"AnoMesEmpr", "EmprAnoMes"},
    {"APVEmp", "idEmplAnoMes ixCorr"},
    {"Anticipos", "ixCorr ixEmpl"},
    {"Prestamos", "ixCorr"},
    {"ComisAFP", "idComis ix_AnoMes"},
    {"Empresas", "idx_idEmpr idx_Rut"},
    {"Cajas", "idx_Corr idx_Cod idx_Nom"},
    {"NombresAPV", "idx_Corr idx_Cod idx_Nom"},
    {"Impuestos", "ix_AnoMes"},
};

// Columns the ladders widen or retype: their old form.
struct OldForm {
    // Table and column are matched against the catalogue ignoring case; type and size replace the
    // catalogue's values in the oldest file.
    const char* table;
    const char* column;
    JetType type;
    // Only Text entries give a width here; the Long entry carries 0.
    int32_t size;
};
const OldForm kOldForms[] = {
    {"Empresas", "RazonSoc", JetType::Text, 50},
    {"Empleados", "Nombres", JetType::Text, 20},
    {"Prestamos", "Monto", JetType::Long, 0},
    {"Param", "Tipo", JetType::Text, 10},
    {"Param", "Valor", JetType::Text, 50},
};

// Indexes of the old files that the ladders drop and replace.
struct OldIndex {
    const char* table;
    IndexDef index;
};
// Built on the first call and kept for the program's life, so the references OldestTables loops
// over stay valid.
const std::vector<OldIndex>& OldIndexes() {
    static const std::vector<OldIndex> v = {
        {"Empleados", IndexDef{"Rut", {"Rut"}, false, false}},
        {"APVEmp", IndexDef{"EmplAnoMes", {"idEmpl", "AnoMes"}, false, false}},
    };
    return v;
}

// Gathers the words listed for table as a set of lowercase names; for example, "IsapreEmp" gives
// {idisapreemp, idempresa, numcontrato}. It scans every entry with EqualNoCase rather than calling
// find, because the map keys are compared with case. A table that is not listed gives an empty
// set.
std::set<std::string> Words(const std::map<std::string, std::string>& m, const std::string& table) {
    std::set<std::string> out;
    for (const auto& [t, list] : m) {
        if (!EqualNoCase(t, table)) continue;
        // The >> operator splits on any run of whitespace, so the long lists may wrap or hold
        // extra spaces.
        std::istringstream in(list);
        std::string w;
        while (in >> w) out.insert(LowerAscii(w));
    }
    return out;
}

std::string Lower(const std::string& s) { return LowerAscii(s); }

}  // namespace

// Returns the company tables as they are at version 0, followed by every common table the company
// list does not also name. Each table is cut back to the oldest structure the ladders start from.
std::vector<TableDef> OldestTables() {
    std::vector<TableDef> out;
    // The company tables as the company ladder starts from them, less what
    // the old ladder adds before it.
    const std::vector<TableDef> company = CompanyTablesV0();
    std::vector<const TableDef*> all;
    // A common table whose name is also a company table is skipped, so the version-0 company
    // definition wins and each name appears once.
    for (const TableDef& t : CommonTables()) {
        if (std::none_of(company.begin(), company.end(), [&](const TableDef& c) { return EqualNoCase(c.name, t.name); }))
            all.push_back(&t);
    }
    // The pointers refer into the local company vector, which lives until the function returns, so
    // they stay valid through the loop below.
    for (const TableDef& t : company) all.push_back(&t);
    for (const TableDef* src : all) {
        // Tables that a ladder creates are left out entirely rather than emptied.
        if (std::any_of(std::begin(kMadeTables), std::end(kMadeTables),
                        [&](const char* n) { return EqualNoCase(n, src->name); }))
            continue;
        // The definition is copied, so the catalogue and the version-0 list keep their own form.
        TableDef t = *src;
        const std::set<std::string> cols = Words(kMadeColumns, t.name);
        // Removes the columns the ladders add, matching lowercased names against the lowercased
        // set.
        std::erase_if(t.fields, [&](const FieldDef& f) { return cols.count(Lower(f.name)) > 0; });
        for (FieldDef& f : t.fields) {
            for (const OldForm& o : kOldForms) {
                if (EqualNoCase(o.table, t.name) && EqualNoCase(o.column, f.name)) {
                    f.type = o.type;
                    f.size = o.size;
                }
            }
        }
        // Drops an index either by its own name or when any of its columns was removed above. The
        // field is copied, so removing a leading '-' for the lookup leaves the index itself
        // unchanged.
        const std::set<std::string> idx = Words(kMadeIndexes, t.name);
        std::erase_if(t.indexes, [&](const IndexDef& i) {
            if (idx.count(Lower(i.name))) return true;
            for (std::string f : i.fields) {
                if (!f.empty() && f[0] == '-') f.erase(0, 1);
                if (cols.count(Lower(f))) return true;
            }
            return false;
        });
        // The replaced old indexes are appended after the erase, so the name filter cannot remove
        // them. For example, Empleados loses the catalogue's RUT index (names compared lowercased)
        // and gets the old Rut index back.
        for (const OldIndex& o : OldIndexes())
            if (EqualNoCase(o.table, t.name)) t.indexes.push_back(o.index);
        out.push_back(std::move(t));
    }
    return out;
}

// Creates the file and its tables, then writes the settings rows under idEmpresa -1. The VERSIONBD
// row has Codigo 0; a negative verBdEmp writes no VERBDEMP row, and any other value is bound as
// its Codigo.
DbRef MakeOldestFile(const std::string& path, int verBdEmp) {
    DbOpenOptions create;
    create.create = true;
    DbRef db = OpenDatabase(path, create);
    for (const TableDef& t : OldestTables()) CreateTable(db, t);
    db->Execute("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'VERSIONBD', 0, 'Versión B.D.')");
    if (verBdEmp >= 0)
        db->Execute("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'VERBDEMP', ?, 'Versión B.D. Empr')",
                    {DbValue(verBdEmp)});
    return db;
}

namespace {

// Gives the type's enum number, with the size added in brackets only for Text, so a size
// difference on a non-text column is never reported.
std::string TypeText(const FieldDef& f) {
    return std::to_string(static_cast<int>(f.type)) + (f.type == JetType::Text ? "(" + std::to_string(f.size) + ")" : "");
}

// Leaves out the index name, so two indexes match when their lowercased columns and their flags
// agree. For example, {"idEmpl","AnoMes"} marked unique gives "(idempl,anomes) unique"; primary
// takes precedence over unique.
std::string IndexText(const IndexDef& i) {
    std::string s = "(";
    for (size_t k = 0; k < i.fields.size(); ++k) s += (k ? "," : "") + LowerAscii(i.fields[k]);
    s += ")";
    if (i.primary) s += " primary";
    else if (i.unique) s += " unique";
    return s;
}

// Sorted object names of one sqlite_master type. Names beginning sqlite_ or QsrCat are left out;
// LIKE ignores ASCII case here.
std::vector<std::string> Names(const DbRef& db, const char* type) {
    std::vector<std::string> names;
    const DbResult r = db->Query(std::string("SELECT name FROM sqlite_master WHERE type='") + type +
                                 "' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'QsrCat%' ORDER BY name");
    for (size_t i = 0; i < r.rows; ++i) names.push_back(r.values[i].Str());
    return names;
}

}  // namespace

std::vector<std::string> CompareStructure(const DbRef& got, const DbRef& want) {
    std::vector<std::string> diff;
    const std::vector<std::string> gotTables = Names(got, "table");
    const std::vector<std::string> wantTables = Names(want, "table");
    auto has = [](const std::vector<std::string>& v, const std::string& n) {
        return std::any_of(v.begin(), v.end(), [&](const std::string& x) { return EqualNoCase(x, n); });
    };
    for (const std::string& t : wantTables)
        if (!has(gotTables, t)) diff.push_back("table missing: " + t);
    for (const std::string& t : gotTables)
        if (!has(wantTables, t)) diff.push_back("table extra: " + t);
    // Only tables present in both files are compared further; missing or extra ones are already
    // listed above.
    for (const std::string& t : wantTables) {
        if (!has(gotTables, t)) continue;
        TableDef g, w;
        ReadTableDef(got, t, g);
        ReadTableDef(want, t, w);
        std::string gotCols, wantCols;
        // Columns are joined in their stored order and compared as one lowercased string, so
        // order, type and Text size count, but the case of a name does not.
        for (const FieldDef& f : g.fields) gotCols += " " + f.name + ":" + TypeText(f);
        for (const FieldDef& f : w.fields) wantCols += " " + f.name + ":" + TypeText(f);
        if (LowerAscii(gotCols) != LowerAscii(wantCols))
            diff.push_back("columns of " + t + ":" + gotCols + " | want:" + wantCols);
        // Multisets count identical indexes, so a file with two equal indexes differs from one
        // with a single copy.
        std::multiset<std::string> gi, wi;
        for (const IndexDef& i : g.indexes) gi.insert(IndexText(i));
        for (const IndexDef& i : w.indexes) wi.insert(IndexText(i));
        // Walking a multiset visits a repeated key once per copy, which can push the same line
        // more than once.
        for (const std::string& i : wi)
            if (gi.count(i) < wi.count(i)) diff.push_back("index missing: " + t + " " + i);
        for (const std::string& i : gi)
            if (wi.count(i) < gi.count(i)) diff.push_back("index extra: " + t + " " + i);
    }
    // Duplicates of one index line once.
    std::sort(diff.begin(), diff.end());
    // std::unique removes only adjacent repeats, which is why the sort comes first; the sort also
    // orders the table lines alphabetically.
    diff.erase(std::unique(diff.begin(), diff.end()), diff.end());
    // Saved queries are compared by name only and are appended after the sort, unsorted.
    const std::vector<std::string> gotViews = Names(got, "view");
    const std::vector<std::string> wantViews = Names(want, "view");
    for (const std::string& v : wantViews)
        if (!has(gotViews, v)) diff.push_back("query missing: " + v);
    for (const std::string& v : gotViews)
        if (!has(wantViews, v)) diff.push_back("query extra: " + v);
    return diff;
}

}  // namespace qsr::test
