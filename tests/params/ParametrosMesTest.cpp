// The company-month parameters below their window: the checks of Aceptar
// in order, the comparison that decides whether stored results are lost,
// and the save that writes the row and removes only that company-month's
// results, together or not at all.
#include "EmpresaParamsFixture.h"
#include "common/Clock.h"
#include "common/Log.h"
#include "params/ParametrosMes.h"

namespace qsr::test {
namespace {

// Adds nothing to the shared fixture; the tests work on company id_ that it provides.
class ParametrosMesTest : public EmpresaParamsTest {};

// Month data that passes every check in ChequeaParametrosMes: a 0.93 accident rate and an active
// SIS range of 2, with no Caja or Mutual. Each case changes only what it tests.
DatosParametrosMes Base(int32_t anoMes) {
    DatosParametrosMes d;
    d.anoMes = anoMes;
    d.porcSeguro = 0.93;
    d.rangoSisActivo = true;
    d.rangoSis = 2;
    return d;
}

// Puts the checks on one line each, marking those that stop the save with "ALTO ", so a whole list
// can be compared as one string and shown when an assertion fails.
std::string Textos(const std::vector<ChequeoMes>& v) {
    std::string s;
    for (const ChequeoMes& c : v) s += (c.detiene ? "ALTO " : "") + c.texto + "\n";
    return s;
}

TEST(ChequeosMesTest, LaTasaDeLaCajaDelMes) {
    DatosParametrosMes d = Base(202202);
    d.idCaja = 3;
    d.porcCaja = 3.1;  // typed "3,1"
    // For 202202 the expected Caja rate is 6,45 %, so 3.1 draws one reminder that does not stop
    // the save.
    std::vector<ChequeoMes> r = ChequeaParametrosMes(d);
    ASSERT_EQ(r.size(), 1u) << Textos(r);
    EXPECT_EQ(r[0].texto, "El porcentaje de la Caja de Compensación debería ser 6,45%.");
    EXPECT_FALSE(r[0].detiene);

    // At 7.5 the same reminder comes first and then the stop for going over 7,0 %, which also
    // names Tx_PorCaja as the control to focus.
    d.porcCaja = 7.5;
    r = ChequeaParametrosMes(d);
    ASSERT_EQ(r.size(), 2u) << Textos(r);
    EXPECT_EQ(r[1].texto, "El porcentaje de la Caja de Compensación no puede ser más de 7,0%.");
    EXPECT_TRUE(r[1].detiene);
    EXPECT_STREQ(r[1].control, "Tx_PorCaja");

    d.porcCaja = 6.45;
    EXPECT_TRUE(ChequeaParametrosMes(d).empty());
    d.anoMes = 202012;  // from December 2020 the rate was 3.1 %
    d.porcCaja = 3.1;
    EXPECT_TRUE(ChequeaParametrosMes(d).empty());
}

// Each case starts from Base, changes one field, and checks only the last message and whether it
// stops, because notices raised earlier in the order may come before it.
TEST(ChequeosMesTest, CadaAltoEnSuOrden) {
    struct Caso {
        const char* nombre;
        void (*prepara)(DatosParametrosMes&);
        const char* ultimo;
        bool detiene;
    };
    // A rate of 5.5 only warns, while a missing one stops. For 200906 a missing SIS range draws no
    // message at all, so the range is required only from a later month.
    const Caso casos[] = {
        {"sin tasa", [](DatosParametrosMes& d) { d.porcSeguro = 0; },
         "Debe ingresar porcentaje para seguro de accidentes.", true},
        {"tasa alta", [](DatosParametrosMes& d) { d.porcSeguro = 5.5; },
         "Verifique que el porcentaje para seguro de accidentes sea el correcto, el valor es muy alto.", false},
        {"sin rango SIS", [](DatosParametrosMes& d) { d.rangoSis = 0; },
         "Deber seleccionar el rango de trabajadores SIS.", true},
        {"rango antes de jul 2009", [](DatosParametrosMes& d) { d.rangoSis = 0; d.anoMes = 200906; }, nullptr, false},
        {"mutual sin nombre", [](DatosParametrosMes& d) { d.mutual = true; },
         "Deber seleccionar el nombre de la Mutual.", true},
        {"caja sin tasa", [](DatosParametrosMes& d) { d.idCaja = 1; },
         "Falta ingresar porcentaje de la Caja de Compensación.", true},
    };
    // A null expected text means the list must be empty.
    for (const Caso& c : casos) {
        DatosParametrosMes d = Base(202202);
        c.prepara(d);
        const std::vector<ChequeoMes> r = ChequeaParametrosMes(d);
        if (!c.ultimo) {
            EXPECT_TRUE(r.empty()) << c.nombre << "\n" << Textos(r);
            continue;
        }
        ASSERT_FALSE(r.empty()) << c.nombre;
        EXPECT_EQ(r.back().texto, c.ultimo) << c.nombre;
        EXPECT_EQ(r.back().detiene, c.detiene) << c.nombre;
    }
}

// The COVID insurance checks are separate from ChequeaParametrosMes. A company without a premium,
// or a premium without a company, stops the save; with kCiaCovidOtra the premium is an amount, and
// 120 only draws a warning.
TEST(ChequeosMesTest, SeguroCovid) {
    DatosParametrosMes d = Base(202106);
    d.idCiaCovid = 2;
    EXPECT_EQ(Textos(ChequeaCovidMes(d)), "ALTO Falta la prima del Seguro COVID-19\n");
    d.idCiaCovid = 0;
    d.primaCovid = 0.4;
    EXPECT_EQ(Textos(ChequeaCovidMes(d)), "ALTO Falta seleccionar la compañia de seguros para COVID-19\n");
    d.idCiaCovid = kCiaCovidOtra;
    d.primaCovid = 120;  // pesos
    EXPECT_EQ(Textos(ChequeaCovidMes(d)),
              "La prima del seguro Covid-19 es muy alta, verifique que sea la correcta.\n");
}

// The third argument is the Caja the month had before: 0 means the Caja is being switched on, and
// 1 is a change between two Cajas.
TEST_F(ParametrosMesTest, AvisosDelGrabado) {
    DatosParametrosMes d = Base(202202);
    // 0.9 is under the 0.93 floor, so saving draws only the accident-rate warning.
    d.porcSeguro = 0.9;
    EXPECT_EQ(Textos(AvisosGrabaMes(id_, d, 0)),
              "Verifique que la tasa del seguro de accidentes sea la correcta. No debería ser inferior a 0,93%.\n");
    // Switching the Caja on, with old-regime employees, names how many.
    Empleado(1, "Uno", false, 0, 1);
    // Only the two employees created with the extra arguments count as old regime, so the notice
    // names 2 and leaves out "Tres".
    Empleado(2, "Dos", false, 0, 1);
    Empleado(3, "Tres");
    d.porcSeguro = 0.93;
    d.idCaja = 2;
    EXPECT_EQ(Textos(AvisosGrabaMes(id_, d, 0)),
              "ATENCIÓN\r\n\r\nDebe revisar los porcentajes asignados para sus 2 empleados que pertenecen al Régimen "
              "Antiguo.\n");
    // Between two Cajas nothing is said.
    EXPECT_TRUE(AvisosGrabaMes(id_, d, 1).empty());
}

// The rows hold rates as fractions (0.0093), unlike the percent values in DatosParametrosMes.
// Changing the bonus text, zone, COVID company or premium keeps the stored results; changing the
// accident rate, the Caja rate or the family-allowance flag does not.
TEST_F(ParametrosMesTest, SoloLasTasasCambianLosResultados) {
    FilaAnoMesEmpr a;
    a.idAnoMesEmp = 1;
    a.porcSeguro = 0.0093;
    a.porcCaja = 0.0645;
    a.rangoSis = 2;
    FilaAnoMesEmpr b = a;
    b.seguro = 4;
    b.txBono = "Navidad";
    b.idZona = 3;
    b.idCiaCovid = 2;
    b.primaCovid = 0.4;
    EXPECT_FALSE(CambiaResultadosMes(a, b));
    b.porcSeguro = 0.0095;
    EXPECT_TRUE(CambiaResultadosMes(a, b));
    b = a;
    b.asigFamPorTramo = false;
    EXPECT_TRUE(CambiaResultadosMes(a, b));
    b = a;
    b.porcCaja = 0.031;
    EXPECT_TRUE(CambiaResultadosMes(a, b));
}

// The row is written (made first when missing) and only this company's
// results of this month go, in the same transaction.
TEST_F(ParametrosMesTest, GrabaYBorraSoloLosResultadosDeEseMes) {
    // A second company with results in the same month shows that the removal is limited to id_.
    const int32_t otra = Nueva(77000000, "Otra SpA", 202202);
    Empleado(1, "Perez");
    Resumen(id_, 1, 202202);
    Resumen(id_, 1, 202201);
    Resumen(otra, 1, 202202);

    FilaAnoMesEmpr f;
    f.porcSeguro = 0.0095;
    f.idCaja = 2;
    f.porcCaja = 0.031;
    f.rangoSis = 2;
    f.txBono = "Navidad";
    f.primaCovid = 0.42;
    // 202203 has no row yet, so the save creates one; with the final flag false, nothing is
    // removed.
    ASSERT_TRUE(GrabaAnoMesEmpr(Payroll(), DbSession.Db, id_, 202203, f, false));
    const FilaAnoMesEmpr l = LeeAnoMesEmpr(id_, 202203);
    ASSERT_NE(l.idAnoMesEmp, 0);
    // Compared as floats, so a rounding difference in the stored double does not fail the test.
    EXPECT_FLOAT_EQ(static_cast<float>(l.porcSeguro), 0.0095f);
    EXPECT_EQ(l.idCaja, 2);
    // The bonus text may come back padded with blanks, hence the trim.
    EXPECT_EQ(TrimBlanks(l.txBono), "Navidad");
    ASSERT_TRUE(l.primaCovid.has_value());
    EXPECT_FLOAT_EQ(static_cast<float>(*l.primaCovid), 0.42f);

    // With the final flag true, only id_'s results for 202202 are removed; its 202201 result and
    // the other company's 202202 result stay, and the month keeps exactly one AnoMesEmpr row.
    ASSERT_TRUE(GrabaAnoMesEmpr(Payroll(), DbSession.Db, id_, 202202, f, true));
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202202"), 0);
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202201"), 1);
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + std::to_string(otra) + " AND AnoMes=202202"), 1);
    EXPECT_EQ(Cuenta("AnoMesEmpr", "idEmpresa=" + IdTxt() + " AND AnoMes=202202"), 1);

    // A failing update takes the deletion back with it.
    Resumen(id_, 1, 202202);
    // The row now exists, so the save updates it and the trigger aborts; the Resumen row removed
    // earlier in the same transaction comes back.
    Exec("CREATE TEMP TRIGGER NoMes BEFORE UPDATE ON AnoMesEmpr BEGIN SELECT RAISE(ABORT, 'no'); END");
    f.porcSeguro = 0.02;
    EXPECT_FALSE(GrabaAnoMesEmpr(Payroll(), DbSession.Db, id_, 202202, f, true));
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202202"), 1);
}

// A save whose removal of the month's results fails half-way rolls back
// whole: the removals that did run are not logged as done, and the cause of
// the failure is.
TEST_F(ParametrosMesTest, UnaGrabacionRevertidaNoRegistraLasInvalidaciones) {
    Empleado(1, "Perez");
    Empleado(2, "Soto");
    Resumen(id_, 1, 202202);
    Resumen(id_, 2, 202202);
    // The deletion of employee 2's result aborts while employee 1's may already be gone; both rows
    // must remain after the rollback.
    Exec("CREATE TEMP TRIGGER NoBorra BEFORE DELETE ON Resumen WHEN old.idEmpl=2 BEGIN SELECT RAISE(ABORT, 'no'); "
         "END");
    // The log's earlier content is saved so that only what this save appends is searched.
    const std::string antes = ReadFileBytes(LogFilePath(Now()));
    FilaAnoMesEmpr f;
    f.porcSeguro = 0.0095;
    EXPECT_FALSE(GrabaAnoMesEmpr(Payroll(), DbSession.Db, id_, 202202, f, true));
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202202"), 2);
    const std::string log = ReadFileBytes(LogFilePath(Now())).substr(antes.size());
    // No entry recording a data change may appear for the rolled-back removals, but the failure
    // must be logged with the company and the month.
    EXPECT_EQ(log.find("Modificación de datos"), std::string::npos) << log;
    EXPECT_NE(log.find("GrabaAnoMesEmpr: idEmpresa " + IdTxt() + ", AnoMes 202202, "), std::string::npos) << log;
}

}  // namespace
}  // namespace qsr::test
