// The public-insurer annex window (see FrmAnexoINP.h).
#include "ui/reports/FrmAnexoINP.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "print/PrtText.h"
#include "reports/AnexosInstituciones.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"

namespace qsr {

namespace {

// Builds the public-insurer annex: month, year and cost-centre selectors, a folio typed only for
// printing, the detail grid with its totals row, and under them a column of summary label and
// value pairs. Cargar lets LlenaAnexoINP fill the grids, copies its summary texts into the value
// fields and remembers whether retroactive allowances appeared. That flag decides how many columns
// print and whether the page may turn landscape. SetPrtTitles builds a nine-line total block from
// the totals row and the summary pairs.
constexpr int32_t kAnchoApaisado = 12000;  // twips from which the listing prints landscape

}  // namespace

FrmAnexoINP::FrmAnexoINP(QWidget* parent) : FrmReporte(parent, "FrmAnexoINP", 15700, 9000) {
    setWindowTitle(QStringLiteral("Anexo IPS"));
    NuevaEtiqueta("Mes:", 120, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1400);
    cb_Ano = NuevoCombo("cb_Ano", 2100, 120, 900);
    NuevaEtiqueta("C. Costo:", 3120, 165, 850);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 4000, 120, 2700);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 6820, 90, 1000, 375, "Buscar");
    NuevaEtiqueta("Folio:", 8000, 165, 500);
    Tx_Folio = new QLineEdit(this);
    Tx_Folio->setObjectName(QStringLiteral("Tx_Folio"));
    Tx_Folio->setMaxLength(10);
    Ubica(Tx_Folio, 8520, 120, 1300, 315);
    NuevaEtiqueta("Este folio no se almacena, sólo se usa en la impresión.", 9900, 165, 4000);
    // Each edit upper-cases the whole text and puts the cursor back where it was, so typing in the
    // middle of the text keeps its place.
    connect(Tx_Folio, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = Tx_Folio->cursorPosition();
        Tx_Folio->setText(t.toUpper());
        Tx_Folio->setCursorPosition(pos);
    });
    Grid = NuevoGrid("Grid", 120, 600, 14150, 5200);
    GridTot = NuevoGrid("GridTot", 120, 5830, 14150, 300);
    GridTot->SetScrollBars(0);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 14400, 600, 1150, 600);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 14400, 1320, 1150, 600, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 14400, 8400, 1150, 375);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });

    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    FillCbCCosto(Cb_CCosto, true);
    IniGridAnexoINP(*Grid, *GridTot);
    Grid->SetFixedAlignment(kInpNombre, kAlignLeftCenter);  // the names in the fixed column read from the left
    // The summary pairs line up under the name and RUT columns.
    for (size_t k = 0; k < La_Titulos.size(); ++k) {
        // Each pair sits 300 below the previous one, starting at 6250; the third, for example, is
        // at 6850. Its label sits 30 lower so that it lines up with the field's text.
        const auto y = static_cast<int32_t>(6250 + 300 * k);
        La_Titulos[k] = NuevaEtiqueta(kTitulosResumenINP[k], 120, y + 30, Grid->ColWidth(kInpNombre),
                                      ("La_Titulos_" + std::to_string(k)).c_str());
        La_Titulos[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Tx_Totales[k] = new QLineEdit(this);
        Tx_Totales[k]->setObjectName(QString::fromStdString("Tx_Totales_" + std::to_string(k)));
        Tx_Totales[k]->setReadOnly(true);
        Tx_Totales[k]->setAlignment(Qt::AlignRight);
        Ubica(Tx_Totales[k], 120 + Grid->ColWidth(kInpNombre), y, Grid->ColWidth(kInpRut), 285);
    }
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto}) Selector(c);
    Abre();
}

int32_t FrmAnexoINP::Muestra(QWidget* parent) {
    FrmAnexoINP f(parent);
    f.exec();
    return 2;
}

void FrmAnexoINP::Cargar() {
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    const ResultadoAnexoINP r = LlenaAnexoINP(Payroll(), DbSession.Db, anoMes, CbGetData(Cb_CCosto, -1), *Grid, *GridTot);
    retroactivas_ = r.retroactivas;
    // Each summary field takes the result's text at the same index as its title.
    for (size_t k = 0; k < Tx_Totales.size(); ++k) Tx_Totales[k]->setText(QString::fromStdString(r.resumen[k]));
    GridAddRow(*Grid, 0);
}

void FrmAnexoINP::bt_Prt_Click() {
    if (SinDatos()) return;
    // With retroactive allowances the extra columns print, so the clerk is asked before the
    // printer is chosen.
    if (retroactivas_ &&
        !Confirma("Debido a que hay Cargas Retroactivas, este reporte se imprimirá en forma horizontal.\r\n"
                  "¿ Desea continuar ?"))
        return;
    // Any non-zero answer from the printer choice ends the print with nothing changed.
    if (SelPrinter(false, false) != 0) return;
    Tx_Folio->setText(Tx_Folio->text().trimmed());
    int32_t ancho = -20;
    // Sums the widths of the columns that will print: all of them with retroactive allowances,
    // otherwise only those before kInpCargasRetro.
    for (int32_t c = 0; c < (retroactivas_ ? kColsAnexoINP : kInpCargasRetro); ++c) ancho += Grid->ColWidth(c);
    // For example, widths adding up to 12020 give 12000 after the starting -20, so the listing
    // prints landscape.
    const bool apaisado = ancho >= kAnchoApaisado;
    // The result of PrtLandscape is kept in antes; portrait is restored only when that result was
    // 1, and portrait listings leave the orientation untouched.
    const int16_t antes = apaisado ? PrtLandscape() : 0;
    // The shared printer's defaults come back after the print.
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    if (apaisado && antes == 1) PrtPortrait();
}

void FrmAnexoINP::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    std::vector<std::string> titulos = {Utf8(windowTitle()), "Remuneraciones mes de " + Utf8(cb_Mes->currentText()) +
                                                                 " " + Utf8(cb_Ano->currentText())};
    const std::string folio = Utf8(Tx_Folio->text());
    if (!folio.empty()) titulos.push_back("Folio " + folio);
    p.SetTitulos(titulos);
    const int32_t impresas = retroactivas_ ? kColsAnexoINP : kInpCargasRetro;
    // Columns that do not print keep a width of 0.
    std::vector<int32_t> anchos(kColsAnexoINP, 0);
    for (int32_t c = 0; c < impresas; ++c) anchos[static_cast<size_t>(c)] = Grid->ColWidth(c);
    // The two allowance columns print 10 narrower, never below 0.
    anchos[kInpAsigFam] = std::max(0, anchos[kInpAsigFam] - 10);
    anchos[kInpAsigRetro] = std::max(0, anchos[kInpAsigRetro] - 10);
    p.SetColWi(anchos);
    // The block has nine total lines of kColsAnexoINP cells each. The first holds the totals row,
    // the second stays blank, and each summary pair fills the name and RUT cells of a later line.
    std::vector<std::string> total(kColsAnexoINP * 9);
    for (int32_t c = 0; c < impresas; ++c) total[static_cast<size_t>(c)] = GridTot->TextMatrix(0, c);
    for (size_t k = 0; k < La_Titulos.size(); ++k) {
        const size_t linea = k + 2;  // lines 3 to 9
        total[linea * kColsAnexoINP + kInpNombre] = Utf8(La_Titulos[k]->text());
        total[linea * kColsAnexoINP + kInpRut] = Utf8(Tx_Totales[k]->text());
    }
    p.SetTotal(total);
    p.NTotLines = 9;
}

std::string FrmAnexoINP::TextoCopia() {
    const std::string titulo = TituloCopia() + "\r\nC. Costo:\t" + Utf8(Cb_CCosto->currentText());
    // The copy title adds the chosen cost centre; the summary pairs and the folio are not part of
    // the copied text.
    return GridText(*Grid, titulo, false, kInpRut, false, false) + GridText(*GridTot, "", false, -1, false, false);
}

}  // namespace qsr
