// The reduced payslip window on Ana's May 2024 (payslips/EmisionFixture.h)
// when the store of the payslip it computes does not end well.
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "VentanaEmisionFixture.h"
#include "support/db/WriteFaults.h"
#include "ui/payslips/FrmLiqGrid.h"
#include "ui/payslips/FrmLiquid.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class FrmLiquidTest : public VentanaEmision {
protected:
    RegLiquidacion Clave() const {
        RegLiquidacion c;
        c.idEmpl = ana;
        c.AnoMes = kMayo;
        c.bGrabar = true;
        return c;
    }
    static bool Activo(const QWidget& f, const char* n) { return Ctl<QWidget>(f, n)->isEnabled(); }
};

// A store the database refuses, at a statement or at the build's commit:
// the window tells it once, in the program's words (the payslip, that
// nothing was stored, the cause as a sentence of its own), with nothing
// held; it shows the payslip computed with its caption marked, and issues
// nothing of it (print, PDF); the program's shared record does not take it
// as stored.  Built again with nothing in the way, it is stored and issued.
TEST_F(FrmLiquidTest, LaQueNoSeGrabaSeMarcaYNoSeEmite) {
    const std::string pdf = Payroll().empresa.DirLiquidaciones + "/202405_12345678 ALVAREZ ANA.pdf";
    const std::string causa = DbSession.Db->Dialect() == kDialectSqlite
                                  ? "No se puede agregar o cambiar el registro porque falta un registro relacionado."
                                  : "Error del servidor de base de datos.";
    struct Caso {
        const char* nombre;
        std::function<void()> rechaza, deja;
        std::string causa;
    };
    const Caso casos[] = {
        {"una instrucción", [] { RefuseWrites(DbSession.Db, "NoResumen", "Resumen", "INSERT"); },
         [] { DropRefusal(DbSession.Db, "NoResumen", "Resumen"); }, ""},
        {"la confirmación", [] { RefuseCommit(DbSession.Db, "AlConfirmar", "Resumen", "INSERT"); },
         [] { DropCommitRefusal(DbSession.Db, "AlConfirmar", "Resumen"); }, causa},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmLiquid f(nullptr, 2, false, false);
        Payroll().gLiq = RegLiquidacion{};
        c.rechaza();
        Sink().Clear();
        EXPECT_NO_THROW(f.FillLiqForm(Clave()));  // what its first showing runs
        c.deja();
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        const std::string& m = Sink().Last();
        const std::string frase =
            "No se pudo grabar la liquidación de Mayo 2024 de Sr. Alvarez Rojas Ana; no se guardó ningún cambio.";
        EXPECT_EQ(m.rfind(frase + "\r\n\r\n" + c.causa, 0), 0u) << m;
        for (const char* ajeno : {"INSERT", "armar", "Source", "SQLite"})
            EXPECT_EQ(m.find(ajeno), std::string::npos) << ajeno << " en: " << m;
        EXPECT_EQ(Utf8(f.windowTitle()), "Liquidación - no consta que esté grabada");
        EXPECT_EQ(Utf8(Ctl<QLabel>(f, "Tx_TLiq")->text()), "818.200");  // the payslip as computed
        for (const char* b : {"Bt_Print", "Bt_GenPdf"}) EXPECT_FALSE(Activo(f, b)) << b;
        EXPECT_EQ(f.GenPdfLiq(false), 0);
        EXPECT_FALSE(fs::exists(pdf));
        EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen"), 0);
        f.reject();  // closing hands the payslip shown to the shared record
        EXPECT_EQ(Payroll().gLiq.idEmpl, ana);
        EXPECT_FALSE(Payroll().gLiq.Grabada);
    }

    // Again with nothing in the way.
    FrmLiquid g(nullptr, 2, false, false);
    Sink().Clear();
    EXPECT_TRUE(g.FillLiqForm(Clave()));
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Utf8(g.windowTitle()), "Liquidación");
    for (const char* b : {"Bt_Print", "Bt_GenPdf"}) EXPECT_TRUE(Activo(g, b)) << b;
    EXPECT_EQ(Resumen(ana, "Liquido"), kLiquido);
    g.reject();
    EXPECT_TRUE(Payroll().gLiq.Grabada);
}

}  // namespace
}  // namespace qsr::test
