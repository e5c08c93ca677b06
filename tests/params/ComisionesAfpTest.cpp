// AFP rates of a month: the checks of every row before a write, the one
// transaction, and which stored results a save removes (the old and the new
// AFP of a changed row, the AFPs a copy replaces, every company's in a
// shared database, the open company's with separate files).
#include "params/ComisionesAfp.h"

#include "TablasFixture.h"
#include "common/Msg.h"
#include "net/indicators/Previred.h"

namespace qsr::test {
namespace {

class ComisAfpTest : public TablasTest {
protected:
    std::vector<FilaComisAfp> Mayo() { return LeeComisAfp(202405); }
    FilaComisAfp& De(std::vector<FilaComisAfp>& v, int32_t idAfp) {
        for (FilaComisAfp& f : v)
            if (f.idAfp == idAfp) return f;
        throw std::runtime_error("sin fila");
    }
    double Comision(int32_t idAfp, int32_t mes = 202405) {
        return Num("SELECT Comision as N FROM ComisAFP WHERE AnoMes=" + std::to_string(mes) +
                   " AND IdAFP=" + std::to_string(idAfp));
    }
};

TEST_F(ComisAfpTest, UnaComisionEditadaBorraSoloLosResultadosDeEsaAfpEnTodasLasEmpresas) {
    std::vector<FilaComisAfp> v = Mayo();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].afp, "Capital");
    EXPECT_NEAR(*v[0].comision, 1.44, 1e-9);
    De(v, capital).comision = 1.5;
    De(v, capital).estado = 'U';

    Sink().answers = {vbYes};
    const GrabacionTabla g = GrabaComisAfp(Payroll(), 202405, v, {});
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.resultadosBorrados, 2);
    // Capital's employees of both companies; April is another month.
    EXPECT_EQ(Resultados(), "1:2 1:3");
    EXPECT_EQ(Resultados(202404), "1:1");
    EXPECT_NEAR(Comision(capital), 0.015, 1e-12);
    EXPECT_NEAR(Num("SELECT ComPens as N FROM ComisAFP WHERE AnoMes=202405 AND IdAFP=" + std::to_string(capital)),
                0.015, 1e-6);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text,
              "Atención\r\nLos cambios pueden afectar las liquidaciones que ya estaban calculadas.\r\n"
              "¿Desea eliminar las liquidaciones afectadas de Mayo de 2024?");
    EXPECT_EQ(Sink().shown[0].style, vbYesNo | vbQuestion | vbDefaultButton2);
}

TEST_F(ComisAfpTest, CambiarLaAfpDeUnaFilaBorraLosResultadosDeAmbas) {
    std::vector<FilaComisAfp> v = Mayo();
    // Modelo's row now carries PlanVital, which had no rate this month.
    const int32_t planVital = Id("SELECT idAFP as N FROM AFP WHERE AFP='PlanVital'");
    FilaComisAfp& f = De(v, modelo);
    f.idAfp = planVital;
    f.afp = "PlanVital";
    f.estado = 'U';
    Exec("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (2, 6, 202405, " + std::to_string(planVital) + ")");
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (2, 6, 202405, 1)");

    Sink().answers = {vbYes};
    ASSERT_TRUE(GrabaComisAfp(Payroll(), 202405, v, {}).ok);
    EXPECT_EQ(Resultados(), "1:1 1:2 2:5");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=202405 AND IdAFP=" + std::to_string(modelo)), 0);
}

TEST_F(ComisAfpTest, UnaCopiaQueReemplazaFilasGuardadasInvalidaComoUnaEdicion) {
    // The clerk copied April over May: three new rows, and May's stored rows
    // of the three AFPs replaced.
    std::vector<FilaComisAfp> v = LeeComisAfp(202404);
    for (FilaComisAfp& f : v) {
        f.idComisAfp = 0;
        f.estado = 'I';
    }
    De(v, habitat).comision = 1.16;

    Sink().answers = {vbYes};
    ASSERT_TRUE(GrabaComisAfp(Payroll(), 202405, v, {capital, habitat, modelo}).ok);
    EXPECT_EQ(Resultados(), "");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=202405"), 3);
    EXPECT_NEAR(Comision(habitat), 0.0116, 1e-12);
}

TEST_F(ComisAfpTest, SinResultadosAfectadosNoPreguntaYConNoLosConserva) {
    std::vector<FilaComisAfp> v = LeeComisAfp(202404);
    De(v, habitat).comision = 1.3;
    De(v, habitat).estado = 'U';
    // April holds no result of a Habitat employee: nothing to ask.
    ASSERT_TRUE(GrabaComisAfp(Payroll(), 202404, v, {}).ok);
    EXPECT_TRUE(Sink().shown.empty());

    v = Mayo();
    De(v, habitat).estado = 'D';
    Sink().answers = {vbNo};
    ASSERT_TRUE(GrabaComisAfp(Payroll(), 202405, v, {}).ok);
    EXPECT_EQ(Resultados(), kTodos);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=202405"), 2);
}

TEST_F(ComisAfpTest, ConArchivosSeparadosBorraLosDeLaEmpresaAbiertaYNombraElMes) {
    EmprSeparadas = true;
    Payroll().empresa.AnoMes = 202406;
    std::vector<FilaComisAfp> v = Mayo();
    De(v, capital).sis = 1.5;
    De(v, capital).estado = 'U';
    ASSERT_TRUE(GrabaComisAfp(Payroll(), 202405, v, {}).ok);
    // Company 2 lives in another file here; its result stays.
    EXPECT_EQ(Resultados(), "1:2 1:3 2:5");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(),
              "ATENCIÓN\r\n\r\nDebe re-generar las liquidaciones de Mayo de 2024 para que usen estos nuevos valores.");
}

TEST_F(ComisAfpTest, SeRevisanTodasLasFilasAntesDeEscribir) {
    std::vector<FilaComisAfp> v = Mayo();
    De(v, capital).comision = 2.0;
    De(v, capital).estado = 'U';
    De(v, modelo).sis = 0.0;
    De(v, modelo).estado = 'U';
    const FallaFila f = ValidaComisAfp(202405, v);
    EXPECT_EQ(f.fila, 2);
    EXPECT_EQ(f.columna, 2);
    EXPECT_EQ(Sink().Last(), "AFP Modelo: desde Jul 2011 debe ingresar la comisión SIS en forma separada, sin "
                             "incluirla en la comisión de la AFP.");
    // Before July 2011 the SIS went inside the commission.
    EXPECT_TRUE(ValidaComisAfp(201106, v).Ok());

    v[1].comision.reset();
    EXPECT_EQ(ValidaComisAfp(201106, v).fila, 1);
    EXPECT_EQ(Sink().Last(), "Debe ingresar la comisión");
    // A row without an AFP is a blank row.
    v[1].afp.clear();
    EXPECT_TRUE(ValidaComisAfp(201106, v).Ok());
}

TEST_F(ComisAfpTest, UnaSentenciaQueFallaDejaLaTablaComoEstaba) {
    Exec("CREATE TRIGGER falla BEFORE INSERT ON ComisAFP WHEN NEW.IdAFP=999 BEGIN SELECT RAISE(ABORT, 'no'); END");
    std::vector<FilaComisAfp> v = Mayo();
    De(v, capital).comision = 3.0;
    De(v, capital).estado = 'U';
    FilaComisAfp nueva;
    nueva.idAfp = 999;
    nueva.afp = "Otra";
    nueva.comision = 1;
    nueva.sis = 1;
    nueva.estado = 'I';
    v.push_back(nueva);
    Sink().answers = {vbYes};
    EXPECT_FALSE(GrabaComisAfp(Payroll(), 202405, v, {}).ok);
    EXPECT_NEAR(Comision(capital), 0.0144, 1e-12);
    EXPECT_EQ(Resultados(), kTodos);
}

TEST(TasasPreviredTest, ElNombreSeComparaSinMayusculasYLaListaTerminaEnElPrimerVacio) {
    std::vector<TasaAfpWeb> t(4);
    t[0] = {"CAPITAL", 0.1144f, 0.0149f};
    t[1] = {"Habitat", 0.1127f, 0.0149f};
    t[3] = {"Modelo", 0.1058f, 0.0149f};
    ASSERT_NE(BuscaTasaAfp(t, "Capital"), nullptr);
    EXPECT_EQ(BuscaTasaAfp(t, "capital")->AFP, "CAPITAL");
    EXPECT_EQ(BuscaTasaAfp(t, "Modelo"), nullptr);
    EXPECT_EQ(BuscaTasaAfp(t, "Capita"), nullptr);

    EXPECT_TRUE(TasaLeidaPlausible(0));
    EXPECT_TRUE(TasaLeidaPlausible(10));
    EXPECT_FALSE(TasaLeidaPlausible(10.01));
    EXPECT_FALSE(TasaLeidaPlausible(-0.5));
}

}  // namespace
}  // namespace qsr::test
