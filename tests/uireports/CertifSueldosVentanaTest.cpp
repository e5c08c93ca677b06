// The salary certificate window driven as a clerk would: the list and the
// typed RUT, the copy with the certificate number, the print with its
// paragraph and signature block, and the menu entry.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "common/MailLink.h"
#include "print/PdfText.h"
#include "print/PrtGridSetup.h"
#include "reports/CertifSueldos.h"
#include "reports/FixtureReportes.h"
#include "support/db/WriteFaults.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/reports/FrmCertifSueldos.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

// Fixture data: UF rows for every month of 2023 at 35000 with FactorAct 1.05, which gives the
// certificate's updated column. There are two workers, Ana (Sra.) and Bruno (Don), each with a
// January 2023 salary row, 45 weekly hours and a default summary.
class CertifVentanaTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        // Deleting the year first keeps one UF row per month, whatever the base fixture loaded.
        Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202301 AND 202312");
        for (int32_t m = 1; m <= 12; ++m)
            Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(202300 + m) +
                 ", 35000, 1.05)");
        ana_ = Empleado({"ARAYA", "SOTO", "ANA", 1});
        bruno_ = Empleado({"BRAVO", "LAGOS", "BRUNO", 2});
        // The Sr field reaches the printed paragraph as "certifica que a la Sra.".
        Exec("UPDATE Empleados SET Rut='11111111', Sr='Sra.' WHERE idEmpl=" + std::to_string(ana_));
        Exec("UPDATE Empleados SET Rut='22222222', Sr='Don' WHERE idEmpl=" + std::to_string(bruno_));
        for (int32_t id : {ana_, bruno_}) {
            Sueldo(id, 202301, 0);
            Exec("UPDATE Sueldos SET HorasSem=45 WHERE idEmpl=" + std::to_string(id));
            Resumen(id, 202301, ResumenPrueba{});
        }
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        ReportesTest::TearDown();
    }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    std::string copiado;
    int32_t ana_ = 0, bruno_ = 0;
};

// Working month March 2024: 2023.  The first listed worker's certificate:
// January 1.000.000 gross, 814.000 base, updated by 1,05 to 854.700.
TEST_F(CertifVentanaTest, AbreConElPrimeroYBuscaPorRutTecleado) {
    FrmCertifSueldos f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Certificado sobre Sueldos - Comercial los Aromos Ltda.");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2023");
    EXPECT_TRUE(Ctl<QCheckBox>(f, "ck_Rut")->isChecked());
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    // The first data row below the fixed ones: column 1 holds the gross pay and column 10 the
    // updated base (814.000 × 1,05).
    EXPECT_EQ(grid->TextMatrix(kCsFilasFijas, 1), "1.000.000");
    EXPECT_EQ(grid->TextMatrix(kCsFilasFijas, 10), "854.700");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Rut")->text()), "11.111.111-1");
    EXPECT_EQ(f.IdEmplCert(), ana_);
    // Buscar stays disabled while the RUT box matches the worker already listed.
    EXPECT_FALSE(Activo(f, "bt_Buscar"));

    // Typing Bruno's RUT clears the list choice; the search finds him.
    Ctl<QLineEdit>(f, "tx_Rut")->setText("22.222.222-2");
    // setText runs the box's change handling, which drops the combo's choice so that no worker is
    // selected until Buscar finds one.
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Empleados")->currentIndex(), -1);
    EXPECT_EQ(f.IdEmplCert(), 0);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(f.IdEmplCert(), bruno_);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Empleados"), -1), bruno_);

    // An invalid RUT is refused.
    Ctl<QLineEdit>(f, "tx_Rut")->setText("22.222.222-3");
    Sink().Clear();
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Sink().Last(), "RUT Inválido.");

    // Copy: the title carries the certificate number, given once.
    Ctl<QLineEdit>(f, "tx_Rut")->setText("11.111.111-1");
    Pulsa(f, "bt_Buscar");
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.rfind("Certificado sobre Sueldos - Comercial los Aromos Ltda. N° 1\r\n", 0), 0u) << copiado;
    // A second copy of the same certificate keeps N° 1: the number is taken once, not once per
    // copy.
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.rfind("Certificado sobre Sueldos - Comercial los Aromos Ltda. N° 1\r\n", 0), 0u) << copiado;
    EXPECT_NE(copiado.find("Totales\t1.000.000\t"), std::string::npos) << copiado;

    if (const char* carpeta = std::getenv("QSR_CAPTURAS"))
        f.grab().save(QStr(std::string(carpeta) + "/FrmCertifSueldos.png"));
}

// A certificate number the database refuses: told in one box, the
// program's, and the copy goes on without a number.
TEST_F(CertifVentanaTest, NumeroQueNoSeGuardaSeDiceUnaVez) {
    FrmCertifSueldos f;
    // Inserts into CertifEmpl are refused only between these two calls, so the table can be read
    // normally afterwards.
    RefuseWrites(DbSession.Db, "NoCert", "CertifEmpl", "INSERT");
    Sink().Clear();
    Pulsa(f, "Bt_CopyExcel");
    DropRefusal(DbSession.Db, "NoCert", "CertifEmpl");
    // Exactly one box is shown. It starts with the program's own sentence and then carries the
    // database's cause, which mentions "bloqueado".
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().shown[0].text;
    EXPECT_EQ(Sink().Last().rfind("No se pudo guardar el número del certificado.\r\n", 0), 0u) << Sink().Last();
    EXPECT_NE(Sink().Last().find("bloqueado"), std::string::npos) << Sink().Last();
    // The copy still goes ahead with N° -1, and no certificate row is stored.
    EXPECT_EQ(copiado.rfind("Certificado sobre Sueldos - Comercial los Aromos Ltda. N° -1\r\n", 0), 0u) << copiado;
    EXPECT_EQ(Num("SELECT Count(*) as N FROM CertifEmpl"), 0);
}

TEST_F(CertifVentanaTest, ImprimeNumeroParrafoYFirma) {
    const std::string pdf = (dir_ / "certif.pdf").string();
    FrmCertifSueldos f;
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    // Portrait is set before printing so the check afterwards shows the print left the orientation
    // as it found it.
    Printer().QtPrinter().setPageOrientation(QPageLayout::Portrait);
    Sink().Clear();
    // The eighteen columns are wider than a letter page: the grid printer
    // tells so and asks about fixed columns.
    Sink().answers = {vbOK, vbNo};
    Pulsa(f, "bt_Prt");
    const std::string texto = PdfText(pdf);
    EXPECT_NE(texto.find("N° 1"), std::string::npos) << texto;
    EXPECT_NE(texto.find("certifica que a la Sra."), std::string::npos) << texto;
    EXPECT_NE(texto.find("Nombre, RUT y Firma del Empleador"), std::string::npos) << texto;
    EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    // The grid printer's observations are left empty after the print.
    EXPECT_TRUE(gPrtFlxGrid().Obs.empty());
    if (const char* carpeta = std::getenv("QSR_CAPTURAS"))
        std::filesystem::copy_file(pdf, std::string(carpeta) + "/certif.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST(RegistroCertifTest, ElMenuAbreLaVentana) {
    RegistraVentanasReportes();
    // The menu item must exist, point at FrmCertifSueldos, and that name must be registered as a
    // window.
    const MenuDef* d = BuscaMenuDef("MR_CertSueldos", -1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->destino, "FrmCertifSueldos");
    EXPECT_TRUE(HayVentana("FrmCertifSueldos"));
}

}  // namespace
}  // namespace qsr::test
