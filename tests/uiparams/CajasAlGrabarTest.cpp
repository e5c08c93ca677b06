// The figure boxes of the company-parameter windows as a save reads them:
// a text that is no number is refused when the box is left and stops every
// save (the closing question's "Sí" by each way of closing, and "Aceptar"
// pressed without leaving the box) with its message, the text and the focus
// kept in the box and nothing stored; the figure typed over it is stored.
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "VentanaParams.h"
#include "app/EmpConfig.h"
#include "common/Numbers.h"
#include "support/qtmain/CierreVentana.h"
#include "ui/params/FrmConfigEmpr.h"
#include "ui/params/FrmEmpresaMes.h"

namespace qsr::test {
namespace {

class CajasAlGrabarTest : public EmpresaParamsTest {
protected:
    void SetUp() override {
        EmpresaParamsTest::SetUp();
        ASSERT_TRUE(LoadEmpConfig());
        Sink().Clear();
    }
    // As stored before each case: the month's accident rate 0,93% and no
    // signature position.
    void Guardado() {
        Exec("DELETE FROM Param WHERE idEmpresa=" + IdTxt() + " AND Tipo='FIRMA'");
        Exec("DELETE FROM AnoMesEmpr WHERE idEmpresa=" + IdTxt() + " AND AnoMes=202202");
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, TxBono, RangoSIS, "
             "AsigFamPorTramo, idZona, idCiaCovid, PrimaCovid) VALUES (" +
             IdTxt() + ", 202202, 0, 0, 0.0093, 0, 0, ' ', 2, 1, 0, 0, NULL)");
    }
    double PorcSeguro() {
        return Num("SELECT PorcSeguro as N FROM AnoMesEmpr WHERE idEmpresa=" + IdTxt() + " AND AnoMes=202202");
    }
    // The signature's left position as stored (the options read again).
    double FirmaX() {
        EmpConfig = EmpConfigRecord{};
        EXPECT_TRUE(LoadEmpConfig());
        return EmpConfig.FirmaX;
    }
};

TEST_F(CajasAlGrabarTest, UnaCifraQueNoEsNumeroSeRechazaYLaCorregidaSeGraba) {
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<QWidget>()> abre;
        const char* caja;
        const char* mala;   // typed through the box's key filter
        const char* buena;
        std::function<double()> guardado;
        double despues;
        std::vector<int16_t> preguntas;  // answered after the save question
    };
    // The rate is typed in percent and stored as a fraction: 0,95% is 0.0095.
    const Caso casos[] = {
        {"FrmEmpresaMes", [] { return std::make_unique<FrmEmpresaMes>(); }, "Tx_PorcSeg", "0,,95", "0,95",
         [this] { return PorcSeguro(); }, 0.0095, {vbYes}},  // the month's results go
        {"FrmConfigEmpr", [] { return std::make_unique<FrmConfigEmpr>(); }, "tx_FirmPos_1", "12a", "12,5",
         [this] { return FirmaX(); }, 12.5, {}},
    };
    const struct {
        Cierre como;
        bool pregunta;  // false: "Aceptar" pressed with the focus still in the box
    } formas[] = {{Cierre::Titulo, true}, {Cierre::Esc, true}, {Cierre::AltF4, true}, {Cierre::Salida, true},
                  {Cierre::Boton, false}};
    for (const Caso& c : casos) {
        {
            // Left: refused at once, the text kept.
            SCOPED_TRACE(std::string(c.ventana) + " al dejar la caja");
            Guardado();
            const std::unique_ptr<QWidget> f = c.abre();
            QLineEdit* caja = Ctl<QLineEdit>(*f, c.caja);
            EscribeEnCaja(*f, caja, c.mala);
            Sink().Clear();
            Ctl<QPushButton>(*f, "bt_Ok")->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
            EXPECT_EQ(Utf8(caja->text()), c.mala);
            f->hide();
        }
        for (const auto& forma : formas) {
            SCOPED_TRACE(std::string(c.ventana) + " " + NombreCierre(forma.como));
            Guardado();
            const double antes = c.guardado();
            const std::unique_ptr<QWidget> f = c.abre();
            QLineEdit* caja = Ctl<QLineEdit>(*f, c.caja);
            EscribeEnCaja(*f, caja, c.mala);
            if (forma.pregunta) {
                EXPECT_TRUE(CierraPreguntando(*f, forma.como, {vbYes}));
            } else {
                Sink().Clear();
                Pulsa(*f, "bt_Ok");
            }
            ASSERT_EQ(Sink().shown.size(), forma.pregunta ? 2u : 1u) << Sink().Last();
            EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(Utf8(caja->text()), c.mala);
            EXPECT_EQ(f->focusWidget(), caja);
            EXPECT_NEAR(c.guardado(), antes, 1e-9);

            EscribeEnCaja(*f, caja, c.buena);
            std::vector<int16_t> respuestas = c.preguntas;
            if (forma.pregunta) {
                respuestas.insert(respuestas.begin(), vbYes);
                EXPECT_TRUE(CierraPreguntando(*f, forma.como, respuestas));
            } else {
                Sink().Clear();
                Sink().answers.assign(respuestas.begin(), respuestas.end());
                Pulsa(*f, "bt_Ok");
            }
            EXPECT_FALSE(f->isVisible()) << Sink().Last();
            EXPECT_NEAR(c.guardado(), c.despues, 1e-9);
        }
    }
}

}  // namespace
}  // namespace qsr::test
