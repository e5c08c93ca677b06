// Monthly indicator values: a UTM change rebuilds the month's tax brackets
// (worked by hand below), every row is checked before one transaction, the
// results a change reaches, the 20 % rule, what may be fetched when, and
// the order of the sources.
#include "params/ValoresMensuales.h"

#include "TablasFixture.h"
#include "common/Msg.h"
#include "params/FuenteValores.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

class ValoresTest : public TablasTest {
protected:
    FilaValoresMes Mayo() {
        FilaValoresMes f;
        f.anoMes = 202405;
        f.lastDia = Dia(2024, 5, 31);
        f.estado = 'U';
        f.dia = "31 Mayo";
        f.uf = 37438.91;
        f.utm = 65443;
        f.imm = 460000;
        f.imm18 = 343249;
        f.factor = 1.002;
        return f;
    }
    double Utm(int32_t mes) { return Num("SELECT ValorUTM as N FROM UF WHERE AnoMes=" + std::to_string(mes)); }
};

// The 2020 table (13,5 / 30 / 50 / 70 / 90 / 120 / 310 UTM) at a UTM of
// 66.000: limits and deductions in pesos, each bracket starting 0,01 above
// the one before.
TEST_F(ValoresTest, UnCambioDeUtmRehaceLosTramosDeImpuestoCalculadosAMano) {
    FilaValoresMes f = Mayo();
    f.utm = 66000;
    f.cambiado = true;
    // Yes to removing May's results; No to estimating the allowance
    // brackets (no web source in tests).
    Sink().answers = {vbYes, vbNo};
    const GrabacionTabla g = GrabaValoresMes(Payroll(), {f});
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(Utm(202405), 66000);

    const double esperado[8][4] = {
        {0, 891000, 0, 0},
        {891000.01, 1980000, 0.04, 35640},
        {1980000.01, 3300000, 0.08, 114840},
        {3300000.01, 4620000, 0.135, 296340},
        {4620000.01, 5940000, 0.23, 735240},
        {5940000.01, 7920000, 0.304, 1174800},
        {7920000.01, 20460000, 0.35, 1539120},
        {20460000.01, 6600000000, 0.4, 2562120},
    };
    int i = 0;
    for (Consulta q("SELECT Desde, Hasta, Factor, Rebajar FROM Impuestos WHERE AnoMes=202405 ORDER BY Desde");
         !q.Eof(); q.MoveNext(), ++i) {
        ASSERT_LT(i, 8);
        EXPECT_NEAR(q.Dbl("Desde"), esperado[i][0], 1e-6) << i;
        EXPECT_NEAR(q.Dbl("Hasta"), esperado[i][1], 1e-6) << i;
        EXPECT_NEAR(q.Dbl("Factor"), esperado[i][2], 1e-12) << i;
        EXPECT_NEAR(q.Dbl("Rebajar"), esperado[i][3], 1e-6) << i;
    }
    EXPECT_EQ(i, 8);
    EXPECT_EQ(Resultados(), "");
    EXPECT_EQ(Resultados(202404), "1:1");
    EXPECT_EQ(g.resultadosBorrados, 4);
    ASSERT_GE(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, "Atención\r\nLos cambios pueden afectar las liquidaciones que ya estaban calculadas."
                                    "\r\n¿Desea eliminar las liquidaciones afectadas de Mayo de 2024?");
    EXPECT_NE(Sink().shown[1].text.find("Tramos de Asignación Familiar"), std::string::npos);
}

TEST_F(ValoresTest, UnFactorMenorQueMenosTresNoEscribeNada) {
    FilaValoresMes abril = Mayo();
    abril.anoMes = 202404;
    abril.lastDia = Dia(2024, 4, 30);
    abril.dia = "30 Abril";
    abril.utm = 70000;
    abril.cambiado = true;
    FilaValoresMes mayo = Mayo();
    mayo.factor = -4;
    const GrabacionTabla g = GrabaValoresMes(Payroll(), {abril, mayo});
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(Utm(202404), 65443);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Impuestos"), 0);
    EXPECT_EQ(Resultados(), kTodos);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "Factor inválido para 31 Mayo\r\nTípicamente son valores cercanos a uno.");
}

TEST_F(ValoresTest, ConNoOArchivosSeparadosLosResultadosQuedan) {
    FilaValoresMes f = Mayo();
    f.imm = 500000;
    f.cambiado = true;
    Sink().answers = {vbNo, vbNo};
    ASSERT_TRUE(GrabaValoresMes(Payroll(), {f}).ok);
    EXPECT_EQ(Resultados(), kTodos);
    EXPECT_EQ(Num("SELECT IMM as N FROM UF WHERE AnoMes=202405"), 500000);

    // Separate files: nothing removed, the month named.
    EmprSeparadas = true;
    f.imm = 510000;
    Sink().Clear();
    Sink().answers = {vbNo};
    ASSERT_TRUE(GrabaValoresMes(Payroll(), {f}).ok);
    EXPECT_EQ(Resultados(), kTodos);
    EXPECT_EQ(Sink().Last(), "ATENCIÓN\r\n\r\nDebe volver a ver/imprimir las liquidaciones de Mayo de 2024 para que "
                             "usen estos nuevos valores.");
}

// A new minimum income with no brackets from the sites: the clerk takes
// the estimate, made on the income the month will hold (576.000, twice the
// 288.000 the 2018 proportions rest on: bracket 1 pays 2 x 11.887 up to
// 2 x 302.200) and stored with the month's values.
TEST_F(ValoresTest, LaEstimacionDeLosTramosUsaElIngresoMinimoNuevo) {
    FilaValoresMes f = Mayo();
    f.imm = 576000;
    f.cambiado = true;
    Sink().answers = {vbNo, vbYes};  // results stay; the estimate is taken
    const GrabacionTabla g = GrabaValoresMes(Payroll(), {f});
    ASSERT_TRUE(g.ok) << g.error;
    EXPECT_EQ(Num("SELECT IMM as N FROM UF WHERE AnoMes=202405"), 576000);
    EXPECT_EQ(Num("SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 23774);
    EXPECT_EQ(Num("SELECT RentaHasta as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 604400);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=202405 AND Estado=0"), 4);
    // The notice comes once the values are stored.
    EXPECT_EQ(Sink().Last(), "Los tramos de Asignación Familiar de May 2024 se actualizaron usando el IMM, por lo "
                             "tanto podría haber algunas diferencias.\r\nPor favor, verifique y corrija de ser "
                             "necesario.");
}

// The brackets of a changed month are stored with its values: when they
// cannot be, nothing of the save stays (values, tax brackets, results), and
// the clerk is told why once, by the window.
TEST_F(ValoresTest, LosTramosQueNoSeGrabanDejanElMesComoEstaba) {
    FilaValoresMes f = Mayo();
    f.utm = 66000;
    f.imm = 576000;
    f.cambiado = true;
    RefuseWrites(DbSession.Db, "sinTramos", "TramosAsigFam", "INSERT", "", "tramos rechazados");
    Sink().answers = {vbYes, vbYes};  // May's results go; the estimate is taken
    const GrabacionTabla g = GrabaValoresMes(Payroll(), {f});
    DropRefusal(DbSession.Db, "sinTramos", "TramosAsigFam");
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(g.resultadosBorrados, 0);
    EXPECT_NE(g.error.find("tramos rechazados"), std::string::npos) << g.error;
    EXPECT_EQ(Sink().shown.size(), 2u) << Sink().Last();  // the two questions alone
    EXPECT_EQ(Utm(202405), 65443);
    EXPECT_EQ(Num("SELECT IMM as N FROM UF WHERE AnoMes=202405"), 460000);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Impuestos"), 0);
    EXPECT_EQ(Resultados(), kTodos);
    EXPECT_EQ(Num("SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 20328);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=202405"), 4);
}

TEST_F(ValoresTest, UnFactorSoloActualizaLaFila) {
    FilaValoresMes f = Mayo();
    f.factor = 1.01;
    ASSERT_TRUE(GrabaValoresMes(Payroll(), {f}).ok);
    EXPECT_NEAR(Num("SELECT FactorAct as N FROM UF WHERE AnoMes=202405"), 1.01, 1e-12);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Impuestos"), 0);
    EXPECT_EQ(Resultados(), kTodos);

    // A month not stored yet gets its row with its last day.
    FilaValoresMes junio = Mayo();
    junio.anoMes = 202406;
    junio.lastDia = Dia(2024, 6, 30);
    junio.estado = 'I';
    ASSERT_TRUE(GrabaValoresMes(Payroll(), {junio}).ok);
    const std::array<ValoresMes, 13> ano = LeeValoresAno(2024);
    EXPECT_TRUE(ano[6].guardado);
    EXPECT_NEAR(*ano[6].uf, 37438.91, 1e-9);
    EXPECT_FALSE(ano[7].guardado);
}

TEST_F(ValoresTest, UnaFilaConUltimoDiaErroneoNoEsDeNingunMes) {
    Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia) VALUES (202406, 1, " + std::to_string(Dia(2024, 6, 29)) + ")");
    const std::array<ValoresMes, 13> ano = LeeValoresAno(2024);
    EXPECT_TRUE(ano[5].guardado);
    EXPECT_FALSE(ano[6].guardado);
}

TEST_F(ValoresTest, LaReglaDel20PorCiento) {
    // Against the latest earlier month with a value, not the month before.
    Exec("UPDATE UF SET ValorUTM=0 WHERE AnoMes=202405");
    Exec("UPDATE UF SET ValorUTM=65000 WHERE AnoMes=202404");
    struct Caso {
        int32_t mes;
        double valor;
        bool avisa;
    } casos[] = {{202406, 81250, true}, {202406, 78000, false}, {202406, 52000, false}, {202406, 51350, true},
                 {202404, 1, false}};
    for (const Caso& c : casos) {
        double anterior = 0;
        EXPECT_EQ(VariaMasDe20(c.mes, CampoUF::UTM, c.valor, anterior), c.avisa) << c.mes << " " << c.valor;
        EXPECT_EQ(anterior, c.mes == 202406 ? 65000 : 0);
    }
}

TEST_F(ValoresTest, QueMesSePuedeObtener) {
    PayrollContext& ctx = Payroll();
    EXPECT_EQ(PuedeObtenerMes(ctx, 2024, 6, Dia(2024, 5, 5)), PermisoObtener::MesNoTerminado);
    EXPECT_EQ(PuedeObtenerMes(ctx, 2024, 6, Dia(2024, 5, 20)), PermisoObtener::Si);
    EXPECT_EQ(PuedeObtenerMes(ctx, 2024, 5, Dia(2024, 5, 1)), PermisoObtener::Si);
    SinPrivilegio(PrivMesCerrado);
    EXPECT_EQ(PuedeObtenerMes(ctx, 2024, 4, Dia(2024, 5, 20)), PermisoObtener::SinPrivilegio);
    EXPECT_EQ(PuedeObtenerMes(ctx, 2024, 5, Dia(2024, 5, 20)), PermisoObtener::Si);
}

// A source that answers what the test says and records what was asked.
class FuenteFija : public FuenteValoresLegales {
public:
    double ws[2] = {-7777, -7777};  // UTM, UF
    int32_t utmSii = 0;
    double ufSii = 0;
    std::vector<std::string> pedidos;
    double WsParam(const std::string& tipo, int32_t, int32_t) override {
        pedidos.push_back("ws " + tipo);
        return tipo == "UTM" ? ws[0] : ws[1];
    }
    int16_t SiiUTM(int32_t, UtmMeses& m) override {
        pedidos.push_back("sii utm");
        m[5].UTM = utmSii;
        m[5].OkUTM = utmSii > 0;
        return utmSii > 0 ? kSiiOk : kSiiSinValores;
    }
    int16_t SiiUF(int32_t, UfDias& d) override {
        pedidos.push_back("sii uf");
        d[31] = {ufSii, ufSii > 0};
        d[30] = {1, true};
        return kSiiOk;
    }
    int16_t SiiFactores(int32_t, FactoresMes& f) override {
        for (size_t m = 1; m <= 11; ++m) f[m] = {1 + m / 1000.0, 1 + m / 1000.0, true};
        return kSiiOk;
    }
    bool RentasMin(int32_t, int32_t& imm, int32_t& imm18, const std::string& sufijo) override {
        pedidos.push_back("previred" + sufijo);
        imm = 500000;
        imm18 = 372989;
        return true;
    }
    bool TasasAFP(int32_t, std::vector<TasaAfpWeb>&, const std::string&) override { return false; }
};

TEST_F(ValoresTest, ElServicioPrimeroYLaPaginaDelSiiDespues) {
    FuenteFija f;
    f.ws[0] = 65443;
    f.ufSii = 37438.91;
    ValoresObtenidos v = ObtieneValoresMes(f, 2024, 5);
    EXPECT_EQ(v.utm, 65443);
    EXPECT_EQ(v.uf, 37438.91);  // the month's last day, not the 30th
    EXPECT_TRUE(v.rentas);
    EXPECT_EQ(v.imm, 500000);
    const std::vector<std::string> pedidos = {"ws UTM", "ws UF", "sii uf", "previred\r\nPuede ingresarlos directamente."};
    EXPECT_EQ(f.pedidos, pedidos);
    EXPECT_EQ(v.noObtenidos, "");

    // Only what was finally missing is said, once.
    FuenteFija g;
    g.utmSii = 65000;
    v = ObtieneValoresMes(g, 2024, 5);
    EXPECT_EQ(v.utm, 65000);
    EXPECT_EQ(v.uf, 0);
    EXPECT_EQ(v.noObtenidos, "No se pudieron obtener estos valores desde Internet:\r\n- No se pudo leer la UF de Mayo "
                             "2024: no se encontró el valor.\r\nPuede ingresarlos directamente.");
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(ValoresTest, DiciembreSinFactorValeUnoCuandoNoviembreLoTiene) {
    FuenteFija f;
    const FactoresObtenidos r = ObtieneFactoresAno(f, 2023);
    ASSERT_TRUE(r.factor[12].has_value());
    EXPECT_EQ(*r.factor[12], 1);
    EXPECT_NEAR(*r.factor[11], 1.011, 1e-12);
    EXPECT_FALSE(r.factor[0].has_value());
}

}  // namespace
}  // namespace qsr::test
