// The salary-detail window over a data file damaged on a later page of the
// month's salary rows, as a failing disk leaves most pages of a real table:
// the damage is told once, in the program's box with the way back to the
// backup, and the program ends before the window shows anything; had it
// gone on, nothing would reach the file.
#include <filesystem>
#include <string>

#include "monthly/SueldosFixture.h"
#include "support/db/DanoArchivo.h"
#include "support/db/FinPorDano.h"
#include "support/qtmain/Controles.h"
#include "ui/FEd3Grid.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr::test {
namespace {

class FrmSueldosDanadoTest : public SueldosTest {};

TEST_F(FrmSueldosDanadoTest, UnaPaginaTardiaDanadaSeAvisaUnaVezAntesDeMostrarElMes) {
    // Rows enough for the month's salaries to span many pages.
    BeginTrans(DbSession.Db);
    for (int32_t i = 0; i < 400; ++i) {
        const int32_t id = Empleado({"APELLIDO" + std::to_string(1000 + i), "SOTO", "ANA", 10'000'000 + i});
        Sueldo(id, kMes);
    }
    CommitTrans(DbSession.Db);
    CloseObj(DbSession.Db);
    std::filesystem::copy_file(ComPath(), ComPath() + "_01");
    ASSERT_GT(DanaPaginaTardia(ComPath(), "Sueldos"), 1);
    ASSERT_TRUE(OpenComDb()) << Sink().Last();
    Sink().Clear();
    const FinContado fin;

    // The program ends before the window shows the month; nothing was on
    // its way.
    FrmSueldos f;
    CompruebaCajaDeDano(fin, {.archivo = ComPath(), .respaldo = "QsRemu.db_01", .tabla = "Sueldos"});

    // Had it gone on, the clerk's save would reach nothing.
    const HuellaArchivo antes = Huella(ComPath());
    f.SaveSueldos();
    EXPECT_EQ(ExecSql(DbSession.Db, "UPDATE AnoMesEmpr SET TxBono='Bono' WHERE idEmpresa=" + E(), false), -1);
    EXPECT_TRUE(Huella(ComPath()) == antes) << "the file changed after the damage was told";
}

}  // namespace
}  // namespace qsr::test
