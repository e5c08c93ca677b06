// One failure of a save, one box (uimonthly/UnaCaja.h): an employee's record
// changed and saved with "Aceptar" while a statement of the save fails.  The
// clerk reads the window's one box, with the cause once; the stored record
// stays as it was and the window keeps what was typed.
#include <QLineEdit>

#include <string>

#include "employees/EmpleadosFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/employees/FrmEmpleado.h"
#include "uimonthly/UnaCaja.h"

namespace qsr::test {
namespace {

class UnaCajaEmpleadoTest : public EmpleadosTest {};

TEST_F(UnaCajaEmpleadoTest, LaFichaDelEmpleadoDiceUnaFallaEnUnaCaja) {
    const int32_t id = Graba(Juan());
    for (const CasoCorte& c : CasosDeCorte()) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        const ConPlazo plazo(server_.get());
        FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
        QLineEdit* cargo = Ctl<QLineEdit>(f, "Tx_Cargo");
        cargo->setText(QStringLiteral("Gerente"));
        Sink().Clear();
        {
            const Cortador corte(server_.get(), c, "Empleados");
            Pulsa(f, "bt_Aceptar");
            EXPECT_TRUE(corte.Hecho());
        }
        EXPECT_EQ(f.Resultado(), 2);
        UnaCaja("No se pudieron grabar los datos del empleado; no se guardó ningún cambio.", c);
        EXPECT_EQ(Utf8(cargo->text()), "Gerente");
        EXPECT_EQ(Txt("SELECT Cargo FROM Empleados"), "Vendedor");
    }
}

}  // namespace
}  // namespace qsr::test
