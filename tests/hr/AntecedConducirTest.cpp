// The driving-records grid: the expiry period, the checks in their order,
// typed dates and the save for all employees or for one.
#include "hr/AntecedConducir.h"

#include <gtest/gtest.h>

#include "grid/GridRows.h"
#include "hr/FixtureRrHh.h"

namespace qsr::test {
namespace {

// Fixture with the driving-records grid prepared and a fixed "today" of 15/06/2024, which is
// passed to the load and check calls.
class AntecedConducirTest : public RrHhTest {
protected:
    void SetUp() override {
        RrHhTest::SetUp();
        PreparaGrillaAntecedConducir(g);
    }
    // Inserts a stored record directly: dates are Dia day numbers, and license code 6 shows as
    // "Clase B" in the grid.
    void Registro(int32_t idEmpl, int32_t clase, const std::string& muni, int32_t control, int32_t vencim) {
        Exec("INSERT INTO RH_AntecedConducir (IdEmpl, IdEmpresa, TipoLicencia, Municipalidad, FechaUltControl,"
             " FechaVencim, HojaVidaConducir, Restricciones) VALUES (" +
             std::to_string(idEmpl) + ", " + E() + ", " + std::to_string(clase) + ", '" + muni + "', " +
             std::to_string(control) + ", " + std::to_string(vencim) + ", 1, ' ')");
    }
    // A complete new row: class B, Temuco, controlled on control, expiring on vencim.
    int32_t Fila(int32_t idEmpl, const std::string& nombre, const std::string& control, const std::string& vencim) {
        const int32_t r = g.Rows();
        g.SetRows(r + 1);
        g.SetTextMatrix(r, kCondIdEmpl, std::to_string(idEmpl));
        g.SetTextMatrix(r, kCondNombre, nombre);
        g.SetTextMatrix(r, kCondLicencia, "Clase B");
        g.SetTextMatrix(r, kCondCodLicencia, "6");
        g.SetTextMatrix(r, kCondMunicipio, "Temuco");
        // Dates go through FechaCeldaConducir, which fills the shown date and also its hidden
        // day-number column.
        FechaCeldaConducir(g, r, kCondControl, control);
        FechaCeldaConducir(g, r, kCondVencim, vencim);
        GridRowDel(g, r, "U", kCondId, kCondEstado);
        return r;
    }
    GridModel g;
    const int32_t hoy = Dia(2024, 6, 15);
};

// The menu's period: expiries of the last three months, both ends included.
TEST_F(AntecedConducirTest, PeriodoDeVencimiento) {
    Registro(juan, 6, "Temuco", Dia(2023, 3, 15), Dia(2024, 3, 15));
    Registro(ana, 6, "Osorno", Dia(2023, 6, 16), Dia(2024, 6, 16));
    Registro(pedro, 7, "Temuco", Dia(2022, 1, 1), Dia(2024, 1, 1));
    Registro(carla, 8, "Valdivia", Dia(2023, 5, 1), Dia(2024, 5, 1));
    // Period from 15/03/2024 to hoy. Juan's expiry equals the start and is included, and Carla's
    // 01/05 lies inside; Ana's 16/06 is after hoy and Pedro's 01/01 is before the start.
    const CargaRrHh c = CargaAntecedConducir(Payroll(), g, 0, Dia(2024, 3, 15), hoy, "");
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.filas, 2);
    EXPECT_EQ(Columna(g, kCondNombre), "Diaz Fuentes, Carla|Perez Soto, Juan");
    EXPECT_EQ(Columna(g, kCondLicencia), "Clase D|Clase B");
    EXPECT_EQ(Columna(g, kCondVencim), "01/05/2024|15/03/2024");
    // A stored HojaVidaConducir of 1 shows as "Si".
    EXPECT_EQ(Columna(g, kCondHojaVida), "Si|Si");
    SinRolPrivado();
    // Without the private-roll right, Carla's record drops out and only Juan's remains.
    EXPECT_EQ(CargaAntecedConducir(Payroll(), g, 0, Dia(2024, 3, 15), hoy, "").filas, 1);
    // One employee: the record whatever its expiry.
    EXPECT_EQ(CargaAntecedConducir(Payroll(), g, pedro, 0, 0, "").filas, 1);
    // Pedro's record, outside the period above, loads when he is asked for by id with zero dates.
    EXPECT_EQ(Columna(g, kCondControl), "01/01/2022");
    // Municipalities offered: this company's only.
    const ItemsLista m = ItemsMunicipalidades(Payroll());
    // Four items: the three distinct stored municipalities (Temuco appears twice) in name order at
    // 1 to 3, plus the item at 0.
    ASSERT_EQ(m.items.size(), 4u);
    EXPECT_EQ(m.items[1].texto, "Osorno");
    EXPECT_EQ(m.items[3].texto, "Valdivia");
}

TEST_F(AntecedConducirTest, ChequeosEnOrden) {
    struct Caso {
        const char* que;
        int32_t col;
        const char* valor;  // typed into the column (dates through the date cell)
        int32_t colFalla;   // -1: passes
        const char* mensaje;
    };
    // Each case spoils the third row in one way. The first failing check in order is reported, and
    // "registro 2" counts only visible rows. The impossible date "31/02/2024" counts as missing.
    // The date-order failure points at the control column even though the expiry was the date
    // typed.
    const Caso casos[] = {
        {"sin clase", kCondLicencia, " ", kCondLicencia, "En el registro 2 falta ingresar el tipo de licencia."},
        {"sin municipio", kCondMunicipio, "", kCondMunicipio, "En el registro 2 falta ingresar la municipalidad."},
        {"sin control", kCondControl, "", kCondControl,
         "En el registro 2 falta ingresar la fecha del último control."},
        {"control ilegible", kCondControl, "31/02/2024", kCondControl,
         "En el registro 2 falta ingresar la fecha del último control."},
        {"sin vencimiento", kCondVencim, "", kCondVencim, "En el registro 2 falta ingresar la fecha de vencimiento."},
        {"control mañana", kCondControl, "16/06/2024", kCondControl,
         "En el registro 2 la fecha del último control es posterior a hoy."},
        {"vence antes del control", kCondVencim, "09/06/2024", kCondControl,
         "En el registro 2 la fecha del último control es posterior a la fecha de vencimiento."},
        {"control hoy, vence ese día", kCondVencim, "15/06/2024", -1, ""},
    };
    for (const Caso& c : casos) {
        g.SetRows(g.FixedRows());
        // A deleted row does not count; the first visible one is fine.
        const int32_t borrada = Fila(ana, "Vera Lagos, Ana", "01/01/2024", "01/01/2026");
        g.SetRowHeight(borrada, 0);
        Fila(juan, "Perez Soto, Juan", "10/06/2024", "10/06/2029");
        const int32_t r = Fila(pedro, "Munoz Rojas, Pedro", "15/06/2024", "15/06/2029");
        if (c.col == kCondControl || c.col == kCondVencim)
            FechaCeldaConducir(g, r, c.col, c.valor);
        else
            g.SetTextMatrix(r, c.col, c.valor);
        // This case also sets the control to 10/06/2024, still after the typed expiry of
        // 09/06/2024.
        if (std::string(c.que) == "vence antes del control") FechaCeldaConducir(g, r, kCondControl, "10/06/2024");
        const FallaRrHh f = ChequeaAntecedConducir(Payroll(), g, hoy);
        if (c.colFalla < 0) {
            EXPECT_FALSE(f.Hay()) << c.que << ": " << f.mensaje;
            continue;
        }
        ASSERT_TRUE(f.Hay()) << c.que;
        EXPECT_EQ(f.fila, r) << c.que;
        EXPECT_EQ(f.col, c.colFalla) << c.que;
        EXPECT_EQ(f.mensaje, c.mensaje) << c.que;
    }
}

// Blanking a typed date clears its day number too, so the stale date is
// never saved.
TEST_F(AntecedConducirTest, FechaBorradaLimpiaSuDia) {
    Registro(juan, 6, "Temuco", Dia(2024, 1, 10), Dia(2029, 1, 10));
    ASSERT_EQ(CargaAntecedConducir(Payroll(), g, juan, 0, 0, "").filas, 1);
    const int32_t r = g.FixedRows();
    EXPECT_EQ(g.TextMatrix(r, kCondDiaControl), std::to_string(Dia(2024, 1, 10)));
    // "5-2-24" is read as day 5, month 2, year 2024, shown as "05/02/2024", and the day number
    // follows it.
    FechaCeldaConducir(g, r, kCondControl, "5-2-24");
    EXPECT_EQ(g.TextMatrix(r, kCondControl), "05/02/2024");
    EXPECT_EQ(g.TextMatrix(r, kCondDiaControl), std::to_string(Dia(2024, 2, 5)));
    // Spaces alone count as blank and clear both cells.
    FechaCeldaConducir(g, r, kCondControl, "  ");
    EXPECT_EQ(g.TextMatrix(r, kCondControl), "");
    EXPECT_EQ(g.TextMatrix(r, kCondDiaControl), "");
    GridRowDel(g, r, "U", kCondId, kCondEstado);
    // The row is the only one, so it is "registro 1".
    EXPECT_EQ(ChequeaAntecedConducir(Payroll(), g, hoy).mensaje,
              "En el registro 1 falta ingresar la fecha del último control.");
}

TEST_F(AntecedConducirTest, UnEmpleadoInsertaUnRegistro) {
    ASSERT_EQ(CargaAntecedConducir(Payroll(), g, ana, 0, 0, "").filas, 0);
    const int32_t r = Fila(ana, "Vera Lagos, Ana", "01/03/2024", "01/03/2030");
    // A blank Si/No cell is saved as 0.
    g.SetTextMatrix(r, kCondHojaVida, " ");
    ASSERT_FALSE(ChequeaAntecedConducir(Payroll(), g, hoy).Hay());
    const ResultadoGrabacion res =
        GrabaPlan(Payroll(), PlanAntecedConducir(Payroll(), g, true, "  Debe usar lentes  "));
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AntecedConducir"), 1);
    EXPECT_EQ(Txt("SELECT Restricciones FROM RH_AntecedConducir"), "Debe usar lentes");
    EXPECT_EQ(Num("SELECT TipoLicencia as N FROM RH_AntecedConducir"), 6);
    EXPECT_EQ(Num("SELECT FechaUltControl as N FROM RH_AntecedConducir"), Dia(2024, 3, 1));
    EXPECT_EQ(Num("SELECT FechaVencim as N FROM RH_AntecedConducir"), Dia(2030, 3, 1));
    EXPECT_EQ(Num("SELECT HojaVidaConducir as N FROM RH_AntecedConducir"), 0);
    EXPECT_EQ(Num("SELECT idEmpl as N FROM RH_AntecedConducir"), ana);
}

// A new record for an employee whose stored one lies outside the period is
// refused before saving, not by the database.
TEST_F(AntecedConducirTest, RegistroOcultoPorElPeriodo) {
    Registro(juan, 6, "Temuco", Dia(2020, 1, 1), Dia(2021, 1, 1));
    // The period hides Juan's 2021 record, so the grid is empty, yet the check finds the stored
    // record and names Juan.
    ASSERT_EQ(CargaAntecedConducir(Payroll(), g, 0, Dia(2024, 3, 15), hoy, "").filas, 0);
    const int32_t r = Fila(juan, "Perez Soto, Juan", "01/03/2024", "01/03/2030");
    const FallaRrHh f = ChequeaAntecedConducir(Payroll(), g, hoy);
    ASSERT_TRUE(f.Hay());
    EXPECT_EQ(f.fila, r);
    EXPECT_NE(f.mensaje.find("Perez Soto, Juan"), std::string::npos) << f.mensaje;
}

TEST_F(AntecedConducirTest, ActualizaYBorra) {
    Registro(juan, 6, "Temuco", Dia(2024, 1, 10), Dia(2029, 1, 10));
    Registro(ana, 6, "Osorno", Dia(2024, 1, 10), Dia(2029, 1, 10));
    // The period runs from 0 up to 2030, so both records load.
    ASSERT_EQ(CargaAntecedConducir(Payroll(), g, 0, 0, Dia(2030, 1, 1), "").filas, 2);
    const int32_t fJuan = g.FixedRows() + 0;  // Perez before Vera
    const int32_t fAna = g.FixedRows() + 1;
    FechaCeldaConducir(g, fJuan, kCondVencim, "10/01/2031");
    // The hidden code is changed directly and saved as 10, whatever the shown class text says.
    g.SetTextMatrix(fJuan, kCondCodLicencia, "10");
    GridRowDel(g, fJuan, "U", kCondId, kCondEstado);
    GridRowDel(g, fAna, "D", kCondId, kCondEstado);
    ASSERT_FALSE(ChequeaAntecedConducir(Payroll(), g, hoy).Hay());
    // Ana's record is deleted and Juan's is updated with the new expiry and code, leaving one row.
    const ResultadoGrabacion res = GrabaPlan(Payroll(), PlanAntecedConducir(Payroll(), g, false, ""));
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AntecedConducir"), 1);
    EXPECT_EQ(Num("SELECT FechaVencim as N FROM RH_AntecedConducir"), Dia(2031, 1, 10));
    EXPECT_EQ(Num("SELECT TipoLicencia as N FROM RH_AntecedConducir"), 10);
}

}  // namespace
}  // namespace qsr::test
