// The savings rules below the windows: the monthly caps worked by hand, the
// value shown and stored for each value type (a stored 150 % is never
// divided again), the check that mirrors the unique indexes, a save that
// the index refuses leaving everything as it was, and the calculation's
// loaders reading every row of an employee-month.
#include "monthly/Ahorros.h"

#include "monthly/AhorrosFixture.h"
#include "payroll/CargaAhorros.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/TablasLegales.h"

namespace qsr::test {
namespace {

using A = ChequeoTope::Accion;

class AhorrosReglasTest : public AhorrosTest {};

constexpr const char* kTope50 =
    "El tope mensual del APV para la Rebaja de la base de impuesto es de UF 50.\r\n¿Desea mantener este monto?";

TEST(ChkTopeAPV, CasosTrabajados) {
    // The month's UF at 37.000 and the partner's cap 8,16 UF (10 % of 81,6).
    const MesTopeAPV mes{202306, 37000, 8.16};
    struct Caso {
        int32_t tipo;
        double valor;
        int32_t regimen;
        bool socio;
        bool apv;
        A accion;
        const char* texto;
        size_t avisos;
    };
    const Caso casos[] = {
        {3, 50, 2, false, true, A::Acepta, "", 0},
        {3, 50.01, 2, false, true, A::Pregunta, kTope50, 0},
        {2, 1850000, 2, false, true, A::Acepta, "", 0},         // exactly 50 UF
        {2, 1850370, 2, false, true, A::Pregunta, kTope50, 0},  // 50,01 UF once rounded
        {3, 500, 1, false, true, A::Acepta, "", 0},             // regime A: no cap
        {1, 99.99, 2, false, true, A::Acepta, "", 0},
        {1, 100, 2, false, true, A::Rechaza, "El porcentaje no puede ser más del 100%.", 0},
        {3, 8.16, 2, true, true, A::Acepta, "", 0},
        {3, 8.17, 2, true, true, A::Pregunta,
         "El tope mensual del APV patronal para la Rebaja de la base de impuesto es de UF 8,16.\r\n"
         "¿Desea mantener este monto?",
         0},
        {3, 75, -1, false, false, A::Acepta, "", 0},
        {3, 75.01, -1, false, false, A::Acepta, "", 1},  // the yearly reminder, the deposit stays
        {3, 900, -1, true, false, A::Acepta, "", 0},     // a partner has no deposit to remind of
    };
    for (const Caso& c : casos) {
        const ChequeoTope r = ChkTopeAPV(c.tipo, c.valor, c.regimen, c.socio, c.apv, mes);
        EXPECT_EQ(r.accion, c.accion) << c.tipo << " " << c.valor;
        EXPECT_EQ(r.texto, c.texto) << c.tipo << " " << c.valor;
        EXPECT_EQ(r.avisos.size(), c.avisos) << c.tipo << " " << c.valor;
    }
    const ChequeoTope dc = ChkTopeAPV(3, 75.01, -1, false, false, mes);
    EXPECT_EQ(dc.avisos.at(0).texto,
              "Recuerde que el tope anual de Depósito Convenido exento de impuesto es de UF 900 (UF 75 mensual).");
    // Without a UF value (none, or stored as 0) pesos are not compared: no
    // division by zero and no negative UF, and the clerk is told.
    for (double uf : {-1.0, 0.0}) {
        const ChequeoTope r = ChkTopeAPV(2, 99999999, 2, false, true, {202306, uf, 8.16});
        EXPECT_EQ(r.accion, A::Acepta);
        ASSERT_EQ(r.avisos.size(), 1u);
        EXPECT_EQ(r.avisos[0].texto, "No se revisó el tope mensual porque falta el valor de la UF de Jun 2023.");
        EXPECT_EQ(AvisoTopeAPVC(2, 99999999, 2, {202306, uf, 0}).size(), 1u);
    }
    // The collective reminder: 10,5 + 40 UF under regime 2; not under 1, not at 50.
    EXPECT_EQ(AvisoTopeAPVC(3, 50.5, 2, mes).at(0).texto, "Recuerde que el tope mensual del APV es de 50 UF.");
    EXPECT_TRUE(AvisoTopeAPVC(3, 50.5, 1, mes).empty());
    EXPECT_TRUE(AvisoTopeAPVC(3, 50, 2, mes).empty());
}

TEST_F(AhorrosReglasTest, TopeDelSocioDelMes) {
    EXPECT_DOUBLE_EQ(TopeAFP10(202306), 8.16);  // pension cap 81,6 UF
    const MesTopeAPV m = LeeMesTopeAPV(kAbril);
    EXPECT_DOUBLE_EQ(m.valorUF, kUF);
    EXPECT_DOUBLE_EQ(m.topePatronal, 8.43);
    EXPECT_DOUBLE_EQ(LeeMesTopeAPV(202201).valorUF, -1);
}

TEST(ValoresAhorro, UnPorcentajeGuardadoNoSeDivideOtraVez) {
    struct Caso {
        int32_t tipo;
        double guardado;
        const char* muestra;
    };
    const Caso casos[] = {{1, 1.5, "150,00"}, {1, 0.05, "5,00"}, {1, 0.005, "0,50"},
                          {3, 2.5, "2,50000"}, {2, 150000, "150.000"}};
    for (const Caso& c : casos) {
        const std::string t = FmtValorGuardado(c.tipo, c.guardado, 5);
        EXPECT_EQ(t, c.muestra);
        EXPECT_NEAR(ValorGuardado(c.tipo, t), c.guardado, 1e-9) << c.muestra;
    }
    // Typed: below 1 a percentage is a fraction; a cell left as it opened
    // keeps its value.
    EXPECT_EQ(FmtValorDigitado(1, "0,5", "", 5), "50,00");
    EXPECT_EQ(FmtValorDigitado(1, "5", "", 5), "5,00");
    EXPECT_EQ(FmtValorDigitado(1, "0,5", "0,5", 5), "0,50");
    EXPECT_EQ(FmtValorDigitado(3, "0,5", "", 5), "0,50000");
    EXPECT_EQ(FmtValorDigitado(2, "1234,6", "", 5), "1.235");
}

TEST(IndiceUnico, FilasVisiblesYGuardadasQueNoSeMuestran) {
    // Grid rows: Juan at institution 1 (stored, key 10) and a new row of Ana
    // at institution 2.  Stored rows of the month: 10 (shown), Ana at 2
    // under another cost centre (key 11), Pedro at 3 (key 12).
    const std::vector<FilaClave> visibles = {{1, 100, 1, 10}, {2, 200, 2, 0}};
    const std::vector<ClaveGuardada> guardadas = {{10, 100, 1}, {11, 200, 2}, {12, 300, 3}};
    ChoqueClave c = ChocaIndiceUnico(visibles, {10}, guardadas, {});
    EXPECT_EQ(c.fila, 2);
    EXPECT_EQ(c.otraFila, -1);
    // A copy that replaces Ana's rows, or the row shown in the grid (marked
    // deleted), does not count.
    EXPECT_EQ(ChocaIndiceUnico(visibles, {10}, guardadas, {200}).fila, -1);
    EXPECT_EQ(ChocaIndiceUnico(visibles, {10, 11}, guardadas, {}).fila, -1);
    // Two visible rows with the same pair.
    c = ChocaIndiceUnico({{1, 100, 1, 10}, {3, 100, 1, 0}}, {10}, guardadas, {});
    EXPECT_EQ(c.fila, 3);
    EXPECT_EQ(c.otraFila, 1);
}

// A save the unique index refuses writes nothing: the first row's insert,
// the copy's deletion and the payslip's invalidation all roll back.
TEST_F(AhorrosReglasTest, UnChoqueDelIndiceNoDejaNada) {
    const int32_t viejo = Apvc(juan, kAbril, PrimerApv(), 2, 1000, 1000);
    ColaReemplazo cola;
    cola.Agrega(juan, juan, "Pérez Soto, Juan");
    PlanGrabacion plan;
    plan.origen = "APVC";
    AgregaBorradoCola(plan, "APVCEmp", "idEmpl", cola, kAbril, EmpresaActual.idEmpresa);
    FilaAPVC f;
    f.idEmpl = ana;
    f.idAPV = PrimerApv();
    f.TipoAPV = 2;
    f.ValorEmpleado = 5000;
    SentenciaGrilla s = InsertaAPVC(EmpresaActual.idEmpresa, kAbril, f);
    s.invalida.push_back({ana, kAbril, "Vera Lagos, Ana"});
    plan.sentencias.push_back(s);
    s.fila = 4;
    plan.sentencias.push_back(s);
    const ResultadoGrabacion r = GrabaPlan(Payroll(), plan);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.filaError, 4);
    EXPECT_TRUE(Sink().shown.empty());  // nothing told of a deletion that did not happen
    EXPECT_EQ(Num("SELECT idAPVCEmp as N FROM APVCEmp"), viejo);
    EXPECT_EQ(Cuenta("APVCEmp", "1=1"), 1);
    EXPECT_TRUE(HayResumen(juan, kAbril));
    EXPECT_TRUE(HayResumen(ana, kAbril));
}

TEST_F(AhorrosReglasTest, LosCargadoresLeenTodasLasFilas) {
    for (int32_t i = 0; i < 12; ++i) {
        const std::string n = std::to_string(900 + i);
        Exec("INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Institución " + n + "', '" + n + "')");
        const int32_t apv = IdApv("Institución " + n);
        Apvi(juan, kAbril, apv, 2, 1000 + i, 1);
        Apvc(juan, kAbril, apv, 2, 100, 100);
        CredCaja(juan, kAbril, IdCaja("01"), 0, 0, 1000 + i);
    }
    RegLiquidacion liq;
    liq.idEmpl = juan;
    liq.AnoMes = kAbril;
    ASSERT_TRUE(LoadAPV(Payroll(), liq, false));
    EXPECT_EQ(liq.nAPV, 12);
    EXPECT_EQ(liq.nAPVC, 12);
    ASSERT_TRUE(LoadCredCaja(Payroll(), liq, false));
    EXPECT_EQ(liq.nCredCaja, 12);
}

}  // namespace
}  // namespace qsr::test
