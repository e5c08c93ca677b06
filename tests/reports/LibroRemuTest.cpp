// The payroll book builder on the fixture company of FixtureReportes.h.
//
// March 2024, worked by hand from the stored results (standard employee:
// 1.000.000 taxable, 110.000 pension, 70.000 health, 6.000 unemployment
// insurance, 10.000 tax, 804.000 net):
//   taxable (Total Imponible) = 7 x 1.000.000 + Bravo 1.050.000 - 50.000
//     (class 3) + 30.000 (class 4) + Espinoza 1.150.000          = 9.180.000
//   pension (regime 0)        = 6 x 110.000 + 113.300 + 126.500  =   899.800
//     (Díaz, old regime, 120.000 goes to "Régimen Antiguo")
//   tax                       = 7 x 10.000 + 12.000 + 20.000     =   102.000
//   net pay                   = 804.000 x 3 + 976.420 + 794.000 + 916.100
//                               + 554.000 + 774.000 x 2          = 7.200.520
#include <gtest/gtest.h>

#include <set>

#include "db/DbSession.h"
#include "reports/FixtureReportes.h"
#include "reports/LibroRemu.h"

namespace qsr::test {
namespace {

class LibroRemuTest : public LibroFixture {
protected:
    ResultadoLibro Construye(const SeleccionLibro& sel) {
        IniGridLibro(grid, tot, sel.modoAnual, tit);
        return LlenaLibro(Payroll(), DbSession.Db, sel, grid, tot);
    }
    static SeleccionLibro Marzo() {
        SeleccionLibro s;
        s.ano = 2024;
        s.mes = 3;
        return s;
    }
    static SeleccionLibro Anual(bool agrupar, bool reliq) {
        SeleccionLibro s;
        s.modoAnual = true;
        s.ano = 2024;
        s.agrupar = agrupar;
        s.reliq = reliq;
        return s;
    }
    // The first data row whose name starts with the text; -1 when none.
    int32_t Fila(const std::string& nombre, int32_t desde = 2) const {
        for (int32_t r = desde; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, kLbNombre).rfind(nombre, 0) == 0) return r;
        return -1;
    }
    std::string Celda(const std::string& nombre, int32_t col) const {
        const int32_t r = Fila(nombre);
        return r < 0 ? "<sin fila>" : grid.TextMatrix(r, col);
    }
    std::string Tot(int32_t col) const { return tot.TextMatrix(0, col); }

    GridModel grid;
    GridModel tot;
    TitLibro tit;
};

TEST_F(LibroRemuTest, LibroMensualConLasCifrasTrabajadasAMano) {
    const ResultadoLibro r = Construye(Marzo());
    EXPECT_EQ(r.nEmpl, 9);
    EXPECT_EQ(r.mesLibro, 3);
    EXPECT_EQ(r.anoLibro, 2024);
    // Jara's salary row has no month result: warned and left out.
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown.front().text,
              "Falta calcular 1 liquidaciones de sueldos para el mes y centro de costo seleccionado.\r\n"
              "Estos empleados no se incluyen en el listado.");
    EXPECT_EQ(Fila("Jara"), -1);
    EXPECT_EQ(Fila("Krause"), -1);  // private roll, not seen by this user
    EXPECT_EQ(Fila("León"), -1);    // kept out of the book

    const char* orden[] = {"Araya Soto, Ana",     "Bravo Lagos, Bruno",      "Castro Díaz, Carla",
                           "Díaz Fuentes, Diego", "Espinoza Gómez, Elena",  "Fuentes Herrera, Felipe",
                           "Gómez Ibáñez, Gloria", "Herrera Jara, Hugo",     "Ibáñez Kast, Irene"};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(grid.TextMatrix(2 + i, kLbNombre), orden[i]);
    EXPECT_EQ(grid.TextMatrix(2, kLbRut), "11.111.111-1");
    EXPECT_EQ(grid.TextMatrix(2, kLbCCosto), "ADM");

    EXPECT_EQ(Tot(kLbNombre), "Totales");
    EXPECT_EQ(Tot(kLbRut), "9 ");
    EXPECT_EQ(Tot(kLbTotImpon), "9.180.000");
    EXPECT_EQ(Tot(kLbCotPrev), "899.800");
    EXPECT_EQ(Tot(kLbImpto), "102.000");
    EXPECT_EQ(Tot(kLbLiquido), "7.200.520");
    EXPECT_EQ(Tot(kLbRegAntiguo), "120.000");
    EXPECT_EQ(Tot(kLbTotDesc), "2.149.480");
    EXPECT_EQ(Tot(kLbBaseImpto), "");

    // Bravo: the mixed bonus classes move 50.000 out of and 30.000 into the
    // contributory columns.
    EXPECT_EQ(Celda("Bravo", kLbOtrosImpon), "30.000");
    EXPECT_EQ(Celda("Bravo", kLbTotImpon), "1.030.000");
    EXPECT_EQ(Celda("Bravo", kLbOtrosNoImp), "80.000");
    EXPECT_EQ(Celda("Bravo", kLbTotNoImp), "180.000");
    EXPECT_EQ(Celda("Bravo", kLbTotHaberes), "1.180.000");
    // Díaz, old regime: his pension is in "Régimen Antiguo" only.
    EXPECT_EQ(Celda("Díaz", kLbCotPrev), "");
    EXPECT_EQ(Celda("Díaz", kLbRegAntiguo), "120.000");
    EXPECT_EQ(Celda("Espinoza", kLbHorasExtra), "50.000");
    EXPECT_EQ(Celda("Espinoza", kLbOtrosImpon), "");
    // Ibáñez: 30.000 deducted that no listed column explains.
    EXPECT_EQ(Celda("Ibáñez", kLbOtrosDesc), "30.000");
    EXPECT_EQ(Celda("Ibáñez", kLbTotDesc), "226.000");
    // Gómez's result was stored without days worked: counted for the month.
    EXPECT_EQ(Celda("Gómez", kLbDiasTrab), "30");
    EXPECT_EQ(Celda("Gómez", kLbDiasLiq), "30");
    EXPECT_EQ(Celda("Araya", kLbDiasTrab), "30");

    // Column 3 shows the cost centres of "(todos)"; the month column stays hidden.
    EXPECT_EQ(grid.ColWidth(kLbCCosto), 900);
    EXPECT_EQ(grid.TextMatrix(1, kLbCCosto), "C. Costo");
    EXPECT_EQ(tot.ColWidth(kLbCCosto), 900);
    EXPECT_EQ(grid.ColWidth(kLbMes), 0);

    // A user with the private-roll right sees Krause.
    Payroll().usuario.RolPrivado = true;
    EXPECT_EQ(Construye(Marzo()).nEmpl, 10);
    EXPECT_NE(Fila("Krause"), -1);
}

TEST_F(LibroRemuTest, OrdenadoPorCentroDeCostoConEncabezadosYSubtotales) {
    SeleccionLibro s = Marzo();
    s.ordCC = true;
    Construye(s);
    EXPECT_EQ(grid.TextMatrix(2, kLbNombre), "C. Costo: Administración");
    EXPECT_EQ(grid.TextMatrix(2, kLbFmt), "B");
    EXPECT_EQ(grid.TextMatrix(2, kLbRut), "");
    EXPECT_EQ(grid.TextMatrix(3, kLbNombre), "Araya Soto, Ana");
    EXPECT_EQ(grid.TextMatrix(6, kLbNombre), "Herrera Jara, Hugo");
    EXPECT_EQ(grid.TextMatrix(7, kLbNombre), "== Total CC: Administración");
    EXPECT_EQ(grid.TextMatrix(7, kLbRut), "4");
    EXPECT_EQ(grid.TextMatrix(7, kLbTotImpon), "4.000.000");
    EXPECT_EQ(grid.TextMatrix(7, kLbHorasExtra), "0");
    EXPECT_EQ(grid.TextMatrix(7, kLbLiquido), "2.936.000");
    EXPECT_EQ(grid.TextMatrix(7, kLbBaseImpto), "");
    EXPECT_EQ(grid.CellFormat(7, kLbSueldoBase).backColor, grid.BackColorFixed());
    EXPECT_EQ(grid.TextMatrix(8, kLbNombre), "C. Costo: Operaciones");
    EXPECT_EQ(grid.TextMatrix(14, kLbNombre), "== Total CC. Operaciones");
    EXPECT_EQ(grid.TextMatrix(14, kLbRut), "5");
    EXPECT_EQ(grid.TextMatrix(14, kLbLiquido), "4.264.520");
    EXPECT_EQ(grid.Rows(), 15);
    EXPECT_EQ(Tot(kLbLiquido), "7.200.520");

    // One cost centre: ordered alike, no headings nor subtotals, no column 3.
    s.idCCosto = adm_;
    EXPECT_EQ(Construye(s).nEmpl, 4);
    EXPECT_EQ(grid.TextMatrix(2, kLbNombre), "Araya Soto, Ana");
    EXPECT_EQ(grid.TextMatrix(6, kLbNombre), "");
    EXPECT_EQ(grid.ColWidth(kLbCCosto), 0);
    EXPECT_EQ(Tot(kLbLiquido), "2.936.000");
}

TEST_F(LibroRemuTest, ResumenAnualAgrupadoTomaLasReliquidacionesMesAMes) {
    // Araya's January stored without days worked: counted for that month.
    Exec("UPDATE Resumen SET DiasTrabLib=NULL WHERE AnoMes=202401 AND idEmpl=" + std::to_string(araya_));
    // A January without base salary for Fuentes, who is still employed.
    ResumenPrueba cero;
    cero.base = 0;
    cero.idCCosto = adm_;
    Resumen(fuentes_, kEnero, cero);

    ResultadoLibro r = Construye(Anual(true, true));
    EXPECT_EQ(r.mesLibro, -1);
    EXPECT_EQ(grid.TextMatrix(0, kLbMes), "Mes");
    EXPECT_EQ(grid.ColWidth(kLbMes), 500);
    EXPECT_EQ(grid.ColAlignment(kLbMes), kAlignRightCenter);
    // Espinoza changed cost centre in March: one line for each.
    EXPECT_EQ(r.nEmpl, 10);
    EXPECT_EQ(Celda("Araya", kLbMes), "3");
    EXPECT_EQ(Celda("Araya", kLbDiasTrab), "90");
    EXPECT_EQ(Celda("Araya", kLbTotImpon), "3.000.000");
    // Castro: January and March as stored, February as re-liquidated.
    EXPECT_EQ(Celda("Castro", kLbMes), "3");
    EXPECT_EQ(Celda("Castro", kLbTotImpon), "3.100.000");
    EXPECT_EQ(Celda("Castro", kLbCotPrev), "341.000");
    EXPECT_EQ(Celda("Castro", kLbSalud), "217.000");
    EXPECT_EQ(Celda("Castro", kLbImpto), "35.000");
    EXPECT_EQ(Celda("Castro", kLbSegCes), "18.600");
    EXPECT_EQ(Celda("Castro", kLbBaseImpto), "2.523.400");
    // Fuentes's January (no base salary) still counts in his grouped line.
    EXPECT_EQ(Celda("Fuentes", kLbMes), "2");
    const int32_t e1 = Fila("Espinoza");
    ASSERT_GT(e1, 0);
    EXPECT_EQ(grid.TextMatrix(e1, kLbMes), "1");
    const int32_t e2 = Fila("Espinoza", e1 + 1);
    ASSERT_GT(e2, 0);
    EXPECT_EQ(grid.TextMatrix(e2, kLbMes), "1");
    EXPECT_NE(grid.TextMatrix(e1, kLbCCosto), grid.TextMatrix(e2, kLbCCosto));
    EXPECT_EQ(Celda("Bravo", kLbTotImpon), "1.030.000");
    EXPECT_EQ(Celda("Gómez", kLbDiasTrab), "30");

    // Without re-liquidations Castro's year is the stored one.
    Construye(Anual(true, false));
    EXPECT_EQ(Celda("Castro", kLbTotImpon), "3.000.000");
    EXPECT_EQ(Celda("Castro", kLbCotPrev), "330.000");

    // Not grouped: one line per month, named; Fuentes's month without base
    // salary left out.
    r = Construye(Anual(false, true));
    const int32_t a = Fila("Araya");
    EXPECT_EQ(grid.TextMatrix(a, kLbMes), "Ene");
    EXPECT_EQ(grid.TextMatrix(a + 1, kLbMes), "Feb");
    EXPECT_EQ(grid.TextMatrix(a + 2, kLbMes), "Mar");
    EXPECT_EQ(grid.ColAlignment(kLbMes), kAlignCenterCenter);
    const int32_t c = Fila("Castro");
    EXPECT_EQ(grid.TextMatrix(c + 1, kLbTotImpon), "1.100.000");
    EXPECT_EQ(grid.TextMatrix(c + 2, kLbTotImpon), "1.000.000");
    const int32_t f = Fila("Fuentes");
    EXPECT_EQ(grid.TextMatrix(f, kLbMes), "Mar");
    EXPECT_EQ(Fila("Fuentes", f + 1), -1);
    EXPECT_EQ(r.nEmpl, 14);
}

TEST_F(LibroRemuTest, MesSinResultados) {
    SeleccionLibro s = Marzo();
    s.mes = 4;
    const ResultadoLibro r = Construye(s);
    EXPECT_EQ(r.nEmpl, 0);
    EXPECT_EQ(Sink().Last(),
              "No se han emitido las remuneraciones para el filtro seleccionado.\r\n"
              "Emita las remuneraciones e intente nuevamente.");
    EXPECT_EQ(Tot(kLbNombre), "Totales");
    EXPECT_EQ(Tot(kLbRut), "0 ");
    EXPECT_EQ(Tot(kLbSueldoBase), "0");
    EXPECT_EQ(Tot(kLbBaseImpto), "");
    EXPECT_EQ(grid.TextMatrix(2, kLbNombre), "");
    EXPECT_EQ(grid.ColWidth(kLbCCosto), 0);
}

TEST_F(LibroRemuTest, CadaMesUnaVezYTotalesDeSesentaYCuatroBits) {
    // Two Law 21.227 movements in Araya's March: her month counts once, and
    // its suspension moves her contributions to the employer's column.
    for (int32_t tipo : {13, 15})
        Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov) VALUES (" + E() + ", " +
             std::to_string(araya_) + ", 202403, " + std::to_string(tipo) + ")");
    Exec("UPDATE Resumen SET CotAfp21227=5000, CotSalud21227=3000 WHERE idEmpl=" + std::to_string(araya_) +
         " AND AnoMes=202403");
    EXPECT_EQ(Construye(Marzo()).nEmpl, 9);
    EXPECT_EQ(Celda("Araya", kLbCotPrev), "115.000");
    EXPECT_EQ(Celda("Araya", kLbSalud), "73.000");
    EXPECT_EQ(Celda("Araya", kLbOtrosDesc), "");
    EXPECT_EQ(Celda("Araya", kLbTotDesc), "196.000");
    EXPECT_EQ(Celda("Araya", kLbAporteEmpr), "56.000");
    EXPECT_EQ(Fila("Araya", Fila("Araya") + 1), -1);

    // Totals beyond 32 bits.
    ResumenPrueba grande;
    grande.tributable = 1'500'000'000;
    grande.liquido = 1'200'000'000;
    for (int32_t id : {araya_, castro_}) Resumen(id, 202405, grande);
    SeleccionLibro s = Marzo();
    s.mes = 5;
    Construye(s);
    EXPECT_EQ(Tot(kLbTotImpon), "3.000.000.000");
    EXPECT_EQ(Tot(kLbLiquido), "2.400.000.000");
}

TEST_F(LibroRemuTest, ElLibroTieneTodasSusLineasSinLimiteDeCeldas) {
    // More lines than a grid of 300.000 cells could hold (8.108 lines of 37
    // columns): the book is not limited by a cell count.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8200)"
         " INSERT INTO Empleados (idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, FTermino, RolPrivado,"
         " NoLibroRemu) SELECT " + E() + ", (20000000 + i) || '-0', ' ', 'X', 'ZETA', 'ZETA', 0, 0, 0 FROM n");
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotTribut, Liquido, DiasTrabLib) SELECT " + E() +
         ", idEmpl, 202406, 500000, 500000, 450000, 30 FROM Empleados WHERE ApPaterno='ZETA'");
    SeleccionLibro s = Marzo();
    s.mes = 6;
    EXPECT_EQ(Construye(s).nEmpl, 8200);
    EXPECT_GE(grid.Rows(), 8202);
    EXPECT_EQ(grid.TextMatrix(8201, kLbSueldoBase), "500.000");
    EXPECT_EQ(Tot(kLbSueldoBase), "4.100.000.000");
    EXPECT_EQ(Tot(kLbRut), "8.200 ");
}

TEST_F(LibroRemuTest, UnTerminadoAntesDelMesSoloConSueldoBase) {
    Exec("UPDATE Empleados SET FTermino=" + std::to_string(Dia(2024, 2, 20)) + " WHERE idEmpl IN (" +
         std::to_string(araya_) + ", " + std::to_string(castro_) + ")");
    Exec("UPDATE Resumen SET SueldoBase=0 WHERE AnoMes=202403 AND idEmpl=" + std::to_string(araya_));
    EXPECT_EQ(Construye(Marzo()).nEmpl, 8);
    EXPECT_EQ(Fila("Araya"), -1);
    EXPECT_NE(Fila("Castro"), -1);
}

TEST_F(LibroRemuTest, BonosMixtosEnUnaConsultaYResumenDelLibro) {
    const auto bonos = SumBonosImpon(Payroll(), DbSession.Db, 202401, 202412);
    ASSERT_EQ(bonos.size(), 1u);
    const BonosImpon& b = bonos.at({bravo_, 202403});
    EXPECT_EQ(b.clase3, 50'000);
    EXPECT_EQ(b.clase4, 30'000);
    EXPECT_TRUE(SumBonosImpon(Payroll(), DbSession.Db, 202402, 0).empty());

    Construye(Marzo());
    const auto filas = TablaResumenLibro(tit, tot, 9);
    ASSERT_EQ(filas.size(), 30u);  // the count and columns 7 to 35
    EXPECT_EQ(filas[0].concepto, "Número de empleados");
    EXPECT_EQ(filas[0].valor, "9");
    EXPECT_EQ(filas[1].concepto, " Sueldo Base");
    EXPECT_EQ(filas[1].valor, "9.000.000");
    EXPECT_EQ(filas[6].concepto, "Total Imponible");
    EXPECT_EQ(filas[6].valor, "9.180.000");
    EXPECT_EQ(filas[29].concepto, "Base Impuesto");
    EXPECT_EQ(filas[29].valor, "");
}

TEST(OpcionesLibroTest, TablaDeOpcionesYSusValores) {
    std::set<int16_t> ids;
    for (const OpcionLibro& o : OpcionesLibro()) {
        EXPECT_TRUE(ids.insert(o.id).second) << o.id;
        // The value of a fresh company is the key's default.
        if (*o.clave) {
            EXPECT_EQ(ValorOpcionLibro(OpcVerRecord{}, o.id, false), std::stoi(o.defecto)) << o.clave;
        }
    }
    EXPECT_EQ(ids.size(), 25u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 25);
    OpcVerRecord o;
    SetValorOpcionLibro(o, kOpcOrdCC, 5);
    EXPECT_TRUE(o.OrdCC);
    EXPECT_EQ(ValorOpcionLibro(o, kOpcOrdCC, false), 1);
    SetValorOpcionLibro(o, 18, 1);
    EXPECT_EQ(o.VerCargo, 1);
    EXPECT_EQ(ValorOpcionLibro(o, kOpcFecha, true), 1);
    EXPECT_EQ(BuscaOpcionLibro(18)->columna, kLbCargo);
    EXPECT_EQ(BuscaOpcionLibro(99), nullptr);
    EXPECT_EQ(SeccionOpcLibro(76543210), "Opt-LR-76543210");
}

}  // namespace
}  // namespace qsr::test
