// The employee record saved over a data file whose index of the employees'
// RUTs went bad while the window was open: the save's first read, its look
// for another employee of the RUT, meets the damage before its transaction.
// The clerk's save was on its way all the same: the program's box says that
// it was not stored, and nothing reaches the file.
#include <QLineEdit>
#include <string>

#include "db/DbEngine.h"
#include "employees/EmpleadosFixture.h"
#include "support/TestSupport.h"
#include "support/db/DanoArchivo.h"
#include "support/db/FinPorDano.h"
#include "support/qtmain/Controles.h"
#include "ui/employees/FrmEmpleado.h"

namespace qsr::test {
namespace {

class FrmEmpleadoDanadoTest : public EmpleadosTest {
protected:
    // Every page of the index that holds the employees' RUTs overwritten
    // with bytes no page of the engine holds; the file closed meanwhile.
    void DanaIndiceRut() {
        const std::string indice =
            "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='Empleados' AND sql LIKE '%Rut%'";
        ASSERT_EQ(Int("SELECT count(*) FROM (" + indice + ")"), 1);
        CloseObj(DbSession.Db);
        ASSERT_GT(DanaObjetos(ComPath(), indice), 0u);
        ASSERT_TRUE(OpenComDb()) << Sink().Last();
    }
};

TEST_F(FrmEmpleadoDanadoTest, ElDanoEnLaRevisionDelRutDiceQueNoSeGrabo) {
    const int32_t id = Graba(Juan());
    FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
    Ctl<QLineEdit>(f, "Tx_Cargo")->setText(QStringLiteral("Gerente"));
    ASSERT_NO_FATAL_FAILURE(DanaIndiceRut());
    Sink().Clear();
    const HuellaArchivo antes = Huella(ComPath());
    const FinContado fin;

    Pulsa(f, "bt_Aceptar");
    CompruebaCajaDeDano(fin, {.archivo = ComPath(), .perdido = true, .tabla = "Empleados"});
    EXPECT_TRUE(Huella(ComPath()) == antes) << "the file changed";
}

}  // namespace
}  // namespace qsr::test
