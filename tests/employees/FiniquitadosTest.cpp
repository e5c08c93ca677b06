// The month's hired and terminated employees and the causes of an
// employee's terminations, without windows: who is listed with which
// filters and rights, the cause matched by the termination date, and the
// cause save that writes all its rows or none.
#include <gtest/gtest.h>

#include "employees/CausasFiniq.h"
#include "employees/EmpleadosFixture.h"
#include "employees/Finiquitados.h"
#include "employees/MovPersonal.h"
#include "grid/GridModel.h"

namespace qsr::test {
namespace {

class FiniquitadosTest : public EmpleadosTest {
protected:
    void SetUp() override {
        EmpleadosTest::SetUp();
        adm = CCosto("ADM");
        ope = CCosto("OPE");
        // Hired and terminated in May.
        ana = Alta(11111111, "Ana", "Araya", Dia(2024, 5, 6), Dia(2024, 5, 28), adm, 300000);
        // Terminated at the end of May, with its cause and stored severance.
        beto = Alta(22222222, "Beto", "Bravo", Dia(2020, 1, 2), Dia(2024, 5, 31), ope, 950000);
        // Hired in May, on the private roll.
        carla = Alta(33333333, "Carla", "Castro", Dia(2024, 5, 2), 0, adm, 1200000, true);
        // Terminated in May without a stored May payslip; terminated in April.
        Alta(44444444, "Dario", "Díaz", Dia(2021, 1, 4), Dia(2024, 5, 10), ope, -1);
        Alta(55555555, "Eva", "Espinoza", Dia(2021, 1, 4), Dia(2024, 4, 30), ope, 500000);
        CausaDe(beto, 19, 1500000);
        CausaDe(ana, 4, -1);
    }
    void TearDown() override {
        Payroll().usuario.RolPrivado = true;
        Payroll().usuario.CCostos.clear();
        EmpleadosTest::TearDown();
    }

    int32_t CCosto(const std::string& codigo) {
        Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (" + Emp() + ", '" + codigo + "', '" +
             codigo + "', -1)");
        return static_cast<int32_t>(Num("SELECT Max(idCCosto) as N FROM CCostos"));
    }
    // An employee and its May payslip (liquido -1: none).
    int32_t Alta(int32_t rut, const char* nombre, const char* paterno, int32_t ingreso, int32_t termino, int32_t cc,
                 double liquido, bool privado = false) {
        DatosEmpleado d = Juan();
        d.Rut = rut;
        d.Nombres = nombre;
        d.ApPaterno = paterno;
        d.FIngreso = ingreso;
        d.FTermino = termino;
        d.RolPrivado = privado;
        const int32_t id = Graba(d);
        if (termino > 0) RegMovPersonal(Payroll(), id, kMovRetiro, termino, termino);
        if (liquido >= 0)
            Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido, idCCosto) VALUES (" + Emp() + ", " +
                 std::to_string(kMes) + ", " + std::to_string(id) + ", " + std::to_string(liquido) + ", " +
                 std::to_string(cc) + ")");
        return id;
    }
    // The cause of the employee's termination movement (finiquito -1: none stored).
    void CausaDe(int32_t id, int32_t codigo, double finiquito) {
        Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes, Finiquito)"
             " SELECT idEmpresa, idEmpl, idMovPersonal, 0, " + std::to_string(codigo) + ", AnoMes, " +
             (finiquito < 0 ? std::string("NULL") : std::to_string(finiquito)) +
             " FROM MovPersonal WHERE TipoMov=2 And idEmpl=" + std::to_string(id));
    }
    std::vector<int32_t> Lista(bool contratados, bool finiquitados) {
        InitGridFiniquitados(g);
        const int32_t n = LlenaFiniquitados(Payroll(), DbSession.Db, kMes, contratados, finiquitados, g);
        std::vector<int32_t> ids;
        for (int32_t r = 1; r < g.Rows(); ++r) ids.push_back(std::stoi(g.TextMatrix(r, kFdId)));
        EXPECT_EQ(n, static_cast<int32_t>(ids.size()));
        return ids;
    }
    int32_t Fila(int32_t id) const {
        for (int32_t r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, kFdId) == std::to_string(id)) return r;
        return -1;
    }

    GridModel g;
    int32_t adm = 0, ope = 0, ana = 0, beto = 0, carla = 0;
};

TEST_F(FiniquitadosTest, WhoIsListedAndWithWhat) {
    // Terminated in May with a May payslip; by name.
    EXPECT_EQ(Lista(false, true), (std::vector<int32_t>{ana, beto}));
    const int32_t b = Fila(beto);
    EXPECT_EQ(g.TextMatrix(b, kFdRut), "22.222.222-2");
    EXPECT_EQ(g.TextMatrix(b, kFdTermino), "31 may 2024");
    EXPECT_EQ(g.TextMatrix(b, kFdLiquido), "950.000");
    EXPECT_EQ(g.TextMatrix(b, kFdCausal), "Art. 161 Inciso Segundo: Desahucio Escrito del Empleador");
    EXPECT_EQ(g.TextMatrix(b, kFdFiniquito), "1.500.000");
    // A cause without a stored severance: the cause alone.
    EXPECT_EQ(g.TextMatrix(Fila(ana), kFdCausal), "Art. 159 N° 2: Renuncia del trabajador.");
    EXPECT_EQ(g.TextMatrix(Fila(ana), kFdFiniquito), "");

    // Hired: no cause columns, even for Ana who also left.
    EXPECT_EQ(Lista(true, false), (std::vector<int32_t>{ana, carla}));
    EXPECT_EQ(g.TextMatrix(Fila(ana), kFdCausal), "");
    // Both: Ana once.
    EXPECT_EQ(Lista(true, true), (std::vector<int32_t>{ana, beto, carla}));

    // A movement ending on another day than the termination date: no cause.
    Exec("UPDATE MovPersonal SET Hasta=Hasta-1 WHERE TipoMov=2 And idEmpl=" + std::to_string(beto));
    Lista(false, true);
    EXPECT_EQ(g.TextMatrix(Fila(beto), kFdCausal), "");
    EXPECT_EQ(g.TextMatrix(Fila(beto), kFdFiniquito), "");
}

TEST_F(FiniquitadosTest, PrivateRollAndCostCentresOfTheUser) {
    Payroll().usuario.RolPrivado = false;
    EXPECT_EQ(Lista(true, true), (std::vector<int32_t>{ana, beto}));
    Payroll().usuario.RolPrivado = true;
    // Limited to a cost centre; the list is rebuilt from its numbers.
    Payroll().usuario.CCostos = std::to_string(ope) + ",9) OR (1=1";
    EXPECT_EQ(Lista(true, true), (std::vector<int32_t>{beto}));
    Payroll().usuario.CCostos = std::to_string(adm);
    EXPECT_EQ(Lista(true, true), (std::vector<int32_t>{ana, carla}));
}

class CausasFiniqTest : public EmpleadosTest {
protected:
    void SetUp() override {
        EmpleadosTest::SetUp();
        DatosEmpleado d = Juan();
        d.FTermino = Dia(2024, 5, 31);
        id = Graba(d);
        RegMovPersonal(Payroll(), id, kMovRetiro, d.FTermino, d.FTermino);
        // A second termination movement of the same employee.
        Exec("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (" + Emp() + ", " +
             std::to_string(id) + ", 202204, 2, " + std::to_string(Dia(2022, 4, 30)) + ", " +
             std::to_string(Dia(2022, 4, 30)) + ")");
        fechas = FechasTermino(Payroll(), id, Dia(2020, 3, 2));
    }
    int32_t id = 0;
    std::vector<FechaTermino> fechas;
};

TEST_F(CausasFiniqTest, AllRowsOrNone) {
    ASSERT_EQ(fechas.size(), 2u);
    EXPECT_EQ(fechas[0].hasta, Dia(2024, 5, 31));
    const int32_t mayo = fechas[0].idMovPersonal;
    const int32_t abril = fechas[1].idMovPersonal;
    ASSERT_TRUE(GrabaCausas(Payroll(), DbSession.Db, id, kMes, {{"I", 0, mayo, Dia(2024, 5, 1), 18}}));
    std::vector<CausaTermino> c = LeeCausas(Payroll(), id);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].articulo, "Art. 161 Inciso Primero");
    EXPECT_EQ(c[0].fAvisoEscr, Dia(2024, 5, 1));

    // A second cause for May's movement is refused: April's new row and the
    // change of May's notice go with it.
    Sink().Clear();
    EXPECT_FALSE(GrabaCausas(Payroll(), DbSession.Db, id, kMes,
                             {{"U", c[0].idCausa, mayo, 0, 18}, {"I", 0, abril, 0, 4}, {"I", 0, mayo, 0, 19}}));
    // One box, the save's, with the cause: none of the database's before it.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().shown[0].text;
    EXPECT_EQ(Sink().Last().rfind("No se pudieron grabar las causales de término; no se guardó ningún cambio.\r\n\r\n", 0),
              0u)
        << Sink().Last();
    EXPECT_EQ(Sink().Last().find("INSERT"), std::string::npos) << Sink().Last();
    c = LeeCausas(Payroll(), id);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].fAvisoEscr, Dia(2024, 5, 1));
    EXPECT_EQ(Cuenta("CausaFiniq", "idEmpl=" + std::to_string(id)), 1);
}

}  // namespace
}  // namespace qsr::test
