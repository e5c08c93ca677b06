// The payslip issue of May 2024 (EmisionFixture.h): the list and its
// filters and orders, the month's and the employees' checks, the
// calculation run with what it stores and tells, a failed calculation or
// store that keeps the earlier result, and the cash breakdown of a
// selection.
#include <gtest/gtest.h>

#include <algorithm>

#include "EmisionFixture.h"
#include "payroll/CalcMes.h"
#include "payslips/EmisionLiq.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

class EmisionLiqTest : public EmisionPrueba {
protected:
    std::vector<int32_t> Ids(const std::vector<FilaEmision>& filas) {
        std::vector<int32_t> ids;
        for (const FilaEmision& f : filas) ids.push_back(f.idEmpl);
        return ids;
    }
    std::vector<FilaEmision> Lista(int16_t orden = kOrdenApellido, int32_t idCCosto = -1, bool reliq = false) {
        return LeeListaEmision(ctx, kMayo, idCCosto, orden, reliq);
    }
    // Every row of the list selected.
    static std::vector<int32_t> Todas(const std::vector<FilaEmision>& filas) {
        std::vector<int32_t> s;
        for (size_t i = 0; i < filas.size(); ++i) s.push_back(static_cast<int32_t>(i));
        return s;
    }
};

TEST_F(EmisionLiqTest, ListaFiltrosYOrden) {
    // By surname, every row marked: nothing is stored yet.
    const std::vector<FilaEmision> filas = Lista();
    EXPECT_EQ(Ids(filas), (std::vector<int32_t>{ana, bruno, carla, daniel, elena, felipe}));
    for (const FilaEmision& f : filas) EXPECT_TRUE(TieneMarcaSinLiq(f.texto)) << f.texto;
    EXPECT_EQ(SinMarcaLiq(filas[0].texto), "ALVAREZ ROJAS, ANA ");
    EXPECT_EQ(filas[1].activo, 0);
    EXPECT_EQ(filas[1].rut, 9876543);
    EXPECT_EQ(filas[1].nombre, "BRUNO BRAVO DIAZ");
    EXPECT_EQ(TextoEmpleadoEmision(filas[1]), "Bruno Bravo Diaz (9.876.543-3)");

    // By RUT the numbers sort by value: 9.876.543 before 12.345.678.
    EXPECT_EQ(Ids(Lista(kOrdenRut)), (std::vector<int32_t>{daniel, bruno, elena, ana, carla, felipe}));
    // By given names.
    EXPECT_EQ(Ids(Lista(kOrdenNombre)), (std::vector<int32_t>{ana, bruno, carla, daniel, elena, felipe}));
    // One cost centre, and the employees without one.
    EXPECT_EQ(Ids(Lista(kOrdenApellido, 1)), (std::vector<int32_t>{felipe}));
    EXPECT_EQ(Ids(Lista(kOrdenApellido, -2)), (std::vector<int32_t>{ana, bruno, carla, daniel, elena}));

    // A user without the private roll does not see Ana; one limited to
    // VENTAS sees Felipe alone; what is not a number in the stored list of
    // centres never reaches the SQL.
    ctx.usuario.RolPrivado = false;
    EXPECT_EQ(Ids(Lista()), (std::vector<int32_t>{bruno, carla, daniel, elena, felipe}));
    ctx.usuario.CCostos = "1";
    EXPECT_EQ(Ids(Lista()), (std::vector<int32_t>{felipe}));
    ctx.usuario.CCostos = "1, 2) OR (1=1";
    EXPECT_EQ(Ids(Lista()), (std::vector<int32_t>{felipe}));

    // Re-liquidation mode: one row per re-liquidation paid in the month,
    // never marked, whatever the cost centre.
    ctx.usuario = SesionUsuarioRecord{};
    ctx.usuario.RolPrivado = true;
    Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, FijoMes) VALUES (" +
         std::to_string(carla) + ", 1, 202405, 202401, 202403, 50000), (" + std::to_string(carla) +
         ", 1, 202405, 202301, 202303, 20000), (" + std::to_string(elena) + ", 1, 202405, 202401, 202402, 0)");
    const std::vector<FilaEmision> reliq = Lista(kOrdenApellido, 1, true);
    EXPECT_EQ(Ids(reliq), (std::vector<int32_t>{carla, carla}));
    for (const FilaEmision& f : reliq) EXPECT_FALSE(TieneMarcaSinLiq(f.texto));
}

TEST_F(EmisionLiqTest, CalculoDelMesGrabaYCuenta) {
    EmisionLiq e(ctx);
    const std::vector<FilaEmision> filas = Lista();
    std::vector<std::pair<int32_t, int32_t>> avance;
    // Bruno's question takes its default answer: No.
    const ResultadoEmision r = e.Genera(filas, Todas(filas), kMayo, "Emisión", [&](int32_t p, int32_t n) {
        avance.emplace_back(p, n);
    });
    EXPECT_EQ(r.procesadas, 6);
    EXPECT_EQ(r.observadas, 2);
    EXPECT_EQ(r.calculadas, (std::vector<int32_t>{0, 2, 4, 5}));
    EXPECT_TRUE(r.noGrabadas.empty());
    EXPECT_FALSE(r.detenido);
    EXPECT_EQ(Textos(), (std::vector<std::string>{
                            "Alertas para (todos):\r\n\r\nCierre el día 28",
                            "Alertas para Ana Alvarez Rojas (12.345.678-5):\r\n\r\nBono gerencia",
                            "El empleado(a) Bruno Bravo Diaz (9.876.543-3) no está vigente.\r\n¿Desea continuar?",
                            "Se agregó la Imposición de FONASA del empleado Carla Castro Fuentes (15.222.333-1)\r\n"
                            "para el período May 2024",
                            "No hay Sueldo Base para Daniel Diaz Gomez (7.654.321-6) del período Mayo-2024",
                            "Alertas para Elena Espinoza Herrera (11.111.111-1):\r\n\r\nRevisar bono\r\nde producción",
                            "Se detectaron 2 liquidaciones con obsevaciones.",
                            "Recuerde que debe imprimir las liquidaciones generadas.",
                        }));
    // Every row was reported by its place in the list of six.
    std::sort(avance.begin(), avance.end());
    EXPECT_EQ(avance, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}));

    // The four payslips stored, worked by hand; Carla's FONASA row added.
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen WHERE AnoMes=202405"), 4);
    for (const int32_t id : {ana, carla, elena, felipe}) {
        EXPECT_EQ(Resumen(id, "Liquido"), kLiquido) << id;
        EXPECT_EQ(Resumen(id, "AFP"), 105800) << id;
        EXPECT_EQ(Resumen(id, "Isapre"), 70000) << id;
        EXPECT_EQ(Resumen(id, "SegCes"), 6000) << id;
        EXPECT_EQ(Resumen(id, "Impto"), 0) << id;
    }
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM IsapreEmp WHERE AnoMes=202405 And idIsapre=1 And ValorUF=0 And idEmpl=" +
                     std::to_string(carla)),
              1);
    // Listed again, only the refused keep their mark.
    for (const FilaEmision& f : Lista())
        EXPECT_EQ(TieneMarcaSinLiq(f.texto), f.idEmpl == bruno || f.idEmpl == daniel) << f.texto;

    // The alerts for everybody show once in the window's life.
    Sink().Clear();
    EXPECT_TRUE(e.PrepEmpl(filas[5], kMayo, false));
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

// Six refusals: the run asks after the fifth whether to go on; going on,
// the summary counts all six, and stopping leaves the sixth untouched.
TEST_F(EmisionLiqTest, CadaCincoRechazosPregunta) {
    Exec("UPDATE Empleados SET Activo=0");
    const std::vector<FilaEmision> filas = Lista();
    for (const bool seguir : {true, false}) {
        EmisionLiq e(ctx);
        Sink().Clear();
        Sink().answers = {vbNo, vbNo, vbNo, vbNo, vbNo, seguir ? vbYes : vbNo};
        const ResultadoEmision r = e.Genera(filas, Todas(filas), kMayo, "Emisión");
        EXPECT_EQ(Sink().shown[5].text, "Lleva 5 liquidaciones con errores.\r\n¿ Desea continuar el proceso ?");
        EXPECT_EQ(r.interrumpido, !seguir);
        EXPECT_EQ(r.observadas, seguir ? 6 : 5);
        EXPECT_EQ(r.procesadas, seguir ? 6 : 5);
        EXPECT_TRUE(r.calculadas.empty());
        const std::vector<std::string> t = Textos();
        EXPECT_EQ(t[t.size() - 2], "Se detectaron " + std::to_string(r.observadas) + " liquidaciones con obsevaciones.");
        EXPECT_EQ(t.back(), "Recuerde que debe imprimir las liquidaciones generadas.");
    }
}

// The engine cannot compute Felipe's payslip (his new AFP has no rate for
// the month), and Elena's cannot be stored: both keep what they had, and
// the closing summary says so; the others are stored.
TEST_F(EmisionLiqTest, FalloDelMotorOGrabacionConservaResultadoAnterior) {
    EmisionLiq e(ctx);
    std::vector<FilaEmision> filas;
    for (const FilaEmision& f : Lista())
        if (f.idEmpl != bruno && f.idEmpl != daniel) filas.push_back(f);
    e.Genera(filas, Todas(filas), kMayo, "Emisión");
    ASSERT_EQ(Resumen(felipe, "Liquido"), kLiquido);

    Exec("UPDATE Sueldos SET SueldoBase=1200000");
    const int32_t habitat = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Habitat'"));
    Exec("UPDATE Empleados SET idAFP=" + std::to_string(habitat) + " WHERE idEmpl=" + std::to_string(felipe));
    Exec("UPDATE Sueldos SET idAFP=" + std::to_string(habitat) + " WHERE idEmpl=" + std::to_string(felipe));
    // Her result row can be neither added nor overwritten.
    for (const char* accion : {"INSERT", "UPDATE"})
        test::RefuseWrites(DbSession.Db, std::string("NoGraba") + accion, "Resumen", accion,
                           "NEW.idEmpl=" + std::to_string(elena));
    Sink().Clear();
    const ResultadoEmision r = e.Genera(filas, Todas(filas), kMayo, "Emisión");
    EXPECT_EQ(r.procesadas, 4);
    EXPECT_EQ(r.observadas, 0);
    EXPECT_EQ(r.calculadas, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(r.noGrabadas, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Resumen(felipe, "Liquido"), kLiquido);
    EXPECT_EQ(Resumen(elena, "Liquido"), kLiquido);
    EXPECT_EQ(Resumen(ana, "SueldoBase"), 1200000);
    EXPECT_EQ(Resumen(carla, "SueldoBase"), 1200000);
    const std::vector<std::string> t = Textos();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "No se pudo calcular o grabar 2 liquidaciones; conservan el resultado anterior y "
                               "quedan seleccionadas.");
    EXPECT_EQ(t.back(), "Recuerde que debe imprimir las liquidaciones generadas.");
}

TEST_F(EmisionLiqTest, ChequeosDelMesYDelEmpleado) {
    EmisionLiq e(ctx);
    const std::vector<FilaEmision> filas = Lista();
    int32_t falla = 0;

    // The selection is refused at Daniel, who has no base salary; nothing
    // was computed.  Carla got her FONASA row on the way.
    std::vector<FilaEmision> sel(filas.begin() + 1, filas.end());
    EXPECT_FALSE(e.ValidaSelec(sel, filas[0], kMayo, false, falla));
    EXPECT_EQ(falla, daniel);
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen"), 0);
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM IsapreEmp WHERE idEmpl=" + std::to_string(carla)), 1);
    // In re-liquidation mode the salary and health checks do not run.
    EXPECT_TRUE(e.ValidaSelec(sel, filas[0], kMayo, true, falla));

    // A month without legal values or AFP rates: both told in one check.
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES "
         "(1, 202406, 1, 0, 0, 0, 2)");
    Sink().Clear();
    EXPECT_FALSE(e.ValidaSelec(sel, filas[0], 202406, false, falla));
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Faltan el valor de la UF, de la UTM o el IMM del mes Jun 2024",
                                                  "Faltan valores en Comisión AFP para Jun 2024"}));
    // An accident rate of 0 is missing for the employees who pay it.
    Exec("UPDATE AnoMesEmpr SET PorcSeguro=0 WHERE AnoMes=202405");
    ctx.CambioEmpresa();
    Sink().Clear();
    EXPECT_FALSE(e.ValidaSelec(sel, filas[0], kMayo, false, falla));
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Falta el porcentaje del Seguro de Accidentes para May 2024"}));

    // A health institution other than the month's row, for the working month.
    Exec("UPDATE Empleados SET idIsapre=2 WHERE idEmpl=" + std::to_string(elena));
    Sink().Clear();
    ctx.gLiq.AnoMes = kMayo;
    EXPECT_FALSE(e.ValidaDatosEmpl(elena, "Elena\tEspinoza", false, false));
    EXPECT_EQ(Sink().Last(), "La institución de salud de Elena Espinoza no corresponde a la seleccionada para el "
                             "período May 2024");
    // Terminated before the month: no base salary needed.
    Exec("UPDATE Empleados SET FTermino=" + std::to_string(Dia(2024, 3, 31)) + " WHERE idEmpl=" + std::to_string(daniel));
    EXPECT_TRUE(e.ValidaDatosEmpl(daniel, "Daniel", false, false));
}

TEST_F(EmisionLiqTest, AvisosDelSeguroDeAccidentesUnaVez) {
    EmisionLiq e(ctx);
    ctx.gMesEmpr.PorcSeguro = 0.0095;
    e.AvisosSeguro(201801);
    e.AvisosSeguro(201802);
    ASSERT_EQ(Textos().size(), 1u);
    EXPECT_EQ(Textos()[0].rfind("Recuerde que en Enero 2018 la tasa base disminuyo a 0,93% (antes 0,95%)", 0), 0u);
    EXPECT_NE(Textos()[0].find("(0,015%)."), std::string::npos) << Textos()[0];

    EmisionLiq otra(ctx);
    ctx.gMesEmpr.PorcSeguro = 0.009;
    otra.AvisosSeguro(kMayo);
    otra.AvisosSeguro(kMayo);
    ASSERT_EQ(Textos().size(), 2u);
    EXPECT_EQ(Textos()[1], "Verifique que la tasa del Seguro de Accidentes 0,9% sea la correcta. No debería ser "
                           "inferior a 0,93%.");
    // Exactly 0,93 % says nothing.
    EmisionLiq justa(ctx);
    ctx.gMesEmpr.PorcSeguro = 0.0093;
    justa.AvisosSeguro(kMayo);
    EXPECT_EQ(Textos().size(), 2u);
}

// 38.750 = 20.000 + 10.000 + 5.000 + 2.000 + 1.000 + 500 + 2 x 100 + 50,
// Elena's stored net; Ana has none stored and is computed, not stored:
// 818.200 = 40 x 20.000 + 10.000 + 5.000 + 2.000 + 1.000 + 2 x 100.
TEST_F(EmisionLiqTest, EfectivoDeLaSeleccion) {
    EmisionLiq e(ctx);
    const std::vector<FilaEmision> filas = Lista();
    e.Genera(filas, {4}, kMayo, "Emisión");
    Exec("UPDATE Resumen SET Liquido=38750 WHERE idEmpl=" + std::to_string(elena));
    CantEfectivo c{};
    EXPECT_EQ(e.EfectivoSeleccion({filas[4]}, kMayo, c), 1);
    EXPECT_EQ(c, (CantEfectivo{1, 1, 1, 1, 1, 1, 2, 1, 0, 0, 0}));
    EXPECT_EQ(e.EfectivoSeleccion({filas[0]}, kMayo, c), 1);
    EXPECT_EQ(c, (CantEfectivo{41, 2, 2, 2, 2, 1, 4, 1, 0, 0, 0}));
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen"), 1);
}

}  // namespace
}  // namespace qsr::test
