// The open company's identity: the month-parameters guard, the company block
// of the spreadsheet forms and the header lines.
#include "AppFixture.h"
#include "app/EmpIdentity.h"

namespace qsr::test {
namespace {

class EmpIdentityTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        OpenCommon();
        EmpresaActual.idEmpresa = AddCompany("76123456", "Comercial Sur Ltda.");
        DbSession.Db->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (?, 202402)",
                              {EmpresaActual.idEmpresa});
    }
};

TEST_F(EmpIdentityTest, MonthParametersGuard) {
    const std::string tail = "\r\nDebe completarla usando el menú Empresas/ Parámetros mensuales";
    const std::string head = "No se encontró información para la empresa seleccionada en el ";
    struct Case {
        int32_t anoMes;
        bool found;
        std::string message;
    };
    const Case cases[] = {
        {202402, true, ""},
        {202403, false, head + "mes Mar 2024" + tail},
        {2024, true, ""},
        {2023, false, head + "año 2023" + tail},
    };
    for (const Case& c : cases) {
        Sink().Clear();
        EXPECT_EQ(GetIdAnoMesEmp(c.anoMes), c.found) << c.anoMes;
        EXPECT_EQ(Sink().Last(), c.message) << c.anoMes;
        if (!c.message.empty()) {
            EXPECT_EQ(Sink().shown[0].style, 48);
        }
    }
    // The month the parameters are loaded for needs no row.
    Sink().Clear();
    EXPECT_TRUE(GetIdAnoMesEmp(202403, {EmpresaActual.idEmpresa, 202403}));
    EXPECT_FALSE(GetIdAnoMesEmp(202403, {EmpresaActual.idEmpresa + 1, 202403}));
    EXPECT_EQ(Sink().shown.size(), 1u);
}

TEST_F(EmpIdentityTest, CompanyBlockOfTheForms) {
    DbSession.Db->Execute("UPDATE Empresas SET RutRep='12345678', NomRep='Ana Pérez', Telefono='225551234', "
                          "CodRegion=13 WHERE IdEmpresa=?",
                          {EmpresaActual.idEmpresa});
    EmpresaActual.Rut = 76123456;
    EmpresaActual.RazonSoc = "Comercial Sur Ltda.";
    EmpresaActual.Direccion = "Av. Matta 100";
    EmpresaActual.Comuna = "Santiago";
    EmpresaActual.Ciudad = "Santiago";
    std::vector<std::pair<std::string, std::string>> cells;
    LoadEmpRep([&](const std::string& n, const std::string& v) { cells.emplace_back(n, v); }, 202412);

    EXPECT_EQ(EmpresaActual.NomRep, "Ana Pérez");
    EXPECT_EQ(EmpresaActual.RutRep, 12345678);
    EXPECT_EQ(EmpresaActual.Telefono, "225551234");
    EXPECT_FALSE(EmpresaActual.Region.empty());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Ciudad", "Santiago"},
        {"Comuna", "Santiago"},
        {"Direcc", "Av. Matta 100"},
        {"RazonSoc", "Comercial Sur Ltda."},
        {"Rut", "76.123.456-0"},
        {"MesAno", "Dic 2024"},
        {"RepLegal", "Ana Pérez"},
        {"RutRepLegal", "12.345.678-5"},
        {"Region", EmpresaActual.Region},
        {"Telefono", "225551234"},
    };
    EXPECT_EQ(cells, expected);

    const std::vector<std::string> header = EmpHeaderLines();
    EXPECT_EQ(header, (std::vector<std::string>{"Comercial Sur Ltda.", "RUT: 76.123.456-0", "Av. Matta 100",
                                                 "Santiago, Santiago", "Giro: "}));
}

}  // namespace
}  // namespace qsr::test
