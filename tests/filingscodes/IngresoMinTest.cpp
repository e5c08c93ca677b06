// The guaranteed-minimum-income candidates of a fixture month: the weekly
// hours' ends, the limit's end, the limit typed by the clerk, the bank
// columns, and the workbook read back (numbers where the application wants
// them, no names).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "filings/codes/IngresoMin.h"
#include "grid/GridModel.h"
#include "payroll/PayrollContext.h"
#include "services/PlantillaXlsx.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

// Year times 100 plus month; the same value keys the Resumen and Sueldos rows, and the export
// turns it into the 2025-03 folder and the _202503 suffix of the workbook's name.
constexpr int32_t kMes = 202503;

// Runs one statement on the session database and fails the test when ExecSql returns a negative
// count, printing the statement and the session's last error; as a gtest fatal assertion inside a
// helper it returns only from this helper, not from the calling test.
void Exec(const std::string& sql, const DbParams& p = {}) {
    ASSERT_GE(ExecSql(DbSession.Db, sql, p, false), 0) << sql << "\n" << DbSession.LastErrText;
}

class IngresoMinTest : public ::testing::Test {
protected:
    // Builds a fresh combined database in the temporary folder, makes it the session database and
    // stores company 1 for March 2025. Bancos is emptied first so that bank 5 is the only bank and
    // its name is the one the rows must show. Of the seven employees only 1, 2 and 7 have 30 to 45
    // weekly hours and a pay strictly under 452.477: 3 has 29 hours, 4 has 46, and 5 and 6 reach
    // the limit exactly.
    void SetUp() override {
        const std::string path = (dir_ / "QsRemu.db").string();
        NewCommonDatabase(path, DbLayout::Combined, "clave");
        DbSession.Db = OpenDatabase(path);
        ctx_.empresa = EmpresaActualRecord{};
        ctx_.usuario = SesionUsuarioRecord{};
        ctx_.empresa.idEmpresa = 1;
        ctx_.empresa.Rut = 76543210;
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76543210', 'ANDES', 202503)");
        Exec("DELETE FROM Bancos");
        Exec("INSERT INTO Bancos (idBanco, CodSBIF, Banco) VALUES (5, 1, 'BANCO ALFA')");
        // id, surname, RUT, hours, taxable total, not-worked value, bank
        Empleado(1, "ALVAREZ", "12345678-5", 30, 400000, 0, 5, 1, "123-45");
        Empleado(2, "BRAVO", "15000001-7", 45, 452476, 0);
        Empleado(3, "CASTRO", "10000013-K", 29, 300000, 0);
        Empleado(4, "DIAZ", "9876543-3", 46, 300000, 0);
        Empleado(5, "ESPINOZA", "8000000-6", 40, 400000, 52477);  // equals the limit
        Empleado(6, "FUENTES", "7000000-8", 40, 452477, 0);       // equals the limit
        Empleado(7, "GOMEZ", "6000000-K", 37.5, 100000, 0, 5, 2, "9-9");
    }
    // Closes and drops the session database before the members, the temporary folder among them,
    // are destroyed after TearDown.
    void TearDown() override {
        DbSession.Db->Close();
        DbSession.Db.reset();
    }

    // Writes the three rows one candidate needs: the employee with the bank data, the month's
    // summary, and the salary row carrying the weekly hours. The summary's not-worked days are 3
    // whenever a not-worked value is given and 0 otherwise.
    void Empleado(int32_t id, const std::string& ap, const std::string& rut, double horas, int32_t trib,
                  int32_t noTrab, int32_t idBanco = 0, int32_t tipoCta = 0, const std::string& cta = "") {
        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Nombres, ApPaterno, ApMaterno, Codigo, Tel, Email,"
             " idBanco, TipoCta, NroCta, Activo) VALUES (?, 1, ?, 'ANA', ?, 'PEREZ', ' ', '22334455', 'a@x.cl', ?, ?,"
             " ?, 1)",
             {DbValue(id), DbValue(rut), DbValue(ap), DbValue(idBanco), DbValue(tipoCta), DbValue(cta)});
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, TotTribut, ValNoTrab, DiasLic, DiasNoTrab) VALUES (1, ?,"
             " ?, ?, ?, 0, ?)",
             {DbValue(id), DbValue(kMes), DbValue(trib), DbValue(noTrab), DbValue(noTrab > 0 ? 3 : 0)});
        Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, HorasSem) VALUES (?, ?, 1, ?)",
             {DbValue(kMes), DbValue(id), DbValue(horas)});
    }

    TempDir dir_;
    PayrollContext ctx_;
};

// Dots are read as thousands separators, so "1.000" gives 1000; the empty text and a value under
// 1000 such as 999 give -1.
TEST(IngresoMinLimiteTest, TheTypedLimit) {
    EXPECT_EQ(LimiteIngresoMin("999"), -1);
    EXPECT_EQ(LimiteIngresoMin("1000"), 1000);
    EXPECT_EQ(LimiteIngresoMin("1.000"), 1000);
    EXPECT_EQ(LimiteIngresoMin("452.477"), 452477);
    EXPECT_EQ(LimiteIngresoMin(""), -1);
}

// The columns of a row as checked here are as follows. Column 0 is the name in mixed case, 1 the
// RUT without its check digit, 2 the check digit (K stays a letter), and 5 the hours. Column 6 is
// the payment way, 7 to 9 the bank, account type and account number, and 10 the employee id.
// Account type 1 shows as Cta. Corriente and 2 as Cta. Vista; without a bank the way is Presencial
// and the three bank cells are empty.
TEST_F(IngresoMinTest, HoursBetween30And45AndPayBelowTheLimit) {
    const auto filas = LoadIngresoMin(ctx_, kMes, 452477);
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0][0].rfind("Alvarez", 0), 0u) << filas[0][0];
    EXPECT_EQ(filas[1][1], "15000001");
    EXPECT_EQ(filas[2][1], "6000000");
    const auto& a = filas[0];
    EXPECT_EQ(a[1], "12345678");
    EXPECT_EQ(a[2], "5");
    EXPECT_EQ(a[5], "30");
    EXPECT_EQ(a[6], "Depósito en cuenta bancaria");
    EXPECT_EQ(a[7], "BANCO ALFA");
    EXPECT_EQ(a[8], "Cta. Corriente");
    EXPECT_EQ(a[9], "123-45");
    EXPECT_EQ(a[10], "1");
    const auto& b = filas[1];
    EXPECT_EQ(b[6], "Presencial");
    EXPECT_EQ(b[7], "");
    EXPECT_EQ(b[8], "");
    EXPECT_EQ(b[9], "");
    EXPECT_EQ(filas[2][2], "K");
    EXPECT_EQ(filas[2][8], "Cta. Vista");
}

// Medical-leave days count the part of the not-worked value that falls on
// them: 2 leave days of 3 with 30.000 not worked give 20.000, 420.000 +
// 20.000 = 440.000 under the limit; leave days only give the whole value,
// 400.000 + 52.476 = 452.476, one peso under.  Both stay on the list (the
// share never exceeds the not-worked value the query already counted).
TEST_F(IngresoMinTest, LeaveDaysTakeTheirShareOfTheNotWorkedValue) {
    Empleado(8, "HERRERA", "5000000-1", 45, 420000, 30000);
    Empleado(9, "IBANEZ", "4000000-3", 45, 400000, 52476);
    Exec("UPDATE Resumen SET DiasLic=2, DiasNoTrab=1 WHERE idEmpl=8");
    Exec("UPDATE Resumen SET DiasLic=3, DiasNoTrab=0 WHERE idEmpl=9");
    std::vector<std::string> ids;
    for (const auto& f : LoadIngresoMin(ctx_, kMes, 452477)) ids.push_back(f[10]);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "7", "8", "9"}));
}

// The grid copies the loaded rows under a title row and ends with two empty rows; only the three
// filled rows reach the sheet. The workbook's name joins the company RUT and its check digit 3,
// then the month.
TEST_F(IngresoMinTest, TheWorkbookHoldsNumbersAndNoNames) {
    const auto filas = LoadIngresoMin(ctx_, kMes, 452477);
    GridModel g;
    g.SetCols(kIngrMinCols);
    g.SetRows(1 + static_cast<int32_t>(filas.size()) + 2);  // two filler rows
    g.SetFixedRows(1);
    for (int32_t c = 0; c < kIngrMinCols; ++c) g.SetTextMatrix(0, c, TitulosIngresoMin()[c]);
    for (size_t r = 0; r < filas.size(); ++r)
        for (int32_t c = 0; c < kIngrMinCols; ++c) g.SetTextMatrix(static_cast<int32_t>(r) + 1, c, filas[r][c]);

    const ResultadoIngresoMinFile r = ExportIngresoMin(g, dir_.Path().string(), 76543210, kMes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.filas, 3);
    EXPECT_EQ(r.ruta, (dir_.Path() / "IngrMinGar" / "2025-03" / "765432103_202503.xlsx").string());
    LibroXlsx l;
    ASSERT_TRUE(l.Abre(r.ruta));
    ASSERT_FALSE(l.Hojas().empty());
    EXPECT_EQ(l.Hojas()[0], "Postulacion");
    struct Caso {
        const char* ref;
        const char* valor;
        bool texto;
    };
    // Sheet cells sit one column left of the grid's because the name column is dropped. A holds
    // the RUT as a number, B the check digit as text, E the hours as a number (37.5 for Gomez in
    // row 4) and F the payment way. Bravo's empty bank cell G3 is not text, and row 5, the first
    // filler row, is empty.
    for (const Caso& c : {Caso{"A1", "RUN", true}, Caso{"E1", "Horas", true}, Caso{"I1", "Nro. Cta.", true},
                          Caso{"A2", "12345678", false}, Caso{"B2", "5", true}, Caso{"C2", "22334455", true},
                          Caso{"E2", "30", false}, Caso{"F3", "Presencial", true}, Caso{"G3", "", false},
                          Caso{"E4", "37.5", false}, Caso{"A5", "", false}}) {
        bool texto = false;
        EXPECT_EQ(l.ValorCelda("Postulacion", c.ref, &texto), c.valor) << c.ref;
        EXPECT_EQ(texto, c.texto) << c.ref;
    }
    // Every cell of Alvarez's sheet row, A to J, must be free of the surname.
    for (const char* ref : {"A2", "B2", "C2", "D2", "E2", "F2", "G2", "H2", "I2", "J2"})
        EXPECT_EQ(l.ValorCelda("Postulacion", ref).find("Alvarez"), std::string::npos) << ref;
}

// A folder with the workbook's exact name keeps the file from being written; the export must then
// report failure with a message.
TEST_F(IngresoMinTest, AWorkbookThatCannotBeSavedIsReported) {
    GridModel g;
    g.SetCols(kIngrMinCols);
    g.SetRows(2);
    g.SetFixedRows(1);
    // A folder in the way of the workbook's name.
    std::filesystem::create_directories(dir_.Path() / "IngrMinGar" / "2025-03" / "765432103_202503.xlsx");
    const ResultadoIngresoMinFile r = ExportIngresoMin(g, dir_.Path().string(), 76543210, kMes);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace qsr::test
