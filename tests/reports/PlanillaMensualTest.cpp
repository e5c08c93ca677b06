// The monthly payroll sheet builder on the company of PlanillaFixture.h.
//
// March 2024, worked by hand from the stored results:
//   Araya   AFP 110.000 (no SIS of her own)               col 28 = 110.000
//           Fonasa: Caja 6.000                            col 41 =   6.000
//           Caja credits 10.000,4 + 5.000,3 personal      col 43 =  15.001
//             (a whole-number column: the server rounds each
//             credit as it is stored, 10.000 + 5.000       col 43 =  15.000)
//             2.500,5 dental (half away from zero)        col 44 =   2.501
//             1.999,49 others                             col 47 =   1.999
//           cost 1.000.000 + 15.000 SIS + 9.000 acc. + 24.000 unemp.
//                                                         col 66 = 1.048.000
//           social security 9.000 + 24.000 + 15.000       col 67 =  48.000
//           loan of 2 UF at 37.000                        col 73 =  74.000
//           "Bono Turno" 20.000 + "bono turno" 5.000      col 75 =  25.000
//   Bravo   old regime 120.000                            col 29 = 120.000
//           Isapre 90.000 - 10.000 additional             col 31 =  80.000
//           APV 1.900.000 + APVC 100.000 = 2.000.000, 50 UF = 1.850.000,
//           excess 150.000; 9.000 + 24.000 + 15.000 + 150.000
//                                                         col 67 = 198.000
//   Castro  employer salary, SIS 10.000 own + 5.000 employer's:
//           AFP 110.000 - 10.000                          col 28 = 100.000
//           SIS left out (company deducts it)             col 67 =  33.000
//           SIS included (company pays it)                col 67 =  48.000
//   Díaz    suspension by agreement (two movements, the first stored counts)
//           AFP 55.000 + 50.000                           col 28 = 105.000
//           accident 4.500 - 0 + 4.000                    col 54 =   8.500
//           cost 500.000 + 7.500 + 7.000 + 4.500 + 4.000 + 12.000 + 12.000
//                                                         col 66 = 547.000
//           4.500 + 12.000 + 4.000 + 12.000 + 7.500 + 7.000 + 50.000 + 35.000
//           + 3.000                                       col 67 = 135.000
//   Espinoza reduction of hours: health of the law left out
//           7.200 + 19.200 + 1.600 + 4.000 + 12.000 + 2.800 + 20.000 + 1.000
//                                                         col 67 =  67.800
//           Caja 4.000 + 1.000 of the law (Fonasa)        col 41 =   5.000
//           accident 7.200 - 400 + 1.600                  col 54 =   8.400
//   Gómez   no base salary stored: identity only.
//   Totals  base 1.000.000 + 1.200.000 + 2.000.000 + 500.000 + 800.000
//                                                         col 10 = 5.500.000
//           col 28 110.000 + 100.000 + 105.000 + 108.000  =   423.000
//           col 67 48.000 + 198.000 + 33.000 + 135.000 + 67.800 = 481.800
#include <gtest/gtest.h>

#include <vector>

#include "app/EmpConfig.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "reports/PlanillaFixture.h"
#include "reports/PlanillaMensual.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

class PlanillaMensualTest : public PlanillaFixture {
protected:
    ResultadoPlanilla Carga(int32_t mes, int32_t idCCosto = -1, bool nombres = false, int32_t ano = 2024) {
        SeleccionPlanilla s;
        s.ano = ano;
        s.mes = mes;
        s.idCCosto = idCCosto;
        s.verNombres = nombres;
        IniGridPlanilla(grid, tot, false);
        VerNombresPlanilla(grid, nombres);
        return LoadPlanilla(Payroll(), DbSession.Db, s, grid, tot);
    }
    int32_t Fila(const std::string& nombre, int32_t mes = 0) const {
        for (int32_t r = 2; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, kPlNombre).rfind(nombre, 0) == 0 &&
                (mes == 0 || grid.TextMatrix(r, kPlMes) == std::to_string(mes)))
                return r;
        return -1;
    }
    std::string Celda(const std::string& nombre, int32_t col, int32_t mes = 0) const {
        const int32_t r = Fila(nombre, mes);
        return r < 0 ? "<sin fila>" : grid.TextMatrix(r, col);
    }
    std::vector<std::string> Nombres() const {
        std::vector<std::string> v;
        for (int32_t r = 2; r < grid.Rows() && !grid.TextMatrix(r, kPlRut).empty(); ++r)
            v.push_back(grid.TextMatrix(r, kPlNombre) + "|" + grid.TextMatrix(r, kPlMes));
        return v;
    }

    GridModel grid;
    GridModel tot;
};

TEST_F(PlanillaMensualTest, CeldasDelMesTrabajadasAMano) {
    // The personal credits' decimals sit in a whole-number column: the data
    // file keeps them as written, the server rounds each one when stored.
    const char* const credPers = OnServer() ? "15.000" : "15.001";
    Payroll().opciones.NoDescSisPat = false;
    const ResultadoPlanilla r = Carga(3);
    ASSERT_TRUE(r.cargada);
    EXPECT_EQ(r.nEmpleados, 6);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Araya Soto, Ana|3", "Bravo Lagos, Bruno|3",
                                                   "Castro Díaz, Carla|3", "Díaz Fuentes, Diego|3",
                                                   "Espinoza Gómez, Elena|3", "Gómez Ibáñez, Gloria|3"}));
    struct Caso {
        const char* nombre;
        int32_t col;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Araya", kPlRut, "11.111.111-1"},
        {"Araya", kPlCCosto, "ADM"},
        {"Araya", kPlDias, "30"},
        {"Araya", kPlSueldoBase, "1.000.000"},
        {"Araya", 11, ""},
        {"Araya", kPlCotPrev, "110.000"},
        {"Araya", kPlRegAntiguo, ""},
        {"Araya", kPlSalud, "70.000"},
        {"Araya", kPlCCAF, "6.000"},
        {"Araya", 43, credPers},
        {"Araya", 44, "2.501"},
        {"Araya", 45, ""},
        {"Araya", 46, ""},
        {"Araya", 47, "1.999"},
        {"Araya", kPlCostoEmpresa, "1.048.000"},
        {"Araya", kPlLeyesSociales, "48.000"},
        {"Araya", kPlFNacim, "7 may 1990"},
        {"Araya", 69, "Los Aromos 123"},
        {"Araya", kPlFecha, "28 mar 2024"},
        {"Araya", kPlFVersion, "2 abr 2024"},
        {"Bravo", kPlCotPrev, ""},
        {"Bravo", kPlRegAntiguo, "120.000"},
        {"Bravo", kPlSalud, "80.000"},
        {"Bravo", 32, "10.000"},
        {"Bravo", 33, "1.900.000"},
        {"Bravo", 34, "100.000"},
        {"Bravo", kPlCCAF, ""},  // Isapre: no Caja contribution shown
        {"Bravo", kPlCostoEmpresa, "1.248.000"},
        {"Bravo", kPlLeyesSociales, "198.000"},
        {"Castro", kPlPatronal, "Si"},
        {"Castro", kPlCotPrev, "100.000"},
        {"Castro", kPlSisTrab, "10.000"},
        {"Castro", 53, "5.000"},
        {"Castro", kPlCCAF, "0"},
        {"Castro", kPlCostoEmpresa, "2.038.000"},
        {"Castro", kPlLeyesSociales, "33.000"},
        {"Díaz", kPlDias, "15"},
        {"Díaz", kPlTipoMov, "Susp. Pacto"},
        {"Díaz", kPlCotPrev, "105.000"},
        {"Díaz", kPlSalud, "70.000"},
        {"Díaz", 48, "6.000"},
        {"Díaz", kPlSegCesEmpr, "24.000"},
        {"Díaz", 53, "14.500"},
        {"Díaz", kPlSegAccEmpr, "8.500"},
        {"Díaz", 58, "50.000"},
        {"Díaz", 59, "7.000"},
        {"Díaz", 60, "35.000"},
        {"Díaz", 61, ""},
        {"Díaz", 62, "4.000"},
        {"Díaz", 63, "3.000"},
        {"Díaz", 64, "12.000"},
        {"Díaz", kPlCostoEmpresa, "547.000"},
        {"Díaz", kPlLeyesSociales, "135.000"},
        {"Espinoza", kPlTipoMov, "Reducción"},
        {"Espinoza", kPlCotPrev, "108.000"},
        {"Espinoza", kPlCCAF, "5.000"},
        {"Espinoza", kPlSegAccEmpr, "8.400"},
        {"Espinoza", 55, "400"},
        {"Espinoza", kPlCostoEmpresa, "846.800"},
        {"Espinoza", kPlLeyesSociales, "67.800"},
        {"Gómez", kPlRut, "77.777.777-7"},
        {"Gómez", kPlSueldoBase, ""},
        {"Gómez", kPlDias, ""},
        {"Gómez", kPlCostoEmpresa, ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(Celda(c.nombre, c.col), c.esperado) << c.nombre << " col " << c.col;

    // The variable columns, by group, in description order; one column for
    // a description written in two letter cases.
    ASSERT_EQ(grid.Cols(), 80);
    const char* titulos[][2] = {{"Anticipo", "Quincena"},      {"Prestam.", "Préstamo Auto"},
                                {"Bono", "Cumpleaños"},         {"Bono", "Turno"},
                                {"Bono", "Aguinaldo"},          {"Otro Descto.", "Seguro Complementario"},
                                {"C.C. Avanc.", "Proyecto Norte"}, {"C.C. Avanc.", "Proyecto Sur"}};
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(grid.TextMatrix(0, 72 + i), titulos[i][0]) << 72 + i;
        EXPECT_EQ(grid.TextMatrix(1, 72 + i), titulos[i][1]) << 72 + i;
    }
    const Caso variables[] = {
        {"Bravo", 72, "100.000"}, {"Araya", 73, "74.000"}, {"Araya", 74, "40.000"}, {"Araya", 75, "25.000"},
        {"Bravo", 75, "30.000"},  {"Castro", 76, "25.000"}, {"Bravo", 77, "12.000"}, {"Araya", 78, "60%"},
        {"Araya", 79, "40%"},     {"Castro", 75, ""},
    };
    for (const Caso& c : variables) EXPECT_EQ(Celda(c.nombre, c.col), c.esperado) << c.nombre << " col " << c.col;

    const std::pair<int32_t, const char*> totales[] = {
        {kPlNombre, "Totales"}, {kPlRut, " 6"},         {kPlPatronal, ""},     {kPlSueldoBase, "5.500.000"},
        {11, "0"},              {kPlCotPrev, "423.000"}, {kPlRegAntiguo, "120.000"}, {kPlCCAF, "11.000"},
        {43, credPers},         {kPlTipoMov, ""},        {58, "70.000"},       {kPlCostoEmpresa, "5.727.800"},
        {kPlLeyesSociales, "481.800"}, {kPlFNacim, ""},  {kPlFecha, ""},       {kPlFVersion, ""},
        {72, "100.000"},        {75, "55.000"},          {78, "0"},            {79, "0"},
    };
    for (const auto& [c, t] : totales) EXPECT_EQ(tot.TextMatrix(0, c), t) << "col " << c;
    // The heading of the SIS column by the month: the employer's from 2021.
    EXPECT_EQ(grid.TextMatrix(1, kPlSisTrab), "Patronal");
    EXPECT_EQ(grid.ColWidth(kPlMes), 0);
    EXPECT_EQ(grid.ColWidth(kPlCCosto), 900);
}

// A month with more employees than the grid's 300.000 cells hold at the
// sheet's columns: the load stops at the row that passes the limit and
// says so, keeping the rows loaded and their count.
TEST_F(PlanillaMensualTest, SeDetieneEnElLimiteDeCeldasYLoDice) {
    Carga(3);
    const int32_t columnas = grid.Cols();
    const int32_t filas = static_cast<int32_t>(kGridMaxCells / columnas) + 5;
    {
        DbTransaction t(DbSession.Db);
        for (int32_t i = 0; i < filas; ++i) {
            const int32_t id = Empleado({"ZUNIGA", "PAZ", "N" + std::to_string(i), 40'000'000 + i});
            Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, idCCosto, SueldoBase, TotTribut, Liquido) VALUES (" +
                 E() + ", " + std::to_string(id) + ", 202403, " + std::to_string(adm_) + ", 500000, 500000, 450000)");
            Sueldo(id, kMarzo, adm_);
        }
        t.Commit();
    }
    Sink().Clear();
    const ResultadoPlanilla r = Carga(3);
    EXPECT_EQ(Sink().Last(),
              "La cantidad de celdas supera el máximo que soporta este objeto, seleccione un centro de costo y "
              "presione Buscar.");
    // Stopped at the first row past the limit (the totals grid is apart).
    EXPECT_EQ(r.nEmpleados, static_cast<int32_t>(kGridMaxCells / grid.Cols()) + 1 - grid.FixedRows());
    EXPECT_LT(r.nEmpleados, filas);
}

TEST_F(PlanillaMensualTest, SisDelSueldoPatronalSegunLaOpcionDeLaEmpresa) {
    for (const auto& [pagaEmpresa, esperado] : {std::pair{false, "33.000"}, std::pair{true, "48.000"}}) {
        Payroll().opciones.NoDescSisPat = pagaEmpresa;
        Carga(3);
        EXPECT_EQ(Celda("Castro", kPlLeyesSociales), esperado) << pagaEmpresa;
        // Everyone else counts the SIS either way.
        EXPECT_EQ(Celda("Araya", kPlLeyesSociales), "48.000");
    }
}

TEST_F(PlanillaMensualTest, AnoCompletoFilasPorEmpleadoYMesConAvisoDeMesSinUf) {
    Payroll().opciones.NoDescSisPat = false;
    const ResultadoPlanilla r = Carga(0);
    EXPECT_EQ(r.nEmpleados, 8);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{
                             "Araya Soto, Ana|3", "Araya Soto, Ana|4", "Bravo Lagos, Bruno|3", "Bravo Lagos, Bruno|4",
                             "Castro Díaz, Carla|3", "Díaz Fuentes, Diego|3", "Espinoza Gómez, Elena|3",
                             "Gómez Ibáñez, Gloria|3"}));
    EXPECT_EQ(grid.ColWidth(kPlMes), 400);
    EXPECT_EQ(grid.TextMatrix(1, kPlMes), "Mes");
    EXPECT_EQ(grid.TextMatrix(1, kPlSisTrab), "Patronal");
    // The advanced cost centres of the year's months make columns too.
    EXPECT_EQ(grid.TextMatrix(1, 78), "Proyecto Norte");
    // April has no UF: the loan in UF and the savings above 50 UF count nothing.
    EXPECT_EQ(Celda("Araya", 73, 3), "74.000");
    EXPECT_EQ(Celda("Araya", 73, 4), "");
    EXPECT_EQ(Celda("Bravo", kPlLeyesSociales, 4), "0");
    EXPECT_EQ(tot.TextMatrix(0, 73), "74.000");
    EXPECT_EQ(tot.TextMatrix(0, kPlRut), " 8");
    EXPECT_EQ(tot.TextMatrix(0, kPlSueldoBase), "7.700.000");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, "No existe el valor de la UF de Abril 2024.\r\n"
                                    "Los montos en UF de esos meses no se incluyen en la planilla.");
}

TEST_F(PlanillaMensualTest, CentroDeCostoUnoSinCentroYRolPrivado) {
    struct Caso {
        int32_t cc;  // 0: the ADM centre
        bool rolPrivado;
        std::vector<std::string> filas;
        int32_t anchoCC;
        std::string primeraVariable;  // row 1 of column 72
    };
    const Caso casos[] = {
        {0, false, {"Araya Soto, Ana|3", "Castro Díaz, Carla|3"}, 0, "Préstamo Auto"},
        {-2, false, {"Gómez Ibáñez, Gloria|3"}, 900, "Quincena"},
        {-1, true,
         {"Araya Soto, Ana|3", "Bravo Lagos, Bruno|3", "Castro Díaz, Carla|3", "Díaz Fuentes, Diego|3",
          "Espinoza Gómez, Elena|3", "Fuentes Herrera, Felipe|3", "Gómez Ibáñez, Gloria|3"},
         900, "Quincena"},
    };
    for (const Caso& c : casos) {
        Payroll().usuario.RolPrivado = c.rolPrivado;
        Carga(3, c.cc == 0 ? adm_ : c.cc);
        EXPECT_EQ(Nombres(), c.filas) << c.cc;
        EXPECT_EQ(grid.ColWidth(kPlCCosto), c.anchoCC) << c.cc;
        EXPECT_EQ(grid.TextMatrix(1, 72), c.primeraVariable) << c.cc;
    }
    // Only the user with the right sees the private roll's bonus column.
    bool directorio = false;
    for (int32_t col = 72; col < grid.Cols(); ++col) directorio |= grid.TextMatrix(1, col) == "Directorio";
    EXPECT_TRUE(directorio);
    Payroll().usuario.RolPrivado = false;
    Carga(3);
    for (int32_t col = 72; col < grid.Cols(); ++col) EXPECT_NE(grid.TextMatrix(1, col), "Directorio");
}

TEST_F(PlanillaMensualTest, BonosDeMesesSinValorGuardadoSeCalculanDelMonto) {
    Carga(10, -1, false, 2013);
    // 1,5 UF at 23.000; 1.000 a day for 22 days; 30.000 for 22 of 30 days.
    EXPECT_EQ(grid.TextMatrix(1, 72), "Asistencia");
    EXPECT_EQ(grid.TextMatrix(1, 73), "Cumpleaños");
    EXPECT_EQ(grid.TextMatrix(1, 74), "Semana");
    EXPECT_EQ(Celda("Araya", 72), "22.000");
    EXPECT_EQ(Celda("Araya", 73), "34.500");
    EXPECT_EQ(Celda("Araya", 74), "22.000");
    EXPECT_EQ(tot.TextMatrix(0, 73), "34.500");
    EXPECT_EQ(grid.TextMatrix(1, kPlSisTrab), "Trabajador");
}

TEST_F(PlanillaMensualTest, ResumenConListasDeInstituciones) {
    Payroll().opciones.NoDescSisPat = false;
    const ResultadoPlanilla r = Carga(3, -1, true);
    EXPECT_EQ(Celda("Araya", kPlNombIsapre), "Fonasa");
    const std::vector<FilaResumen> filas = ResumenPlanilla(grid, tot, r, true);
    ASSERT_GT(filas.size(), 10u);
    EXPECT_EQ(filas[0].concepto, "Número de empleados");
    EXPECT_EQ(filas[0].valor, "6");
    EXPECT_EQ(filas[1].concepto, " Sueldo Base");
    EXPECT_EQ(filas[1].valor, "5.500.000");
    EXPECT_EQ(filas[2].concepto, "Valor Días No Trabajado");
    EXPECT_EQ(filas[2].valor, "0");
    // The pension funds, the health insurers (Fonasa without prefix), the
    // second accounts (none).
    const std::string afp = Celda("Araya", kPlNombAFP);
    std::vector<std::pair<std::string, std::string>> cola;
    for (size_t i = filas.size() - 8; i < filas.size(); ++i) cola.emplace_back(filas[i].concepto, filas[i].valor);
    EXPECT_EQ(cola, (std::vector<std::pair<std::string, std::string>>{
                        {"C.C. Avanc. Proyecto Sur", "0"},
                        {"  ", ""},
                        {"AFP " + afp + "  (4)", "423.000"},
                        {"  ", ""},
                        {"Fonasa  (2)", "126.000"},
                        {"Isapre Banmédica  (1)", "90.000"},
                        {"Isapre Consalud  (1)", "35.000"},
                        {"  ", ""}}));
}

}  // namespace
}  // namespace qsr::test
