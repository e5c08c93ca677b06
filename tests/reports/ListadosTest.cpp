// The staff listing and one worker's yearly pay summary on small companies
// built for each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/DbSession.h"
#include "reports/FixtureReportes.h"
#include "reports/ListadoEmpleados.h"
#include "reports/ResumenSueldos.h"

namespace qsr::test {
namespace {

// Fixture that creates the ADM cost centre and records the lowest positive AFP id with its name,
// so a case can expect a real AFP name without depending on a particular id.
class ListadoEmpleadosTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        adm_ = CCosto("ADM", "Administración");
        // Only ids above zero are taken; the non-positive codes -1 and -2 are exercised by their
        // own cases with fixed texts.
        afp_ = static_cast<int32_t>(Num("SELECT Min(idAFP) as N FROM AFP WHERE idAFP > 0"));
        nombreAfp_ = Texto("SELECT AFP as N FROM AFP WHERE idAFP=" + std::to_string(afp_));
    }
    // Returns the first field of the query's current row as text; the query must yield at least
    // one row.
    std::string Texto(const std::string& sql) {
        RecordsetPtr rs = OpenRs(DbSession.Db, sql);
        RsCloser c(rs);
        return GetField(rs->Fields(0)).Str();
    }
    // The campos text is spliced into the UPDATE unchanged, so it must be a valid SQL assignment
    // list for Empleados.
    void Pone(int32_t id, const std::string& campos) {
        Exec("UPDATE Empleados SET " + campos + " WHERE idEmpl=" + std::to_string(id));
    }
    // The grid is re-initialised before every load, so rows from an earlier call in the same test
    // are not mixed in.
    ResultadoEmpleados Carga(int32_t idCCosto, bool inactivos) {
        IniGridEmpleados(grid);
        return LoadEmpleados(Payroll(), DbSession.Db, idCCosto, inactivos, grid);
    }
    // Stops at the first row with an empty RUT, so trailing blank rows of the grid are not counted
    // as workers.
    std::vector<std::string> Paternos() const {
        std::vector<std::string> v;
        for (int32_t r = 1; r < grid.Rows() && !grid.TextMatrix(r, kLeRut).empty(); ++r)
            v.push_back(grid.TextMatrix(r, kLePaterno));
        return v;
    }
    int32_t adm_ = 0, afp_ = 0;
    std::string nombreAfp_;
    GridModel grid;
};

// Each paternal surname starts with the next letter from A to P, and the check compares row i+1
// with case i, so the test relies on the listing sorting by paternal surname; a new case must keep
// that order.
TEST_F(ListadoEmpleadosTest, TextosDeCadaColumnaSegunElDatoGuardado) {
    struct Caso {
        const char* paterno;
        std::string campos;  // columns of Empleados
        int32_t col;
        std::string esperado;
    };
    const std::vector<Caso> casos = {
        {"ACUÑA", "idAFP=-1", kLeAfp, "Regimen Antiguo"},
        {"BRAVO", "idAFP=-2", kLeAfp, "SIN AFP"},
        {"CERDA", "idAFP=" + std::to_string(afp_), kLeAfp, nombreAfp_},
        {"DUARTE", "idAFP=999", kLeAfp, ""},
        {"ERAZO", "idIsapre=0", kLeSalud, "Sin Isapre"},
        {"FARÍAS", "idIsapre=1", kLeSalud, "Fonasa"},
        {"GALAZ", "FTermino=NULL", kLeTermino, ""},
        {"HENRÍQUEZ", "FTermino=10000", kLeTermino, ""},
        {"IBARRA", "FTermino=10001", kLeTermino, "19 may 1927"},
        {"JARA", "Nacional=16", 16, "Chileno"},
        {"KAST", "Nacional=1", 16, "Extranjero"},
        {"LARA", "Indefinido=1", 8, "Indefinido"},
        {"MENA", "Indefinido=7", 8, ""},
        {"NÚÑEZ", "Direc='LOS AROMOS', DirecNro='12', DirecDpto=''", 9, "Los Aromos 12"},
        {"ORTIZ", "FNacim=1000", 15, ""},
        {"PARDO", "FIngreso=45383", 6, "01 abr 2024"},
    };
    // Each employee gets the next RUT, so none repeat; the listing shows the first one formatted
    // with its check digit, as the later assertion expects.
    int32_t rut = 10000001;
    for (const Caso& c : casos) {
        const int32_t id = Empleado({c.paterno, "X", "ANA", rut++});
        Pone(id, c.campos);
    }
    // All centres with inactive workers included, so no case is filtered out and the row count
    // equals the case count.
    const ResultadoEmpleados r = Carga(-1, true);
    ASSERT_EQ(r.nEmpl, int32_t(casos.size()));
    for (size_t i = 0; i < casos.size(); ++i) {
                EXPECT_EQ(grid.TextMatrix(int32_t(i) + 1, casos[i].col), casos[i].esperado) << casos[i].paterno;
    }
    EXPECT_EQ(grid.TextMatrix(1, kLeRut), "10.000.001-6");
    // No salary rows are created in this test, and info stays false.
    EXPECT_FALSE(r.info);
}

// Ana has two salary months, and only the later one carries ADM; Carla has none; Diego is
// inactive; Elena is on the private roll with an ADM salary.
TEST_F(ListadoEmpleadosTest, SoloActivosConSuUltimoSueldoYCentroDeCosto) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
    Sueldo(ana, 202402, 0, 900'000);
    Sueldo(ana, 202403, adm_, 1'000'000);
    const int32_t bruno = Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222});
    Sueldo(bruno, 202403, 0, 700'000);
    const int32_t carla = Empleado({"CASTRO", "DÍAZ", "CARLA", 33333333});  // no salary row
    const int32_t diego = Empleado({"DÍAZ", "FUENTES", "DIEGO", 44444444});
    Pone(diego, "Activo=0");
    const int32_t elena = Empleado({"ESPINOZA", "GÓMEZ", "ELENA", 55555555, true});
    Sueldo(elena, 202403, adm_);
    (void)carla;
    // Turned off explicitly, so Elena is hidden until the last block turns the right back on.
    Payroll().usuario.RolPrivado = false;

    struct Caso {
        int32_t cc;
        bool inactivos;
        std::vector<std::string> filas;
    };
    // Zero stands for the ADM centre, whose id is only known at run time and is swapped in at the
    // Carga call; -2 lists Bravo, whose salary has no centre, and Carla, who has none.
    const Caso casos[] = {
        {-1, false, {"Araya", "Bravo", "Castro"}},
        {0, false, {"Araya"}},  // 0: the ADM centre
        {-2, false, {"Bravo", "Castro"}},
        {-1, true, {"Araya", "Bravo", "Castro", "Díaz"}},
    };
    for (const Caso& c : casos) {
        Carga(c.cc == 0 ? adm_ : c.cc, c.inactivos);
        EXPECT_EQ(Paternos(), c.filas) << c.cc << c.inactivos;
    }
    // Ana's row shows March's 1.000.000 and ADM, not February's 900.000, so the latest salary
    // month is the one listed.
    const ResultadoEmpleados r = Carga(-1, false);
    EXPECT_EQ(grid.TextMatrix(1, kLeSueldoBase), "1.000.000");
    EXPECT_EQ(grid.TextMatrix(1, kLeCCosto), "ADM");
    EXPECT_EQ(grid.TextMatrix(2, kLeSueldoBase), "700.000");
    EXPECT_EQ(grid.TextMatrix(3, kLeSueldoBase), "");
    // The last row listed has no salary month.
    EXPECT_TRUE(r.info);
    EXPECT_EQ(r.infoTexto, "Sueldos de ???");
    // With inactive workers included, row 1 still holds Ana but her salary and centre cells are
    // expected empty.
    Carga(-1, true);
    EXPECT_EQ(grid.TextMatrix(1, kLeSueldoBase), "");
    EXPECT_EQ(grid.TextMatrix(1, kLeCCosto), "");
    Payroll().usuario.RolPrivado = true;
    EXPECT_EQ(Carga(adm_, false).infoTexto, "Sueldos de Mar 2024");
    EXPECT_EQ(Paternos(), (std::vector<std::string>{"Araya", "Espinoza"}));
}

// Mes maps month 1 to 12 onto the rows after the fixed header rows: March is row kRsFilasFijas +
// 2.
class ResumenSueldosTest : public ReportesTest {
protected:
    ResultadoResumenSueldos Carga(int32_t idEmpl, int32_t ano) {
        IniGridResumenSueldos(grid, tot);
        return LoadResumenSueldos(Payroll(), DbSession.Db, idEmpl, ano, grid, tot);
    }
    std::string Mes(int32_t mes, int32_t col) const { return grid.TextMatrix(kRsFilasFijas + mes - 1, col); }
    GridModel grid;
    GridModel tot;
};

// The cases show January to April falling back to the previous year and May to December keeping
// the working year.
TEST_F(ResumenSueldosTest, AnoPorDefectoSegunElMesDeTrabajo) {
    const std::pair<int32_t, int32_t> casos[] = {{202503, 2024}, {202504, 2024}, {202505, 2025}, {202512, 2025},
                                                 {202501, 2024}};
    for (const auto& [mes, ano] : casos) EXPECT_EQ(AnoResumenSueldos(mes), ano) << mes;
}

// Both workers have identical results in March, with ADM, and June, with no centre, so every total
// is twice March; Bravo is tax-exempt through SinImpto=-1.
TEST_F(ResumenSueldosTest, MesesDelAnoConExentoYTotalesDeLoMostrado) {
    const int32_t cc = CCosto("ADM", "Administración");
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
    const int32_t exento = Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222});
    Exec("UPDATE Empleados SET SinImpto=-1 WHERE idEmpl=" + std::to_string(exento));
    for (int32_t id : {ana, exento}) {
        ResumenPrueba r;
        r.tributable = 1'100'000;
        r.noTributable = 100.4;  // shown "100"
        r.idCCosto = cc;
        Resumen(id, 202403, r);
        r.idCCosto = 0;
        Resumen(id, 202406, r);
    }
    struct Caso {
        int32_t id;
        int32_t col;
        const char* marzo;
        const char* total;
    };
    // Pension 110.000 + health 70.000 + unemployment 6.000 = 186.000.
    const Caso casos[] = {
        {ana, 1, "1.000.000", "2.000.000"}, {ana, 2, "100.000", "200.000"},   {ana, 3, "1.100.000", "2.200.000"},
        {ana, 4, "1.000.000", "2.000.000"}, {ana, 5, "186.000", "372.000"},   {ana, 6, "814.000", "1.628.000"},
        {ana, 7, "10.000", "20.000"},       {ana, 8, "0", "0"},               {ana, 9, "100", "200"},
        {ana, 10, "30", ""},                {exento, 6, "0", "0"},            {exento, 8, "814.000", "1.628.000"},
    };
    for (const Caso& c : casos) {
        // Each case reloads its worker, so the March cell and the total come from the same load.
        const ResultadoResumenSueldos r = Carga(c.id, 2024);
        ASSERT_TRUE(r.encontrado);
        EXPECT_EQ(Mes(3, c.col), c.marzo) << c.id << " col " << c.col;
        EXPECT_EQ(tot.TextMatrix(0, c.col), c.total) << c.id << " col " << c.col;
    }
    EXPECT_EQ(Carga(ana, 2024).rut, "11.111.111-1");
    EXPECT_EQ(Mes(1, 0), "Enero");
    EXPECT_EQ(Mes(2, 1), "");
    EXPECT_EQ(tot.TextMatrix(0, 0), "Totales");

    // A user limited to the ADM centre sees March only.
    Payroll().usuario.CCostos = std::to_string(cc);
    // June was stored with centre 0, so this user loses it and the column 1 total falls to March's
    // 1.000.000.
    Carga(ana, 2024);
    EXPECT_EQ(Mes(6, 1), "");
    EXPECT_EQ(tot.TextMatrix(0, 1), "1.000.000");
    Payroll().usuario.CCostos.clear();

    // Another year: month names, empty cells, zero totals.
    Carga(ana, 2023);
    // Month names fill the rows even in a year without results, and totals show zero rather than
    // empty.
    EXPECT_EQ(Mes(12, 0), "Diciembre");
    EXPECT_EQ(Mes(3, 1), "");
    EXPECT_EQ(tot.TextMatrix(0, 9), "0");
    // A worker that is not the company's: the names alone, no totals.
    EXPECT_FALSE(Carga(999999, 2024).encontrado);
    // With an unknown worker the month names are still written, but the totals row stays empty.
    EXPECT_EQ(Mes(3, 0), "Marzo");
    EXPECT_EQ(Mes(3, 1), "");
    EXPECT_EQ(tot.TextMatrix(0, 0), "");
}

}  // namespace
}  // namespace qsr::test
