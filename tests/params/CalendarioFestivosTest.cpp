// The holiday calendar: the month's layout, marking days, the save in one
// transaction with the results computed with weekly-rest pay (paid, or
// bonuses subject to it, by bonus or by bonus type), the copy of
// the previous year and the download through the holiday service.
#include "params/CalendarioFestivos.h"

#include "TablasFixture.h"
#include "common/Msg.h"
#include "grid/GridModel.h"

namespace qsr::test {
namespace {

class FestivosTest : public TablasTest {
protected:
    void SetUp() override {
        TablasTest::SetUp();
        PreparaCalendario(g);
    }
    bool Festivo(int32_t fecha) { return Num("SELECT Count(*) as N FROM Festivos WHERE Fecha=" + std::to_string(fecha)) > 0; }
    GridModel g;
    DiasCalendario dias{};
};

TEST_F(FestivosTest, LaFormaDelMes) {
    EXPECT_EQ(g.TextMatrix(0, 1), "Lun");
    EXPECT_EQ(g.TextMatrix(0, 3), "Mié");
    EXPECT_EQ(g.TextMatrix(0, 7), "Dom");
    EXPECT_EQ(g.ColWidth(0), 0);
    // April 2024 starts on a Monday.
    LlenaCalendario(g, 2024, 4, dias);
    EXPECT_EQ(g.TextMatrix(1, 1), "1");
    EXPECT_EQ(g.TextMatrix(5, 2), "30");
    EXPECT_EQ(dias[30].fecha, Dia(2024, 4, 30));
    EXPECT_EQ(dias[31].fecha, 0);
    // December 2024 starts on a Sunday and ends in the sixth week.
    LlenaCalendario(g, 2024, 12, dias);
    EXPECT_EQ(g.TextMatrix(1, 7), "1");
    EXPECT_EQ(g.TextMatrix(1, 6), "");
    EXPECT_EQ(g.TextMatrix(6, 2), "31");
    EXPECT_EQ(g.CellFormat(1, 7).foreColor, kColorFestivo);
    EXPECT_EQ(g.CellFormat(0, 7).foreColor, kColorFestivo);
    EXPECT_EQ(g.CellFormat(2, 1).foreColor, 0u);
    EXPECT_EQ(g.Rows(), 7);
}

TEST_F(FestivosTest, MarcarYGrabarBorraLosResultadosConSemanaCorrida) {
    CargaCalendario(g, 2024, 5, dias);
    // 1 May (Wednesday) and 21 May (Tuesday) are stored.
    EXPECT_TRUE(dias[1].guardado);
    EXPECT_EQ(g.CellFormat(dias[21].fila, dias[21].col).foreColor, kColorFestivo);
    EXPECT_FALSE(HayCambiosCalendario(dias));
    // A Sunday is not marked; a day marked twice is back where it was.
    EXPECT_FALSE(MarcaDia(g, dias[5].fila, dias[5].col, dias));
    EXPECT_TRUE(MarcaDia(g, dias[20].fila, dias[20].col, dias));
    EXPECT_TRUE(MarcaDia(g, dias[20].fila, dias[20].col, dias));
    EXPECT_FALSE(HayCambiosCalendario(dias));
    MarcaDia(g, dias[20].fila, dias[20].col, dias);
    MarcaDia(g, dias[21].fila, dias[21].col, dias);
    EXPECT_EQ(g.CellFormat(dias[21].fila, dias[21].col).foreColor, 0u);

    const GrabacionFestivos r = GrabaCalendario(Payroll(), 202405, dias);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.cambios, 2);
    EXPECT_TRUE(Festivo(Dia(2024, 5, 20)));
    EXPECT_FALSE(Festivo(Dia(2024, 5, 21)));
    EXPECT_FALSE(HayCambiosCalendario(dias));
    // Employee 1's bonus is subject to weekly rest, employee 3 was paid it;
    // in every company of the shared database.
    EXPECT_EQ(r.resultadosBorrados, 2);
    EXPECT_EQ(Resultados(), "1:2 2:5");

    // Saving again with nothing changed removes nothing.
    EXPECT_EQ(GrabaCalendario(Payroll(), 202405, dias).cambios, 0);
    EXPECT_EQ(Resultados(), "1:2 2:5");
}

// A bonus entered by type counts for the weekly rest when its type says
// so: employee 2 of company 1 has such a bonus and loses his result;
// employee 5 of company 2 has a bonus of a type outside the weekly rest and
// keeps his.
TEST_F(FestivosTest, UnTipoDeBonoConSemanaCorridaTambienBorraElResultado) {
    Exec("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida) VALUES "
         "(1, 'COM', 'Comisión por ventas', 1, -1), (2, 'TUR', 'Bono de turno', 1, 0)");
    const int32_t comision = Id("SELECT idTBono as N FROM TiposBono WHERE CodTBono='COM'");
    const int32_t turno = Id("SELECT idTBono as N FROM TiposBono WHERE CodTBono='TUR'");
    Exec("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) VALUES (1, 2, 202405, " +
         std::to_string(comision) + ", 1, 60000), (2, 5, 202405, " + std::to_string(turno) + ", 1, 30000)");
    CargaCalendario(g, 2024, 5, dias);
    MarcaDia(g, dias[20].fila, dias[20].col, dias);
    const GrabacionFestivos r = GrabaCalendario(Payroll(), 202405, dias);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.resultadosBorrados, 3);
    EXPECT_EQ(Resultados(), "2:5");
}

TEST_F(FestivosTest, UnInsertQueFallaNoQuedaComoGuardado) {
    Exec("CREATE TRIGGER falla BEFORE INSERT ON Festivos WHEN NEW.Fecha=" + std::to_string(Dia(2024, 5, 22)) +
         " BEGIN SELECT RAISE(ABORT, 'no'); END");
    CargaCalendario(g, 2024, 5, dias);
    MarcaDia(g, dias[21].fila, dias[21].col, dias);  // unmarked: a delete
    MarcaDia(g, dias[22].fila, dias[22].col, dias);  // marked: the insert that fails
    EXPECT_FALSE(GrabaCalendario(Payroll(), 202405, dias).ok);
    EXPECT_TRUE(Festivo(Dia(2024, 5, 21)));
    EXPECT_FALSE(Festivo(Dia(2024, 5, 22)));
    EXPECT_FALSE(dias[22].guardado);
    EXPECT_TRUE(HayCambiosCalendario(dias));
    EXPECT_EQ(Resultados(), kTodos);
}

TEST_F(FestivosTest, CopiarElAnoAnteriorLlevaEl29DeFebreroAl1DeMarzo) {
    EXPECT_EQ(CopiaFestivosAnoAnterior(2025), 5);
    EXPECT_TRUE(Festivo(Dia(2025, 3, 1)));
    EXPECT_TRUE(Festivo(Dia(2025, 5, 21)));
    EXPECT_TRUE(Festivo(Dia(2024, 2, 29)));
    // A second copy adds nothing and fails nothing.
    EXPECT_EQ(CopiaFestivosAnoAnterior(2025), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Festivos"), 10);
}

TEST_F(FestivosTest, LaDescargaReemplazaElAnoYPideElPrivilegio) {
    int llamadas = 0;
    ServiciosEmpresa().GetFeriados = [&](std::vector<int32_t>& f, int32_t ano, int32_t mes, bool forzar) {
        ++llamadas;
        EXPECT_EQ(ano, 2024);
        EXPECT_EQ(mes, 0);
        EXPECT_TRUE(forzar);
        f = {Dia(2024, 1, 1), Dia(2024, 3, 29), Dia(2024, 12, 25), Dia(2024, 5, 21)};
        return static_cast<int32_t>(f.size());
    };
    SinPrivilegio(PrivDatosBasicos);
    DescargaFestivos d = DescargaFestivosAno(Payroll(), 2024);
    EXPECT_FALSE(d.permitido);
    EXPECT_EQ(llamadas, 0);
    EXPECT_TRUE(Festivo(Dia(2024, 2, 29)));

    Payroll().usuario.Privilegios = kPrivSuperusuario;
    d = DescargaFestivosAno(Payroll(), 2024);
    EXPECT_TRUE(d.permitido);
    EXPECT_EQ(d.obtenidas, 4);
    EXPECT_EQ(d.ultima, Dia(2024, 12, 25));
    EXPECT_FALSE(Festivo(Dia(2024, 2, 29)));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Festivos"), 4);
}

TEST_F(FestivosTest, UnaDescargaQueNoPuedeGuardarDejaElAnoComoEstaba) {
    Exec("CREATE TRIGGER falla BEFORE INSERT ON Festivos WHEN NEW.Fecha=" + std::to_string(Dia(2024, 12, 25)) +
         " BEGIN SELECT RAISE(ABORT, 'no'); END");
    ServiciosEmpresa().GetFeriados = [&](std::vector<int32_t>& f, int32_t, int32_t, bool) {
        f = {Dia(2024, 1, 1), Dia(2024, 12, 25)};
        return 2;
    };
    Sink().Clear();
    const DescargaFestivos d = DescargaFestivosAno(Payroll(), 2024);
    EXPECT_LT(d.obtenidas, 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Festivos"), 5);
    // No box of the database's: the cause is handed to the window.
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_FALSE(d.noGrabadas.empty());
}

}  // namespace
}  // namespace qsr::test
