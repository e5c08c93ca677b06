// Companies read from the accounting program and from the sister tax
// product, over fake databases with those programs' tables and columns;
// the reading conventions of outside databases; the .mdb reader on files
// that are not such databases.
#include <filesystem>
#include <fstream>

#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Log.h"
#include "db/DbSession.h"
#include "exchange/EmpresasExternas.h"
#include "exchange/FakeOutsideDb.h"
#include "exchange/ImportFixture.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class EmpresasExternasTest : public ImportTest {
protected:
    std::string LogNuevo() const { return ReadFileBytes(LogFilePath(Now())).substr(logAntes_.size()); }
    void MarcaLog() { logAntes_ = ReadFileBytes(LogFilePath(Now())); }
    std::string logAntes_;
};

std::vector<std::string> Nombres(const std::vector<EmpresaContab>& l) {
    std::vector<std::string> v;
    for (const EmpresaContab& e : l) v.push_back(e.RazonSoc + "|" + std::to_string(e.Rut) + "|" + std::to_string(e.Ano));
    return v;
}

TEST_F(EmpresasExternasTest, AccountingCompaniesNotInThePayroll) {
    // The payroll holds the test company 76.123.456-0.
    const std::set<int32_t> nomina = RutsNomina();
    EXPECT_EQ(nomina, std::set<int32_t>{76123456});
    FakeOutsideDb db;
    EmpresasContabilidad(db);
    // The payroll's company is left out, Beta has no year, Zeta comes once
    // with 2023; short names compared without regard to case.
    EXPECT_EQ(Nombres(EmpresasContab(db, nomina)),
              (std::vector<std::string>{"Alfa Norte|96555444|2020", "Zeta Ltda|78901234|2023"}));
    EXPECT_EQ(Nombres(EmpresasContab(db, {})),
              (std::vector<std::string>{"Alfa Norte|96555444|2020", "alfa spa|76123456|2023",
                                        "Zeta Ltda|78901234|2023"}));
    const EmpresaContab zeta = EmpresasContab(db, nomina).at(1);
    EXPECT_EQ(zeta.IdEmpresa, 1);
    EXPECT_EQ(ArchivoEmpresaAno("/srv/ZoVazara/Datos/ZoVazara.mdb", zeta),
              "/srv/ZoVazara/Datos/Empresas/2023/78901234.mdb");
}

TEST_F(EmpresasExternasTest, AccountingCompanyReadWithItsCostCentres) {
    FakeOutsideDb ano;
    EmpresaAnoZeta(ano);
    const EmpresaContab zeta{1, 78901234, "Zeta Ltda", 2023};
    EmpresaExtRecord r;
    ASSERT_TRUE(LeeEmpresaContab(ano, zeta, true, r));
    EXPECT_EQ(r.Rut, 78901234);
    EXPECT_EQ(r.RazonSoc, "Zeta Comercial Limitada");
    // Street, number and department joined by single blanks, the missing
    // department an empty text.
    EXPECT_EQ(r.Direccion, "Av. Matta 850 ");
    EXPECT_EQ(r.Telefono, "22 555 1234");
    EXPECT_EQ(r.Fax, "");
    EXPECT_EQ(r.Ciudad, "Santiago");
    EXPECT_EQ(r.Comuna, "Santiago");
    EXPECT_EQ(r.Email, "zeta@ejemplo.cl");
    EXPECT_EQ(r.Web, "www.zeta.cl");
    EXPECT_EQ(r.NomRep, "Rosa Díaz");
    EXPECT_EQ(r.RutRep, 0);
    EXPECT_EQ(r.Giro, "Venta de repuestos");
    // Only the company's centres with a code, in the order read.
    ASSERT_EQ(NumCCostosExt(r), 2u);
    EXPECT_EQ(r.CCostos[0].codigo, "A1");
    EXPECT_EQ(r.CCostos[0].descripcion, "Ventas");
    EXPECT_NE(r.CCostos[0].vigente, 0);
    EXPECT_EQ(r.CCostos[1].codigo, "B2");
    EXPECT_EQ(r.CCostos[1].vigente, 0);

    EmpresaExtRecord sin;
    ASSERT_TRUE(LeeEmpresaContab(ano, zeta, false, sin));
    EXPECT_TRUE(sin.CCostos.empty());

    // A file without the company's row hands nothing over.
    FakeOutsideDb vacia;
    vacia.Tabla("Empresa", {{"RazonSocial", kExtText}});
    EmpresaExtRecord nada;
    nada.RazonSoc = "previo";
    EXPECT_FALSE(LeeEmpresaContab(vacia, zeta, true, nada));
    EXPECT_EQ(nada.RazonSoc, "previo");
}

TEST_F(EmpresasExternasTest, TaxpayersOfTheSisterProduct) {
    FakeOutsideDb db;
    BaseNRFalsa(db);
    std::vector<ContribuyenteNR> lista;
    ASSERT_TRUE(ContribuyentesNR(db, lista));
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].NomCorto, "Ana Vera");
    EXPECT_EQ(lista[1].NomCorto, "Comercial");
    EXPECT_EQ(lista[2].NomCorto, "Pérez");
    EXPECT_EQ(lista[2].NcRut, "12.345.678-5");

    EmpresaExtRecord r;
    ASSERT_TRUE(LeeContribuyente(db, "12.345.678-5", r));
    EXPECT_EQ(r.Rut, 12345678);
    EXPECT_EQ(r.RazonSoc, "Juan Pérez Soto");
    EXPECT_EQ(r.Direccion, "Prat #123 dpto. 45");
    EXPECT_EQ(r.Comuna, "Providencia");
    EXPECT_EQ(r.Ciudad, "Santiago");
    EXPECT_EQ(r.Telefono, "22 333 4444");
    EXPECT_EQ(r.Fax, "22 333 4445");
    EXPECT_EQ(r.Email, "jps@ejemplo.cl");
    EXPECT_EQ(r.Giro, "Asesorías");
    EXPECT_EQ(r.Web, "");  // whatever the product holds
    // Of the linked 7 (inactive), 9 and 8, the lower active one.
    EXPECT_EQ(r.RutRep, 9876543);
    EXPECT_EQ(r.NomRep, "Ana Vera");
    EXPECT_TRUE(r.CCostos.empty());

    // A one-letter name gives way to the short name; a blank department
    // adds nothing; no comuna id, no comuna.
    ASSERT_TRUE(LeeContribuyente(db, "9.876.543-3", r));
    EXPECT_EQ(r.RazonSoc, "Ana Vera");
    EXPECT_EQ(r.Direccion, "Prat #123");
    EXPECT_EQ(r.Comuna, "");
    EXPECT_EQ(r.RutRep, 12345678);
    EXPECT_EQ(r.NomRep, "Otro Socio");

    // Empty names; only an inactive representative: none handed over.
    ASSERT_TRUE(LeeContribuyente(db, "76.123.456-0", r));
    EXPECT_EQ(r.RazonSoc, "Comercial");
    EXPECT_EQ(r.Comuna, "Talca");
    EXPECT_EQ(r.RutRep, 0);
    EXPECT_EQ(r.NomRep, "");

    // A RUT text with a quote is only compared, and matches nobody.
    EXPECT_FALSE(LeeContribuyente(db, "1' OR '1'='1", r));
    EXPECT_EQ(r.RazonSoc, "Comercial");
}

TEST_F(EmpresasExternasTest, ReadingConventions) {
    FakeOutsideDb db;
    db.Tabla("T", {{"Texto", kExtText}, {"Memo", kExtMemo}, {"Numero", kExtLong}, {"Real", kExtDouble},
                   {"Si", kExtBoolean}});
    db.Fila("T", {kNulo, kNulo, kNulo, kNulo, N(-1)});
    db.Fila("T", {T("  hola  "), T("x"), N(-5), 2.5, N(0)});
    const TablaExt t = OpenRsExt(&db, "t");
    ASSERT_TRUE(t);
    // NULL: "" for text, 0 otherwise; a true boolean reads 1.
    EXPECT_TRUE(FldValue(*t, 0, "Texto").IsText());
    EXPECT_EQ(FldValue(*t, 0, "Texto").Str(), "");
    EXPECT_EQ(FldValue(*t, 0, "Memo").Str(), "");
    EXPECT_EQ(FldValue(*t, 0, "Numero"), DbValue(0));
    EXPECT_EQ(FldValue(*t, 0, "Real"), DbValue(0));
    EXPECT_EQ(FldValue(*t, 0, "si"), DbValue(1));
    EXPECT_EQ(FldValue(*t, 1, "Texto").Str(), "  hola  ");
    EXPECT_EQ(FldValue(*t, 1, "Texto", true).Str(), "hola");
    EXPECT_EQ(FldValue(*t, 1, "Numero"), DbValue(-5));
    EXPECT_EQ(FldValue(*t, 1, "Real").Dbl(), 2.5);
    EXPECT_EQ(FldValue(*t, 1, "Si"), DbValue(0));

    // A missing table: the error in the session, one log line, the box.
    MarcaLog();
    Sink().Clear();
    EXPECT_FALSE(OpenRsExt(&db, "NoHay"));
    EXPECT_EQ(DbSession.LastErr, 3078);
    const std::string log = LogNuevo();
    EXPECT_NE(log.find("OpenRs: Error 3078, No se encuentra la tabla 'NoHay'."), std::string::npos) << log;
    EXPECT_NE(log.find(" [NoHay] [Dec="), std::string::npos) << log;
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].style, vbExclamation);
    EXPECT_NE(Sink().Last().find("\n[NoHay]"), std::string::npos);
    // Without the box when not asked; a good read clears the error.
    Sink().Clear();
    EXPECT_FALSE(OpenRsExt(&db, "NoHay", false));
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_TRUE(OpenRsExt(&db, "T"));
    EXPECT_EQ(DbSession.LastErr, 0);
}

// The .mdb reader on a missing file and on a text file: the error names
// the file, and nothing breaks.
TEST_F(EmpresasExternasTest, MdbReaderRefusesWhatIsNotADatabase) {
    const std::string falta = (dir_ / "NoEsta.mdb").string();
    OutsideError err;
    EXPECT_FALSE(OpenMdbReadOnly(falta, err));
    EXPECT_EQ(err.number, 3024);
    EXPECT_NE(err.text.find(falta), std::string::npos);

    for (const std::string& contenido : {std::string("no soy una base\r\n"), std::string(5000, 'x'), std::string()}) {
        const std::string texto = (dir_ / "Texto.mdb").string();
        std::ofstream(texto, std::ios::binary) << contenido;
        OutsideError e;
        EXPECT_FALSE(OpenMdbReadOnly(texto, e)) << contenido.size();
        EXPECT_EQ(e.number, 3343);
        EXPECT_NE(e.text.find(texto), std::string::npos);
    }
}

}  // namespace
}  // namespace qsr::test
