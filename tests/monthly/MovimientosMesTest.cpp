// Medical leave and days not worked below their windows: the working days
// of a period, and the save steps that keep each period and the
// contribution file's movement together in the save's one transaction.
#include "monthly/DiasLibres.h"
#include "monthly/Licencias.h"
#include "monthly/MensualFixture.h"

namespace qsr::test {
namespace {

constexpr int32_t kJunio = 202406;

class MovimientosMesTest : public MensualTest {
protected:
    ResultadoGrabacion Graba(std::vector<SentenciaGrilla> s) {
        PlanGrabacion plan;
        plan.origen = "prueba";
        plan.sentencias = std::move(s);
        return GrabaPlan(Payroll(), plan);
    }
    std::string Movimientos() {
        return Lista("SELECT TipoMov || ':' || Desde || '-' || Hasta FROM MovPersonal ORDER BY IdMovPersonal", " | ");
    }
    std::string Mov(int32_t tipo, int32_t desde, int32_t hasta) {
        return std::to_string(tipo) + ":" + std::to_string(desde) + "-" + std::to_string(hasta);
    }
    FilaLicencia Licencia(int32_t dia, double dias) {
        FilaLicencia l;
        l.idEmpl = juan;
        l.anoMes = kJunio;
        l.diaInicio = dia;
        l.nDias = dias;
        l.numLicencia = "ab-123";
        l.fila = 1;
        l.nombre = "Pérez Soto, Juan";
        return l;
    }
    FilaDiasLibres Periodo(int32_t tipo, int32_t dia, double dias, double horas = 0) {
        FilaDiasLibres d;
        d.idEmpl = juan;
        d.anoMes = kJunio;
        d.diaInicio = dia;
        d.nDias = dias;
        d.nHabiles = dias;
        d.nHoras = horas;
        d.tipo = tipo;
        d.fila = 1;
        d.nombre = "Pérez Soto, Juan";
        return d;
    }
};

TEST_F(MovimientosMesTest, DiasHabilesDelPeriodo) {
    // Friday 3 May 2024 and four days: Saturday, Sunday and the holiday
    // Monday leave one working day.
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 5, 6)) + ")");
    EXPECT_DOUBLE_EQ(HabilesPeriodo(202405, 3, 4, false), 1);
    // Two and a half days from Monday 13 May: two weekdays and the half.
    EXPECT_DOUBLE_EQ(HabilesPeriodo(202405, 13, 2.5, true), 2.5);
    EXPECT_DOUBLE_EQ(HabilesPeriodo(202405, 13, 2.5, false), 2);
    EXPECT_DOUBLE_EQ(HabilesPeriodo(202405, 13, 0, true), 0);
}

// 25 June and 6 days is the leave movement from 25 to 30 June, kept with
// the row; a failing row takes its movement back with it.
TEST_F(MovimientosMesTest, LicenciaYSuMovimientoEnUnaTransaccion) {
    Resumen(juan, kJunio);
    const ResultadoGrabacion r = Graba({InsertaLicencia(EmpresaActual.idEmpresa, Licencia(25, 6))});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Movimientos(), Mov(3, Dia(2024, 6, 25), Dia(2024, 6, 30)));
    EXPECT_EQ(Num("SELECT l.IdMovPersonal - m.IdMovPersonal as N FROM Licencias as l, MovPersonal as m"), 0);
    EXPECT_EQ(Txt("SELECT NumLicencia as T FROM Licencias"), "ab-123");
    EXPECT_FALSE(HayResumen(juan, kJunio));

    // Into July: no movement can be registered, nothing is stored.
    const ResultadoGrabacion julio = Graba({InsertaLicencia(EmpresaActual.idEmpresa, Licencia(28, 7))});
    EXPECT_FALSE(julio.ok);
    EXPECT_EQ(julio.error, "No se pudo registrar el movimiento de personal de la licencia de Pérez Soto, Juan. "
                           "Vuelva a ingresarla.");
    // The row fails after its movement was registered: neither stays.
    Falla("Licencias");
    EXPECT_FALSE(Graba({InsertaLicencia(EmpresaActual.idEmpresa, Licencia(1, 3))}).ok);
    EXPECT_EQ(Cuenta("Licencias", "1=1"), 1);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 1);
    SinFalla("Licencias");

    // A change rewrites the movement; one across two months is refused.
    const int32_t id = static_cast<int32_t>(Num("SELECT idLicencia as N FROM Licencias"));
    FilaLicencia l = Licencia(20, 5);
    l.idMov = static_cast<int32_t>(Num("SELECT IdMovPersonal as N FROM MovPersonal"));
    ASSERT_TRUE(Graba({ActualizaLicencia(EmpresaActual.idEmpresa, id, l)}).ok);
    EXPECT_EQ(Movimientos(), Mov(3, Dia(2024, 6, 20), Dia(2024, 6, 24)));
    l.nDias = 15;
    const ResultadoGrabacion cruza = Graba({ActualizaLicencia(EmpresaActual.idEmpresa, id, l)});
    EXPECT_EQ(cruza.error, "Fila 1: Los datos del registro deben estar dentro de un mes.");
    EXPECT_EQ(Num("SELECT nDias as N FROM Licencias"), 5);

    // Deleted with its movement.
    ASSERT_TRUE(Graba({BorraPorClave("Licencias", "idLicencia", id, EmpresaActual.idEmpresa),
                       BorraMovimiento(EmpresaActual.idEmpresa, juan, l.idMov)})
                    .ok);
    EXPECT_EQ(Cuenta("Licencias", "1=1") + Cuenta("MovPersonal", "1=1"), 0);
}

TEST_F(MovimientosMesTest, PermisosYAusenciasRegistranSuMovimiento) {
    // A permit of 0 days and 2 hours goes to no file; a paid permit neither.
    ASSERT_TRUE(Graba({InsertaDiasLibres(EmpresaActual.idEmpresa, Periodo(4, 3, 0, 2)),
                       InsertaDiasLibres(EmpresaActual.idEmpresa, Periodo(5, 10, 2))})
                    .ok);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 0);
    EXPECT_EQ(Num("SELECT Sum(IdMovPersonal) as N FROM DiasLibres"), 0);

    // An unpaid permit of 2.5 days: a movement of 2 days (a half to even).
    ASSERT_TRUE(Graba({InsertaDiasLibres(EmpresaActual.idEmpresa, Periodo(4, 17, 2.5))}).ok);
    EXPECT_EQ(Movimientos(), Mov(4, Dia(2024, 6, 17), Dia(2024, 6, 18)));
    const int32_t id = static_cast<int32_t>(Num("SELECT idDia as N FROM DiasLibres WHERE DiaInicio=17"));
    const int32_t idMov = static_cast<int32_t>(Num("SELECT IdMovPersonal as N FROM MovPersonal"));
    EXPECT_EQ(Num("SELECT IdMovPersonal as N FROM DiasLibres WHERE idDia=" + std::to_string(id)), idMov);

    // Kind 4 to 6: the same movement, now an absence (11).
    FilaDiasLibres d = Periodo(6, 17, 3);
    d.idMov = idMov;
    ASSERT_TRUE(Graba({ActualizaDiasLibres(EmpresaActual.idEmpresa, id, d)}).ok);
    EXPECT_EQ(Movimientos(), Mov(11, Dia(2024, 6, 17), Dia(2024, 6, 19)));
    // Kind 6 to 5: no movement any more.
    d.tipo = 5;
    ASSERT_TRUE(Graba({ActualizaDiasLibres(EmpresaActual.idEmpresa, id, d)}).ok);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 0);
    EXPECT_EQ(Num("SELECT IdMovPersonal as N FROM DiasLibres WHERE idDia=" + std::to_string(id)), 0);
    // And back to 4: registered again.
    d.tipo = 4;
    d.idMov = 0;
    ASSERT_TRUE(Graba({ActualizaDiasLibres(EmpresaActual.idEmpresa, id, d)}).ok);
    EXPECT_EQ(Movimientos(), Mov(4, Dia(2024, 6, 17), Dia(2024, 6, 19)));

    // A second period on the same start day breaks the table's key after
    // its movement: neither stays.
    EXPECT_FALSE(Graba({InsertaDiasLibres(EmpresaActual.idEmpresa, Periodo(6, 17, 1))}).ok);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 1);
    EXPECT_EQ(Cuenta("DiasLibres", "1=1"), 3);
}

}  // namespace
}  // namespace qsr::test
