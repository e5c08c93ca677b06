// The rules under the health-plan, attendance and Sunday-hours grids,
// without their windows: the cells' formats and limits, the month's Sundays
// and holidays, the day bit set, the loads' filters and the count of the
// previous month.  The windows' flows are in tests/uimonthly.
#include <array>
#include <cmath>

#include "monthly/Asistencia.h"
#include "monthly/EntradaMesFixture.h"
#include "monthly/HorasDomingo.h"
#include "monthly/IsapreEmp.h"
#include "monthly/IsapreEmpGraba.h"
#include "payroll/Privilegios.h"
#include "grid/GridRows.h"

namespace qsr::test {
namespace {

// ---------------------------------------------------------------- health plans

TEST(IsapreCeldasTest, ElPlanYLosMontosSiguenSuUnidad) {
    GridModel g;
    SetupGridIsapre(g);
    g.SetRows(3);
    g.SetTextMatrix(1, kIsEmpleado, "Araya Soto, Ana");
    RecordingMsgSink& sink = Sink();
    sink.Clear();
    // The plan: from exactly 100 a plan in pesos, told; below it UF.
    std::string t = "100";
    ValorCeldaIsapre(g, 1, kIsPlan, t, 0);
    EXPECT_EQ(t, "100");
    EXPECT_EQ(sink.Last(), "El valor es mayor que 100, se asume que el plan es en pesos.");
    sink.Clear();
    t = "99,5";
    ValorCeldaIsapre(g, 1, kIsPlan, t, 0);
    EXPECT_EQ(t, "99,5000");
    EXPECT_TRUE(sink.shown.empty());
    // The additional amount without a unit takes one from its size.
    t = "150";
    ValorCeldaIsapre(g, 1, kIsAdic, t, 0);
    EXPECT_EQ(t, "150");
    EXPECT_EQ(g.TextMatrix(1, kIsNomMonAdic), " $ ");
    EXPECT_EQ(g.TextMatrix(1, kIsMonAdic), "2");
    t = "2,5";
    ValorCeldaIsapre(g, 2, kIsAdic, t, 0);
    EXPECT_EQ(t, "2,5000");
    EXPECT_EQ(g.TextMatrix(2, kIsNomMonAdic), "U.F.");
    // A unit already set stays; the format follows it.
    t = "2,5";
    ValorCeldaIsapre(g, 1, kIsAdic, t, 0);
    EXPECT_EQ(t, "3");
    EXPECT_EQ(g.TextMatrix(1, kIsNomMonAdic), " $ ");
    // Choosing the GES unit reformats the GES value.
    g.SetTextMatrix(1, kIsGes, "1.234");
    t = "U.F.";
    ValorCeldaIsapre(g, 1, kIsNomTipoGes, t, kUnidadUF);
    EXPECT_EQ(g.TextMatrix(1, kIsTipoValor), "3");
    EXPECT_EQ(g.TextMatrix(1, kIsGes), "1.234,0000");
}

TEST(IsapreCeldasTest, FonasaBorraGesYAdicionalYCierraElPlan) {
    GridModel g;
    SetupGridIsapre(g);
    g.SetRows(3);
    const std::array<std::pair<int32_t, const char*>, 8> fila = {{{kIsEmpleado, "Araya Soto, Ana"},
                                                                  {kIsIdEmpl, "7"},
                                                                  {kIsIdIsapre, "2"},
                                                                  {kIsPlan, "3,5000"},
                                                                  {kIsGes, "0,5000"},
                                                                  {kIsTipoValor, "3"},
                                                                  {kIsAdic, "150"},
                                                                  {kIsMonAdic, "2"}}};
    for (const auto& [c, t] : fila) g.SetTextMatrix(1, c, t);
    g.SetTextMatrix(1, kIsNomTipoGes, "U.F.");
    g.SetTextMatrix(1, kIsNomMonAdic, " $ ");
    int32_t largo = 0;
    EXPECT_EQ(EditorCeldaIsapre(g, 1, kIsPlan, false, largo), 1);
    EXPECT_EQ(g.TextMatrix(1, kIsPlan), "3,5");  // a plain number while typed
    EXPECT_EQ(largo, 9);
    EligeIsapre(g, 1, kIdFonasa);
    EXPECT_EQ(g.TextMatrix(1, kIsPlan), "0,0000");
    for (const int32_t c : {kIsGes, kIsNomTipoGes, kIsTipoValor, kIsAdic, kIsNomMonAdic, kIsMonAdic})
        EXPECT_EQ(g.TextMatrix(1, c), "") << c;
    EXPECT_EQ(EditorCeldaIsapre(g, 1, kIsPlan, false, largo), 0);
    EXPECT_EQ(EditorCeldaIsapre(g, 1, kIsGes, false, largo), 0);
    EXPECT_EQ(EditorCeldaIsapre(g, 1, kIsNomTipoGes, false, largo), 0);  // no GES, no unit
    EXPECT_EQ(EditorCeldaIsapre(g, 1, kIsRut, false, largo), 0);
    EXPECT_EQ(EditorCeldaIsapre(g, 1, kIsContrato, false, largo), 1);
    EXPECT_EQ(largo, 16);
    EXPECT_EQ(EditorCeldaIsapre(g, 1, kIsContrato, true, largo), 0);  // closed month
    // A new row takes its employee only below a row with its plan.
    g.SetTextMatrix(1, kIsPlan, "");
    EXPECT_EQ(EditorCeldaIsapre(g, 2, kIsEmpleado, false, largo), 0);
    EXPECT_EQ(EditorCeldaIsapre(g, 2, kIsIsapre, false, largo), 0);
}

// One row per employee, not per name: another Juan Pérez Soto is taken
// beside Juan, and Juan himself is still refused.
TEST(IsapreCeldasTest, UnHomonimoNoEsUnEmpleadoRepetido) {
    GridModel g;
    SetupGridIsapre(g);
    g.SetRows(4);
    g.SetTextMatrix(1, kIsEmpleado, "Perez Soto, Juan");
    g.SetTextMatrix(1, kIsIdEmpl, "7");
    Sink().Clear();
    std::string t = "Perez Soto, Juan";
    EXPECT_FALSE(EligeEmpleadoIsapre(g, 2, {7, "Perez Soto, Juan", "Banmédica", 2, "15678901"}, t));
    EXPECT_EQ(Sink().Last(), "Ya existe este empleado en la lista");
    EXPECT_EQ(g.TextMatrix(2, kIsIdEmpl), "");
    Sink().Clear();
    EXPECT_TRUE(EligeEmpleadoIsapre(g, 2, {8, "Perez Soto, Juan", "Consalud", 3, "16789012"}, t));
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(g.TextMatrix(2, kIsIdEmpl), "8");
}

class IsapreCargaTest : public EntradaMesTest {};

TEST_F(IsapreCargaTest, CorrigeFonasaOfreceLosRestantesYOcultaElRolPrivado) {
    const int32_t ana = EmpleadoIsapre({"ARAYA", "SOTO", "ANA", 12345678}, kIsapreBanmedica);
    const int32_t beto = EmpleadoIsapre({"BRAVO", "LUNA", "BETO", 9876543}, kIdFonasa);
    const int32_t carla = EmpleadoIsapre({"CASTRO", "DIAZ", "CARLA", 11222333}, kIsapreConsalud);
    EmpleadoPrueba privado{"DURAN", "ROJAS", "DINO", 8111222};
    privado.rolPrivado = true;
    const int32_t dino = EmpleadoIsapre(privado, kIdFonasa);
    for (const int32_t id : {ana, beto, carla, dino}) Sueldo(id, kMes);
    Plan(ana, kMes, {.idIsapre = kIsapreConsalud, .valorUf = 2.25});
    PlanPrueba fonasa;
    fonasa.idIsapre = kIdFonasa;
    fonasa.valorUf = 2.1;
    Plan(beto, kMes, fonasa);
    Plan(dino, kMes, fonasa);
    Payroll().usuario.Privilegios = kPrivSuperusuario & ~PrivRolPrivado;

    GridModel g;
    SetupGridIsapre(g);
    CargaIsapre p;
    p.filtro.anoMes = kMes;
    const ResultadoCargaIsapre r = LoadIsapreEmp(Payroll(), g, p);
    ASSERT_EQ(r.cargadas, 2);  // Dino is on the private roll
    EXPECT_EQ(g.TextMatrix(1, kIsEmpleado), "Araya Soto, Ana");
    EXPECT_EQ(g.TextMatrix(1, kIsPlan), "2,2500");
    EXPECT_EQ(g.TextMatrix(1, kIsEstado), "");
    EXPECT_EQ(g.TextMatrix(2, kIsPlan), "0,0000");
    EXPECT_EQ(g.TextMatrix(2, kIsEstado), "U");
    ASSERT_EQ(r.avisos.size(), 2u);
    EXPECT_EQ(r.avisos[0].texto,
              "La Isapre de 'Araya Soto, Ana', no corresponde a la indicada en su ficha.\r\nVerifique cuál es la correcta.");
    EXPECT_EQ(r.avisos[1].texto, "Se corrige valor cotización de Bravo Luna, Beto.");
    ASSERT_EQ(r.restantes.size(), 1u);
    EXPECT_EQ(r.restantes[0].idEmpl, carla);
    EXPECT_EQ(AgregaRestantesIsapre(g, r.restantes), 1);
    EXPECT_EQ(g.TextMatrix(3, kIsEstado), "I");
    EXPECT_EQ(g.TextMatrix(3, kIsPlan), "");  // an Isapre plan must be typed
    EXPECT_EQ(FilasIsapre(g), 3);

    // The employee list of the name column holds the same employees.
    int32_t n = 0;
    for (Consulta q(SqlEmplIsapre(Payroll(), p.filtro)); !q.Eof(); q.MoveNext()) {
        EXPECT_NE(q.Lng("idEmpl"), dino);
        ++n;
    }
    EXPECT_EQ(n, 3);
    // A closed month offers nobody.
    p.mesCerrado = true;
    EXPECT_TRUE(LoadIsapreEmp(Payroll(), g, p).restantes.empty());
}

TEST_F(IsapreCargaTest, ElMesAnteriorSeCuentaSoloEnLaEmpresaAbierta) {
    const int32_t ana = EmpleadoIsapre({"ARAYA", "SOTO", "ANA", 12345678}, kIsapreBanmedica);
    Plan(ana, kMesAnt, {}, idEmp_ + 100);
    EXPECT_EQ(CuentaIsapreMes(Payroll(), kMesAnt), 0);
    Plan(ana, kMesAnt);
    EXPECT_EQ(CuentaIsapreMes(Payroll(), kMesAnt), 1);
}

// ---------------------------------------------------------------- attendance

class AsistenciaMesTest : public EntradaMesTest {};

TEST_F(AsistenciaMesTest, DomingosYFestivosDesdeElIngreso) {
    // April 2024: Sundays 7, 14, 21 and 28; holidays on Sunday 14 and
    // Thursday 18 (a Sunday holiday counts once).
    Festivo(2024, 4, 14);
    Festivo(2024, 4, 18);
    Festivo(2024, 5, 1);  // another month
    const MesAsistencia m = LeeMesAsistencia(kMes);
    EXPECT_EQ(m.nDias, 30);
    EXPECT_EQ(m.domFestMes, 5);
    const struct {
        int32_t desde, hasta, esperado;
    } casos[] = {
        {Dia(2020, 1, 2), 0, 5},            // employed the whole month
        {Dia(2024, 4, 10), 0, 4},           // hired on the 10th: 14, 18, 21, 28
        {Dia(2024, 4, 10), 900, 4},         // an end date of 1000 or less is none
        {Dia(2020, 1, 2), Dia(2024, 4, 14), 2},  // ends on the 14th: 7, 14
        {Dia(2024, 4, 15), Dia(2024, 4, 20), 1},
    };
    for (const auto& c : casos) EXPECT_EQ(CuentaDomFest(m, c.desde, c.hasta), c.esperado) << c.desde << " " << c.hasta;
    EXPECT_EQ(LetraDia(Dia(2024, 4, 1)), "L");
    EXPECT_EQ(LetraDia(Dia(2024, 4, 3)), "M");
    EXPECT_EQ(LetraDia(Dia(2024, 4, 7)), "D");
}

TEST_F(AsistenciaMesTest, UnaColumnaPorDiaYUnBitPorDiaMarcado) {
    GridModel g;
    SetupGridAsistencia(g);
    ColumnasDias(g, LeeMesAsistencia(202302));
    EXPECT_EQ(g.Cols(), kAsPrimerDia + 28);
    EXPECT_EQ(g.TextMatrix(0, kAsPrimerDia), "M");      // 1 Feb 2023, a Wednesday
    EXPECT_EQ(g.TextMatrix(1, kAsPrimerDia + 11), "1");  // day 12
    EXPECT_EQ(g.TextMatrix(2, kAsPrimerDia + 11), "2");
    EXPECT_EQ(g.CellFormat(0, kAsPrimerDia + 4).foreColor, kColorRed);  // Sunday 5
    EXPECT_EQ(g.CellFormat(0, kAsPrimerDia + 3).foreColor, 0u);

    const MesAsistencia mayo = LeeMesAsistencia(202405);
    ColumnasDias(g, mayo);
    EXPECT_EQ(g.Cols(), kAsPrimerDia + 31);
    g.SetRows(kAsPrimeraFila + 1);
    g.SetTextMatrix(kAsPrimeraFila, kAsDiasLabor, "22");
    int32_t largo = 0;
    const int32_t dia31 = kAsPrimerDia + 30;
    EXPECT_EQ(EditorCeldaAsistencia(g, kAsPrimeraFila, dia31, mayo, largo), 0);
    EXPECT_EQ(g.TextMatrix(kAsPrimeraFila, dia31), "x");
    EXPECT_EQ(g.TextMatrix(kAsPrimeraFila, kAsDiasTrab), "1");
    EXPECT_EQ(g.TextMatrix(kAsPrimeraFila, kAsEstado), "I");
    EXPECT_EQ(DiarioFila(g, kAsPrimeraFila, mayo.nDias), 1 << 30);
    EditorCeldaAsistencia(g, kAsPrimeraFila, dia31, mayo, largo);
    EditorCeldaAsistencia(g, kAsPrimeraFila, kAsPrimerDia, mayo, largo);
    EditorCeldaAsistencia(g, kAsPrimeraFila, kAsPrimerDia + 1, mayo, largo);
    EXPECT_EQ(DiarioFila(g, kAsPrimeraFila, mayo.nDias), 3);
    EXPECT_EQ(g.TextMatrix(kAsPrimeraFila, kAsDiasTrab), "2");
    // Every day of a 31-day month: bits 0 to 30.
    for (int32_t d = 3; d <= 31; ++d) g.SetTextMatrix(kAsPrimeraFila, kAsPrimerDia + d - 1, "x");
    EXPECT_EQ(DiarioFila(g, kAsPrimeraFila, mayo.nDias), 0x7FFFFFFF);
    // A row without monthly days takes nothing.
    g.SetTextMatrix(kAsPrimeraFila, kAsDiasLabor, "0");
    EXPECT_EQ(EditorCeldaAsistencia(g, kAsPrimeraFila, kAsDiasTrab, mayo, largo), 0);
    EXPECT_EQ(g.TextMatrix(kAsPrimeraFila, kAsPrimerDia), "x");
}

// ---------------------------------------------------------------- Sunday hours

TEST(DomingoCeldasTest, LosDomingosDelMesYLosLimitesDeLaLey) {
    EXPECT_EQ(DomingosMes(202409), (std::vector<int32_t>{1, 8, 15, 22, 29}));  // starts on a Sunday
    EXPECT_EQ(DomingosMes(202404), (std::vector<int32_t>{7, 14, 21, 28}));
    const struct {
        int32_t col;
        const char* texto;
        bool acepta;
        const char* muestra;  // shown when accepted; the message when refused
    } casos[] = {
        {kDoPorcAdic, "30", true, "30,0"},
        {kDoPorcAdic, "300", true, "300,0"},
        {kDoPorcAdic, "29,9", false, "El porcentaje adicional por horas en domingo no puede ser menor que 30%."},
        {kDoPorcAdic, "300,1", false, "El porcentaje adicional por horas en domingo no puede ser mayor que 300%."},
        {kDoHoras, "0", true, "0,00"},
        {kDoHoras, "23,99", true, "23,99"},
        {kDoHoras, "24", false, ""},
        {kDoHrsExtra, "-1", false, ""},
        {kDoPorcExtra, "50", true, "50,0"},
        {kDoPorcExtra, "199,9", true, "199,9"},
        {kDoPorcExtra, "49,9", false, "El porcentaje de hora extra no puede ser menor que 50%."},
        {kDoPorcExtra, "200", false, "El porcentaje de hora extra debe ser menor que 200%."},
    };
    for (const auto& c : casos) {
        Sink().Clear();
        std::string t = c.texto;
        EXPECT_EQ(ValorCeldaDomingo(c.col, t), c.acepta) << c.texto;
        if (c.acepta) {
            EXPECT_EQ(t, c.muestra) << c.texto;
            EXPECT_TRUE(Sink().shown.empty()) << c.texto;
        } else {
            EXPECT_EQ(Sink().Last(), c.muestra) << c.texto;
        }
    }
}

TEST(DomingoCeldasTest, ElNumeroEditadoSeLeeIgual) {
    GridModel g;
    SetupGridDomingo(g);
    g.SetRows(2);
    g.SetTextMatrix(1, kDoIdEmpl, "5");
    g.SetTextMatrix(1, kDoDia, "7");
    g.SetTextMatrix(1, kDoHoras, "1.234,50");  // as loaded
    int32_t largo = 0;
    EXPECT_EQ(EditorCeldaDomingo(g, 1, kDoHoras, false, largo), 1);
    EXPECT_EQ(largo, 5);
    std::string t = g.TextMatrix(1, kDoHoras);
    EXPECT_EQ(t, "1234,5");
    // Accepted unchanged, the value is the one loaded (refused here: above 24).
    EXPECT_FALSE(ValorCeldaDomingo(kDoHoras, t));
    g.SetTextMatrix(1, kDoHoras, "7,50");
    EditorCeldaDomingo(g, 1, kDoHoras, false, largo);
    t = g.TextMatrix(1, kDoHoras);
    ASSERT_TRUE(ValorCeldaDomingo(kDoHoras, t));
    EXPECT_EQ(t, "7,50");
    // Without a day, no hours; a closed month takes nothing.
    g.SetTextMatrix(1, kDoDia, "");
    EXPECT_EQ(EditorCeldaDomingo(g, 1, kDoHoras, false, largo), 0);
    EXPECT_EQ(EditorCeldaDomingo(g, 1, kDoDia, true, largo), 0);
}

}  // namespace
}  // namespace qsr::test
