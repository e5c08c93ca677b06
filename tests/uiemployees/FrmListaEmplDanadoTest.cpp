// The employee list over a data file damaged on a later page of the
// employees, as a failing disk leaves most pages of a real table: the
// damage is told once, in the program's box, and the program ends before
// the list shows rows; had it gone on, the clerk's next save would reach
// nothing.
#include <filesystem>
#include <string>

#include "app/FallaArchivo.h"
#include "employees/EmpleadosFixture.h"
#include "support/db/DanoArchivo.h"
#include "support/qtmain/Controles.h"
#include "ui/employees/FrmListaEmpl.h"

namespace qsr::test {
namespace {

class FrmListaEmplDanadoTest : public EmpleadosTest {
protected:
    void TearDown() override {
        FijaFinPorArchivoDanado(nullptr);
        EmpleadosTest::TearDown();
    }
};

TEST_F(FrmListaEmplDanadoTest, UnaPaginaTardiaDanadaSeAvisaUnaVezAntesDeMostrarLaLista) {
    // Employees enough to span many pages.
    BeginTrans(DbSession.Db);
    for (int32_t i = 0; i < 500; ++i)
        Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Cargo, Activo, FIngreso, "
             "idAFP) VALUES (" + Emp() + ", '" + std::to_string(10'000'000 + i) + "', ' ', 'ANA', 'APELLIDO" +
             std::to_string(1000 + i) + "', 'SOTO', '" + std::string(150, 'c') + "', 1, " +
             std::to_string(Dia(2020, 3, 2)) + ", " + std::to_string(idAfp) + ")");
    CommitTrans(DbSession.Db);
    CloseObj(DbSession.Db);
    std::filesystem::copy_file(ComPath(), ComPath() + "_01");
    ASSERT_GT(DanaPaginaTardia(ComPath(), "Empleados"), 1);
    ASSERT_TRUE(OpenComDb()) << Sink().Last();
    Sink().Clear();
    int fin = 0;
    size_t cajasAlFin = 0;
    FijaFinPorArchivoDanado([&] {
        ++fin;
        cajasAlFin = Sink().shown.size();
    });

    FrmListaEmpl f;
    EXPECT_EQ(fin, 1) << "the program ends before the list shows its rows";
    EXPECT_EQ(cajasAlFin, 1u) << "the damage's box first, and no other before the end";
    ASSERT_FALSE(Sink().shown.empty());
    const std::string caja = Sink().shown[0].text;
    EXPECT_EQ(caja.rfind("El archivo de datos está dañado:\r\n" + ComPath() + "\r\n", 0), 0u) << caja;
    EXPECT_NE(caja.find("Copie QsRemu.db_01 con el nombre QsRemu.db"), std::string::npos) << caja;
    EXPECT_EQ(caja.find("no se grabó"), std::string::npos) << "nothing was on its way: " << caja;

    // Had it gone on, the clerk's next save would reach nothing.
    const HuellaArchivo antes = Huella(ComPath());
    DatosEmpleado d = Juan();
    const ResultadoGraba r = GrabaEmpleado(Payroll(), DbSession.Db, d, {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Huella(ComPath()) == antes) << "the file changed after the damage was told";
}

}  // namespace
}  // namespace qsr::test
