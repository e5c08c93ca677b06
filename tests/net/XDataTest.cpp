// The X-Data portal client against the loopback stub: the requests as the
// portal expects them, the refusal codes, the matching of FUNs with the
// company's employees, the report of answers and the log without password.
#include <gtest/gtest.h>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "monthly/EntradaMesFixture.h"
#include "net/crypto/Base64.h"
#include "net/xdata/ConvenioXData.h"
#include "net/xdata/ImagenFun.h"
#include "net/xdata/XData.h"
#include "support/net/ServidorPrueba.h"

namespace qsr::test {

namespace {

// The portal password written to the configuration in SetUp; the log test checks that it never
// appears verbatim.
constexpr const char* kClave = "B2D4-0000-1111-2E3F";

// One FUN of an answer, with the portal's element names.
struct FunPrueba {
    // The defaults describe one pending FUN, so each case overrides only the fields it tests.
    int32_t folio = 5001;
    int32_t rut = 11111111;
    std::string dv = "1";
    // "PE" counts as pending; cases use "ac" or "AC" for a FUN already answered.
    std::string estado = "PE";
    double porc = 0;
    // The UF amount is kept as text so a case can insert any spelling, including one that cannot
    // be read.
    std::string uf = "2.5";
    int32_t pesos = 0;
    std::string isapre = "02";
    // The image type; xdtOpenImg refuses types it does not know.
    std::string tipoImagen = "WEBSERVICE";
};

// The surname carries the UTF-8 bytes of ñ so the decoding can be checked ("Muñoz" below); in the
// pesos element name, _x0024_ is the XML-name escape of "$".
std::string Tabla(const FunPrueba& f) {
    return "<Table><FunFolFun_nn>" + std::to_string(f.folio) + "</FunFolFun_nn><FunRutAfi_nn>" +
           std::to_string(f.rut) + "</FunRutAfi_nn><FunDvAfi_cr>" + f.dv +
           "</FunDvAfi_cr><FunApePat_cr>Mu\xC3\xB1oz</FunApePat_cr><FunApeMat_cr>Rojas</FunApeMat_cr>"
           "<FunNomAfi_cr>Ana</FunNomAfi_cr><FunOriFun_cr>9</FunOriFun_cr><FunMonCot_uf>" + f.uf +
           "</FunMonCot_uf><FunMonCot__x0024__x0024_>" + std::to_string(f.pesos) +
           "</FunMonCot__x0024__x0024_><DescTipoImagen>" + f.tipoImagen +
           "</DescTipoImagen><FunImgFun_cr></FunImgFun_cr><FunEstNot_re>" + f.estado +
           "</FunEstNot_re><FunMotRec_cr></FunMotRec_cr><FunMonPor_nn>" + std::to_string(f.porc) +
           "</FunMonPor_nn><CisCodPrd_cr>" + f.isapre + "</CisCodPrd_cr></Table>";
}

// The status block of an answer; code and cause stay empty unless a refusal is simulated.
std::string Estado(const std::string& estado, const std::string& codigo = "", const std::string& causa = "") {
    return "<estado><estado>" + estado + "</estado><codigoRechazo>" + codigo + "</codigoRechazo><causaEstado>" +
           causa + "</causaEstado></estado>";
}

// An approved answer: the status block first, then one Table per FUN in the given order.
std::string Respuesta(const std::vector<FunPrueba>& funes) {
    std::string t;
    for (const FunPrueba& f : funes) t += Tabla(f);
    return "<soap:Envelope><soap:Body><ObtenerNotificacionesPeriodoResponse>" + Estado("Aprobado") + t +
           "</ObtenerNotificacionesPeriodoResponse></soap:Body></soap:Envelope>";
}

}  // namespace

// Builds on the monthly-entry fixture (company, employees, database) and adds a local server
// configured as the portal.
class XDataTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        // The log goes into the temporary folder so that Log() reads back this test's file.
        SetLogFolder(dir_.Path() / "Log");
        // The service address points at the local server, so every portal request lands on srv_.
        WriteIni(CfgFile, "X-Data", "Servicios", srv_.Url());
        WriteIni(CfgFile, "X-Data", "Espacio", "http://tempuri.org/");
        WriteIni(CfgFile, "X-Data", "Usuario", "integra@ejemplo.cl");
        WriteIni(CfgFile, "X-Data", "Clave", kClave);
        // Tests that set a code as short as "12" get kXdtSinConvenio and no request.
        EmpresaActual.xdtConvenio = "CNV123";
        usuarioAnterior_ = QelEnv.WinUser;
        // The report sends this name as the informing user without accents and with only its first
        // two words ("Jose Perez").
        QelEnv.WinUser = "José Pérez Soto";
        // XdtError is shared, so it is cleared before each test.
        XdtError.clear();
        Sink().Clear();
    }
    void TearDown() override {
        // Restores the shared user name for later tests.
        QelEnv.WinUser = usuarioAnterior_;
        EntradaMesTest::TearDown();
    }

    // Every portal operation posts to this one path; this sets the answer for the next call.
    void Responde(const std::string& cuerpo) { srv_.Ruta("/notificacion.asmx", {200, cuerpo, "text/xml"}); }

    // Flushes buffered lines before reading the log file named by today's date.
    static std::string Log() {
        FlushLog();
        return ReadFileBytes(LogFilePath(Now()));
    }

    // The return code goes to rc_ and the number of FUNs read is returned; n starts at -1, so any
    // other value shows the call wrote it.
    int32_t Obtiene(std::vector<RegFun>& lista, bool completo, int32_t& pend) {
        int32_t n = -1;
        rc_ = xdtGetNotif(kMes, lista, completo, n, pend);
        return n;
    }

    // The local portal; tests register answers on it and read back the requests.
    ServidorPrueba srv_;
    // Set by Obtiene; -1 until the first call.
    int16_t rc_ = -1;
    std::string usuarioAnterior_;
};

TEST_F(XDataTest, TheRequestOfAPeriodIsTheEnvelopeThePortalExpects) {
    Responde(Respuesta({}));
    std::vector<RegFun> lista;
    int32_t pend = -1;
    EXPECT_EQ(Obtiene(lista, false, pend), 0);
    EXPECT_EQ(rc_, kXdtOk);
    // Exactly one request: only the period's list is fetched.
    ASSERT_EQ(srv_.NumPeticiones(), 1u);
    const PeticionHttp p = srv_.Peticiones().back();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.destino, "/notificacion.asmx");
    EXPECT_EQ(p.Cabecera("Content-Type"), "text/xml; charset=utf-8");
    // The checksum is the SHA-1 of "761112228CNV123202404" (RUT, its check
    // digit, agreement, period), in small letters.
    EXPECT_EQ(p.cuerpo,
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:tem=\"http://tempuri.org/\"><soapenv:Header><tem:LoginInfo><tem:Usuario>integra@ejemplo.cl"
              "</tem:Usuario><tem:Password>B2D4-0000-1111-2E3F</tem:Password></tem:LoginInfo></soapenv:Header>"
              "<soapenv:Body><tem:ObtenerNotificacionesPeriodo><tem:RutEmpleador>76111222</tem:RutEmpleador>"
              "<tem:DvEmpleador>8</tem:DvEmpleador><tem:ConvenioEmpleador>CNV123</tem:ConvenioEmpleador>"
              "<tem:PeriodoProceso>202404</tem:PeriodoProceso>"
              "<tem:checksum>479f1a1ba49cb20ae222a2b0ead774e268138ea3</tem:checksum>"
              "</tem:ObtenerNotificacionesPeriodo></soapenv:Body></soapenv:Envelope>");
    // An approved answer without FUNs: an empty list of 101 places.
    EXPECT_EQ(pend, 0);
    EXPECT_EQ(lista.size(), 101u);
}

TEST_F(XDataTest, AValueCannotChangeTheShapeOfTheRequest) {
    // The agreement code carries a closing tag and a new element, which must arrive as text.
    EmpresaActual.xdtConvenio = "C1</tem:ConvenioEmpleador><x>";
    Responde(Respuesta({}));
    std::vector<RegFun> lista;
    int32_t pend = 0;
    Obtiene(lista, false, pend);
    const std::string cuerpo = srv_.Peticiones().back().cuerpo;
    // < and > are escaped as &lt; and &gt;, so the value stays inside its own element.
    EXPECT_NE(cuerpo.find("<tem:ConvenioEmpleador>C1&lt;/tem:ConvenioEmpleador&gt;&lt;x&gt;</tem:ConvenioEmpleador>"),
              std::string::npos);
}

TEST_F(XDataTest, TheListGrowsByAHundredPastItsFirstHundredAndOne) {
    struct Caso {
        int32_t funes;
        size_t tamano;
    } casos[] = {{101, 101}, {102, 202}};  // upper bounds 100 and 201
    for (const Caso& c : casos) {
        // FUNs alternate between pending and answered, so (n + 1) / 2 are pending: 51 of 101.
        std::vector<FunPrueba> f(static_cast<size_t>(c.funes));
        for (int32_t i = 0; i < c.funes; ++i) {
            f[static_cast<size_t>(i)].folio = 1000 + i;
            // Lowercase "ac" is still read as answered (Estado 2, checked below), so state codes
            // are matched regardless of case.
            f[static_cast<size_t>(i)].estado = i % 2 == 0 ? "PE" : "ac";
        }
        Responde(Respuesta(f));
        std::vector<RegFun> lista;
        int32_t pend = 0;
        EXPECT_EQ(Obtiene(lista, false, pend), c.funes);
        EXPECT_EQ(rc_, kXdtOk);
        // 101 FUNs fit the first 101 places; 102 do not, and the list becomes 202 long (last index
        // 201).
        EXPECT_EQ(lista.size(), c.tamano);
        EXPECT_EQ(pend, (c.funes + 1) / 2);
        // The last FUN is at index n - 1, so places fill from 0 in the order of the answer.
        EXPECT_EQ(lista[static_cast<size_t>(c.funes - 1)].Folio, 1000 + c.funes - 1);
        EXPECT_EQ(lista[1].Estado, 2);
        EXPECT_EQ(lista[0].ApePat, "Muñoz");
    }
}

// "Rechazado" with XD04 counts as success and clears XdtError; "Pendiente" with XD04 and other
// refusal codes give kXdtRechazado; XD09 gives kXdtConvenioInvalido and is the only case that
// warns the user.
TEST_F(XDataTest, RefusalsOfThePortal) {
    struct Caso {
        std::string estado, codigo;
        int16_t rc;
        std::string error;
        bool aviso;
    } casos[] = {
        {"Rechazado", "XD04", kXdtOk, "", false},
        {"Pendiente", "XD04", kXdtRechazado, "Error XD04, sin datos", false},
        {"Rechazado", "XD09", kXdtConvenioInvalido, "Error XD09, sin datos", true},
        {"Rechazado", "XD01", kXdtRechazado, "Error XD01, sin datos", false},
    };
    for (const Caso& c : casos) {
        Sink().Clear();
        // Seeded so that the successful case shows XdtError being cleared.
        XdtError = "anterior";
        Responde("<r>" + Estado(c.estado, c.codigo, "sin datos") + "</r>");
        // A prefilled list, to show that a refusal leaves it untouched.
        std::vector<RegFun> lista(3);
        lista[0].Folio = 77;
        int32_t pend = -1;
        EXPECT_EQ(Obtiene(lista, true, pend), 0) << c.codigo;
        EXPECT_EQ(rc_, c.rc) << c.codigo;
        // The error has the form "Error <code>, <cause>".
        EXPECT_EQ(XdtError, c.error) << c.codigo;
        // The caller's list is left as it was.
        EXPECT_EQ(lista.size(), 3u);
        EXPECT_EQ(lista[0].Folio, 77);
        EXPECT_EQ(Sink().shown.size(), c.aviso ? 1u : 0u) << c.codigo;
        // The warning sends the user to the Empresa window to get the agreement code again.
        if (c.aviso)
            EXPECT_EQ(Sink().Last(),
                      "Error: sin datos\r\nPruebe a obtener nuevamente el código de convenio en la ventana Empresa.");
    }
}

// A number the answer cannot hold (beyond what the field takes, or too
// large to read at all) refuses the whole answer with a Spanish message
// naming the field; the caller's list stays as it was, nothing says
// "Overflow".
TEST_F(XDataTest, ANumberTheAnswerCannotHoldRefusesIt) {
    // In order, the bad values are: too large to read, above the int32 maximum, beyond what the UF
    // field takes, beyond a double, and one below the int32 minimum.
    const struct {
        const char* campo;
        const char* bueno;
        const char* malo;
    } casos[] = {
        {"FunFolFun_nn", "5001", "1001e30800001"},
        {"FunRutAfi_nn", "11111111", "3000000000"},
        {"FunMonCot_uf", "2.5", "1e300"},
        {"FunMonPor_nn", "0.000000", "1e400"},
        {"FunMonCot__x0024__x0024_", "0", "-2147483649"},
    };
    for (const auto& c : casos) {
        std::string cuerpo = Respuesta({FunPrueba{}, FunPrueba{}});
        // The search text includes the field's tags and its good value, so it matches only that
        // field.
        const std::string viejo = "<" + std::string(c.campo) + ">" + c.bueno + "<";
        // Searching again from just past the first match finds the second FUN's copy, so the first
        // FUN reads normally.
        const size_t segundo = cuerpo.find(viejo, cuerpo.find(viejo) + 1);
        ASSERT_NE(segundo, std::string::npos) << c.campo;
        cuerpo.replace(segundo, viejo.size(), "<" + std::string(c.campo) + ">" + c.malo + "<");
        Responde(cuerpo);
        std::vector<RegFun> lista(3);
        lista[0].Folio = 77;
        int32_t pend = -1;
        EXPECT_EQ(Obtiene(lista, true, pend), 0) << c.campo;
        // pend is 0 as well: nothing counted from the first FUN is kept.
        EXPECT_EQ(pend, 0) << c.campo;
        EXPECT_EQ(rc_, kXdtRespuestaInvalida) << c.campo;
        // Notifications are counted from 1, so the second FUN is "notificación 2".
        EXPECT_EQ(XdtError, "La respuesta del servicio de FUNes trae en la notificación 2 un número que no se puede "
                            "leer (campo " + std::string(c.campo) +
                                "). No se tomó ninguna notificación; intente nuevamente más tarde.");
        EXPECT_EQ(lista.size(), 3u);
        EXPECT_EQ(lista[0].Folio, 77);
    }
}

TEST_F(XDataTest, WithoutAnswerTheLogShowsTheRequestWithoutThePassword) {
    // A 500 status with an empty body counts as no answer.
    srv_.Ruta("/notificacion.asmx", {500, ""});
    std::vector<RegFun> lista;
    int32_t pend = 0;
    Obtiene(lista, false, pend);
    EXPECT_EQ(rc_, kXdtSinRespuesta);
    EXPECT_EQ(XdtError, "Error, no hay respuesta desde el servicio de FUNes.");
    const std::string log = Log();
    // The masked password keeps the first and last characters of kClave with three asterisks
    // between them.
    EXPECT_NE(log.find("<tem:Password>B***F</tem:Password>"), std::string::npos);
    EXPECT_EQ(log.find(kClave), std::string::npos);
    // The tags are matched regardless of case and written back as tem:Password.
    EXPECT_EQ(xdtMaskPassword("a<TEM:PASSWORD>B2D4-0000-1111-2E3F</TEM:PASSWORD>b"),
              "a<tem:Password>B***F</tem:Password>b");

    // No agreement: nothing is asked.
    EmpresaActual.xdtConvenio = "12";
    const size_t antes = srv_.NumPeticiones();
    Obtiene(lista, false, pend);
    EXPECT_EQ(rc_, kXdtSinConvenio);
    EXPECT_EQ(XdtError, "Error, falta el número de convenio con X-Data o Portal Isapres.");
    EXPECT_EQ(srv_.NumPeticiones(), antes);
}

TEST_F(XDataTest, MatchingProposesTheRejectionsTheRulesGive) {
    // This employee has a plan in the month; the FUN's Isapre and plan are compared with it below.
    const int32_t normal = EmpleadoIsapre({"Soto", "Lara", "Ana", 11111111}, kIsapreBanmedica);
    Plan(normal, kMes, {kIsapreBanmedica, 3.5, 0, 0, 0.25, 3});
    // Hired 2 May, after the April period: rejected with cause 10 and the hire date.
    const int32_t nuevo = Empleado({"Rios", "Paz", "Luis", 12222222});
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2024, 5, 2)) + " WHERE idEmpl=" + std::to_string(nuevo));
    // Terminated 31 March, before the period: rejected with cause 1 and the date.
    Empleado({"Vera", "Gil", "Rosa", 13333333, true, 1, 0, false, 0, Dia(2024, 3, 31)});
    // The matching gives this employee "Ya no esta activo." with cause 10.
    Empleado({"Mora", "Diaz", "Juan", 14444444, false});
    // This employee's FUN mixes a percentage, UF and pesos, which gives "No soportado" and no
    // employee.
    Empleado({"Pino", "Rey", "Eva", 16666666});
    // The eleventh argument places this employee on the private roll; with RolPrivado false the
    // FUN finds no employee.
    Empleado({"Luna", "Sol", "Pia", 17777777, true, 1, 0, false, 0, 0, true});
    // The period's last day as hire date and its first as termination are
    // inside the period.
    const int32_t borde = Empleado({"Lago", "Mar", "Teo", 18888888, true, 1, 0, false, 0, Dia(2024, 4, 1)});
    // Hired on the period's last day and terminated on its first, both inside April, so neither
    // date rule applies.
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2024, 4, 30)) + " WHERE idEmpl=" + std::to_string(borde));
    SesionUsuario.RolPrivado = false;

    // RUT 15555555 belongs to no employee (cause 3); 5008 repeats a RUT but is already answered,
    // so it gets decision 2 and no date rule.
    Responde(Respuesta({
        {5001, 11111111, "1", "PE", 0, "2.8", 0, "02"},
        {5002, 12222222, "5", "PE"},
        {5003, 13333333, "x", "PE"},
        {5004, 14444444, "x", "PE"},
        {5005, 15555555, "x", "PE"},
        {5006, 16666666, "x", "PE", 7, "1.5", 5000},
        {5007, 17777777, "x", "PE"},
        {5008, 12222222, "5", "AC"},
        {5009, 18888888, "x", "PE"},
    }));
    std::vector<RegFun> l;
    int32_t pend = 0;
    ASSERT_EQ(Obtiene(l, true, pend), 9);
    EXPECT_EQ(rc_, kXdtOk);
    // Eight of the nine FUNs are "PE"; 5008 is answered.
    EXPECT_EQ(pend, 8);

    // Decision 3 is a proposed rejection with its cause code and text; an entry whose employee is
    // not matched has idEmpl 0.
    struct Esperado {
        int16_t decision, causaCod;
        std::string causa;
        bool conEmpleado;
    } esperados[] = {
        {1, 0, "", true},
        {3, 10, "Fecha ingreso 2 May 2024", true},
        {3, 1, "Finiquitado 31 Mar 2024", true},
        {3, 10, "Ya no esta activo.", true},
        {3, 3, "No existe en la empresa.", false},
        {3, 10, "No soportado ( % + UF + $ )", false},
        {1, 0, "", false},  // private roll, hidden from this user
        {2, 0, "", true},   // answered already: no date rule
        {1, 0, "", true},
    };
    for (size_t i = 0; i < std::size(esperados); ++i) {
        EXPECT_EQ(l[i].Decision, esperados[i].decision) << i;
        EXPECT_EQ(l[i].CodCausa, esperados[i].causaCod) << i;
        EXPECT_EQ(l[i].Causa, esperados[i].causa) << i;
        EXPECT_EQ(l[i].idEmpl > 0, esperados[i].conEmpleado) << i;
    }
    // The Isapre of the code, and the month's plan of the employee.
    EXPECT_EQ(l[0].idIsapre, kIsapreConsalud);
    EXPECT_EQ(l[0].Isapre, "Consalud");
    EXPECT_EQ(l[1].idIsapre, kIsapreConsalud);
    EXPECT_EQ(l[0].idIsapreAct, kIsapreBanmedica);
    EXPECT_DOUBLE_EQ(l[0].ValorUFAct, 3.5);
    EXPECT_DOUBLE_EQ(l[0].AdicUFAct, 0.25);
    EXPECT_EQ(l[0].AdicPesosAct, 0);
    EXPECT_EQ(l[0].idEmpl, normal);

    // A user who may see the private roll sees that employee.
    SesionUsuario.RolPrivado = true;
    // The same list is filled again by this call.
    Obtiene(l, true, pend);
    EXPECT_GT(l[6].idEmpl, 0);
}

TEST_F(XDataTest, AnEmployeeOutsideTheUsersCostCentresStaysHidden) {
    // The user sees only cc1, so b's FUN finds no employee (idEmpl 0).
    const int32_t cc1 = CCosto("01", "Ventas");
    const int32_t cc2 = CCosto("02", "Bodega");
    const int32_t a = Empleado({"Soto", "Lara", "Ana", 11111111});
    const int32_t b = Empleado({"Rios", "Paz", "Luis", 12222222});
    Sueldo(a, kMes, {.idCCosto = cc1});
    Sueldo(b, kMes, {.idCCosto = cc2});
    SesionUsuario.CCostos = std::to_string(cc1);
    Responde(Respuesta({{5001, 11111111}, {5002, 12222222, "5"}}));
    std::vector<RegFun> l;
    int32_t pend = 0;
    ASSERT_EQ(Obtiene(l, true, pend), 2);
    EXPECT_EQ(l[0].idEmpl, a);
    EXPECT_EQ(l[1].idEmpl, 0);
    // Clears the restriction set above.
    SesionUsuario.CCostos.clear();
}

TEST_F(XDataTest, TheReportJoinsItsChecksumInItsOwnOrder) {
    // Accepted FUNs are reported only with an employee, while the rejected one has none and is
    // still sent; FUNs with Estado 2 are skipped.
    std::vector<RegFun> l(4);
    l[0].RutAfi = 11111111;
    l[0].Folio = 5001;
    l[0].Estado = 1;
    l[0].Cambiado = true;
    l[0].Decision = 2;
    l[0].idEmpl = 7;
    l[1].RutAfi = 12222222;
    l[1].DvAfi = "9";  // received wrong: the computed digit goes
    l[1].Folio = 5002;
    l[1].Estado = 1;
    l[1].Cambiado = true;
    l[1].Decision = 3;
    // Cause 3 goes out as "03 Nunca ha trabajado en la Empresa", with the code padded to two
    // digits.
    l[1].CodCausa = 3;
    l[2] = l[0];  // accepted without employee: not reported
    l[2].idEmpl = 0;
    l[3] = l[0];  // answered before: not reported
    l[3].Estado = 2;
    srv_.Ruta("/notificacion.asmx", {200, "<r>" + Estado("Aprobado") + "</r>", "text/xml"});
    // false means the portal took everything; true signals an error described in XdtError.
    EXPECT_FALSE(xdtSendNotif(kMes, l, 4));
    const std::string c = srv_.Peticiones().back().cuerpo;
    // SHA-1 of "761112228CNV123202404Jose Perez" + "111111111AC5001" +
    // "122222225RE500203 Nunca ha trabajado en la Empresa".
    EXPECT_NE(c.find("<tem:checksum>ec3b1635a47bbc2eaf4cee98f6f2bb52b4b1f3b2</tem:checksum>"), std::string::npos);
    // The report uses the SOAP 1.2 envelope namespace, unlike the period request.
    EXPECT_EQ(c.rfind("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:tem=", 0), 0u);
    // Entries are separated by CRLF; decision 2 goes out as AC and 3 as RE, and the computed check
    // digit 5 replaces the received 9.
    EXPECT_NE(c.find("<tem:UsuarioInformante>Jose Perez</tem:UsuarioInformante><tem:Trabajadores>\r\n"
                     "<tem:TrabajadoresBE><tem:Rut>11111111</tem:Rut><tem:Dv>1</tem:Dv><tem:FolioFun>5001</tem:FolioFun>"
                     "<tem:EstadoNotificacion>AC</tem:EstadoNotificacion><tem:MotivoRechazo></tem:MotivoRechazo>"
                     "</tem:TrabajadoresBE>\r\n<tem:TrabajadoresBE><tem:Rut>12222222</tem:Rut><tem:Dv>5</tem:Dv>"
                     "<tem:FolioFun>5002</tem:FolioFun><tem:EstadoNotificacion>RE</tem:EstadoNotificacion>"
                     "<tem:MotivoRechazo>03 Nunca ha trabajado en la Empresa</tem:MotivoRechazo>"
                     "</tem:TrabajadoresBE>\r\n</tem:Trabajadores>\r\n<tem:checksum>"),
              std::string::npos);

    // Portal errors and nothing to report.
    srv_.Ruta("/notificacion.asmx", {200, "<r>" + Estado("Aprobado") +
                                              "<ErrorActualizacionXdata>Folio 5002</ErrorActualizacionXdata></r>"});
    // An ErrorActualizacionXdata element turns an approved answer into an error, with its text
    // after CRLF.
    EXPECT_TRUE(xdtSendNotif(kMes, l, 4));
    EXPECT_EQ(XdtError, "Error, algunos FUNes no pudieron ser procesados.\r\nFolio 5002");
    const size_t antes = srv_.NumPeticiones();
    // With nothing to report, no request is sent.
    EXPECT_TRUE(xdtSendNotif(kMes, {l[2], l[3]}, 2));
    EXPECT_EQ(XdtError, "No hay FUNes Aceptados o Rechazados.");
    EXPECT_EQ(srv_.NumPeticiones(), antes);
}

TEST_F(XDataTest, AnImageIsSavedWholeUnderItsFunsName) {
    RegFun f;
    f.Folio = 5001;
    f.RutAfi = 11111111;
    const std::string carpeta = (dir_.Path() / "FUNes" / "76111222").string();
    const std::string archivo = ArchivoImagenFun(f, kMes, carpeta);
    // The file name is period_RUT_folio.pdf inside the given folder.
    EXPECT_EQ(archivo, carpeta + "/202404_11111111_5001.pdf");

    // 150 bytes give 200 Base64 characters, the shortest document taken.
    std::string pdf = "%PDF-1.4 ";
    pdf += std::string(150 - pdf.size(), 'z');
    // 150 bytes are 50 groups of three, which encode to 200 characters.
    const std::string b64 = CBase64::Encode(pdf, static_cast<int32_t>(pdf.size()), 0);
    ASSERT_EQ(b64.size(), 200u);
    srv_.Ruta("/notificacion.asmx", {200, "<r>" + Estado("Aprobado") + "<Archivo>" + b64 + "</Archivo></r>"});
    // SaveImg decodes the Archivo element and writes the bytes unchanged.
    EXPECT_EQ(SaveImg(f, kMes, archivo), kXdtOk);
    EXPECT_EQ(ReadFileBytes(archivo), pdf);
    // SHA-1 of "5001202404".
    EXPECT_NE(srv_.Peticiones().back().cuerpo.find(
                  "<tem:SolicitaImagenFun><tem:FolioFun>5001</tem:FolioFun><tem:PeriodoFun>202404</tem:PeriodoFun>"
                  "<tem:checksum>71b5f9a9f5673a12a46dc1a55f8150cb6cf7be0e</tem:checksum>"),
              std::string::npos);

    struct Caso {
        std::string respuesta;
        int16_t rc;
        std::string error;
    } casos[] = {
        {"<r>" + Estado("Aprobado") + "<Archivo>" + b64.substr(1) + "</Archivo></r>", kXdtImagen,
         "Error, el archivo con la imagen está corrupto, intente nuevamente."},
        {"<r><faultstring>Folio inexistente</faultstring></r>", kXdtImagen, "Error: Folio inexistente"},
        {"<r>" + Estado("Rechazado", "XD20", "No existe") + "</r>", kXdtRechazado, "Error XD20, No existe"},
    };
    for (const Caso& c : casos) {
        srv_.Ruta("/notificacion.asmx", {200, c.respuesta});
        EXPECT_EQ(SaveImg(f, kMes, archivo), c.rc) << c.error;
        EXPECT_EQ(XdtError, c.error);
        // The document saved before stays whole.
        EXPECT_EQ(ReadFileBytes(archivo), pdf);
    }

    // A file that cannot be written is an error with its reason.
    srv_.Ruta("/notificacion.asmx", {200, "<r>" + Estado("Aprobado") + "<Archivo>" + b64 + "</Archivo></r>"});
    // A plain file where the folder should be makes the write fail.
    WriteFileBytes(dir_.Path() / "no-carpeta", "x");
    EXPECT_EQ(SaveImg(f, kMes, (dir_.Path() / "no-carpeta" / "a.pdf").string()), kXdtImagen);
    // The error names the file that could not be written.
    EXPECT_NE(XdtError.find("a.pdf"), std::string::npos);
}

TEST_F(XDataTest, OnlyWebAddressesAndKnownTypesAreOpened) {
    struct Caso {
        const char* tipo;
        const char* img;
        int32_t rc;
        const char* error;
    } casos[] = {
        {"", "", kXdtTipoImagen, "Tipo no soportado."},
        {"OTRO", "http://x.cl/a", kXdtTipoImagen, "Tipo no soportado."},
        {"link", "file:///etc/passwd", kXdtTipoImagen, "no es una página web"},
        {"URL", "/usr/bin/xterm", kXdtTipoImagen, "no es una página web"},
    };
    // Empty and unknown types are refused as unsupported; link and URL types are refused when the
    // address is a file URL or a local path.
    for (const Caso& c : casos) {
        RegFun f;
        f.TipoImagen = c.tipo;
        f.ImgFun = c.img;
        EXPECT_EQ(xdtOpenImg(f, kMes, dir_.Path().string()), c.rc) << c.tipo;
        EXPECT_NE(XdtError.find(c.error), std::string::npos) << XdtError;
    }
}

TEST_F(XDataTest, TheRegistrationPageCarriesTheCompanysData) {
    WriteIni(CfgFile, "X-Data", "Portal", "http://portal.ejemplo.cl/");
    // The token goes into the address exactly as stored, without being encoded again.
    WriteIni(CfgFile, "X-Data", "Token", "T0K%253D");
    EmpresaActual.Direccion = "Av. Perú 12";
    EmpresaActual.RutRep = 12222222;
    EmpresaActual.NomRep = "Luis Ríos";
    EmpresaActual.Telefono = "22 123";
    EmpresaActual.Email = "rrhh@robles.cl";
    SesionUsuario.Nombre = "ana";
    // Spaces become %20 and accented letters their single Latin-1 byte (ú as %FA, í as %ED), "@"
    // stays as it is, and each RUT carries a hyphen and its check digit.
    EXPECT_EQ(DireccionConvenioWeb(),
              "http://portal.ejemplo.cl/XDATA/ConvenioEEPCMantencion.aspx?Var=T0K%253D&TipoSus=WE&TipoERP=Qs"
              "&RutEmp=76111222-8&RazSoc=COMERCIAL%20LOS%20ROBLES%20LTDA.&NomFan=COMERCIAL%20LOS%20ROBLES%20LTDA."
              "&DirEmp=Av.%20Per%FA%2012&RutRep=12222222-5&NomRep=Luis%20R%EDos&NomCpr=ana&TelCpr=22%20123"
              "&MaiCpr=rrhh@robles.cl");
}

}  // namespace qsr::test
