// The X-Data agreement: when the portal is asked, storing a number that came
// back, the first day of notifications and the daily check's limit.
#include <gtest/gtest.h>

#include <thread>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "app/EmpresaServicios.h"
#include "monthly/EntradaMesFixture.h"
#include "net/ServiciosRed.h"
#include "payroll/PayrollContext.h"
#include "net/xdata/ConvenioXData.h"
#include "net/xdata/XData.h"
#include "support/net/ServidorPrueba.h"

namespace qsr::test {

// A day before the 15th gives the first of the next month, and from the 15th on the month after
// that. For example, 2024-12-20 gives 2025-02-01, crossing into the next year.
TEST(PrimerDiaNotificaciones, BeforeTheFifteenthTheNextMonth) {
    struct Caso {
        int y, m, d;
        int ey, em;
    } casos[] = {
        {2024, 4, 14, 2024, 5},
        {2024, 4, 15, 2024, 6},
        {2024, 12, 20, 2025, 2},
        {2024, 12, 1, 2025, 1},
        {2024, 11, 30, 2025, 1},
    };
    // The streamed date names the failing case in the test output.
    for (const Caso& c : casos)
        EXPECT_EQ(PrimerDiaNotificaciones(static_cast<int32_t>(DaysFromCivil(c.y, c.m, c.d))),
                  DaysFromCivil(c.ey, c.em, 1))
            << c.y << "-" << c.m << "-" << c.d;
}

// Points the X-Data service, its key and the docs site at the stub server. It also runs each
// notice straight away, so the tests see its requests and messages before checking them.
class ConvenioXDataTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        WriteIni(CfgFile, "X-Data", "Servicios", srv_.Url());
        WriteIni(CfgFile, "X-Data", "Clave", "B2D4-0000-1111-2E3F");
        WriteIni(CfgFile, "Web", "SitioDocs", srv_.Url());
        // Without this the notice would run on a detached thread, and the expectations below would
        // race with it.
        EjecutaAvisoXData() = [](std::function<void()> f) { f(); };
        Sink().Clear();
    }
    void TearDown() override {
        // Restores a runner that starts each notice on its own detached thread, so later tests get
        // that behaviour back.
        EjecutaAvisoXData() = [](std::function<void()> f) { std::thread(std::move(f)).detach(); };
        EntradaMesTest::TearDown();
    }
    static int32_t Hoy() { return static_cast<int32_t>(Today()); }
    // Compares the whole target, query included, so each route is counted separately.
    size_t Pedidos(const std::string& ruta) {
        size_t n = 0;
        for (const PeticionHttp& p : srv_.Peticiones())
            if (p.destino == ruta) ++n;
        return n;
    }
    ServidorPrueba srv_;
};

TEST_F(ConvenioXDataTest, ThePortalIsAskedOnceADayAfterTheRegistrationPage) {
    srv_.Ruta("/ConveniosEEPC.asmx",
              {200, "<r><estado><estado>Aprobado</estado></estado><ConsultarConvenioVigenteResult>CNV777"
                    "</ConsultarConvenioVigenteResult></r>", "text/xml"});
    // Starts non-empty so that an empty result shows xdtGetConv cleared it.
    std::string n = "x";
    // Without the registration page opened here: nothing is asked, even forced.
    EXPECT_EQ(xdtGetConv(n, true), kXdtOk);
    EXPECT_EQ(n, "");
    EXPECT_EQ(srv_.NumPeticiones(), 0u);

    // A date stored under the company's RUT in the X-Data section lets the query go ahead; the
    // day's value is three days back.
    WriteIni(IniFile, "X-Data", "76111222", std::to_string(Hoy() - 3));
    EXPECT_EQ(xdtGetConv(n, false), kXdtOk);
    EXPECT_EQ(n, "CNV777");
    // This day stamp holds back the unforced call at 116, which returns an empty number and makes
    // no request. The forced call at 119 asks again.
    EXPECT_EQ(ReadIni(IniFile, "76111222", "xdtCnv", ""), std::to_string(Hoy()));
    // The body carries the RUT, its check digit and a checksum.
    const std::string cuerpo = srv_.Peticiones().back().cuerpo;
    // SHA-1 of "761112228".
    EXPECT_NE(cuerpo.find("<tem:ConsultarConvenioVigente><tem:RutEmpleador>76111222</tem:RutEmpleador><tem:DvEmpleador>"
                          "8</tem:DvEmpleador><tem:checksum>779e5be37412c824a60a3dbf3d0d135216ccd046</tem:checksum>"),
              std::string::npos);
    EXPECT_EQ(xdtGetConv(n, false), kXdtOk);
    EXPECT_EQ(n, "");
    EXPECT_EQ(Pedidos("/ConveniosEEPC.asmx"), 1u);
    EXPECT_EQ(xdtGetConv(n, true), kXdtOk);
    EXPECT_EQ(Pedidos("/ConveniosEEPC.asmx"), 2u);

    // A small RUT is never asked about.
    EmpresaActual.Rut = 999;
    EXPECT_EQ(xdtGetConv(n, true), kXdtOk);
    EXPECT_EQ(Pedidos("/ConveniosEEPC.asmx"), 2u);
}

// Accepting stores the number both in memory and in the Empresas row, with today as its date. It
// also makes exactly one request to the maker's notice page, checked at 135.
TEST_F(ConvenioXDataTest, AStoredNumberIsToldToTheMakerAndDatesItsFirstDay) {
    srv_.Ruta("/AvisoXData.asp?" + ConsultaAvisoXData("Open", "CNV777", Hoy()), {200, "Rc=0"});
    // Each queued answer replies to one dialog; vbYes accepts storing the number.
    Sink().answers = {vbYes};
    EXPECT_TRUE(AvisoXData("Open", "CNV777"));
    EXPECT_EQ(EmpresaActual.xdtConvenio, "CNV777");
    EXPECT_EQ(Txt("SELECT xdtConvenio FROM Empresas WHERE idEmpresa=" + E()), "CNV777");
    EXPECT_EQ(Num("SELECT xdtFecConv as N FROM Empresas WHERE idEmpresa=" + E()), Hoy());
    EXPECT_EQ(Pedidos("/AvisoXData.asp?" + ConsultaAvisoXData("Open", "CNV777", Hoy())), 1u);
    // Accepted on 15 April: notifications from 1 June.
    EXPECT_EQ(Sink().Last(), "A contar del día 1 Junio 2024 se empezarán a recibir Notificaciones de FUNes.");

    // The stored number: nothing asked, nothing sent.
    Sink().Clear();
    // Returns true without showing any dialog or making a request.
    EXPECT_TRUE(AvisoXData("Edit", "CNV777"));
    EXPECT_TRUE(Sink().shown.empty());

    // Declined: nothing stored.
    Sink().answers = {vbNo};
    // Returns false, and the company keeps its earlier number.
    EXPECT_FALSE(AvisoXData("Edit", "CNV888"));
    EXPECT_EQ(EmpresaActual.xdtConvenio, "CNV777");

    // A row that cannot be written: the open company keeps its number.
    EmpresaActual.idEmpresa = 9999;
    Sink().answers = {vbYes};
    EXPECT_FALSE(AvisoXData("Edit", "CNV888"));
    EXPECT_EQ(EmpresaActual.xdtConvenio, "CNV777");
    // Puts back the fixture's company so TearDown and the database checks see the right row.
    EmpresaActual.idEmpresa = idEmp_;
}

// Four calls in one day make only three requests and show three messages. The ini then holds the
// count 3 in xdtMsg and today's date in xdtChk.
TEST_F(ConvenioXDataTest, TheCheckCountsThreeSuccessfulDownloadsADay) {
    EmpresaActual.xdtConvenio = "CNV123";
    srv_.Ruta("/notificacion.asmx",
              {200, "<r><estado><estado>Aprobado</estado></estado><Table><FunFolFun_nn>1</FunFolFun_nn>"
                    "<FunEstNot_re>PE</FunEstNot_re></Table></r>", "text/xml"});
    for (int i = 0; i < 4; ++i) xdtCheck(kMes);
    EXPECT_EQ(Pedidos("/notificacion.asmx"), 3u);
    EXPECT_EQ(Sink().shown.size(), 3u);
    EXPECT_NE(Sink().Last().find("Esta empresa tiene 1 FUNes pendientes"), std::string::npos);
    EXPECT_EQ(ReadIni(IniFile, "76111222", "xdtMsg", ""), "3");
    EXPECT_EQ(ReadIni(IniFile, "76111222", "xdtChk", ""), std::to_string(Hoy()));

    // The next day starts again; a failed download uses up nothing.
    SetClockForTests(Hoy() + 1 + 0.4);
    srv_.Ruta("/notificacion.asmx", {500, ""});
    xdtCheck(kMes);
    // The failed download leaves yesterday's count as it was.
    EXPECT_EQ(ReadIni(IniFile, "76111222", "xdtMsg", ""), "3");
    srv_.Ruta("/notificacion.asmx", {200, "<r><estado><estado>Aprobado</estado></estado></r>", "text/xml"});
    Sink().Clear();
    xdtCheck(kMes);
    // A successful download on the new day restarts the count at 1. An answer with no notification
    // rows shows nothing.
    EXPECT_EQ(ReadIni(IniFile, "76111222", "xdtMsg", ""), "1");
    EXPECT_TRUE(Sink().shown.empty());
}

// At company opening an answer with a number it cannot hold tells the
// clerk the pending FUNes could not be checked, and why; an exception out
// of the check is told too, and the opening goes on.
TEST_F(ConvenioXDataTest, AtOpeningAnAnswerThatCannotBeReadIsTold) {
    // InstalaServiciosRed replaces the services record and the family-allowance source. Both are
    // saved here and put back at 193–194, before any ASSERT could end the test early.
    const ServiciosEmpresaRecord antes = ServiciosEmpresa();
    FuenteTramosAF* const fuente = Payroll().fuenteTramosAF;
    InstalaServiciosRed();
    EmpresaActual.xdtConvenio = "CNV123";
    // The folio carries an exponent too large to hold as a number.
    srv_.Ruta("/notificacion.asmx",
              {200, "<r><estado><estado>Aprobado</estado></estado><Table><FunFolFun_nn>1001e30800001</FunFolFun_nn>"
                    "<FunEstNot_re>PE</FunEstNot_re></Table></r>", "text/xml"});
    // Going through the installed services follows the same path as company opening, which shows
    // the message instead of letting the error escape.
    ServiciosEmpresa().xdtCheck(kMes);
    ServiciosEmpresa() = antes;
    Payroll().fuenteTramosAF = fuente;
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(),
              "No se pudieron revisar los FUNes pendientes en el Portal Isapres (X-Data).\r\nLa respuesta del "
              "servicio de FUNes trae en la notificación 1 un número que no se puede leer (campo FunFolFun_nn). No se "
              "tomó ninguna notificación; intente nuevamente más tarde.");
    // The unreadable answer counts no download for the day.
    EXPECT_EQ(ReadIni(IniFile, "76111222", "xdtMsg", ""), "");
}

}  // namespace qsr::test
