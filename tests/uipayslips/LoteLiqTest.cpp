// The payslip batch run: three employees and two months from January 2025
// (January, then December of the year before, in list order), PDFs named by
// their own months, a re-liquidation batch, mail through a loopback server
// that refuses the account (the mail service speaks up for the first three
// payslips only), an employee without a valid address, a private-roll
// employee the user may not see, and printing into one document.
#include <QApplication>

#include "VentanaLiqFixture.h"
#include "common/Log.h"
#include "common/Clock.h"
#include "support/db/WriteFaults.h"
#include "support/smtp/SmtpStub.h"
#include "ui/payslips/FrmLiqGrid.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class LoteLiqTest : public VentanaLiq {
protected:
    void SetUp() override {
        VentanaLiq::SetUp();
        MesesLote();
        a_ = EmpleadoLote("ana@correo.cl");        // RUT 10.000.001
        b_ = EmpleadoLote("bruno@correo.cl");      // 10.000.002
        c_ = EmpleadoLote("");                     // 10.000.003, no address
        d_ = EmpleadoLote("dora@correo.cl", true); // 10.000.004, private roll
        Payroll().usuario.RolPrivado = false;
        Payroll().opciones.PdfPassw = false;
        ids_ = std::to_string(a_) + "," + std::to_string(b_) + "," + std::to_string(c_) + "," + std::to_string(d_);
    }

    std::vector<std::string> Pdfs() const {
        std::vector<std::string> r;
        const fs::path carpeta = Payroll().empresa.DirLiquidaciones;
        if (!fs::exists(carpeta)) return r;
        for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

    int32_t a_ = 0, b_ = 0, c_ = 0, d_ = 0;
    std::string ids_;
};

TEST_F(LoteLiqTest, PdfsCorreosYResumen) {
    SmtpStub stub(SmtpStub::Tls::StartTls);
    ASSERT_GT(stub.Puerto(), 0);
    CuentaOficina(stub.Puerto(), SmtpStub::CaFile(), "equivocada");  // the server refuses it

    Sink().answers = {vbOK, vbOK, vbOK, vbNo};  // the mail failures, then: do not open the folder
    const FrmLiqGrid::ResultadoLote r = FrmLiqGrid::FPrtAll(nullptr, ids_, 202501, 2, false, true, true, 1, false);
    EXPECT_EQ(r.liquidaciones, 6);
    EXPECT_EQ(r.pdfs, 6);
    EXPECT_EQ(r.correos, 0);
    EXPECT_EQ(r.sinEmail, 2);
    EXPECT_EQ(r.empleados, 4);
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(Pdfs(), (std::vector<std::string>{"202412_10000001 Perez Juan.pdf", "202412_10000002 Perez Juan.pdf",
                                                "202412_10000003 Perez Juan.pdf", "202501_10000001 Perez Juan.pdf",
                                                "202501_10000002 Perez Juan.pdf", "202501_10000003 Perez Juan.pdf"}));
    // The mail service told of its failure for the first three payslips
    // (Ana's two and Bruno's January) and stayed silent after; then the
    // summary, whose question was answered No.
    std::vector<std::string> cajas;
    for (const auto& s : Sink().shown) cajas.push_back(s.text);
    ASSERT_EQ(cajas.size(), 4u) << Sink().Last();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cajas[static_cast<std::size_t>(i)].rfind("Error 0x80040211", 0), 0u) << cajas[static_cast<std::size_t>(i)];
    EXPECT_EQ(cajas[3], "Total: 6, PDFs Generados: 6, Correos Enviados: 0, 2 sin email válido.\r\n"
                        "¿ Desea abrir la carpeta con las liquidaciones generadas ?");
    EXPECT_EQ(stub.Recibidos().size(), 0u);
    const std::string log = ReadFileBytes(LogFilePath(Now()));
    EXPECT_NE(log.find("SendLiq: Sr. Perez Soto Juan tiene correo inválido ''."), std::string::npos);
    EXPECT_NE(log.find("ProcessLiqList: se omite el empleado " + std::to_string(d_) + " de Ene 2025"),
              std::string::npos);
    // Every payslip of the run was stored.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen WHERE AnoMes IN (202412, 202501)"), 6);
    // The last payslip built is the program's shared one.
    EXPECT_EQ(Payroll().gLiq.idEmpl, c_);
    EXPECT_EQ(Payroll().gLiq.AnoMes, 202412);

    // The right password: the mails go, and the log names each.
    UserMailAccount.Password = "secreta";
    Sink().Clear();
    Sink().answers = {vbNo};
    const FrmLiqGrid::ResultadoLote s =
        FrmLiqGrid::FPrtAll(nullptr, std::to_string(a_), 202501, 1, false, true, true, 1, false);
    EXPECT_EQ(s.correos, 1);
    ASSERT_EQ(stub.Recibidos().size(), 1u);
    EXPECT_EQ(stub.Recibidos()[0].rcpt, std::vector<std::string>{"<ana@correo.cl>"});
    EXPECT_EQ(Sink().Last(), "Total: 1, PDFs Generados: 1, Correos Enviados: 1\r\n"
                             "¿ Desea abrir la carpeta con las liquidaciones generadas ?");
    EXPECT_NE(ReadFileBytes(LogFilePath(Now()))
                  .find("SendLiq: Liquidación de Ene 2025 enviada a Sr. Perez Soto Juan al correo 'ana@correo.cl'."),
              std::string::npos);

    // The re-liquidation payslips of the stored months carry "_Rel".
    Sink().Clear();
    Sink().answers = {vbNo};
    const FrmLiqGrid::ResultadoLote rel =
        FrmLiqGrid::FPrtAll(nullptr, std::to_string(b_), 202501, 2, false, true, false, 1, true);
    EXPECT_EQ(rel.pdfs, 2);
    EXPECT_TRUE(fs::exists(Payroll().empresa.DirLiquidaciones + "/202501_Rel_10000002 Perez Juan.pdf"));
    EXPECT_TRUE(fs::exists(Payroll().empresa.DirLiquidaciones + "/202412_Rel_10000002 Perez Juan.pdf"));
    const std::string t = Ejecuta("pdftotext -layout '" + Payroll().empresa.DirLiquidaciones +
                                  "/202412_Rel_10000002 Perez Juan.pdf' -");
    EXPECT_NE(t.find("Liquidación de Reliquidación - Diciembre 2024"), std::string::npos) << t;
}

TEST_F(LoteLiqTest, ImprimeTodoEnUnDocumento) {
    const std::string pdf = (dir_ / "lote.pdf").string();
    ImprimeEn(pdf);
    const FrmLiqGrid::ResultadoLote r = FrmLiqGrid::FPrtAll(nullptr, ids_, 202501, 2, true, false, false, 1, false);
    EXPECT_EQ(r.liquidaciones, 6);
    EXPECT_EQ(r.pdfs, 0);
    EXPECT_EQ(dialogos, 1);  // the printer is chosen once for the run
    EXPECT_EQ(Paginas(pdf), 6);
    EXPECT_EQ(Sink().Last(), "Total: 6, PDFs Generados: 0, Correos Enviados: 0");
    EXPECT_EQ(Sink().shown.back().style & 0x70, vbInformation);
    EXPECT_TRUE(Pdfs().empty());

    // Two copies each: twelve pages.
    Sink().Clear();
    FrmLiqGrid::FPrtAll(nullptr, ids_, 202501, 2, true, false, false, 2, false);
    EXPECT_EQ(Paginas(pdf), 12);

    // The printer dialog cancelled: the run stops at once, without a summary.
    Sink().Clear();
    SetPrintDialogHook([](QPrinter&, bool) { return int(QDialog::Rejected); });
    const FrmLiqGrid::ResultadoLote c = FrmLiqGrid::FPrtAll(nullptr, ids_, 202501, 2, true, true, false, 1, false);
    EXPECT_TRUE(c.cancelado);
    EXPECT_EQ(c.liquidaciones, 1);
    EXPECT_EQ(c.pdfs, 1);  // the first payslip still got its PDF
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();

    // Neither print nor PDF: nothing at all.
    const FrmLiqGrid::ResultadoLote n = FrmLiqGrid::FPrtAll(nullptr, ids_, 202501, 2, false, false, true, 1, false);
    EXPECT_EQ(n.empleados, 0);
}

// A payslip whose store is refused at its commit (Ana's, both months) is
// left out of the batch: the others are printed in one document, which is
// ended, and the summary, the run's one box, names each one left out (that
// payslip was not issued) with the cause before the counts; nothing in it
// reads as if the whole batch stored nothing.  Nothing of Ana's is stored.
TEST_F(LoteLiqTest, LaQueNoSeGrabaQuedaFueraYElResumenLaNombra) {
    Exec("UPDATE Empleados SET Nombre='ROJAS DIAZ ANA' WHERE idEmpl=" + std::to_string(b_));
    const std::string pdf = (dir_ / "lote.pdf").string();
    ImprimeEn(pdf);
    RefuseCommit(DbSession.Db, "AlConfirmar", "Resumen", "INSERT", "NEW.idEmpl=" + std::to_string(b_));
    FrmLiqGrid::ResultadoLote r;
    EXPECT_NO_THROW(r = FrmLiqGrid::FPrtAll(nullptr, ids_, 202501, 2, true, false, false, 1, false));
    DropCommitRefusal(DbSession.Db, "AlConfirmar", "Resumen");
    EXPECT_EQ(r.liquidaciones, 4);
    EXPECT_EQ(r.noGrabadas, 2);
    EXPECT_EQ(r.empleados, 4);
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(Paginas(pdf), 4);
    const std::string causa = DbSession.Db->Dialect() == kDialectSqlite
                                  ? "No se puede agregar o cambiar el registro porque falta un registro relacionado."
                                  : "Error del servidor de base de datos.";
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    const std::string& t = Sink().Last();
    const std::string enero =
        "No se pudo grabar la liquidación de Enero 2025 de Sr. Rojas Diaz Ana; no se emitió.\r\n\r\n";
    const std::string diciembre =
        "No se pudo grabar la liquidación de Diciembre 2024 de Sr. Rojas Diaz Ana; no se emitió.\r\n\r\n";
    EXPECT_EQ(t.rfind(enero + causa, 0), 0u) << t;
    const size_t dic = t.find(diciembre + causa);
    ASSERT_NE(dic, std::string::npos) << t;
    EXPECT_NE(t.find("\r\n\r\nTotal: 4, PDFs Generados: 0, Correos Enviados: 0, 2 sin emitir porque no consta que "
                     "estén grabadas.",
                     dic),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("ningún cambio"), std::string::npos) << t;
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen WHERE idEmpl=" + std::to_string(b_)), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen WHERE AnoMes IN (202412, 202501)"), 4);
}

// Ids that are not numbers, or of no payslip, add to no count.
TEST_F(LoteLiqTest, IdsSinLiquidacion) {
    Sink().answers = {vbNo};
    const FrmLiqGrid::ResultadoLote r =
        FrmLiqGrid::FPrtAll(nullptr, "abc," + std::to_string(a_) + ",99999", 202501, 1, false, true, false, 1, false);
    EXPECT_EQ(r.liquidaciones, 1);
    EXPECT_EQ(r.pdfs, 1);
    EXPECT_EQ(r.empleados, 2);
    EXPECT_EQ(Sink().Last(), "Total: 1, PDFs Generados: 1, Correos Enviados: 0\r\n"
                             "¿ Desea abrir la carpeta con las liquidaciones generadas ?");
}

}  // namespace
}  // namespace qsr::test
