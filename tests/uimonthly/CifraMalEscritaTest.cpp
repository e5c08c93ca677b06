// A figure typed wrong in a cell of the monthly grids ("8500,,7", "12-3",
// "-") is refused with "El valor ingresado no es un número válido.": the
// stored value stays in the cell and the row is not marked, where the
// lenient reading used to store 0 or the text's leading digits.  Each
// column is typed with characters its key filter lets through.
#include <functional>
#include <memory>

#include "common/Fechas.h"
#include "monthly/AhorrosFixture.h"
#include "monthly/EntradaMesFixture.h"
#include "monthly/HorasDomingo.h"
#include "monthly/IsapreEmp.h"
#include "monthly/MovPersonalMes.h"
#include "support/qtmain/CifraMalEscrita.h"
#include "ui/monthly/FrmAnticipo.h"
#include "ui/monthly/FrmBonos.h"
#include "ui/monthly/FrmBonosCentr.h"
#include "ui/monthly/FrmCargasRetroactivas.h"
#include "ui/monthly/FrmCredCajaComp.h"
#include "ui/monthly/FrmDescuentos.h"
#include "ui/monthly/FrmDiasLibres.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmMovPersonal.h"
#include "ui/monthly/FrmPorcAPVC.h"
#include "ui/monthly/FrmPorcAPVI.h"
#include "ui/monthly/FrmPorcAfilVoluntario.h"
#include "ui/monthly/FrmPorcCuenta2.h"
#include "ui/monthly/FrmPrestamo.h"

namespace qsr::test {
namespace {

// Every window of the monthly entry frame with one stored row of Juan's in
// April 2024, each figure column at a value other than 0.
class CifraEntradaMensualTest : public AhorrosTest {
protected:
    // Stores, for Juan in April, one row behind each window in the cases below, each figure column
    // at a value other than 0, so a cell that keeps the stored figure can be told from a text read
    // as 0.
    void SetUp() override {
        AhorrosTest::SetUp();
        // Holds the first three values each INSERT below begins with: company, employee and month.
        const std::string e = Emp() + ", " + std::to_string(juan) + ", " + std::to_string(kAbril);
        Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Dia, Monto) VALUES (" + e +
             ", 'Quincena', 15, 20000)");
        // A loan of 120.000 in 6 instalments, the current one 2: the figures the three Préstamos
        // cases expect to stay.
        Exec("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, NCuotas, CuotaActual) "
             "VALUES (" + e + ", 'Crédito', 120000, 2, 6, 2)");
        Descuento(juan, kAbril, "Seguro", 5000);
        CredCaja(juan, kAbril, IdCaja("01"), 6, 2, 25000);
        Exec("INSERT INTO CargasRetroactivas (IdEmpresa, IdEmpl, AnoMes, Descrip, NumCargas, Monto) VALUES (" + e +
             ", 'Marzo', 2, 26000)");
        // A leave from day 8 of 5 days, 4 working days and 2 hours; the three Días cases check the
        // last three of these.
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano, "
             "IdMovPersonal) VALUES (" + e + ", 8, 5, 4, 2, 1, 2024, 0)");
        Movimiento(juan, kAbril, kMovSuspAutoridad, FechaYMD(2024, 4, 1), FechaYMD(2024, 4, 30));
        // With no WHERE, every MovPersonal row gets a plan of 1,5 UF, the figure the Movimientos
        // case expects on row 2.
        Exec("UPDATE MovPersonal SET PlanUF21227=1.5");
        Bono(juan, kAbril, "Producción", 30000);
        BonoAdm(juan, kAbril, TipoBono("PROD", "Producción"), 40000);
        Apvi(juan, kAbril, PrimerApv(), kTipoPesos, 50000, 2, "C-1", kTipoPesos, 10000);
        Apvc(juan, kAbril, PrimerApv(), kTipoPesos, 1000, 2000);
        Cuenta2(juan, kAbril, idAfp, kTipoPesos, 15000);
        // The voluntary affiliate's data sit on the employee row; the month's capital of 5.000 and
        // savings of 3.000 go in AfiliadoVoluntario.
        Exec("UPDATE Empleados SET RutAfVol='5555555', NombresAfVol='María', ApPaternoAfVol='Lagos', "
             "AfVolActivo=1 WHERE idEmpl=" + std::to_string(juan));
        Exec("INSERT INTO AfiliadoVoluntario (IdEmpresa, IdEmpl, AnoMes, IdAFP, TipoAfVol, ValorCapVol, "
             "ValorAhorroVol, UltimaCotizacion) VALUES (" + e + ", " + std::to_string(idAfp) + ", 2, 5000, 3000, 0)");
        // Clears the messages from the setup, so the check sees only those the typed text causes.
        Sink().Clear();
    }
};

// Gives each case its own factory for window F on month 4 of 2024, built with nullptr and 0 as its
// first arguments, so no case shares a window with another.
template <class F>
std::function<std::unique_ptr<FrmEntradaMensual>()> Abril() {
    return [] { return std::make_unique<F>(nullptr, 0, 4, 2024); };
}

// Covers one or more figure columns per window; each text passes the column's key filter yet is no
// valid number.
TEST_F(CifraEntradaMensualTest, UnaCifraMalEscritaSeRechazaSinMarcarLaFila) {
    // FrmMovPersonal is opened by a date inside April rather than by month and year; its case uses
    // row 2, not 1.
    const auto movimientos = [] { return std::make_unique<FrmMovPersonal>(nullptr, 0, FechaYMD(2024, 4, 15)); };
    // valor is the stored figure the cell must still show after the refusal; colEstado is the
    // column whose mark must stay blank.
    const struct {
        const char* ventana;
        std::function<std::unique_ptr<FrmEntradaMensual>()> abre;
        int32_t fila, col;
        const char* escrito;
        double valor;
        int32_t colEstado;
    } casos[] = {
        {"Anticipos", Abril<FrmAnticipo>(), 1, FrmAnticipo::kColMonto, "20,,5", 20000, FrmAnticipo::kColEstado},
        {"Préstamos", Abril<FrmPrestamo>(), 1, FrmPrestamo::kColMonto, "12-3", 120000, FrmPrestamo::kColEstado},
        {"Préstamos", Abril<FrmPrestamo>(), 1, FrmPrestamo::kColCuota, "1-2", 2, FrmPrestamo::kColEstado},
        {"Préstamos", Abril<FrmPrestamo>(), 1, FrmPrestamo::kColNCuotas, "-", 6, FrmPrestamo::kColEstado},
        {"Descuentos", Abril<FrmDescuentos>(), 1, FrmDescuentos::kColMonto, "8500,,7", 5000,
         FrmDescuentos::kColEstado},
        {"Caja", Abril<FrmCredCajaComp>(), 1, FrmCredCajaComp::kColValor, "25,,0", 25000, FrmCredCajaComp::kColEstado},
        {"Cargas", Abril<FrmCargasRetroactivas>(), 1, FrmCargasRetroactivas::kColCargas, "2a", 2,
         FrmCargasRetroactivas::kColEstado},
        {"Cargas", Abril<FrmCargasRetroactivas>(), 1, FrmCargasRetroactivas::kColMonto, "26000-", 26000,
         FrmCargasRetroactivas::kColEstado},
        {"Días", Abril<FrmDiasLibres>(), 1, FrmDiasLibres::kColDias, "5,,5", 5, FrmDiasLibres::kColEstado},
        {"Días", Abril<FrmDiasLibres>(), 1, FrmDiasLibres::kColHabiles, "-", 4, FrmDiasLibres::kColEstado},
        {"Días", Abril<FrmDiasLibres>(), 1, FrmDiasLibres::kColHoras, "2-1", 2, FrmDiasLibres::kColEstado},
        {"Movimientos", movimientos, 2, kMpPlanUF, "1,,5", 1.5, kMpEstado},
        {"Bonos", Abril<FrmBonos>(), 1, FrmBonos::kColMonto, "8500,,7", 30000, FrmBonos::kColEstado},
        {"Bonos centralizados", Abril<FrmBonosCentr>(), 1, FrmBonosCentr::kColMonto, "4,0,0", 40000,
         FrmBonosCentr::kColEstado},
        {"APVI", Abril<FrmPorcAPVI>(), 2, FrmPorcAPVI::kColValorAPV, "5-0", 50000, FrmPorcAPVI::kColEstado},
        {"APVI", Abril<FrmPorcAPVI>(), 2, FrmPorcAPVI::kColValorDC, "1,,0", 10000, FrmPorcAPVI::kColEstado},
        {"APVC", Abril<FrmPorcAPVC>(), 1, FrmPorcAPVC::kColValorEmpleado, "-", 1000, FrmPorcAPVC::kColEstado},
        {"APVC", Abril<FrmPorcAPVC>(), 1, FrmPorcAPVC::kColValorEmpresa, "2-0", 2000, FrmPorcAPVC::kColEstado},
        {"Cuenta 2", Abril<FrmPorcCuenta2>(), 1, FrmPorcCuenta2::kColValor, "1,5,", 15000, FrmPorcCuenta2::kColEstado},
        {"Afiliado", Abril<FrmPorcAfilVoluntario>(), 1, FrmPorcAfilVoluntario::kColCapital, "5,,0", 5000,
         FrmPorcAfilVoluntario::kColEstado},
        {"Afiliado", Abril<FrmPorcAfilVoluntario>(), 1, FrmPorcAfilVoluntario::kColAhorro, "3-", 3000,
         FrmPorcAfilVoluntario::kColEstado},
    };
    // Each case opens its own window and hands CompruebaCifraRechazada the row, column, text,
    // value to keep and status column; for example, "20,,5" typed over the advance of 20.000 must
    // leave 20000 in the cell.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " columna " + std::to_string(c.col) + " \"" + c.escrito + "\"");
        const std::unique_ptr<FrmEntradaMensual> f = c.abre();
        CompruebaCifraRechazada(*f, c.fila, c.col, c.escrito, c.valor, c.colEstado);
    }
}

// The month-wide grids of Sunday hours and health plans, Ana's April rows.
class CifraGrillaMesTest : public EntradaMesTest {};

TEST_F(CifraGrillaMesTest, UnaCifraMalEscritaSeRechazaSinMarcarLaFila) {
    const int32_t ana = EmpleadoIsapre({"ARAYA", "SOTO", "ANA", 12345678}, kIsapreBanmedica);
    Sueldo(ana, kMes);
    Horas(ana, kMes, 7, 4, 1.5);  // 30 % and 50 % surcharges
    // A plan with GES 0,8 in UF and an additional 5.000 in pesos, so the kIsGes and kIsAdic cases
    // have stored figures other than 0 to keep; the plan value of 3,5 that the kIsPlan case
    // expects comes from the default.
    PlanPrueba p;
    p.ges = 0.8;
    p.tipoValor = kUnidadUF;
    p.adic = 5000;
    p.monAdic = kUnidadPesos;
    Plan(ana, kMes, p);
    // Cleared after the setup, so only the messages caused by the refused text are counted.
    Sink().Clear();
    // Both factories return the GrillaMes base type, so one case table can hold the two windows.
    const auto domingo = [] { return std::unique_ptr<GrillaMes>(std::make_unique<FrmDomingo>()); };
    const auto isapre = [] { return std::unique_ptr<GrillaMes>(std::make_unique<FrmIsapreEmpl>()); };
    const struct {
        const char* ventana;
        std::function<std::unique_ptr<GrillaMes>()> abre;
        int32_t col;
        const char* escrito;
        double valor;
        int32_t colEstado;
    } casos[] = {
        {"Domingo", domingo, kDoPorcAdic, "30,,0", 30, kDoEstado},
        {"Domingo", domingo, kDoHoras, "4,0,0", 4, kDoEstado},
        {"Domingo", domingo, kDoHrsExtra, "1,,5", 1.5, kDoEstado},
        {"Domingo", domingo, kDoPorcExtra, "5,0,", 50, kDoEstado},
        {"Isapre", isapre, kIsPlan, "3-5", 3.5, kIsEstado},
        {"Isapre", isapre, kIsGes, "0,,8", 0.8, kIsEstado},
        {"Isapre", isapre, kIsAdic, "5000a", 5000, kIsEstado},
    };
    // Every case types into row 1; the expected figures are those stored above, so "5,0," in the
    // 50 % surcharge column must leave 50.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " columna " + std::to_string(c.col) + " \"" + c.escrito + "\"");
        const std::unique_ptr<GrillaMes> f = c.abre();
        CompruebaCifraRechazada(*f, 1, c.col, c.escrito, c.valor, c.colEstado);
    }
}

}  // namespace
}  // namespace qsr::test
