// Checking and saving the salary-detail grid on the fixture company: the
// checks as a table, a new row (insert and update), a deleted row with its
// history snapshot and attendance, the movements 12 and 11, the copy's
// replacement, the cost centre carried back, the one notice of removed
// results, the whole save rolled back by a failure at row 3 or by the
// month check, and the month check limited to the rows the user may see.
#include <gtest/gtest.h>

#include "monthly/SueldosCarga.h"
#include "monthly/SueldosFixture.h"
#include "monthly/SueldosGraba.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

// Fixture for loading and saving the salary grid of month kMes. Carga fills g_ from the database
// and resets e_, a test then edits cells through Pon or FilaNueva, and Graba or ValidaSueldos
// reads g_ and e_ together. The grid, the month data and the save state are shared by every step
// of a test, so a test calls Carga again before each fresh edit.
class GrabaSueldosTest : public SueldosTest {
protected:
    void Carga(int32_t idCCosto = -1) {
        // The grid is set up anew on each call, so edits left from an earlier case are thrown away
        // before the month is read again.
        SetupGridSueldos(g_);
        OpcionesCargaSueldos p;
        p.anoMes = kMes;
        p.idCCosto = idCCosto;
        // An idCCosto of -1 is the default used when a test gives no cost centre;
        // ElChequeoDelMesDeshaceLaGrabacion passes one to load only that centre's rows.
        ASSERT_TRUE(CargaSueldos(Payroll(), g_, p, mes_).ok);
        // Three empty rows after the loaded ones leave room for rows typed as new, such as row 6
        // after four loaded rows at 2 to 5.
        g_.SetRows(g_.Rows() + 3);
        // The state is rebuilt after loading, so flags set by an earlier case, such as
        // asigFamPorTramo or emplReemplazo, do not carry into the next one.
        e_ = EstadoSueldos{};
        e_.anoMes = kMes;
        e_.origen = "Detalle de Sueldos";
    }
    // The save may change e_ as well as g_; the copy test checks that it empties emplReemplazo.
    ResultadoGrabaSueldos Graba() { return GrabaSueldos(Payroll(), g_, e_); }
    void Pon(int32_t fila, int32_t col, const std::string& t) {
        g_.SetTextMatrix(fila, col, t);
        // The row becomes "U" only when it has no mark yet, so a row already marked "I" or "D"
        // keeps its mark after an edit.
        if (g_.TextMatrix(fila, kSuEstado).empty()) g_.SetTextMatrix(fila, kSuEstado, "U");
    }
    // A new row typed as the clerk would leave it.
    void FilaNueva(int32_t fila, int32_t idEmpl, const std::string& nombre, const std::string& base) {
        // With no idSueldos and the mark "I" set last, the row is one to insert; "-1" for Gratific
        // is a value the checks accept, as the first case of ChequeosDeLasFilas shows.
        g_.SetTextMatrix(fila, kSuEmpleado, nombre);
        g_.SetTextMatrix(fila, kSuIdEmpl, std::to_string(idEmpl));
        g_.SetTextMatrix(fila, kSuSueldoBase, base);
        g_.SetTextMatrix(fila, kSuDiasMensuales, "30");
        g_.SetTextMatrix(fila, kSuHorasSem, "45");
        g_.SetTextMatrix(fila, kSuDiasSemana, "5");
        g_.SetTextMatrix(fila, kSuTSueldo, "1");
        g_.SetTextMatrix(fila, kSuGratific, "-1");
        g_.SetTextMatrix(fila, kSuEstado, "I");
    }
    // Counts the MovPersonal rows of one employee and one movement type, such as 12 or 11 in the
    // tests below.
    int32_t Movs(int32_t idEmpl, int32_t tipo) {
        return Cuenta("MovPersonal", "IdEmpl=" + std::to_string(idEmpl) + " AND TipoMov=" + std::to_string(tipo));
    }

    GridModel g_;
    MesEmpr mes_;
    EstadoSueldos e_;
};

// Each case reloads the month, sets the tramo and the flag, types one value in row 2 and
// validates. A non-empty mensaje must be the last message shown, with the stop at row 2; an empty
// one must pass.
TEST_F(GrabaSueldosTest, ChequeosDeLasFilas) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    Sueldo(ana, kMes);
    // porTramo goes to e_.asigFamPorTramo, respuesta is queued as the user's answer to a question,
    // and tramo is written to the row before the value.
    struct Caso {
        int32_t col;
        const char* valor;
        const char* mensaje;  // "" passes without a stop
        bool porTramo = false;
        int16_t respuesta = 0;
        const char* tramo = "1";
    };
    // Paired cases show what a flag changes: two maternal charges stop only with porTramo, one
    // family charge stops only when the tramo is "0", and tSueldo "0" stops only with porTramo.
    // 360 overtime hours pass while 361 stop, and 31 days not worked stop because the answer vbNo
    // declines to continue.
    const Caso casos[] = {
        {kSuGratific, "-1", ""},
        {kSuGratific, "-1,5", "Valor de gratificación inválido."},
        {kSuGratific, "-2", "Valor de gratificación inválido."},
        {kSuDiasMensuales, "0", "Debe ingresar la cantidad de días mensuales según contrato para Araya Soto, Ana\r\n"
                                "El mes completo corresponde a 30 días."},
        {kSuDiasMensuales, "31", "La cantidad de días mensuales supera a los 30 para Araya Soto, Ana"},
        {kSuHorasSem, "0", "Debe ingresar la cantidad de horas semanales según contrato para Araya Soto, Ana"},
        {kSuDiasSemana, "8", "La cantidad de días semanales es mayor que siete."},
        {kSuDiasSemana, "7", ""},
        {kSuHorasExt, "361", "La cantidad de horas extras supera a las del mes de Araya Soto, Ana"},
        {kSuHorasExt, "360", ""},
        {kSuDiasNoTrab, "31", "La cantidad de días no trabajados supera a los días mensuales de Araya Soto, Ana\r\n"
                              "¿ Desea continuar ?", false, vbNo},
        {kSuDiasNoTrab, "30", ""},
        {kSuNCargasMat, "2", "El número de cargas maternales no puede ser mayor que 1. Ver Araya Soto, Ana", true},
        {kSuNCargasMat, "2", "", false},
        {kSuNCargasInv, "2", "El número de cargas inválidas no puede ser mayor que 1. Ver Araya Soto, Ana", true},
        {kSuNCargasFam, "1", "Falta seleccionar el tramo de asignación familiar de Araya Soto, Ana", true, 0, "0"},
        {kSuNCargasFam, "1", "", true},
        {kSuTSueldo, "0", "Debe seleccionar el tipo de sueldo. Ver Araya Soto, Ana", true},
        {kSuTSueldo, "0", "", false},
    };
    for (const Caso& c : casos) {
        Carga();
        e_.asigFamPorTramo = c.porTramo;
        g_.SetTextMatrix(2, kSuTramoAsigFam, c.tramo);
        Pon(2, c.col, c.valor);
        Sink().Clear();
        // Only a case with a nonzero respuesta sets the queued answers.
        if (c.respuesta) Sink().answers = {c.respuesta};
        const ResultadoValidaSueldos v = ValidaSueldos(Payroll(), g_, e_);
        const std::string caso = std::to_string(c.col) + " '" + c.valor + "'";
        // An empty mensaje has a zero first character, so the case expects validation to pass.
        EXPECT_EQ(v.ok, *c.mensaje == 0) << caso;
        if (*c.mensaje) {
            EXPECT_EQ(Sink().Last(), c.mensaje) << caso;
            EXPECT_EQ(v.fila, 2) << caso;
        }
    }
    // A stop writes nothing.
    Carga();
    // Thirty-one monthly days make the check stop. The base salary is changed too, so any partial
    // write would show in the dump.
    Pon(2, kSuDiasMensuales, "31");
    Pon(2, kSuSueldoBase, "999.999");
    // Volcado captures the database before the save so it can be compared afterwards.
    const std::string antes = Volcado();
    EXPECT_FALSE(Graba().ok);
    EXPECT_EQ(Volcado(), antes);
}

// Three notices are shown in this order, yet validation still passes. They cover hours over the
// 45-hour cap, a bonus with no LRE type, and employees without a cost centre once one exists and
// variosCCostos is on.
TEST_F(GrabaSueldosTest, AvisosQueNoDetienen) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    SueldoPrueba s;
    s.horas = 46;
    s.bono = 10'000;
    Sueldo(ana, kMes, s);
    CCosto("VTA", "Ventas");
    Carga();
    // The cost-centre notice depends on this flag; the centre created above makes Ana's row one
    // without a centre.
    e_.variosCCostos = true;
    Sink().Clear();
    const ResultadoValidaSueldos v = ValidaSueldos(Payroll(), g_, e_);
    EXPECT_TRUE(v.ok);
    EXPECT_EQ(v.fila, 2);
    ASSERT_EQ(Sink().shown.size(), 3u);
    EXPECT_EQ(Sink().shown[0].text,
              "Advertencia\r\nLa cantidad de horas semanales supera el tope de 45 horas semanales para Araya Soto, Ana");
    EXPECT_EQ(Sink().shown[1].text, "Debería seleccionar un tipo de bono LRE. Ver Araya Soto, Ana");
    EXPECT_EQ(Sink().shown[2].text, "Hay 1 empleados que no tienen Centro de Costo asignado, estos sólo serán "
                                    "incluidos en los reportes cuando se elija la opción '(todos)'.");
}

TEST_F(GrabaSueldosTest, SeguroCovidPagadoHaceUnAno) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    const int32_t beto = Empleado({"BRAVO", "LUNA", "BETO", 9876543});
    Sueldo(ana, kMes);
    Sueldo(beto, kMes);
    // A Covid amount stored for 202304, twelve months before the April 2024 month the notices
    // name, produces the notice; Beto, with no such row, gets none.
    Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, MontoCovid) VALUES (" + E() + ", 202304, " +
         std::to_string(ana) + ", 5000)");
    Carga();
    Sink().Clear();
    EXPECT_TRUE(ValidaSueldos(Payroll(), g_, e_).ok);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(),
              "En Abr 2023 se pagó el seguro Covid para Araya Soto, Ana, verifique si corresponde pagarlo nuevamente.");
    // Marked again after exactly twelve months: nothing to tell.
    Pon(2, kSuSegCovid, "Si");
    Sink().Clear();
    EXPECT_TRUE(ValidaSueldos(Payroll(), g_, e_).ok);
    EXPECT_TRUE(Sink().shown.empty());
}

// Typed text is converted on insert: "650.000" becomes 650000 with dots as thousands and "2,50"
// becomes 2.5 with a comma as the decimal point. PTPesado "2" becomes 0.02, "Si" becomes 1 and an
// empty ImpSIS becomes NULL, while the tramo "5" is stored as 0 under the state Carga leaves.
TEST_F(GrabaSueldosTest, FilaNuevaInsertaYActualiza) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    Carga();
    FilaNueva(2, ana, "Araya Soto, Ana", "650.000");
    g_.SetTextMatrix(2, kSuImpSIS, "");
    g_.SetTextMatrix(2, kSuColac, "45.000");
    g_.SetTextMatrix(2, kSuHorasExt, "2,50");
    g_.SetTextMatrix(2, kSuPTPesado, "2");
    g_.SetTextMatrix(2, kSuTramoAsigFam, "5");
    g_.SetTextMatrix(2, kSuRetenc3P, "Si");
    g_.SetTextMatrix(2, kSuSegCovid, "Si");
    const ResultadoGrabaSueldos r = Graba();
    // The failure text shows both the save's error and the last notice, so a check stop can be
    // told from a write failure.
    ASSERT_TRUE(r.ok) << r.error << Sink().Last();
    const std::string clave = "idEmpresa=" + E() + " AND AnoMes=" + std::to_string(kMes) + " AND idEmpl=" +
                              std::to_string(ana);
    ASSERT_EQ(Cuenta("Sueldos", clave), 1);
    EXPECT_EQ(Num("SELECT SueldoBase as N FROM Sueldos WHERE " + clave), 650'000);
    EXPECT_EQ(Num("SELECT Colac as N FROM Sueldos WHERE " + clave), 45'000);
    EXPECT_EQ(Num("SELECT HorasExt as N FROM Sueldos WHERE " + clave), 2.5);
    EXPECT_NEAR(Num("SELECT PTPesado as N FROM Sueldos WHERE " + clave), 0.02, 1e-6);
    EXPECT_EQ(Num("SELECT TramoAsigFam as N FROM Sueldos WHERE " + clave), 0);
    EXPECT_EQ(Num("SELECT Retenc3P as N FROM Sueldos WHERE " + clave), 1);
    EXPECT_EQ(Num("SELECT SegCovid as N FROM Sueldos WHERE " + clave), 1);
    EXPECT_EQ(Num("SELECT Gratific as N FROM Sueldos WHERE " + clave), -1);
    EXPECT_EQ(Cuenta("Sueldos", clave + " AND ImpSIS IS NULL"), 1);
    // The row carries its id; saving again changes nothing.
    EXPECT_EQ(g_.TextMatrix(2, kSuIdSueldos), std::to_string(static_cast<int32_t>(
                                                  Num("SELECT idSueldos as N FROM Sueldos WHERE " + clave))));
    EXPECT_EQ(g_.TextMatrix(2, kSuEstado), "");
    EXPECT_TRUE(Graba().ok);
    EXPECT_EQ(Cuenta("Sueldos", clave), 1);
}

// Deleting a saved row removes the salary, the EmplHist snapshot, the attendance and the Resumen
// result for that employee and month only. It also reports the removed result in liqBorradas,
// which AvisoLiqBorradas turns into the notice.
TEST_F(GrabaSueldosTest, FilaBorradaQuitaSueldoHistoriaAsistenciaYResultado) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    const int32_t beto = Empleado({"BRAVO", "LUNA", "BETO", 9876543});
    Sueldo(ana, kMes);
    Sueldo(beto, kMes);
    Sueldo(ana, kMesAnt);
    Resumen(ana, kMes);
    const std::string mes = std::to_string(kMes);
    Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl) VALUES (" + E() + ", " + mes + ", " + std::to_string(ana) + ")");
    Exec("INSERT INTO AsistDiario (idEmpresa, AnoMes, idEmpl, DiasTrab) VALUES (" + E() + ", " + mes + ", " +
         std::to_string(ana) + ", 20)");
    Carga();
    // Selects row 2 only, which holds Ana, as the counts after the save confirm; the delete hides
    // the row with height 0 rather than removing it.
    g_.Select(2, 0, 2, 0);
    ASSERT_EQ(GridDelSelRows(g_, kSuIdEmpl, kSuIdSueldos, kSuEstado), 1);
    EXPECT_EQ(g_.RowHeight(2), 0);
    const ResultadoGrabaSueldos r = Graba();
    ASSERT_TRUE(r.ok) << r.error;
    const std::string ca = "idEmpl=" + std::to_string(ana) + " AND AnoMes=" + mes;
    EXPECT_EQ(Cuenta("Sueldos", ca), 0);
    EXPECT_EQ(Cuenta("EmplHist", ca), 0);
    EXPECT_EQ(Cuenta("AsistDiario", ca), 0);
    EXPECT_EQ(Cuenta("Resumen", ca), 0);
    // The other employee and the month before stay.
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(beto)), 1);
    // Ana's one remaining row is her kMesAnt salary.
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(ana)), 1);
    ASSERT_EQ(r.liqBorradas.size(), 1u);
    EXPECT_EQ(AvisoLiqBorradas(r, kMes),
              "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones, la información de Araya Soto, Ana para Abril "
              "2024.\r\n\r\nDebe volver a emitir la Liquidación.");
}

// Changing three rows that each have a Resumen removes all three results. The save itself shows
// nothing, and the caller builds one plural notice from liqBorradas.
TEST_F(GrabaSueldosTest, UnAvisoPorGrabacionConVariosResultados) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 3; ++i) {
        ids.push_back(Empleado({"EMPLEADO" + std::to_string(i), "X", "ANA", 10000001 + i}));
        Sueldo(ids.back(), kMes);
        Resumen(ids.back(), kMes);
    }
    Carga();
    for (int32_t f = 2; f <= 4; ++f) Pon(f, kSuColac, "10.000");
    Sink().Clear();
    const ResultadoGrabaSueldos r = Graba();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(Sink().shown.empty());  // the window shows the one notice
    EXPECT_EQ(r.liqBorradas.size(), 3u);
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=" + std::to_string(kMes)), 0);
    const std::string aviso = AvisoLiqBorradas(r, kMes);
    EXPECT_NE(aviso.find("la información de 3 empleados para Abril 2024:\r\nEmpleado0 X, Ana\r\nEmpleado1 X, Ana"), std::string::npos)
        << aviso;
    EXPECT_NE(aviso.find("a emitir las Liquidaciones."), std::string::npos);
}

// The employee is given Dia(2024, 3, 31), a date before kMes. Two saves must leave one movement
// 12, dated the first of the month in both Desde and Hasta.
TEST_F(GrabaSueldosTest, Movimiento12UnaVezParaQuienTerminoAntesDelMes) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678, true, 1, 0, false, 0, Dia(2024, 3, 31)});
    Sueldo(ana, kMes);
    for (int i = 0; i < 2; ++i) {
        Carga();
        // A different Colac on each pass gives both saves a changed row, so the second save also
        // handles Ana and the count must still be one.
        Pon(2, kSuColac, std::to_string(1000 * (i + 1)));
        ASSERT_TRUE(Graba().ok);
    }
    EXPECT_EQ(Movs(ana, 12), 1);
    const int32_t dia1 = Dia(2024, 4, 1);
    EXPECT_EQ(Num("SELECT Desde as N FROM MovPersonal WHERE TipoMov=12"), dia1);
    EXPECT_EQ(Num("SELECT Hasta as N FROM MovPersonal WHERE TipoMov=12"), dia1);
    EXPECT_EQ(Num("SELECT AnoMes as N FROM MovPersonal WHERE TipoMov=12"), kMes);
}

// Days not worked become one movement 11 starting on the first of the month. Three days give Hasta
// April 3, and after raising them to 5 the same movement spans April 1 to April 5.
TEST_F(GrabaSueldosTest, DiasNoTrabajadosReescribenElMovimiento11) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    Sueldo(ana, kMes);
    Carga();
    Pon(2, kSuDiasNoTrab, "3");
    ASSERT_TRUE(Graba().ok);
    ASSERT_EQ(Movs(ana, 11), 1);
    EXPECT_EQ(Num("SELECT Hasta as N FROM MovPersonal WHERE TipoMov=11"), Dia(2024, 4, 3));
    // 3 -> 5: the same movement, five days from the first.
    Carga();
    // kSuDiasNoTrabIni holds the days as loaded, 3 here, beside the editable ones.
    ASSERT_EQ(g_.TextMatrix(2, kSuDiasNoTrabIni), "3");
    Pon(2, kSuDiasNoTrab, "5");
    ASSERT_TRUE(Graba().ok);
    ASSERT_EQ(Movs(ana, 11), 1);
    EXPECT_EQ(Num("SELECT Desde as N FROM MovPersonal WHERE TipoMov=11"), Dia(2024, 4, 1));
    EXPECT_EQ(Num("SELECT Hasta as N FROM MovPersonal WHERE TipoMov=11"), Dia(2024, 4, 5));
    // Unchanged days register nothing.
    Carga();
    Pon(2, kSuColac, "1.000");
    ASSERT_TRUE(Graba().ok);
    EXPECT_EQ(Movs(ana, 11), 1);
}

// A refused UPDATE for the third employee makes the save fail. The test then checks that the dump,
// the first employee's Resumen and the grid marks are as before, and that a retry once the refusal
// is dropped saves the four edited rows and removes the Resumen.
TEST_F(GrabaSueldosTest, FallaEnLaFila3DejaTodoComoEstaba) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 4; ++i) {
        ids.push_back(Empleado({"EMPLEADO" + std::to_string(i), "X", "Y", 10000001 + i}));
        Sueldo(ids.back(), kMes);
    }
    Resumen(ids[0], kMes);
    // The refusal is a named rule on Sueldos matching only UPDATEs whose new idEmpl is that
    // employee's.
    RefuseWrites(DbSession.Db, "falla_fila3", "Sueldos", "UPDATE", "NEW.idEmpl=" + std::to_string(ids[2]));
    Carga();
    for (int32_t f = 2; f <= 5; ++f) Pon(f, kSuSueldoBase, "800.000");
    FilaNueva(6, Empleado({"ZAPATA", "X", "Z", 20000001}), "Zapata X, Z", "900.000");
    const std::string antes = Volcado();
    const ResultadoGrabaSueldos r = Graba();
    EXPECT_FALSE(r.ok);
    // The save's one message names the cause (the database's words; the
    // server's are the program's, its own text going to the log).
    EXPECT_EQ(r.error.rfind("No se pudieron grabar los sueldos; no se guardó ningún cambio.\r\n\r\n", 0), 0u) << r.error;
    // server_ picks the expected wording of the cause for each database back end.
    EXPECT_NE(r.error.find(server_ ? "Error del servidor de base de datos" : "bloqueado"), std::string::npos)
        << r.error;
    EXPECT_EQ(Volcado(), antes);
    // A successful save removes this Resumen, as the retry shows, so its presence here proves that
    // deletion was undone too.
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(ids[0])), 1);
    // The grid keeps its marks for the next try.
    for (int32_t f = 2; f <= 5; ++f) EXPECT_EQ(g_.TextMatrix(f, kSuEstado), "U") << f;
    EXPECT_EQ(g_.TextMatrix(6, kSuEstado), "I");
    EXPECT_EQ(g_.TextMatrix(6, kSuIdSueldos), "");
    DropRefusal(DbSession.Db, "falla_fila3", "Sueldos");
    ASSERT_TRUE(Graba().ok);
    EXPECT_EQ(Cuenta("Sueldos", "SueldoBase=800000"), 4);
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(ids[0])), 0);
}

// The view is cut to one cost centre, but Beto's stored 31 days outside it still fail the month
// check inside the save. The save is undone, the error names Beto, and Ana's row keeps "U".
TEST_F(GrabaSueldosTest, ElChequeoDelMesDeshaceLaGrabacion) {
    const int32_t cc = CCosto("VTA", "Ventas");
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    const int32_t beto = Empleado({"BRAVO", "LUNA", "BETO", 9876543});
    SueldoPrueba s;
    s.idCCosto = cc;
    Sueldo(ana, kMes, s);
    SueldoPrueba fuera;
    fuera.dias = 31;  // a row out of this cost centre's view
    Sueldo(beto, kMes, fuera);
    Carga(cc);
    ASSERT_EQ(SuId(g_, 2, kSuIdEmpl), ana);
    Pon(2, kSuSueldoBase, "900.000");
    const std::string antes = Volcado();
    const ResultadoGrabaSueldos r = Graba();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "La cantidad de días mensuales de BRAVO LUNA, BETO supera los 30 días.");
    EXPECT_EQ(Volcado(), antes);
    EXPECT_EQ(g_.TextMatrix(2, kSuEstado), "U");
}

// The month check sees what the user sees: a user without the private-roll
// privilege saves his rows even though a private-roll employee he cannot
// see has 31 days stored, and no message names that employee.
TEST_F(GrabaSueldosTest, ElChequeoDelMesNoMiraElRolPrivadoAjeno) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    EmpleadoPrueba privado{"BRAVO", "LUNA", "BETO", 9876543};
    privado.rolPrivado = true;
    const int32_t beto = Empleado(privado);
    Sueldo(ana, kMes);
    SueldoPrueba excedido;
    excedido.dias = 31;
    Sueldo(beto, kMes, excedido);
    // Superuser privileges without the private-roll bit, with the user's own flag off, keep Beto
    // out of the loaded grid, as FilaDe returning -1 confirms.
    Payroll().usuario.Privilegios = kPrivSuperusuario & ~PrivRolPrivado;
    Payroll().usuario.RolPrivado = false;
    Carga();
    ASSERT_EQ(FilaDe(g_, beto), -1);
    const int32_t fila = FilaDe(g_, ana);
    ASSERT_GE(fila, 0);
    Pon(fila, kSuSueldoBase, "900.000");
    const ResultadoGrabaSueldos r = Graba();
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(ana) + " AND SueldoBase=900000"), 1);
    // No notice shown during the save may name the hidden employee.
    for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("BRAVO"), std::string::npos) << m.text;
}

// Ana and Beto have kMesAnt rows at 600000 with the cost centre; Ana also has a February row with
// none and an April row at 100000. Copying the previous month with Ana in emplReemplazo must
// replace her April row, leave two April rows at 600000 and carry the centre back to February.
TEST_F(GrabaSueldosTest, CopiaReemplazaUnaVezYLlevaElCentroDeCosto) {
    const int32_t cc = CCosto("VTA", "Ventas");
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    const int32_t beto = Empleado({"BRAVO", "LUNA", "BETO", 9876543});
    SueldoPrueba antes;
    antes.base = 600'000;
    antes.idCCosto = cc;
    Sueldo(ana, kMesAnt, antes);
    Sueldo(beto, kMesAnt, antes);
    SueldoPrueba sinCC;
    Sueldo(ana, 202402, sinCC);
    SueldoPrueba actual;
    actual.base = 100'000;
    Sueldo(ana, kMes, actual);
    Carga();
    // "Copiar mes anterior", replacing: the stored row of Ana is replaced.
    e_.copiaMesAnt = true;
    e_.emplReemplazo = {ana};
    OpcionesCargaSueldos p;
    p.anoMes = kMes;
    p.copia = true;
    // The copy load refills the grid after Carga has already reset e_, so the flags set around it
    // stay in force.
    ASSERT_TRUE(CargaSueldos(Payroll(), g_, p, mes_).ok);
    e_.cCostoMesesAnt = true;
    const ResultadoGrabaSueldos r = Graba();
    ASSERT_TRUE(r.ok) << r.error;
    // The save empties the replacement list, so the second save replaces nothing and the April
    // count stays at two.
    EXPECT_TRUE(e_.emplReemplazo.empty());
    const std::string mes = " AND AnoMes=" + std::to_string(kMes);
    EXPECT_EQ(Cuenta("Sueldos", "SueldoBase=600000" + mes), 2);
    EXPECT_EQ(Cuenta("Sueldos", "SueldoBase=100000"), 0);
    // The cost centre of April reaches February, which had none.
    EXPECT_EQ(Num("SELECT idCCosto as N FROM Sueldos WHERE AnoMes=202402"), cc);
    // A second save spends nothing again.
    ASSERT_TRUE(Graba().ok);
    EXPECT_EQ(Cuenta("Sueldos", "1=1" + mes), 2);
}

}  // namespace
}  // namespace qsr::test
