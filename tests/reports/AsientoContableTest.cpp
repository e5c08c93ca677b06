// The payroll journal entry over a small company worked by hand: three
// employees in May 2021 (an AFP member on Fonasa with a Caja share, an
// Isapre member with heavy work and voluntary savings, an INP worker
// without a cost centre) plus one whose month has no snapshot and stays
// out; and the year 2020 with a law-21227 suspension, a doubled
// working-hours reduction, NULL law-21227 columns and termination
// deductions in UF, one of them in a month without a UF value.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FixtureReportes.h"
#include "reports/AsientoContable.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

constexpr int32_t kMayo21 = 202105;

// code, Concepto, Debe, Haber
using Linea = std::tuple<std::string, std::string, std::string, std::string>;

class AsientoTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        adm_ = CCosto("ADM", "Administración");
        ope_ = CCosto("OPE", "Operaciones");
    }

    // A stored month result with only the given columns; the rest NULL.
    void Res(int32_t idEmpl, int32_t anoMes, int32_t idCCosto, const std::map<std::string, double>& cols) {
        std::string nombres = "idEmpresa, idEmpl, AnoMes, idCCosto, FVersion";
        std::string valores = E() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " +
                              std::to_string(idCCosto) + ", 45000";
        for (const auto& [c, v] : cols) {
            nombres += ", " + c;
            valores += ", " + N(v);
        }
        Exec("INSERT INTO Resumen (" + nombres + ") VALUES (" + valores + ")");
    }
    void Hist(int32_t idEmpl, int32_t anoMes, int32_t idAFP) {
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (" + E() + ", " +
             std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + std::to_string(idAFP) + ")");
    }
    void Salud(int32_t idEmpl, int32_t anoMes, int32_t idIsapre) {
        Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre) VALUES (" + std::to_string(anoMes) + ", " +
             std::to_string(idEmpl) + ", " + E() + ", " + std::to_string(idIsapre) + ")");
    }
    void Mov(int32_t idEmpl, int32_t anoMes, int32_t tipo, double imponPactado = 0) {
        Exec("INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, IdEmpresa, ImponPactado) VALUES (" +
             std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " + std::to_string(tipo) + ", " + E() +
             ", " + N(imponPactado) + ")");
    }
    void Descto(int32_t idEmpl, int32_t anoMes, const std::string& descrip, int32_t tipoValor, double monto,
                double valor) {
        Exec("INSERT INTO Descuentos (idEmpl, AnoMes, Descrip, Monto, idEmpresa, TipoValor, Valor) VALUES (" +
             std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", '" + descrip + "', " + N(monto) + ", " +
             E() + ", " + std::to_string(tipoValor) + ", " + N(valor) + ")");
    }
    void Apv(int32_t idEmpl, int32_t anoMes, int32_t idAPV, double valor) {
        Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idEmpresa, ValorAPVPs) VALUES (" +
             std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + std::to_string(idAPV) + ", 2, " +
             N(valor) + ", " + E() + ", " + N(valor) + ")");
    }
    void Apvc(int32_t idEmpl, int32_t anoMes, int32_t idAPV, double empleado, double empresa) {
        Exec("INSERT INTO APVCEmp (IdEmpl, IdAPV, AnoMes, TipoAPV, ValorEmpleado, ValorEmpresa, ValorPsEmpleado,"
             " ValorPsEmpresa, IdEmpresa) VALUES (" +
             std::to_string(idEmpl) + ", " + std::to_string(idAPV) + ", " + std::to_string(anoMes) + ", 2, " +
             N(empleado) + ", " + N(empresa) + ", " + N(empleado) + ", " + N(empresa) + ", " + E() + ")");
    }
    void Anticipo(int32_t idEmpl, int32_t anoMes, double monto) {
        Exec("INSERT INTO Anticipos (idEmpl, AnoMes, Descrip, Monto, Dia, idEmpresa) VALUES (" +
             std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", 'Anticipo', " + N(monto) + ", 15, " + E() +
             ")");
    }
    void Prestamo(int32_t idEmpl, int32_t anoMes, double valor) {
        Exec("INSERT INTO Prestamos (idEmpl, AnoMes, Descrip, Monto, idEmpresa, NCuotas, CuotaActual, TipoValor, Valor)"
             " VALUES (" + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", 'Préstamo', " + N(valor) +
             ", " + E() + ", 4, 1, 2, " + N(valor) + ")");
    }
    void MayorRet(int32_t idEmpl, int32_t anoMes, double v) {
        Exec("UPDATE Sueldos SET MayorRet=" + N(v) + " WHERE idEmpl=" + std::to_string(idEmpl) +
             " AND AnoMes=" + std::to_string(anoMes));
    }

    void Mayo2021() {
        const int32_t a = araya_ = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
        Sueldo(a, kMayo21, adm_);
        Res(a, kMayo21, adm_,
            {{"SueldoBase", 1'000'000}, {"HorasExt", 50'000}, {"Gratif", 100'000}, {"Moviliz", 30'000},
             {"Colac", 20'000}, {"AFP", 115'000}, {"Isapre", 70'000}, {"CCAF", 6'000}, {"SegCes", 6'000},
             {"SegCesEmpl", 24'000}, {"CotSISEmpr", 15'000}, {"SegAcc", 9'000}, {"Impto", 10'000},
             {"OtrosDesc", 30'000}, {"Anticipo", 100'000}, {"SubLiquido", -1'000}});
        Hist(a, kMayo21, 5);
        Descto(a, kMayo21, "@Fin de contrato", 2, 20'000, 20'000);
        Descto(a, kMayo21, "Cuota sindical", 2, 10'000, 10'000);

        const int32_t b = bravo_ = Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222});
        Sueldo(b, kMayo21, ope_);
        Res(b, kMayo21, ope_,
            {{"SueldoBase", 900'000}, {"AFP", 110'000}, {"CotSISEmpl", 13'500}, {"Isapre", 90'000},
             {"SegCes", 5'400}, {"SegCesEmpl", 21'600}, {"CotSISEmpr", 13'500}, {"SegAcc", 8'100},
             {"CotTPesado", 20'000}, {"APV", 50'000}, {"APVCEmpl", 10'000}, {"APVCEmpr", 15'000},
             {"Impto", 5'000}, {"Prestamo", 40'000}, {"SubLiquido", -500}});
        Hist(b, kMayo21, 7);
        Salud(b, kMayo21, 3);
        MayorRet(b, kMayo21, 5'000);
        Bono(b, kMayo21, "Bono Producción", 1, 2, 50'000, 50'000);
        Bono(b, kMayo21, "Bono Herramientas", 2, 2, 12'000, 12'000);

        const int32_t c = Empleado({"CASTRO", "DÍAZ", "CARLA", 33333333});
        Sueldo(c, kMayo21, 0);
        Res(c, kMayo21, 0,
            {{"SueldoBase", 800'000}, {"AFP", 100'000}, {"Isapre", 60'000}, {"SegAcc", 7'200},
             {"SegAccEmpl", 3'000}, {"Retenc3P", 4'000}, {"SubLiquido", 20'000}, {"ValNoTrab", 25'000},
             {"DescAtraso", 2'000}});
        Hist(c, kMayo21, 0);
        Salud(c, kMayo21, 1);

        // A month result without its month snapshot is not part of the entry.
        const int32_t d = Empleado({"DÍAZ", "FUENTES", "DIEGO", 44444444});
        Sueldo(d, kMayo21, adm_);
        Res(d, kMayo21, adm_, {{"SueldoBase", 500'000}, {"AFP", 55'000}});
    }

    // What the detail options split in May 2021: Bravo's savings at two
    // institutions (Cuprum 20.000, Habitat 30.000) and his collective savings
    // at Modelo (10.000 his, 15.000 the employer's); Araya's advance in two
    // parts and Bravo's loan; and three more employees: Zapata (Habitat, no
    // health plan so Fonasa, two deductions, an advance) and, on the private
    // roll, Morales (Provida, Banmédica, savings at Habitat) and Núñez
    // (Provida, Fonasa).
    void DetallesMayo2021() {
        Mayo2021();
        Apv(bravo_, kMayo21, 2, 20'000);
        Apv(bravo_, kMayo21, 3, 30'000);
        Apvc(bravo_, kMayo21, 6, 10'000, 15'000);
        Anticipo(araya_, kMayo21, 60'000);
        Anticipo(araya_, kMayo21, 40'000);
        Prestamo(bravo_, kMayo21, 40'000);

        const int32_t z = Empleado({"ZAPATA", "ROJAS", "ZOE", 9'000'000});
        Sueldo(z, kMayo21, ope_);
        Res(z, kMayo21, ope_,
            {{"SueldoBase", 500'000}, {"AFP", 50'000}, {"Isapre", 35'000}, {"OtrosDesc", 15'000}, {"Anticipo", 50'000}});
        Hist(z, kMayo21, 3);
        Descto(z, kMayo21, "Seguro complementario", 2, 12'000, 12'000);
        Descto(z, kMayo21, "Casino", 2, 3'000, 3'000);
        Anticipo(z, kMayo21, 50'000);

        const int32_t m = Empleado({"MORALES", "PÉREZ", "MARÍA", 12'345'678, true});
        Sueldo(m, kMayo21, adm_);
        Res(m, kMayo21, adm_,
            {{"SueldoBase", 300'000}, {"AFP", 30'000}, {"Isapre", 21'000}, {"OtrosDesc", 5'000}, {"APV", 7'000}});
        Hist(m, kMayo21, 5);
        Salud(m, kMayo21, 2);
        Descto(m, kMayo21, "Casino", 2, 5'000, 5'000);
        Apv(m, kMayo21, 3, 7'000);

        const int32_t n = Empleado({"NÚÑEZ", "ORTIZ", "NORA", 15'000'000, true});
        Sueldo(n, kMayo21, adm_);
        Res(n, kMayo21, adm_, {{"SueldoBase", 200'000}, {"Isapre", 14'000}, {"OtrosDesc", 2'000}});
        Hist(n, kMayo21, 5);
        Salud(n, kMayo21, 1);
        Descto(n, kMayo21, "Casino", 2, 2'000, 2'000);
    }

    static std::vector<Linea> Lineas(const GridModel& g) {
        std::vector<Linea> v;
        for (int32_t r = g.FixedRows(); r < g.Rows(); ++r)
            v.emplace_back(g.TextMatrix(r, kAsCodigo), g.TextMatrix(r, kAsConcepto), g.TextMatrix(r, kAsDebe),
                           g.TextMatrix(r, kAsHaber));
        return v;
    }

    // The year 2020: an ordinary April and a suspended May (NULL law-21227
    // columns before, a termination in UF without a UF value after) for
    // Espinoza, a reduction of hours entered twice for Fuentes.
    void Ano2020() {
        Exec("INSERT INTO UF (AnoMes, ValorUF) VALUES (202004, 28700)");
        const int32_t e = Empleado({"ESPINOZA", "GÓMEZ", "ELENA", 55555555});
        // April: an ordinary month stored before the law-21227 columns existed.
        Sueldo(e, 202004, adm_);
        Res(e, 202004, adm_, {{"SueldoBase", 600'000}, {"AFP", 60'000}, {"Isapre", 42'000}, {"OtrosDesc", 60'400}});
        Hist(e, 202004, 5);
        Descto(e, 202004, "@Finiquito", 3, 2, 57'400);
        Descto(e, 202004, "Casino", 2, 3'000, 3'000);
        // May: suspended; the employer pays the law-21227 contributions.
        Sueldo(e, 202005, adm_);
        Res(e, 202005, adm_,
            {{"CotAfp21227", 30'000}, {"CotSalud21227", 21'000}, {"CotSCesTrab21227", 6'000}, {"AsigFamiliar", 10'000},
             {"OtrosDesc", 28'750}});
        Hist(e, 202005, 5);
        Mov(e, 202005, 13);
        Descto(e, 202005, "@Finiquito", 3, 1, 28'750);  // no UF value stored for May
        // A reduction of hours entered twice counts once.
        const int32_t f = Empleado({"FUENTES", "HERRERA", "FELIPE", 66666666});
        Sueldo(f, 202005, ope_);
        Res(f, 202005, ope_, {{"SueldoBase", 400'000}, {"AFP", 40'000}});
        Hist(f, 202005, 5);
        Mov(f, 202005, 15, 400'000);
        Mov(f, 202005, 15, 400'000);
    }

    // The rows of some lines, in grid order: Concepto, Debe, Haber, RUT, Año-Mes.
    using Fila = std::tuple<std::string, std::string, std::string, std::string, std::string>;
    std::vector<Fila> FilasDe(const std::set<std::string>& codigos) const {
        std::vector<Fila> v;
        for (int32_t r = grid_.FixedRows(); r < grid_.Rows(); ++r)
            if (codigos.count(grid_.TextMatrix(r, kAsCodigo)))
                v.emplace_back(grid_.TextMatrix(r, kAsConcepto), grid_.TextMatrix(r, kAsDebe),
                               grid_.TextMatrix(r, kAsHaber), grid_.TextMatrix(r, kAsRut),
                               grid_.TextMatrix(r, kAsAnoMes));
        return v;
    }
    std::vector<Fila> Filas290() const { return FilasDe({"290"}); }

    ResultadoAsiento Calcula(const OpcionesAsiento& op) {
        IniGridAsiento(grid_);
        return CalcAsiento(Payroll(), DbSession.Db, op, grid_);
    }

    int32_t adm_ = 0, ope_ = 0;
    int32_t araya_ = 0, bravo_ = 0;
    GridModel grid_;
};

TEST(NombreAsiento, CodesWithoutALineGiveTheEmptyText) {
    const std::vector<std::pair<int32_t, std::string>> casos{
        {10, "Sueldo Base"},
        {222, "Diferencias por Cobrar"},
        {270, "Descto por días no Trabajados (licencias, permisos) y min. atraso"},
        {284, "Trabajo Pesado"},
        {290, "Remuneraciones a Pagar"},
        {0, ""},
        {240, ""},
        {291, ""},
        {-1, ""},
    };
    for (const auto& [codigo, texto] : casos) EXPECT_EQ(NombreAsiento(codigo), texto) << codigo;
}

TEST_F(AsientoTest, MonthOfAllCostCentresBalancesLineByLine) {
    Mayo2021();
    const ResultadoAsiento r = Calcula({2021, 5, false, -1});
    ASSERT_TRUE(r.hecho);
    const std::vector<Linea> esperado{
        {"10", "Sueldo Base", "2.700.000", "0"},
        {"20", "Horas Extra", "50.000", "0"},
        {"40", "Bonos imponibles", "50.000", "0"},
        {"50", "Bonos no imponibles", "12.000", "0"},
        {"60", "Gratificación", "100.000", "0"},
        {"70", "Movilización", "30.000", "0"},
        {"80", "Colación", "20.000", "0"},
        {"120", "Seguro de Accidentes (gasto)", "24.300", "0"},
        {"284", "Trabajo Pesado (gasto)", "20.000", "0"},
        {"150", "Seguro de Cesantía Empleador (gasto)", "45.600", "0"},
        {"180", "SIS Empresa (gasto)", "28.500", "0"},
        {"220", "APVC Empleador (gasto)", "15.000", "0"},
        {"222", "Diferencias por Cobrar", "1.500", "0"},
        {"90", "AFP", "0", "211.500"},
        {"92", "Fonasa", "0", "124.000"},
        {"100", "Isapre", "0", "90.000"},
        {"110", "INP", "0", "100.000"},
        {"130", "Seguro de Accidentes (por pagar)", "0", "24.300"},
        {"140", "Seguro de Cesantía Trabajador", "0", "11.400"},
        {"160", "Seguro de Cesantía Empleador (por pagar)", "0", "45.600"},
        {"170", "SIS Trabajador", "0", "13.500"},
        {"190", "SIS Empresa (por pagar)", "0", "28.500"},
        {"200", "APVI", "0", "50.000"},
        {"210", "APVC Trabajador", "0", "10.000"},
        {"230", "APVC Empleador (por pagar)", "0", "15.000"},
        {"241", "CCAF (por pagar)", "0", "6.000"},
        {"261", "Finiquitos por Pagar", "0", "20.000"},
        {"260", "Descuentos Varios", "0", "10.000"},
        {"270", "Descto por días no Trabajados (licencias, permisos) y min. atraso", "0", "27.000"},
        {"278", "Mayor Retención", "0", "5.000"},
        {"280", "Impuesto Único", "0", "15.000"},
        {"281", "Anticipo", "0", "100.000"},
        {"282", "Prestamo", "0", "40.000"},
        {"283", "Seguro Accidentes Patronal", "0", "3.000"},
        {"284", "Trabajo Pesado Empresa", "0", "20.000"},
        {"284", "Trabajo Pesado Trabajador", "0", "20.000"},
        {"285", "Retención Adicional 3%", "0", "4.000"},
        {"290", "Remuneraciones a Pagar", "0", "2.103.100"},
    };
    EXPECT_EQ(Lineas(grid_), esperado);
    EXPECT_DOUBLE_EQ(r.totDebe, 3'096'900);
    EXPECT_DOUBLE_EQ(r.totHaber, 3'096'900);
}

// A health plan stored with insurer 0 is a plan with an Isapre, not the
// public fund: Araya's 70.000 leave line 92 (124.000 - 70.000 = 54.000)
// for line 100 (90.000 + 70.000 = 160.000).
TEST_F(AsientoTest, InsurerZeroIsAnIsapre) {
    Mayo2021();
    Salud(araya_, kMayo21, 0);
    Calcula({2021, 5, false, -1});
    const auto haber = [&](const std::string& codigo) {
        for (int32_t r = grid_.FixedRows(); r < grid_.Rows(); ++r)
            if (grid_.TextMatrix(r, kAsCodigo) == codigo) return grid_.TextMatrix(r, kAsHaber);
        return std::string("(sin línea)");
    };
    EXPECT_EQ(haber("92"), "54.000");
    EXPECT_EQ(haber("100"), "160.000");
}

// With the details, the public fund's rows are written as insurers' rows
// (code 100) and the three savings lines' rows all carry code 200 in the
// hidden column.
TEST_F(AsientoTest, DetailRowsOfFonasaAndSavingsCarryTheCodesOf100And200) {
    DetallesMayo2021();
    OpcionesAsiento op{2021, 5, false, -1};
    op.detIsapre = op.detAPV = true;
    Calcula(op);
    std::map<std::string, std::string> codigoDe;  // concept -> hidden code
    for (int32_t r = grid_.FixedRows(); r < grid_.Rows(); ++r)
        codigoDe[grid_.TextMatrix(r, kAsConcepto)] = grid_.TextMatrix(r, kAsCodigo);
    EXPECT_EQ(codigoDe["Isapre: Fonasa"], "100");
    EXPECT_EQ(codigoDe["Isapre: Consalud"], "100");
    EXPECT_EQ(codigoDe["APVI: Bravo Lagos, Bruno - Habitat"], "200");
    EXPECT_EQ(codigoDe["APVC Trabajador: Bravo Lagos, Bruno - Modelo"], "200");
    EXPECT_EQ(codigoDe["APVC Empresa: Bravo Lagos, Bruno - Modelo"], "200");
}

TEST_F(AsientoTest, OneCostCentreOrNoneTakesOnlyItsPayslips) {
    Mayo2021();
    struct Caso {
        int32_t cc;
        std::vector<Linea> lineas;
        double total;
    };
    const std::vector<Caso> casos{
        {adm_,
         {{"10", "Sueldo Base", "1.000.000", "0"},
          {"20", "Horas Extra", "50.000", "0"},
          {"60", "Gratificación", "100.000", "0"},
          {"70", "Movilización", "30.000", "0"},
          {"80", "Colación", "20.000", "0"},
          {"120", "Seguro de Accidentes (gasto)", "9.000", "0"},
          {"150", "Seguro de Cesantía Empleador (gasto)", "24.000", "0"},
          {"180", "SIS Empresa (gasto)", "15.000", "0"},
          {"222", "Diferencias por Cobrar", "1.000", "0"},
          {"90", "AFP", "0", "115.000"},
          {"92", "Fonasa", "0", "64.000"},
          {"130", "Seguro de Accidentes (por pagar)", "0", "9.000"},
          {"140", "Seguro de Cesantía Trabajador", "0", "6.000"},
          {"160", "Seguro de Cesantía Empleador (por pagar)", "0", "24.000"},
          {"190", "SIS Empresa (por pagar)", "0", "15.000"},
          {"241", "CCAF (por pagar)", "0", "6.000"},
          {"261", "Finiquitos por Pagar", "0", "20.000"},
          {"260", "Descuentos Varios", "0", "10.000"},
          {"280", "Impuesto Único", "0", "10.000"},
          {"281", "Anticipo", "0", "100.000"},
          {"290", "Remuneraciones a Pagar", "0", "870.000"}},
         1'249'000},
        {-2,  // "(sin Centro de Costo)"
         {{"10", "Sueldo Base", "800.000", "0"},
          {"120", "Seguro de Accidentes (gasto)", "7.200", "0"},
          {"92", "Fonasa", "0", "60.000"},
          {"110", "INP", "0", "100.000"},
          {"130", "Seguro de Accidentes (por pagar)", "0", "7.200"},
          {"270", "Descto por días no Trabajados (licencias, permisos) y min. atraso", "0", "27.000"},
          {"283", "Seguro Accidentes Patronal", "0", "3.000"},
          {"285", "Retención Adicional 3%", "0", "4.000"},
          {"290", "Remuneraciones a Pagar", "0", "606.000"}},
         807'200},
    };
    for (const Caso& c : casos) {
        const ResultadoAsiento r = Calcula({2021, 5, false, c.cc});
        EXPECT_EQ(Lineas(grid_), c.lineas) << c.cc;
        EXPECT_DOUBLE_EQ(r.totDebe, c.total) << c.cc;
        EXPECT_DOUBLE_EQ(r.totHaber, c.total) << c.cc;
    }
}

TEST_F(AsientoTest, Year2020CountsNullColumnsAsZeroAndKeepsUnvaluedUfTerminationsInOtherDeductions) {
    Ano2020();
    const ResultadoAsiento r = Calcula({2020, 0, true, -1});
    const std::vector<Linea> esperado{
        {"10", "Sueldo Base", "1.000.000", "0"},
        {"11", "Imponible Pactado Ley 21227", "400.000", "0"},
        {"82", "Asignación Familiar", "10.000", "0"},
        {"221", "Cotizaciones cargo empleador Suspensión L.21227", "57.000", "0"},
        {"90", "AFP", "0", "130.000"},
        {"92", "Fonasa", "0", "63.000"},
        {"140", "Seguro de Cesantía Trabajador", "0", "6.000"},
        {"261", "Finiquitos por Pagar", "0", "57.400"},
        {"260", "Descuentos Varios", "0", "31.750"},
        {"290", "Remuneraciones a Pagar", "0", "1.178.850"},
    };
    EXPECT_EQ(Lineas(grid_), esperado);
    EXPECT_DOUBLE_EQ(r.totDebe, 1'467'000);
    EXPECT_DOUBLE_EQ(r.totHaber, 1'467'000);
    bool avisado = false;
    for (const auto& m : Sink().shown) avisado = avisado || m.text.find("5/2020") != std::string::npos;
    EXPECT_TRUE(avisado) << Sink().Last();
}

// Net pay per employee: the month's debit amounts less its credit amounts,
// the employer's accident insurance and the days not worked included.
//   Araya  1.200.000 earnings + 48.000 employer costs - 379.000 = 869.000
//   Bravo  962.000 + 58.200 - 393.600 (one heavy-work share)    = 626.600
//   Castro 800.000 + 7.200 - 100.000 INP - 60.000 - 7.200
//          - 27.000 days not worked - 4.000 - 3.000 patronal     = 606.000
//   Zapata 500.000 - 50.000 = 450.000; Morales 300.000 - 30.000 = 270.000;
//   Núñez 200.000.  The two private-roll ones merge into 470.000.
TEST_F(AsientoTest, NetPayPerEmployeeByNameOrRutWithThePrivateRollMerged) {
    Mayo2021();
    const auto agrega = [&](const EmpleadoPrueba& p, double base, double afp) {
        const int32_t id = Empleado(p);
        Sueldo(id, kMayo21, adm_);
        Res(id, kMayo21, adm_, {{"SueldoBase", base}, {"AFP", afp}});
        Hist(id, kMayo21, 5);
    };
    agrega({"ZAPATA", "ROJAS", "ZOE", 9'000'000}, 500'000, 50'000);
    agrega({"MORALES", "PÉREZ", "MARÍA", 12'345'678, true}, 300'000, 30'000);
    agrega({"NÚÑEZ", "ORTIZ", "NORA", 15'000'000, true}, 200'000, 0);
    struct Caso {
        bool porRut;
        bool vePrivado;
        std::vector<Fila> filas;
    };
    const std::string p = "Remuneraciones a Pagar: ";
    const std::vector<Caso> casos{
        {false,
         false,
         {{p + "Araya Soto, Ana", "0", "869.000", "11111111-1", ""},
          {p + "Bravo Lagos, Bruno", "0", "626.600", "22222222-2", ""},
          {p + "Castro Díaz, Carla", "0", "606.000", "33333333-3", ""},
          {p + "Zapata Rojas, Zoe", "0", "450.000", "9000000-4", ""},
          {p + "Rol Privado", "0", "470.000", "", ""}}},
        // Numeric RUT order: 9.000.000 before 11.111.111.
        {true,
         true,
         {{p + "9.000.000-4", "0", "450.000", "9000000-4", ""},
          {p + "11.111.111-1", "0", "869.000", "11111111-1", ""},
          {p + "12.345.678-5", "0", "270.000", "12345678-5", ""},
          {p + "15.000.000-9", "0", "200.000", "15000000-9", ""},
          {p + "22.222.222-2", "0", "626.600", "22222222-2", ""},
          {p + "33.333.333-3", "0", "606.000", "33333333-3", ""}}},
    };
    for (const Caso& c : casos) {
        Payroll().usuario.RolPrivado = c.vePrivado;
        OpcionesAsiento op{2021, 5, false, -1};
        op.detEmpl = true;
        op.porRut = c.porRut;
        const ResultadoAsiento r = Calcula(op);
        EXPECT_EQ(Filas290(), c.filas) << c.porRut;
        // The detail changes no total: 3.096.900 plus the three new salaries.
        EXPECT_DOUBLE_EQ(r.totDebe, 4'096'900);
        EXPECT_DOUBLE_EQ(r.totHaber, 4'096'900);
    }
}

// A year without negative net pay: the rows add up to the single line
// (1.178.850).  Espinoza's suspended May pays nothing and owes her
// deduction: 10.000 family allowance + 57.000 employer-paid contributions
// - 30.000 - 21.000 - 6.000 - 28.750 = -18.750.
//   Espinoza April 600.000 - 60.000 - 42.000 - 60.400 = 437.600
//   Fuentes May 400.000 + 400.000 agreed taxable pay - 40.000 = 760.000
TEST_F(AsientoTest, AnnualNetPayGivesOneRowPerEmployeeAndMonthAddingUpToTheLine) {
    Ano2020();
    OpcionesAsiento op{2020, 0, true, -1};
    op.detEmpl = true;
    const ResultadoAsiento r = Calcula(op);
    const std::string p = "Remuneraciones a Pagar: ";
    const std::vector<Fila> esperado{
        {p + "Espinoza Gómez, Elena - Abr 2020", "0", "437.600", "55555555-5", "202004"},
        {p + "Espinoza Gómez, Elena - May 2020", "0", "-18.750", "55555555-5", "202005"},
        {p + "Fuentes Herrera, Felipe - May 2020", "0", "760.000", "66666666-6", "202005"},
    };
    EXPECT_EQ(Filas290(), esperado);
    EXPECT_DOUBLE_EQ(r.totDebe, 1'467'000);
    EXPECT_DOUBLE_EQ(r.totHaber, 1'467'000);
}

// Each detail option puts rows in place of its lines; worked by hand, each
// line's rows add up to the line as the entry writes it without the option.
//   AFP 291.500: Habitat (Zapata) 50.000; Provida (Araya 115.000, Morales
//     30.000, Núñez 0) 145.000; Uno (Bravo 110.000 - 13.500 SIS) 96.500.
//     Castro pays INP (line 110) and has no fund row.
//   Fonasa 173.000: Araya 70.000 and Zapata 35.000 without a health plan,
//     Castro 60.000, Núñez 14.000, less Araya's 6.000 Caja share (line 241).
//   Isapre 111.000: Banmédica (Morales) 21.000, Consalud (Bravo) 90.000.
//   APVI 57.000, APVC 10.000 and 15.000 as stored per institution.
//   Deductions 52.000 less Araya's 20.000 termination (line 261) = 32.000:
//     Araya 10.000, Zapata 12.000 + 3.000, private roll 5.000 + 2.000.
//   Advances 150.000 (Araya 60.000 + 40.000, Zapata 50.000), loan 40.000.
// Totals: 3.096.900 plus the three new salaries = 4.096.900, whatever the
// options.
TEST_F(AsientoTest, EachDetailOptionSplitsItsLinesIntoRowsThatAddUpToThem) {
    DetallesMayo2021();
    enum Opcion { Afp, Isapre, Apv, Desctos };
    struct Caso {
        const char* nombre;
        Opcion opcion;
        bool porRut;
        bool vePrivado;
        int32_t cc;
        std::set<std::string> codigos;
        std::vector<Fila> filas;
    };
    const std::string araya = "11111111-1", bravo = "22222222-2", zapata = "9000000-4";
    const std::vector<Caso> casos{
        {"por AFP, en el orden de los nombres", Afp, false, false, -1, {"90"},
         {{"AFP: Habitat", "0", "50.000", "", ""},
          {"AFP: Provida", "0", "145.000", "", ""},
          {"AFP: Uno", "0", "96.500", "", ""}}},
        {"Fonasa primero, luego las Isapres", Isapre, false, false, -1, {"92", "100"},
         {{"Isapre: Fonasa", "0", "173.000", "", ""},
          {"Isapre: Banmédica", "0", "21.000", "", ""},
          {"Isapre: Consalud", "0", "90.000", "", ""}}},
        {"APV por empleado e institución, rol privado junto", Apv, false, false, -1, {"200", "210", "230"},
         {{"APVI: Bravo Lagos, Bruno - Cuprum", "0", "20.000", bravo, ""},
          {"APVI: Bravo Lagos, Bruno - Habitat", "0", "30.000", bravo, ""},
          {"APVI: Rol Privado", "0", "7.000", "", ""},
          {"APVC Trabajador: Bravo Lagos, Bruno - Modelo", "0", "10.000", bravo, ""},
          {"APVC Empresa: Bravo Lagos, Bruno - Modelo", "0", "15.000", bravo, ""}}},
        {"descuentos por nombre, rol privado junto", Desctos, false, false, -1, {"260", "261", "281", "282"},
         {{"Finiquitos por Pagar", "0", "20.000", "", ""},
          {"Descuentos Varios - Araya Soto, Ana", "0", "10.000", araya, ""},
          {"Descuentos Varios - Zapata Rojas, Zoe", "0", "15.000", zapata, ""},
          {"Descuentos Varios - Rol Privado", "0", "7.000", "", ""},
          {"Anticipo - Araya Soto, Ana", "0", "100.000", araya, ""},
          {"Anticipo - Zapata Rojas, Zoe", "0", "50.000", zapata, ""},
          {"Prestamo - Bravo Lagos, Bruno", "0", "40.000", bravo, ""}}},
        // Labelled by RUT, still in the order of the names.
        {"descuentos por RUT, rol privado a la vista", Desctos, true, true, -1, {"260", "281", "282"},
         {{"Descuentos Varios - 11.111.111-1", "0", "10.000", araya, ""},
          {"Descuentos Varios - 12.345.678-5", "0", "5.000", "12345678-5", ""},
          {"Descuentos Varios - 15.000.000-9", "0", "2.000", "15000000-9", ""},
          {"Descuentos Varios - 9.000.000-4", "0", "15.000", zapata, ""},
          {"Anticipo - 11.111.111-1", "0", "100.000", araya, ""},
          {"Anticipo - 9.000.000-4", "0", "50.000", zapata, ""},
          {"Prestamo - 22.222.222-2", "0", "40.000", bravo, ""}}},
        // Morales saves too, but her salary row is in the other centre.
        {"APV de un centro de costo", Apv, false, true, -2 /* replaced by ope_ */, {"200"},
         {{"APVI: Bravo Lagos, Bruno - Cuprum", "0", "20.000", bravo, ""},
          {"APVI: Bravo Lagos, Bruno - Habitat", "0", "30.000", bravo, ""},
          {"APVC Trabajador: Bravo Lagos, Bruno - Modelo", "0", "10.000", bravo, ""},
          {"APVC Empresa: Bravo Lagos, Bruno - Modelo", "0", "15.000", bravo, ""}}},
    };
    for (const Caso& c : casos) {
        Payroll().usuario.RolPrivado = c.vePrivado;
        OpcionesAsiento op{2021, 5, false, c.cc == -2 ? ope_ : c.cc};
        op.porRut = c.porRut;
        op.detAfp = c.opcion == Afp;
        op.detIsapre = c.opcion == Isapre;
        op.detAPV = c.opcion == Apv;
        op.detDesctos = c.opcion == Desctos;
        const ResultadoAsiento r = Calcula(op);
        EXPECT_EQ(FilasDe(c.codigos), c.filas) << c.nombre;
        if (c.cc == -1) {
            EXPECT_DOUBLE_EQ(r.totDebe, 4'096'900) << c.nombre;
            EXPECT_DOUBLE_EQ(r.totHaber, 4'096'900) << c.nombre;
        }
    }
}

// With the four options at once the printed columns still add up to the
// totals: no row counted twice, none lost.
TEST_F(AsientoTest, WithEveryInstitutionAndDeductionDetailTheColumnsAddUpToTheTotals) {
    DetallesMayo2021();
    OpcionesAsiento op{2021, 5, false, -1};
    op.detAfp = op.detIsapre = op.detAPV = op.detDesctos = true;
    const ResultadoAsiento r = Calcula(op);
    const auto monto = [](std::string t) {
        std::erase(t, '.');
        return t.empty() ? 0.0 : std::stod(t);
    };
    double debe = 0, haber = 0;
    for (int32_t f = grid_.FixedRows(); f < grid_.Rows(); ++f) {
        debe += monto(grid_.TextMatrix(f, kAsDebe));
        haber += monto(grid_.TextMatrix(f, kAsHaber));
    }
    EXPECT_DOUBLE_EQ(debe, 4'096'900);
    EXPECT_DOUBLE_EQ(haber, 4'096'900);
    EXPECT_DOUBLE_EQ(r.totHaber, 4'096'900);
}

// The year 2020 split per fund, insurer and employee: one row per month,
// the short month in the label and the month key in its column.  May's UF
// termination has no UF value, so it stays in line 260 and in its rows.
//   AFP: April 60.000; May 30.000 (suspension) + 40.000 (Fuentes).
//   Fonasa (no health plan rows): April 42.000, May 21.000.
//   Deductions: April's 3.000 "Casino" (its 2 UF termination is line 261),
//   May's 28.750 termination without UF: 31.750 as line 260.
TEST_F(AsientoTest, AnnualDetailsGiveOneRowPerMonthWithItsKeyAndOpenTheirColumns) {
    Ano2020();
    const std::string e = "55555555-5";
    struct Caso {
        const char* nombre;
        OpcionesAsiento op;
        std::set<std::string> codigos;
        std::vector<Fila> filas;
        std::string rut, mes;  // the two column headings
    };
    OpcionesAsiento afp{2020, 0, true, -1}, isapre = afp, desctos = afp, apv = afp, mes = afp;
    afp.detAfp = true;
    isapre.detIsapre = true;
    desctos.detDesctos = true;
    apv.detAPV = true;
    mes = OpcionesAsiento{2020, 5, false, -1};
    mes.detDesctos = true;
    const std::vector<Caso> casos{
        {"AFP", afp, {"90"},
         {{"AFP: Provida - Abr 2020", "0", "60.000", "", "202004"},
          {"AFP: Provida - May 2020", "0", "70.000", "", "202005"}},
         "", "Año-Mes"},
        {"Isapre", isapre, {"92", "100"},
         {{"Isapre: Fonasa - Abr 2020", "0", "42.000", "", "202004"},
          {"Isapre: Fonasa - May 2020", "0", "21.000", "", "202005"}},
         "", "Año-Mes"},
        {"descuentos", desctos, {"260", "261"},
         {{"Finiquitos por Pagar", "0", "57.400", "", ""},
          {"Descuentos Varios - Espinoza Gómez, Elena - Abr 2020", "0", "3.000", e, "202004"},
          {"Descuentos Varios - Espinoza Gómez, Elena - May 2020", "0", "28.750", e, "202005"}},
         "RUT", "Año-Mes"},
        // Savings alone open the RUT column only; this year has none.
        {"APV", apv, {"200"}, {}, "RUT", ""},
        {"un mes", mes, {"260"}, {{"Descuentos Varios - Espinoza Gómez, Elena", "0", "28.750", e, ""}}, "RUT", ""},
    };
    for (const Caso& c : casos) {
        Calcula(c.op);
        EXPECT_EQ(FilasDe(c.codigos), c.filas) << c.nombre;
        EXPECT_EQ(grid_.TextMatrix(0, kAsRut), c.rut) << c.nombre;
        EXPECT_EQ(grid_.ColWidth(kAsRut), c.rut.empty() ? 0 : 1050) << c.nombre;
        EXPECT_EQ(grid_.TextMatrix(0, kAsAnoMes), c.mes) << c.nombre;
        EXPECT_EQ(grid_.ColWidth(kAsAnoMes), c.mes.empty() ? 0 : 900) << c.nombre;
    }
}

}  // namespace
}  // namespace qsr::test
