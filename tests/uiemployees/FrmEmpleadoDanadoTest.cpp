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
        CloseObj(DbSession.Db);
        std::vector<int64_t> paginas;
        size_t tamano = 0;
        {
            const DbRef db = OpenDatabase(ComPath());
            const DbResult indice = db->Query(
                "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='Empleados' AND sql LIKE '%Rut%'");
            ASSERT_EQ(indice.rows, 1u);
            const DbResult p =
                db->Query("SELECT pageno FROM dbstat WHERE name=?", {DbValue(indice.values.at(0).Str())});
            for (size_t i = 0; i < p.rows; ++i) paginas.push_back(p.values.at(i).I64());
            tamano = static_cast<size_t>(db->Query("PRAGMA page_size").values.at(0).I64());
            db->Close();
        }
        ASSERT_FALSE(paginas.empty());
        std::string bytes = ReadFileBytes(ComPath());
        for (const int64_t pagina : paginas)
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((pagina - 1) * static_cast<int64_t>(tamano)),
                        tamano, '\x7f');
        WriteFileBytes(ComPath(), bytes);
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
