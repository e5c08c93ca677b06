// The services as start-up installs them, driven by the month close's
// preparation of the new month: everything from the stub, a refused UF, and
// a dead server whose missing values are all listed.
#include <gtest/gtest.h>

#include "support/net/PaginasPrueba.h"
#include "support/net/ServidorPrueba.h"
#include "net/ServiciosRed.h"
#include "net/indicators/LecturaWeb.h"
#include "payroll/EmpresaFixture.h"
#include "payroll/EmpresaMant.h"

namespace qsr::test {
namespace {

// Path of the parameter service on the stub; Servicios answers UF and UTM requests here, telling
// them apart by the tipo element each request body carries.
constexpr const char* kRutaWs = "/webservice/wsparametros/service.asmx";

class ServiciosRed : public EmpresaTest {
protected:
    // The clock is fixed at 20 April 2024 and the close prepares 202404, so the March rows
    // inserted below are the month before. Failures already collected are taken once and dropped,
    // because the tests later expect the list to hold only what their own run produced.
    void SetUp() override {
        EmpresaTest::SetUp();
        Abre(DbLayout::Combined);
        SetClockForTests(DaysFromCivil(2024, 4, 20));
        Apunta(srv_.Url());
        WriteIni(CfgFile, "Web", "HostsIndicadores", "127.0.0.1");
        InstalaServiciosRed();
        TomaFallasLectura();
        idModelo_ = Int("SELECT idAFP FROM AFP WHERE AFP='Modelo'");
        // March's AFP rates are what the new month copies when nothing can be fetched, as the
        // dead-server test checks.
        Ejecuta("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idModelo_) +
                ", 202403, 0.0058, 0.0058, 0.0149)");
        // March's UF of 37000 is the base for the 10 % check: 51800 / 37000 = 1.4, which is 40 %
        // above it.
        Ejecuta("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202403, 37000, 64993, 460000, "
                "343150)");
    }
    void TearDown() override {
        // The shared Payroll's bracket source is cleared before the base fixture tears down.
        Payroll().fuenteTramosAF = nullptr;
        EmpresaTest::TearDown();
    }
    // The documents site and the parameter service share one address, so the dead-server test can
    // send both to a closed port with one call.
    void Apunta(const std::string& url) {
        WriteIni(CfgFile, "Web", "SitioDocs", url);
        WriteIni(CfgFile, "Web", "WsParametros", url);
    }
    // ExecSql returns a negative count on failure; the assertion ends only this helper, not the
    // test.
    void Ejecuta(const std::string& sql) {
        ASSERT_GE(ExecSql(DbSession.Db, sql, false), 0) << sql << "\n" << DbSession.LastErrText;
    }
    // The stub as the real services: the parameter service and the pages.
    void Servicios(const std::string& uf) {
        // The UF is whatever the test passes; the UTM is always 65182.
        srv_.RutaSi(kRutaWs, "<tns:tipo>UF</tns:tipo>", {200, RespuestaWs(uf), "text/xml"});
        srv_.RutaSi(kRutaWs, "<tns:tipo>UTM</tns:tipo>", {200, RespuestaWs("65182"), "text/xml"});
        // Each DocsRemu.asp lookup answers with a ##URL= line, sending IMM, AFP rates and family
        // allowance all to the same stub Previred page.
        for (const char* d : {"IMM", "CAFP", "AFAM"})
            srv_.Ruta(std::string("/DocsRemu.asp?d=") + d + "&u=1",
                      {200, "##URL=" + srv_.Url() + "/indicadores-previsionales/"});
        srv_.Ruta("/indicadores-previsionales/", {200, PaginaPrevired("Abril 2024", TablasPreviredAbril2024())});
    }
    // An absent row yields -999 rather than zero, so a missing value fails the comparisons instead
    // of passing as 0.
    double Num(const std::string& sql) {
        const DbResult r = DbSession.Db->Query(sql);
        return r.rows ? r.values.at(0).Dbl() : -999;
    }

    ServidorPrueba srv_;
    int32_t idModelo_ = 0;
};

TEST_F(ServiciosRed, TheNewMonthGetsEveryValueFromOutside) {
    Servicios("37092.45");
    PrepMesSiguiente(Payroll(), 202404);
    EXPECT_TRUE(TomaFallasLectura().empty());
    EXPECT_DOUBLE_EQ(Num("SELECT ValorUF FROM UF WHERE AnoMes=202404"), 37092.45);
    EXPECT_EQ(Num("SELECT ValorUTM FROM UF WHERE AnoMes=202404"), 65182);
    EXPECT_EQ(Num("SELECT IMM FROM UF WHERE AnoMes=202404"), 500000);
    EXPECT_EQ(Num("SELECT IMM18 FROM UF WHERE AnoMes=202404"), 372989);
    // Modelo's 10,58 % is the 10 % plus a commission of 0,58 %.
    EXPECT_NEAR(Num("SELECT Comision FROM ComisAFP WHERE AnoMes=202404 AND IdAFP=" + std::to_string(idModelo_)),
                0.0058, 1e-9);
    EXPECT_NEAR(Num("SELECT ComSIS FROM ComisAFP WHERE AnoMes=202404 AND IdAFP=" + std::to_string(idModelo_)),
                0.0149, 1e-9);
    // The brackets come from Previred; the last has no upper limit.
    EXPECT_EQ(Num("SELECT Count(*) FROM TramosAsigFam WHERE AnoMes=202404 AND Estado=1"), 4);
    EXPECT_EQ(Num("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202404 AND NumTramo=1"), 21243);
    EXPECT_EQ(Num("SELECT RentaHasta FROM TramosAsigFam WHERE AnoMes=202404 AND NumTramo=3"), 1228614);
    EXPECT_EQ(Num("SELECT RentaHasta FROM TramosAsigFam WHERE AnoMes=202404 AND NumTramo=4"), 999999999);
}

// Only the UF is refused: its April row exists with a NULL value while the UTM from the same
// service is still stored.
TEST_F(ServiciosRed, AUfFortyPercentOffIsRefusedAndListed) {
    Servicios("51800");
    PrepMesSiguiente(Payroll(), 202404);
    const std::vector<EstadoLectura> fallas = TomaFallasLectura();
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_EQ(fallas[0].Mensaje(), "No se pudo leer la UF de Abril 2024: el valor 51.800,00 se aleja más de un 10 % "
                                   "del anterior (37.000,00).");
    EXPECT_EQ(Num("SELECT Count(*) FROM UF WHERE AnoMes=202404 AND ValorUF IS NULL"), 1);
    EXPECT_EQ(Num("SELECT ValorUTM FROM UF WHERE AnoMes=202404"), 65182);
}

TEST_F(ServiciosRed, TheMonthCloseAgainstADeadServerFinishesAndListsWhatIsMissing) {
    // Both addresses point at a port nothing listens on, and the close is still expected to
    // finish.
    Apunta("http://127.0.0.1:" + std::to_string(ServidorPrueba::PuertoMuerto()));
    PrepMesSiguiente(Payroll(), 202404);

    // The month was prepared all the same: the rates copied, nothing fetched.
    EXPECT_EQ(Num("SELECT Count(*) FROM UF WHERE AnoMes=202404"), 0);
    EXPECT_NEAR(Num("SELECT Comision FROM ComisAFP WHERE AnoMes=202404 AND IdAFP=" + std::to_string(idModelo_)),
                0.0058, 1e-9);
    // The parameter service still warns about itself.
    EXPECT_NE(Sink().Last().find("Falló la conexión al servidor."), std::string::npos);

    const std::vector<EstadoLectura> fallas = TomaFallasLectura();
    // Five failures, in the order the close asks for the values.
    ASSERT_EQ(fallas.size(), 5u);
    const char* valores[] = {"la UF", "la UTM", "las rentas mínimas imponibles", "las tasas AFP",
                             "los tramos de asignación familiar"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(fallas[i].valor, valores[i]);
        EXPECT_EQ(fallas[i].periodo, "Abril 2024");
        EXPECT_FALSE(fallas[i].motivo.empty());
    }
    // Why, in the clerk's words; the library's English stays in the log.
    EXPECT_NE(fallas[2].motivo.find("no se pudo conectar con el servidor"), std::string::npos) << fallas[2].motivo;
    // No failure reason carries the networking library's English text.
    for (const EstadoLectura& e : fallas) EXPECT_EQ(e.motivo.find("Attempt"), std::string::npos) << e.motivo;
    // The brackets' reason names both sources, Previred first and Suseso after.
    EXPECT_EQ(fallas[4].motivo.rfind("Previred: ", 0), 0u);
    EXPECT_NE(fallas[4].motivo.find("; Suseso: "), std::string::npos);

    const std::string texto = TextoFallasLectura(fallas);
    EXPECT_EQ(texto.rfind("No se pudieron obtener estos valores desde Internet:\r\n- No se pudo leer la UF de Abril "
                          "2024: ",
                          0),
              0u);
    // Taking the failures empties the list, so a second take finds nothing.
    EXPECT_TRUE(TomaFallasLectura().empty());
}

}  // namespace
}  // namespace qsr::test
