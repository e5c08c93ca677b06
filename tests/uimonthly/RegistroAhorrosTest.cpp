// The savings, Caja, deductions and movements windows open from their menu
// destinations and through the names the salary card and the employee record
// use, each on the month and employee it is given.
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "monthly/AhorrosFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/RegistroMensual.h"

namespace qsr::test {
namespace {

class RegistroAhorrosTest : public AhorrosTest {
protected:
    // Opens the destination and closes the window once it shows; what it
    // showed: caption, month and the employees of its list.
    struct Visto {
        std::string caption;
        int32_t mes = 0;
        int32_t empleados = -1;
    };
    Visto Abre(const std::string& destino, const ArgsVentana& a) {
        Visto v;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            v.caption = Utf8(w->windowTitle());
            if (auto* m = w->findChild<QComboBox*>(QStringLiteral("cb_Mes"))) v.mes = CbGetData(m, 0);
            if (auto* g = w->findChild<FEd3Grid*>(QStringLiteral("Grid"))) v.empleados = g->ColList(0)->count();
            w->close();
        });
        EXPECT_EQ(AbreVentana(destino, nullptr, "prueba", a), 2) << destino;
        return v;
    }
};

TEST_F(RegistroAhorrosTest, DesdeElMenuYPorFEdit) {
    RegistraVentanasMensual();
    const std::pair<const char*, const char*> ventanas[] = {
        {"FrmPorcAPVI", "FrmPorcAPVI.FEdit"},
        {"FrmPorcAPVC", "FrmPorcAPVC.FEdit"},
        {"FrmPorcCuenta2", "FrmPorcCuenta2.FEdit"},
        {"FrmPorcAfilVoluntario", "FrmPorcAfilVoluntario.FEdit"},
        {"FrmCredCajaComp", "FrmCredCaja.FEdit"},
        {"FrmDescuentos", "FrmDescuentos.FEdit"},
        {"FrmMovPersonal", "FrmMovPersonal.FEdit"},
    };
    for (const auto& [menu, fedit] : ventanas) {
        ASSERT_TRUE(HayVentana(menu)) << menu;
        ASSERT_TRUE(HayVentana(fedit)) << fedit;
        const Visto m = Abre(menu, {});
        EXPECT_FALSE(m.caption.empty()) << menu;
        EXPECT_EQ(m.mes, 5) << menu;  // the working month
        const Visto e = Abre(fedit, ArgsVentana{.idEmpl = juan, .anoMes = kAbril});
        EXPECT_EQ(e.caption, m.caption) << fedit;
        EXPECT_EQ(e.mes, 4) << fedit;
        if (std::string(menu) != "FrmPorcAfilVoluntario") {
            EXPECT_EQ(e.empleados, 1) << fedit;
        }
    }
    EXPECT_TRUE(HayVentana("FrmCredCajaComp.FEdit"));
    // The employee record asks for the movement it could not tell.
    Sink().Clear();
    const Visto v = Abre("FrmMovPersonal.FEdit",
                         ArgsVentana{.idEmpl = juan, .anoMes = kAbril, .id = Dia(2024, 4, 20), .modo = 1});
    EXPECT_EQ(v.mes, 4);
    EXPECT_EQ(Sink().Last(), "No se puede determinar el tipo de movimiento que necesita agregar.\r\nPor favor, agregue "
                             "el movimiento que corresponda.");
}

}  // namespace
}  // namespace qsr::test
