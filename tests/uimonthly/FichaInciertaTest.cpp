// The salary card after a save whose commit's answer never came (the relay
// between the program and the server lets the COMMIT through, the server
// stores it, and the answer is lost): the clerk's next save of the card
// finds the stored card changed by that save, and says so, that the stored
// values may be the clerk's own, never that another user changed them; it
// offers the stored card, and once loaded the card saves.  About the server
// alone.
#include <QLineEdit>

#include <memory>
#include <string>

#include "common/Msg.h"
#include "monthly/MensualFixture.h"
#include "payroll/FilasCargadas.h"
#include "payroll/RelevoEmpresa.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/monthly/FrmFichaSueldo.h"

namespace qsr::test {
namespace {

class OnServerFichaIncierta : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        ASSERT_TRUE(server_) << "about the server alone";
        MesEmpresa(kMes, "Producción");
        Ficha(juan, kMes, 500000);
        // The program's connection goes through the relay from here on.
        sesion_ = std::make_unique<SesionPorRelevo>(server_->Connect());
        ASSERT_TRUE(sesion_->Abierta());
        Sink().Clear();
    }
    void TearDown() override {
        sesion_.reset();
        MensualTest::TearDown();
    }
    std::string Guardado() {
        return ServerValue(server_->Connect(), "SELECT SueldoBase FROM Sueldos WHERE idEmpl=" + std::to_string(juan));
    }
    static void Pone(const QWidget& f, const char* texto) {
        QLineEdit* base = Ctl<QLineEdit>(f, "Tx_SueldoBase");
        base->setText(QString::fromUtf8(texto));
        SetDataChanged(base, true);
    }

    std::unique_ptr<SesionPorRelevo> sesion_;
};

TEST_F(OnServerFichaIncierta, LaGrabacionSiguienteOfreceLoGuardadoSinCulparAOtro) {
    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "bt_Buscar");
    Pone(f, "520.000");
    sesion_->Relevo()->Arma();
    Pulsa(f, "bt_Save");
    ASSERT_EQ(sesion_->Relevo()->Cortes(), 1);
    EXPECT_NE(Sink().Last().find(kNoSeSabeSiQuedoGrabado), std::string::npos) << Sink().Last();
    ASSERT_EQ(Guardado(), "520000");

    // Saved again with another amount: refused, the typed amount kept.
    Pone(f, "530.000");
    Sink().Clear();
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Save");
    ASSERT_EQ(Sink().shown.size(), 1u);
    const std::string caja = Sink().Last();
    EXPECT_NE(caja.find("Se cambiaron los datos de Juan Pérez Soto (RUT 12.345.678-5) después de que esta ventana "
                        "los cargó. Puede haberlo hecho su propia grabación anterior, de la que no se supo si quedó "
                        "grabada: los valores guardados pueden ser los suyos."),
              std::string::npos)
        << caja;
    EXPECT_NE(caja.find(kMsgCargarGuardados), std::string::npos) << caja;
    EXPECT_EQ(caja.find("tro usuario"), std::string::npos) << caja;
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_SueldoBase")->text()), "530.000");
    EXPECT_EQ(Guardado(), "520000");

    // The offer taken: the stored card, which then saves.
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Save");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_SueldoBase")->text()), "520.000");
    Pone(f, "530.000");
    Sink().Clear();
    Pulsa(f, "bt_Save");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Guardado(), "530000");
}

}  // namespace
}  // namespace qsr::test
