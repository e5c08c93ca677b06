// The salary-detail window's grid events and buttons: editing, the copy of
// the previous month, deletion, print, the spreadsheet copy, the mass change
// and "Aceptar" (see FrmSueldos.h).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/SueldosCarga.h"
#include "monthly/SueldosColumnas.h"
#include "monthly/SueldosMasivo.h"
#include "payroll/Empleado.h"
#include "payroll/EstadoLiq.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/ClsCombo.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtGridSetup.h"
#include "print/PrtText.h"
#include "ui/monthly/FrmModMasiv.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr {

namespace {

// Months are yyyymm integers (estado_.anoMes / 100 is the year, % 100 the month), so the checks
// below compare them directly: any loaded month from 202106 on lets the three yes/no columns
// toggle.
constexpr int32_t kMesToggles = 202106;   // 1% adicional, Covid insurance, AFP with FCS
constexpr int32_t kMesRetencion = 202109; // the 3 % retention
// Up to this month the non-worked days are typed in this grid; later months send the clerk to
// another menu.
constexpr int32_t kUltimoMesDiasNoTrab = 201805;

// Short wrappers that raise a warning or an information notice through Informa.
void AdvierteSueldosEventos(const std::string& t) { Informa({TipoAviso::Advertencia, t}); }
void Informacion(const std::string& t) { Informa({TipoAviso::Informacion, t}); }

}  // namespace

// ---------------------------------------------------------------- editing

void FrmSueldos::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Starts as no editor, so each early return leaves the cell read-only; only the cases that set
    // kind open an editor.
    kind = kEditNone;
    // The RUT column, the hidden columns after kSuIdEmpl and the header rows never edit.
    if (col == kSuRut || col > kSuIdEmpl || row < kSuPrimeraFila) return;
    const GridModel& g = *Grid;
    // Employees are entered from the top down.
    if (col == kSuEmpleado && row > kSuPrimeraFila && !SuFilaConNombre(g, row - 1)) return;
    // Checked after the row-order test, so clicking an empty row below the list gives no warning
    // even in a closed month.
    if (MesBloqueado) {
        AdvierteSueldosEventos("No puede modificar sueldos, porque ya han sido utilizados para la emisión de sueldos o el período "
                 "aún no ha sido creado.");
        return;
    }
    // With no employees in the list there is nothing to pick; otherwise NoCambiarEmpl decides from
    // the row's stored sueldo id whether the employee may still be changed.
    if (col == kSuEmpleado) {
        if (cbEmpl->ListCount() == 0) {
            Informacion("Debe ingresar los empleados usando el menú 'Empleados / Lista Empleados'.");
            return;
        }
        kind = NoCambiarEmpl(g.TextMatrix(row, kSuIdSueldos));
        return;
    }
    // Every other column needs the row's employee first.
    if (!SuFilaConNombre(g, row)) {
        AdvierteSueldosEventos("Debe ingresar ordenadamente por columna los datos");
        return;
    }
    // The loaded month decides which columns apply, not the selectors, since these can change
    // after a search without reloading.
    const int32_t anoMes = estado_.anoMes;
    int32_t largo = 0;
    switch (col) {
        // The unemployment-insurance amount is typed only when the row's kSuConSegCes id is 1;
        // otherwise kind stays none.
        case kSuImpSegCes:
            if (SuId(g, row, kSuConSegCes) == 1) {
                kind = kEditText;
                largo = 12;
            }
            break;
        case kSuAdicAfp:
        case kSuSegCovid:
        // These columns toggle on click instead of opening an editor: an empty cell becomes "Si",
        // any text becomes empty, and the row is marked at once through Editado.
        case kSuAfpFcs: {
            if (anoMes < kMesToggles) {
                Informacion("Esto aplica desde junio 2021.");
                return;
            }
            const bool si = g.TextMatrix(row, col).empty();
            Grid->SetTextMatrix(row, col, si ? "Si" : "");
            Editado(row);
            // Turning the Covid insurance on with no company code in the month parameters only
            // informs; the "Si" stays.
            if (si && col == kSuSegCovid && mes_.CodCiaCovid == 0)
                Informacion("No hay una compañia de seguro asociada para este seguro, esto lo puede hacer en los "
                            "parámetros mensuales.");
            return;
        }
        case kSuRetenc3P:
            if (anoMes < kMesRetencion) {
                Informacion("Esto aplica desde septiembre 2021.");
                return;
            }
            // Flips by first letter: text starting with S after trimming and upper-casing (e.g. "
            // si") becomes "No"; anything else, empty included, becomes "Si".
            Grid->SetTextMatrix(row, col, UCase(TrimBlanks(g.TextMatrix(row, col))).rfind('S', 0) == 0 ? "No" : "Si");
            Editado(row);
            return;
        case kSuDiasNoTrab:
            if (anoMes > kUltimoMesDiasNoTrab) {
                Informacion("Debe ingresar este valor en el menú Empleados > Días no Trabajados.");
                return;
            }
            kind = kEditText;
            largo = 4;
            break;
        case kSuRebBImpto:
            // Opens only when ExtNoCotiza accepts the row's kSuNacional id; the shown value is
            // first turned into a plain number so the editor starts from raw digits.
            if (!ExtNoCotiza(SuId(g, row, kSuNacional))) return;
            Grid->SetTextMatrix(row, col, NumeroPlano(g.TextMatrix(row, col)));
            kind = kEditText;
            largo = 10;
            break;
        default:
            // EditorColSueldo chooses the editor and may set the length; the three listed columns
            // get their formatted text replaced by a plain number before editing.
            kind = EditorColSueldo(col, largo);
            if (col == kSuSueldoBase || col == kSuOtrasHrsExt || col == kSuMinAtrasos)
                Grid->SetTextMatrix(row, col, NumeroPlano(g.TextMatrix(row, col)));
            break;
    }
    // A length of zero sets no limit here.
    if (kind == kEditText && largo > 0) Grid->TextEditor()->setMaxLength(largo);
}

// Runs when the editor closes; cancel = 2 rejects the value, and every accepted case ends in
// Editado.
void FrmSueldos::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    PayrollContext& ctx = Payroll();
    GridModel& g = *Grid;
    // The list columns keep their text visible and the chosen item's id in a hidden column; dato
    // reads that id from the column's list.
    auto dato = [this, col] { return CbGetData(Grid->ColList(col), -1); };
    switch (col) {
        case kSuEmpleado: {
            // The employee comes from cbEmpl's chosen item; a non-positive id or a refusal by
            // EligeEmpleadoSueldo, which gets the loaded cost centre and month, rejects it.
            const int32_t idEmpl = CLngVb(Val(cbEmpl->ItemData(-1)));
            if (idEmpl <= 0 || !EligeEmpleadoSueldo(ctx, g, row, idEmpl, idCCostoCargado_, estado_.anoMes)) {
                cancel = 2;
                return;
            }
            break;
        }
        case kSuCCosto:
            g.SetTextMatrix(row, kSuIdCCosto, std::to_string(dato()));
            break;
        case kSuSucursal:
            g.SetTextMatrix(row, kSuIdSucursal, std::to_string(dato()));
            break;
        case kSuTipoSueldo:
            g.SetTextMatrix(row, kSuTSueldo, std::to_string(dato()));
            break;
        case kSuZona:
            g.SetTextMatrix(row, kSuIdZona, std::to_string(dato()));
            break;
        case kSuTPesado:
            g.SetTextMatrix(row, kSuPTPesado, std::to_string(dato()));
            break;
        case kSuTramo:
            // A negative list id is stored as tramo 0.
            g.SetTextMatrix(row, kSuTramoAsigFam, std::to_string(std::max(0, dato())));
            break;
        // Code and amount are checked against each other only as warnings: amount 0 with code 5
        // warns of a zero amount, amount 1000 with code 0 asks for a type; the choice is kept
        // either way.
        case kSuBonoLre: {
            const int32_t codigo = dato();
            g.SetTextMatrix(row, kSuCodBonoLre, std::to_string(codigo));
            const double bono = SuNum(g, row, kSuBono);
            if (bono == 0 && codigo > 0) AdvierteSueldosEventos("El monto del bono es cero.");
            if (bono != 0 && codigo <= 0) AdvierteSueldosEventos("Debería seleccionar un tipo de bono.");
            break;
        }
        default: {
            // Free-text columns are parsed and checked by ValorCeldaSueldo against the loaded
            // month's limits and the row's salary type.
            const int32_t tSueldo = SuId(g, row, kSuTSueldo);
            if (!ValorCeldaSueldo(col, texto, tSueldo, edicion_)) {
                cancel = 2;
                return;
            }
            break;
        }
    }
    Editado(row);
}

void FrmSueldos::Editado(int32_t row) {
    MarcaFilaSueldo(*Grid, row);
    // Editing the grid's last row appends five empty rows, so there is always room to keep
    // entering employees.
    if (row == Grid->Rows() - 1) GridAddRows(*Grid, row, 5);
    FijaSelectores(true);
    // The copy is disabled after any edit, since copying the previous month would overwrite what
    // was just typed.
    copiaFija_ = true;
    Bt_Copy->setEnabled(false);
}

// Keys in the employee column go to its list untouched; ':' is let through in the hours and
// lateness columns for h:mm input; every other key goes through KeyDecimalSigno.
void FrmSueldos::Grid_KeyPress(int16_t& key) {
    const int32_t col = Grid->Col();
    if (col == kSuEmpleado) return;
    if (key == ':' && (col == kSuHorasExt || col == kSuHorasExt100 || col == kSuMinAtrasos)) return;
    KeyDecimalSigno(key);
}

void FrmSueldos::Grid_KeyDown(int32_t code, int32_t shift) {
    // The copy shortcut gives the spreadsheet copy with its title block.
    if (IsCopyKey(code, shift)) Bt_CopyExcel_Click();
}

// The tooltip follows the column under the mouse; any other column clears it.
void FrmSueldos::Grid_MouseMove() {
    switch (GridMouseCol(*Grid)) {
        case kSuHorasExt:
        case kSuHorasExt100:
            GridToolTip(*Grid, "Permite formato decimal h,hh o h:mm");
            break;
        case kSuMinAtrasos:
            GridToolTip(*Grid, "Permite formato mmm o h:mm");
            break;
        case kSuRebBImpto:
            GridToolTip(*Grid, "Rebaja cotizaciones pagadas en país origen.");
            break;
        default:
            GridToolTip(*Grid, "");
            break;
    }
}

// ---------------------------------------------------------------- buttons

void FrmSueldos::Bt_Copy_Click() {
    PayrollContext& ctx = Payroll();
    // MuestraError shows anything thrown inside, so a failed query ends the copy with a message.
    MuestraError([&] {
        if (MesBloqueado) {
            AdvierteSueldosEventos("No puede copiar sueldos anteriores al mes actual, ya fueron utilizados en algún proceso o no se "
                     "ha creado período.");
            return;
        }
        if (!ChkCopiaRolPrivado(ctx)) return;
        if (idCCostoCargado_ >= 1) {
            AdvierteSueldosEventos("Esta acción sólo se puede realizar al seleccionar '(todos)' en C. Costos.");
            return;
        }
        // E.g. 202101 passes year 2021 and month 1 to AnoMesAnterior.
        const int32_t anterior = AnoMesAnterior(estado_.anoMes / 100, estado_.anoMes % 100);
        if (CuentaSueldosActivos(ctx, anterior) == 0) {
            AdvierteSueldosEventos("No existen datos en el mes anterior para copiar");
            return;
        }
        bool soloFaltantes = false;
        // Only when the first row has an employee is there anything to lose: Yes replaces, No
        // keeps the typed rows and adds the missing ones, Cancel stops.
        if (SuFilaConNombre(*Grid, kSuPrimeraFila)) {
            const int16_t r = MsgLog("¡ATENCIÓN!\r\nExisten datos en este período, al copiar éstos se perderán.\r\n\r\n"
                                     "¿Desea reemplazar los sueldos ya ingresados?\r\nSi elige No sólo se agregarán los "
                                     "faltantes.",
                                     vbYesNoCancel | vbQuestion | vbDefaultButton2);
            if (r == vbCancel) return;
            soloFaltantes = r == vbNo;
        }
        // The month's stored rows the copy replaces, as parsed ids.
        estado_.copiaMesAnt = true;
        // Collected before the reload replaces the grid: each row with a stored sueldo id and a
        // positive employee id.
        estado_.emplReemplazo.clear();
        for (int32_t r = kSuPrimeraFila; r < Grid->Rows(); ++r) {
            const int32_t id = SuId(*Grid, r, kSuIdEmpl);
            if (!Grid->TextMatrix(r, kSuIdSueldos).empty() && id > 0) estado_.emplReemplazo.push_back(id);
        }
        {
            // The wait cursor lasts only for the reload.
            RelojEspera reloj;
            LoadSueldos(true, soloFaltantes);
        }
        const std::string diasAdm = std::to_string(ctx.opciones.DiasAdm);
        for (int32_t r = kSuPrimeraFila; r < Grid->Rows(); ++r) {
            // A row deleted before the copy stays deleted.
            if (!SuFilaConNombre(*Grid, r) || Grid->RowHeight(r) == 0) continue;
            // Every copied visible row becomes an insert ("I") with the configured administrative
            // days as its leave days.
            Grid->SetTextMatrix(r, kSuEstado, "I");
            Grid->SetTextMatrix(r, kSuDiasLicenc, diasAdm);
        }
        // The month is fixed but not the cost centre, and the copy button keeps its state.
        FijaSelectores(false);
    });
}

void FrmSueldos::bt_Del_Click() {
    MuestraError([&] {
        const int32_t n = GridSelCount(*Grid);
        const int32_t r = Grid->Row();
        // Nothing happens unless the current row holds an employee and something is selected.
        if (r < kSuPrimeraFila || r >= Grid->Rows() || !SuFilaConNombre(*Grid, r) || n <= 0) return;
        if (MesBloqueado) {
            AdvierteSueldosEventos("No puede eliminar detalle de sueldo, porque ya han sido utilizados para la emisión de sueldos o "
                     "el período aún no ha sido creado.");
            return;
        }
        const std::string nombre = Grid->TextMatrix(r, kSuEmpleado);
        std::string pregunta;
        if (n == 1) {
            // For one row a Resumen entry for the month, employee and company adds the
            // payroll-book warning; a multi-row question always carries it.
            Consulta q("SELECT AnoMes FROM Resumen WHERE AnoMes=? and idEmpl=? AND idEmpresa=?",
                       {DbValue(estado_.anoMes), DbValue(SuId(*Grid, r, kSuIdEmpl)), DbValue(EmpresaActual.idEmpresa)});
            if (!q.Eof())
                pregunta = "Ya se generó la liquidación de \r\n" + nombre +
                           ".\r\nSi elimina el sueldo, también se eliminará del Libro de Remuneraciones.\r\n\r\n";
            pregunta += "¿Está seguro de eliminar este detalle de sueldo de\r\n" + nombre + " ?";
        } else {
            pregunta = "¿Está seguro de eliminar los " + std::to_string(n) +
                       " sueldos seleccionados?\r\nTambién se eliminarán del Libro de Remuneraciones.";
        }
        if (!Confirma(pregunta, true)) return;
        {
            RelojEspera reloj;
            // Rows are marked through the employee and sueldo id columns and the state column.
            GridDelSelRows(*Grid, kSuIdEmpl, kSuIdSueldos, kSuEstado);
        }
        FijaSelectores(false);
    });
}

void FrmSueldos::bt_Prt_Click() {
    // Nothing to print when the first row has no employee; a nonzero SelPrinter result cancels.
    if (!SuFilaConNombre(*Grid, kSuPrimeraFila)) return;
    if (SelPrinter(false, false) != 0) return;
    // The listing is wide: landscape for this print only.
    const int16_t orientAnt = PrtLandscape();
    ImprimeGrilla([this](ClsPrtFlxGrid& prt) {
        prt.Grid = Grid;
        prt.SetTitulos({Utf8(windowTitle()), FmtAnoMes(estado_.anoMes, 2)});
        // The print takes each column's current grid width.
        std::vector<int32_t> anchos(static_cast<size_t>(kSuCols));
        for (int32_t c = 0; c < kSuCols; ++c) anchos[static_cast<size_t>(c)] = Grid->ColWidth(c);
        prt.SetColWi(anchos);
        // One empty total per column and no total lines leave the listing without totals; the
        // first column repeats as fixed.
        prt.SetTotal(std::vector<std::string>(static_cast<size_t>(kSuCols)));
        prt.NTotLines = 0;
        prt.FixedCols = 1;
    });
    if (orientAnt == 1) PrtPortrait();
}

void FrmSueldos::Bt_CopyExcel_Click() {
    // Also reached from the copy key, so the button's state governs both paths.
    if (!Bt_CopyExcel->isEnabled()) return;
    // The title carries the cost centre as searched, not as now selected, matching the rows shown.
    const std::string titulo = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\nMes: \t" +
                               FmtAnoMes(estado_.anoMes, 2) + "\r\nC. Costo: \t" + ccostoCargado_;
    GridToClip(*Grid, titulo, false, false);
}

void FrmSueldos::Bt_ModMasiv_Click() {
    if (MesBloqueado) {
        AdvierteSueldosEventos("No puede modificar sueldos anteriores al mes actual, ya fueron utilizados en algún proceso o no se "
                 "ha creado período.");
        return;
    }
    int16_t campo = 0;
    int16_t tipo = 0;
    double valor = 0;
    // Only result 1 goes on; the dialog returns the field, the change type and the value.
    if (FrmModMasiv::ModMasiv(this, estado_.anoMes, campo, tipo, valor) != 1) return;
    FijaSelectores(true);
    copiaFija_ = true;
    Bt_Copy->setEnabled(false);
    // A cost-centre mass change touches no rows now: it sets a flag the save reads to spread each
    // worker's centre to earlier months.
    if (campo == kMasivoCCostos) {
        estado_.cCostoMesesAnt = true;
        Informacion("El Centro de Costo de cada trabajador será asignado a los meses anteriores cuando se presione "
                    "Aceptar.");
        return;
    }
    // Any other field is applied to the grid; AvisoOmitidasMasivo gives an empty text when no row
    // was skipped.
    const ResultadoMasivo r = ModMasivaSueldos(*Grid, campo, tipo, valor);
    const std::string aviso = AvisoOmitidasMasivo(r, tipo);
    if (!aviso.empty()) Informacion(aviso);
}

bool FrmSueldos::SaveSueldos() {
    // A cell still in edit is committed first so its value is saved.
    if (Grid->IsEditing()) Grid->CommitEdit();
    ResultadoGrabaSueldos r;
    // An error is shown as it comes: nothing was written, the checks read
    // before the transaction began.
    bool leido = false;
    MuestraError([&] {
        RelojEspera reloj;
        r = qsr::GrabaSueldos(Payroll(), *Grid, estado_);
        leido = true;
    });
    // leido stays false when GrabaSueldos throws; MuestraError has already shown the error.
    if (!leido) return false;
    // The row GrabaSueldos reports is selected, so the clerk lands on it.
    if (r.fila >= kSuPrimeraFila) GridGoRow(*Grid, r.fila, true);
    if (!r.ok) {
        // A row changed by someone else gets a notice that can reload through CargaGuardados;
        // other failures show their text, if any.
        if (r.filaCambiada)
            InformaFilaCambiada(r.error, [this] { CargaGuardados(); });
        else if (!r.error.empty())
            AdvierteSueldosEventos(r.error);
        return false;
    }
    // After saving: a warning for payslips removed, then the family-allowance brackets change is
    // announced to other windows.
    const std::string aviso = AvisoLiqBorradas(r, estado_.anoMes);
    if (!aviso.empty()) AdvierteSueldosEventos(aviso);
    AnunciaCambio(Cambio::TramosAsigFam);
    return true;
}

bool FrmSueldos::HayCambiosSinGrabar() {
    // Changes count as unsaved only in an open month with Aceptar enabled and some row carrying a
    // state mark.
    return !MesBloqueado && bt_Ok->isEnabled() && HayFilasMarcadas(*Grid, kSuEstado);
}

void FrmSueldos::bt_Ok_Click() {
    // The window closes only after a successful save.
    if (SaveSueldos()) accept();
}

}  // namespace qsr
