// One failure of a save, one box (uimonthly/UnaCaja.h): a stored
// re-liquidation's description changed and saved with "Aceptar" while a
// statement of the save fails.  The clerk reads the save's one box, with the
// cause once; the stored row stays as it was and the grid keeps the edit.
#include <string>

#include "monthly/MensualFixture.h"
#include "reliq/ListaReliq.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/reliq/FrmReliquidaciones.h"
#include "uimonthly/UnaCaja.h"

namespace qsr::test {
namespace {

class UnaCajaReliqTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        Ficha(juan, kMes, 600000);
        // Paid in the working month (May 2024) for March and April.
        Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib, "
             "Descrip) VALUES (" +
             std::to_string(juan) + ", " + Emp() + ", " + std::to_string(kMes) + ", 202403, 202404, 100000, 1, "
             "'Reajuste')");
        Sink().Clear();
    }
    // The clerk types the description of the row.
    static bool Describe(FrmReliquidaciones& f, int32_t r, const std::string& texto) {
        int32_t kind = kEditNone;
        f.Grid_BeforeEdit(r, kRqDescrip, kind);
        if (kind == kEditNone) return false;
        std::string t = texto;
        int16_t cancel = 1;
        f.Grid_AfterEdit(r, kRqDescrip, t, cancel);
        if (cancel > 1) return false;
        Ctl<FEd3Grid>(f, "Grid")->SetTextMatrix(r, kRqDescrip, t);
        return true;
    }
};

TEST_F(UnaCajaReliqTest, LasReliquidacionesDicenUnaFallaEnUnaCaja) {
    for (const CasoCorte& c : CasosDeCorte()) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        const ConPlazo plazo(server_.get());
        FrmReliquidaciones f;
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        ASSERT_EQ(g->TextMatrix(kFilaDatosReliq, kRqDescrip), "Reajuste");
        ASSERT_TRUE(Describe(f, kFilaDatosReliq, "Reajuste convenio"));
        ASSERT_EQ(g->TextMatrix(kFilaDatosReliq, kRqEstado), "U");
        Sink().Clear();
        {
            const Cortador corte(server_.get(), c, "Reliquidacion");
            Pulsa(f, "bt_Ok");
            EXPECT_TRUE(corte.Hecho());
        }
        EXPECT_NE(f.result(), QDialog::Accepted);
        UnaCaja("No se pudieron grabar las reliquidaciones; no se guardó ningún cambio.", c);
        EXPECT_EQ(g->TextMatrix(kFilaDatosReliq, kRqDescrip), "Reajuste convenio");
        EXPECT_EQ(g->TextMatrix(kFilaDatosReliq, kRqEstado), "U");
        EXPECT_EQ(Txt("SELECT Descrip FROM Reliquidacion"), "Reajuste");
    }
}

}  // namespace
}  // namespace qsr::test
