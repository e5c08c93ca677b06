// Family-allowance brackets and zone rebates of a month: what a save writes
// and which stored results it removes; a fetch of brackets that changes
// them removes those results as a save does.
#include "TablasFixture.h"
#include "common/Msg.h"
#include "params/ParamZonasMes.h"
#include "params/TramosAsigFamMes.h"
#include "payroll/TramosImpuesto.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

using TramosTest = TablasTest;

TEST_F(TramosTest, AceptarBorraSoloLosResultadosConAsignacionFamiliar) {
    FilasTramosAF t = LeeTramosAF(202405);
    ASSERT_GT(t[2].idTramo, 0);
    t[2].rentaHasta = 500000;
    t[2].estado = 'U';
    t[3].rentaDesde = 500000;
    t[3].estado = 'U';
    const GrabacionTabla g = GrabaTramosAF(Payroll(), 202405, t);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.resultadosBorrados, 2);
    // Both companies share the database.
    EXPECT_EQ(Resultados(), "1:1 1:3");
    const FilasTramosAF r = LeeTramosAF(202405);
    EXPECT_EQ(r[2].rentaHasta, 500000);
    EXPECT_EQ(r[3].rentaDesde, 500000);
    EXPECT_EQ(Num("SELECT Estado as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=2"), 0);
    EXPECT_EQ(Num("SELECT Estado as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 1);
}

TEST_F(TramosTest, UnMesSinTramosRecibeLosCuatro) {
    FilasTramosAF t{};
    const int32_t montos[5] = {0, 21243, 13036, 4119, 0};
    for (size_t n = 1; n <= 4; ++n) t[n] = {0, montos[n], n == 1 ? 0 : 100000 * int32_t(n - 1), n == 4 ? 0 : 100000 * int32_t(n), 'I'};
    ASSERT_TRUE(GrabaTramosAF(Payroll(), 202406, t).ok);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=202406 AND Estado=0"), 4);
    EXPECT_EQ(Num("SELECT RentaHasta as N FROM TramosAsigFam WHERE AnoMes=202406 AND NumTramo=4"), 0);
    // No result of June: none removed, May's untouched.
    EXPECT_EQ(Resultados(), kTodos);
}

// Brackets from a page, as the internet services hand them to the engine.
class FuenteTramosFija : public FuenteTramosAF {
public:
    TramosAF tramos{};
    bool Previred_AsigFam(int32_t, TramosAF& t, const std::string&, bool) override {
        t = tramos;
        return true;
    }
    bool Suseso_AsigFam(int32_t, TramosAF&, const std::string&, bool) override { return false; }
};

TEST_F(TramosTest, UnaObtencionQueCambiaLosTramosInvalidaComoUnaEdicion) {
    FuenteTramosFija fuente;
    fuente.tramos[1] = {1, 20328, 0, 539328};
    fuente.tramos[2] = {2, 12475, 539328, 787746};
    fuente.tramos[3] = {3, 3942, 787746, 1228614};
    fuente.tramos[4] = {4, 0, 1228614, 999999999};
    Payroll().fuenteTramosAF = &fuente;
    bool cambiado = true;
    // The same brackets again: nothing reached.
    EXPECT_TRUE(ObtieneTramosAF(Payroll(), 202405, cambiado).ok);
    EXPECT_FALSE(cambiado);
    EXPECT_EQ(Resultados(), kTodos);

    fuente.tramos[1].Monto = 21243;
    Sink().Clear();
    EXPECT_TRUE(ObtieneTramosAF(Payroll(), 202405, cambiado).ok);
    Payroll().fuenteTramosAF = nullptr;
    EXPECT_TRUE(cambiado);
    EXPECT_EQ(Resultados(), "1:1 1:3");
    EXPECT_EQ(Num("SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 21243);
    EXPECT_EQ(Num("SELECT Estado as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 1);
}

// The fetched brackets and the removal of the results they make stale are
// one store: a removal that fails leaves the old brackets, and every result
// computed with them, as they were.  The clerk is told by the window, in one
// box: nothing is shown here.
TEST_F(TramosTest, UnaObtencionCuyaEliminacionFallaDejaLosTramosYLosResultados) {
    FuenteTramosFija fuente;
    fuente.tramos[1] = {1, 21243, 0, 539328};
    fuente.tramos[2] = {2, 12475, 539328, 787746};
    fuente.tramos[3] = {3, 3942, 787746, 1228614};
    fuente.tramos[4] = {4, 0, 1228614, 999999999};
    Payroll().fuenteTramosAF = &fuente;
    RefuseWrites(DbSession.Db, "retiene", "Resumen", "DELETE", "", "resultado retenido");
    bool cambiado = true;
    const GrabacionTabla g = ObtieneTramosAF(Payroll(), 202405, cambiado);
    Payroll().fuenteTramosAF = nullptr;
    DropRefusal(DbSession.Db, "retiene", "Resumen");
    EXPECT_FALSE(g.ok);
    EXPECT_FALSE(cambiado);
    EXPECT_EQ(g.resultadosBorrados, 0);
    EXPECT_NE(g.error.find("resultado retenido"), std::string::npos) << g.error;
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Resultados(), kTodos);
    EXPECT_EQ(Num("SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 20328);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=202405"), 4);

    // Put right, the same fetch stores both.
    Payroll().fuenteTramosAF = &fuente;
    EXPECT_TRUE(ObtieneTramosAF(Payroll(), 202405, cambiado).ok);
    Payroll().fuenteTramosAF = nullptr;
    EXPECT_TRUE(cambiado);
    EXPECT_EQ(Resultados(), "1:1 1:3");
    EXPECT_EQ(Num("SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 21243);
}

class ZonasTest : public TablasTest {
protected:
    FilaParamZona& De(std::vector<FilaParamZona>& v, int32_t idZona) {
        for (FilaParamZona& f : v)
            if (f.idZona == idZona) return f;
        throw std::runtime_error("sin fila");
    }
};

TEST_F(ZonasTest, UnPorcentajeEditadoBorraLosResultadosDeLaZonaEnTodasLasEmpresas) {
    std::vector<FilaParamZona> v = LeeParamZonas(202405);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].zona, "Arica");
    EXPECT_EQ(*v[0].porc, 50);
    De(v, arica).porc = 40;
    De(v, arica).estado = 'U';
    Sink().answers = {vbYes};
    ASSERT_TRUE(GrabaParamZonas(Payroll(), 202405, v, {}).ok);
    EXPECT_EQ(Resultados(), "1:2 1:3");
    EXPECT_NEAR(Num("SELECT Porc as N FROM ParamZonas WHERE AnoMes=202405 AND IdZona=" + std::to_string(arica)), 0.4,
                1e-6);
}

TEST_F(ZonasTest, CambiarLaZonaDeUnaFilaBorraLosResultadosDeAmbas) {
    Exec("INSERT INTO Zonas (Zona) VALUES ('Magallanes')");
    const int32_t magallanes = Id("SELECT idZona as N FROM Zonas WHERE Zona='Magallanes'");
    std::vector<FilaParamZona> v = LeeParamZonas(202405);
    FilaParamZona& f = De(v, aysen);
    f.idZona = magallanes;
    f.zona = "Magallanes";
    f.estado = 'U';
    Sink().answers = {vbYes};
    ASSERT_TRUE(GrabaParamZonas(Payroll(), 202405, v, {}).ok);
    // Aysén's employee 2 goes although no employee has Magallanes yet.
    EXPECT_EQ(Resultados(), "1:1 1:3 2:5");
}

TEST_F(ZonasTest, UnaCopiaQueReemplazaInvalidaYConArchivosSeparadosSoloLaEmpresaAbierta) {
    EmprSeparadas = true;
    std::vector<FilaParamZona> v = LeeParamZonas(202404);
    for (FilaParamZona& f : v) {
        f.idParamZona = 0;
        f.estado = 'I';
    }
    v.resize(1);  // April had Arica only, say: Aysén's May row goes all the same.
    ASSERT_TRUE(GrabaParamZonas(Payroll(), 202405, v, {arica, aysen}).ok);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ParamZonas WHERE AnoMes=202405"), 1);
    EXPECT_EQ(Resultados(), "1:3 2:5");
    EXPECT_EQ(Sink().Last(), "ATENCIÓN\r\n\r\nDebe volver a ver/imprimir las liquidaciones de Mayo de 2024 para que "
                             "usen estos nuevos valores.");
}

TEST_F(ZonasTest, FaltaUnTopeYNadaSeEscribe) {
    std::vector<FilaParamZona> v = LeeParamZonas(202405);
    De(v, arica).porc = 10;
    De(v, arica).estado = 'U';
    De(v, aysen).tope.reset();
    De(v, aysen).estado = 'D';  // deleted rows are checked too
    const FallaFila f = ValidaParamZonas(v);
    EXPECT_EQ(f.fila, 1);
    EXPECT_EQ(f.columna, 3);
    EXPECT_EQ(Sink().Last(), "Debe ingresar el tope de asignación de zona.");
    v[1].porc.reset();
    ValidaParamZonas(v);
    EXPECT_EQ(Sink().Last(), "Debe ingresar el porcentaje de asignación de zona.");
}

}  // namespace
}  // namespace qsr::test
