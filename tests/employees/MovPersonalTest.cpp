// The personnel-movement service: months of a fixed-term hire, the one-month
// rule of leave subsidies, idempotent registration, the deletion of
// fixed-term months, the per-project hires of the month, the transaction of
// each call and the stale payslip of a movement the calculation reads.
#include <gtest/gtest.h>

#include <string>

#include "EmpleadosFixture.h"
#include "employees/MovPersonal.h"
#include "payroll/DelLiq.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

constexpr const char* kNoRegistrado = "No se pudo registrar el movimiento de personal; no se registró ningún cambio.";

class MovPersonalTest : public EmpleadosTest {
protected:
    void SetUp() override {
        EmpleadosTest::SetUp();
        empl = Graba(Juan());
    }
    struct Fila {
        int32_t anoMes, desde, hasta;
    };
    std::vector<Fila> Filas(int16_t tipo) {
        std::vector<Fila> v;
        Consulta q("SELECT AnoMes, Desde, Hasta FROM MovPersonal WHERE idEmpl=? And TipoMov=? ORDER BY Desde",
                   {DbValue(empl), DbValue(tipo)});
        for (; !q.Eof(); q.MoveNext()) v.push_back({q.Lng("AnoMes"), q.Lng("Desde"), q.Lng("Hasta")});
        return v;
    }
    int32_t empl = 0;
};

TEST_F(MovPersonalTest, PlazoFijoUnaFilaPorMes) {
    const int32_t id = RegMovPersonal(Payroll(), empl, kMovContratoFijo, Dia(2024, 1, 15), Dia(2024, 3, 10));
    const auto f = Filas(kMovContratoFijo);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].anoMes, 202401);
    EXPECT_EQ(f[0].desde, Dia(2024, 1, 15));
    EXPECT_EQ(f[0].hasta, Dia(2024, 1, 31));
    EXPECT_EQ(f[1].anoMes, 202402);
    EXPECT_EQ(f[1].desde, Dia(2024, 2, 1));
    EXPECT_EQ(f[1].hasta, Dia(2024, 2, 29));  // a leap year
    EXPECT_EQ(f[2].anoMes, 202403);
    EXPECT_EQ(f[2].desde, Dia(2024, 3, 1));
    EXPECT_EQ(f[2].hasta, Dia(2024, 3, 10));
    EXPECT_EQ(id, Num("SELECT IdMovPersonal as N FROM MovPersonal WHERE AnoMes=202403"));

    // Across the year's end, and within one month or without an end: one row.
    Exec("DELETE FROM MovPersonal");
    RegMovPersonal(Payroll(), empl, kMovContratoFijo, Dia(2023, 12, 20), Dia(2024, 1, 10));
    const auto g = Filas(kMovContratoFijo);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].anoMes, 202312);
    EXPECT_EQ(g[1].anoMes, 202401);
    Exec("DELETE FROM MovPersonal");
    RegMovPersonal(Payroll(), empl, kMovContratoFijo, Dia(2024, 3, 5), Dia(2024, 3, 20));
    RegMovPersonal(Payroll(), empl, kMovContratoFijo, Dia(2024, 4, 5), 0);
    const auto h = Filas(kMovContratoFijo);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].anoMes, 202403);
    EXPECT_EQ(h[1].anoMes, 202404);
    EXPECT_EQ(h[1].hasta, 0);
}

TEST_F(MovPersonalTest, LoQueNoSeRegistra) {
    struct Caso {
        int32_t idEmpl;
        int16_t tipo;
        int32_t desde, hasta;
    };
    const Caso casos[] = {
        {0, 1, Dia(2024, 5, 1), 0},                           // no employee
        {empl, 0, Dia(2024, 5, 1), 0},                        // no code
        {empl, 4, 0, Dia(2024, 5, 31)},                       // no start for a permit
        {empl, 1, 0, 0},                                      // no start for a hiring
        {empl, kMovSubsidio, Dia(2024, 3, 25), Dia(2024, 4, 5)},  // a leave across two months
    };
    for (const Caso& c : casos) EXPECT_EQ(RegMovPersonal(Payroll(), c.idEmpl, c.tipo, c.desde, c.hasta), 0);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 0);

    // A retirement may come without a start: filed in its end's month.
    EXPECT_GT(RegMovPersonal(Payroll(), empl, kMovRetiro, 0, Dia(2024, 5, 31)), 0);
    const auto f = Filas(kMovRetiro);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].anoMes, 202405);
    EXPECT_EQ(f[0].desde, 0);
}

TEST_F(MovPersonalTest, RegistrarDosVecesEsUnaFila) {
    const int32_t a = RegMovPersonal(Payroll(), empl, 4, Dia(2024, 5, 6), Dia(2024, 5, 8));
    const int32_t b = RegMovPersonal(Payroll(), empl, 4, Dia(2024, 5, 6), Dia(2024, 5, 8));
    EXPECT_GT(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 1);
    EXPECT_EQ(InsMovPersonal(Payroll(), 202405, empl, 4, Dia(2024, 5, 6), Dia(2024, 5, 8)), a);
}

TEST_F(MovPersonalTest, CambioDeFilaConSubsidioEnDosMesesSeRechaza) {
    const int32_t id = RegMovPersonal(Payroll(), empl, kMovSubsidio, Dia(2024, 3, 25), Dia(2024, 3, 28));
    ASSERT_GT(id, 0);
    EXPECT_EQ(UpdMovPersonal(Payroll(), id, empl, kMovSubsidio, Dia(2024, 3, 25), Dia(2024, 4, 5)), -2);
    EXPECT_EQ(Filas(kMovSubsidio)[0].hasta, Dia(2024, 3, 28));
    EXPECT_EQ(UpdMovPersonal(Payroll(), id, empl, 0, Dia(2024, 3, 25), Dia(2024, 3, 28)), -1);
    // A change moves the row to its start's month; a code 7 is not cut here.
    EXPECT_EQ(UpdMovPersonal(Payroll(), id, empl, kMovContratoFijo, Dia(2024, 4, 2), Dia(2024, 6, 30)), 1);
    const auto f = Filas(kMovContratoFijo);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].anoMes, 202404);
    EXPECT_EQ(UpdMovPersonal(Payroll(), 99999, empl, 4, Dia(2024, 4, 2), Dia(2024, 4, 3)), 0);
}

TEST_F(MovPersonalTest, BorraPlazoFijoMesAMes) {
    RegMovPersonal(Payroll(), empl, kMovContratoFijo, Dia(2024, 4, 1), Dia(2024, 6, 30));
    RegMovPersonal(Payroll(), empl, kMovContratoFijo, Dia(2024, 7, 1), Dia(2024, 7, 31));
    InsMovPersonal(Payroll(), 202405, empl, kMovContratoFijo, Dia(2024, 5, 10), Dia(2024, 5, 12));  // other dates
    RegMovPersonal(Payroll(), empl, 4, Dia(2024, 5, 6), Dia(2024, 5, 8));
    ASSERT_EQ(Filas(kMovContratoFijo).size(), 5u);

    // Nothing for missing or reversed dates.
    EXPECT_TRUE(DelMovPlazoFijo(Payroll(), empl, Dia(2024, 6, 30), Dia(2024, 4, 1)));
    EXPECT_TRUE(DelMovPlazoFijo(Payroll(), 0, Dia(2024, 4, 1), Dia(2024, 6, 30)));
    EXPECT_EQ(Filas(kMovContratoFijo).size(), 5u);

    Sink().Clear();
    EXPECT_TRUE(DelMovPlazoFijo(Payroll(), empl, Dia(2024, 4, 1), Dia(2024, 6, 30)));
    ASSERT_EQ(Sink().shown.size(), 1u);  // April lies before the working month
    EXPECT_EQ(Sink().Last(), "El mes Abr 2024 ya estaba cerrado, verifique si debe volver a calcular la liquidación.");
    const auto f = Filas(kMovContratoFijo);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].anoMes, 202407);
    EXPECT_EQ(Filas(4).size(), 1u);
}

TEST_F(MovPersonalTest, ContratosPorProyectoDelMes) {
    // Per-project employees paid in May: hired before the month without end,
    // hired and ended inside it, one with a hiring already, one with only a
    // permit, one without a hire date.
    DatosEmpleado d = Juan();
    d.Indefinido = 2;
    auto otro = [&](int32_t rut, int32_t ingreso, int32_t termino) {
        DatosEmpleado e = d;
        e.Rut = rut;
        e.FIngreso = ingreso;
        e.FTermino = termino;
        const int32_t id = Graba(e);
        Resumen(id, kMes, 2);
        return id;
    };
    const int32_t antes = otro(11111111, Dia(2023, 1, 1), 0);
    const int32_t dentro = otro(22222222, Dia(2024, 5, 10), Dia(2024, 5, 20));
    const int32_t conAlta = otro(33333333, Dia(2024, 1, 1), 0);
    const int32_t conPermiso = otro(44444444, Dia(2024, 1, 1), 0);
    const int32_t sinFecha = otro(55555555, 0, 0);
    Resumen(empl, kMes, 1);  // indefinite: not concerned
    RegMovPersonal(Payroll(), conAlta, kMovContratoFijo, Dia(2024, 5, 1), Dia(2024, 5, 31));
    RegMovPersonal(Payroll(), conPermiso, 4, Dia(2024, 5, 6), Dia(2024, 5, 8));

    ASSERT_TRUE(RegMovContratosMes(Payroll()));
    auto filas = [&](int32_t id) {
        return Cuenta("MovPersonal", "TipoMov=7 AND AnoMes=202405 AND idEmpl=" + std::to_string(id));
    };
    EXPECT_EQ(filas(antes), 1);
    EXPECT_EQ(Num("SELECT Desde as N FROM MovPersonal WHERE TipoMov=7 AND idEmpl=" + std::to_string(antes)),
              Dia(2024, 5, 1));
    EXPECT_EQ(Num("SELECT Hasta as N FROM MovPersonal WHERE TipoMov=7 AND idEmpl=" + std::to_string(antes)),
              Dia(2024, 5, 31));
    EXPECT_EQ(filas(dentro), 1);
    EXPECT_EQ(Num("SELECT Desde as N FROM MovPersonal WHERE TipoMov=7 AND idEmpl=" + std::to_string(dentro)),
              Dia(2024, 5, 10));
    EXPECT_EQ(filas(conAlta), 1);  // the one it had
    // The permit keeps the employee out of the query's rows altogether.
    EXPECT_EQ(filas(conPermiso), 0);
    EXPECT_EQ(filas(sinFecha), 0);
    EXPECT_EQ(filas(empl), 0);
}

TEST_F(MovPersonalTest, UnaFallaNoDejaNadaDelLlamado) {
    // March refuses rows: the three months of the hire stand or fall together.
    RefuseWrites(DbSession.Db, "rechaza", "MovPersonal", "INSERT", "NEW.AnoMes=202403");
    Sink().Clear();
    EXPECT_EQ(RegMovPersonal(Payroll(), empl, kMovContratoFijo, Dia(2024, 1, 15), Dia(2024, 3, 10)), -1);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 0);
    // One box, once the call is rolled back, naming the cause.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind(kNoRegistrado, 0), 0u) << Sink().Last();
    EXPECT_GT(Sink().Last().size(), std::string(kNoRegistrado).size() + 4) << Sink().Last();
}

TEST_F(MovPersonalTest, MovimientoQueLeeElCalculoVenceLaLiquidacion) {
    Resumen(empl, 202404);
    Resumen(empl, kMes);
    // A permit is not read by the calculation: the payslip stays.
    RegMovPersonal(Payroll(), empl, 4, Dia(2024, 5, 6), Dia(2024, 5, 8));
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202405"), 1);
    // The change to indefinite is.
    Sink().Clear();
    RegMovPersonal(Payroll(), empl, kMovCambioIndefinido, Dia(2024, 5, 1), 0);
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202405"), 0);
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202404"), 1);
    EXPECT_NE(Sink().Last().find("Se eliminó del Libro de Remuneraciones"), std::string::npos);

    // A Law 21.227 suspension changed into a permit in another month: the
    // month it left is stale too.
    const int32_t id = RegMovPersonal(Payroll(), empl, 13, Dia(2024, 4, 1), Dia(2024, 4, 30));
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202404"), 0);
    Resumen(empl, 202404);
    Resumen(empl, 202403);
    EXPECT_EQ(UpdMovPersonal(Payroll(), id, empl, 4, Dia(2024, 3, 4), Dia(2024, 3, 5)), 1);
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202404"), 0);
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202403"), 1);
}

// Inside a caller's transaction the stale payslip is told only when the
// caller publishes after its commit; a rollback tells nothing.
TEST_F(MovPersonalTest, ElAvisoEsperaLaTransaccionDelLlamador) {
    Resumen(empl, kMes);
    const auto avisos = [] {
        int n = 0;
        for (const auto& m : Sink().shown)
            if (m.text.find("Se eliminó del Libro de Remuneraciones") != std::string::npos) ++n;
        return n;
    };
    Sink().Clear();
    {
        PendientesDelLiq p;
        DbTransaction t(DbSession.Db);
        ASSERT_GT(RegMovPersonal(Payroll(), empl, kMovCambioIndefinido, Dia(2024, 5, 1), 0, &p), 0);
        EXPECT_EQ(Cuenta("Resumen", "AnoMes=202405"), 0);
        t.RollbackNow();
    }
    EXPECT_EQ(avisos(), 0);
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202405"), 1);

    PendientesDelLiq p;
    {
        DbTransaction t(DbSession.Db);
        ASSERT_GT(RegMovPersonal(Payroll(), empl, kMovCambioIndefinido, Dia(2024, 5, 1), 0, &p), 0);
        t.Commit();
    }
    EXPECT_EQ(avisos(), 0);
    p.Publica();
    EXPECT_EQ(avisos(), 1);
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202405"), 0);
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

TEST_F(MovPersonalTest, BorradoYContratosDelMesTodoONada) {
    // The deletion of a fixed-term period whose last month cannot be
    // deleted leaves every month's row in place, and says so.
    RegMovPersonal(Payroll(), empl, kMovContratoFijo, Dia(2024, 5, 10), Dia(2024, 7, 20));
    ASSERT_EQ(Filas(kMovContratoFijo).size(), 3u);
    RefuseWrites(DbSession.Db, "guarda", "MovPersonal", "DELETE", "OLD.AnoMes=202407");
    Sink().Clear();
    EXPECT_FALSE(DelMovPlazoFijo(Payroll(), empl, Dia(2024, 5, 10), Dia(2024, 7, 20)));
    EXPECT_EQ(Filas(kMovContratoFijo).size(), 3u);
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind(kNoRegistrado, 0), 0u) << Sink().Last();
    DropRefusal(DbSession.Db, "guarda", "MovPersonal");

    // The month's per-project hires stand or fall together: the second
    // employee's row fails, the first one's is not kept either.
    DatosEmpleado d = Juan();
    d.Indefinido = 2;
    d.Rut = 11111111;
    d.FIngreso = Dia(2023, 1, 1);
    const int32_t a = Graba(d);
    d.Rut = 22222222;
    const int32_t b = Graba(d);
    Resumen(a, kMes, 2);
    Resumen(b, kMes, 2);
    RefuseWrites(DbSession.Db, "rechaza", "MovPersonal", "INSERT", "NEW.idEmpl=" + std::to_string(std::max(a, b)));
    Sink().Clear();
    EXPECT_FALSE(RegMovContratosMes(Payroll()));
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind(kNoRegistrado, 0), 0u) << Sink().Last();
    EXPECT_EQ(Cuenta("MovPersonal", "AnoMes=202405 AND idEmpl IN (" + std::to_string(a) + "," + std::to_string(b) + ")"),
              0);
    DropRefusal(DbSession.Db, "rechaza", "MovPersonal");
    EXPECT_TRUE(RegMovContratosMes(Payroll()));
    EXPECT_EQ(Cuenta("MovPersonal", "AnoMes=202405 AND TipoMov=7 AND idEmpl IN (" + std::to_string(a) + "," +
                                        std::to_string(b) + ")"),
              2);
}

}  // namespace
}  // namespace qsr::test
