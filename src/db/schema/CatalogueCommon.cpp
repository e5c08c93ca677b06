// The common tables of the catalogue: settings, companies, users and their
// rights, mail accounts, document templates, the institutions contributions go
// to, banks, the territorial division, countries, termination causes and the
// legal values that change by month.  They live in the common file and a
// company file of the separate layout reaches them through the attached common
// file; ParamEmp is the one settings table of a company file.  Index names are
// the ones the upgrade steps create, since later steps and checks find them by
// name; widths the steps never fixed are chosen to hold what the program
// writes (noted where they are).
#include "db/DbText.h"
#include "db/schema/Catalogue.h"
#include "db/schema/CatalogueBuild.h"

namespace qsr {
namespace {

using namespace catalogue;

constexpr DbFileKind kCommon = DbFileKind::Common;

// Settings, companies, users, rights, mail accounts and document templates.
void AddSettingsTables(std::vector<TableDef>& t) {
    t.push_back({"Param", kCommon,
                 {Col("idEmpresa", kLong), Txt("Tipo", 15), Col("Codigo", kLong), Txt("Valor", 255)},
                 {Pk("Prim", {"idEmpresa", "Tipo", "Codigo"})}});

    // Same columns as Param; its rows are unique by company, kind and code
    // as Param's are, so it gets the same key.
    t.push_back({"ParamEmp", DbFileKind::Company,
                 {Col("idEmpresa", kLong), Txt("Tipo", 15), Col("Codigo", kLong), Txt("Valor", 255)},
                 {Pk("Prim", {"idEmpresa", "Tipo", "Codigo"})}});

    // Rut and RutRep hold the RUT number in digits; 15 also holds the dotted
    // text of an old file until the company's first opening rewrites it.
    t.push_back({"Empresas", kCommon,
                 {Auto("IdEmpresa"),
                  Txt("Rut", 15),
                  Txt("RazonSoc", 75),
                  Txt("Giro", 50),
                  Txt("Direccion", 50),
                  Txt("DirecNro", 15, "'0'"),
                  Txt("DirecOfi", 15, "'0'"),
                  Txt("Telefono", 50),
                  Txt("Fax", 12),
                  Txt("email", 150),
                  Txt("Web", 50),
                  Txt("RutRep", 15),
                  Txt("NomRep", 50),
                  Txt("Region", 30),
                  Txt("Ciudad", 30),
                  Txt("Comuna", 30),
                  Col("CodRegion", kByte, "0"),
                  Col("CodCiudad", kInt, "0"),
                  Col("CodComuna", kLong, "0"),
                  Col("AnoMes", kLong),
                  Txt("xdtConvenio", 15),
                  Col("xdtFecConv", kLong, "0"),
                  Col("idBanco", kInt, "0"),
                  Txt("CtaBanco", 20),
                  Col("Estado", kByte, "0"),
                  Col("NivMaxCCostosAdv", kByte),
                  Col("VerNCCostosPorEmpl", kByte)},
                 {Pk("idx_idEmpr", {"IdEmpresa"}), Unique("idx_Rut", {"Rut"})}});

    // Clave keeps the stored form of the password, which is longer than the
    // decimal text of a number; Nombre as long as a login name is typed.
    t.push_back({"Usuarios", kCommon,
                 {Auto("IdUsuario"),
                  Txt("Nombre", 50),
                  Txt("Clave", 255),
                  Col("idPerfil", kLong),
                  Col("Privilegios", kLong),
                  Col("FiltroEmpresa", kByte)},
                 {Pk("PrimaryKey", {"IdUsuario"})}});

    t.push_back({"PrivEmpresa", kCommon,
                 {Col("IdUsuario", kLong),
                  Col("IdEmpresa", kLong),
                  Col("TieneAccesoEmpresa", kByte),
                  Col("Privilegios", kLong),
                  Txt("CCostos", 150)},
                 {Pk("Priv", {"IdUsuario", "IdEmpresa"})}});

    t.push_back({"Email", kCommon,
                 {Auto("idEmail"),
                  Col("idUser", kLong),
                  Txt("nFrom", 110),
                  Txt("eFrom", 110),
                  Txt("eReplyTo", 110),
                  Txt("Smtp", 110),
                  Col("Port", kLong),
                  Col("SSL", kByte),
                  Col("Autent", kByte),
                  Col("Copy", kByte),
                  Txt("Account", 110),
                  Txt("Passw", 200)},
                 {Pk("idx_User", {"idUser"})}});

    t.push_back({"TipoDoc", kCommon,
                 {Auto("idTipoDoc"), Txt("Nombre", 30), Txt("FileRTF", 50), Col("TipoDocRTF", kInt)},
                 {Pk("idxNom", {"TipoDocRTF", "Nombre"})}});
}

// Institutions: pension funds and their rates, health insurers, Cajas,
// mutuals, voluntary-savings institutions, former schemes, COVID insurers.
// Names are 50 wide, as the newer institution tables made them.
void AddInstitutionTables(std::vector<TableDef>& t) {
    t.push_back({"AFP", kCommon,
                 {Auto("idAFP"),
                  Txt("AFP", 50),
                  Txt("ArchPago", 50),
                  Txt("ArchNoPago", 50),
                  Txt("CodPrevired", 2),
                  Col("CodDT", kInt)},
                 {Pk("PrimaryKey", {"idAFP"}),
                  Unique("idx_Nom", {"AFP"}),
                  Unique("idx_Cod", {"CodPrevired"})}});

    // Comision as Double: it multiplies every taxable pay of the month.
    t.push_back({"ComisAFP", kCommon,
                 {Auto("idComisAFP"),
                  Col("IdAFP", kLong),
                  Col("AnoMes", kLong),
                  Col("Comision", kDouble),
                  Col("ComPens", kSingle),
                  Col("ComSIS", kSingle)},
                 {Unique("idComis", {"idComisAFP"}), Plain("ix_AnoMes", {"AnoMes"})}});

    t.push_back({"Isapres", kCommon,
                 {Auto("idIsapre"),
                  Txt("Isapre", 50),
                  Txt("Archivo", 50),
                  Txt("CodPrevired", 2),
                  Col("CodDT", kInt)},
                 {Pk("PrimaryKey", {"idIsapre"}), Unique("idx_Cod", {"CodPrevired"})}});

    t.push_back({"Cajas", kCommon,
                 {Auto("idCaja"), Txt("Caja", 50), Txt("CodPrevired", 2), Col("CodDT", kInt)},
                 {Pk("idx_Corr", {"idCaja"}),
                  Unique("idx_Cod", {"CodPrevired"}),
                  Unique("idx_Nom", {"Caja"})}});

    t.push_back({"Mutual", kCommon,
                 {Auto("idMutual"), Txt("Mutual", 50), Txt("CodPrevired", 4), Col("CodDT", kInt)},
                 {Pk("ixCorr", {"idMutual"}),
                  Unique("idx_Cod", {"CodPrevired"}),
                  Unique("idx_Nom", {"Mutual"})}});

    t.push_back({"NombresAPV", kCommon,
                 {Auto("idAPV"), Txt("APV", 50), Txt("CodPrevired", 3)},
                 {Pk("idx_Corr", {"idAPV"}),
                  Unique("idx_Cod", {"CodPrevired"}),
                  Unique("idx_Nom", {"APV"})}});

    t.push_back({"ExCajasReg", kCommon,
                 {Auto("IdExCajaReg"), Txt("ExCajaReg", 50), Txt("CodPrevired", 4), Col("CodDT", kInt)},
                 {Pk("ixExCaja", {"IdExCajaReg"}),
                  Unique("idx_Cod", {"CodPrevired"}),
                  Unique("idx_Nom", {"ExCajaReg"})}});

    t.push_back({"CiasCovid", kCommon,
                 {Auto("idCiaCovid"), Txt("CiaCovid", 30), Col("CodPrevired", kLong), Col("CodDT", kLong)},
                 {Pk("idx_Id", {"idCiaCovid"}),
                  Unique("idx_CodPr", {"CodPrevired"}),
                  Unique("idx_CodDT", {"CodDT"}),
                  Unique("idx_Nom", {"CiaCovid"})}});
}

// Banks, the territorial division, countries and termination causes.
void AddReferenceTables(std::vector<TableDef>& t) {
    t.push_back({"Bancos", kCommon,
                 {Auto("idBanco"), Req(Col("CodSBIF", kLong)), Req(Txt("Banco", 30))},
                 {Pk("idx_Cod", {"CodSBIF"}),
                  Unique("idx_Corr", {"idBanco"}),
                  Unique("idx_Nom", {"Banco"})}});

    t.push_back({"Regiones", kCommon,
                 {Auto("idRegion"), Col("CodRegion", kByte), Txt("Region", 50)},
                 {Pk("idxCod", {"CodRegion"}),
                  Unique("idxNom", {"Region"}),
                  Unique("idxCorr", {"idRegion"})}});

    t.push_back({"Ciudades", kCommon,
                 {Auto("idCiudad"), Col("CodCiudad", kLong), Txt("Ciudad", 30), Col("CodRegion", kByte)},
                 {Pk("idxCod", {"CodCiudad"}),
                  Unique("idxNom", {"Ciudad"}),
                  Plain("idxReg", {"CodRegion"}),
                  Plain("idxCorr", {"idCiudad"})}});

    t.push_back({"Comunas", kCommon,
                 {Auto("idComuna"),
                  Col("CodComuna", kLong),
                  Txt("Comuna", 30),
                  Col("CodCiudad", kLong),
                  Col("CodDT", kLong),
                  Col("CodDT2", kInt, "0")},
                 {Pk("idxCod", {"CodComuna"}),
                  Unique("idxNom", {"Comuna"}),
                  Plain("idxCiu", {"CodCiudad"}),
                  Plain("idxCorr", {"idComuna"})}});

    t.push_back({"Paises", kCommon,
                 {Auto("idPais"),
                  Req(Txt("Pais", 20)),
                  Txt("CodPais", 3),
                  Txt("Nacionalidad", 30),
                  Col("CodDT", kInt, "0")},
                 {Pk("idx_Pais", {"idPais"}), Unique("idx_Cod", {"CodPais"})}});

    t.push_back({"CausalesFin", kCommon,
                 {Col("idCausal", kLong), Col("CodCausal", kLong), Txt("Causa", 50), Txt("Descrip", 200)},
                 {Pk("idx_Id", {"idCausal"}), Plain("idx_Cod", {"CodCausal"})}});
}

// Legal values by month: zone rebates, economic indicators, tax and
// family-allowance brackets, holidays.
void AddLegalValueTables(std::vector<TableDef>& t) {
    t.push_back({"Zonas", kCommon,
                 {Auto("idZona"), Txt("Zona", 20)},
                 {Pk("Prim", {"idZona"}), Unique("Zona", {"Zona"})}});

    t.push_back({"ParamZonas", kCommon,
                 {Auto("idParamZona"),
                  Col("IdZona", kLong),
                  Col("Porc", kSingle),
                  Col("Tope", kLong),
                  Col("AnoMes", kLong)},
                 {Pk("Prim", {"idParamZona"}),
                  Unique("ZonaAnoMes", {"IdZona", "AnoMes"}),
                  Plain("ix_AnoMes", {"AnoMes"})}});

    // One row per month.
    t.push_back({"UF", kCommon,
                 {Col("AnoMes", kLong),
                  Col("ValorUF", kDouble),
                  Col("LastDia", kLong),
                  Col("ValorUTM", kDouble),
                  Col("IMM", kDouble),
                  Col("IMM18", kSingle),
                  Col("FactorAct", kDouble)},
                 {Pk("Prim", {"AnoMes"})}});

    // ix_AnoMes finds the month's brackets without reading the years before
    // (newer than the files made before it).
    t.push_back({"Impuestos", kCommon,
                 {Auto("idImp"),
                  Col("AnoMes", kLong),
                  Col("Desde", kDouble),
                  Col("Hasta", kDouble),
                  Col("Factor", kDouble),
                  Col("Rebajar", kDouble)},
                 {Pk("Prim", {"idImp"}), Plain("ix_AnoMes", {"AnoMes"})}});

    t.push_back({"TramosAsigFam", kCommon,
                 {Auto("idTramo"),
                  Col("AnoMes", kLong),
                  Col("NumTramo", kByte),
                  Col("Monto", kLong),
                  Col("RentaDesde", kLong),
                  Col("RentaHasta", kLong),
                  Col("Estado", kByte, "0")},
                 {Pk("IdTramo", {"idTramo"}), Unique("ix_AnoMes", {"AnoMes", "NumTramo"})}});

    t.push_back({"Festivos", kCommon,
                 {Auto("idFestivo"), Col("Fecha", kLong)},
                 {Pk("Fecha", {"Fecha"})}});
}

std::vector<TableDef> BuildCommonTables() {
    std::vector<TableDef> t;
    AddSettingsTables(t);
    AddInstitutionTables(t);
    AddReferenceTables(t);
    AddLegalValueTables(t);
    return t;
}

}  // namespace

const std::vector<TableDef>& CommonTables() {
    static const std::vector<TableDef> tables = BuildCommonTables();
    return tables;
}

const TableDef* FindTableDef(const std::string& name) {
    for (const auto* list : {&CommonTables(), &CompanyTables()}) {
        for (const TableDef& t : *list) {
            if (EqualNoCase(t.name, name)) return &t;
        }
    }
    return nullptr;
}

}  // namespace qsr
