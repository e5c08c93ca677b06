// "Liquidación": the extended payslip of one employee-month as a page, the
// company header (text, logo or both, by the company's header type), the
// month caption and issue date, the rows of the payslip (payslips/LiqGrid.h)
// and, under them, the receipt sentence, the worker's signature line and the
// company's signature picture.  The clerk switches between the normal, the
// "Sin Reliquid." and the re-liquidation payslip, prints it with copies,
// copies it for a spreadsheet, writes its PDF and opens the payslip folder.
//
// Loaded without being shown, the same window is the page the batch run
// prints, renders to PDF and mails for a list of employees and months
// (FPrtAll).
//
// The Tag of each control says where it goes: "" printed and drawn in the
// PDF, "h" screen only, "0" a logo drawn in the PDF (the print paints it
// itself), "1" the footer, printed after the rows and drawn below the last
// row in the PDF.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "payslips/LiqGrid.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

class FlexGrid;

// After a payslip window's caption, while the payslip on show is one whose
// store did not end well (refused, or not known): it is not issued.
inline constexpr const char* kMarcaNoGrabada = " - no consta que esté grabada";

class FrmLiqGrid : public QDialog {
    Q_OBJECT

public:
    // What a batch run did.
    struct ResultadoLote {
        int32_t liquidaciones = 0;  // payslips built
        int32_t pdfs = 0;           // PDFs written
        int32_t correos = 0;        // mails sent
        int32_t sinEmail = 0;       // mail asked, address not valid
        int32_t empleados = 0;      // employees taken from the list
        int32_t noGrabadas = 0;     // computed, but not issued: their store did not end well
        bool cancelado = false;     // the printer dialog was cancelled: no summary
    };

    // The window loaded (header, logo, signature, type list), not shown and
    // with nothing built: modo 2 shows the print button (FEdit), lote marks
    // the hidden window of a batch run.
    explicit FrmLiqGrid(QWidget* parent = nullptr, int16_t modo = 2, bool lote = false);
    ~FrmLiqGrid() override;

    // Shows the payslip of the employee-month modally, the re-liquidation
    // payslip first when bReliq; builds it when shown.  On closing, the last
    // payslip built becomes the program's shared payslip record (gLiq).
    // Returns 2: the window saves nothing.
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, int32_t anoMes, bool bReliq);

    // Prints, writes the PDFs of and mails the payslips of the employees of
    // StidEmpl ("12,15,7"), NMeses months each from anoMes backwards, in the
    // hidden window; ends with the summary, which names each payslip whose
    // store did not end well (not issued) and why.  Nothing happens when neither
    // bPrint nor bGenPdf is set.  Employees the user may not see (private
    // roll, other cost centres) are skipped.
    static ResultadoLote FPrtAll(QWidget* parent, const std::string& StidEmpl, int32_t anoMes, int16_t NMeses,
                                 bool bPrint, bool bGenPdf, bool bSendMail, uint8_t nCopias, bool bReliq);

    // ---- what tests drive besides the controls ----
    // Sets the employee-month the next build shows.
    void SetLiq(int32_t idEmpl, int32_t anoMes, bool bReliq);
    // The build the type list runs (also on the window's first showing).
    void Construye();
    // The payslip on show (ok false when none).
    const DocLiq& Documento() const { return doc_; }
    bool Reliq() const { return bReliq_; }
    // Writes the PDF of the payslip on show and, in a mail batch, mails it:
    // 0 not written, 1 written, 2 written and mailed, 3 mailing failed,
    // 4 mail asked but the address is not valid.
    int16_t SendLiq(bool bShowMsg);
    // The page offsets of the print (QsRemu.ini, Config/Top and Config/Left;
    // a missing or non-numeric value reads as 700 and 400).
    static int32_t OffsetImpresion(const char* clave, int32_t porDefecto);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void done(int r) override;

private:
    void CreaControles();
    void Form_Load();
    void Logo(int16_t tipo);
    void Firma();
    void Form_Resize();
    void cb_Tipo_Click();
    void EnabPrt(bool bEnab);
    void Muestra(const DocLiq& d);
    bool Imprime();
    void PintaLogo();
    void Bt_Print_Click();
    void Bt_CopyExcel_Click();
    void Bt_GenPdf_Click();
    void Bt_Folder_Click();
    void bt_Close_Click();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    ResultadoLote ProcessLiqList();

    // ---- controls ----
    std::array<QLabel*, 4> Lb_Empresa{};
    QFrame* Line1_0 = nullptr;
    QLabel* Im_Logo = nullptr;
    QLabel* Im_LogoD = nullptr;
    QLabel* La_Hoy = nullptr;
    QLabel* La_AnoMes = nullptr;
    QLabel* La_Vaca = nullptr;
    FlexGrid* Grid = nullptr;
    QPlainTextEdit* tx_Info = nullptr;
    QLabel* Lb_Recibi = nullptr;
    QFrame* Line1_9 = nullptr;
    std::array<QLabel*, 2> La_EFirma{};
    QLabel* Im_Firma = nullptr;
    QComboBox* cb_Tipo = nullptr;
    QLabel* Lb_nCopia = nullptr;
    QLineEdit* tx_nCopia = nullptr;
    QPushButton* Bt_Print = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;
    QPushButton* Bt_GenPdf = nullptr;
    QPushButton* Bt_Folder = nullptr;
    QPushButton* bt_Close = nullptr;

    // ---- state ----
    RegLiquidacion clave_;       // the employee-month the next build shows
    DocLiq doc_;                 // the payslip on show
    int16_t Modo = 0;            // 2 edit (FEdit), 0 batch
    bool bReliq_ = false;
    bool bPrtAll_ = false;
    bool bPrinterOk_ = false;
    bool mostrada_ = false;      // built on the first showing
    int16_t tipoEncab_ = 0;
    int32_t anchoLogoD_ = 0;     // design width of Im_LogoD (twips)
    // Batch arguments.
    std::string StidEmpl;
    int32_t anoMesLote_ = 0;
    int16_t NMeses = 0;
    bool bPrint = false;
    bool bGenPdf = false;
    bool bSendMail = false;
};

}  // namespace qsr
