// The adjustment-bonus search: the rounds of the worked examples on a
// stand-in calculation, the target of the "Bono" kind, and a search on the
// real calculation that leaves nothing behind and whose stored bonus the
// ordinary calculation then pays to the expected net.
#include "monthly/BonoAjuste.h"

#include <deque>
#include <string>
#include <vector>

#include "common/CajasDiferidas.h"
#include "db/DbSession.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/StoreEmpresaPrueba.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

// A calculation that answers the given net pays in turn and records the
// trial bonuses it was handed.
struct Guion {
    std::deque<int32_t> liquidos;
    std::vector<int32_t> bonos;
    int32_t diasPactados = 30;
    float diasPago = 30;
    CalculoLiq Calculo() {
        return [this](RegLiquidacion& liq) {
            bonos.push_back(liq.BonoAjuste);
            if (liquidos.empty()) return false;
            liq.Liquido = liquidos.front();
            liquidos.pop_front();
            liq.DiasPactados = diasPactados;
            liq.DiasPago = diasPago;
            return true;
        };
    }
};

TEST(BonoAjuste, RondasDelEjemploTrabajado) {
    RegLiquidacion liq;
    // Already at or above the target without a bonus: one round, bonus 0.
    for (int32_t primero : {500'050, 520'000}) {
        Guion g{{primero}};
        EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, g.Calculo()), 1);
        EXPECT_EQ(liq.BonoAjuste, 0);
    }
    // 400.000 first: 120.000; then 495.000: 120.000 + (5.000 + 100) x 1,2 =
    // 126.120; then 500.600, 600 above: 126.120 - 600 x 0,8 = 125.640; then
    // 500.099 is within the tolerance.
    Guion g{{400'000, 495'000, 500'600, 500'099}};
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, g.Calculo()), 4);
    EXPECT_EQ(g.bonos, (std::vector<int32_t>{0, 120'000, 126'120, 125'640}));
    EXPECT_EQ(liq.Liquido, 500'099);
    // Exactly 100 above is not within a tolerance of 100.
    Guion h{{400'000, 500'100, 500'000}};
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, h.Calculo()), 3);
}

TEST(BonoAjuste, SinAlcanzarLaDiferenciaSeAvisa) {
    Sink().Clear();
    RegLiquidacion liq;
    liq.Nombre = "Sr. Juan Pérez";
    Guion g;
    for (int i = 0; i < 22; ++i) g.liquidos.push_back(400'000);
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 10, false, g.Calculo()), 0);
    EXPECT_EQ(g.bonos.size(), 21u);  // the first computation and 20 rounds
    EXPECT_EQ(Sink().Last(), "Para 'Sr. Juan Pérez' la Diferencia Máxima de $10 es muy pequeña, no se logra "
                             "alcanzar.\r\nPruebe aumentando la diferencia.");
    // A first computation that fails ends without that message.
    Sink().Clear();
    Guion nada;
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, nada.Calculo()), 0);
    EXPECT_TRUE(Sink().shown.empty());
}

// "Bono" raises the net pay as computed by the amount; with half the month
// paid, half the amount unless the days not worked are left aside.
TEST(BonoAjuste, ObjetivoDelTipoBono) {
    RegLiquidacion liq;
    liq.Liquido = 300'000;
    liq.DiasPactados = 30;
    liq.DiasPago = 15;
    EXPECT_EQ(ObjetivoAjuste(liq, kAjusteBono, 20'000, false), 310'000);
    EXPECT_EQ(ObjetivoAjuste(liq, kAjusteBono, 20'000, true), 320'000);
    EXPECT_EQ(ObjetivoAjuste(liq, kAjusteSueldo, 500'000, false), 250'000);
    EXPECT_EQ(ObjetivoAjuste(liq, kAjusteSueldo, 500'000, true), 500'000);
}

class BonoAjusteCalculoTest : public EmpresaPrueba {};

// Base 1.000.000 nets 818.200 (see the fixture).  The search for 900.000
// rolls every trial back; the stored bonus is paid by the ordinary
// calculation, which then reaches the expected net pay.
TEST_F(BonoAjusteCalculoTest, BuscaGrabaYElCalculoLoPaga) {
    Mes(202405);
    Empleado(1);
    Sueldo(1, 202405);
    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
         "HExtra, Proporc, bInverso, CodLRE) VALUES (1, 1, 202405, 'Bono previo', 0, 1, 2, 0, 0, 0, 0, 0, 2111)");
    RegLiquidacion liq;
    InitLiq(liq, 0);
    liq.idEmpl = 1;
    liq.AnoMes = 202405;
    const int32_t rondas = BuscaBonoAjuste(liq, kAjusteSueldo, 900'000, 100, false, CalculoAjuste(ctx, false, false));
    ASSERT_GT(rondas, 1) << Sink().Last();
    EXPECT_GE(liq.Liquido, 900'000);
    EXPECT_LT(liq.Liquido, 900'100);
    EXPECT_GT(liq.BonoAjuste, 0);
    // Nothing of the trials stayed: the bonus line's peso value is still empty.
    EXPECT_EQ(Num("SELECT count(*) as N FROM Bonos WHERE Valor IS NOT NULL"), 0);

    FilaBonoAjuste f;
    f.idEmpl = 1;
    f.nombre = "Perez Soto Juan";
    f.tipo = kAjusteSueldo;
    f.esperado = 900'000;
    f.obtenido = std::to_string(liq.Liquido);
    f.bono = liq.BonoAjuste;
    const ResultadoBonoAjuste r =
        GrabaBonosAjuste(ctx, 202405, "Cálculo Bono ajuste", "Bono ajuste", 100, false, false, {f});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Num("SELECT LiquidoEsp as N FROM Sueldos WHERE idEmpl=1"), 900'000);
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE bInverso=1 AND CodLRE=2111 AND Imponible=1"), liq.BonoAjuste);

    RegLiquidacion pago;
    InitLiq(pago, 0);
    pago.idEmpl = 1;
    pago.AnoMes = 202405;
    ASSERT_TRUE(CalcLiquidacion(ctx, pago));
    EXPECT_GE(pago.Liquido, 900'000);
    EXPECT_LT(pago.Liquido, 900'100);

    // Clearing the expected pay removes the adjustment line.
    f.esperado = 0;
    f.bonoCargado = f.bono;
    f.bono = 0;
    ASSERT_TRUE(GrabaBonosAjuste(ctx, 202405, "Cálculo Bono ajuste", "Bono ajuste", 100, false, false, {f}).ok);
    EXPECT_EQ(Num("SELECT count(*) as N FROM Bonos WHERE bInverso<>0"), 0);
    EXPECT_EQ(Num("SELECT count(*) as N FROM Sueldos WHERE LiquidoEsp IS NULL"), 1);
}

// A re-liquidation paid in the month covers months without a stored
// payslip: the search's calculation warns of it naming whose it is.
TEST_F(BonoAjusteCalculoTest, ElAvisoDeLaReliquidacionNombraAlEmpleado) {
    Empleado(1);
    for (const int32_t m : {202403, 202404, 202405}) {
        Mes(m);
        Sueldo(1, m);
    }
    Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib, "
         "Descrip) VALUES (1, 1, 202405, 202403, 202404, 100000, 1, 'Reajuste')");
    Sink().Clear();
    RegLiquidacion liq;
    InitLiq(liq, 0);
    liq.idEmpl = 1;
    liq.AnoMes = 202405;
    EXPECT_GT(BuscaBonoAjuste(liq, kAjusteSueldo, 900'000, 100, false, CalculoAjuste(ctx, false, false)), 0);
    std::vector<std::string> avisos;
    for (const auto& c : Sink().shown)
        if (c.text.find("abarca meses") != std::string::npos) avisos.push_back(c.text);
    ASSERT_FALSE(avisos.empty()) << Sink().Last();
    for (const std::string& a : avisos)
        EXPECT_EQ(a, "Atención\r\nLa reliquidación de Sr. PEREZ SOTO JUAN:  abarca meses que no tienen liquidación.");
}

// Nothing waits on the clerk while the save holds its rows (the tests'
// sink fails a box shown inside a transaction): a row whose employee has no
// salary row of the month is told once the save is stored; a statement the
// database refuses (here the removal of the stale payslip) stores nothing,
// shows no box, and leaves its cause, in the program's words, for the
// window's one message.
TEST_F(BonoAjusteCalculoTest, LaGrabacionAvisaTrasElCommitYFallaSinCaja) {
    Mes(202405);
    Empleado(1);
    Sueldo(1, 202405);
    Empleado(2, "ROJAS DIAZ ANA");
    FilaBonoAjuste f;
    f.idEmpl = 1;
    f.nombre = "Perez Soto Juan";
    f.esperado = 900'000;
    f.obtenido = "900.050";
    f.bono = 95'000;
    FilaBonoAjuste sinSueldo = f;
    sinSueldo.idEmpl = 2;
    sinSueldo.nombre = "Rojas Diaz Ana";
    Sink().Clear();
    ResultadoBonoAjuste r =
        GrabaBonosAjuste(ctx, 202405, "Cálculo Bono ajuste", "Bono ajuste", 100, false, false, {sinSueldo, f});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind("El empleado Rojas Diaz Ana no tiene un sueldo definido para ", 0), 0u)
        << Sink().Last();
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE idEmpl=1 AND bInverso=1"), 95'000);
    EXPECT_EQ(Num("SELECT count(*) as N FROM Bonos WHERE idEmpl=2"), 0);

    // A stored payslip that the changed bonus makes stale, and a database
    // that refuses its removal.
    Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (1, 202405, 1, 818200)");
    RefuseWrites(DbSession.Db, "NoResumen", "Resumen", "DELETE");
    f.idBono = static_cast<int32_t>(Num("SELECT idBono as N FROM Bonos WHERE idEmpl=1 AND bInverso=1"));
    f.bonoCargado = f.bono;
    f.bono = 97'000;
    Sink().Clear();
    r = GrabaBonosAjuste(ctx, 202405, "Cálculo Bono ajuste", "Bono ajuste", 100, false, false, {sinSueldo, f});
    DropRefusal(DbSession.Db, "NoResumen", "Resumen");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.incierta);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    const bool servidor = DbSession.Db->Dialect() != kDialectSqlite;
    EXPECT_EQ(r.error.find(servidor ? "Error del servidor de base de datos" : "Los cambios violan una restricción de la tabla. (bloqueado)."), 0u) << r.error;
    EXPECT_EQ(r.error.find("DELETE"), std::string::npos) << r.error;
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE idEmpl=1 AND bInverso=1"), 95'000);
    EXPECT_EQ(Num("SELECT count(*) as N FROM Resumen WHERE idEmpl=1"), 1);
}

// The calculation's boxes in a search wait until its trials are rolled
// back: an employee hired after the month stops the first computation, and
// its notice is shown once, with no trial's transaction open.
TEST_F(BonoAjusteCalculoTest, ElAvisoDelCalculoEsperaQueLaPruebaSeDeshaga) {
    Mes(202405);
    Empleado(1);
    Sueldo(1, 202405);
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2024, 6, 3)) + " WHERE idEmpl=1");
    RegLiquidacion liq;
    InitLiq(liq, 0);
    liq.idEmpl = 1;
    liq.AnoMes = 202405;
    Sink().Clear();
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 900'000, 100, false, CalculoAjuste(ctx, false, false)), 0);
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().find("La fecha de ingreso de '"), 0u) << Sink().Last();
    EXPECT_NE(Sink().Last().find("' es posterior al mes a calcular."), std::string::npos) << Sink().Last();
}

// A calculation whose question, met inside its trial's transaction, is new
// at every search (another clerk changes what it asks about while it is
// up), and each search takes four rounds (the worked example above).  No
// search stands: the result is none, the record is left as handed, and the
// clerk is asked each question once, with the stop told once after them.
TEST_F(BonoAjusteCalculoTest, UnaBusquedaDetenidaNoDaResultado) {
    const std::vector<int32_t> liquidos = {400'000, 495'000, 500'600, 500'099};
    int32_t busquedas = 0;
    size_t ronda = 0;
    const CalculoLiq calcula = [&](RegLiquidacion& liq) {
        DbTransaction prueba(DbSession.Db);
        if (liq.BonoAjuste == 0) {  // the first computation of a search
            ++busquedas;
            ronda = 0;
        }
        Confirma("¿Pregunta de la búsqueda " + std::to_string(busquedas) + "?", true);
        liq.Liquido = liquidos.at(ronda++);
        liq.DiasPactados = 30;
        liq.DiasPago = 30;
        prueba.RollbackNow();
        return true;
    };
    RegLiquidacion liq;
    liq.Nombre = "Sr. Juan Pérez";
    liq.Liquido = 123;
    Sink().Clear();
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, calcula), 0);
    EXPECT_EQ(liq.BonoAjuste, 0);
    EXPECT_EQ(liq.Liquido, 123);
    ASSERT_GE(busquedas, 2);
    std::vector<std::string> esperados;
    for (int32_t i = 1; i < busquedas; ++i) esperados.push_back("¿Pregunta de la búsqueda " + std::to_string(i) + "?");
    esperados.push_back(MensajePreguntaSinResponder("¿Pregunta de la búsqueda " + std::to_string(busquedas) + "?"));
    std::vector<std::string> mostrados;
    for (const auto& m : Sink().shown) mostrados.push_back(m.text);
    EXPECT_EQ(mostrados, esperados);
}

}  // namespace
}  // namespace qsr::test
