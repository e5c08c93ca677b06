// The payroll report by cost centre (see FrmRepCCostosAdv.h).
#include "ui/costcentres/FrmRepCCostosAdv.h"

#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPushButton>
#include <optional>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "costcentres/ModCCostosAdv.h"
#include "db/DbSession.h"
#include "db/Recordset.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/costcentres/FrmTrCCostosAdv.h"

namespace qsr {

namespace {

constexpr const char* kCaptionRepCCostosAdv = "Reporte por Centro de Costo Avanzado";
constexpr const char* kTitulos[] = {"", "Centro de Costo", "Sueldo Base", "Variable",
                                    "Haberes", "Descuentos", "Líquido", "Total Empresa"};

}  // namespace

// The level combo lists 1 to NivMaxCCAdv and starts at the deepest level, and Cb_Nivel_Click fills
// the centre combo for it before the grid is laid out.
FrmRepCCostosAdv::FrmRepCCostosAdv(QWidget* parent) : FrmGridReporte(parent, "FrmRepCCostosAdv", 13500, 8000) {
    NuevaEtiqueta("Año:", 120, 165, 450);
    cb_Ano = NuevoCombo("cb_Ano", 600, 120, 900);
    NuevaEtiqueta("Mes:", 1600, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 2100, 120, 1500);
    NuevaEtiqueta("Nivel:", 3700, 165, 550);
    Cb_Nivel = NuevoCombo("Cb_Nivel", 4300, 120, 700);
    NuevaEtiqueta("Centro de Costo: ", 5100, 165, 1400);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 6500, 120, 2600);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 9200, 90, 1000, 375);
    bt_Calculadora = NuevoBoton("bt_Calculadora", "Calculadora", 120, 560, 1200, 375);
    Bt_CCostos = NuevoBoton("Bt_CCostos", "Centros de Costo", 1420, 560, 1600, 375);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 3120, 560, 1100, 375);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 4320, 560, 1100, 375, "Copiar Excel");
    bt_Cerrar = NuevoBoton("bt_Cerrar", "Cerrar", 5520, 560, 1100, 375);
    La_nRec = NuevaEtiqueta("", 6800, 605, 1500, "La_nRec");
    NuevosGrids(120, 1050, 13200, 6000);

    setWindowTitle(QStr(kCaptionRepCCostosAdv));
    LlenaMeses();
    // AnoMes holds year * 100 + month, so dividing by 100 drops the two month digits and leaves
    // the year to preselect; -1 is passed when no month is set.
    FillCbAno(cb_Ano, EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes / 100 : -1, 0);
    for (int n = 1; n <= CCAdv().NivMaxCCAdv; ++n) CbAddItem(Cb_Nivel, std::to_string(n), n, false);
    CbSelData(Cb_Nivel, CCAdv().NivMaxCCAdv);
    Cb_Nivel_Click();

    Grid->SetCols(8);
    Grid->SetRows(2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    GridAlign(*Grid, true);
    // Column 0 has width 0 and an empty title, so the centre id written there by Cargar stays
    // hidden; columns 2 to 7 hold the amounts and get the right-hand alignment.
    const int32_t anchos[] = {0, 3500, 1400, 1400, 1400, 1400, 1400, 1400};
    for (int c = 0; c < 8; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, kTitulos[c]);
        if (c >= 2) Grid->SetColAlignment(c, 7);
    }
    SyncTot();

    for (QComboBox* c : {cb_Ano, cb_Mes, Cb_CCosto}) Selector(c);
    Selector(Cb_Nivel);
    connect(Cb_Nivel, &QComboBox::activated, this, [this] { Cb_Nivel_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Calculadora, &QPushButton::clicked, this, [] { OpenCalc(); });
    connect(Bt_CCostos, &QPushButton::clicked, this, [this] { FrmTrCCostosAdv::FView(this); });
    Abre();
}

// The wait cursor lives only while the form is built and is reset before exec, so it does not stay
// up while the modal window waits for the user; the result is 2 in every case.
int32_t FrmRepCCostosAdv::Muestra(QWidget* parent) {
    std::optional<RelojEspera> reloj(std::in_place);
    FrmRepCCostosAdv f(parent);
    reloj.reset();
    f.exec();
    return 2;
}

void FrmRepCCostosAdv::Cb_Nivel_Click() {
    Cb_CCosto->clear();
    CbAddItem(Cb_CCosto, "(Todos)", 0, false);
    RecordsetPtr rs = OpenRs(DbSession.Db,
                             "SELECT Descripcion, IdCCostoAdv FROM CCostosAdv WHERE IdEmpresa = ? AND Nivel = ?",
                             {DbValue(EmpresaActual.idEmpresa), DbValue(CbGetData(Cb_Nivel, 1))});
    for (; rs && !rs->Eof(); rs->MoveNext())
        CbAddItem(Cb_CCosto, TrimBlanks(rs->Value("Descripcion").Str()), rs->Value("IdCCostoAdv").Lng(), false);
    Cb_CCosto->setCurrentIndex(0);
}

void FrmRepCCostosAdv::Cargar() {
    // The period is built as year * 100 + month; with an empty combo the -1 fallbacks yield a
    // negative period.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    const int16_t nivel = static_cast<int16_t>(CbGetData(Cb_Nivel, CCAdv().NivMaxCCAdv));
    const int32_t idCC = CbGetData(Cb_CCosto, 0);
    filas_ = GeneraRepCCostos(Payroll(), anoMes, nivel, idCC > 0 ? idCC : 0);
    Grid->SetRedraw(false);
    // Cutting the grid back to its fixed header row removes the previous search's rows before the
    // new ones are appended one at a time.
    Grid->SetRows(Grid->FixedRows());
    for (const FilaRepCCosto& f : filas_) {
        Grid->SetRows(Grid->Rows() + 1);
        const int32_t r = Grid->Rows() - 1;
        Grid->SetTextMatrix(r, 0, std::to_string(f.idCCosto));
        Grid->SetTextMatrix(r, 1, f.descripcion);
        const std::vector<double> m = MontosRepCCosto(f);
        // The amounts from MontosRepCCosto fill columns 2 onward in their order, formatted with
        // thousands separators and no decimals; for example, 1234567.6 is shown as "1,234,568".
        for (size_t i = 0; i < m.size(); ++i) Grid->SetTextMatrix(r, int32_t(i) + 2, Format(m[i], "#,##0"));
    }
    La_nRec->setText(QStr(" " + Format(double(filas_.size()), "#,##0")));
    GridAddRow(*Grid, 0);
    Grid->SetRedraw(true);
    SyncTot();
    // Totals come from TotalesRepCCosto over the same rows and are written under the matching
    // amount columns, with "TOTAL" in the description column.
    const std::vector<double> t = TotalesRepCCosto(filas_);
    GridTot->SetTextMatrix(0, 1, "TOTAL");
    for (size_t i = 0; i < t.size(); ++i) GridTot->SetTextMatrix(0, int32_t(i) + 2, Format(t[i], "#,##0"));
}

// The print titles are the caption plus the shown month and year. Widths and totals are copied
// column by column from Grid and GridTot, so the printout keeps the hidden id column's zero width
// and the on-screen totals.
void FrmRepCCostosAdv::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({kCaptionRepCCostosAdv, Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    std::vector<std::string> totales;
    for (int32_t c = 0; c < Grid->Cols(); ++c) {
        anchos.push_back(Grid->ColWidth(c));
        totales.push_back(GridTot->TextMatrix(0, c));
    }
    p.SetColWi(anchos);
    p.SetTotal(totales);
    p.NTotLines = 1;
    p.FixedCols = 2;
}

// Printing stops when there is no data, when the user declines the paper warning, or when
// SelPrinter returns nonzero. The printer's orientation is saved, forced to landscape for this
// report, and restored afterwards so later printouts keep their previous orientation.
void FrmRepCCostosAdv::bt_Prt_Click() {
    if (SinDatos()) return;
    if (!Confirma("Este informe debe imprimirse en hoja oficio. Asegúrese de tener configurada la impresora para tal "
                  "efecto.\r\n\r\n¿Desea continuar?"))
        return;
    if (SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    q.setPageOrientation(QPageLayout::Landscape);
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    q.setPageOrientation(orientacion);
}

std::string FrmRepCCostosAdv::TextoCopia() {
    return GridText(*Grid, TituloCopia(), false, 0, false, false);
}

}  // namespace qsr
