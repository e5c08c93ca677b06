// The updated-income window (see FrmResRemuAct.h).
#include "ui/reports/FrmResRemuAct.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPushButton>
#include <optional>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "print/PrtGridSetup.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"

namespace qsr {

namespace {

constexpr const char* kCaptionResRemuAct = "Resumen Rentas Actualizadas (F 1887)";

}  // namespace

// Splits a yyyymm value and steps back a year for months 1 to 4: 202403 gives 2024 with month 3,
// so 2023; 202405 gives 2024.
int32_t FrmResRemuAct::AnoInicial(int32_t anoMes) {
    const int32_t ano = anoMes / 100;
    return anoMes % 100 <= 4 ? ano - 1 : ano;
}

FrmResRemuAct::FrmResRemuAct(QWidget* parent) : FrmGridReporte(parent, "FrmResRemuAct", 16500, 9000, 100) {
    NuevaEtiqueta("Año:", 120, 165, 450);
    cb_Ano = NuevoCombo("cb_Ano", 600, 120, 900);
    NuevaEtiqueta("C. Costo:", 1620, 165, 850);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 2500, 120, 2600);
    ck_AgrupRut = NuevoCheck("ck_AgrupRut", "Agrupar RUT", 5220, 135, 1500, "Para trabajadores con distinos códigos");
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 6850, 90, 1000, 375, "Buscar");
    La_Fact = NuevaEtiqueta("Hay factores en cero.", 7950, 165, 2300, "La_Fact");
    bt_Export = NuevoBoton("bt_Export", "Exportar", 10300, 90, 1050, 375, "Exportar archivo 21 columnas para DJ 1887");
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 11400, 90, 1050, 375);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 12500, 90, 1050, 375, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 13600, 90, 1050, 375);
    NuevosGrids(120, 600, 16260, 7500);

    setWindowTitle(QStr(std::string(kCaptionResRemuAct) + " - " + ProperCase(EmpresaActual.RazonSoc)));
    FillCbCCosto(Cb_CCosto, true);
    // The year list opens on the year from AnoInicial, not simply the working month's year.
    FillCbAno(cb_Ano, AnoInicial(EmpresaActual.AnoMes), 0);
    IniGridRentasAct(*Grid, *GridTot);
    SyncTot();
    // The zero-factor label stays hidden until a load finds zero factors.
    La_Fact->setVisible(false);

    for (QComboBox* c : {cb_Ano, Cb_CCosto}) Selector(c);
    Selector(ck_AgrupRut);
    // Only the export click runs inside MuestraError; the other buttons are wired by the base
    // class.
    connect(bt_Export, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Export_Click(); }); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    Abre();
    // The file is built and tested, but not offered to the user.
    bt_Export->setVisible(false);
}

int32_t FrmResRemuAct::Muestra(QWidget* parent) {
    // The RelojEspera lives only while the window is built, including its list queries; reset()
    // destroys it before exec so it does not last through the modal loop.
    std::optional<RelojEspera> reloj(std::in_place);
    FrmResRemuAct f(parent);
    reloj.reset();
    f.exec();
    // Returns 2 however the window was closed.
    return 2;
}

// Every load starts with the zero-factor label hidden and reads year and cost centre from the
// combos, with -1 when nothing is chosen.
void FrmResRemuAct::Cargar() {
    La_Fact->setVisible(false);
    SelRentasAct s;
    s.ano = CbGetData(cb_Ano, -1);
    s.idCCosto = CbGetData(Cb_CCosto, -1);
    s.agruparRut = ck_AgrupRut->isChecked();
    GridClear(*Grid, false);
    res_ = ResultadoRentasAct{};
    res_.ano = s.ano;
    try {
        // If the load throws QsrError, res_ keeps only the year, so the grid and the export test
        // see an empty result.
        res_ = LoadRentasAct(Payroll(), DbSession.Db, s);
    } catch (const QsrError&) {
        // Already told; the grid shows nothing rather than half a year.
        res_ = ResultadoRentasAct{};
        res_.ano = s.ano;
    }
    // Redraw is off while the rows and totals are filled and comes back on once they are done.
    Grid->SetRedraw(false);
    LlenaGridRentasAct(res_, *Grid, *GridTot);
    SyncTot();
    GridAddRow(*Grid, 0);
    Grid->SetRedraw(true);
    // Shows the count from the result, e.g. 3 gives "Hay 3 factores en cero."; with none the label
    // stays hidden.
    if (res_.factoresCero > 0) {
        La_Fact->setText(QStr("Hay " + std::to_string(res_.factoresCero) + " factores en cero."));
        La_Fact->setVisible(true);
    }
}

void FrmResRemuAct::EnableResult(bool actual) {
    FrmGridReporte::EnableResult(actual);
    // Export needs a current result that also passes Exportable(); the button is hidden in any
    // case.
    bt_Export->setEnabled(actual && res_.Exportable());
}

// Copying is allowed only while the shown grid matches the current selection.
bool FrmResRemuAct::PuedeCopiar() { return Actual(); }

std::string FrmResRemuAct::TextoCopia() {
    // Tabs put each label and its value in separate spreadsheet cells.
    const std::string titulo = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\nAño: \t" +
                               Utf8(cb_Ano->currentText()) + "\tC. Costo: \t" + Utf8(Cb_CCosto->currentText());
    return TextoGrids(titulo, kRaRut);
}

void FrmResRemuAct::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // The copy key works only while the copy button is enabled.
    if (IsCopyKey(keyCode, shift) && Bt_CopyExcel->isEnabled()) Bt_CopyExcel_Click();
}

void FrmResRemuAct::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos(size_t(Grid->Cols()));
    std::vector<std::string> totales(size_t(Grid->Cols()));
    for (int32_t c = 0; c < Grid->Cols(); ++c) {
        // The twelve marker columns from kRaMarca1 print at 75% of their screen width, the rest at
        // 90%; e.g. a 2000-wide name column prints 1800 + 300 = 2100.
        const bool marca = c >= kRaMarca1 && c < kRaMarca1 + 12;
        int32_t w = CLngVb(Grid->ColWidth(c) * (marca ? 0.75 : 0.9));
        if (c == kRaNombre) w += 300;
        if (c == kRaImpPrev || c == kRaImpPrevAct) w += 60;
        if (c == kRaRebZona || c == kRaRebZonaAct) w -= 100;
        anchos[size_t(c)] = w;
        // Column 0 of the printed totals line is a single blank; the others come from row 0 of
        // GridTot.
        totales[size_t(c)] = c == 0 ? " " : GridTot->TextMatrix(0, c);
    }
    p.SetColWi(anchos);
    p.SetTotal(totales);
    p.NTotLines = 1;
}

void FrmResRemuAct::bt_Prt_Click() {
    if (SinDatos()) return;
    if (!Confirma("Este informe debe imprimirse en hoja oficio. Asegúrese de tener configurada la impresora para tal "
                  "efecto.\r\n\r\n¿Desea continuar?"))
        return;
    if (SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    // The printer's orientation is forced to landscape for this report and put back afterwards, so
    // later prints keep the earlier setting.
    q.setPageOrientation(QPageLayout::Landscape);
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    q.setPageOrientation(orientacion);
}

void FrmResRemuAct::bt_Export_Click() {
    // The guard returns at once while the button is disabled, whatever path made the call.
    if (!bt_Export->isEnabled()) return;
    const int32_t ano = CbGetData(cb_Ano, -1);
    // The column count in the question depends on the year: before 2020 it reads 20+1, from 2020
    // on 33+1.
    if (!Confirma("¿ Desea generar el archivo de " + std::string(ano < 2020 ? "20+1" : "33+1") +
                  " columnas para la DJ 1887 ?"))
        return;
    OpenDlgInfo info;
    info.guardar = true;
    info.DialogTitle = "Archivo DJ 1887";
    info.Filter = "Archivos CSV (*.csv)|*.csv";
    info.InitDir = QelEnv.DownloadsDir;
    info.FileName = NombreArchivoDJ1887(EmpresaActual.Rut, ano);
    const std::string ruta = PrtDialog(this, info);
    // An empty path means the save dialog was cancelled.
    if (ruta.empty()) return;
    ResultadoDJ1887 r;
    {
        // The RelojEspera covers only the file generation; the notices in r.avisos are shown after
        // it has gone.
        RelojEspera reloj;
        r = GenFileDJ1887(Payroll(), res_, ruta);
    }
    for (const Aviso& a : r.avisos) Informa(a);
}

}  // namespace qsr
