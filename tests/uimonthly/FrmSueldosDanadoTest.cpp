// The salary-detail window over a data file damaged on a later page of the
// month's salary rows, as a failing disk leaves most pages of a real table:
// the damage is told once, in the program's box with the way back to the
// backup, and the program ends before the window shows anything; had it
// gone on, nothing would reach the file.
#include <filesystem>
#include <string>

#include "app/FallaArchivo.h"
#include "monthly/SueldosFixture.h"
#include "support/db/DanoArchivo.h"
#include "support/qtmain/Controles.h"
#include "ui/FEd3Grid.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr::test {
namespace {

class FrmSueldosDanadoTest : public SueldosTest {
protected:
    void TearDown() override {
        FijaFinPorArchivoDanado(nullptr);
        SueldosTest::TearDown();
    }
};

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
    int fin = 0;
    size_t cajasAlFin = 0;
    FijaFinPorArchivoDanado([&] {
        ++fin;
        cajasAlFin = Sink().shown.size();
    });

    FrmSueldos f;
    EXPECT_EQ(fin, 1) << "the program ends before the window shows the month";
    EXPECT_EQ(cajasAlFin, 1u) << "the damage's box first, and no other before the end";
    ASSERT_FALSE(Sink().shown.empty());
    const std::string caja = Sink().shown[0].text;
    EXPECT_EQ(caja.rfind("El archivo de datos está dañado:\r\n" + ComPath() + "\r\n", 0), 0u) << caja;
    EXPECT_NE(caja.find("Copie QsRemu.db_01 con el nombre QsRemu.db"), std::string::npos) << caja;
    EXPECT_EQ(caja.find("no se grabó"), std::string::npos) << "nothing was on its way: " << caja;

    // Had it gone on, the clerk's save would reach nothing.
    const HuellaArchivo antes = Huella(ComPath());
    f.SaveSueldos();
    EXPECT_EQ(ExecSql(DbSession.Db, "UPDATE AnoMesEmpr SET TxBono='Bono' WHERE idEmpresa=" + E(), false), -1);
    EXPECT_TRUE(Huella(ComPath()) == antes) << "the file changed after the damage was told";
}

}  // namespace
}  // namespace qsr::test
