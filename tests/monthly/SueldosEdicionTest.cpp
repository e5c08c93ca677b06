// The cell rules of the salary-detail grid as a table (column, typed text,
// text kept or refused, the message shown, the answer to a question), and
// the employee chosen in a row with the defaults of a fresh row.
#include <gtest/gtest.h>

#include "monthly/SueldosEdicion.h"
#include "monthly/SueldosFixture.h"

namespace qsr::test {
namespace {

// One row of the cell-rule table: the column, the text typed into it, and what ValorCeldaSueldo
// must leave behind. A null esperado means the call must return false, and the text is then not
// checked.
struct CasoCelda {
    int32_t col;
    const char* tecleado;
    const char* esperado;   // nullptr: refused
    const char* mensaje;    // the start of the last message, "" none
    // A non-zero respuesta is queued in the sink's answers before the call, so the question about
    // the 45-hour cap gets vbYes or vbNo. With 0 nothing is queued.
    int16_t respuesta = 0;  // the answer to a question, 0 none asked
    // tSueldo 1 is the monthly type. The 80 case passes 2 and gets the under-100 UF message, while
    // with 1 the threshold is 3000, as the 25 case shows.
    int32_t tSueldo = 1;
};

TEST(CeldasSueldoTest, ValoresTecleados) {
    // Some traced cases: "2:30" extra hours become 2,50 (2 + 30/60), "1:15" late minutes become 75
    // (60 + 15), and a tax rebate of 5.000.000 is cut to the 3.125.000 cap carried in mes.
    const CasoCelda casos[] = {
        {kSuHorasSem, "46", nullptr, "La cantidad de horas supera el tope de 45 horas semanales.", vbNo},
        {kSuHorasSem, "46", "46,0", "La cantidad de horas supera el tope", vbYes},
        {kSuHorasSem, "45", "45,0", ""},
        {kSuHorasSem, "-1", nullptr, ""},
        {kSuDiasMensuales, "31", nullptr, ""},
        {kSuDiasMensuales, "30", "30", ""},
        {kSuDiasSemana, "8", nullptr, ""},
        {kSuDiasSemana, "7", "7", ""},
        {kSuDiasNoTrab, "31", "31", "Atención\r\nLa cantidad de días no corresponde"},
        {kSuDiasNoTrab, "32", nullptr, "Atención\r\nLa cantidad de días no corresponde"},
        {kSuDiasNoTrab, "30", "30", ""},
        {kSuHorasExt, "2:30", "2,50", ""},
        {kSuHorasExt100, "1,5", "1,50", ""},
        {kSuMinAtrasos, "1:15", "75", ""},
        {kSuMinAtrasos, "40", "40", ""},
        {kSuSueldoBase, "25", "25,00", "El valor es menor que 3000, se asume que el sueldo es en UF."},
        {kSuSueldoBase, "-1", "-1,00", ""},
        {kSuSueldoBase, "-2", "-2,00", ""},
        {kSuSueldoBase, "80", "80,00", "El valor es menor que 100, se asume que el sueldo es en UF.", 0, 2},
        {kSuSueldoBase, "350000", "350.000", ""},
        {kSuSueldoBase, "", "", ""},
        {kSuRebBImpto, "5000000", "3.125.000", "El tope a rebajar son $3.125.000."},
        {kSuRebBImpto, "0", "", ""},
        {kSuDiasLicenc, "30", "30", ""},
        {kSuDiasLicenc, "31", nullptr, ""},
        {kSuColac, "45000", "45.000", ""},
        {kSuColac, "", "", ""},
        {kSuOtrasHrsExt, "12345,6", "12.346", ""},
        {kSuNOtrasHrsExt, "3", "3,00", ""},
    };
    for (const CasoCelda& c : casos) {
        // Built again for each case so that no state a previous call left in mes reaches the next.
        // The last member is true here, and no Previred reminder appears, unlike
        // RecordatorioDePreviredUnaVez where it is false.
        MesEdicionSueldos mes{202404, 30, 3'125'000, true};
        // Clearing makes Last() and shown reflect only this case's call.
        Sink().Clear();
        if (c.respuesta != 0) Sink().answers = {c.respuesta};
        std::string texto = c.tecleado;
        // texto is passed by reference. When the value is accepted it holds the formatted value,
        // as "350000" becomes "350.000".
        const bool aceptado = ValorCeldaSueldo(c.col, texto, c.tSueldo, mes);
        const std::string caso = std::to_string(c.col) + " '" + c.tecleado + "'";
        EXPECT_EQ(aceptado, c.esperado != nullptr) << caso;
        if (c.esperado) {
            EXPECT_EQ(texto, c.esperado) << caso;
        }
        // A message is matched only as a prefix (rfind at position 0). An empty one demands that
        // nothing at all was shown.
        if (*c.mensaje) {
            EXPECT_EQ(Sink().Last().rfind(c.mensaje, 0), 0u) << caso << ": " << Sink().Last();
        } else {
            EXPECT_TRUE(Sink().shown.empty()) << caso << ": " << Sink().Last();
        }
    }
}

// With the last member of mes false, the first non-worked-days entry shows the reminder. The
// second call with the same mes shows nothing more, so the first call leaves a mark in mes.
TEST(CeldasSueldoTest, RecordatorioDePreviredUnaVez) {
    MesEdicionSueldos mes{202404, 30, 0, false};
    std::string t = "3";
    Sink().Clear();
    EXPECT_TRUE(ValorCeldaSueldo(kSuDiasNoTrab, t, 1, mes));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("Si usa Previred para declarar", 0), 0u);
    t = "4";
    EXPECT_TRUE(ValorCeldaSueldo(kSuDiasNoTrab, t, 1, mes));
    EXPECT_EQ(Sink().shown.size(), 1u);
}

TEST(CeldasSueldoTest, EditoresYNumeroPlano) {
    int32_t largo = 0;
    // EditorColSueldo returns a code per column and writes a length into largo: 10 for the base
    // salary, 4 for weekly hours. Rut and idEmpl get 0.
    EXPECT_EQ(EditorColSueldo(kSuSueldoBase, largo), 1);
    EXPECT_EQ(largo, 10);
    EXPECT_EQ(EditorColSueldo(kSuHorasSem, largo), 1);
    EXPECT_EQ(largo, 4);
    EXPECT_EQ(EditorColSueldo(kSuZona, largo), 3);
    EXPECT_EQ(EditorColSueldo(kSuRut, largo), 0);
    EXPECT_EQ(EditorColSueldo(kSuIdEmpl, largo), 0);
    // NumeroPlano drops thousand separators and trailing decimal zeros, keeping the comma: "2,50"
    // gives "2,5".
    EXPECT_EQ(NumeroPlano("350.000"), "350000");
    EXPECT_EQ(NumeroPlano("2,50"), "2,5");
    EXPECT_EQ(NumeroPlano(""), "");
}

class EligeEmpleadoTest : public SueldosTest {};

TEST_F(EligeEmpleadoTest, RepetidoRechazadoYFilaNuevaConValores) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678, true, 1, 2, false, 0, Dia(2024, 2, 29)});
    GridModel g;
    SetupGridSueldos(g);
    g.SetRows(6);
    g.SetTextMatrix(2, kSuEmpleado, "Araya Soto, Ana");
    g.SetTextMatrix(2, kSuIdEmpl, std::to_string(ana));
    Sink().Clear();
    EXPECT_FALSE(EligeEmpleadoSueldo(Payroll(), g, 3, ana, -1, kMes));
    // Ana sits on grid row 2, yet the message says row 1, so the count starts at the first data
    // row.
    EXPECT_EQ(Sink().Last(), "Ya existe este empleado en la fila 1.");
    // A refused pick leaves the target row unchanged.
    EXPECT_EQ(g.TextMatrix(3, kSuIdEmpl), "");

    // A deleted (hidden) row does not count; the fresh row gets its values.
    g.SetRowHeight(2, 0);
    // A value already typed in the row survives the pick, as 518 shows, while the other columns
    // get the defaults below.
    g.SetTextMatrix(3, kSuHorasSem, "40,0");
    EXPECT_TRUE(EligeEmpleadoSueldo(Payroll(), g, 3, ana, -1, kMes));
    EXPECT_EQ(g.TextMatrix(3, kSuIdEmpl), std::to_string(ana));
    EXPECT_EQ(g.TextMatrix(3, kSuRut), "12.345.678-5");
    // The employee's own record fills these: ConSegCes 1, Nacional 2, and FTermino as a day
    // number.
    EXPECT_EQ(g.TextMatrix(3, kSuConSegCes), "1");
    EXPECT_EQ(g.TextMatrix(3, kSuNacional), "2");
    EXPECT_EQ(g.TextMatrix(3, kSuFTermino), std::to_string(Dia(2024, 2, 29)));
    EXPECT_EQ(g.TextMatrix(3, kSuHorasSem), "40,0");
    EXPECT_EQ(g.TextMatrix(3, kSuDiasMensuales), "30");
    EXPECT_EQ(g.TextMatrix(3, kSuDiasSemana), "5");
    EXPECT_EQ(g.TextMatrix(3, kSuTSueldo), "1");
    EXPECT_EQ(g.TextMatrix(3, kSuTipoSueldo), "Mensual");
    EXPECT_EQ(g.TextMatrix(3, kSuGratific), "-1");
}

TEST_F(EligeEmpleadoTest, ConFiltroDeCentroDeCostoYaAsignado) {
    const int32_t cc = CCosto("VTA", "Ventas");
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    SueldoPrueba s;
    s.idCCosto = cc;
    Sueldo(ana, kMes, s);
    GridModel g;
    SetupGridSueldos(g);
    g.SetRows(4);
    g.SetTextMatrix(2, kSuIdCCosto, std::to_string(cc));
    Sink().Clear();
    // Refused because Ana already has an April row in that cost centre. The message names the
    // centre by its code, VTA.
    EXPECT_FALSE(EligeEmpleadoSueldo(Payroll(), g, 2, ana, cc, kMes));
    EXPECT_EQ(Sink().Last(), "El empleado Araya Soto, Ana ya tiene un sueldo asignado en el Centro de Costo VTA");
}

// MarcaFilaSueldo writes "I" while kSuIdSueldos is empty and "U" once it holds an id. Marking
// twice keeps "I".
TEST(MarcaFilaTest, NuevaQuedaIGuardadaU) {
    GridModel g;
    SetupGridSueldos(g);
    g.SetRows(4);
    MarcaFilaSueldo(g, 2);
    EXPECT_EQ(g.TextMatrix(2, kSuEstado), "I");
    MarcaFilaSueldo(g, 2);
    EXPECT_EQ(g.TextMatrix(2, kSuEstado), "I");
    g.SetTextMatrix(3, kSuIdSueldos, "17");
    MarcaFilaSueldo(g, 3);
    EXPECT_EQ(g.TextMatrix(3, kSuEstado), "U");
}

}  // namespace
}  // namespace qsr::test
