// The payslip window's output side: the PDF of the payslip on show, its
// mail in a batch, the "Generar PDF" button and the batch run over a list of
// employees and months.
#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/Archivos.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "payroll/PayrollContext.h"
#include "payslips/LiqLote.h"
#include "services/CorreoLiq.h"
#include "services/FormToPdf.h"
#include "ui/ControlesVentana.h"
#include "ui/PrtFormQt.h"
#include "ui/PrtPrinter.h"
#include "ui/payslips/FrmLiqGrid.h"

namespace qsr {

// Returns 0 when nothing is issuable or the PDF render fails. Outside a batch (bGenPdf false) it
// only writes the PDF and names it, so mail is never sent from the window. In a batch it returns 1
// without mail, 2 when mailed, 3 when the mail service fails and 4 when ChkEmail refuses the
// address; the PDF is written in all four of these cases.
int16_t FrmLiqGrid::SendLiq(bool bShowMsg) {
    if (!doc_.Emitible()) return 0;
    PayrollContext& ctx = Payroll();
    const RegLiquidacion& liq = doc_.liq;
    const std::string carpeta = CarpetaLiqPdf(ctx, liq);
    // The company folder itself is not created here; Bt_GenPdf_Click and the batch set-up create
    // it first.
    if (carpeta != ctx.empresa.DirLiquidaciones) CreaCarpetaLiq(carpeta);  // a failure shows in the render
    const std::string pdf = LiqPdfPath(ctx, liq, bReliq_);
    // The PDF is drawn from this window's own controls, down to the grid's last row, with the
    // company's PDF password.
    const int32_t rc = FormToPdf(PrtFormDescOf(this), pdf, true, 400, 500, 0, 1,
                                 static_cast<int16_t>(doc_.UltFila()), ctx.opciones.PdfPassw);
    if (rc != 0) return 0;
    if (!bGenPdf) {
        Informa({TipoAviso::Informacion, "Se generó el archivo\r\n" + pdf});
        return 1;
    }
    if (!bSendMail) return 1;
    if (ChkEmail(liq.email)) {
        if (EnviaLiqMail(ctx, liq, pdf, bShowMsg) == 0) {
            WriteLog("SendLiq: Liquidación de " + FmtAnoMes(liq.AnoMes, 0) + " enviada a " + liq.Nombre +
                     " al correo '" + liq.email + "'.");
            return 2;
        }
        return 3;
    }
    WriteLog("SendLiq: " + liq.Nombre + " tiene correo inválido '" + liq.email + "'.");
    return 4;
}

void FrmLiqGrid::Bt_GenPdf_Click() {
    if (!doc_.Emitible()) return;
    const std::string carpeta = Payroll().empresa.DirLiquidaciones;
    const std::string error = CreaCarpetaLiq(carpeta);
    if (!error.empty()) {
        Informa({TipoAviso::Advertencia,
                 carpeta + "\r\nVerifique si tiene permiso de escritura en esta carpeta.\r\n" + error});
        return;
    }
    RelojEspera reloj;
    SendLiq(true);
}

FrmLiqGrid::ResultadoLote FrmLiqGrid::FPrtAll(QWidget* parent, const std::string& StidEmpl, int32_t anoMes,
                                              int16_t NMeses, bool bPrint, bool bGenPdf, bool bSendMail,
                                              uint8_t nCopias, bool bReliq) {
    // A zeroed result, with cancelado false, so the caller sees no run and no cancel.
    if (!bPrint && !bGenPdf) return {};  // mail needs the PDF
    // Modo 0 and lote true: a hidden window with no print button and no build on showing.
    FrmLiqGrid f(parent, 0, true);
    f.StidEmpl = StidEmpl;
    f.anoMesLote_ = anoMes;
    f.NMeses = NMeses;
    f.bPrint = bPrint;
    f.bGenPdf = bGenPdf;
    // Mail is only asked together with the PDF, because the mail attaches the file SendLiq writes.
    f.bSendMail = bGenPdf && bSendMail;
    f.bReliq_ = bReliq;
    f.Form_Resize();
    // The copies go through the copies field, as the clerk would type them.
    f.tx_nCopia->setText(QString::number(nCopias));
    const ResultadoLote r = f.ProcessLiqList();
    // Only a payslip that was actually built replaces the shared record.
    if (f.doc_.liq.idEmpl > 0) Payroll().gLiq = f.doc_.liq;
    return r;
}

FrmLiqGrid::ResultadoLote FrmLiqGrid::ProcessLiqList() {
    ResultadoLote r;
    PayrollContext& ctx = Payroll();
    // The printer is chosen anew on every batch, at its first payslip.
    bPrinterOk_ = false;
    // A payslip folder that cannot be made ends the run as cancelled, with no summary.
    if (bGenPdf && !CarpetaLoteLista(ctx, "")) {
        r.cancelado = true;
        return r;
    }
    const bool reliq = bReliq_;
    // The payslips whose store did not end well: never issued, and told in
    // the summary.
    NoGrabadasLote noGrabadas;
    // Returns whether the walk goes on; only a cancelled printer dialog returns false.
    const auto emite = [&](int32_t id, int32_t mes) {
        SetLiq(id, mes, reliq);
        Construye();
        // Keeps the screen and the wait cursor alive between payslips.
        QCoreApplication::processEvents();
        if (!doc_.ok) return true;  // the build has told why
        // These are left out of the counts and are neither printed nor written.
        if (!doc_.noGrabada.empty()) {
            noGrabadas.Agrega(doc_.noGrabada);
            return true;
        }
        ++r.liquidaciones;
        if (bPrint) Imprime();
        if (bGenPdf) {
            // The mail service shows its messages only for payslips 1 to 3, counted after the
            // increment.
            const int16_t res = SendLiq(r.liquidaciones <= 3);
            // Results 1 to 4 all mean the file was written; 3 and 4 are written but not mailed.
            if (res >= 1) ++r.pdfs;
            if (res == 2) ++r.correos;
            if (res == 4) ++r.sinEmail;
        }
        return !bPrint || bPrinterOk_;
    };
    if (!RecorreLote(ctx, StidEmpl, anoMesLote_, NMeses, "ProcessLiqList", emite, r.empleados)) {
        r.cancelado = true;
        return r;
    }
    // All the printed payslips go out as one print job, closed here.
    if (r.empleados > 0 && bPrint) Printer().EndDoc();

    r.noGrabadas = noGrabadas.Cuantas();
    // Each payslip left out and why, then the counts.
    std::string resumen = noGrabadas.Lineas() + "Total: " + std::to_string(r.liquidaciones) +
                          ", PDFs Generados: " + std::to_string(r.pdfs) + ", Correos Enviados: " +
                          std::to_string(r.correos);
    // E.g. 5 built, 5 PDFs, 4 mails and 1 bad address give "Total: 5, PDFs Generados: 5, Correos
    // Enviados: 4, 1 sin email válido" and then the count of payslips left out.
    if (r.sinEmail > 0) resumen += ", " + std::to_string(r.sinEmail) + " sin email válido";
    resumen += noGrabadas.Cuenta();
    if (r.sinEmail > 0 || r.noGrabadas > 0) resumen += ".";
    // The folder is offered only when at least one PDF was written; otherwise the summary is just
    // shown.
    if (r.pdfs >= 1) {
        if (Confirma(resumen + "\r\n¿ Desea abrir la carpeta con las liquidaciones generadas ?", false,
                     TipoAviso::Informacion))
            OpenFolder(ctx.empresa.DirLiquidaciones, false);
    } else {
        Informa({TipoAviso::Informacion, resumen});
    }
    return r;
}

}  // namespace qsr
