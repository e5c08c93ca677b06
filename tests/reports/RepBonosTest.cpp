// The bonus listing: March 2024 of three employees and one on the private
// roll.
//   Araya (cost centre 1, union member): "Bono Producción" 50.000 in pesos;
//     "Comisión" 10 % of the base salary, not yet computed
//   Bravo (cost centre 2): "Ajuste" 1.000, an adjustment bonus; "Colación
//     Extra" 20.000, a bonus of a defined type
//   Castro (no salary row in March): "Bono Producción" 2,5 UF, not computed
//   Privado (private roll): "Bono Producción" 99.999
#include <gtest/gtest.h>

#include "db/DbSession.h"
#include "reports/FixtureReportes.h"
#include "reports/RepBonos.h"

namespace qsr::test {
namespace {

class RepBonosTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        cc1_ = CCosto("C1", "Ventas");
        cc2_ = CCosto("C2", "Planta");
        araya_ = Empleado({"ARAYA", "SOTO", "ANA", 11111111, false, false, 0, "", Dia(2021, 5, 1)});
        bravo_ = Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222});
        castro_ = Empleado({"CASTRO", "DÍAZ", "CARLA", 33333333});
        privado_ = Empleado({"PRIVADO", "PRIVADO", "PEDRO", 44444444, true});
        Sueldo(araya_, 202403, cc1_);
        Sueldo(bravo_, 202403, cc2_);
        Sueldo(privado_, 202403, cc1_);
        Bono(araya_, 202403, "Bono Producción", 1, 2, 50'000, 50'000);
        Bono(araya_, 202403, "Comisión", 1, 4, 0.1, 0);
        Bono(bravo_, 202403, "Ajuste", 1, 2, 1'000, 1'000, 1, 101);
        Bono(castro_, 202403, "Bono Producción", 3, 3, 2.5, 0);
        Bono(privado_, 202403, "Bono Producción", 1, 2, 99'999, 99'999);
        Exec("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc,"
             " bInverso) VALUES (" + E() + ", 'COL', 'Colación Extra', 2, 0, -1, 0, 2, 0)");
        Exec("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) VALUES (" + E() +
             ", " + std::to_string(bravo_) + ", 202403, " +
             std::to_string(static_cast<int32_t>(Num("SELECT Max(idTBono) as N FROM TiposBono"))) +
             ", 2, 20000, 20000)");
        Payroll().usuario.RolPrivado = false;
        IniGridBonos(grid);
    }

    int32_t Construye(int32_t orden, int32_t idEmpl = 0, int32_t idCCosto = -1, int32_t mes = 3) {
        SeleccionBonos s;
        s.ano = 2024;
        s.mes = mes;
        s.idEmpl = idEmpl;
        s.orden = orden;
        s.idCCosto = idCCosto;
        return LlenaBonos(Payroll(), DbSession.Db, s, grid);
    }
    // Cells 0, 4, 5 and 6 of a row: who, what, kind and amount.
    std::string Fila(int32_t r) const {
        return grid.TextMatrix(r, kBnEmpleado) + "|" + grid.TextMatrix(r, kBnDescrip) + "|" +
               grid.TextMatrix(r, kBnTipo) + "|" + grid.TextMatrix(r, kBnMonto);
    }

    int32_t cc1_ = 0, cc2_ = 0, araya_ = 0, bravo_ = 0, castro_ = 0, privado_ = 0;
    GridModel grid;
};

TEST_F(RepBonosTest, OrdenadoPorNombreConSubtotales) {
    EXPECT_EQ(Construye(kOrdenNombre), 8);
    EXPECT_EQ(Fila(1), "Araya Soto, Ana|Bono Producción| $ |50.000");
    EXPECT_EQ(Fila(2), "Araya Soto, Ana|Comisión|% SB|10,00");
    EXPECT_EQ(Fila(3), "Araya Soto, Ana|Sub Total| $ |no calculado");
    EXPECT_EQ(grid.TextMatrix(3, kBnRut), "11.111.111-1");
    EXPECT_EQ(grid.CellFormat(3, kBnMonto).backColor, grid.BackColorFixed());
    EXPECT_EQ(Fila(4), "Bravo Lagos, Bruno|Ajuste (ajuste)| $ |1.000");
    EXPECT_EQ(Fila(5), "Bravo Lagos, Bruno|Colación Extra| $ |20.000");
    EXPECT_EQ(Fila(6), "Bravo Lagos, Bruno|Sub Total| $ |21.000");
    EXPECT_EQ(Fila(7), "Castro Díaz, Carla|Bono Producción|U.F.|2,50");
    EXPECT_EQ(Fila(8), "Castro Díaz, Carla|Sub Total| $ |no calculado");
    EXPECT_EQ(Fila(9), "|Total| $ |no calculado");
    EXPECT_EQ(grid.TextMatrix(10, kBnDescrip), "");

    // The columns of a bonus line.
    const char* araya[] = {"Araya Soto, Ana", "11.111.111-1", "", "Si", "Bono Producción", " $ ", "50.000",
                           "Trib. e Imp.", "Si", "No", "No", "No"};
    for (int32_t c = 0; c < 12; ++c) EXPECT_EQ(grid.TextMatrix(1, c), araya[c]) << c;
    EXPECT_EQ(grid.TextMatrix(1, kBnIdEmpl), std::to_string(araya_));
    EXPECT_EQ(grid.TextMatrix(4, kBnSindic), "No");
    EXPECT_EQ(grid.TextMatrix(4, kBnProporc), "Si");           // 101 counts as 1
    EXPECT_EQ(grid.TextMatrix(5, kBnProporc), "Sin Vacac.");   // the defined type's
    EXPECT_EQ(grid.TextMatrix(5, kBnTipoBono), "No Trib. ni Imp.");
    EXPECT_EQ(grid.TextMatrix(5, kBnGratif), "Si");
    EXPECT_EQ(grid.TextMatrix(7, kBnTipoBono), "Trib. y no Imp.");
    EXPECT_EQ(grid.ColWidth(kBnMes), 0);

    // One employee: his subtotal and the total agree.
    EXPECT_EQ(Construye(kOrdenNombre, bravo_), 3);
    EXPECT_EQ(Fila(3), "Bravo Lagos, Bruno|Sub Total| $ |21.000");
    EXPECT_EQ(Fila(4), "|Total| $ |21.000");
    // No entry chosen in the employee list: nothing.
    EXPECT_EQ(Construye(kOrdenNombre, -1), 0);
    EXPECT_EQ(Fila(1), "|||");
}

TEST_F(RepBonosTest, OrdenadoPorBonoYSinOrden) {
    EXPECT_EQ(Construye(kOrdenBono), 9);
    EXPECT_EQ(Fila(1), "Bravo Lagos, Bruno|Ajuste (ajuste)| $ |1.000");
    EXPECT_EQ(Fila(2), "|Sub Total| $ |1.000");
    EXPECT_EQ(Fila(3), "Araya Soto, Ana|Bono Producción| $ |50.000");
    EXPECT_EQ(Fila(4), "Castro Díaz, Carla|Bono Producción|U.F.|2,50");
    EXPECT_EQ(Fila(5), "|Sub Total| $ |no calculado");
    EXPECT_EQ(grid.TextMatrix(5, kBnRut), "");
    EXPECT_EQ(Fila(6), "Bravo Lagos, Bruno|Colación Extra| $ |20.000");
    EXPECT_EQ(Fila(7), "|Sub Total| $ |20.000");
    EXPECT_EQ(Fila(8), "Araya Soto, Ana|Comisión|% SB|10,00");
    EXPECT_EQ(Fila(9), "|Sub Total| $ |no calculado");
    EXPECT_EQ(Fila(10), "|Total| $ |no calculado");

    // No ordering: by description, no subtotals, the pesos summed.
    EXPECT_EQ(Construye(kOrdenNinguno), 5);
    EXPECT_EQ(Fila(5), "Araya Soto, Ana|Comisión|% SB|10,00");
    EXPECT_EQ(Fila(6), "|Total| $ |71.000");
}

TEST_F(RepBonosTest, CentroDeCostoAnoYRolPrivado) {
    // The cost centre of the salary row of the bonus's month.
    EXPECT_EQ(Construye(kOrdenNinguno, 0, cc2_), 2);
    EXPECT_EQ(Fila(3), "|Total| $ |21.000");
    EXPECT_EQ(Construye(kOrdenNinguno, 0, -2), 1);
    EXPECT_EQ(Fila(1), "Castro Díaz, Carla|Bono Producción|U.F.|2,50");
    // A user limited to cost centre 1 sees only its bonuses under "(todos)".
    Payroll().usuario.CCostos = std::to_string(cc1_);
    EXPECT_EQ(Construye(kOrdenNinguno), 2);
    EXPECT_EQ(Fila(3), "|Total| $ |50.000");
    Payroll().usuario.CCostos.clear();

    // The whole year shows the month.
    EXPECT_EQ(Construye(kOrdenNinguno, 0, -1, 0), 5);
    EXPECT_EQ(grid.TextMatrix(0, kBnMes), "Mes");
    EXPECT_EQ(grid.ColWidth(kBnMes), 500);
    EXPECT_EQ(grid.TextMatrix(1, kBnMes), "3");

    // The private roll: left out of the listing and of the employee list
    // for a user without its right.
    EXPECT_EQ(Construye(kOrdenNinguno, privado_), 0);
    const auto nombres = [this] {
        std::string s;
        for (Consulta q(SqlEmpleadosBonos(Payroll(), 2024, -1)); !q.Eof(); q.MoveNext())
            s += q.Txt("Nombre") + ";";
        return s;
    };
    EXPECT_EQ(nombres().find("PRIVADO"), std::string::npos);
    Payroll().usuario.RolPrivado = true;
    EXPECT_NE(nombres().find("PRIVADO"), std::string::npos);
    EXPECT_EQ(Construye(kOrdenNinguno, privado_), 1);
    EXPECT_EQ(Fila(2), "|Total| $ |99.999");
}

}  // namespace
}  // namespace qsr::test
