// The salary-detail window over a data file damaged on a later page of the
// month's salary rows, as a failing disk leaves most pages of a real table:
// the damage is told once, in the program's box with the way back to the
// backup, and the program ends before the window shows anything; had it
// gone on, nothing would reach the file.  Met by the clerk's save, the box
// says that the save was not stored, even when met by its checks.
#include <filesystem>
#include <string>

#include "app/ComDb.h"
#include "db/DbEngine.h"
#include "monthly/SueldosFixture.h"
#include "support/db/DanoArchivo.h"
#include "support/db/FinPorDano.h"
#include "support/qtmain/Controles.h"
#include "ui/FEd3Grid.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr::test {
namespace {

class FrmSueldosDanadoTest : public SueldosTest {
protected:
    // Rows enough for the month's salaries to span many pages.
    void MesLargo() {
        BeginTrans(DbSession.Db);
        for (int32_t i = 0; i < 400; ++i) {
            const int32_t id = Empleado({"APELLIDO" + std::to_string(1000 + i), "SOTO", "ANA", 10'000'000 + i});
            Sueldo(id, kMes);
        }
        CommitTrans(DbSession.Db);
    }
    // The clerk types a meal allowance in the row, as the grid's editor
    // would: the row is marked for the save.
    static void CambiaColacion(FrmSueldos& f, FEd3Grid& g, int32_t fila) {
        int32_t kind = kEditNone;
        f.Grid_BeforeEdit(fila, kSuColac, kind);
        ASSERT_NE(kind, kEditNone);
        std::string texto = "45000";
        int16_t cancel = 1;
        f.Grid_AfterEdit(fila, kSuColac, texto, cancel);
        ASSERT_LE(cancel, 1);
        g.SetTextMatrix(fila, kSuColac, texto);
        ASSERT_EQ(g.TextMatrix(fila, kSuEstado), "U");
    }
};

TEST_F(FrmSueldosDanadoTest, UnaPaginaTardiaDanadaSeAvisaUnaVezAntesDeMostrarElMes) {
    MesLargo();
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

// The page of an edited row goes bad while the window is open: the save's
// first statements read (the rows it changes are checked against what the
// window loaded) and meet the damage before anything is written.  The
// clerk's save was on its way and nothing of it was stored: the box says so.
TEST_F(FrmSueldosDanadoTest, LaGrabacionQueEncuentraElDanoAlLeerDiceQueNoSeGrabo) {
    MesLargo();
    FrmSueldos f;
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    CloseObj(DbSession.Db);
    std::filesystem::copy_file(ComPath(), ComPath() + "_01");
    ASSERT_GT(DanaPaginaTardia(ComPath(), "Sueldos"), 1);
    // The grid's first row stored on the damaged page, looked for on a
    // connection of its own (one the program does not work on tells
    // nothing).
    int32_t fila = 0;
    {
        const DbRef mira = OpenDatabase(ComPath());
        for (int32_t r = kSuPrimeraFila; r < g->Rows() && fila == 0; ++r) {
            if (g->TextMatrix(r, kSuIdSueldos).empty()) continue;
            try {
                mira->Query("SELECT Colac FROM Sueldos WHERE idSueldos=?", {DbValue(Val(g->TextMatrix(r, kSuIdSueldos)))});
            } catch (const DbException&) {
                fila = r;
            }
        }
        mira->Close();
    }
    ASSERT_GT(fila, 0);
    ASSERT_TRUE(OpenComDb()) << Sink().Last();
    ASSERT_NO_FATAL_FAILURE(CambiaColacion(f, *g, fila));
    Sink().Clear();
    const HuellaArchivo antes = Huella(ComPath());
    const FinContado fin;

    Pulsa(f, "bt_Ok");
    CompruebaCajaDeDano(fin, {.archivo = ComPath(), .perdido = true, .respaldo = "QsRemu.db_01", .tabla = "Sueldos"});
    EXPECT_TRUE(Huella(ComPath()) == antes) << "the file changed";
}

// The file is cut short while the window is open, as a full or failing
// disk may leave it: the save meets the damage at its first read, one of
// its checks of the grid, before its transaction.  The clerk's save was on
// its way all the same: the box says it was not stored.
TEST_F(FrmSueldosDanadoTest, LaGrabacionQueEncuentraElDanoEnSusRevisionesDiceQueNoSeGrabo) {
    MesLargo();
    FrmSueldos f;
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    const int32_t fila = kSuPrimeraFila;
    ASSERT_NO_FATAL_FAILURE(CambiaColacion(f, *g, fila));
    std::filesystem::resize_file(ComPath(), std::filesystem::file_size(ComPath()) / 2);
    Sink().Clear();
    const HuellaArchivo antes = Huella(ComPath());
    const FinContado fin;

    Pulsa(f, "bt_Ok");
    CompruebaCajaDeDano(fin, {.archivo = ComPath(), .perdido = true});
    EXPECT_TRUE(Huella(ComPath()) == antes) << "the file changed";
}

}  // namespace
}  // namespace qsr::test
