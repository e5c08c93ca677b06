// The save of the bulk contract grid: a new row inserted and completed in
// one pass, the cells turned into the stored values, the meal-break and RUT
// checks made before anything is written, and a refused statement that
// leaves the table and the grid's marks as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Msg.h"
#include "db/schema/NewDatabase.h"
#include "filings/contracts/ContrCampos.h"
#include "filings/contracts/ContrCarga.h"
#include "filings/contracts/ContrGraba.h"
#include "filingscontracts/ContrDatosPrueba.h"
#include "grid/GridModel.h"
#include "support/TestSupport.h"
#include "support/pg/RelevoPg.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

using namespace contratos;

// Fixture: company 1 with Ana (employee 1, no contract) and Carlos (employee 3, one stored
// contract), and a grid of four rows with one fixed row. Row 1 points at Ana, row 2 at Carlos, and
// row 3 stays empty. The database is a fresh server database when OnServer() is true, otherwise a
// new local file in the temporary folder.
class ContrGrabaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // On the server pass the session is opened on a new server database and the dialect is
        // switched; TearDown switches it back only when server_ is set.
        if (OnServer()) {
            server_ = std::make_unique<ServerDb>();
            DbOpenOptions opt;
            opt.connect = server_->Connect();
            DbSession.Db = OpenDatabase("", opt);
            DbSession.Dialect = kDialectServer;
            NewServerDatabase(DbSession.Db, "clave");
        } else {
            AbreBase((dir_ / "QsRemu.db").string());
        }
        ctx_.empresa = EmpresaActualRecord{};
        ctx_.usuario = SesionUsuarioRecord{};
        Empresa(ctx_);
        Empleado({1, "ANA", "12.345.678-5", Dia(2025, 3, 31)});
        Empleado({3, "CARLOS", "10000013-K", Dia(2025, 3, 1)});
        // Carlos's stored contract has DNI 'OLD' and a meal break of 45. The refusal tests check
        // that 'OLD' survives any save that fails.
        Exec("INSERT INTO ContrMasiv (idEmpresa, idEmpl, DNI, TmColac) VALUES (1, 3, 'OLD', 45)");
        // The generated key goes into row 2's key column. That key is what makes the save update
        // Carlos's contract instead of inserting one.
        idCarlos_ = static_cast<int32_t>(Num("SELECT idContr as N FROM ContrMasiv WHERE idEmpl=3"));
        grid_.SetCols(kContrCols);
        grid_.SetRows(4);
        grid_.SetFixedRows(1);
        // Row 1: Ana without a stored contract; row 2: Carlos with one; row 3 padding.
        grid_.SetTextMatrix(1, 0, "12345678-5");
        grid_.SetTextMatrix(1, kContrColEmpl, "1");
        grid_.SetTextMatrix(2, 0, "10000013-K");
        grid_.SetTextMatrix(2, kContrColEmpl, "3");
        grid_.SetTextMatrix(2, kContrColClave, std::to_string(idCarlos_));
        // Messages raised while building the data are dropped, so a test sees only what the save
        // itself reports.
        Sink().Clear();
    }
    void TearDown() override {
        // The session's database is closed before server_ is released, because that database is
        // connected to the server server_ holds.
        CierraBase();
        if (server_) DbSession.Dialect = kDialectSqlite;
        server_.reset();
    }

    // Writes columns 65, 66 and 67: the meal-break total and its two parts. In these tests, 60
    // with 30 and 30, or with 0 and 0, passes. 60 with 30 and 31 fails with kMsgColacion.
    void Colacion(int32_t r, const char* t, const char* imp, const char* noImp) {
        grid_.SetTextMatrix(r, 65, t);
        grid_.SetTextMatrix(r, 66, imp);
        grid_.SetTextMatrix(r, 67, noImp);
    }

    TempDir dir_;
    std::unique_ptr<ServerDb> server_;
    PayrollContext ctx_;
    GridModel grid_;
    int32_t idCarlos_ = 0;
};

TEST_F(ContrGrabaTest, ANewRowIsInsertedAndCompletedInOnePass) {
    grid_.SetTextMatrix(1, 2, "13101");
    grid_.SetTextMatrix(1, 4, "P-778");
    grid_.SetTextMatrix(1, 16, "Si");
    grid_.SetTextMatrix(1, 17, "No");
    grid_.SetTextMatrix(1, 18, "Vender");
    grid_.SetTextMatrix(1, 20, "12345678-5");
    grid_.SetTextMatrix(1, 34, "11");
    grid_.SetTextMatrix(1, 35, "25000");
    grid_.SetTextMatrix(1, 60, "R-12/2024");
    grid_.SetTextMatrix(1, 61, "05/03/2025");
    grid_.SetTextMatrix(1, 69, "08:30");
    grid_.SetTextMatrix(1, 82, "18:45");
    grid_.SetTextMatrix(1, 98, "01/01/2025");
    Colacion(1, "60", "30", "30");
    grid_.SetTextMatrix(1, kContrColEstado, "I");

    // Only row 1 is marked, with I, so exactly one statement is written.
    const ResultadoGrabaContr r = SaveContrMasiv(ctx_, grid_);
    ASSERT_TRUE(r.ok) << r.mensaje;
    EXPECT_EQ(r.escritas, 1);
    const int32_t id = static_cast<int32_t>(Num("SELECT idContr as N FROM ContrMasiv WHERE idEmpl=1"));
    EXPECT_EQ(grid_.TextMatrix(1, kContrColClave), std::to_string(id));
    EXPECT_EQ(grid_.TextMatrix(1, kContrColEstado), "U");
    struct Caso {
        const char* col;
        double valor;
    };
    // Each case pairs a cell's text with its stored number. "Si" in column 16 becomes 1 and "No"
    // in column 17 becomes 0. The RUT "12345678-5" is stored as its body 12345678, "08:30" as 830,
    // and a dd/mm/yyyy date as its day number.
    for (const Caso& c : {Caso{"CodComuContr", 13101}, Caso{"CodDiscap", 1}, Caso{"CodInval", 0},
                          Caso{"RutEmprPrin", 12345678}, Caso{"CodHaber1", 11}, Caso{"Monto1", 25000},
                          Caso{"FecResol", double(Dia(2025, 3, 5))}, Caso{"LunIni", 830}, Caso{"DomFin", 1845},
                          Caso{"FecIniInstrCol", double(Dia(2025, 1, 1))}, Caso{"TmColac", 60}, Caso{"TmColacImp", 30},
                          Caso{"TmColacNoImp", 30}, Caso{"idEmpresa", 1}})
        EXPECT_EQ(Num(std::string("SELECT ") + c.col + " as N FROM ContrMasiv WHERE idEmpl=1"), c.valor) << c.col;
    EXPECT_EQ(Texto("SELECT DNI as T FROM ContrMasiv WHERE idEmpl=1"), "P-778");
    EXPECT_EQ(Texto("SELECT Funciones as T FROM ContrMasiv WHERE idEmpl=1"), "Vender");
    EXPECT_EQ(Texto("SELECT ResolJorn as T FROM ContrMasiv WHERE idEmpl=1"), "R-12/2024");
    // Empty cells clear their column; an empty resolution date is 0.
    EXPECT_EQ(Texto("SELECT CodSubContr as T FROM ContrMasiv WHERE idEmpl=1"), "<NULL>");
    EXPECT_EQ(Texto("SELECT ZonaGeo1 as T FROM ContrMasiv WHERE idEmpl=1"), "<NULL>");

    // Read back, the row shows what was saved.
    ctx_.usuario.RolPrivado = true;
    // Loading March 2025 returns both employees with Ana first. Her cells come back in the grid's
    // text forms, so each conversion of the save is reversed on load.
    const auto filas = LoadContrMasiv(ctx_, Dia(2025, 3, 1), Dia(2025, 3, 31), CodDT2Empresa(ctx_));
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0][6], "ANA");
    EXPECT_EQ(filas[0][69], "08:30");
    EXPECT_EQ(filas[0][61], "05/03/2025");
    EXPECT_EQ(filas[0][16], "Si");
    EXPECT_EQ(filas[0][20], "12345678-5");
    EXPECT_EQ(filas[0][kContrColClave], std::to_string(id));

    // A second save without edits writes the row again.
    EXPECT_TRUE(SaveContrMasiv(ctx_, grid_).ok);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ContrMasiv"), 2);
}

TEST_F(ContrGrabaTest, TheMealBreakIsCheckedOnEveryRowBeforeAnythingIsWritten) {
    grid_.SetTextMatrix(1, 4, "NUEVO");
    Colacion(1, "60", "30", "30");
    grid_.SetTextMatrix(1, kContrColEstado, "I");
    grid_.SetTextMatrix(2, 4, "CAMBIO");
    Colacion(2, "60", "30", "31");
    grid_.SetTextMatrix(2, kContrColEstado, "U");

    // Row 1 is valid and row 2 is not. The save validates every marked row before writing any of
    // them.
    const ResultadoGrabaContr r = SaveContrMasiv(ctx_, grid_);
    EXPECT_FALSE(r.ok);
    // filaError is the grid row of the failed check; here it is 2, the second data row.
    EXPECT_EQ(r.filaError, 2);
    EXPECT_EQ(r.mensaje, kMsgColacion);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ContrMasiv"), 1);
    EXPECT_EQ(Texto("SELECT DNI as T FROM ContrMasiv WHERE idEmpl=3"), "OLD");
    EXPECT_EQ(grid_.TextMatrix(1, kContrColEstado), "I");
    EXPECT_EQ(grid_.TextMatrix(1, kContrColClave), "");

    // With row 2 corrected, the same grid saves both rows: row 1 is inserted and row 2 updated.
    Colacion(2, "60", "30", "30");
    EXPECT_TRUE(SaveContrMasiv(ctx_, grid_).ok);
    EXPECT_EQ(Texto("SELECT DNI as T FROM ContrMasiv WHERE idEmpl=3"), "CAMBIO");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ContrMasiv"), 2);
}

TEST_F(ContrGrabaTest, AnInvalidCompanyRutStopsTheSave) {
    Colacion(2, "60", "0", "0");
    // Column 22 gets the body of the valid 12345678-5 with a different check digit. The message
    // quotes the cell as typed, and the column stays NULL.
    grid_.SetTextMatrix(2, 22, "12345678-6");
    grid_.SetTextMatrix(2, kContrColEstado, "U");
    const ResultadoGrabaContr r = SaveContrMasiv(ctx_, grid_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.filaError, 2);
    EXPECT_EQ(r.mensaje, "Rut inválido [12345678-6].");
    EXPECT_EQ(Texto("SELECT RutEmprUsuaria as T FROM ContrMasiv WHERE idEmpl=3"), "<NULL>");
}

TEST_F(ContrGrabaTest, NothingMarkedWritesNothing) {
    // With no row marked, ok is false with zero rows written and an empty message. That separates
    // nothing to save from a failure, which always carries a message.
    const ResultadoGrabaContr r = SaveContrMasiv(ctx_, grid_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.escritas, 0);
    EXPECT_TRUE(r.mensaje.empty());
}

TEST_F(ContrGrabaTest, ARefusedStatementRollsBackTheWholePassAndKeepsTheMarks) {
    // The trigger refuses only the update of employee 3. Row 1's insert runs in the same pass and
    // row 2's update fails after it.
    Exec("CREATE TRIGGER falla BEFORE UPDATE ON ContrMasiv WHEN NEW.idEmpl=3 BEGIN SELECT RAISE(ABORT, 'rechazado'); "
         "END");
    grid_.SetTextMatrix(1, 4, "NUEVO");
    Colacion(1, "60", "0", "0");
    grid_.SetTextMatrix(1, kContrColEstado, "I");
    grid_.SetTextMatrix(2, 4, "CAMBIO");
    Colacion(2, "60", "0", "0");
    grid_.SetTextMatrix(2, kContrColEstado, "U");

    const ResultadoGrabaContr r = SaveContrMasiv(ctx_, grid_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.filaError, 2);
    // The message names the refused row by the RUT in its column 0 and says that nothing was
    // saved.
    EXPECT_NE(r.mensaje.find("10000013-K"), std::string::npos) << r.mensaje;
    EXPECT_NE(r.mensaje.find("no se guardó ningún cambio"), std::string::npos) << r.mensaje;
    // Ana's insert of the same pass is gone too.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ContrMasiv"), 1);
    EXPECT_EQ(Texto("SELECT DNI as T FROM ContrMasiv WHERE idEmpl=3"), "OLD");
    EXPECT_EQ(grid_.TextMatrix(1, kContrColEstado), "I");
    EXPECT_EQ(grid_.TextMatrix(1, kContrColClave), "");
    EXPECT_EQ(grid_.TextMatrix(2, kContrColEstado), "U");
}

// The save's commit whose answer never came (the relay between the program
// and the server lets the COMMIT through and loses its answer): the server
// stored the contract, and the result says only that nobody knows whether it
// was stored, in the commit's own words.
class OnServerContrGraba : public ContrGrabaTest {};

TEST_F(OnServerContrGraba, UnaConfirmacionSinRespuestaSeDiceConSusPalabras) {
    ASSERT_TRUE(server_);
    // The session is reopened through the relay. It is armed only after the grid is filled, so
    // only the save's own statements can meet the cut.
    RelevoPg relevo(server_->Connect());
    DbSession.Db->Close();
    DbOpenOptions opt;
    opt.connect = relevo.Connect();
    DbSession.Db = OpenDatabase("", opt);
    grid_.SetTextMatrix(1, 62, "45");
    grid_.SetTextMatrix(1, kContrColEstado, "I");
    relevo.Arma();
    const ResultadoGrabaContr r = SaveContrMasiv(ctx_, grid_);
    // Exactly one cut took place during the save.
    EXPECT_EQ(relevo.Cortes(), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.mensaje.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << r.mensaje;
    // Neither wording may appear, because the server did store the row; saying it was not saved
    // would be false.
    for (const char* falso : {"no se guardó", "No se pudo"})
        EXPECT_EQ(r.mensaje.find(falso), std::string::npos) << falso << " en: " << r.mensaje;
    // Read over a new direct connection to the server, not through the relay, to see what the
    // server really holds.
    EXPECT_EQ(ServerValue(server_->Connect(), "SELECT DurJorn FROM ContrMasiv WHERE idEmpl=1"), "45");
    // Closing here ends the session's connection through the relay while relevo still exists.
    // relevo is destroyed when the test body ends, before TearDown runs.
    CierraBase();
}

}  // namespace
}  // namespace qsr::test
