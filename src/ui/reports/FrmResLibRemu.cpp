// The payroll book summary window (see FrmResLibRemu.h).
#include "ui/reports/FrmResLibRemu.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "payroll/EstadoLiq.h"
#include "payroll/PayrollContext.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/TextBoxes.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "print/PrtGridSetup.h"

namespace qsr {

// The summary rows arrive ready made, and the constructor only lays them out. mes_, ano_ and
// idCCosto_ are kept for the period check made on activation.
FrmResLibRemu::FrmResLibRemu(QWidget* parent, int16_t mes, int16_t ano, int16_t idCCosto, const std::string& ccosto,
                             const std::string& titulo, const std::vector<FilaResumen>& filas)
    : FrmReporte(parent, "FrmResLibRemu", 8100, 7200), mes_(mes), ano_(ano), idCCosto_(idCCosto) {
    setWindowTitle(QStr(titulo));
    beepSinDatos_ = true;
    La_Mes = NuevaEtiqueta("Mes:", 120, 165, 700, "La_Mes");
    Tx_Mes = new QLineEdit(this);
    Tx_Mes->setObjectName(QStringLiteral("Tx_Mes"));
    Ubica(Tx_Mes, 840, 120, 2000, 315);
    NuevaEtiqueta("C. Costo:", 3000, 165, 800);
    Tx_CCosto = new QLineEdit(this);
    Tx_CCosto->setObjectName(QStringLiteral("Tx_CCosto"));
    Ubica(Tx_CCosto, 3840, 120, 4080, 315);
    // Both boxes only display the period and the cost centre.
    TxtLock(Tx_Mes, true);
    TxtLock(Tx_CCosto, true);
    Grid = NuevoGrid("Grid", 120, 600, 6900, 6000);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 7080, 600, 960, 600, "Copiar Excel");
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 7080, 1320, 960, 600);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 7080, 6000, 960, 375);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });

    // A two-column grid: concept and value, with one fixed header row and the value right-aligned.
    Grid->SetCols(2);
    Grid->SetRows(2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    GridAlign(*Grid, true);
    Grid->SetColWidth(0, 4700);
    Grid->SetColWidth(1, 1800);
    Grid->SetTextMatrix(0, 0, "Concepto");
    Grid->SetTextMatrix(0, 1, "Valor");
    Grid->SetColAlignment(1, kAlignRightCenter);
    // A month below 1 means a whole year. The box then shows only the year, and the label reads
    // "Año:".
    if (mes < 1) {
        Tx_Mes->setText(QString::number(ano));
        La_Mes->setText(QStringLiteral("Año:"));
    } else {
        // std::min caps the month index at 12; for example, a month of 14 shows the twelfth name.
        Tx_Mes->setText(QStr(QelEnv.MesNombre[size_t(std::min<int16_t>(mes, 12))] + " " + std::to_string(ano)));
    }
    Tx_CCosto->setText(QStr(ccosto));
    // Cuts the grid back to its header row, dropping the blank data row left by SetRows(2).
    Grid->SetRows(Grid->FixedRows());
    for (const FilaResumen& f : filas) {
        // Rows stop at the first empty concept; any rows after it are not shown.
        if (f.concepto.empty()) break;
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, 0, f.concepto);
        Grid->SetTextMatrix(r, 1, f.valor);
    }
    GridAddRow(*Grid, 3);
    // The cursor starts on the first data row, first column.
    Grid->SetRow(Grid->FixedRows());
    Grid->SetCol(0);
    Abre();
}

void FrmResLibRemu::FView(QWidget* parent, int16_t mes, int16_t ano, int16_t idCCosto, const std::string& ccosto,
                          const std::string& titulo, const std::vector<FilaResumen>& filas) {
    // Stack window: exec() blocks and the window is destroyed on return.
    FrmResLibRemu f(parent, mes, ano, idCCosto, ccosto, titulo, filas);
    f.exec();
}

bool FrmResLibRemu::event(QEvent* e) {
    // The base handles the event first, and its result is returned unchanged.
    const bool r = FrmReporte::event(e);
    // The check runs on every activation, not only on the first. The period is yyyymm, or the year
    // alone when mes_ is below 1.
    if (e->type() == QEvent::WindowActivate) {
        try {
            AvisoReliqPeriodo(Payroll(), mes_ >= 1 ? ano_ * 100 + mes_ : ano_, idCCosto_);
        } catch (const std::exception& ex) {
            // A failure is recorded and shown to the user; the window stays open.
            SetErr(ex);
            MsgErr(ex.what());
        }
    }
    return r;
}

void FrmResLibRemu::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    const std::string cc = Utf8(Tx_CCosto->text());
    const bool conCC = !cc.empty() && LCase(cc) != "(todos)";
    // Without a cost centre, the third title is an empty string.
    p.SetTitulos({Utf8(windowTitle()), Utf8(Tx_Mes->text()), conCC ? "Centro de Costo: " + cc : std::string()});
    p.SetColWi({Grid->ColWidth(0), Grid->ColWidth(1)});
    p.SetTotal({"", ""});
    p.NTotLines = 0;
}

std::string FrmResLibRemu::TextoCopia() {
    // What GridToClip puts on the clipboard.  "Mes: " also for a whole year.
    const std::string titulo = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\nMes: \t" +
                               Utf8(Tx_Mes->text()) + "\r\nC. Costo: \t" + Utf8(Tx_CCosto->text());
    // The same window title, month and cost-centre text that the boxes show head the copied grid.
    return GridText(*Grid, titulo, false, -1, false, false);
}

}  // namespace qsr
