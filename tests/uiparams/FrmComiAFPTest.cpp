// The AFP rates window driven as the clerk does: typed rates, a changed AFP,
// the copy of the month before with Previred's rates, the privilege and the
// closed month.
#include "ui/params/FrmComiAFP.h"

#include <QPushButton>

#include "EdicionPrueba.h"
#include "app/Cambios.h"
#include "common/Msg.h"
#include "net/indicators/Previred.h"
#include "params/TablasFixture.h"
#include "ui/MenuComandos.h"
#include "grid/GridModel.h"

namespace qsr::test {
namespace {

using F = FrmComiAFP;

// Previred's page as the window's source hands it on.
class TasasFijas : public FuenteValoresLegales {
public:
    std::vector<TasaAfpWeb> tasas;
    double WsParam(const std::string&, int32_t, int32_t) override { return -7777; }
    int16_t SiiUTM(int32_t, UtmMeses&) override { return kSiiSinValores; }
    int16_t SiiUF(int32_t, UfDias&) override { return kSiiSinValores; }
    int16_t SiiFactores(int32_t, FactoresMes&) override { return kSiiSinValores; }
    bool RentasMin(int32_t, int32_t&, int32_t&, const std::string&) override { return false; }
    bool TasasAFP(int32_t, std::vector<TasaAfpWeb>& t, const std::string&) override {
        t = tasas;
        return !tasas.empty();
    }
};

class ComiAFPTest : public TablasTest {
protected:
    // The grid row of the AFP.
    int32_t Fila(const F& f, const std::string& afp) {
        const FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        for (int32_t r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, F::kColAfp) == afp) return r;
        return -1;
    }
};

// The month's rates are on show as soon as the window opens, before any
// cell is touched.
TEST_F(ComiAFPTest, LasFilasDelMesSeVenAlAbrir) {
    F f;
    EXPECT_EQ(Celda(f, 1, F::kColAfp), "Capital");
    EXPECT_EQ(Celda(f, 1, F::kColComision), "1,44");
    EXPECT_TRUE(Ctl<FEd3Grid>(f, "Grid")->isEnabled());
    Foto(f, "FrmComiAFP");
}

TEST_F(ComiAFPTest, UnaComisionTecleadaSeGrabaYBorraLosResultadosDeEsaAfp) {
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    F f;
    ASSERT_EQ(Fila(f, "Capital"), 1);
    EXPECT_EQ(Celda(f, 1, F::kColComision), "1,44");
    EXPECT_EQ(Celda(f, 1, F::kColSis), "1,49");
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Buscar")->isEnabled());

    ASSERT_TRUE(Edita(f, 1, F::kColComision, "1,5"));
    EXPECT_EQ(Celda(f, 1, F::kColComision), "1,50");
    EXPECT_EQ(Celda(f, 1, F::kColEstado), "U");
    // The warning of the first typed change, once.
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("de los empleados que tengan esta AFP."), std::string::npos);
    ASSERT_TRUE(Edita(f, 1, F::kColSis, "1,55"));
    EXPECT_EQ(Sink().shown.size(), 1u);
    EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());

    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_NEAR(Num("SELECT ComSIS as N FROM ComisAFP WHERE AnoMes=202405 AND IdAFP=" + std::to_string(capital)),
                0.0155, 1e-6);
    EXPECT_EQ(Resultados(), "1:2 1:3");
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::TablasLegales});
}

// Another clerk changed an AFP's rates after the window loaded them:
// "Aceptar" is refused with the message that names the AFP and the month,
// nothing is written (the results stay too) and the typed rates stay.
TEST_F(ComiAFPTest, OtroUsuarioCambioLasTasas) {
    const std::string comision = "SELECT Comision as N FROM ComisAFP WHERE AnoMes=202405 AND IdAFP=";
    const std::string antes = Resultados();
    F f;
    f.show();
    ASSERT_TRUE(Edita(f, 1, F::kColComision, "1,5"));
    const int32_t r = Fila(f, "Habitat");
    ASSERT_TRUE(Edita(f, r, F::kColSis, "1,6"));
    Exec("UPDATE ComisAFP SET Comision=0.0116 WHERE AnoMes=202405 AND IdAFP=" + std::to_string(capital));
    Sink().Clear();
    Sink().answers = {vbYes};  // the results of the AFPs reached go
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.isVisible());
    // The window holds the month while it has edits: the refusal offers the
    // stored rates (the box's own answer, "No", keeps the typed ones).
    EXPECT_EQ(Sink().Last(), "No se grabaron las tasas de cotización.\r\n\r\n"
                             "Otro usuario cambió los datos de la AFP Capital en Mayo de 2024 después de que esta "
                             "ventana los cargó; lo que usted ingresó sigue en la ventana.\r\n"
                             "Vuelva a cargar los datos para ver los valores guardados.\r\n\r\n" +
                                 std::string(kMsgCargarGuardados));
    EXPECT_NEAR(Num(comision + std::to_string(capital)), 0.0116, 1e-7);
    EXPECT_NEAR(Num("SELECT ComSIS as N FROM ComisAFP WHERE AnoMes=202405 AND IdAFP=" + std::to_string(habitat)),
                0.0149, 1e-7);
    EXPECT_EQ(Resultados(), antes);
    EXPECT_EQ(Celda(f, 1, F::kColComision), "1,50");
    EXPECT_EQ(Celda(f, 1, F::kColEstado), "U");
    EXPECT_EQ(Celda(f, r, F::kColSis), "1,60");
}

// Taking the refusal's offer shows the month as stored, with nothing
// marked, and the window saves from there.
TEST_F(ComiAFPTest, LaOfertaDeLaNegativaCargaLasTasasGuardadas) {
    F f;
    f.show();
    ASSERT_TRUE(Edita(f, 1, F::kColComision, "1,5"));
    Exec("UPDATE ComisAFP SET Comision=0.0116 WHERE AnoMes=202405 AND IdAFP=" + std::to_string(capital));
    Sink().Clear();
    Sink().answers = {vbYes, vbYes};  // the results of the AFPs reached go; the stored rates, now
    Pulsa(f, "bt_Ok");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Celda(f, 1, F::kColComision), "1,16");
    EXPECT_EQ(Celda(f, 1, F::kColEstado), "");
    ASSERT_TRUE(Edita(f, 1, F::kColComision, "1,2"));
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_NEAR(Num("SELECT Comision as N FROM ComisAFP WHERE AnoMes=202405 AND IdAFP=" + std::to_string(capital)),
                0.012, 1e-7);
}

TEST_F(ComiAFPTest, CerrarConTasasEscritasPreguntaSiGrabar) {
    const std::string sis = "SELECT ComSIS as N FROM ComisAFP WHERE AnoMes=202405 AND IdAFP=" + std::to_string(capital);
    {
        F f;
        f.show();
        ASSERT_TRUE(Edita(f, 1, F::kColSis, "1,55"));
        Sink().Clear();
        Sink().answers = {vbCancel};
        f.reject();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Celda(f, 1, F::kColSis), "1,55");
        Sink().answers = {vbNo};
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_NEAR(Num(sis), 0.0149, 1e-6);
    {
        F f;
        f.show();
        ASSERT_TRUE(Edita(f, 1, F::kColSis, "1,55"));
        Sink().Clear();
        Sink().answers = {vbYes, vbYes};  // save, as "Aceptar" does with its question
        Pulsa(f, "bt_Cerrar");
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_NEAR(Num(sis), 0.0155, 1e-6);
    {
        // Nothing typed: it closes without a word.
        F f;
        f.show();
        Sink().Clear();
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

TEST_F(ComiAFPTest, OtraAfpEnUnaFilaGuardadaBorraLosResultadosDeLaVieja) {
    F f;
    const int32_t r = Fila(f, "Modelo");
    const int32_t planVital = Id("SELECT idAFP as N FROM AFP WHERE AFP='PlanVital'");
    // An AFP another row shows is refused.
    EXPECT_FALSE(Edita(f, r, F::kColAfp, "", habitat));
    EXPECT_EQ(Sink().Last(), "Esta AFP ya está en la lista.");
    ASSERT_TRUE(Edita(f, r, F::kColAfp, "", planVital));
    EXPECT_EQ(Celda(f, r, F::kColIdAfp), std::to_string(planVital));
    Sink().answers = {vbYes};
    ASSERT_TRUE(f.SaveComisiones());
    EXPECT_EQ(Resultados(), "1:1 1:2 2:5");
}

TEST_F(ComiAFPTest, CopiarElMesAnteriorLeePreviredEInvalidaAlAceptar) {
    TasasFijas fuente;
    // Names as Previred spells them; one it does not list.
    fuente.tasas = {{"CAPITAL", 0.1146f, 0.0149f}, {"habitat", 0.1127f, 0.0155f}};
    SetFuenteValores(&fuente);
    F f;
    Sink().answers = {vbYes};  // the copy over the month's rows
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(Sink().shown[0].text,
              "¡ATENCIÓN! Existen datos en este período, al copiar éstos se perderán.\r\n¿Desea continuar?");
    const int32_t r = Fila(f, "Capital");
    EXPECT_EQ(Celda(f, r, F::kColComision), "1,46");
    EXPECT_EQ(Celda(f, r, F::kColEstado), "I");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->CellFormat(r, F::kColComision).backColor, 0xC0FFFFu);
    EXPECT_EQ(Celda(f, Fila(f, "Habitat"), F::kColSis), "1,55");
    EXPECT_EQ(Celda(f, Fila(f, "Modelo"), F::kColComision), "0,58");
    bool avisoModelo = false;
    for (const auto& s : Sink().shown)
        avisoModelo |= s.text.find("El nombre de la AFP 'Modelo' no se encontró") == 0;
    EXPECT_TRUE(avisoModelo);

    Sink().Clear();
    Sink().answers = {vbYes};
    ASSERT_TRUE(f.SaveComisiones());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=202405"), 3);
    EXPECT_NEAR(Num("SELECT Comision as N FROM ComisAFP WHERE AnoMes=202405 AND IdAFP=" + std::to_string(capital)),
                0.0146, 1e-6);
    EXPECT_EQ(Resultados(), "");
}

TEST_F(ComiAFPTest, UnaTasaLeidaFueraDeRangoSePreguntaYNoSeToma) {
    TasasFijas fuente;
    fuente.tasas = {{"Capital", 0.2144f, 0.0149f}};
    SetFuenteValores(&fuente);
    F f;
    Sink().answers = {vbNo};
    Pulsa(f, "Bt_GetData");
    EXPECT_EQ(Sink().shown[0].text, "La comisión de Capital leída desde Previred es 11,44%, fuera del rango habitual de "
                                    "0% a 10%.\r\n¿Desea usarla de todas formas?");
    EXPECT_EQ(Celda(f, 1, F::kColComision), "1,44");
    EXPECT_EQ(Celda(f, 1, F::kColEstado), "");
}

TEST_F(ComiAFPTest, SinPrivilegioNoSeTecleaNiSeAcepta) {
    SinPrivilegio(PrivMesCerrado);
    F f;
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
    EXPECT_FALSE(Edita(f, 1, F::kColComision, "2"));
    EXPECT_TRUE(Ctl<FEd3Grid>(f, "Grid")->Locked());
}

TEST_F(ComiAFPTest, UnMesCerradoEnAlgunaEmpresaNoSeModifica) {
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (2, 202405, 1)");
    Sink().answers = {vbNo};  // the superuser is asked and keeps the month closed
    F f;
    EXPECT_FALSE(Ctl<QPushButton>(f, "Bt_Copy")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Del")->isEnabled());
    Sink().Clear();
    EXPECT_FALSE(Edita(f, 1, F::kColComision, "2"));
    EXPECT_TRUE(Ctl<FEd3Grid>(f, "Grid")->Locked());
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

TEST_F(ComiAFPTest, LaListaDeAfpsRecargaLosNombresSoloSiSeAcepto) {
    F f;
    // Not built in this version: the registry says so by itself.
    SetAbreVentana("FrmListaAfp", AbreVentanaFn());
    Pulsa(f, "Bt_AFPs");
    EXPECT_NE(Sink().Last().find(kMsgNoDisponible), std::string::npos);

    int32_t resultado = 2;
    SetAbreVentana("FrmListaAfp", [&](QWidget*) {
        Exec("UPDATE AFP SET AFP='AFP Capital' WHERE idAFP=" + std::to_string(capital));
        return resultado;
    });
    Pulsa(f, "Bt_AFPs");
    EXPECT_EQ(Celda(f, 1, F::kColAfp), "Capital");
    resultado = 1;
    Pulsa(f, "Bt_AFPs");
    EXPECT_EQ(Celda(f, 1, F::kColAfp), "AFP Capital");
    EXPECT_GE(CbFindText(Ctl<FEd3Grid>(f, "Grid")->ColList(F::kColAfp), "AFP Capital"), 0);
    SetAbreVentana("FrmListaAfp", AbreVentanaFn());
}

}  // namespace
}  // namespace qsr::test
