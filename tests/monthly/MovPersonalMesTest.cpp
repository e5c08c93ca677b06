// The personnel movements' rules below the window: the checks of "Aceptar"
// in order, medical leave inside a suspension, one Law 21.227 movement per
// employee, and the Law 21.227 cells as typed, shown and stored.
#include "monthly/MovPersonalMes.h"

#include <gtest/gtest.h>

#include "common/Fechas.h"

namespace qsr::test {
namespace {

constexpr int32_t kAbrilMovPersonalMes = 202404;
int32_t Dia(int32_t d, int32_t mes = 4) { return FechaYMD(2024, mes, d); }

FilaMov Fila(int32_t fila, int32_t idEmpl, int32_t tipo, int32_t desde, int32_t hasta) {
    FilaMov f;
    f.fila = fila;
    f.idEmpl = idEmpl;
    f.nombre = "Empleado " + std::to_string(idEmpl);
    f.tipoMov = tipo;
    f.desde = desde;
    f.hasta = hasta;
    return f;
}

TEST(MovPersonalMes, ChequeosEnOrden) {
    struct Caso {
        FilaMov f;
        const char* error;
        int32_t col;
        size_t avisos;
    };
    FilaMov sinTipo = Fila(2, 1, -1, Dia(1), 0);
    FilaMov red = Fila(2, 1, 15, Dia(1), Dia(30));
    red.reduc = 30;
    const Caso casos[] = {
        {sinTipo, "Debe ingresar tipo de movimiento", kMpTipo, 0},
        {Fila(2, 1, 1, 0, 0), "Debe ingresar la fecha inicial del movimiento.", kMpDesde, 0},
        {Fila(2, 1, 3, Dia(2), 0), "Debe ingresar la fecha de término del movimiento.", kMpHasta, 0},
        {Fila(2, 1, 7, Dia(2), 0), "", -1, 1},        // fixed term without end: a warning only
        {Fila(2, 1, 7, Dia(2), Dia(10, 9)), "", -1, 0},  // may end after the month
        {Fila(2, 1, 1, Dia(2), Dia(10, 5)), "La fecha final del movimiento está fuera del mes seleccionado.",
         kMpHasta, 0},
        {Fila(2, 1, 1, Dia(31, 3), 0), "La fecha de inicio no está dentro del mes.", kMpDesde, 0},
        {Fila(2, 1, 1, Dia(20), Dia(10)), "El orden de las fechas es incorrecto.", kMpDesde, 0},
        {Fila(2, 1, 2, Dia(30), Dia(30)), "", -1, 0},
        {red, "Falta el porcentaje de reducción de jornada y/o el Imponible Pactado.", kMpReduc, 0},
        // A suspension without the AFC's payment from May 2020 on: warned.
        {Fila(2, 1, 13, Dia(1), Dia(30)), "", -1, 1},
    };
    for (const Caso& c : casos) {
        const ValidacionMov v = ValidaMovimientos({c.f}, kAbrilMovPersonalMes);
        EXPECT_EQ(v.error, c.error) << c.f.tipoMov;
        EXPECT_EQ(v.col, c.col) << c.f.tipoMov;
        EXPECT_EQ(v.avisos.size(), c.avisos) << c.f.tipoMov;
    }
    // Rows without an employee or deleted are not looked at.
    FilaMov oculta = sinTipo;
    oculta.visible = false;
    EXPECT_TRUE(ValidaMovimientos({oculta, Fila(3, 0, -1, 0, 0)}, kAbrilMovPersonalMes).ok);
}

TEST(MovPersonalMes, LicenciaDentroDeUnaSuspension) {
    const std::vector<FilaMov> f20 = {Fila(2, 1, 14, Dia(1), Dia(20)), Fila(3, 1, 3, Dia(20), Dia(25))};
    EXPECT_EQ(ChkLicSuspension(f20, 0), 1);
    const ValidacionMov v = ValidaMovimientos(f20, kAbrilMovPersonalMes);
    EXPECT_EQ(v.error, "No se puede poner licencias dentro de una Suspensión.\r\nPonga las licencias a principio "
                       "de la Suspensión y ponga la Suspención a continuación");
    EXPECT_EQ(v.fila, 3);
    EXPECT_EQ(v.col, kMpDesde);
    const std::vector<FilaMov> f21 = {Fila(2, 1, 14, Dia(1), Dia(20)), Fila(3, 1, 3, Dia(21), Dia(25))};
    EXPECT_EQ(ChkLicSuspension(f21, 0), -1);
    // Another employee's leave, or a reduction of hours, does not count.
    EXPECT_EQ(ChkLicSuspension({Fila(2, 1, 14, Dia(1), Dia(20)), Fila(3, 2, 3, Dia(5), Dia(6))}, 0), -1);
    EXPECT_EQ(ChkLicSuspension({Fila(2, 1, 15, Dia(1), Dia(20)), Fila(3, 1, 3, Dia(5), Dia(6))}, 0), -1);
}

TEST(MovPersonalMes, UnMovimientoDeLaLeyPorEmpleado) {
    FilaMov a = Fila(2, 1, 13, Dia(1), Dia(10));
    FilaMov b = Fila(3, 1, 13, Dia(11), Dia(20));
    a.pagoAFC = b.pagoAFC = 100000;
    ValidacionMov v = ValidaMovimientos({a, b}, kAbrilMovPersonalMes);
    EXPECT_EQ(v.error, "Empleado 1 ya tiene otro movimiento asociado a la ley 21.227 este mes.");
    EXPECT_EQ(v.fila, 3);
    EXPECT_EQ(v.col, kMpTipo);
    // Separated by a deleted row: not reported.
    FilaMov borrada = Fila(3, 1, 1, Dia(1), 0);
    borrada.visible = false;
    b.fila = 4;
    EXPECT_TRUE(ValidaMovimientos({a, borrada, b}, kAbrilMovPersonalMes).ok);
}

TEST(MovPersonalMes, CeldasDeLaLey21227) {
    struct Caso {
        int32_t col;
        const char* texto;
        const char* queda;
        size_t avisos;
    };
    const Caso casos[] = {
        {kMpReduc, "90", "80", 1},          {kMpReduc, "60", "60", 0},
        {kMpImponible, "9999", "", 0},      {kMpImponible, "10000", "10.000", 0},
        {kMpImponible, "3000000", "3.000.000", 1},  // above the cap
        {kMpPRenta, "30", "", 0},           {kMpPRenta, "120", "100", 0},
        {kMpPlanUF, "2,5", "2,5000", 0},    {kMpPagoAFC, "70", "70", 0},
    };
    for (const Caso& c : casos) {
        const EdicionCelda e = EditaCeldaLey21227(c.col, c.texto, 2900000);
        EXPECT_EQ(e.texto, c.queda) << c.col << " " << c.texto;
        EXPECT_EQ(e.avisos.size(), c.avisos) << c.col << " " << c.texto;
    }
    // Stored: 30 typed in "% a usar" shows empty and stores 0; 120 shows 100 and stores 1.
    EXPECT_DOUBLE_EQ(LeeCeldasLey21227(13, kAbrilMovPersonalMes, {"", "500.000", "70", "", ""}).PRenta21227, 0);
    EXPECT_DOUBLE_EQ(LeeCeldasLey21227(13, kAbrilMovPersonalMes, {"", "500.000", "70", "100", ""}).PRenta21227, 1);
    EXPECT_EQ(LeeCeldasLey21227(13, kAbrilMovPersonalMes, {"", "500.000", "70", "100", ""}).PagoAFC21227, 70);
    // A reduction stores no AFC payment; a month before the law nothing.
    const ValoresLey21227 r = LeeCeldasLey21227(15, kAbrilMovPersonalMes, {"30", "450.000", "99", "", "1,5"});
    EXPECT_DOUBLE_EQ(r.Reduc21227, 0.3);
    EXPECT_EQ(r.ImponPactado, 450000);
    EXPECT_EQ(r.PagoAFC21227, 0);
    EXPECT_DOUBLE_EQ(r.PlanUF21227, 1.5);
    EXPECT_EQ(LeeCeldasLey21227(15, 202003, {"30", "450.000", "", "", ""}).ImponPactado, 0);
    // Shown: single-precision fractions keep their whole percentage.
    ValoresLey21227 v;
    v.Reduc21227 = static_cast<float>(0.29);
    v.ImponPactado = 450000;
    const CeldasLey21227 c = FmtLey21227(15, v);
    EXPECT_EQ(c.reduc, "29");
    EXPECT_EQ(c.imponible, "450.000");
    EXPECT_EQ(c.planUF, "");
    EXPECT_EQ(FmtLey21227(13, ValoresLey21227{0, 0, 0.5, 0, 0}).pRenta, "50");
}

TEST(MovPersonalMes, CodigosElegibles) {
    EXPECT_EQ(CodigosMovElegibles(), (std::vector<int16_t>{1, 2, 5, 7, 8, 13, 14, 15}));
    EXPECT_FALSE(FechaInicioRequerida(2));
    EXPECT_TRUE(FechaFinRequerida(13));
    EXPECT_FALSE(EsFilaLey21227(13, 202003));
    EXPECT_TRUE(EsFilaLey21227(15, 202004));
    // The information on choosing a suspension: from May 2020 on, two boxes.
    EXPECT_EQ(AvisosCodigoLey21227(13, 202005, 0).size(), 2u);
    EXPECT_EQ(AvisosCodigoLey21227(13, 202004, 0).size(), 1u);
    EXPECT_NE(AvisosCodigoLey21227(15, 202004, 1).at(0).texto.find("extranjero"), std::string::npos);
    EXPECT_TRUE(AvisosCodigoLey21227(1, 202004, 0).empty());
}

}  // namespace
}  // namespace qsr::test
