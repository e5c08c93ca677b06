// The company list with Caja and mutual, and the month re-opening window.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "payroll/EmpresaFixture.h"
#include "payroll/EmpresaMantAbrir.h"
#include "support/db/WriteFaults.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/shell/FrmEmpresas.h"
#include "ui/shell/FrmReOpen.h"

namespace qsr::test {
namespace {

// Parameterised over DbLayout, so each test here runs once with the Combined layout and once with
// the Separate one.
class ListaEmpresasTest : public EmpresaLayoutTest {};

// Builds two companies in force plus one not in force, then checks the grid's headings, its
// ordering by name, the formatted Rut, place and month cells, and the Caja and mutual columns that
// only LoadCajaMutual fills.
TEST_P(ListaEmpresasTest, GrillaYOtrosDatos) {
    Abre(GetParam());
    // Taking the lowest id picks an existing Caja and mutual, and their names are read back so the
    // expectations follow whatever the seeded tables hold.
    const int32_t idCaja = static_cast<int32_t>(Num("SELECT Min(idCaja) as N FROM Cajas"));
    const int32_t idMutual = static_cast<int32_t>(Num("SELECT Min(idMutual) as N FROM Mutual"));
    const std::string caja = Txt("SELECT Caja FROM Cajas WHERE idCaja=" + std::to_string(idCaja));
    const std::string mutual = Txt("SELECT Mutual FROM Mutual WHERE idMutual=" + std::to_string(idMutual));

    // "ZETA COMERCIAL" sorts after "alfa servicios", so company a lands on grid row 2.
    const int32_t a = Nueva(76123456, "ZETA COMERCIAL", 202401);
    // The latest month decides.
    Exec("UPDATE AnoMesEmpr SET idCaja=" + std::to_string(idCaja) + ", PorcCaja=0.006, Seguro=" +
         std::to_string(idMutual) + ", PorcSeguro=0.0093");
    // The 202402 month, later than 202401, has idCaja 0 and Seguro 0 with PorcSeguro 0.0095, which
    // LoadCajaMutual shows as "ISL" and "0,950%" with an empty Caja percentage.
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, idCaja, PorcCaja, Seguro, PorcSeguro) VALUES (" +
         std::to_string(a) + ", 202402, 0, 0, 0, 0.0095)");
    VuelveComun();
    const int32_t b = Nueva(5126663, "alfa servicios", 0);
    VuelveComun();
    // Region 13, city 131 and comuna 13123 come out as "RM - Santiago" and "Providencia", and the
    // representative as "12.345.678-5" and "Ana Soto".
    Exec("UPDATE Empresas SET CodRegion=13, CodCiudad=131, CodComuna=13123, RutRep='12345678', NomRep='ANA SOTO' "
         "WHERE idEmpresa=" + std::to_string(b));
    // A row with Estado 1 is kept out of the default list, so the count reads "2" and not 3.
    Exec("INSERT INTO Empresas (Rut, RazonSoc, Estado) VALUES ('1', 'No Vigente', 1)");

    FrmEmpresas f;
    FlexGrid& g = *f.Grid;
    EXPECT_EQ(g.Cols(), FrmEmpresas::kCols);
    EXPECT_EQ(g.TextMatrix(0, 1), "Razón Social");
    // The id column is hidden by a zero width, yet it still holds the id read at row 2.
    EXPECT_EQ(g.ColWidth(FrmEmpresas::kColId), 0);
    EXPECT_EQ(f.tx_nEmpr->text(), "2");
    EXPECT_EQ(g.TextMatrix(1, 1), "Alfa Servicios");
    EXPECT_EQ(g.TextMatrix(1, 0), "5.126.663-3");
    EXPECT_EQ(g.TextMatrix(1, 2), "???");
    EXPECT_EQ(g.TextMatrix(1, 5), "Providencia");
    EXPECT_EQ(g.TextMatrix(1, 7), "RM - Santiago");
    EXPECT_EQ(g.TextMatrix(1, 12), "12.345.678-5");
    EXPECT_EQ(g.TextMatrix(1, 13), "Ana Soto");
    EXPECT_EQ(g.TextMatrix(2, 2), "Ene 2024");
    EXPECT_EQ(g.TextMatrix(2, FrmEmpresas::kColId), std::to_string(a));

    f.LoadCajaMutual();
    // Company a's latest month: no Caja, no mutual.
    EXPECT_EQ(g.TextMatrix(2, FrmEmpresas::kColSeguro), "ISL");
    EXPECT_EQ(g.TextMatrix(2, FrmEmpresas::kColPorcSeguro), "0,950%");
    EXPECT_EQ(g.TextMatrix(2, FrmEmpresas::kColPorcCaja), "");
    // Company b has one month without either.
    EXPECT_EQ(g.TextMatrix(1, FrmEmpresas::kColSeguro), "ISL");
    // A month with both.
    Exec("DELETE FROM AnoMesEmpr WHERE AnoMes=202402 AND idEmpresa=" + std::to_string(a));
    // With the Separate layout, company a's month rows also sit in its own file at
    // EmpPath(76123456, a), so the 202402 row is deleted there too before going back with
    // VuelveComun.
    if (GetParam() == DbLayout::Separate) {
        CloseObj(DbSession.Db);
        DbSession.Db = OpenDatabase(EmpPath(76123456, a));
        Exec("DELETE FROM AnoMesEmpr WHERE AnoMes=202402");
        VuelveComun();
    }
    // a's latest month is now 202401, which carries both values from the earlier UPDATE: 0.006
    // shows as "0,600%" and 0.0093 as "0,930%".
    f.LoadCajaMutual();
    EXPECT_EQ(g.TextMatrix(2, FrmEmpresas::kColCaja), caja);
    EXPECT_EQ(g.TextMatrix(2, FrmEmpresas::kColPorcCaja), "0,600%");
    EXPECT_EQ(g.TextMatrix(2, FrmEmpresas::kColSeguro), mutual);
    EXPECT_EQ(g.TextMatrix(2, FrmEmpresas::kColPorcSeguro), "0,930%");

    // Not in force: only those, and the Caja columns empty again.
    f.ck_NoVig->setChecked(true);
    // Checking ck_NoVig reloads the grid on its own: only the Estado 1 row is left, row 2 is
    // blank, and the Caja column stays empty because LoadCajaMutual is not called again.
    EXPECT_EQ(f.tx_nEmpr->text(), "1");
    EXPECT_EQ(g.TextMatrix(1, 1), "No Vigente");
    EXPECT_EQ(g.TextMatrix(2, 1), "");
    EXPECT_EQ(g.TextMatrix(1, FrmEmpresas::kColCaja), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ListaEmpresasTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate),
                         NombreLayout);

// Walks the reopen window from an empty list, to a list offering only the latest closed month, to
// a reopen that needs a selected row and a privilege.
TEST_F(EmpresaTest, ReabrirMesDesdeLaVentana) {
    Abre(DbLayout::Combined);
    const int32_t id = Nueva(76123456, "Reabre", 202401);
    // The window is built only after the current company is set, so it lists this company's
    // months.
    EmpresaActual.idEmpresa = id;
    {
        FrmReOpen f;
        EXPECT_EQ(f.ls_Mes->count(), 0);
        // The sink is cleared first, so the empty check proves that a click on an empty list shows
        // no box.
        Sink().Clear();
        f.bt_ReOpen_Click();
        EXPECT_TRUE(Sink().shown.empty());
    }
    // The UPDATE has no WHERE, so it closes 202401; with 202402 closed and 202403 open, 202402 is
    // the latest closed month and the only entry.
    Exec("UPDATE AnoMesEmpr SET Cierre=1");
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (" + std::to_string(id) + ", 202402, 1)");
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (" + std::to_string(id) + ", 202403, 0)");
    {
        // Only the latest closed month, and nothing selected.
        FrmReOpen f;
        ASSERT_EQ(f.ls_Mes->count(), 1);
        EXPECT_EQ(f.ls_Mes->item(0)->text(), "Feb 2024");
        EXPECT_TRUE(f.bt_ReOpen->isEnabled());
        // A click with nothing selected leaves Cierre at 1.
        f.bt_ReOpen_Click();
        EXPECT_EQ(Num("SELECT Cierre as N FROM AnoMesEmpr WHERE AnoMes=202402"), 1);
        f.ls_Mes->setCurrentRow(0);
        f.bt_ReOpen_Click();
        EXPECT_EQ(Sink().Last(), "Para que la Re Apertura del Mes tenga efecto debe volver a abrir la empresa.");
        EXPECT_EQ(Num("SELECT Cierre as N FROM AnoMesEmpr WHERE AnoMes=202402"), 0);
    }
    // After the reopen, reloading the company gives AnoMes 202402, not the still-open 202403.
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.AnoMes, 202402);

    // Month close without the closed-month privilege: the button is off.
    Payroll().usuario.Privilegios = PrivCierreMes;
    FrmReOpen f;
    EXPECT_FALSE(f.bt_ReOpen->isEnabled());
}

// A month that cannot be opened again is not said to be: the database's
// failure is the only box, the month stays closed and the window open.
TEST_F(EmpresaTest, ReabrirQueFallaNoLoDaPorHecho) {
    Abre(DbLayout::Combined);
    const int32_t id = Nueva(76123456, "Reabre", 202402);
    EmpresaActual.idEmpresa = id;
    // The open month is 202402 and the closed 202401 is the only month listed.
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (" + std::to_string(id) + ", 202401, 1)");
    // Every UPDATE on AnoMesEmpr is refused, so the reopen's write fails.
    RefuseWrites(DbSession.Db, "NoReabre", "AnoMesEmpr", "UPDATE");
    FrmReOpen f;
    ASSERT_EQ(f.ls_Mes->count(), 1);
    f.ls_Mes->setCurrentRow(0);
    Sink().Clear();
    f.bt_ReOpen_Click();
    EXPECT_EQ(Num("SELECT Cierre as N FROM AnoMesEmpr WHERE AnoMes=202401"), 1);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("bloqueado"), std::string::npos) << Sink().Last();
    // A result of 0 means the dialog was not accepted and stays open.
    EXPECT_EQ(f.result(), 0);
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

// With the Separate layout and company a's file open, LoadCajaMutual must read each company's
// month rows from that company's own file.
TEST_F(EmpresaTest, OtrosDatosConUnaEmpresaAbierta) {
    Abre(DbLayout::Separate);
    const int32_t a = Nueva(76123456, "Abierta", 202401);
    VuelveComun();
    const int32_t b = Nueva(5126663, "Otra", 202401);
    // The UPDATE runs while the session is on b's file, so only b gets 0.0093: row 2 shows
    // "0,930%" and a shows "0,000%".
    Exec("UPDATE AnoMesEmpr SET PorcSeguro=0.0093");
    VuelveComun();
    ASSERT_TRUE(OpenEmpDb(a, false));
    EmpresaActual.idEmpresa = a;
    FrmEmpresas f;
    ASSERT_EQ(f.tx_nEmpr->text(), "2");
    f.LoadCajaMutual();
    // Row 1 is "Abierta" (its own, open file), row 2 "Otra".
    EXPECT_EQ(f.Grid->TextMatrix(1, FrmEmpresas::kColPorcSeguro), "0,000%");
    EXPECT_EQ(f.Grid->TextMatrix(2, FrmEmpresas::kColPorcSeguro), "0,930%");
    EXPECT_EQ(f.Grid->TextMatrix(2, FrmEmpresas::kColId), std::to_string(b));
    // The link is gone afterwards and the company's own month rows answer.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr"), 1);
}

}  // namespace
}  // namespace qsr::test
