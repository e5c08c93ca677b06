// Closing and re-opening a month, in both layouts.
#include <chrono>
#include <thread>

#include "EmpresaFixture.h"
#include "payroll/EmpresaMantAbrir.h"
#include "payroll/EmpresaMantCierre.h"
#include "app/Cambios.h"
#include "RelevoEmpresa.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

class CierreTest : public EmpresaLayoutTest {
protected:
    // A company whose working month is anoMes, opened.
    void Empresa(int32_t anoMes) {
        Abre(GetParam());
        id = Nueva(76123456, "Comercial Andes", anoMes);
        Exec("UPDATE AnoMesEmpr SET Seguro=3, PorcSeguro=0.0093, idCaja=2, PorcCaja=0.5, RangoSIS=1, TxBono='Bono X'");
        ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
        ASSERT_EQ(EmpresaActual.AnoMes, anoMes);
    }
    double Campo(const std::string& col, int32_t anoMes) {
        return Num("SELECT " + col + " as N FROM AnoMesEmpr WHERE idEmpresa=" + std::to_string(id) +
                   " AND AnoMes=" + std::to_string(anoMes));
    }
    void Empleado(int32_t idEmpl, int32_t idEmpresa, int32_t tipoMov, int32_t anoMes) {
        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Activo) VALUES (" + std::to_string(idEmpl) + ", " +
             std::to_string(idEmpresa) + ", '" + std::to_string(1000 + idEmpl) + "', ' ', 1)");
        Exec("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov) VALUES (" + std::to_string(idEmpresa) + ", " +
             std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " + std::to_string(tipoMov) + ")");
    }
    double Activo(int32_t idEmpl) { return Num("SELECT Activo as N FROM Empleados WHERE idEmpl=" + std::to_string(idEmpl)); }

    int32_t id = 0;
};

TEST_P(CierreTest, DiciembreAbreEneroYCopiaLaFila) {
    Empresa(201912);
    // The next month's legal values come from the services.
    ServiciosEmpresa().GetWsParam = [](const std::string& tipo, int32_t, int32_t) {
        return tipo == "UF" ? 28309.94 : 49723.0;
    };
    Sink().answers = {vbYes};
    int refrescos = 0;
    const SuscripcionCambios oyente([&](Cambio c) { refrescos += c == Cambio::MesTrabajo; });
    ASSERT_TRUE(CierreMes(Payroll()));
    EXPECT_EQ(refrescos, 1);
    EXPECT_EQ(EmpresaActual.AnoMes, 202001);
    EXPECT_EQ(Payroll().empresa.AnoMes, 202001);
    EXPECT_EQ(Campo("Cierre", 201912), 1);
    EXPECT_EQ(Campo("Cierre", 202001), 0);
    EXPECT_EQ(Campo("Seguro", 202001), 3);
    EXPECT_NEAR(Campo("PorcSeguro", 202001), 0.0093, 1e-6);
    EXPECT_EQ(Campo("idCaja", 202001), 2);
    EXPECT_NEAR(Campo("PorcCaja", 202001), 0.006, 1e-6);  // the legal rate, not the copied one
    EXPECT_EQ(Campo("RangoSIS", 202001), 2);
    EXPECT_EQ(Txt("SELECT TxBono FROM AnoMesEmpr WHERE AnoMes=202001"), "Bono X");
    EXPECT_NEAR(Num("SELECT ValorUF as N FROM UF WHERE AnoMes=202001"), 28309.94, 1e-6);
    EXPECT_EQ(Num("SELECT ValorUTM as N FROM UF WHERE AnoMes=202001"), 49723);
    EXPECT_GT(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=202001"), 0);
    ASSERT_GE(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown.front().text,
              "¡ADVERTENCIA!\r\n\r\nUsted está cerrando el período Diciembre 2019 para generar el siguiente "
              "período.\r\n\r\nYa no debería modificar valores de meses cerrados.\r\n\r\n¿Desea continuar?");
    EXPECT_EQ(Sink().Last().rfind("El cierre de mes ya fue realizado.", 0), 0u);

    // Opening again works on the new month.
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.AnoMes, 202001);
}

TEST_P(CierreTest, RespuestaNoNoCambiaNada) {
    Empresa(202403);
    Sink().answers = {vbNo};
    EXPECT_FALSE(CierreMes(Payroll()));
    EXPECT_EQ(EmpresaActual.AnoMes, 202403);
    EXPECT_EQ(Campo("Cierre", 202403), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr"), 1);
    // Without the privilege nothing is asked at all.
    Sink().Clear();
    Payroll().usuario.Privilegios = PrivEmpresas;
    EXPECT_FALSE(CierreMes(Payroll()));
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_P(CierreTest, RangoSISYTasaDeCajaDelMesNuevo) {
    struct Caso {
        int32_t cerrado;
        double rangoEsperado;  // the copied 1, or 2
        double porcCaja;
    };
    const Caso casos[] = {
        {201105, 1, 0.006}, {201106, 2, 0.006}, {202011, 2, 0.031}, {202201, 2, 0.0645}, {202010, 2, 0.006}};
    Abre(GetParam());
    id = Nueva(76123456, "Comercial Andes", 201101);
    for (const Caso& c : casos) {
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, RangoSIS, idCaja, PorcCaja) VALUES (" +
             std::to_string(id) + ", " + std::to_string(c.cerrado) + ", 0, 1, 2, 0.9)");
        const ResultadoCierreMes r = CierraMesFilas(id, c.cerrado, false);
        ASSERT_TRUE(r.ok) << c.cerrado << " " << r.error;
        EXPECT_EQ(Campo("RangoSIS", r.mesNuevo), c.rangoEsperado) << c.cerrado;
        EXPECT_NEAR(Campo("PorcCaja", r.mesNuevo), c.porcCaja, 1e-6) << c.cerrado;
        Exec("DELETE FROM AnoMesEmpr WHERE AnoMes IN (" + std::to_string(c.cerrado) + ", " +
             std::to_string(r.mesNuevo) + ")");
    }
}

// A company without a Caja pays no Caja contribution: its next month keeps
// "(ninguna)" at 0 %, not the legal rate of the Cajas.
TEST_P(CierreTest, SinCajaElMesNuevoQuedaSinTasaDeCaja) {
    Abre(GetParam());
    id = Nueva(76123456, "Comercial Andes", 202403);
    Exec("UPDATE AnoMesEmpr SET idCaja=0, PorcCaja=0 WHERE idEmpresa=" + std::to_string(id));
    const ResultadoCierreMes r = CierraMesFilas(id, 202403, false);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Campo("idCaja", 202404), 0);
    EXPECT_EQ(Campo("PorcCaja", 202404), 0);
    EXPECT_EQ(Campo("PorcCaja", 202403), 0);
}

TEST_P(CierreTest, AvisoDelSISAlAbrirJulio2011) {
    Empresa(201106);
    Sink().answers = {vbYes};
    ASSERT_TRUE(CierreMes(Payroll()));
    bool aviso = false;
    for (const auto& s : Sink().shown)
        aviso |= s.text == "Atención\r\n\r\nA contar de Jul 2011 todo el costo del SIS pasa a ser de cargo del Empleador.";
    EXPECT_TRUE(aviso);
}

TEST_P(CierreTest, RetiradosQuedanNoVigentesSoloConLaOpcion) {
    Empresa(202403);
    Empleado(1, id, 2, 202403);      // withdrawal in the month
    Empleado(2, id, 2, 202402);      // withdrawal in another month
    Empleado(3, id, 3, 202403);      // another movement
    Empleado(4, id + 50, 2, 202403); // another company
    ResultadoCierreMes r = CierraMesFilas(id, 202403, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Activo(1), 1);

    Exec("UPDATE AnoMesEmpr SET Cierre=0 WHERE AnoMes=202403");
    r = CierraMesFilas(id, 202403, true);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.filaNuevaExistia);
    EXPECT_EQ(r.inactivados, 1);
    EXPECT_EQ(Activo(1), 0);
    EXPECT_EQ(Activo(2), 1);
    EXPECT_EQ(Activo(3), 1);
    EXPECT_EQ(Activo(4), 1);
}

TEST_P(CierreTest, UnaFallaNoDejaNadaCambiado) {
    Empresa(202403);
    Empleado(1, id, 2, 202403);
    // The next month's row cannot be written.
    RefuseWrites(DbSession.Db, "NoMasMeses", "AnoMesEmpr", "INSERT");
    EmpConfig.NoVigAuto = true;
    Sink().answers = {vbYes};
    EXPECT_FALSE(CierreMes(Payroll()));
    EXPECT_EQ(EmpresaActual.AnoMes, 202403);
    EXPECT_EQ(Campo("Cierre", 202403), 0);
    EXPECT_EQ(Activo(1), 1);
    EXPECT_EQ(Sink().Last().rfind("No se pudo cerrar el mes Mar 2024", 0), 0u) << Sink().Last();
    // The question, then the close's one box with the cause: none of the
    // database's before it.
    ASSERT_EQ(Sink().shown.size(), 2u) << Sink().shown[1].text;
    EXPECT_NE(Sink().Last().find(server_ ? "Error del servidor de base de datos" : "bloqueado"), std::string::npos)
        << Sink().Last();
    EXPECT_EQ(Sink().Last().find("INSERT"), std::string::npos) << Sink().Last();
}

// Without the outside services the close still happens, and the clerk is
// told which of the new month's values are missing.
TEST_P(CierreTest, LoQueNoSeObtuvoSeAvisa) {
    Empresa(202403);
    Sink().answers = {vbYes};
    const ResultadoCierreMes r = CierreMes(Payroll());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.noObtenidos.size(), 5u);
    EXPECT_EQ(r.noObtenidos[0], "No se pudo obtener el valor de la UF de Abr 2024.");
    ASSERT_GE(Sink().shown.size(), 3u);
    const auto& aviso = Sink().shown[Sink().shown.size() - 2];
    EXPECT_EQ(aviso.style, 48);
    EXPECT_EQ(aviso.text.rfind("No se obtuvieron todos los valores de Abr 2024:\r\nNo se pudo obtener el valor de la "
                               "UF de Abr 2024.\r\n", 0),
              0u)
        << aviso.text;
    for (const std::string& l : r.noObtenidos) EXPECT_NE(aviso.text.find(l), std::string::npos) << l;
    EXPECT_EQ(Sink().Last().rfind("El cierre de mes ya fue realizado.", 0), 0u);
}

// The new month's legal values go to the common file: when they cannot be
// written, the close is undone in the company's rows too.
TEST_P(CierreTest, SinLosValoresDelMesNuevoNoHayCierre) {
    Empresa(202403);
    if (server_) {
        RefuseWrites(DbSession.Db, "NoMasUF", "UF", "INSERT");
    } else {
        DbRef comun = OpenDatabase(ComPath());
        RefuseWrites(comun, "NoMasUF", "UF", "INSERT");
        comun->Close();
    }
    ServiciosEmpresa().GetWsParam = [](const std::string& tipo, int32_t, int32_t) {
        return tipo == "UF" ? 37092.45 : 65182.0;
    };
    Sink().answers = {vbYes};
    EXPECT_FALSE(CierreMes(Payroll()).ok);
    EXPECT_EQ(EmpresaActual.AnoMes, 202403);
    EXPECT_EQ(Campo("Cierre", 202403), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE AnoMes=202404"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=202404"), 0);
    EXPECT_EQ(Sink().Last().rfind("No se pudo cerrar el mes Mar 2024", 0), 0u) << Sink().Last();
}

TEST_P(CierreTest, ReabrirElUltimoCerradoYCerrarloOtraVez) {
    Empresa(202402);
    EXPECT_EQ(UltimoMesCerrado(id), 0);
    ASSERT_TRUE(CierraMesFilas(id, 202402, false).ok);
    ASSERT_TRUE(CierraMesFilas(id, 202403, false).ok);
    Exec("UPDATE AnoMesEmpr SET PorcSeguro=0.02 WHERE AnoMes=202404");
    EXPECT_EQ(UltimoMesCerrado(id), 202403);

    ASSERT_TRUE(ReabreMes(id, 202403));
    EXPECT_EQ(Campo("Cierre", 202403), 0);
    EXPECT_EQ(UltimoMesCerrado(id), 202402);
    // The opening then works on the re-opened month.
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.AnoMes, 202403);

    // Closing it again keeps the next month's row as it was.
    const ResultadoCierreMes r = CierraMesFilas(id, 202403, false);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.filaNuevaExistia);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE AnoMes=202404"), 1);
    EXPECT_NEAR(Campo("PorcSeguro", 202404), 0.02, 1e-6);
}

// Two clerks on one company: A's window still shows December when B closes
// it, begins January, puts back on the roll the employee the close made
// inactive and changes January's insurance rate.  A's close of December
// then writes nothing (a second close would make the employee inactive
// again), says that the month was closed already, and A goes on in
// January, the working month the data hold.
TEST_P(CierreTest, ElMesQueOtroYaCerroNoSeCierraOtraVez) {
    Empresa(201912);
    Empleado(1, id, 2, 201912);  // left in December
    Payroll().opciones.NoVigAuto = true;
    const DbRef otra = OtraSesion();
    ASSERT_TRUE(otra);
    PayrollContext b;
    b.usuario.Privilegios = kPrivSuperusuario;
    ComoOtro(otra, [&] {
        if (EmprSeparadas) {
            ASSERT_TRUE(LinkComTables(""));
        }
        ASSERT_TRUE(CargaDatosEmpresa(b, id));
        b.opciones.NoVigAuto = true;
        Sink().answers = {vbYes};
        ASSERT_TRUE(CierreMes(b));
        ASSERT_EQ(Activo(1), 0);
        Exec("UPDATE Empleados SET Activo=1 WHERE idEmpl=1");
        Exec("UPDATE AnoMesEmpr SET PorcSeguro=0.02 WHERE AnoMes=202001");
    });
    otra->Close();
    ASSERT_EQ(b.empresa.AnoMes, 202001);
    ASSERT_EQ(EmpresaActual.AnoMes, 201912);

    Sink().Clear();
    Sink().answers = {vbYes};
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    const ResultadoCierreMes r = CierreMes(Payroll());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Activo(1), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE idEmpresa=" + std::to_string(id)), 2);
    EXPECT_EQ(Campo("Cierre", 201912), 1);
    EXPECT_EQ(Campo("Cierre", 202001), 0);
    EXPECT_NEAR(Campo("PorcSeguro", 202001), 0.02, 1e-6);
    // The question, then one box: the month closed by another, and where
    // the session now works.
    ASSERT_EQ(Sink().shown.size(), 2u) << Sink().Last();
    EXPECT_EQ(Sink().Last(),
              "El mes Dic 2019 ya fue cerrado por otro usuario: no se modificó ningún dato.\r\n"
              "El mes de trabajo es ahora Ene 2020.");
    EXPECT_EQ(Sink().shown.back().style, 48);
    EXPECT_EQ(Payroll().empresa.AnoMes, 202001);
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::MesTrabajo});
    // The next opening agrees.
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.AnoMes, 202001);
}

// On the server, B's close is under way (December marked closed and
// January's row written, not stored yet) when A's close marks December: A
// waits for B's rows, and once B's close is stored finds December closed,
// writes nothing and goes on in January.
class CierreDeOtroTest : public EmpresaTest {};

TEST_F(CierreDeOtroTest, OnServerUnCierreEnCursoSeEsperaYNoSeRepite) {
    if (!OnServer()) GTEST_SKIP() << "rows held by another connection's transaction are the server's";
    Abre(DbLayout::Combined);
    const int32_t id = Nueva(76123456, "Comercial Andes", 201912);
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    const DbRef otra = OtraSesion();
    ASSERT_TRUE(otra);
    otra->BeginTrans();
    otra->Execute("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=? AND AnoMes=201912", {DbValue(id)});
    otra->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, PorcSeguro) VALUES (?, 202001, 0, 0.02)",
                  {DbValue(id)});
    // B's close is stored a moment after A's mark has gone to the server.
    std::thread b;
    SetSqlTrace([&](const std::string& sql) {
        if (b.joinable() || sql.find("UPDATE AnoMesEmpr SET Cierre=1") == std::string::npos) return;
        b = std::thread([&otra] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            otra->CommitTrans();
        });
    });
    Sink().answers = {vbYes};
    const ResultadoCierreMes r = CierreMes(Payroll());
    SetSqlTrace({});
    ASSERT_TRUE(b.joinable());
    b.join();
    otra->Close();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE idEmpresa=" + std::to_string(id)), 2);
    EXPECT_EQ(Num("SELECT Cierre as N FROM AnoMesEmpr WHERE AnoMes=202001"), 0);
    EXPECT_NEAR(Num("SELECT PorcSeguro as N FROM AnoMesEmpr WHERE AnoMes=202001"), 0.02, 1e-6);
    EXPECT_EQ(Sink().Last(),
              "El mes Dic 2019 ya fue cerrado por otro usuario: no se modificó ningún dato.\r\n"
              "El mes de trabajo es ahora Ene 2020.");
    EXPECT_EQ(Payroll().empresa.AnoMes, 202001);
}

// On the server, a close whose COMMIT never got its answer (the tests'
// relay loses it): the clerk reads one notice, the words that nobody knows
// whether the close was stored, and the session then works as the next
// opening of the company will: on the next month when the server holds the
// close, on the same month when it does not, and with no company open when
// the server cannot be asked again (the relay gone with the box), so that
// nothing is worked on a month that may be closed.
class CierreInciertoTest : public EmpresaTest {};

TEST_F(CierreInciertoTest, OnServerLaSesionSigueLoQueGuardoElServidor) {
    if (!OnServer()) GTEST_SKIP() << "a commit whose answer never came is a server's";
    struct Caso {
        const char* nombre;
        RelevoPg::Corte corte;
        bool sinServidor;   // the relay goes while the box is up
        const char* cierre;  // the closed month's mark on the server afterwards
        int32_t mesSesion;   // the session's working month; 0: no company open
        std::vector<Cambio> cambios;
    };
    const Caso casos[] = {
        {"guardado", RelevoPg::Corte::TrasConfirmar, false, "1", 202405, {Cambio::MesTrabajo}},
        {"no guardado", RelevoPg::Corte::AntesDeConfirmar, false, "0", 202404, {}},
        {"sin poder preguntar", RelevoPg::Corte::TrasConfirmar, true, "1", 0, {Cambio::EmpresaAbierta}},
    };
    Abre(DbLayout::Combined);
    int32_t rut = 76123456;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int32_t id = Nueva(rut++, std::string("Cierre ") + c.nombre, 202404);
        ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
        std::vector<Cambio> cambios;
        ResultadoCierreMes r;
        {
            SesionPorRelevo sesion(server_->Connect());
            CajasDeLaCorrida cajas;
            cajas.answers = {vbYes};
            int cortes = -1;
            cajas.alMostrar = [&](const std::string& texto) {
                if (!c.sinServidor || texto.find(kNoSeSabeSiQuedoGrabado) == std::string::npos) return;
                cortes = sesion.Relevo()->Cortes();
                sesion.Quita();
            };
            const SuscripcionCambios oyente([&](Cambio cambio) { cambios.push_back(cambio); });
            sesion.Relevo()->Arma(c.corte);
            r = CierreMes(Payroll());
            if (sesion.Relevo()) cortes = sesion.Relevo()->Cortes();
            EXPECT_EQ(cortes, 1);
            const std::vector<std::string> avisos = cajas.Avisos();
            ASSERT_EQ(avisos.size(), 1u) << (avisos.empty() ? "" : avisos.back());
            EXPECT_NE(avisos[0].find(kNoSeSabeSiQuedoGrabado), std::string::npos) << avisos[0];
            for (const char* falso : kContradicenIncierto)
                EXPECT_EQ(avisos[0].find(falso), std::string::npos) << falso << " en: " << avisos[0];
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.incierto);
        EXPECT_EQ(ServerValue(server_->Connect(), "SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=" +
                                                        std::to_string(id) + " AND AnoMes=202404"),
                  c.cierre);
        EXPECT_EQ(cambios, c.cambios);
        EXPECT_EQ(Payroll().empresa.AnoMes, c.mesSesion);
        EXPECT_EQ(Payroll().empresa.idEmpresa, c.mesSesion == 0 ? 0 : id);
        // What the next opening finds: the session's month, or, with none
        // open, the month the close left.
        ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
        EXPECT_EQ(Payroll().empresa.AnoMes, c.mesSesion == 0 ? 202405 : c.mesSesion);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CierreTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate),
                         NombreLayout);

}  // namespace
}  // namespace qsr::test
