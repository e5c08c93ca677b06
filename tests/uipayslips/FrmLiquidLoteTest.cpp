// The reduced payslip's batch on the employees of April and May 2024
// (payslips/EmisionFixture.h): printing only (one page per payslip, one
// printer dialog), PDFs mailed through a loopback SMTP server, the
// cost-centre folders (a centre of dots gives none), folders that cannot
// be made, a cancelled printer dialog, and payslips whose store is refused.
#include <QApplication>
#include <algorithm>
#include <fstream>

#include "VentanaEmisionFixture.h"
#include "support/db/WriteFaults.h"
#include "support/smtp/SmtpStub.h"
#include "ui/payslips/FrmLiquid.h"
#include "print/PdfText.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class FrmLiquidLoteTest : public VentanaEmision {
protected:
    void SetUp() override {
        VentanaEmision::SetUp();
        // April too, for the batches of two months.
        Mes(202404);
        for (const int32_t id : {ana, carla, elena}) SueldoMes(id, 1000000, 0, true, 202404);
        Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (202405, " +
             std::to_string(carla) + ", 1, 1, 0, 0, 2)");
        tres_ = std::to_string(ana) + "," + std::to_string(carla) + "," + std::to_string(elena);
    }
    std::vector<std::string> Archivos(const fs::path& carpeta) const {
        std::vector<std::string> r;
        if (!fs::exists(carpeta)) return r;
        for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }
    fs::path Carpeta() const { return Payroll().empresa.DirLiquidaciones; }

    std::string tres_;
};

TEST_F(FrmLiquidLoteTest, ImprimeTresEmpleadosDosMeses) {
    const std::string pdf = (dir_ / "lote.pdf").string();
    ImprimeEn(pdf);
    const FrmLiquid::ResultadoLote r = FrmLiquid::FPrtAll(nullptr, tres_, kMayo, 2, false, true, false, false);
    EXPECT_EQ(r.total, 6);
    EXPECT_EQ(r.generadas, 0);
    EXPECT_EQ(r.empleados, 3);
    EXPECT_EQ(dialogos, 1);  // the printer is chosen once for the batch
    const std::vector<std::string> paginas = PdfPages(pdf);
    ASSERT_EQ(paginas.size(), 6u);
    EXPECT_NE(paginas[0].find("Mayo de 2024"), std::string::npos);
    EXPECT_NE(paginas[1].find("Abril de 2024"), std::string::npos);
    EXPECT_EQ(Sink().Last(), "Total: 6, Generadas: 0, Enviadas: 0");
    EXPECT_EQ(Sink().shown.back().style & 0x70, vbInformation);
    EXPECT_TRUE(Archivos(Carpeta()).empty());
    // Every payslip of the batch was stored, and the shared record is the
    // last one at the month the batch began.
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen"), 6);
    EXPECT_EQ(Payroll().gLiq.idEmpl, elena);
    EXPECT_EQ(Payroll().gLiq.AnoMes, kMayo);

    // Two to a page: still a page per payslip, both copies on it.
    Sink().Clear();
    FrmLiquid::FPrtAll(nullptr, tres_, kMayo, 2, true, true, false, false);
    const std::vector<std::string> dobles = PdfPages(pdf);
    ASSERT_EQ(dobles.size(), 6u);
    const std::string& p = dobles[0];
    EXPECT_NE(p.find("Total Liquido:"), p.rfind("Total Liquido:"));

    // No months: nothing filled, three zeros; neither print nor PDF: nothing.
    Sink().Clear();
    EXPECT_EQ(FrmLiquid::FPrtAll(nullptr, tres_, kMayo, 0, false, true, false, false).total, 0);
    EXPECT_EQ(Sink().Last(), "Total: 0, Generadas: 0, Enviadas: 0");
    Sink().Clear();
    EXPECT_EQ(FrmLiquid::FPrtAll(nullptr, tres_, kMayo, 1, false, false, false, true).empleados, 0);
    EXPECT_TRUE(Sink().shown.empty());

    // The printer dialog cancelled: the batch stops without a summary, the
    // first payslip's PDF made.
    SetPrintDialogHook([](QPrinter&, bool) { return int(QDialog::Rejected); });
    const FrmLiquid::ResultadoLote c = FrmLiquid::FPrtAll(nullptr, tres_, kMayo, 2, false, true, true, false);
    EXPECT_TRUE(c.cancelado);
    EXPECT_EQ(c.total, 1);
    EXPECT_EQ(c.generadas, 1);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

// A payslip whose store is refused at its commit (Carla's, both months) is
// left out of the batch: the others are printed in one document, which is
// ended, and the summary, the batch's one box, names each one left out:
// that payslip was not issued, and why, before the counts; nothing in it
// reads as if the whole batch stored nothing.  Nothing of Carla's is stored.
TEST_F(FrmLiquidLoteTest, LaQueNoSeGrabaQuedaFueraYElResumenLaNombra) {
    const std::string pdf = (dir_ / "lote.pdf").string();
    ImprimeEn(pdf);
    RefuseCommit(DbSession.Db, "AlConfirmar", "Resumen", "INSERT", "NEW.idEmpl=" + std::to_string(carla));
    FrmLiquid::ResultadoLote r;
    EXPECT_NO_THROW(r = FrmLiquid::FPrtAll(nullptr, tres_, kMayo, 2, false, true, false, false));
    DropCommitRefusal(DbSession.Db, "AlConfirmar", "Resumen");
    EXPECT_EQ(r.total, 4);
    EXPECT_EQ(r.noGrabadas, 2);
    EXPECT_EQ(r.empleados, 3);
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(PdfPages(pdf).size(), 4u);
    const std::string causa = DbSession.Db->Dialect() == kDialectSqlite
                                  ? "No se puede agregar o cambiar el registro porque falta un registro relacionado."
                                  : "Error del servidor de base de datos.";
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    const std::string& t = Sink().Last();
    const std::string mayo =
        "No se pudo grabar la liquidación de Mayo 2024 de Sr. Castro Fuentes Carla; no se emitió.\r\n\r\n";
    const std::string abril =
        "No se pudo grabar la liquidación de Abril 2024 de Sr. Castro Fuentes Carla; no se emitió.\r\n\r\n";
    EXPECT_EQ(t.rfind(mayo + causa, 0), 0u) << t;
    const size_t abr = t.find(abril + causa);
    ASSERT_NE(abr, std::string::npos) << t;
    const std::string cuentas =
        "\r\n\r\nTotal: 4, Generadas: 0, Enviadas: 0, 2 sin emitir porque no consta que estén grabadas.";
    ASSERT_GT(t.size(), cuentas.size());
    EXPECT_EQ(t.substr(t.size() - cuentas.size()), cuentas) << t;
    EXPECT_EQ(t.find("ningún cambio"), std::string::npos) << t;
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen WHERE idEmpl=" + std::to_string(carla)), 0);
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen"), 4);
}

TEST_F(FrmLiquidLoteTest, PdfsYCorreosACinco) {
    SmtpStub stub(SmtpStub::Tls::StartTls);
    ASSERT_GT(stub.Puerto(), 0);
    CuentaOficina(stub.Puerto(), SmtpStub::CaFile(), "secreta");
    std::string ids;
    for (const int32_t id : {ana, bruno, carla, elena, felipe}) {
        Exec("UPDATE Empleados SET email='e" + std::to_string(id) + "@correo.cl' WHERE idEmpl=" + std::to_string(id));
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    Sink().answers = {vbNo};  // do not open the folder
    const FrmLiquid::ResultadoLote r = FrmLiquid::FPrtAll(nullptr, ids, kMayo, 1, false, false, true, true);
    EXPECT_EQ(r.total, 5);
    EXPECT_EQ(r.generadas, 5);
    EXPECT_EQ(r.enviadas, 5);
    EXPECT_EQ(Archivos(Carpeta()),
              (std::vector<std::string>{"202405_11111111 ESPINOZA ELENA.pdf", "202405_12345678 ALVAREZ ANA.pdf",
                                        "202405_15222333 CASTRO CARLA.pdf", "202405_20000000 FARIAS FELIPE.pdf",
                                        "202405_9876543 BRAVO BRUNO.pdf"}));
    const std::vector<SmtpStub::Mensaje> correos = stub.Recibidos();
    ASSERT_EQ(correos.size(), 5u);
    EXPECT_EQ(correos[0].rcpt, std::vector<std::string>{"<e" + std::to_string(ana) + "@correo.cl>"});
    EXPECT_TRUE(correos[0].tls);
    EXPECT_EQ(Sink().Last(), "¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\n"
                             "Total: 5, Generadas: 5, Enviadas: 5");
    EXPECT_EQ(Sink().shown.size(), 1u) << Sink().shown.front().text;
}

TEST_F(FrmLiquidLoteTest, CarpetasPorCentroDeCosto) {
    Payroll().opciones.CcLiq = true;
    Exec("INSERT INTO CCostos (idEmpresa, idCCosto, CCosto, Descrip) VALUES (1, 2, '..', 'Puntos')");
    Exec("UPDATE Sueldos SET idCCosto=2 WHERE idEmpl=" + std::to_string(elena));
    const std::string ids = std::to_string(elena) + "," + std::to_string(felipe);
    Sink().answers = {vbNo};
    FrmLiquid::ResultadoLote r = FrmLiquid::FPrtAll(nullptr, ids, kMayo, 1, false, false, true, false);
    EXPECT_EQ(r.generadas, 2);
    // VENTAS gets its folder; the centre ".." none: the file stays inside.
    EXPECT_EQ(Archivos(Carpeta()), (std::vector<std::string>{"202405_11111111 ESPINOZA ELENA.pdf", "VENTAS"}));
    EXPECT_EQ(Archivos(Carpeta() / "VENTAS"), std::vector<std::string>{"202405_20000000 FARIAS FELIPE.pdf"});
    EXPECT_EQ(Archivos(Carpeta().parent_path()), std::vector<std::string>{"76543210"});

    // A centre folder that cannot be made is told, and that PDF not counted.
    fs::remove_all(Carpeta() / "VENTAS");
    { std::ofstream(Carpeta() / "VENTAS") << "no soy una carpeta"; }
    Sink().Clear();
    Sink().answers = {vbOK, vbNo};
    r = FrmLiquid::FPrtAll(nullptr, ids, kMayo, 1, false, false, true, false);
    EXPECT_EQ(r.total, 2);
    EXPECT_EQ(r.generadas, 1);
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text.rfind("No se pudo crear la carpeta\r\n" + (Carpeta() / "VENTAS").string(), 0), 0u)
        << Sink().shown[0].text;

    // Nor the company's folder: the batch ends before its first payslip.
    { std::ofstream(dir_ / "archivo") << "x"; }
    Payroll().empresa.DirLiquidaciones = (dir_ / "archivo" / "76543210").string();
    Sink().Clear();
    r = FrmLiquid::FPrtAll(nullptr, ids, kMayo, 1, false, false, true, false);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.total, 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind(Payroll().empresa.DirLiquidaciones + "\r\nError, ", 0), 0u) << Sink().Last();
}

}  // namespace
}  // namespace qsr::test
