// The numbered steps of the common-database ladder, 112 to 145.  Files this
// program creates start at the last version and need none of them.  Tables
// and indexes the steps make go through the schema API in the shape each
// step gives them; statements that carry stored or fixed values bind them.
#include <exception>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/schema/Seed.h"
#include "db/schema/TablasCCostosAdv.h"
#include "db/schema/UpgradeFillIns.h"
#include "db/schema/UpgradeGen.h"
#include "db/schema/UpgradeOps.h"

namespace qsr {

namespace {

using namespace upgrade;

// Both helpers run sql with its bound params on the run's database. They differ only in ExecSql's
// last flag: true for Reported, false for Silent.
void Reported(UpgradeRun& run, const std::string& sql, const DbParams& params = {}) {
    ExecSql(run.db, sql, params, true);
}
void Silent(UpgradeRun& run, const std::string& sql, const DbParams& params = {}) {
    ExecSql(run.db, sql, params, false);
}

// True when sql returns at least one row. A recordset that fails to open counts as no row, so the
// callers then go on and insert.
bool HasRow(UpgradeRun& run, const std::string& sql) {
    RecordsetPtr rs = OpenRs(run.db, sql, true);
    const bool found = rs && !rs->Eof();
    CloseRs(rs);
    return found;
}

// Document kinds of the RTF templates.
void Step112(UpgradeRun& run) {
    // Nombre is widened before any insert writes the longer certificate names.
    run.Alter("TipoDoc", "Nombre", kText, 30);
    AddCol(run, "TipoDoc", Fld("TipoDocRTF", kInt));
    // Template file names are compared in lower case, so any casing of the stored name is tagged.
    Reported(run, "UPDATE TipoDoc SET TipoDocRTF = 1 WHERE lower(FileRTF) IN ('contratodemo.rtf', 'contrato.rtf')");
    Reported(run, "UPDATE TipoDoc SET TipoDocRTF = 2 WHERE lower(FileRTF) IN ('finiquitodemo.rtf', 'finiquito.rtf')");
    // Each certificate row is inserted only when no row holds its file yet, so a rerun adds no
    // duplicate.
    if (!HasRow(run, "SELECT * FROM TipoDoc WHERE lower(FileRTF) = 'certvacacionesdemo.rtf'"))
        Reported(run, "INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Cert. Vacaciones DEMO', "
                      "'CertVacacionesDemo.rtf', 3)");
    if (!HasRow(run, "SELECT * FROM TipoDoc WHERE lower(FileRTF) = 'certantiguedaddemo.rtf'"))
        Reported(run, "INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Cert. Antiguedad DEMO', "
                      "'CertAntiguedadDemo.rtf', 4)");
}

// Extreme-zone tables: the id goes first, as the step places it.
void Step113(UpgradeRun& run) {
    // NewTable giving false is taken as the table already being there. The id column is then added
    // at position 0, so it comes first.
    if (!NewTable(run, {"Zonas", DbFileKind::Common, {AutoFld("idZona"), Fld("Zona", kText, 20)}, {}}))
        AddCol(run, "Zonas", AutoFld("idZona"), OnFail::Count, 0);
    if (!NewTable(run, {"ParamZonas",
                        DbFileKind::Common,
                        {AutoFld("idParamZona"), Fld("IdZona", kLong), Fld("Porc", kSingle), Fld("Tope", kLong),
                         Fld("AnoMes", kLong)},
                        {}}))
        AddCol(run, "ParamZonas", AutoFld("idParamZona"), OnFail::Count, 0);
}

void Step114(UpgradeRun& run) {
    NewIndex(run, "Zonas", Idx("Prim", {"idZona"}, true, true));
    NewIndex(run, "Zonas", Idx("Zona", {"Zona"}, true));
    NewIndex(run, "ParamZonas", Idx("Prim", {"idParamZona"}, true, true));
    // Unique over zone and month, so one zone holds one rate per month.
    NewIndex(run, "ParamZonas", Idx("ZonaAnoMes", {"IdZona", "AnoMes"}, true));
}

// The sample pension fund with its first rates.
void Step115(UpgradeRun& run) {
    // A sample fund already present, in any casing of its name, ends the step, so neither the fund
    // nor its rates are inserted twice.
    if (HasRow(run, "SELECT * FROM AFP WHERE lower(AFP) = 'modelo'")) return;
    Reported(run, "INSERT INTO AFP (AFP, ArchPago, ArchNoPago, CodPrevired) VALUES ('Modelo', "
                  "'PlanillaBaseModelo.xls', 'NPPlanillaBaseModelo.xls', 34)");
    // The id is read back by name after the insert. If it cannot be read, id stays 0 and no rate
    // row is written.
    int32_t id = 0;
    RecordsetPtr rs = OpenRs(run.db, "SELECT IdAFP FROM AFP WHERE lower(AFP) = 'modelo'", true);
    if (rs && !rs->Eof()) id = GetField(rs->Fields("IdAFP")).Lng();
    CloseRs(rs);
    if (id > 0)
        Reported(run, "INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (?, 201007, 0.0114, "
                      "0.0114, 0.0149)",
                 DbParams{DbValue(id)});
}

void Step117(UpgradeRun& run) {
    // Param's Tipo and Valor get their widths in one Alter call.
    run.Alter("Param", {{"Tipo", kText, 15}, {"Valor", kText, 255}});
}

// The advanced cost-centre settings of a company: their warnings are
// shown, but the step goes on whatever they say.
void Step118(UpgradeRun& run) { CreaColsCCostosAdv(run.db); }

void Step119(UpgradeRun& run) {
    AddCol(run, "Usuarios", Fld("FiltroEmpresa", kByte));
    NewTable(run, {"PrivEmpresa",
                   DbFileKind::Common,
                   {Fld("IdUsuario", kLong), Fld("IdEmpresa", kLong), Fld("TieneAccesoEmpresa", kByte),
                    Fld("Privilegios", kLong)},
                   {Idx("Priv", {"IdUsuario", "IdEmpresa"}, true, true)}});
    // The old private-roll flag becomes the privilege bit 0x1000.
    Silent(run, "UPDATE Usuarios SET Privilegios = Privilegios + 4096 WHERE AdmRolPrivado <> 0");
    // Clearing the flag after moving it keeps a second run from adding 4096 again to the same
    // users, since only non-zero flags are moved.
    Reported(run, "UPDATE Usuarios SET AdmRolPrivado = 0");
}

void Step120(UpgradeRun& run) { NewIndex(run, "Param", Idx("Prim", {"idEmpresa", "Tipo", "Codigo"}, true, true)); }

void Step121(UpgradeRun& run) {
    NewIndex(run, "ComisAFP", Idx("ix_AnoMes", {"AnoMes"}));
    NewIndex(run, "ParamZonas", Idx("ix_AnoMes", {"AnoMes"}));
    // Unlike the other two month indexes, this one is unique over month and bracket number, so a
    // month cannot hold the same bracket twice.
    NewIndex(run, "TramosAsigFam", Idx("ix_AnoMes", {"AnoMes", "NumTramo"}, true));
}

struct Bank {
    int32_t code;
    const char* name;
};
// Each entry pairs the number stored in CodSBIF with the name stored in Banco.
constexpr Bank kBanks[] = {{12, "Estado"},   {16, "BCI"},      {14, "SCOTIABANK"}, {27, "CORPBANCA"},
                           {28, "BICE"},     {37, "Santander"}, {39, "Itaú"},      {49, "Security"},
                           {51, "Falabella"}, {1, "De Chile"}};

void Step122(UpgradeRun& run) {
    FieldDef code = Fld("CodSBIF", kLong);
    // Both columns are marked NOT NULL before NewTable receives the definitions.
    code.notNull = true;
    FieldDef name = Fld("Banco", kText, 30);
    name.notNull = true;
    NewTable(run, {"Bancos", DbFileKind::Common, {AutoFld("idBanco"), code, name},
                   {Idx("idx_Cod", {"CodSBIF"}, true, true)}});
    NewIndex(run, "Bancos", Idx("idx_Corr", {"idBanco"}, true));
    // Values are bound, so names with accents go in as written.
    for (const Bank& b : kBanks)
        Reported(run, "INSERT INTO Bancos (CodSBIF, Banco) VALUES (?, ?)", DbParams{DbValue(b.code), DbValue(b.name)});
}

void Step123(UpgradeRun& run) { AddCol(run, "Empresas", Fld("xdtConvenio", kText, 15)); }

// The territorial division, the termination causes and the location codes
// of every company.
void Step124(UpgradeRun& run) {
    // The division tables are made before CargaComunas loads them. The Empresas code columns are
    // added with default 0 before UpdCodComunas matches the address texts against the loaded
    // names.
    NewTable(run, {"Regiones",
                   DbFileKind::Common,
                   {AutoFld("idRegion"), Fld("CodRegion", kByte), Fld("Region", kText, 50)},
                   {Idx("idxCod", {"CodRegion"}, true, true), Idx("idxNom", {"Region"}, true),
                    Idx("idxCorr", {"idRegion"}, true)}});
    NewTable(run, {"Ciudades",
                   DbFileKind::Common,
                   {AutoFld("idCiudad"), Fld("CodCiudad", kLong), Fld("Ciudad", kText, 30), Fld("CodRegion", kByte)},
                   {Idx("idxCod", {"CodCiudad"}, true, true), Idx("idxNom", {"Ciudad"}, true),
                    Idx("idxReg", {"CodRegion"}), Idx("idxCorr", {"idCiudad"})}});
    NewTable(run, {"Comunas",
                   DbFileKind::Common,
                   {AutoFld("idComuna"), Fld("CodComuna", kLong), Fld("Comuna", kText, 30), Fld("CodCiudad", kLong)},
                   {Idx("idxCod", {"CodComuna"}, true, true), Idx("idxNom", {"Comuna"}, true),
                    Idx("idxCiu", {"CodCiudad"}), Idx("idxCorr", {"idComuna"})}});
    CargaComunas(run.db);
    // The QArticFin query is made from the catalogue before CargaArticFin runs.
    CatalogueQuery(run, "QArticFin", false);
    CargaArticFin(run.db);
    AddCol(run, "Empresas", Fld("CodRegion", kByte, 0, "0"));
    AddCol(run, "Empresas", Fld("CodCiudad", kInt, 0, "0"));
    AddCol(run, "Empresas", Fld("CodComuna", kLong, 0, "0"));
    // Company 0 means no company limit: every company is filled.
    UpdCodComunas(run.db, true, 0);
}

void Step125(UpgradeRun& run) { AddCol(run, "PrivEmpresa", Fld("CCostos", kText, 50)); }

struct Visa {
    int32_t code;
    const char* text;
};
// The code and text of each visa kind, written below as TIPOVISA rows.
constexpr Visa kVisas[] = {{1, "A) Turista"},
                           {2, "B) Sujeta a contrato"},
                           {3, "C) Estudiante"},
                           {4, "D) Residencia temporaria"},
                           {5, "E) Tech"},
                           {6, "F) Prog. vacaciones y trabajo - A.P."},
                           {7, "G) Prog. vacaciones y trabajo - (W.H.)"},
                           {8, "H) Oportunidades"},
                           {9, "I) Orientación Internacional"},
                           {10, "J) Orientación Nacional"}};

void Step126(UpgradeRun& run) {
    AddCol(run, "Empresas", Fld("xdtFecConv", kLong, 0, "0"));
    NewIndex(run, "Param", Idx("idx_Prim", {"idEmpresa", "Tipo", "Codigo"}, true, true));
    // These rows use company -1, as do the ARTICFIN rows read in step 135 and the VERSION row
    // written by CorrigeBaseGen.
    for (const Visa& v : kVisas) InsParam(run.db, -1, "TIPOVISA", v.code, v.text);
    CargaComunas(run.db);
    CargaRegionNuble(run.db);
    AddCol(run, "TramosAsigFam", Fld("Estado", kByte, 0, "0"));
    NewIndex(run, "TipoDoc", Idx("idxNom", {"TipoDocRTF", "Nombre"}, true, true));
}

void Step127(UpgradeRun& run) {
    AddCol(run, "Empresas", Fld("idBanco", kInt, 0, "0"));
    AddCol(run, "Empresas", Fld("CtaBanco", kText, 20));
}

// The provinces of Ñuble pass through temporary names, so no statement
// gives two of them one name while Ciudad is unique.
void Step128(UpgradeRun& run) {
    const char* names[] = {"Ciu_161", "Ciu_162", "Ciu_163", "Diguillín", "Itata", "Punilla"};
    // 161 + i % 3 gives 161, 162, 163, 161, 162, 163. Each province first takes its temporary name
    // and then its final one; for example, 161 goes to Ciu_161 and then to Diguillín.
    for (int i = 0; i < 6; ++i)
        Reported(run, "UPDATE Ciudades SET Ciudad = ? WHERE CodCiudad = ?",
                 DbParams{DbValue(names[i]), DbValue(161 + i % 3)});
}

void Step129(UpgradeRun& run) {
    // Only the Isapres code index is checked again later: IsapreCodeCheck retries it in steps 134
    // and 135 and tells the user of duplicates.
    NewIndex(run, "Empresas", Idx("idx_idEmpr", {"IdEmpresa"}, true, true));
    NewIndex(run, "Empresas", Idx("idx_Rut", {"Rut"}, true));
    NewIndex(run, "AFP", Idx("idx_Cod", {"CodPrevired"}, true));
    NewIndex(run, "AFP", Idx("idx_Nom", {"AFP"}, true));
    NewIndex(run, "Cajas", Idx("idx_Corr", {"idCaja"}, true, true));
    NewIndex(run, "Cajas", Idx("idx_Cod", {"CodPrevired"}, true));
    NewIndex(run, "Cajas", Idx("idx_Nom", {"Caja"}, true));
    NewIndex(run, "ExCajasReg", Idx("idx_Cod", {"CodPrevired"}, true));
    NewIndex(run, "ExCajasReg", Idx("idx_Nom", {"ExCajaReg"}, true));
    NewIndex(run, "Isapres", Idx("idx_Cod", {"CodPrevired"}, true));
    NewIndex(run, "Mutual", Idx("idx_Cod", {"CodPrevired"}, true));
    NewIndex(run, "Mutual", Idx("idx_Nom", {"Mutual"}, true));
    NewIndex(run, "NombresAPV", Idx("idx_Corr", {"idAPV"}, true, true));
    NewIndex(run, "NombresAPV", Idx("idx_Cod", {"CodPrevired"}, true));
    NewIndex(run, "NombresAPV", Idx("idx_Nom", {"APV"}, true));
    NewIndex(run, "Bancos", Idx("idx_Cod", {"CodSBIF"}, true));
    NewIndex(run, "Bancos", Idx("idx_Nom", {"Banco"}, true));
}

void Step130(UpgradeRun& run) {
    FieldDef pais = Fld("Pais", kText, 20);
    // Pais is made NOT NULL before the table definition is built.
    pais.notNull = true;
    NewTable(run, {"Paises", DbFileKind::Common, {AutoFld("idPais"), pais, Fld("CodPais", kText, 3)},
                   {Idx("idx_Pais", {"idPais"}, true, true)}});
    NewIndex(run, "Paises", Idx("idx_Cod", {"CodPais"}, true));
}

// CCostos of PrivEmpresa goes from the 50 characters of step 125 to 150.
void Step131(UpgradeRun& run) { run.Alter("PrivEmpresa", "CCostos", kText, 150); }

void Step132(UpgradeRun& run) {
    AddCol(run, "Empresas", Fld("Estado", kByte, 0, "0"));
    // Whatever the added column holds in existing rows, every company is set to state 0 here.
    Reported(run, "UPDATE Empresas SET Estado=0");
}

void Step133(UpgradeRun& run) {
    // CodPrevired is given as text. Silent lets a row that the unique name or code index of step
    // 129 refuses on a rerun pass without a message.
    Silent(run, "INSERT INTO AFP (AFP, CodPrevired) VALUES ('Uno', '35')");
    Silent(run, "INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Uno', '035')");
}

// The Previred codes of the Isapres must be unique; duplicates are the
// user's to mend, and the ladder goes on meanwhile.
void IsapreCodeCheck(UpgradeRun& run) {
    // Only kDaoDuplicateKey gets the message. Any other outcome is left as NewIndex handled it.
    if (NewIndex(run, "Isapres", Idx("idx_Cod", {"CodPrevired"}, true)) == kDaoDuplicateKey)
        MsgLog("Hay códigos de Isapre que están duplicados. Use el menú Mantención >> Isapres para corregir el "
               "código, luego cierre el programa y vuelva a ingresar.",
               vbExclamation);
}

void Step134(UpgradeRun& run) {
    AddCol(run, "PrivEmpresa", Fld("CCostos", kText, 50));
    NewIndex(run, "ExCajasReg", Idx("idx_Nom", {"ExCajaReg"}, true));
    IsapreCodeCheck(run);
}

// Directorate code of each ARTICFIN cause (0: not copied).
int32_t CodCausal(int32_t codigo) {
    // Examples: code 7 gives 24, 13 gives 11, both 15 and 16 give 13, 17 gives 14 and 20 gives 18.
    // Anything outside 1 to 20 gives 0.
    if (codigo >= 1 && codigo <= 6) return codigo + 2;
    if (codigo >= 7 && codigo <= 12) return codigo + 17;
    if (codigo == 13 || codigo == 14) return codigo - 2;
    if (codigo == 15 || codigo == 16) return 13;
    if (codigo >= 17 && codigo <= 19) return codigo - 3;
    if (codigo == 20) return 18;
    return 0;
}

void Step135(UpgradeRun& run) {
    NewTable(run, {"CausalesFin",
                   DbFileKind::Common,
                   {Fld("idCausal", kLong), Fld("CodCausal", kLong), Fld("Causa", kText, 50),
                    Fld("Descrip", kText, 200)},
                   {Idx("idx_Id", {"idCausal"}, true, true)}});
    NewIndex(run, "CausalesFin", Idx("idx_Cod", {"CodCausal"}));
    struct Row {
        int32_t codigo;
        std::string valor;
    };
    std::vector<Row> rows;
    // All causes are read and the recordset is closed before the first insert, so reading and
    // writing do not overlap.
    RecordsetPtr rs = OpenRs(run.db, "SELECT Codigo, Valor FROM Param WHERE idEmpresa=-1 AND Tipo='ARTICFIN'", true);
    while (rs && !rs->Eof()) {
        rows.push_back({GetField(rs->Fields("Codigo")).Int(), GetField(rs->Fields("Valor")).Str()});
        rs->MoveNext();
    }
    CloseRs(rs);
    const std::string insert = "INSERT INTO CausalesFin (idCausal, CodCausal, Causa, Descrip) VALUES (?, ?, ?, ?)";
    for (const Row& r : rows) {
        const int32_t cod = CodCausal(r.codigo);
        if (cod == 0) continue;
        // A value without "##" is all article.
        const size_t at = r.valor.find("##");
        // For "X##Y" the cause is "X" and the description "Y". Without "##", at is npos, substr(0,
        // npos) takes the whole value and the description stays empty.
        const std::string causa = r.valor.substr(0, at);
        const std::string descrip = at == std::string::npos ? std::string() : r.valor.substr(at + 2);
        // idCausal keeps the ARTICFIN code, while CodCausal takes the mapped one.
        Reported(run, insert, DbParams{DbValue(r.codigo), DbValue(cod), DbValue(causa), DbValue(descrip)});
    }
    // Causes 21 and 22 are inserted whatever ARTICFIN held.
    Reported(run, insert,
             DbParams{DbValue(21), DbValue(19), DbValue("Art. 161 Inciso Segundo"),
                      DbValue("Desahucio Escrito del Empleador")});
    Reported(run, insert,
             DbParams{DbValue(22), DbValue(20), DbValue("Art. 163 Bis"),
                      DbValue("Procedimiento Concursal de Liquidación")});
    // These are the CodDT columns that UpdCodigosDT fills once the version reaches kConCodDT.
    AddCol(run, "AFP", Fld("CodDT", kInt));
    AddCol(run, "Isapres", Fld("CodDT", kInt));
    IsapreCodeCheck(run);
    AddCol(run, "Cajas", Fld("CodDT", kInt));
    AddCol(run, "ExCajasReg", Fld("CodDT", kInt));
    AddCol(run, "Mutual", Fld("CodDT", kInt));
}

void Step136(UpgradeRun& run) {
    // Build gives this step to files at 136, 137 or 138, which all reach 139.
    NewTable(run, {"CiasCovid",
                   DbFileKind::Common,
                   {AutoFld("idCiaCovid"), Fld("CiaCovid", kText, 30), Fld("CodPrevired", kLong),
                    Fld("CodDT", kLong)},
                   {Idx("idx_Id", {"idCiaCovid"}, true, true)}});
    NewIndex(run, "CiasCovid", Idx("idx_CodPr", {"CodPrevired"}, true));
    NewIndex(run, "CiasCovid", Idx("idx_CodDT", {"CodDT"}, true));
    NewIndex(run, "CiasCovid", Idx("idx_Nom", {"CiaCovid"}, true));
    // Silent: on a rerun the unique name and code indexes just made refuse these rows without a
    // message.
    Silent(run, "INSERT INTO CiasCovid (CiaCovid, CodPrevired) VALUES ('Consorcio Seguros', 111)");
    Silent(run, "INSERT INTO CiasCovid (CiaCovid, CodPrevired) VALUES ('Bci Seguros', 103)");
}

// An entry renames its commune when comuna is set, and otherwise sets its CodDT.
struct CommuneFix {
    int32_t codComuna;
    int32_t codDT;       // 0: the entry renames
    const char* comuna;  // nullptr: the entry sets a code
};
constexpr CommuneFix kCommuneFixes[] = {
    {1401, 1106, nullptr},  {1402, 1102, nullptr},  {1403, 1103, nullptr},  {1404, 1104, nullptr},
    {1405, 1105, nullptr},  {2302, 2105, nullptr},  {4105, 0, "Paihuano"},  {5703, 0, "Llay llay"},
    {5801, 5106, nullptr},  {5802, 5505, nullptr},  {5803, 5507, nullptr},  {5804, 5108, nullptr},
    {8112, 8208, nullptr},  {8314, 0, "Alto Bio Bio"}, {14101, 10501, nullptr}, {14102, 10502, nullptr},
    {14103, 10506, nullptr}, {14104, 10507, nullptr}, {14105, 10508, nullptr}, {14106, 10509, nullptr},
    {14107, 10510, nullptr}, {14108, 10511, nullptr}, {14201, 10504, nullptr}, {14202, 10503, nullptr},
    {14203, 10505, nullptr}, {14204, 10512, nullptr}, {15102, 1202, nullptr},  {15201, 1301, nullptr},
    {15202, 1302, nullptr},  {16102, 8402, nullptr},  {16103, 8406, nullptr},  {16104, 8407, nullptr},
    {16105, 8410, nullptr},  {16106, 8411, nullptr},  {16107, 8413, nullptr},  {16108, 8418, nullptr},
    {16109, 8421, nullptr},  {16201, 8414, nullptr},  {16202, 8403, nullptr},  {16203, 8404, nullptr},
    {16204, 8408, nullptr},  {16205, 8412, nullptr},  {16206, 8415, nullptr},  {16207, 8420, nullptr},
    {16301, 8416, nullptr},  {16302, 8405, nullptr},  {16303, 8409, nullptr},  {16304, 8417, nullptr},
    {16305, 8419, nullptr},
};

void Step139(UpgradeRun& run) {
    AddCol(run, "Comunas", Fld("CodDT", kLong), OnFail::Silent);
    // Every commune starts with CodDT equal to CodComuna. The table then overrides only the codes
    // that differ, e.g. 1401 gets 1106, and renames three communes.
    Silent(run, "UPDATE Comunas SET CodDT=CodComuna");
    for (const CommuneFix& f : kCommuneFixes) {
        if (f.comuna)
            Silent(run, "UPDATE Comunas SET Comuna = ? WHERE CodComuna = ?",
                   DbParams{DbValue(f.comuna), DbValue(f.codComuna)});
        else
            Silent(run, "UPDATE Comunas SET CodDT = ? WHERE CodComuna = ?",
                   DbParams{DbValue(f.codDT), DbValue(f.codComuna)});
    }
}

void Step140(UpgradeRun& run) {
    NewTable(run, {"Email",
                   DbFileKind::Common,
                   {AutoFld("idEmail"), Fld("idUser", kLong), Fld("nFrom", kText, 110), Fld("eFrom", kText, 110),
                    Fld("eReplyTo", kText, 110), Fld("Smtp", kText, 110), Fld("Port", kLong), Fld("SSL", kByte),
                    Fld("Autent", kByte), Fld("Copy", kByte), Fld("Account", kText, 110),
                    Fld("Passw", kText, 200)},
                   {Idx("idx_User", {"idUser"}, true, true)}});
}

void Step141(UpgradeRun& run) {
    AddCol(run, "Paises", Fld("Nacionalidad", kText, 30), OnFail::Silent);
    // Silent: a row whose CodPais is already there is refused by the unique code index of step 130
    // without a message.
    const char* rows[][3] = {{"Chile", "CL", "Chileno(a)"},     {"Argetina", "AR", "Argentino(a)"},
                             {"Bolivia", "BO", "Boliviano(a)"}, {"Perú", "PE", "Peruano(a)"},
                             {"Haití", "HT", "Haitiano(a)"},    {"Venezuela", "VE", "Venezolano(a)"},
                             {"Colombia", "CO", "Colombiano(a)"}, {"España", "ES", "Español(a)"}};
    for (const auto& r : rows)
        Silent(run, "INSERT INTO Paises (Pais, CodPais, Nacionalidad) VALUES (?, ?, ?)",
               DbParams{DbValue(r[0]), DbValue(r[1]), DbValue(r[2])});
}

void Step144(UpgradeRun& run) {
    AddCol(run, "Comunas", Fld("CodDT2", kInt, 0, "0"), OnFail::Silent);
    // Every addition here is Silent, so a rerun that finds a column goes on. DirecNro and DirecOfi
    // default to the text '0'; the other two columns default to the number 0.
    AddCol(run, "Empresas", Fld("DirecNro", kText, 15, "'0'"), OnFail::Silent);
    AddCol(run, "Empresas", Fld("DirecOfi", kText, 15, "'0'"), OnFail::Silent);
    AddCol(run, "Paises", Fld("CodDT", kInt, 0, "0"), OnFail::Silent);
}

// The final wording of cause 20, and the month index of the tax brackets
// (made here for files older than it; one in place counts as made).
void Step145(UpgradeRun& run) {
    // Row 20 is the one step 135 keyed by ARTICFIN code 20, with directorate code 18.
    Reported(run, "UPDATE CausalesFin SET Causa='Art. 161 Inciso Primero' WHERE idCausal=20");
    try {
        // The result is not needed here. CorrigeBaseGen checks the index again once the file is at
        // the last version.
        EnsureCommonIndexes(run.db);
    } catch (const std::exception& e) {
        // Only reading is slower without it; the next opening tries again.
        WriteLog(std::string("CorrigeBaseGen: índice de meses de los tramos de impuesto: ") + e.what());
    }
}

UpgradeSteps Build() {
    UpgradeSteps s;
    // one(n) makes a step that runs at version n and leaves the file at n + 1. Explicit entries
    // give a span of starting versions, no operation, or 0 for no change of version.
    auto one = [&s](int16_t n, void (*fn)(UpgradeRun&)) { s.push_back({n, n, static_cast<int16_t>(n + 1), fn}); };
    one(112, Step112);
    one(113, Step113);
    one(114, Step114);
    one(115, Step115);
    // Entries 116 and 143 carry no operation: the file just moves on to the next version.
    s.push_back({116, 116, 117, nullptr});
    one(117, Step117);
    s.push_back({118, 118, 119, Step118, false});
    one(119, Step119);
    one(120, Step120);
    one(121, Step121);
    one(122, Step122);
    one(123, Step123);
    one(124, Step124);
    one(125, Step125);
    // A file stored at 129 gets the operations of 125 again first, without
    // a change of version.
    s.push_back({129, 129, 0, Step125});
    one(126, Step126);
    one(127, Step127);
    one(128, Step128);
    one(129, Step129);
    one(130, Step130);
    one(131, Step131);
    one(132, Step132);
    one(133, Step133);
    one(134, Step134);
    one(135, Step135);
    // Files stored at 136, 137 or 138 run Step136 and reach 139.
    s.push_back({136, 138, 139, Step136});
    one(139, Step139);
    one(140, Step140);
    // Files at 141 or 142 run Step141 and reach 143, then pass the empty entry to 144.
    s.push_back({141, 142, 143, Step141});
    s.push_back({143, 143, 144, nullptr});
    one(144, Step144);
    one(145, Step145);
    return s;
}

}  // namespace

const UpgradeSteps& CommonUpgradeSteps() {
    // Built once on first use; C++11 makes the initialisation of a function-local static
    // thread-safe.
    static const UpgradeSteps steps = Build();
    return steps;
}

}  // namespace qsr
