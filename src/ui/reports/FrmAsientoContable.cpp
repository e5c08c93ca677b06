// The journal-entry report window (see FrmAsientoContable.h).
#include "ui/reports/FrmAsientoContable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/AppState.h"
#include "common/Rut.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "payroll/PayrollContext.h"
#include "print/PrtGridSetup.h"
#include "reports/AsientoContable.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {

// Window title, which is also the first line of both the printout and the copied text.
constexpr const char* kCaption = "Reporte para Asiento Contable de Remuneraciones";

}  // namespace

FrmAsientoContable::FrmAsientoContable(QWidget* parent)
    : FrmGridReporte(parent, "FrmAsientoContable", 11500, 8000, 100) {
    setWindowTitle(QString::fromUtf8(kCaption));
    NuevaEtiqueta("Mes:", 120, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1400);
    NuevaEtiqueta("Año:", 2100, 165, 450);
    cb_Ano = NuevoCombo("cb_Ano", 2550, 120, 900);
    NuevaEtiqueta("C. Costo:", 3600, 165, 850);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 4450, 120, 2600);
    Ch_ResAnual = NuevoCheck("Ch_ResAnual", "Generar Resumen Anual", 120, 540, 2600);
    Ch_DetEmpl = NuevoCheck("Ch_DetEmpl", "Remuneraciones por pagar Líquido por Empleado", 2800, 540, 4300);
    Ck_RUT = NuevoCheck("Ck_RUT", "RUT", 7200, 540, 900);
    Ck_RUT->setToolTip(QString::fromUtf8("Mostrar RUT en vez del nombre."));
    // Starts disabled. The handlers below enable it while per-employee net pay or per-employee
    // deductions is ticked.
    Ck_RUT->setEnabled(false);
    ck_DetAfp = NuevoCheck("ck_DetAfp", "Separar por AFP", 120, 870, 2000);
    ck_DetIsapre = NuevoCheck("ck_DetIsapre", "Separar por Isapre", 2200, 870, 2000);
    ck_APV = NuevoCheck("ck_APV", "APV por Empleado", 4300, 870, 2200);
    ck_Desctos = NuevoCheck("ck_Desctos", "Desctos por Empleado", 6600, 870, 2400);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 7200, 90, 1000, 375, "Buscar");
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 8300, 90, 1000, 375);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 9400, 90, 1000, 375, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 10450, 90, 950, 375);
    NuevosGrids(120, 1260, 11260, 6100);

    CbAddItem(cb_Mes, "(todos)", 0, false);
    CbFillMesTrabajo(cb_Mes);
    FillCbAno(cb_Ano, -1, 0);
    FillCbCCosto(Cb_CCosto, true);
    IniGridAsiento(*Grid);
    SyncTot();

    for (QComboBox* c : {cb_Ano, Cb_CCosto}) Selector(c);
    // "(todos)" and the annual box mean the same.
    connect(cb_Mes, &QComboBox::currentIndexChanged, this, [this] {
        // The blocker keeps the annual box's toggled handler from firing back into the month list.
        // Without it the two handlers would trigger each other, and unticking would force the
        // working month over the user's pick.
        const QSignalBlocker quieto(Ch_ResAnual);
        Ch_ResAnual->setChecked(CbGetData(cb_Mes, -1) == 0);
        // Any change of option disables the shown result until the next search.
        EnableResult(false);
    });
    connect(Ch_ResAnual, &QCheckBox::toggled, this, [this](bool anual) {
        {
            const QSignalBlocker quieto(cb_Mes);
            CbSelData(cb_Mes, anual ? 0 : MesTrabajo());
        }
        EnableResult(false);
    });
    // The RUT switch only serves the net pay and deduction labels; it keeps
    // its tick while disabled.
    for (QCheckBox* c : {Ch_DetEmpl, ck_Desctos})
        connect(c, &QCheckBox::toggled, this, [this] {
            EnableResult(false);
            Ck_RUT->setEnabled(Ch_DetEmpl->isChecked() || ck_Desctos->isChecked());
        });
    for (QCheckBox* c : {Ck_RUT, ck_DetAfp, ck_DetIsapre, ck_APV})
        connect(c, &QCheckBox::toggled, this, [this] { EnableResult(false); });
    // Cerrar closes the dialog as rejected.
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    Abre();
}

FrmAsientoContable::~FrmAsientoContable() = default;

int32_t FrmAsientoContable::Muestra(QWidget* parent) {
    FrmAsientoContable f(parent);
    f.exec();
    // Returns 2 whatever the dialog's outcome.
    return 2;
}

int32_t FrmAsientoContable::MesTrabajo() const {
    // AnoMes is year * 100 + month, so 202407 % 100 gives 7. When AnoMes is zero or negative, the
    // calendar month of today is used.
    return EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes % 100 : QDate::currentDate().month();
}

void FrmAsientoContable::Cargar() {
    OpcionesAsiento op;
    op.ano = CbGetData(cb_Ano, -1);
    op.mes = CbGetData(cb_Mes, -1);
    op.anual = Ch_ResAnual->isChecked();
    op.idCCosto = CbGetData(Cb_CCosto, -1);
    op.detEmpl = Ch_DetEmpl->isChecked();
    op.porRut = Ck_RUT->isChecked();
    op.detAfp = ck_DetAfp->isChecked();
    op.detIsapre = ck_DetIsapre->isChecked();
    op.detAPV = ck_APV->isChecked();
    op.detDesctos = ck_Desctos->isChecked();
    // Cleared before the call, so if CalcAsiento throws, hecho_ stays false and the search handler
    // keeps the result disabled.
    hecho_ = false;
    const ResultadoAsiento r = CalcAsiento(Payroll(), DbSession.Db, op, *Grid);
    hecho_ = r.hecho;
    // When no entry was built, the totals grid keeps whatever it held before.
    if (!r.hecho) return;
    // The totals grid becomes a single row: only the debit and credit columns get their sums,
    // grouped in thousands with no decimals.
    GridTot->SetRows(1);
    GridTot->SetTextMatrix(0, kAsDebe, Format(r.totDebe, "#,##0"));
    GridTot->SetTextMatrix(0, kAsHaber, Format(r.totHaber, "#,##0"));
    SyncTot();
    GridAddRow(*Grid, 0);
}

// A report the user declined leaves the window stale.
void FrmAsientoContable::bt_Buscar_Click() {
    FrmGridReporte::bt_Buscar_Click();
    if (!hecho_) EnableResult(false);
}

void FrmAsientoContable::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    // Month data 0 prints "Año <year>". Any other month prints the month text followed by the year
    // text.
    std::string linea2 = CbGetData(cb_Mes, -1) == 0
                             ? "Año " + Utf8(cb_Ano->currentText())
                             : Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
    // The cost centre is named only when a specific one (data above 0) is selected; the "all"
    // choice adds nothing.
    if (CbGetData(Cb_CCosto, -1) > 0) linea2 += " - C.C.: " + Utf8(Cb_CCosto->currentText());
    p.SetTitulos({Utf8(windowTitle()), linea2});
    std::vector<int32_t> anchos(size_t(Grid->Cols()));
    std::vector<std::string> totales(size_t(Grid->Cols()));
    for (int32_t c = 0; c < Grid->Cols(); ++c) {
        anchos[size_t(c)] = Grid->ColWidth(c);
        // A totals cell is left blank where GridTot has fewer columns than the listing or no row
        // at all.
        totales[size_t(c)] = c < GridTot->Cols() && GridTot->Rows() > 0 ? GridTot->TextMatrix(0, c) : "";
    }
    p.SetColWi(anchos);
    p.SetTotal(totales);
    p.NTotLines = 1;
}

std::string FrmAsientoContable::TextoCopia() {
    // The copy header lines are separated by CRLF. Labels and values are separated by tabs, so
    // each lands in its own spreadsheet cell.
    std::string t = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\nRUT\t" +
                    FmtRut(EmpresaActual.Rut) + "\r\n";
    // Here the annual box, not the month's data, picks the period line; the handlers in the
    // constructor keep the two in agreement.
    if (Ch_ResAnual->isChecked())
        t += "Año: \t" + Utf8(cb_Ano->currentText());
    else
        t += "Mes: \t" + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
    t += "\r\nC. Costo\t" + Utf8(Cb_CCosto->currentText());
    // Visible columns only (the code column is hidden), row by row.
    return GridText(*Grid, t, false, -1, false, false);
}

}  // namespace qsr
