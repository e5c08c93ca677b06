// "Liquidación": the reduced payslip of one employee-month (payslips/
// LiqReducida.h) shown as the form it prints, with "Imprimir" (one or, with
// "2 x página", two copies on the page with a cutting line between them),
// "Generar PDF" into the company's payslip folder, and the print set-up.
// The form on show is a window-free list of controls: the window draws
// its controls from it, and printing and the PDF take the list itself.
//
// Loaded without being shown, the same window is the batch that prints,
// renders and mails the reduced payslips of a list of employees and months
// (FPrtAll).
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "payslips/LiqReducida.h"

class QCheckBox;
class QPushButton;

namespace qsr {

class FrmLiquid : public QDialog {
    Q_OBJECT

public:
    // What a batch did.
    struct ResultadoLote {
        int32_t total = 0;       // payslips obtained
        int32_t generadas = 0;   // PDFs written
        int32_t enviadas = 0;    // mails sent
        int32_t empleados = 0;   // employees taken from the list
        int32_t noGrabadas = 0;  // obtained, but not issued: their store did not end well
        bool cancelado = false;  // the printer dialog was cancelled, or the folder could not be made
    };

    // The window loaded (company header and logo), not shown, nothing
    // filled: modo 2 shows "Imprimir" (FEdit), 3 only views (FView), lote
    // marks the hidden window of a batch, doble ticks "2 x página".
    explicit FrmLiquid(QWidget* parent = nullptr, int16_t modo = 2, bool lote = false, bool doble = false);
    ~FrmLiquid() override;

    // Shows the payslip of the shared record's employee and month modally,
    // stored when the record asks for it; on closing the payslip shown
    // becomes the shared record.  Returns 2: the window saves nothing of
    // its own.
    static int16_t FEdit(QWidget* parent);
    static int16_t FView(QWidget* parent);

    // Prints, writes the PDFs of and mails the reduced payslips of the
    // employees of StidEmpl ("12,15,7"), NMeses months each from anoMes
    // backwards, in the hidden window; ends with the summary, which names
    // each payslip whose store did not end well (not issued) and why.
    // Nothing happens when neither bPrint nor bGenPdf is set.  Employees
    // the user may not see are skipped.
    static ResultadoLote FPrtAll(QWidget* parent, const std::string& StidEmpl, int32_t anoMes, int16_t NMeses,
                                 bool bDoble, bool bPrint, bool bGenPdf, bool bSendMail);

    // ---- what tests drive besides the controls ----
    // Fills the form from the payslip of clave's employee-month (idEmpl,
    // AnoMes, bGrabar, Nombre); false when it could not be obtained.  One
    // whose store did not end well is shown, its store told (in a batch,
    // in the summary), the caption marked, and nothing of it issued.
    bool FillLiqForm(const RegLiquidacion& clave);
    // The payslip on show and its form.
    const LiqReducida& Liquidacion() const { return liq_; }
    // Writes the PDF of the payslip on show (and mails it in a mail
    // batch): 0 not written, 1 written, 2 written and mailed.
    int16_t GenPdfLiq(bool bShowMsg);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void done(int r) override;

private:
    void CreaControles();
    void Form_Load();
    PagePicturePtr LeeLogo();
    void CreaVista();
    void Muestra(const PrtFormDesc& form);
    void EnabPrt(bool bEnab);
    void Bt_Print_Click();
    void Bt_GenPdf_Click();
    void Bt_PrtSetup_Click();
    bool Imprime();
    ResultadoLote ProcessLiqBatch();

    // ---- controls: the form's own, then the commands ----
    std::vector<QWidget*> vista_;  // one per control of the form, same order
    QPushButton* Bt_PrtSetup = nullptr;
    QCheckBox* Ck_Copia = nullptr;
    QPushButton* Bt_Print = nullptr;
    QPushButton* Bt_GenPdf = nullptr;
    QPushButton* Bt_Close = nullptr;

    // ---- state ----
    PrtFormDesc diseno_;         // the design with the company header
    LiqReducida liq_;            // the payslip on show
    RegLiquidacion clave_;       // the employee-month to show first
    int16_t Modo = 0;            // 2 FEdit, 3 FView, 0 batch
    bool bPrtAll_ = false;
    bool bPrinterOk_ = false;
    bool mostrada_ = false;
    // Batch arguments.
    std::string StidEmpl;
    int32_t anoMesLote_ = 0;
    int16_t NMeses = 0;
    bool bPrint = false;
    bool bGenPdf = false;
    bool bSendMail = false;
};

}  // namespace qsr
