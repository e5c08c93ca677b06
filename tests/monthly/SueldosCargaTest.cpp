// Loading the salary-detail grid: the cells of a normal load, the order by
// RUT, and the copy of the previous month (new rows of active employees,
// the employer's salary following the pension cap, the minimum income, the
// bonus that is not carried over, adding only the missing employees).
#include <gtest/gtest.h>

#include "monthly/SueldosCarga.h"
#include "monthly/SueldosFixture.h"

namespace qsr::test {
namespace {

class CargaSueldosTest : public SueldosTest {
protected:
    ResultadoCargaSueldos Carga(GridModel& g, bool copia = false, bool soloFaltantes = false, bool ordenRut = false,
                                int32_t anoMes = kMes) {
        if (g.Cols() != kSuCols) SetupGridSueldos(g);
        OpcionesCargaSueldos p;
        p.anoMes = anoMes;
        p.copia = copia;
        p.soloFaltantes = soloFaltantes;
        p.ordenRut = ordenRut;
        return CargaSueldos(Payroll(), g, p, mes_);
    }
    MesEmpr mes_;
};

TEST_F(CargaSueldosTest, HorasEnCeroDejanLaCeldaVacia) {
    // Stored zeros (what a saved row holds) show as empty cells, never as a
    // lone decimal sign; hours that exist keep their decimals.
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA MARÍA", 12345678});
    const int32_t id = Sueldo(ana, kMes);
    Exec("UPDATE Sueldos SET HorasExt=0, HorasExt100=0, nOtrasHrsExt=1.5, DiasNoTrab=0 WHERE idSueldos=" +
         std::to_string(id));
    GridModel g;
    ASSERT_TRUE(Carga(g).ok);
    EXPECT_EQ(g.TextMatrix(2, kSuHorasExt), "");
    EXPECT_EQ(g.TextMatrix(2, kSuHorasExt100), "");
    EXPECT_EQ(g.TextMatrix(2, kSuNOtrasHrsExt), "1,5");
    EXPECT_EQ(g.TextMatrix(2, kSuDiasNoTrab), "");
}

TEST_F(CargaSueldosTest, CeldasDeUnaCargaNormal) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA MARÍA", 12345678});
    const int32_t beto = Empleado({"BRAVO", "LUNA", "BETO", 9876543, false, 0});
    const int32_t uf = Empleado({"CASTRO", "DÍAZ", "CARLA", 11222333});
    SueldoPrueba s;
    s.ptPesado = 0.04;
    s.idZona = -1;
    s.tramo = 7;
    s.diasNoTrab = 2.5;
    const int32_t idAna = Sueldo(ana, kMes, s);
    SueldoPrueba inactivo;
    inactivo.base = -1;
    Sueldo(beto, kMes, inactivo);
    SueldoPrueba enUf;
    enUf.base = 2.5;
    Sueldo(uf, kMes, enUf);
    Sueldo(ana, kMesAnt);  // another month: not loaded

    GridModel g;
    const ResultadoCargaSueldos r = Carga(g);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.filas, 3);
    // By surname: Araya, Bravo (inactive, still shown), Castro.
    EXPECT_EQ(g.TextMatrix(2, kSuEmpleado), "Araya Soto, Ana María");
    EXPECT_EQ(g.TextMatrix(2, kSuRut), "12.345.678-5");
    EXPECT_EQ(g.TextMatrix(2, kSuSueldoBase), "500.000");
    EXPECT_EQ(g.TextMatrix(2, kSuTipoSueldo), "Mensual");
    EXPECT_EQ(g.TextMatrix(2, kSuTPesado), " 4%");
    EXPECT_EQ(g.TextMatrix(2, kSuPTPesado), "4");
    EXPECT_EQ(g.TextMatrix(2, kSuZona), "(no aplica)");
    EXPECT_EQ(g.TextMatrix(2, kSuIdZona), "-1");
    EXPECT_EQ(g.TextMatrix(2, kSuDiasNoTrab), "2,5");
    EXPECT_EQ(g.TextMatrix(2, kSuDiasNoTrabIni), "2,5");
    EXPECT_EQ(g.TextMatrix(2, kSuGratific), "-1");
    EXPECT_EQ(g.TextMatrix(2, kSuHorasSem), "45,0");
    EXPECT_EQ(g.TextMatrix(2, kSuIdSueldos), std::to_string(idAna));
    // A bracket outside the month's table: none, and the row is saved so.
    EXPECT_EQ(g.TextMatrix(2, kSuTramo), "");
    EXPECT_EQ(g.TextMatrix(2, kSuTramoAsigFam), "0");
    EXPECT_EQ(g.TextMatrix(2, kSuEstado), "U");

    EXPECT_EQ(g.TextMatrix(3, kSuEmpleado), "Bravo Luna, Beto");
    EXPECT_EQ(g.TextMatrix(3, kSuSueldoBase), "-1,00");
    // Not insured: the insured base is not shown.
    EXPECT_EQ(g.TextMatrix(3, kSuImpSegCes), "");
    EXPECT_EQ(g.TextMatrix(3, kSuEstado), "");
    EXPECT_EQ(g.TextMatrix(3, kSuTPesado), "");
    EXPECT_EQ(g.TextMatrix(4, kSuSueldoBase), "2,50");
    EXPECT_EQ(g.TextMatrix(4, kSuEstado), "");

    // By amount: the amount shown, bracket and dependants hidden.
    EXPECT_EQ(g.ColWidth(kSuAsigFamiliar), 1100);
    EXPECT_EQ(g.ColWidth(kSuTramo), 0);
    EXPECT_EQ(g.TextMatrix(1, kSuNCargasFam), "");
}

TEST_F(CargaSueldosTest, OrdenPorRutRellenaADiezCaracteres) {
    const int32_t ocho = Empleado({"ALARCÓN", "PAZ", "LUIS", 10000000});
    const int32_t siete = Empleado({"ZAMORA", "REY", "JUAN", 9000000});
    Sueldo(ocho, kMes);
    Sueldo(siete, kMes);
    GridModel g;
    Carga(g, false, false, true);
    EXPECT_EQ(SuId(g, 2, kSuIdEmpl), siete);
    EXPECT_EQ(SuId(g, 3, kSuIdEmpl), ocho);
    Carga(g);
    EXPECT_EQ(SuId(g, 2, kSuIdEmpl), ocho);
}

TEST_F(CargaSueldosTest, CopiaSubeElIMMYDejaLoDemas) {
    Indicadores(kMesAnt, 37'000, 320'000);
    Indicadores(kMes, 37'200, 350'000);
    struct Caso {
        double base;
        int32_t tSueldo;
        const char* esperado;
    };
    const Caso casos[] = {{320'000, 1, "350.000"}, {330'000, 1, "350.000"}, {350'000, 1, "350.000"},
                          {400'000, 1, "400.000"}, {2.5, 1, "2,50"},        {320'000, 2, "320.000"}};
    std::vector<int32_t> ids;
    int32_t rut = 10000001;
    for (const Caso& c : casos) {
        const int32_t id = Empleado({"E" + std::to_string(rut), "X", "Y", rut++});
        SueldoPrueba s;
        s.base = c.base;
        s.tSueldo = c.tSueldo;
        Sueldo(id, kMesAnt, s);
        ids.push_back(id);
    }
    // An inactive employee is not copied.
    Sueldo(Empleado({"ZZ", "INACTIVO", "X", 5555555, false}), kMesAnt);

    GridModel g;
    const ResultadoCargaSueldos r = Carga(g, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.filas, 6);
    EXPECT_EQ(r.actIMM, 2);
    EXPECT_EQ(r.diarios, 1);
    for (size_t i = 0; i < ids.size(); ++i) {
        const int32_t f = FilaDe(g, ids[i]);
        ASSERT_GE(f, 0);
        EXPECT_EQ(g.TextMatrix(f, kSuSueldoBase), casos[i].esperado) << casos[i].base;
        EXPECT_EQ(g.TextMatrix(f, kSuEstado), "I");
        EXPECT_EQ(g.TextMatrix(f, kSuIdSueldos), "");
        EXPECT_EQ(g.TextMatrix(f, kSuDiasNoTrab), "");
    }
    ASSERT_EQ(r.avisos.size(), 2u);
    EXPECT_EQ(r.avisos[0].texto, "Se actualizaron 2 remuneraciones de IMM.");
    EXPECT_NE(r.avisos[1].texto.find("Hay 1 empleados con sueldo diario"), std::string::npos);
}

// The pension cap of 2024 is 84,3 UF (Superintendencia de Pensiones, from
// February 2024).  An employer's salary at the cap follows it into the
// copied month: in pesos 84,3 x 37.000 = 3.119.100 in March becomes
// 84,3 x 37.200 = 3.135.960 in April; in UF it stays 84,3.
TEST_F(CargaSueldosTest, CopiaSigueElTopeDelSueldoEmpresarial) {
    SueldoPrueba pesos;
    pesos.base = 3'119'100;
    const int32_t a = Empleado({"ALBA", "X", "A", 10000001, true, 1, 0, true});
    Sueldo(a, kMesAnt, pesos);
    SueldoPrueba enUf;
    enUf.base = 84.3;
    const int32_t b = Empleado({"BERA", "X", "B", 10000002, true, 1, 0, true});
    Sueldo(b, kMesAnt, enUf);
    // The same amount for someone who is not the employer stays.
    const int32_t c = Empleado({"CORA", "X", "C", 10000003});
    Sueldo(c, kMesAnt, pesos);

    GridModel g;
    const ResultadoCargaSueldos r = Carga(g, true);
    EXPECT_EQ(r.actEmpresarial, 2);
    EXPECT_EQ(SuNum(g, FilaDe(g, a), kSuSueldoBase), 3'135'960);
    EXPECT_DOUBLE_EQ(SuNum(g, FilaDe(g, b), kSuSueldoBase), 84.3);
    EXPECT_EQ(SuNum(g, FilaDe(g, c), kSuSueldoBase), pesos.base);

    // Without the month's UF the employer's pesos stay, with a warning.
    Exec("DELETE FROM UF WHERE AnoMes=" + std::to_string(kMes));
    const ResultadoCargaSueldos sinUf = Carga(g, true);
    EXPECT_EQ(SuNum(g, FilaDe(g, a), kSuSueldoBase), pesos.base);
    ASSERT_FALSE(sinUf.avisos.empty());
    EXPECT_EQ(sinUf.avisos[0].texto.rfind("¡¡ATENCIÓN!!\nNo se ha ingresado el valor de la UF", 0), 0u);
}

TEST_F(CargaSueldosTest, ElBonoDeNavidadNoSeCopia) {
    Payroll().opciones.PrtLiq = 0;
    const int32_t id = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
    SueldoPrueba s;
    s.bono = 80'000;
    Sueldo(id, kMesAnt, s);
    Exec("UPDATE AnoMesEmpr SET TxBono='Producción' WHERE AnoMes=" + std::to_string(kMes));
    const std::pair<const char*, bool> casos[] = {
        {"Navidad", false}, {"NAVIDAD", false}, {"nAvIdAd", false}, {"Septiembre", false}, {"Producción", true}, {"", true}};
    for (const auto& [anterior, copia] : casos) {
        Exec("UPDATE AnoMesEmpr SET TxBono='" + std::string(anterior) + "' WHERE AnoMes=" + std::to_string(kMesAnt));
        GridModel g;
        const ResultadoCargaSueldos r = Carga(g, true);
        EXPECT_EQ(r.bonoNoCopiado, !copia) << anterior;
        EXPECT_EQ(g.TextMatrix(2, kSuBono), copia ? "80.000" : "") << anterior;
        EXPECT_EQ(g.TextMatrix(1, kSuBono), copia ? "Producción" : "") << anterior;
        // Only this load's record forgets the caption.
        EXPECT_EQ(mes_.TxBono, copia ? "Producción" : "") << anterior;
    }
}

TEST_F(CargaSueldosTest, CopiaDeLosFaltantesDejaLasFilasDeLaGrilla) {
    const int32_t a = Empleado({"ARAYA", "X", "A", 10000001});
    const int32_t b = Empleado({"BRAVO", "X", "B", 10000002});
    const int32_t c = Empleado({"CASTRO", "X", "C", 10000003});
    Sueldo(a, kMesAnt);
    Sueldo(b, kMesAnt);
    Sueldo(c, kMesAnt);
    SueldoPrueba propio;
    propio.base = 777'000;
    Sueldo(b, kMes, propio);
    GridModel g;
    Carga(g);
    ASSERT_EQ(g.TextMatrix(2, kSuSueldoBase), "777.000");
    g.SetRows(g.Rows() + 3);  // the blank rows the window adds
    const ResultadoCargaSueldos r = Carga(g, true, true);
    EXPECT_EQ(r.filas, 3);
    EXPECT_EQ(SuId(g, 2, kSuIdEmpl), b);
    EXPECT_EQ(g.TextMatrix(2, kSuSueldoBase), "777.000");
    EXPECT_EQ(SuId(g, 3, kSuIdEmpl), a);
    EXPECT_EQ(SuId(g, 4, kSuIdEmpl), c);
    EXPECT_EQ(g.TextMatrix(3, kSuEstado), "I");
}

TEST_F(CargaSueldosTest, MesSinParametrosDejaLaGrillaVacia) {
    GridModel g;
    SetupGridSueldos(g);
    g.SetRows(10);
    g.SetTextMatrix(3, kSuEmpleado, "Quedó de antes");
    const ResultadoCargaSueldos r = Carga(g, false, false, false, 202405);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(g.Rows(), kSuPrimeraFila);
    EXPECT_NE(Sink().Last().find("No se encontró información para la empresa"), std::string::npos);
}

TEST(SueldoBaseCopiadoTest, SoloIgualdadesExactas) {
    IndicadoresCopia ind;
    ind.mesAnterior = 202403;
    ind.mes = 202404;
    ind.ufAnterior = 37'000;
    ind.uf = 37'200;
    ind.immAnterior = 460'000;
    ind.imm = 500'000;
    CambioCopia cambio;
    EXPECT_EQ(SueldoBaseCopiado(ind, 459'999, false, 0, 1, cambio), 459'999);
    EXPECT_EQ(cambio, CambioCopia::Ninguno);
    EXPECT_EQ(SueldoBaseCopiado(ind, 499'999, false, 0, 1, cambio), 500'000);
    EXPECT_EQ(cambio, CambioCopia::IMM);
    EXPECT_EQ(SueldoBaseCopiado(ind, 500'000, false, 0, 1, cambio), 500'000);
    EXPECT_EQ(cambio, CambioCopia::Ninguno);
    EXPECT_EQ(SueldoBaseCopiado(ind, -1, false, 0, 1, cambio), -1);
    // A lower minimum income never lowers a salary.
    ind.imm = 400'000;
    EXPECT_EQ(SueldoBaseCopiado(ind, 460'000, false, 0, 1, cambio), 460'000);
}

}  // namespace
}  // namespace qsr::test
