// The employee list over a data file damaged on a later page of the
// employees, as a failing disk leaves most pages of a real table: the
// damage is told once, in the program's box, and the program ends before
// the list shows rows; had it gone on, the clerk's next save would reach
// nothing.
#include <filesystem>
#include <string>

#include "employees/EmpleadosFixture.h"
#include "support/db/DanoArchivo.h"
#include "support/db/FinPorDano.h"
#include "support/qtmain/Controles.h"
#include "ui/employees/FrmListaEmpl.h"

namespace qsr::test {
namespace {

class FrmListaEmplDanadoTest : public EmpleadosTest {};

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
    const FinContado fin;

    // The program ends before the list shows its rows; nothing was on its way.
    FrmListaEmpl f;
    CompruebaCajaDeDano(fin, {.archivo = ComPath(), .respaldo = "QsRemu.db_01", .tabla = "Empleados"});

    // Had it gone on, the clerk's next save would reach nothing.
    const HuellaArchivo antes = Huella(ComPath());
    DatosEmpleado d = Juan();
    const ResultadoGraba r = GrabaEmpleado(Payroll(), DbSession.Db, d, {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Huella(ComPath()) == antes) << "the file changed after the damage was told";
}

}  // namespace
}  // namespace qsr::test
