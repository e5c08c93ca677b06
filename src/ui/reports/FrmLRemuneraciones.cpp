// The payroll book window (see FrmLRemuneraciones.h).
#include "ui/reports/FrmLRemuneraciones.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <optional>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/WinHelpers.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtGridSetup.h"
#include "ui/reports/FrmResLibRemu.h"

namespace qsr {

namespace {

// Used in the window title and as the second printed title line.
constexpr const char* kCaptionLRemuneraciones = "Libro de Remuneraciones";
// The print date is the program run's choice, off at start.
bool gFechaImpresa = false;
constexpr int32_t kMargenLRemuneraciones = 120;

}  // namespace

FrmLRemuneraciones::FrmLRemuneraciones(QWidget* parent, bool modoAnual)
    : FrmReporte(parent, "FrmLRemuneraciones", 16500, 9000), modoAnual_(modoAnual) {
    // While cargando_ is set, itemChanged from the option list and resize events are ignored, so
    // building the controls neither writes options nor refits the grids.
    cargando_ = true;
    Lb_Mes = NuevaEtiqueta("Mes:", 120, 165, 450, "Lb_Mes");
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1400);
    cb_Ano = NuevoCombo("cb_Ano", 2100, 120, 900);
    NuevaEtiqueta("C. Costo:", 3120, 165, 850);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 4000, 120, 2600);
    Ck_Agrup = NuevoCheck("Ck_Agrup", "Agrupar", 6720, 135, 1100, "Agrupar por empleado");
    Ck_Reliq = NuevoCheck("Ck_Reliq", "Incl. reliquidac.", 7860, 135, 1750, "Incluir reliquidaciones");
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 9700, 90, 1000, 375, "Buscar");
    Bt_Opciones = NuevoBoton("Bt_Opciones", "Opciones", 10900, 90, 1050, 375);
    Bt_Resumen = NuevoBoton("Bt_Resumen", "&Resumen", 12000, 90, 1050, 375);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 13100, 90, 1050, 375);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 14200, 90, 1050, 375, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 15300, 90, 1050, 375);
    // The book grid runs from 600 to 8200 twips down, and the totals grid starts 30 twips under
    // it, 280 twips high.
    Grid = NuevoGrid("Grid", kMargenLRemuneraciones, 600, 16260, 7600);
    GridTot = NuevoGrid("GridTot", kMargenLRemuneraciones, 8230, 16260, 280);
    GridTot->SetScrollBars(0);

    Fr_Opciones = new QGroupBox(QStringLiteral("Opciones"), this);
    Fr_Opciones->setObjectName(QStringLiteral("Fr_Opciones"));
    Fr_Opciones->setAutoFillBackground(true);
    // The options frame sits over the right part of the grid and stays hidden until Opciones
    // toggles it.
    Ubica(Fr_Opciones, 12900, 500, 3600, 6200);
    ls_Opt = new QListWidget(Fr_Opciones);
    ls_Opt->setObjectName(QStringLiteral("ls_Opt"));
    Ubica(ls_Opt, 60, 540, 3480, 5600);
    Bt_MvRight = new QPushButton(QStringLiteral(">"), Fr_Opciones);
    Bt_MvRight->setObjectName(QStringLiteral("Bt_MvRight"));
    Bt_MvRight->setToolTip(QStringLiteral("Mover a la derecha"));
    Ubica(Bt_MvRight, 2880, 200, 300, 300);
    Bt_CerarOpt = new QPushButton(QStringLiteral("X"), Fr_Opciones);
    Bt_CerarOpt->setObjectName(QStringLiteral("Bt_CerarOpt"));
    Bt_CerarOpt->setToolTip(QStringLiteral("Cerrar"));
    Ubica(Bt_CerarOpt, 3220, 200, 300, 300);
    Fr_Opciones->hide();

    setWindowTitle(QStr((modoAnual ? "Resumen Anual " : "") + NombreEmpresaVisible(EmpresaActual.RazonSoc) + " - " + kCaptionLRemuneraciones));
    if (modoAnual) {
        mesLibro_ = 0;
        CbNewItem(cb_Mes, "(todos)", -1, true);
        cb_Mes->hide();
        Lb_Mes->hide();
    } else {
        Ck_Agrup->hide();
        Ck_Reliq->hide();
        LlenaMeses();
    }
    FillCbAno(cb_Ano, -1, 0);
    FillCbCCosto(Cb_CCosto, true);
    IniGridLibro(*Grid, *GridTot, modoAnual, tit_);
    // Each option becomes an unchecked, checkable list item whose data is its id, which
    // ls_Opt_ItemCheck reads back.
    for (const OpcionLibro& o : OpcionesLibro()) {
        const int32_t i = CbAddItem(ls_Opt, o.caption, o.id, false);
        QListWidgetItem* item = ls_Opt->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Mode 1 sets each check mark and column width from the stored flags; cargando_ is still set,
    // so the itemChanged signals this raises are ignored.
    for (int16_t id = 1; id <= 25; ++id) ApplyBookOption(id, 1);

    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto}) Selector(c);
    for (QCheckBox* c : {Ck_Agrup, Ck_Reliq}) Selector(c);
    connect(ls_Opt, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) { ls_Opt_ItemCheck(it); });
    connect(Bt_Opciones, &QPushButton::clicked, this, [this] { Bt_Opciones_Click(); });
    connect(Bt_MvRight, &QPushButton::clicked, this, [this] { Bt_MvRight_Click(); });
    connect(Bt_CerarOpt, &QPushButton::clicked, this, [this] { Fr_Opciones->hide(); });
    connect(Bt_Resumen, &QPushButton::clicked, this, [this] { Bt_Resumen_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    // The totals stay under their columns while the book scrolls sideways.
    Grid->OnScroll = [this] { GridSyncCols(*GridTot, *Grid); };
    // Never narrower than the strip of selectors and buttons, nor lower than
    // a grid of 1000 twips with its totals.
    setMinimumSize((16380 + kMargenLRemuneraciones) / kTwipsPerPixel, (600 + 1000 + 280 + 3 * kMargenLRemuneraciones) / kTwipsPerPixel);
    // From here on, resizes refit the grids and option clicks take effect, before Abre runs.
    cargando_ = false;
    Abre();
}

int32_t FrmLRemuneraciones::FLibMensual(QWidget* parent) {
    // The wait object lives only while the window is built and is destroyed by reset before exec,
    // so it does not last while the book is shown.
    std::optional<RelojEspera> reloj(std::in_place);
    FrmLRemuneraciones f(parent, false);
    reloj.reset();
    f.exec();
    return 2;
}

int32_t FrmLRemuneraciones::FResAnual(QWidget* parent) {
    // The annual summary is built without the wait object; both entry points return 2.
    FrmLRemuneraciones f(parent, true);
    f.exec();
    return 2;
}

bool FrmLRemuneraciones::FechaImpresa() { return gFechaImpresa; }

void FrmLRemuneraciones::EnableResult(bool actual) {
    // Resumen follows the state of the result together with the base class's controls.
    FrmReporte::EnableResult(actual);
    Bt_Resumen->setEnabled(actual);
}

// A selector with no current item passes -1; the month, year and employee count reported by
// LlenaLibro feed Periodo and the summary window.
void FrmLRemuneraciones::Cargar() {
    SeleccionLibro s;
    s.modoAnual = modoAnual_;
    s.ano = CbGetData(cb_Ano, -1);
    s.mes = CbGetData(cb_Mes, -1);
    s.idCCosto = CbGetData(Cb_CCosto, -1);
    s.agrupar = Ck_Agrup->isChecked();
    s.reliq = Ck_Reliq->isChecked();
    s.verTPesado = OpcVer.VerTPesado != 0;
    s.ordCC = OpcVer.OrdCC;
    const ResultadoLibro r = LlenaLibro(Payroll(), DbSession.Db, s, *Grid, *GridTot);
    mesLibro_ = r.mesLibro;
    anoLibro_ = r.anoLibro;
    nEmpl_ = r.nEmpl;
}

void FrmLRemuneraciones::ApplyBookOption(int16_t id, int16_t modo) {
    const OpcionLibro* o = BuscaOpcionLibro(id);
    if (!o) return;
    const int32_t pos = CbFindData(ls_Opt, id);
    if (pos < 0) return;
    QListWidgetItem* item = ls_Opt->item(pos);
    int16_t valor = 0;
    // Mode 0 takes the value from the user's check mark; for kOpcFecha it sets gFechaImpresa
    // instead of OpcVer.
    if (modo == 0) {
        valor = item->checkState() == Qt::Checked ? 1 : 0;
        if (id == kOpcFecha)
            gFechaImpresa = valor != 0;
        else
            SetValorOpcionLibro(OpcVer, id, valor);
    } else {
        valor = ValorOpcionLibro(OpcVer, id, gFechaImpresa);
    }
    // Changing the cost-centre order passes false to EnableResult in either mode, so the shown
    // book counts as not current.
    if (id == kOpcOrdCC) EnableResult(false);
    if (modo != 0) {
        // cargando_ is saved and restored rather than cleared, so setting the mark from code
        // raises no second ApplyBookOption and construction keeps its flag.
        const bool antes = cargando_;
        cargando_ = true;
        item->setCheckState(valor != 0 ? Qt::Checked : Qt::Unchecked);
        cargando_ = antes;
    }
    // Only a change made in the list is written, as "1" or "0", under the company's section keyed
    // by its RUT.
    if (modo == 0 && *o->clave)
        WriteIni(IniFile, SeccionOpcLibro(EmpresaActual.Rut), o->clave, valor != 0 ? "1" : "0");
    // A column option shows or hides its column: width 0 hides it and clears both header rows,
    // otherwise its width and two titles from tit_ return, and the totals grid copies the new
    // layout.
    if (o->columna >= 0) {
        const auto c = size_t(o->columna);
        Grid->SetColWidth(o->columna, valor != 0 ? o->ancho : 0);
        for (int32_t r = 0; r < 2; ++r) Grid->SetTextMatrix(r, o->columna, valor != 0 ? tit_[size_t(r)][c] : "");
        GridCopyLayout(*Grid, *GridTot, true);
    }
}

void FrmLRemuneraciones::ls_Opt_ItemCheck(QListWidgetItem* item) {
    if (cargando_) return;
    // The option id is the data of the item's row.
    ApplyBookOption(static_cast<int16_t>(ListCtl(ls_Opt).ItemData(ls_Opt->row(item))), 0);
}

void FrmLRemuneraciones::Bt_Opciones_Click() {
    const QRect b = Bt_Opciones->geometry();
    // The frame is aligned to the right edge of Opciones and placed 4 pixels below it; each click
    // toggles it and raises it above the grid.
    Fr_Opciones->move(b.x() + b.width() - Fr_Opciones->width(), b.y() + b.height() + 4);
    Fr_Opciones->setVisible(!Fr_Opciones->isVisible());
    Fr_Opciones->raise();
}

void FrmLRemuneraciones::Bt_MvRight_Click() {
    // Puts the frame's right edge at the grid's right edge less the scroll bar size and 2 pixels,
    // computed in twips and converted back to pixels.
    const int32_t x = Grid->Left() + Grid->Width() - Fr_Opciones->width() * kTwipsPerPixel -
                      (QelEnv.HScrollHeight + 2 * kTwipsPerPixel);
    Fr_Opciones->move(x / kTwipsPerPixel, Fr_Opciones->y());
}

std::string FrmLRemuneraciones::Periodo(const char* separador) const {
    // mesLibro_ below 1 (the annual summary) gives "Año: " and the year; a month above 12 is read
    // as 12, so month 3 gives "Mes: ", the separator, MesNombre[3], a space and the year.
    if (mesLibro_ < 1) return std::string("Año: ") + separador + std::to_string(anoLibro_);
    return std::string("Mes: ") + separador + QelEnv.MesNombre[size_t(std::min(mesLibro_, 12))] + " " +
           std::to_string(anoLibro_);
}

bool FrmLRemuneraciones::PuedeCopiar() {
    // Copying is allowed only while Copiar is enabled and Buscar is not; otherwise it beeps.
    if (Bt_CopyExcel->isEnabled() && !bt_Buscar->isEnabled()) return true;
    Beep();
    return false;
}

void FrmLRemuneraciones::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // The copy key works only while Imprimir is enabled.
    if (IsCopyKey(keyCode, shift) && bt_Prt->isEnabled()) Bt_CopyExcel_Click();
}

std::string FrmLRemuneraciones::TextoCopia() {
    // The title lines hold the window title, company, period and cost centre, tab-separated, with
    // "c/Reliq" when re-liquidations are included.
    std::string titulo = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\n" + Periodo("\t") +
                         "\r\nC. Costo: \t" + Utf8(Cb_CCosto->currentText());
    if (Ck_Reliq->isChecked()) titulo += "\t\tc/Reliq";
    // Rows with an empty RUT column are left out, and the totals line follows without a title.
    return GridText(*Grid, titulo, false, kLbRut, false, false) + GridText(*GridTot, "", false, -1, false, false);
}

void FrmLRemuneraciones::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.PrintFecha = gFechaImpresa;
    // With the letterhead option off, the names line is blank.
    if (OpcVer.VerPrtmembrete == 0) p.SetNombres({""});
    p.SetTitulos({" ", kCaptionLRemuneraciones, Periodo(""), ""});
    p.ColObligatoria = 0;
    // Name and RUT begin every strip of a book wider than the page, so that
    // each sheet says whose figures it holds.
    p.FixedCols = kLbRut + 1;
    p.FmtCol = kLbFmt;
    const std::string cc = Utf8(Cb_CCosto->currentText());
    p.SetEncabezados({Cb_CCosto->currentIndex() >= 0 && LCase(cc) != "(todos)" ? "Centro de Costo " + cc : ""});
    std::vector<int32_t> anchos(kColsLibro);
    std::vector<std::string> totales(kColsLibro);
    // Widths and totals are taken from the screen grids column by column, so hidden columns keep
    // width 0.
    for (int32_t c = 0; c < kColsLibro; ++c) {
        anchos[size_t(c)] = Grid->ColWidth(c);
        totales[size_t(c)] = GridTot->TextMatrix(0, c);
    }
    // A portrait page takes narrower amounts; some columns never need their
    // screen width on paper.
    if (Printer().QtPrinter().pageLayout().orientation() == QPageLayout::Portrait) {
        anchos[kLbRut] -= 40;
        for (int32_t c : {kLbSueldoBase, kLbTotImpon}) anchos[size_t(c)] -= 60;
        for (int32_t c : {kLbTotHaberes, kLbImponPrev, kLbImpto, kLbCotPrev, kLbSalud, kLbLiquido})
            anchos[size_t(c)] -= 90;
    }
    const std::pair<int32_t, int32_t> menos[] = {
        {kLbTotNoImp, 60}, {kLbRegAntiguo, 100}, {kLbImpto, 100}, {kLbAPV, 100}, {kLbHorasExtra, 200}};
    // These cuts apply in either orientation but only to visible columns, so a hidden column's 0
    // never turns negative; a visible kLbImpto on a portrait page loses 90 and then 100.
    for (const auto& [c, d] : menos)
        if (Grid->ColWidth(c) > 0) anchos[size_t(c)] -= d;
    p.SetColWi(anchos);
    p.SetTotal(totales);
    // One totals line below the book.
    p.NTotLines = 1;
}

void FrmLRemuneraciones::bt_Prt_Click() {
    // Printing needs a book and no pending Buscar; otherwise it beeps.
    if (SinDatos() || bt_Buscar->isEnabled()) {
        Beep();
        return;
    }
    bool porCCosto = false;
    // The per-centre question is asked only when all cost centres (data -1) are selected.
    if (CbGetData(Cb_CCosto, -1) == -1)
        porCCosto = Confirma("¿Desea imprimir cada Centro de Costo por separado?", true);
    // A nonzero result from SelPrinter ends here, before the orientation is saved.
    if (SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    // The orientation is saved and restored after printing, so page choices made for this book do
    // not stay on the printer.
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    if (porCCosto) {
        // Each cost centre in its own listing; the question about a book
        // wider than the page comes once.
        RelojEspera reloj;
        MuestraError([this] {
            // The selected index is remembered so that the full book can be rebuilt after the
            // loop.
            const int32_t pos = Cb_CCosto->currentIndex();
            bool primero = true;
            for (int32_t i = 0; i < Cb_CCosto->count(); ++i) {
                // Items whose data is 0 or below, such as the all-centres entry, are skipped; each
                // other centre is selected and its book rebuilt before it prints.
                if (ListCtl(Cb_CCosto).ItemData(i) <= 0) continue;
                Cb_CCosto->setCurrentIndex(i);
                Cargar();
                const bool impreso = ImprimeGrilla([this, primero](ClsPrtFlxGrid& p) {
                    SetPrtTitles();
                    p.lbMsg = primero;
                });
                primero = false;
                // A print that returns false stops the remaining centres.
                if (!impreso) break;
            }
            // lbMsg returns to true, so later prints ask again.
            gPrtFlxGrid().lbMsg = true;
            Cb_CCosto->setCurrentIndex(pos);
            Cargar();
        });
    } else {
        ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    }
    q.setPageOrientation(orientacion);
    PrtEncabEmpresa();
}

void FrmLRemuneraciones::Bt_Resumen_Click() {
    if (SinDatos() || bt_Buscar->isEnabled()) {
        Beep();
        return;
    }
    // The summary receives the month and cost-centre data, the year parsed from the combo's text,
    // and a table built from the titles, the totals line and the employee count.
    FrmResLibRemu::FView(this, static_cast<int16_t>(CbGetData(cb_Mes, -1)),
                         static_cast<int16_t>(cb_Ano->currentText().toInt()),
                         static_cast<int16_t>(CbGetData(Cb_CCosto, -1)), Utf8(Cb_CCosto->currentText()),
                         "Resumen " + Utf8(windowTitle()), TablaResumenLibro(tit_, *GridTot, nEmpl_));
}

void FrmLRemuneraciones::resizeEvent(QResizeEvent* e) {
    FrmReporte::resizeEvent(e);
    // No refit while the constructor is still building the controls.
    if (!cargando_) Form_Resize();
}

void FrmLRemuneraciones::Form_Resize() {
    if (isMinimized()) return;
    // The grid takes the window width less its left offset on both sides, and the height left
    // after its top, the totals grid and two margins; values of 1000 twips or less leave it
    // unchanged.
    const int32_t ancho = width() * kTwipsPerPixel - 2 * Grid->Left();
    if (ancho > 1000) Grid->SetWidth(ancho);
    const int32_t alto = height() * kTwipsPerPixel - Grid->Top() - GridTot->Height() - 2 * kMargenLRemuneraciones;
    if (alto > 1000) Grid->SetHeight(alto);
    GridCopyLayout(*Grid, *GridTot, true);
    GridAddRow(*Grid, 0);
    // The options frame closes on every resize.
    Fr_Opciones->hide();
}

}  // namespace qsr
