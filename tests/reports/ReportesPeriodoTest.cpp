// The period reports: the filtered employee list of a month, the dates
// falling due around the working month and the leaves and days off of a
// period.  Expected figures are worked by hand from the fixture rows.
#include <gtest/gtest.h>

#include "common/Fechas.h"
#include "db/DbSession.h"
#include "grid/GridFormat.h"
#include "reports/FixtureReportes.h"
#include "reports/ReportesPeriodo.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

class ReportesPeriodoTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        Payroll().usuario.RolPrivado = false;
        Payroll().usuario.CCostos.clear();
    }
    // An employee with the stored full name filled as the entry window does.
    int32_t Alta(const char* pat, const char* nom, int32_t rut, bool privado = false) {
        const int32_t id = Empleado({pat, "SOTO", nom, rut, privado});
        Exec("UPDATE Empleados SET Nombre='" + std::string(pat) + " " + nom + "', Indefinido=0 WHERE idEmpl=" +
             std::to_string(id));
        return id;
    }
    void Set(int32_t id, const std::string& asignacion) {
        Exec("UPDATE Empleados SET " + asignacion + " WHERE idEmpl=" + std::to_string(id));
    }
    static int32_t F(int a, int m, int d) { return static_cast<int32_t>(DateSerialVb(a, m, d)); }
    std::string Fila(int32_t r, int32_t desde, int32_t hasta) const {
        std::string s;
        for (int32_t c = desde; c <= hasta; ++c) s += (c > desde ? "|" : "") + grid.TextMatrix(r, c);
        return s;
    }
    GridModel grid;
};

// ---- filtered employee list ----

TEST_F(ReportesPeriodoTest, RetencionDelTresPorCientoConTotal) {
    const int32_t cc1 = CCosto("C1", "Ventas"), cc2 = CCosto("C2", "Planta");
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    const int32_t bravo = Alta("BRAVO", "BRUNO", 22222222);
    const int32_t castro = Alta("CASTRO", "CARLA", 33333333);
    const int32_t diaz = Alta("DIAZ", "DIEGO", 44444444);       // no withholding
    const int32_t privado = Alta("PRIETO", "PEDRO", 55555555, true);
    for (int32_t id : {araya, bravo, castro, diaz, privado}) Sueldo(id, 202403, id == castro ? cc2 : cc1);
    Exec("UPDATE Sueldos SET Retenc3P=-1 WHERE idEmpl<>" + std::to_string(diaz));
    Set(bravo, "FTermino=" + std::to_string(F(2024, 3, 20)) + ", Activo=0");  // still listed
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Retenc3P, RelRetenc3P) VALUES (" + E() + ", " +
         std::to_string(araya) + ", 202403, 10000, 0), (" + E() + ", " + std::to_string(bravo) +
         ", 202403, 12500, 1000), (" + E() + ", " + std::to_string(privado) + ", 202403, 7000, 0)");
    // Castro has no month result: NULL + NULL reads 0.

    IniGridFiltro(grid);
    EXPECT_EQ(LlenaFiltroEmpleados(Payroll(), DbSession.Db, kFiltroRetenc3P, 202403, grid), 3);
    EXPECT_EQ(grid.TextMatrix(0, kFeValor), "Retención 3%");
    EXPECT_EQ(Fila(1, 0, 4), "11.111.111-1|Araya Ana|01 ene 2020||10.000");
    EXPECT_EQ(Fila(2, 0, 4), "22.222.222-2|Bravo Bruno|01 ene 2020|20 mar 2024|13.500");
    EXPECT_EQ(Fila(3, 0, 4), "33.333.333-3|Castro Carla|01 ene 2020||0");
    EXPECT_EQ(Fila(4, 0, 4), "|Total|||23.500");
    EXPECT_EQ(grid.CellFormat(4, kFeValor).backColor, grid.BackColorFixed());
    EXPECT_EQ(grid.TextMatrix(5, kFeNombre), "");

    // With the private-roll right Prieto is listed too: 30.500 in all.
    Payroll().usuario.RolPrivado = true;
    EXPECT_EQ(LlenaFiltroEmpleados(Payroll(), DbSession.Db, kFiltroRetenc3P, 202403, grid), 4);
    EXPECT_EQ(Fila(4, 1, 4), "Prieto Pedro|01 ene 2020||7.000");
    EXPECT_EQ(Fila(5, 1, 4), "Total|||30.500");

    // A user limited to the first cost centre does not see Castro; one
    // employee alone has no total row.
    Payroll().usuario.RolPrivado = false;
    Payroll().usuario.CCostos = std::to_string(cc2);
    EXPECT_EQ(LlenaFiltroEmpleados(Payroll(), DbSession.Db, kFiltroRetenc3P, 202403, grid), 1);
    EXPECT_EQ(Fila(1, 1, 4), "Castro Carla|01 ene 2020||0");
    EXPECT_EQ(grid.TextMatrix(2, kFeNombre), "");
    Payroll().usuario.CCostos = std::to_string(cc1);
    EXPECT_EQ(LlenaFiltroEmpleados(Payroll(), DbSession.Db, kFiltroRetenc3P, 202403, grid), 2);

    // Another month lists nobody.
    EXPECT_EQ(LlenaFiltroEmpleados(Payroll(), DbSession.Db, kFiltroRetenc3P, 202402, grid), 0);
    EXPECT_EQ(grid.TextMatrix(1, kFeRut), "");
}

TEST_F(ReportesPeriodoTest, SeguroDeCesantiaYCovidSinColumnaDeMonto) {
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    const int32_t bravo = Alta("BRAVO", "BRUNO", 22222222);
    const int32_t castro = Alta("CASTRO", "CARLA", 33333333);
    const int32_t privado = Alta("PRIETO", "PEDRO", 55555555, true);
    for (int32_t id : {araya, bravo, castro, privado}) Sueldo(id, 202403, 0);
    Set(araya, "ConSegCes=1");
    Set(bravo, "ConSegCes=7");
    Set(castro, "ConSegCes=2");
    Set(privado, "ConSegCes=1");
    Exec("UPDATE Sueldos SET SegCovid=1 WHERE idEmpl=" + std::to_string(castro));

    const struct {
        int32_t filtro;
        int32_t n;
        const char* nombres;
    } casos[] = {
        {kFiltroSegCesantia, 2, "Araya Ana|Bravo Bruno"},
        {kFiltroSegCovid, 1, "Castro Carla"},
    };
    IniGridFiltro(grid);
    for (const auto& c : casos) {
        EXPECT_EQ(LlenaFiltroEmpleados(Payroll(), DbSession.Db, c.filtro, 202403, grid), c.n) << c.filtro;
        std::string nombres;
        for (int32_t r = 1; r <= c.n; ++r) {
            nombres += (r > 1 ? "|" : "") + grid.TextMatrix(r, kFeNombre);
            EXPECT_EQ(grid.TextMatrix(r, kFeValor), "");
        }
        EXPECT_EQ(nombres, c.nombres);
        EXPECT_EQ(grid.TextMatrix(0, kFeValor), "");
        EXPECT_EQ(grid.TextMatrix(c.n + 1, kFeNombre), "");  // no total row
    }
    EXPECT_EQ(LlenaFiltroEmpleados(Payroll(), DbSession.Db, 3, 202403, grid), -1);
}

// ---- dates falling due ----

TEST_F(ReportesPeriodoTest, PeriodoDeVencimientos) {
    const struct {
        int32_t anoMes;
        const char* texto;
    } casos[] = {
        {202006, "Fechas entre 1 Abr 2020 y 31 Jul 2020"},
        {202101, "Fechas entre 1 Nov 2020 y 28 Feb 2021"},
        {202012, "Fechas entre 1 Oct 2020 y 31 Ene 2021"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoPeriodoVencimientos(c.anoMes), c.texto) << c.anoMes;
    EXPECT_EQ(FraseVencimiento(F(2020, 6, 10), F(2020, 6, 10)), "vence en 0 días.");
    EXPECT_EQ(FraseVencimiento(F(2020, 6, 7), F(2020, 6, 10)), "venció hace 3 días.");
    EXPECT_EQ(FraseVencimiento(F(2020, 7, 10), F(2020, 6, 10)), "vence en 30 días.");
}

TEST_F(ReportesPeriodoTest, VencimientosPorFuenteYConLimitesExcluidos) {
    // Working month June 2020: from 1 April to 31 July, both excluded.
    // Today 5 April 2020.
    const int32_t hoy = F(2020, 4, 5);
    const int32_t abr1 = Alta("ABRIL", "UNO", 11111111);
    const int32_t abr2 = Alta("ABRIL", "DOS", 22222222);
    const int32_t jul30 = Alta("JULIO", "TREINTA", 33333333);
    const int32_t jul31 = Alta("JULIO", "TREINTAIUNO", 44444444);
    const int32_t indef = Alta("INDEFINIDO", "IGNACIO", 55555555);
    const int32_t inact = Alta("INACTIVO", "IVAN", 66666666);
    const int32_t privado = Alta("PRIETO", "PEDRO", 77777777, true);
    Set(abr1, "FTermino=" + std::to_string(F(2020, 4, 1)));
    Set(abr2, "FTermino=" + std::to_string(F(2020, 4, 2)));
    Set(jul30, "FTermino=" + std::to_string(F(2020, 7, 30)));
    Set(jul31, "FTermino=" + std::to_string(F(2020, 7, 31)));
    Set(indef, "FTermino=" + std::to_string(F(2020, 5, 1)) + ", Indefinido=1");
    Set(inact, "FTermino=" + std::to_string(F(2020, 5, 1)) + ", Activo=0");
    Set(privado, "FTermino=" + std::to_string(F(2020, 5, 2)));
    // Later sources come after, even with earlier dates.
    Exec("INSERT INTO RH_GrupoFamiliar (idEmpresa, IdEmpl, NombreCarga, FechaTermino) VALUES (" + E() + ", " +
         std::to_string(jul30) + ", 'JUAN PEREZ', " + std::to_string(F(2020, 4, 10)) + ")");
    Exec("INSERT INTO RH_AntecedConducir (idEmpresa, IdEmpl, FechaVencim) VALUES (" + E() + ", " +
         std::to_string(indef) + ", " + std::to_string(F(2020, 4, 5)) + ")");
    Exec("INSERT INTO RH_ExamenMutual (idEmpresa, IdEmpl, TipoExamen, FechaVenc) VALUES (" + E() + ", " +
         std::to_string(abr2) + ", 'Altura Física', " + std::to_string(F(2020, 4, 3)) + "), (" + E() + ", " +
         std::to_string(inact) + ", 'Ruido', " + std::to_string(F(2020, 4, 3)) + ")");

    IniGridVencimientos(grid);
    EXPECT_EQ(LlenaVencimientos(Payroll(), DbSession.Db, 202006, hoy, grid), 5);
    EXPECT_EQ(Fila(1, 0, 3), "Abril Soto, Dos|22.222.222-2|2 Abr 2020|Contrato venció hace 3 días.");
    EXPECT_EQ(grid.TextMatrix(1, kFvIdEmpl), std::to_string(abr2));
    EXPECT_EQ(Fila(2, 2, 3), "30 Jul 2020|Contrato vence en 116 días.");
    EXPECT_EQ(Fila(3, 0, 3), "Julio Soto, Treinta|33.333.333-3|10 Abr 2020|La carga Juan Perez vence en 5 días.");
    EXPECT_EQ(Fila(4, 0, 3), "Indefinido Soto, Ignacio|55.555.555-5|5 Abr 2020|La licencia de conducir vence en 0 días.");
    EXPECT_EQ(Fila(5, 2, 3), "3 Abr 2020|El examen 'Altura Física' venció hace 2 días.");
    EXPECT_EQ(grid.TextMatrix(6, kFvNombre), "");

    // With the private-roll right Prieto's contract (2 May) is the second.
    Payroll().usuario.RolPrivado = true;
    EXPECT_EQ(LlenaVencimientos(Payroll(), DbSession.Db, 202006, hoy, grid), 6);
    EXPECT_EQ(Fila(2, 2, 3), "2 May 2020|Contrato vence en 27 días.");
}

// ---- leaves and days off ----

TEST_F(ReportesPeriodoTest, DiasHabilesDeUnaLicencia) {
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    // Friday 3 March 2023, 10 days: 3 to 12 March, Monday to Friday 3, 6,
    // 7, 8, 9 and 10 March: 6 working days.
    Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias) VALUES (" + E() + ", " +
         std::to_string(araya) + ", 202303, 3, 10)");
    const int32_t desde = F(2023, 3, 1), hasta = F(2023, 3, 31);
    IniGridDias(grid);
    const struct {
        const char* festivo;  // added before the count
        const char* habiles;
    } casos[] = {
        {nullptr, "6"},
        {"2023-03-04", "6"},  // a Saturday changes nothing
        {"2023-03-08", "5"},  // a Wednesday
    };
    for (const auto& c : casos) {
        if (c.festivo) {
            const double f = ParseFecha(c.festivo, "ymd");
            Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(static_cast<int32_t>(f)) + ")");
        }
        const TotalesDias t = LlenaDias(Payroll(), DbSession.Db, kDiasLicencias, desde, hasta, grid);
        EXPECT_EQ(Fila(1, 0, 4), std::string("Araya Soto, Ana|11.111.111-1|03 mar 2023|10|") + c.habiles);
        EXPECT_EQ(t.empleados, 1);
        EXPECT_EQ(t.dias, 10);
        EXPECT_EQ(std::to_string(t.habiles), c.habiles);
    }
}

TEST_F(ReportesPeriodoTest, SoloLasFilasDentroDelPeriodo) {
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    const int32_t bravo = Alta("BRAVO", "BRUNO", 22222222);
    const int32_t privado = Alta("PRIETO", "PEDRO", 55555555, true);
    auto licencia = [&](int32_t id, int32_t anoMes, int32_t dia, int32_t dias) {
        Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias) VALUES (" + E() + ", " +
             std::to_string(id) + ", " + std::to_string(anoMes) + ", " + std::to_string(dia) + ", " +
             std::to_string(dias) + ")");
    };
    licencia(araya, 202304, 5, 5);    // 5 to 9 April: in
    licencia(araya, 202303, 10, 11);  // 10 to 20 March: starts before
    licencia(bravo, 202304, 18, 8);   // 18 to 25 April: ends after
    licencia(bravo, 202303, 20, 12);  // 20 to 31 March: in
    licencia(privado, 202304, 3, 2);  // 3 and 4 April: in, private roll
    Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Tipo, nHabiles) VALUES (" + E() +
         ", " + std::to_string(bravo) + ", 202304, 10, 3, 5, 2), (" + E() + ", " + std::to_string(araya) +
         ", 202304, 10, 1, 4, 1)");

    const int32_t desde = F(2023, 3, 15), hasta = F(2023, 4, 20);
    IniGridDias(grid);
    TotalesDias t = LlenaDias(Payroll(), DbSession.Db, kDiasLicencias, desde, hasta, grid);
    // 5 to 9 April 2023: Wednesday to Sunday, 3 working days; 20 to 31
    // March: Monday 20 to Friday 31, 10 working days.
    EXPECT_EQ(Fila(1, 0, 4), "Araya Soto, Ana|11.111.111-1|05 abr 2023|5|3");
    EXPECT_EQ(Fila(2, 0, 4), "Bravo Soto, Bruno|22.222.222-2|20 mar 2023|12|10");
    EXPECT_EQ(grid.TextMatrix(3, kLdEmpleado), "");
    EXPECT_EQ(t.empleados, 2);
    EXPECT_EQ(t.dias, 17);
    EXPECT_EQ(t.habiles, 13);

    Payroll().usuario.RolPrivado = true;
    t = LlenaDias(Payroll(), DbSession.Db, kDiasLicencias, desde, hasta, grid);
    EXPECT_EQ(Fila(3, 0, 4), "Prieto Soto, Pedro|55.555.555-5|03 abr 2023|2|2");
    EXPECT_EQ(t.empleados, 3);

    // A paid permit shows its stored working days whatever the calendar.
    t = LlenaDias(Payroll(), DbSession.Db, kDiasPermisoConSueldo, desde, hasta, grid);
    EXPECT_EQ(Fila(1, 0, 4), "Bravo Soto, Bruno|22.222.222-2|10 abr 2023|3|2");
    EXPECT_EQ(grid.TextMatrix(2, kLdEmpleado), "");
    EXPECT_EQ(t.empleados, 1);
    EXPECT_EQ(t.habiles, 2);

    // Nothing in another year.
    t = LlenaDias(Payroll(), DbSession.Db, kDiasLicencias, F(2022, 3, 15), F(2022, 4, 20), grid);
    EXPECT_EQ(t.empleados + t.dias + t.habiles, 0);
    EXPECT_EQ(grid.TextMatrix(1, kLdEmpleado), "");
}

// ---- employees by branch ----

TEST_F(ReportesPeriodoTest, EmpleadosPorSucursalYComuna) {
    Exec("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad, CodDT) VALUES (990001, 'Norte de Prueba', 0, 0),"
         " (990002, 'Sur de Prueba', 0, 0)");
    auto sucursal = [&](const char* nombre, int32_t tipo, int32_t cod) {
        Exec("INSERT INTO Sucursales (idEmpresa, CodSuc, Sucursal, Tipo, CodComuna) VALUES (" + E() + ", '" +
             nombre + "', '" + nombre + "', " + std::to_string(tipo) + ", " + std::to_string(cod) + ")");
        return UltimoId("idSucursal", "Sucursales");
    };
    const int32_t centro = sucursal("Centro", 1, 990001);   // head office, north
    const int32_t puerto = sucursal("Puerto", 2, 990002);   // branch, south
    const int32_t alameda = sucursal("Alameda", 2, 990001); // branch, north
    const int32_t cc1 = CCosto("C1", "Ventas"), cc2 = CCosto("C2", "Planta");
    auto meses = [&](int32_t id, int32_t desde, int32_t hasta, int32_t suc, int32_t cc) {
        for (int32_t m = desde; m <= hasta; ++m) {
            Sueldo(id, 202300 + m, cc);
            Exec("UPDATE Sueldos SET idSucursal=" + std::to_string(suc) + " WHERE idEmpl=" + std::to_string(id) +
                 " And AnoMes=" + std::to_string(202300 + m));
        }
    };
    const int32_t uno = Alta("UNO", "U", 11111111);
    meses(uno, 1, 7, puerto, cc1);   // 7 months south
    meses(uno, 8, 12, centro, cc2);  // 5 months north
    const int32_t dos = Alta("DOS", "D", 22222222);
    meses(dos, 1, 6, centro, cc1);   // 6 and 6: the later month's branch
    meses(dos, 7, 12, puerto, cc1);
    const int32_t tres = Alta("TRES", "T", 33333333);
    meses(tres, 1, 12, centro, cc1);
    const int32_t cuatro = Alta("CUATRO", "C", 44444444);
    meses(cuatro, 3, 5, alameda, cc1);  // same commune as Centro
    meses(cuatro, 6, 6, 0, cc1);        // a month without a branch
    const int32_t privado = Alta("PRIETO", "P", 55555555, true);
    meses(privado, 1, 2, alameda, cc1);  // counted: only numbers are shown
    const int32_t sin = Alta("SIN", "S", 66666666);
    meses(sin, 1, 12, 0, cc1);
    (void)sin;

    IniGridSucursales(grid);
    EXPECT_EQ(LlenaEmplSucursal(Payroll(), DbSession.Db, 2023, grid), 2);
    // North: Tres, Cuatro and Prieto, shown by Centro (Tres is the first
    // counted there); south: Uno and Dos.
    EXPECT_EQ(Fila(1, 0, 4), "1|Mat|Centro|Norte de Prueba|3");
    EXPECT_EQ(Fila(2, 0, 4), "2|Suc|Puerto|Sur de Prueba|2");
    EXPECT_EQ(grid.TextMatrix(3, kSuSucursal), "");

    // Only the second cost centre's rows: Uno's 5 months in Centro.
    Payroll().usuario.CCostos = std::to_string(cc2);
    EXPECT_EQ(LlenaEmplSucursal(Payroll(), DbSession.Db, 2023, grid), 1);
    EXPECT_EQ(Fila(1, 0, 4), "1|Mat|Centro|Norte de Prueba|1");
    Payroll().usuario.CCostos.clear();
    EXPECT_EQ(LlenaEmplSucursal(Payroll(), DbSession.Db, 2022, grid), 0);
    EXPECT_EQ(grid.TextMatrix(1, kSuSucursal), "");
}

// ---- gratification differences ----

TEST_F(ReportesPeriodoTest, DiferenciasDeGratificacion) {
    for (int32_t m = 1; m <= 12; ++m)
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (" + std::to_string(203500 + m) +
             ", 30000, 50, 200)");
    ResumenPrueba r;
    r.base = 1000;
    r.gratif = 30;
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    const int32_t bravo = Alta("BRAVO", "BRUNO", 22222222);
    const int32_t privado = Alta("PRIETO", "PEDRO", 55555555, true);
    for (int32_t m = 1; m <= 12; ++m) {
        Resumen(araya, 203500 + m, r);
        Resumen(privado, 203500 + m, r);
        if (m <= 6) Resumen(bravo, 203500 + m, r);
    }
    // Another company's results with its own employee are not read.
    Exec("INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, ApMaterno, Activo) VALUES (" +
         std::to_string(idEmp_ + 1) + ", '77777777', 'OTRO', 'OTRO', 'OTRO', 1)");
    const int32_t otro = UltimoId("idEmpl", "Empleados");
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, Gratif) VALUES (" + std::to_string(idEmp_ + 1) +
         ", " + std::to_string(otro) + ", 203512, 1000, 99999)");

    IniGridGratif(grid);
    std::string aviso;
    EXPECT_EQ(LlenaDiferGratif(Payroll(), DbSession.Db, 2035, grid, aviso), 2);
    EXPECT_EQ(aviso, "");
    // 12 × 30 = 360 paid; 12 × 30/50 = 7,2 UTM × 50 = 360; cap 4,75 × 200 =
    // 950, × 12/12 = 950; difference 590.
    EXPECT_EQ(Fila(1, 0, 7), "Araya Soto, Ana|11.111.111-1|360|360|950|590|12|Dic 2035");
    EXPECT_EQ(grid.TextMatrix(1, kGrIdEmpl), std::to_string(araya));
    // 6 months: 180 paid and updated; 950 / 12 × 6 = 475; difference 295.
    EXPECT_EQ(Fila(2, 0, 7), "Bravo Soto, Bruno|22.222.222-2|180|180|475|295|6|Jun 2035");
    EXPECT_EQ(grid.TextMatrix(3, kGrEmpleado), "");
    Payroll().usuario.RolPrivado = true;
    EXPECT_EQ(LlenaDiferGratif(Payroll(), DbSession.Db, 2035, grid, aviso), 3);

    // A last month whose UTM is 0 stops with a message instead of dividing.
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (203601, 30000, 0, 200)");
    Resumen(araya, 203601, r);
    EXPECT_EQ(LlenaDiferGratif(Payroll(), DbSession.Db, 2036, grid, aviso), 0);
    EXPECT_EQ(aviso, "Falta la UTM de Ene 2036");
}

// ---- vacation balance ----

TEST_F(ReportesPeriodoTest, SaldoDeVacaciones) {
    auto alta = [&](const char* pat, int32_t rut, int32_t fIngreso, const std::string& mas) {
        const int32_t id = Alta(pat, "A", rut);
        // A column that `mas` sets takes its value instead of the default:
        // the server refuses a column assigned twice in one statement.
        std::string set = "FIngreso=" + std::to_string(fIngreso);
        for (const std::string defecto :
             {"AnosPrevios=0", "MesesPrevios=0", "BaseVacaAnual=15", "AjVacaProg=0", "NoLibroRemu=0"}) {
            if (mas.find(defecto.substr(0, defecto.find('=') + 1)) == std::string::npos) set += ", " + defecto;
        }
        if (!mas.empty()) set += ", " + mas;
        Exec("UPDATE Empleados SET " + set + " WHERE idEmpl=" + std::to_string(id));
        Sueldo(id, 202012, 0);
        return id;
    };
    // 1 March 2019 to 31 December 2020: 21 months and 30 days, 1,8333 years
    // × 15 = 27,50.
    alta("ARAYA", 11111111, F(2019, 3, 1), "");
    // The same with 2,5 days used before being recorded: 25,00.
    alta("BRAVO", 22222222, F(2019, 3, 1), "VacaUsadas=2.5");
    // Terminated 15 March 2020, that day worked: 12 months and 15 days,
    // (12 + 15/30) / 12 × 15 = 15,625, 15,63 (what its termination pays).
    alta("CASTRO", 33333333, F(2019, 3, 1), "FTermino=" + std::to_string(F(2020, 3, 15)));
    // 12 years before, hired 1 December 2012: 8 years and 30 days at the
    // end of 2020, 18 years counted (10 of the previous): years 13 to 18 add
    // 1, 1, 1, 2, 2, 2 = 9 progressive days, less an adjustment of 2: 7.
    // Earned: 97 months / 12 × 15 = 121,25.
    alta("DIAZ", 44444444, F(2012, 12, 1), "AnosPrevios=12, AjVacaProg=2");
    // Terminated in the previous year: not listed.
    alta("ESPINOZA", 55555555, F(2019, 3, 1), "FTermino=" + std::to_string(F(2019, 12, 31)));
    // Private roll: hidden.
    const int32_t privado = alta("PRIETO", 66666666, F(2019, 3, 1), "RolPrivado=1");
    (void)privado;

    EXPECT_EQ(TextoCorteVacaciones(202012), "Vacaciones hasta 31 de Diciembre de 2020");
    IniGridVacaciones(grid);
    EXPECT_EQ(LlenaVacaciones(Payroll(), DbSession.Db, 202012, false, grid), 4);
    EXPECT_EQ(Fila(1, 5, 9), "27,50|0||0|27,50");
    EXPECT_EQ(Fila(1, 2, 4), "|1 Mar 2019|");
    // Days used before are a whole-number column: the data file keeps the
    // 2,5 as written, the server rounds it to 3 when stored.
    EXPECT_EQ(Fila(2, 5, 9), OnServer() ? "27,50|0|3|0|24,50" : "27,50|0|2,5|0|25,00");
    EXPECT_EQ(Fila(3, 4, 9), "15 Mar 2020|15,63|0||0|15,63");
    EXPECT_EQ(Fila(4, 5, 9), "121,25|7||0|128,25");
    EXPECT_EQ(grid.TextMatrix(5, kVaNombre), "");
}

// Hired on the 31st and terminated in the month listed: the count runs to
// the termination day, that day worked, as the termination counts it, and a
// month that lacks the 31st ends on its last day (Civil Code art. 48), 1,25
// days a month, each day of the month in progress 1,25/30.
//  - hired 31 March 2023, terminated 30 March 2024: 12 whole months (the
//    last from 1 March to 30 March, February lacking the 31st), 15,00;
//  - hired 31 October 2023, terminated 1 March 2024: months to 30 November,
//    30 December, 30 January and 29 February and 1 day of March,
//    (4 + 1/30) × 1,25 = 5,04.
TEST_F(ReportesPeriodoTest, SaldoDeVacacionesDeQuienIngresoUnTreintaYUno) {
    const struct {
        const char* pat;
        int32_t rut, ingreso, termino;
    } altas[] = {{"ARAYA", 11111111, F(2023, 3, 31), F(2024, 3, 30)}, {"BRAVO", 22222222, F(2023, 10, 31), F(2024, 3, 1)}};
    for (const auto& a : altas) {
        const int32_t id = Alta(a.pat, "A", a.rut);
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(a.ingreso) + ", FTermino=" + std::to_string(a.termino) +
             ", AnosPrevios=0, MesesPrevios=0, BaseVacaAnual=15, AjVacaProg=0, NoLibroRemu=0 WHERE idEmpl=" +
             std::to_string(id));
        Sueldo(id, 202403, 0);
    }
    IniGridVacaciones(grid);
    EXPECT_EQ(LlenaVacaciones(Payroll(), DbSession.Db, 202403, false, grid), 2);
    EXPECT_EQ(Fila(1, 5, 9), "15,00|0||0|15,00");
    EXPECT_EQ(Fila(2, 5, 9), "5,04|0||0|5,04");
}

// The days taken are counted over the span the days are earned in, from
// the start of accrual to the last day worked (Labour Code, arts. 67 and
// 73: 1,25 days a month, each day of a month begun 1,25/30).  Each worker
// in the report of the month of its last day:
//  - ARAYA, hired 1 Mar 2023, last day 15 Mar 2024, 3 days entered for 20-22
//    Mar 2024: 12 months and 15 days, 15,625 -> 15,63, nothing taken within;
//  - BRAVO, hired 1 Mar 2022, vacation counted from 1 Mar 2023, last day 29
//    Feb 2024, 10 days in Jan 2023 and 5 in Oct 2023: 15 earned, 5 taken
//    since the count began, 10 left;
//  - CASTRO, hired 1 Mar 2023, vacation recognised from 1 Mar 2022, last day
//    29 Feb 2024, 5 days in Oct 2022 and 2 in Nov 2023: 30 earned, 7 taken,
//    23 left;
//  - DIAZ, hired 1 Mar 2022, vacation counted from 15 Mar 2023, last day 14
//    Mar 2024, 3 days from 6 Mar 2023, before the count began: 15 earned and
//    left.
TEST_F(ReportesPeriodoTest, SaldoDeVacacionesConLosDiasTomadosDelMismoTramo) {
    auto alta = [&](const char* pat, int32_t rut, int32_t ingreso, int32_t recVacac, int32_t termino) {
        const int32_t id = Alta(pat, "A", rut);
        Set(id, "FIngreso=" + std::to_string(ingreso) + ", FRecVacac=" + std::to_string(recVacac) +
                    ", FTermino=" + std::to_string(termino) +
                    ", AnosPrevios=0, MesesPrevios=0, BaseVacaAnual=15, AjVacaProg=0, NoLibroRemu=0");
        Sueldo(id, AnoMesDe(termino), 0);
        return id;
    };
    auto vacaciones = [&](int32_t id, int32_t anoMes, int32_t dia, int32_t dias, int32_t habiles) {
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Tipo, nHabiles) VALUES (" + E() +
             ", " + std::to_string(id) + ", " + std::to_string(anoMes) + ", " + std::to_string(dia) + ", " +
             std::to_string(dias) + ", 1, " + std::to_string(habiles) + ")");
    };
    const int32_t araya = alta("ARAYA", 11111111, F(2023, 3, 1), 0, F(2024, 3, 15));
    vacaciones(araya, 202403, 20, 3, 3);
    const int32_t bravo = alta("BRAVO", 22222222, F(2022, 3, 1), F(2023, 3, 1), F(2024, 2, 29));
    vacaciones(bravo, 202301, 9, 14, 10);
    vacaciones(bravo, 202310, 16, 5, 5);
    const int32_t castro = alta("CASTRO", 33333333, F(2023, 3, 1), F(2022, 3, 1), F(2024, 2, 29));
    vacaciones(castro, 202210, 17, 5, 5);
    vacaciones(castro, 202311, 6, 2, 2);
    const int32_t diaz = alta("DIAZ", 44444444, F(2022, 3, 1), F(2023, 3, 15), F(2024, 3, 14));
    vacaciones(diaz, 202303, 6, 3, 3);

    IniGridVacaciones(grid);
    ASSERT_EQ(LlenaVacaciones(Payroll(), DbSession.Db, 202402, false, grid), 2);
    EXPECT_EQ(grid.TextMatrix(1, kVaNombre).rfind("Bravo ", 0), 0u);
    EXPECT_EQ(Fila(1, 4, 9), "29 Feb 2024|15,00|0||5|10,00");
    EXPECT_EQ(grid.TextMatrix(2, kVaNombre).rfind("Castro ", 0), 0u);
    EXPECT_EQ(Fila(2, 4, 9), "29 Feb 2024|30,00|0||7|23,00");
    ASSERT_EQ(LlenaVacaciones(Payroll(), DbSession.Db, 202403, false, grid), 2);
    EXPECT_EQ(grid.TextMatrix(1, kVaNombre).rfind("Araya ", 0), 0u);
    EXPECT_EQ(Fila(1, 4, 9), "15 Mar 2024|15,63|0||0|15,63");
    EXPECT_EQ(grid.TextMatrix(2, kVaNombre).rfind("Diaz ", 0), 0u);
    EXPECT_EQ(Fila(2, 4, 9), "14 Mar 2024|15,00|0||0|15,00");
}

// A vacation that runs past the last day worked counts only its working
// days up to that day (Labour Code, art. 73).  Hired 1 Mar 2023, each in
// the report of the month of its last day:
//  - ARAYA, last day Wednesday 13 Mar 2024: 12 months and 13 days,
//    15 + 1,25 x 13/30 = 15,5417 -> 15,54; of 11-15 Mar (5 working days)
//    the 11th to the 13th were taken: 3, 12,54 left;
//  - BRAVO, the same last day, 11-13 Mar within the service: 3, 12,54;
//  - CASTRO, last day Wednesday 22 May 2024: 14 months and 22 days,
//    1,25 x (14 + 22/30) = 18,4167 -> 18,42; of 20-24 May (4 working days,
//    the 21st a holiday) the 20th and 22nd were taken: 2, 16,42 left.
TEST_F(ReportesPeriodoTest, SaldoDeVacacionesConUnaVacacionQuePasaDelUltimoDia) {
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(F(2024, 3, 1)) + " AND " +
         std::to_string(F(2024, 5, 31)));
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(F(2024, 5, 21)) + ")");
    const struct {
        const char* pat;
        int32_t rut, termino, anoMes, dia, dias, habiles;
    } trabajadores[] = {{"ARAYA", 11111111, F(2024, 3, 13), 202403, 11, 5, 5},
                        {"BRAVO", 22222222, F(2024, 3, 13), 202403, 11, 3, 3},
                        {"CASTRO", 33333333, F(2024, 5, 22), 202405, 20, 5, 4}};
    for (const auto& t : trabajadores) {
        const int32_t id = Alta(t.pat, "A", t.rut);
        Set(id, "FIngreso=" + std::to_string(F(2023, 3, 1)) + ", FRecVacac=0, FTermino=" + std::to_string(t.termino) +
                    ", AnosPrevios=0, MesesPrevios=0, BaseVacaAnual=15, AjVacaProg=0, NoLibroRemu=0");
        Sueldo(id, t.anoMes, 0);
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Tipo, nHabiles) VALUES (" + E() +
             ", " + std::to_string(id) + ", " + std::to_string(t.anoMes) + ", " + std::to_string(t.dia) + ", " +
             std::to_string(t.dias) + ", 1, " + std::to_string(t.habiles) + ")");
    }
    IniGridVacaciones(grid);
    ASSERT_EQ(LlenaVacaciones(Payroll(), DbSession.Db, 202403, false, grid), 2);
    EXPECT_EQ(Fila(1, 4, 9), "13 Mar 2024|15,54|0||3|12,54");
    EXPECT_EQ(Fila(2, 4, 9), "13 Mar 2024|15,54|0||3|12,54");
    ASSERT_EQ(LlenaVacaciones(Payroll(), DbSession.Db, 202405, false, grid), 1);
    EXPECT_EQ(Fila(1, 4, 9), "22 May 2024|18,42|0||2|16,42");
}

// ---- income listing ----

TEST_F(ReportesPeriodoTest, ListadoDeRentasConSubtotalesPorCentro) {
    const int32_t adm = CCosto("ADM", "Administración"), ope = CCosto("OPE", "Operaciones");
    auto resultado = [&](int32_t id, int32_t mes, double base, int32_t cc) {
        ResumenPrueba r;
        r.base = base;
        r.idCCosto = cc;
        Resumen(id, mes, r);
    };
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    resultado(araya, 202403, 1'000'000, adm);
    const int32_t bravo = Alta("BRAVO", "BRUNO", 22222222);
    resultado(bravo, 202403, 800'000, ope);
    const int32_t castro = Alta("CASTRO", "CARLA", 33333333);  // no result row at all
    Set(castro, "FIngreso=NULL, Cargo=NULL");
    const int32_t diaz = Alta("DIAZ", "DIEGO", 44444444);       // results of another month only
    resultado(diaz, 202402, 900'000, adm);
    const int32_t espinoza = Alta("ESPINOZA", "ELENA", 55555555);
    resultado(espinoza, 202403, 500'000, adm);
    const int32_t fuentes = Alta("FUENTES", "FELIPE", 66666666);  // not active
    resultado(fuentes, 202403, 700'000, adm);
    Set(fuentes, "Activo=0");
    const int32_t privado = Alta("PRIETO", "PEDRO", 77777777, true);
    resultado(privado, 202403, 999'000, adm);

    GridModel tot;
    IniGridRentas(grid);
    EXPECT_EQ(LlenaRentas(Payroll(), DbSession.Db, 202403, -1, grid, tot), 4);
    EXPECT_EQ(Fila(1, 0, 6), "Araya Soto, Ana|11.111.111-1|01 ene 2020|ADM|Administrativo|1.000.000|.");
    EXPECT_EQ(Fila(2, 0, 5), "Bravo Soto, Bruno|22.222.222-2|01 ene 2020|OPE|Administrativo|800.000");
    EXPECT_EQ(Fila(3, 0, 6), "Castro Soto, Carla|33.333.333-3|||||.");
    EXPECT_EQ(Fila(4, 0, 5), "Espinoza Soto, Elena|55.555.555-5|01 ene 2020|ADM|Administrativo|500.000");
    EXPECT_EQ(grid.TextMatrix(5, kReNombre), "");
    EXPECT_EQ(tot.TextMatrix(0, kReNombre) + "|" + tot.TextMatrix(0, kReRut) + "|" + tot.TextMatrix(0, kReRenta),
              "TOTAL|4 |2.300.000");

    // "(Sub Totales)": by centre, each closed by its count and sum in bold
    // and an empty row; the employee without a centre first, without one.
    EXPECT_EQ(LlenaRentas(Payroll(), DbSession.Db, 202403, kCCostoSubtotales, grid, tot), 4);
    EXPECT_EQ(grid.TextMatrix(1, kReNombre), "Castro Soto, Carla");
    EXPECT_EQ(grid.TextMatrix(2, kReNombre), "Araya Soto, Ana");
    EXPECT_EQ(grid.TextMatrix(3, kReNombre), "Espinoza Soto, Elena");
    EXPECT_EQ(Fila(4, 0, 7), "|2|Total|ADM||1.500.000|.|B");
    EXPECT_TRUE(GridBoldCell(grid, 4, kReRenta));
    EXPECT_FALSE(GridBoldCell(grid, 4, kReNombre));
    EXPECT_EQ(Fila(5, 0, 6), "||||||.");
    EXPECT_EQ(grid.TextMatrix(6, kReNombre), "Bravo Soto, Bruno");
    EXPECT_EQ(Fila(7, 0, 7), "|1|Total|OPE||800.000|.|B");
    EXPECT_EQ(grid.TextMatrix(9, kReNombre), "");
    EXPECT_EQ(tot.TextMatrix(0, kReRenta), "2.300.000");

    // One centre: its rows only.
    EXPECT_EQ(LlenaRentas(Payroll(), DbSession.Db, 202403, ope, grid, tot), 1);
    EXPECT_EQ(tot.TextMatrix(0, kReRenta), "800.000");
    // With the private-roll right Prieto is listed too.
    Payroll().usuario.RolPrivado = true;
    EXPECT_EQ(LlenaRentas(Payroll(), DbSession.Db, 202403, -1, grid, tot), 5);
}

// ---- miscellaneous deductions ----

class DescuentosReporteTest : public ReportesPeriodoTest {
protected:
    void Descuento(int32_t idEmpl, int32_t anoMes, const char* descrip, int32_t tipo, double monto, double valor) {
        Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, Valor) VALUES (" + E() +
             ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", '" + descrip + "', " +
             std::to_string(tipo) + ", " + N(monto) + ", " + N(valor) + ")");
    }
    int32_t Lista(int32_t ano, int32_t mes, int32_t orden, int32_t idCCosto = -1, int32_t idEmpl = 0) {
        return LlenaDesctos(Payroll(), DbSession.Db, ano, mes, idCCosto, idEmpl, orden, grid);
    }
    void SetUp() override {
        ReportesPeriodoTest::SetUp();
        cc1 = CCosto("C1", "Ventas");
        cc2 = CCosto("C2", "Planta");
        araya = Alta("ARAYA", "ANA", 11111111);
        bravo = Alta("BRAVO", "BRUNO", 22222222);
        castro = Alta("CASTRO", "CARLA", 33333333);
        prieto = Alta("PRIETO", "PEDRO", 55555555, true);
        Sueldo(araya, 202403, cc1);
        Sueldo(castro, 202402, cc2);
        // March: three peso lines of Araya, none computed yet.
        Descuento(araya, 202403, "Anticipo", 2, 1000, 0);
        Descuento(araya, 202403, "Cuota", 2, 2000, 0);
        Descuento(araya, 202403, "Seguro", 2, 500, 0);
        Descuento(prieto, 202403, "Cuota", 2, 9999, 0);
        // February: 5 % of the base salary not computed, the same unit
        // computed to 25.000, and a peso line.
        Descuento(bravo, 202402, "Sindicato", 4, 0.05, 0);
        Descuento(bravo, 202402, "Seguro", 4, 0.05, 25000);
        Descuento(castro, 202402, "Cuota", 2, 700, 0);
        IniGridDesctos(grid);
    }
    int32_t cc1 = 0, cc2 = 0, araya = 0, bravo = 0, castro = 0, prieto = 0;
};

TEST_F(DescuentosReporteTest, PorNombreConSubtotalDelEmpleado) {
    EXPECT_EQ(Lista(2024, 3, kDesctosPorNombre), 4);
    EXPECT_EQ(grid.ColWidth(kDeMes), 0);
    EXPECT_EQ(Fila(1, 0, 5), "Araya Soto, Ana|11.111.111-1||Anticipo| $ |1.000");
    EXPECT_EQ(Fila(2, 3, 5), "Cuota| $ |2.000");
    EXPECT_EQ(Fila(3, 3, 5), "Seguro| $ |500");
    EXPECT_EQ(grid.TextMatrix(3, kDeIdEmpl), std::to_string(araya));
    EXPECT_EQ(Fila(4, 0, 5), "Araya Soto, Ana|11.111.111-1||Sub Total| $ |3.500");
    EXPECT_EQ(Fila(5, 0, 5), "|||Total| $ |3.500");
    EXPECT_EQ(grid.CellFormat(4, kDeMonto).backColor, grid.BackColorFixed());
    EXPECT_EQ(grid.CellFormat(5, kDeDescrip).backColor, grid.BackColorFixed());
    EXPECT_EQ(grid.TextMatrix(6, kDeDescrip), "");

    // With the private-roll right Prieto's group follows: 3.500 + 9.999.
    Payroll().usuario.RolPrivado = true;
    EXPECT_EQ(Lista(2024, 3, kDesctosPorNombre), 6);
    EXPECT_EQ(Fila(6, 0, 5), "Prieto Soto, Pedro|55.555.555-5||Sub Total| $ |9.999");
    EXPECT_EQ(Fila(7, 3, 5), "Total| $ |13.499");
}

TEST_F(DescuentosReporteTest, LineasSinCalcularSegunElOrden) {
    // By name: Bravo's group holds the line not computed.
    EXPECT_EQ(Lista(2024, 2, kDesctosPorNombre), 5);
    EXPECT_EQ(Fila(1, 3, 5), "Seguro| $ |25.000");
    EXPECT_EQ(Fila(2, 3, 5), "Sindicato|% SB|5,00");
    EXPECT_EQ(Fila(3, 0, 5), "Bravo Soto, Bruno|22.222.222-2||Sub Total| $ |no calculado");
    EXPECT_EQ(Fila(4, 0, 5), "Castro Soto, Carla|33.333.333-3||Cuota| $ |700");
    EXPECT_EQ(Fila(5, 3, 5), "Sub Total| $ |700");
    EXPECT_EQ(Fila(6, 3, 5), "Total| $ |no calculado");

    // By description: one subtotal per description, without name or RUT.
    EXPECT_EQ(Lista(2024, 2, kDesctosPorDescto), 6);
    const char* filas[] = {"Castro Soto, Carla|33.333.333-3||Cuota| $ |700",
                           "|||Sub Total| $ |700",
                           "Bravo Soto, Bruno|22.222.222-2||Seguro| $ |25.000",
                           "|||Sub Total| $ |25.000",
                           "Bravo Soto, Bruno|22.222.222-2||Sindicato|% SB|5,00",
                           "|||Sub Total| $ |no calculado",
                           "|||Total| $ |no calculado"};
    for (int32_t r = 1; r <= 7; ++r) EXPECT_EQ(Fila(r, 0, 5), filas[r - 1]) << r;

    // Without order: no subtotals, and the total is the peso sum.
    EXPECT_EQ(Lista(2024, 2, kDesctosSinOrden), 3);
    EXPECT_EQ(grid.TextMatrix(1, kDeDescrip), "Cuota");
    EXPECT_EQ(grid.TextMatrix(3, kDeDescrip), "Sindicato");
    EXPECT_EQ(Fila(4, 3, 5), "Total| $ |25.700");
}

TEST_F(DescuentosReporteTest, AnoCentroEmpleadoYListaVacia) {
    // The whole year: the month column shows; 1.000 + 2.000 + 500 + 700 + 25.000.
    EXPECT_EQ(Lista(2024, 0, kDesctosSinOrden), 6);
    EXPECT_EQ(grid.ColWidth(kDeMes), 500);
    EXPECT_EQ(grid.TextMatrix(0, kDeMes), "Mes");
    EXPECT_EQ(Fila(1, 2, 3), "3|Anticipo");
    EXPECT_EQ(Fila(2, 2, 3), "3|Cuota");
    EXPECT_EQ(Fila(3, 2, 3), "2|Cuota");
    EXPECT_EQ(Fila(7, 3, 5), "Total| $ |29.200");

    // The cost centre of the month's salary row, and one employee.
    const struct {
        int32_t mes, idCCosto, idEmpl, n;
        const char* total;
    } casos[] = {
        {3, cc1, 0, 3, "3.500"}, {2, cc1, 0, 0, ""}, {2, cc2, 0, 1, "700"}, {2, -1, bravo, 2, "25.000"},
        {3, -1, prieto, 0, ""},  // private roll, no right
        {1, -1, 0, 0, ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Lista(2024, c.mes, kDesctosSinOrden, c.idCCosto, c.idEmpl), c.n) << c.mes << " " << c.idCCosto;
        EXPECT_EQ(grid.TextMatrix(c.n + 1, kDeMonto), c.total) << c.mes << " " << c.idCCosto;
        EXPECT_GE(grid.Rows(), grid.FixedRows() + 5);
    }
    // An empty listing has no total row.
    EXPECT_EQ(grid.TextMatrix(1, kDeDescrip), "");
}

}  // namespace
}  // namespace qsr::test
