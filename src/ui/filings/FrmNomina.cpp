// The pay list and bank list window (see FrmNomina.h).
#include "ui/filings/FrmNomina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "filings/banks/ArchivosBanco.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "platform/Cp1252.h"
#include "print/PrtText.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/DlgHelpers.h"
#include "ui/FlexGrid.h"
#include "ui/GridWidgets.h"
#include "ui/ImprimeGrilla.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"

namespace qsr {

namespace {

// One grid column described for both modes; SetUpGrid takes the bank pair or the plain pair by
// bBanco, so a zero width hides that column in that mode, as it does for the last three columns in
// both.
struct ColNomina {
    const char* tituloBanco;
    int32_t anchoBanco;
    const char* tituloSimple;
    int32_t anchoSimple;
    int16_t alineacion;  // -1 the grid's general alignment
};

// Indexed by grid column: Cargar writes CeldasNomina's cells by the same index, so their order
// must match these titles. In plain mode the fourth column becomes the wide "Firma" space and
// every column after it gets width 0.
const ColNomina kCols[kNominaCols] = {
    {"Nombre", 2800, "Nombre", 2800, kAlignLeftCenter},
    {"RUT", 1050, "RUT", 1050, kAlignRightCenter},
    {"Líquido", 1200, "Líquido", 1200, kAlignRightCenter},
    {"Banco", 1200, "Firma", 4500, kAlignLeftCenter},
    {"Cód Banco", 900, "", 0, -1},
    {"Tipo Cta.", 1200, "", 0, kAlignLeftCenter},
    {"Nro. Cta.", 1800, "", 0, kAlignLeftCenter},
    {"email", 2000, "", 0, kAlignLeftCenter},
    {"", 0, "", 0, -1},  // employee id
    {"", 0, "", 0, -1},  // account type code
    {"", 0, "", 0, -1},  // print format code
};

// A 12,000-twip list prints across the page; from 15,000 it needs legal
// paper, which the clerk is asked about first.
constexpr int32_t kAnchoApaisado = 12000;
constexpr int32_t kAnchoOficio = 15000;

// Every box built here gets an object name; an empty tooltip, as for Tx_Total, leaves the box with
// none.
QLineEdit* Caja(QWidget* parent, const char* nombre, const char* tooltip) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    if (*tooltip) e->setToolTip(QString::fromUtf8(tooltip));
    return e;
}

}  // namespace

// The steps run in the order of their numbers except 11 before 10: the bank-mode controls are
// hidden or shown only after the grid is set up, and Abre runs last, once every combo that Cargar
// reads has been filled. hoy_ is read once, so payment dates and file names keep the day the
// window opened.
FrmNomina::FrmNomina(QWidget* parent, bool banco) : FrmReporte(parent, "FrmNomina", 12900, 7800), bBanco(banco) {
    // 1. caption
    setWindowTitle(QStr((bBanco ? std::string("Listado para el Banco") : std::string("Nomina de Sueldos")) + " - " +
                        ProperCase(EmpresaActual.RazonSoc)));
    // 2. today for the payment dates and file names: the program's clock
    hoy_ = static_cast<int32_t>(Today());
    // 3. the folder of the files
    MakeDir(QelEnv.WorkDir + "/Nominas", true);

    NuevaEtiqueta("Mes:", 120, 165, 420);
    cb_Mes = NuevoCombo("cb_Mes", 540, 120, 1300);
    cb_Ano = NuevoCombo("cb_Ano", 1900, 120, 900);
    cb_TNomina = NuevoCombo("cb_TNomina", 2880, 120, 1200);
    NuevaEtiqueta("C. Costo:", 4200, 165, 780);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 4980, 120, 2500);
    La_Banco = NuevaEtiqueta("Banco:", 7620, 165, 600, "La_Banco");
    Cb_Banco = NuevoCombo("Cb_Banco", 8220, 120, 2400);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 10800, 100, 1100, 360);

    // This second row is bank-only; step 11 hides all of it in plain mode.
    cb_XBanco = NuevoCombo("cb_XBanco", 120, 540, 1500);
    cb_XBanco->setToolTip(QStringLiteral("Formato del archivo a generar"));
    La_FPago = NuevaEtiqueta("Fecha Pago:", 1800, 585, 1000, "La_FPago");
    tx_FPago = Caja(this, "tx_FPago", "Fecha de pago");
    Ubica(tx_FPago, 2800, 540, 1400, 315);
    La_Convenio = NuevaEtiqueta("Convenio:", 4380, 585, 840, "La_Convenio");
    tx_Convenio = Caja(this, "tx_Convenio", "N° Convenio");
    Ubica(tx_Convenio, 5220, 540, 1000, 315);
    Ck_SinFmt = NuevoCheck("Ck_SinFmt", "Sin formato", 6420, 555, 1400, "Deja sin formato: RUT, Monto y Nro Cta");
    bt_Export = NuevoBoton("bt_Export", "Exportar...", 10800, 520, 1100, 360);

    Grid = NuevoGrid("Grid", 120, 1000, 12600, 5700);
    tx_N = Caja(this, "tx_N", "Cantidad en el listado");
    tx_N->setAlignment(Qt::AlignRight);
    Ubica(tx_N, 120, 6780, 900, 315);
    La_Total = NuevaEtiqueta("Total:", 3000, 6825, 600, "La_Total");
    Tx_Total = Caja(this, "Tx_Total", "");
    Tx_Total->setAlignment(Qt::AlignRight);
    Ubica(Tx_Total, 3600, 6780, 1300, 315);
    // The count and the total are results, so the clerk cannot type in them.
    TxtLock(tx_N, true);
    TxtLock(Tx_Total, true);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 8400, 6780, 1100, 400);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 9600, 6780, 1100, 400, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 11600, 6780, 1100, 400);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });

    // 4. the working month
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    // 5. the file formats, BCI first
    if (bBanco) {
        // Only the format whose id is kFmtBCI is added as the selected one. cb_XBanco_Click is
        // also called directly after the connect, so the date and agreement boxes match that
        // format from the start.
        for (const FormatoBanco& f : FormatosBanco()) CbAddItem(cb_XBanco, f.texto, f.id, f.id == kFmtBCI);
        SetupDateBox(tx_FPago);
        // The agreement box takes only integer keys.
        SetKeyFilter(tx_Convenio, [](int16_t& k) { KeyEnteroSigno(k); });
        SetupMontoBox(tx_Convenio, nullptr, [] {});
        connect(cb_XBanco, &QComboBox::currentIndexChanged, this, [this] { cb_XBanco_Click(); });
        cb_XBanco_Click();
    }
    // 6. to 8. cost centres, list types, banks
    FillCbCCosto(Cb_CCosto, true);
    CbAddItem(cb_TNomina, "Sueldos", kNominaSueldos, true);
    CbAddItem(cb_TNomina, "Anticipos", kNominaAnticipos, false);
    CbAddItem(Cb_Banco, "(todos)", -1, true);
    if (bBanco) FillList(Cb_Banco, DbSession.Db, "SELECT Banco, idBanco FROM Bancos ORDER BY Banco", -2);
    // 9. the grid
    SetUpGrid();
    // These are the inputs whose change makes the list stale until "Buscar".
    for (QComboBox* c : {cb_Mes, cb_Ano, cb_TNomina, Cb_CCosto, Cb_Banco}) Selector(c);
    Selector(Ck_SinFmt);
    connect(bt_Export, &QPushButton::clicked, this, [this] { bt_Export_Click(); });
    // 11. the bank-mode controls
    for (QWidget* w : std::initializer_list<QWidget*>{bt_Export, Ck_SinFmt, cb_XBanco, tx_FPago, tx_Convenio,
                                                      La_FPago, La_Convenio})
        w->setVisible(bBanco);
    // 10. the default month listed at once
    Abre();
}

FrmNomina::~FrmNomina() = default;

// Returns 2 whatever the dialog's result, since nothing is saved.
int32_t FrmNomina::Muestra(QWidget* parent) {
    FrmNomina f(parent, false);
    f.exec();
    return 2;
}

int32_t FrmNomina::FBanco(QWidget* parent) {
    FrmNomina f(parent, true);
    f.exec();
    return 2;
}

// Leaves the heading row plus one empty row. Tx_Total is placed under column 2 ("Líquido"), so the
// total sits under the net pay; its label and the count are then lined up with it.
void FrmNomina::SetUpGrid() {
    Grid->SetCols(kNominaCols);
    Grid->SetRows(2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    GridAlign(*Grid, false);
    for (int32_t c = 0; c < kNominaCols; ++c) {
        const ColNomina& k = kCols[c];
        Grid->SetTextMatrix(0, c, bBanco ? k.tituloBanco : k.tituloSimple);
        Grid->SetColWidth(c, bBanco ? k.anchoBanco : k.anchoSimple);
        if (k.alineacion >= 0) Grid->SetColAlignment(c, k.alineacion);
    }
    if (!bBanco) {
        Cb_Banco->setVisible(false);
        La_Banco->setVisible(false);
    }
    GridPlaceCtl(*Grid, Tx_Total, 2, true);
    La_Total->move(Tx_Total->x() - La_Total->width() - 4, La_Total->y());
    tx_N->move(tx_N->x(), Tx_Total->y());
}

// Sums the current widths, hidden columns counting 0. With the initial widths, bank mode gives
// 2800+1050+1200+1200+900+1200+1800+2000 = 12150, so it prints across the page; plain mode gives
// 2800+1050+1200+4500 = 9550, so it prints upright.
int32_t FrmNomina::AnchoListado() const {
    int32_t suma = 0;
    for (int32_t c = 0; c < kNominaCols; ++c) suma += Grid->ColWidth(c);
    return suma;
}

// Export follows the same stale or current state as the base class's result buttons.
void FrmNomina::EnableResult(bool actual) {
    FrmReporte::EnableResult(actual);
    bt_Export->setEnabled(actual);
}

// The month is the year times 100 plus the month, so month 7 gives a value ending in 07.
void FrmNomina::Cargar() {
    Tx_Total->clear();
    tx_N->clear();
    FiltroNomina f;
    f.anoMes = CbGetData(cb_Ano, 0) * 100 + CbGetData(cb_Mes, 0);
    f.tipo = static_cast<int16_t>(CbGetData(cb_TNomina, kNominaSueldos));
    f.idCCosto = CbGetData(Cb_CCosto, -1);
    f.idBanco = CbGetData(Cb_Banco, -1);
    f.banco = bBanco;
    // The loaded period and type are kept apart from the combos, so printing titles aside, the
    // export uses the list actually loaded even if the combos were changed afterwards.
    stAnoMes_ = f.anoMes;
    stPeriodo_ = Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
    tipoCargado_ = f.tipo;
    // "Sin formato" counts only in bank mode, where the check is visible.
    const bool sinFormato = bBanco && Ck_SinFmt->isChecked();

    Grid->SetRedraw(false);
    Grid->SetRows(Grid->FixedRows());
    // Cleared before the load, so a failed load leaves an empty list, which bt_Export_Click
    // refuses.
    nomina_ = Nomina{};
    try {
        nomina_ = LoadNomina(Payroll(), f);
    } catch (...) {
        GridAddRow(*Grid, 0);
        Grid->SetRedraw(true);
        throw;
    }
    // An empty result only informs; the code below still runs and shows a count and total of 0.
    if (nomina_.filas.empty())
        Informa({TipoAviso::Informacion,
                 "No se han emitido las remuneraciones para el filtro seleccionado o no tienen un banco asignado.\r\n"
                 "Emita las remuneraciones e intente nuevamente."});
    int32_t fila = Grid->FixedRows();
    // Rows start under the heading and the grid grows one row per employee.
    for (size_t i = 0; i < nomina_.filas.size(); ++i, ++fila) {
        const FilaNomina& e = nomina_.filas[i];
        Grid->SetRows(fila + 1);
        const auto celdas = CeldasNomina(e, bBanco, sinFormato, static_cast<int32_t>(i));
        for (int32_t c = 0; c < kNominaCols; ++c) Grid->SetTextMatrix(fila, c, celdas[static_cast<size_t>(c)]);
        // One warning box per affected employee, shown while the list is being filled.
        if (bBanco && !e.eBanco.empty())
            Informa({TipoAviso::Advertencia, "Verifique que el banco de '" + e.nombre + "' sea '" + e.eBanco +
                                                 "', debe volver a seleccionarlo en la ficha del empleado."});
    }
    Tx_Total->setText(QStr(Format(static_cast<double>(nomina_.total), "#,##0")));
    tx_N->setText(QStr(Format(static_cast<double>(nomina_.filas.size()), "#,##0")));
    GridAddRow(*Grid, 0);
    Grid->SetRedraw(true);
}

// Asks about legal paper before the printer is chosen; a non-zero SelPrinter result stops the
// print.
void FrmNomina::bt_Prt_Click() {
    if (SinDatos()) return;
    const int32_t ancho = AnchoListado();
    if (ancho >= kAnchoOficio &&
        !Confirma("Este informe debe imprimirse en hoja oficio. Asegúrese de tener configurada la impresora para "
                  "tal efecto.\r\n\r\n¿Desea continuar?"))
        return;
    if (SelPrinter(false, false) != 0) return;
    // A wide list goes across the page for this print only.
    const int16_t orientAnt = ancho >= kAnchoApaisado ? PrtLandscape() : int16_t{0};
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    if (orientAnt == 1) PrtPortrait();
}

// The print's total line puts "Total:" under the RUT column and the amount under "Líquido", taken
// from Tx_Total as shown.
void FrmNomina::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kNominaCols; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    std::vector<std::string> total(kNominaCols);
    total[1] = "Total:";
    total[2] = Utf8(Tx_Total->text());
    p.SetTotal(total);
    p.NTotLines = 1;
    p.FmtCol = 10;
}

// Unlike the copy keys in Grid_KeyDown, the button's copy adds a line with the cost centre.
std::string FrmNomina::TextoCopia() {
    return GridText(*Grid, TituloCopia() + "\r\nC. Costo: \t" + Utf8(Cb_CCosto->currentText()), false, 1, false,
                    false);
}

void FrmNomina::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // Ignored while bt_Prt is disabled, so the copy keys follow the same state as printing.
    if (!IsCopyKey(keyCode, shift) || !bt_Prt->isEnabled()) return;
    GridToClip(*Grid,
               Utf8(windowTitle()) + " - " + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText()),
               false, false);
}

// A format that is not found locks both boxes. With a payment date the box gets SigDiaHabil of
// hoy_; the agreement box is prefilled with ConvBco only when the format takes one and ConvBco is
// positive.
void FrmNomina::cb_XBanco_Click() {
    const FormatoBanco* f = BuscaFormato(static_cast<int16_t>(CbGetData(cb_XBanco, kFmtBCI)));
    const bool fecha = f && f->fechaPago;
    TxtLock(tx_FPago, !fecha);
    if (fecha)
        TxSetDate(tx_FPago, SigDiaHabil(hoy_));
    else
        tx_FPago->clear();
    const bool convenio = f && f->convenio;
    TxtLock(tx_Convenio, !convenio);
    tx_Convenio->setText(convenio && ConvBco > 0 ? QString::number(ConvBco) : QString());
}

void FrmNomina::bt_Export_Click() {
    // Needs a loaded list that is still current. The checks then run in order: box contents,
    // missing data in the list, the company account for BCI, payment date, agreement, and finally
    // the save box.
    if (nomina_.filas.empty() || !Actual()) return;
    // A payment date or an agreement typed that is none stops the export.
    if (!CajasListasParaGrabar(this)) return;
    const std::string sinDatos = ChequeaListaExport(nomina_);
    if (!sinDatos.empty()) {
        Informa({TipoAviso::Advertencia, sinDatos});
        return;
    }
    // Both folders are made again here, so an export still works if they were removed after the
    // window opened.
    const std::string carpeta = CarpetaNomina(QelEnv.WorkDir, stAnoMes_);
    MakeDir(QelEnv.WorkDir + "/Nominas", true);
    MakeDir(carpeta, true);
    const FormatoBanco* fmt = BuscaFormato(static_cast<int16_t>(CbGetData(cb_XBanco, kFmtBCI)));
    if (!fmt) return;
    DatosArchivoBanco d;
    // BCI needs the company's debit account; fewer than 3 characters, counted as UTF-8 characters,
    // stops the export.
    if (fmt->id == kFmtBCI && Utf8Length(EmpresaActual.CtaBanco) < 3) {
        Informa({TipoAviso::Advertencia,
                 "Falta ingresar el número de cuenta de cargo en los datos de la empresa."});
        return;
    }
    if (fmt->fechaPago) {
        // The date as the box shows it, also when its focus has not left it.
        TxReadDate(tx_FPago);
        d.fechaPago = TxDateVal(tx_FPago, false);
        if (!FechaPagoValida(d.fechaPago, hoy_)) {
            Informa({TipoAviso::Advertencia, "La fecha de pago es inválida."});
            if (fmt->convenio) tx_FPago->setFocus();
            return;
        }
    }
    if (fmt->convenio) {
        d.convenio = LeeConvenio(Utf8(tx_Convenio->text()));
        if (d.convenio <= 0) {
            Informa({TipoAviso::Advertencia, "Falta el número de convenio."});
            tx_Convenio->setFocus();
            return;
        }
    }
    OpenDlgInfo info;
    info.guardar = true;
    info.Flags = 0x802;  // ask before replacing a file; the folder must exist
    info.DialogTitle = std::string("Exportar para ") + fmt->banco;
    info.Filter = "Archivos de texto (*.txt)|*.txt";
    info.FileName = NombreArchivoNomina(*fmt, EmpresaActual.Rut, tipoCargado_, stAnoMes_, hoy_);
    // Within this window, the save box reopens in the folder of the previous export.
    info.InitDir = carpetaExport_.empty() ? carpeta : carpetaExport_;
    const std::string ruta = PrtDialog(this, info);
    if (ruta.empty()) return;
    // Remembered as soon as a path is chosen, even if the export then fails.
    carpetaExport_ = PathFolder(ruta);

    d.nomina = &nomina_;
    d.anoMes = stAnoMes_;
    d.tipo = tipoCargado_;
    d.periodo = stPeriodo_;
    d.rutEmpresa = EmpresaActual.Rut;
    d.razonSoc = EmpresaActual.RazonSoc;
    d.ctaBanco = EmpresaActual.CtaBanco;
    d.hoy = hoy_;
    int32_t n = 0;
    // An error is shown by MuestraError and leaves n at 0, so no success prompt follows.
    MuestraError([&] { n = ExportaArchivoBanco(Payroll(), fmt->id, ruta, d); });
    if (n <= 0) return;
    if (Confirma("Se generó el archivo\r\n" + ruta + "\r\n¿Desea abrir la carpeta?")) OpenFolder(carpetaExport_, false);
}

}  // namespace qsr
