// One worker's yearly pay summary window (see FrmResumenSueldos.h).
#include "ui/reports/FrmResumenSueldos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "print/PrtGridSetup.h"
#include "reports/ResumenSueldos.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/PrtPrinter.h"

namespace qsr {

namespace {

constexpr const char* kCaptionResumenSueldos = "Remuneraciones  mensuales";

}  // namespace

FrmResumenSueldos::FrmResumenSueldos(QWidget* parent) : FrmReporte(parent, "FrmResumenSueldos", 12200, 6900) {
    NuevaEtiqueta("Año:", 120, 165, 450);
    cb_Ano = NuevoCombo("cb_Ano", 600, 120, 900);
    NuevaEtiqueta("Empleado:", 1620, 165, 900);
    cb_Empleados = NuevoCombo("cb_Empleados", 2520, 120, 4000);
    NuevaEtiqueta("RUT:", 6640, 165, 450);
    Tx_RUT = new QLineEdit(this);
    Tx_RUT->setObjectName(QStringLiteral("Tx_RUT"));
    Ubica(Tx_RUT, 7100, 120, 1300, 315);
    Ck_Activos = NuevoCheck("Ck_Activos", "Vigentes", 8520, 135, 1100);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 9700, 90, 1000, 375);
    Grid = NuevoGrid("Grid", 120, 600, 11920, 4000);
    GridTot = NuevoGrid("GridTot", 120, 4630, 11920, 280);
    GridTot->SetScrollBars(0);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 7900, 5300, 1200, 375, "Copiar a Excel");
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 9200, 5300, 1200, 375);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 10500, 5300, 1200, 375);

    setWindowTitle(QStr(std::string(kCaptionResumenSueldos) + " - " + ProperCase(EmpresaActual.RazonSoc)));
    // The year comes from AnoResumenSueldos on the working month; it is added to the list and then
    // selected.
    const int32_t ano = AnoResumenSueldos(EmpresaActual.AnoMes);
    FillCbAno(cb_Ano, ano, 0);
    CbSelData(cb_Ano, ano);
    anoCambiado_ = activosCambiado_ = false;
    // The worker combo is connected before it is filled, so filling already refreshes the RUT; the
    // explicit call after covers a fill that leaves the index unchanged.
    connect(cb_Empleados, &QComboBox::currentIndexChanged, this, [this] { cb_Empleados_Click(); });
    LlenaEmpleados(false);
    cb_Empleados_Click();
    IniGridResumenSueldos(*Grid, *GridTot);

    // A year change does not refill the workers; it only marks them stale and disables the result
    // until the next Cargar.
    connect(cb_Ano, &QComboBox::currentIndexChanged, this, [this] {
        anoCambiado_ = true;
        EnableResult(false);
    });
    // Toggling the current-only check refills at once, and with conNoLibro true, unlike the refill
    // in Cargar.
    connect(Ck_Activos, &QCheckBox::toggled, this, [this] {
        activosCambiado_ = true;
        LlenaEmpleados(true);
    });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    Abre();
}

int32_t FrmResumenSueldos::Muestra(QWidget* parent) {
    FrmResumenSueldos f(parent);
    f.exec();
    return 2;
}

void FrmResumenSueldos::LlenaEmpleados(bool conNoLibro) {
    // The year passed is -1 when none is chosen.
    FillListaEmpl(cb_Empleados, Payroll(), Ck_Activos->isChecked(), false, true, 0, 0, CbGetData(cb_Ano, -1),
                  conNoLibro);
}

// Looks up the worker's RUT by idEmpl and shows it formatted; with no worker (id -1) nothing
// matches and the box stays empty.
void FrmResumenSueldos::cb_Empleados_Click() {
    Tx_RUT->clear();
    const int32_t id = CbGetData(cb_Empleados, -1);
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT RUT FROM Empleados WHERE idEmpl=?", DbParams{DbValue(id)});
    if (rs) {
        RsCloser cierra(rs);
        if (!rs->Eof()) Tx_RUT->setText(QStr(FmtRut(Val(GetField(rs->Fields(0)).Str()))));
    }
    // Any change of worker makes the shown table stale.
    EnableResult(false);
}

void FrmResumenSueldos::Cargar() {
    // The worker is remembered before a possible refill so it can be selected again in the new
    // list.
    const int32_t elegido = CbGetData(cb_Empleados, -1);
    if (anoCambiado_ || activosCambiado_) {
        // The blocker stops the refill from firing cb_Empleados_Click, which would clear the RUT
        // and disable the result in the middle of the load.
        const QSignalBlocker bloquea(cb_Empleados);
        LlenaEmpleados(false);
        // If the remembered worker is not in the refilled list, the combo ends with no selection.
        if (CbSelData(cb_Empleados, elegido) < 0) cb_Empleados->setCurrentIndex(-1);
        anoCambiado_ = activosCambiado_ = false;
    }
    if (elegido < 1) {
        Informa({TipoAviso::Advertencia, "Falta seleccionar un empleado."});
        return;
    }
    // LoadResumenSueldos fills Grid and GridTot itself; the returned RUT replaces the box text
    // only when the worker was found.
    const ResultadoResumenSueldos r = LoadResumenSueldos(Payroll(), DbSession.Db, CbGetData(cb_Empleados, -1),
                                                         CbGetData(cb_Ano, -1), *Grid, *GridTot);
    if (r.encontrado)
        Tx_RUT->setText(QStr(r.rut));
    else
        Tx_RUT->clear();
}

void FrmResumenSueldos::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // The copy key also requires the copy button to be visible.
    if (IsCopyKey(keyCode, shift) && Bt_CopyExcel->isEnabled() && !Bt_CopyExcel->isHidden()) Bt_CopyExcel_Click();
}

std::string FrmResumenSueldos::TextoCopia() {
    const std::string titulo = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\nEmpleado: \t" +
                               Utf8(cb_Empleados->currentText()) + "\tRUT: " + Utf8(Tx_RUT->text()) +
                               "\r\nAño: \t" + Utf8(cb_Ano->currentText());
    // The totals grid's text goes after the main grid's, with no title of its own.
    return GridText(*Grid, titulo, false, 0, false, false) + GridText(*GridTot, "", false, -1, false, false);
}

void FrmResumenSueldos::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    std::string nombre = Utf8(cb_Empleados->currentText());
    // The worker's name is cut at the first '(', so "Soto Ana (12)" prints as "Soto Ana ".
    if (const size_t i = nombre.find('('); i != std::string::npos) nombre = nombre.substr(0, i);
    // The " " entry puts a blank line between the window title and the worker line.
    p.SetTitulos({Utf8(windowTitle()), " ", nombre + " - RUT: " + Utf8(Tx_RUT->text()),
                  "Año: " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos(size_t(Grid->Cols()));
    std::vector<std::string> totales(size_t(Grid->Cols()));
    for (int32_t c = 0; c < Grid->Cols(); ++c) {
        // Printed widths are the screen widths unchanged.
        anchos[size_t(c)] = Grid->ColWidth(c);
        totales[size_t(c)] = GridTot->TextMatrix(0, c);
    }
    p.SetColWi(anchos);
    p.SetTotal(totales);
    p.NTotLines = 1;
}

void FrmResumenSueldos::bt_Prt_Click() {
    // Nothing prints while the first row after the fixed rows has a blank first cell, that is
    // while the table holds no data.
    if (TrimBlanks(Grid->TextMatrix(kRsFilasFijas, 0)).empty()) return;
    if (SelPrinter(false, false) != 0) return;
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
}

}  // namespace qsr
