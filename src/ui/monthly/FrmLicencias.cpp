// The month's medical leaves (see FrmLicencias.h).
#include "ui/monthly/FrmLicencias.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/Licencias.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/TextBoxes.h"
#include "ui/MenuComandos.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

constexpr const char* kCaptionLicencias = "Licencias Médicas";

FrmEntradaMensual::Config ConfiguracionLicencias() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmLicencias";
    c.caption = kCaptionLicencias;
    c.cols = FrmLicencias::kCols;
    c.colEmpl = FrmLicencias::kColIdEmpl;
    c.colClave = FrmLicencias::kColId;
    c.colEstado = FrmLicencias::kColEstado;
    c.tabla = "Licencias";
    c.campoClave = "idLicencia";
    c.copia = FrmEntradaMensual::ModoCopia::Ninguna;
    c.conCopiaExcel = false;
    c.tituloCCosto = false;
    c.marcaRechazada = false;
    c.msgBorraSoloLectura =
        "No puede eliminar licencia, porque ya han sido utilizados para la emisión de sueldos o el período aún no ha "
        "sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar las licencias seleccionada?";
    c.queSeGraba = "las licencias";
    return c;
}

std::string SiNoLicencias(bool v) { return v ? "Si" : "No"; }

}  // namespace

// The extra "Movimientos Personal..." button is added before Inicia(), so the button is already in
// place when the frame is started.
FrmLicencias::FrmLicencias(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, ConfiguracionLicencias(), idEmpl, mes, ano) {
    Bt_ViewMovPersonal = AgregaBoton("Bt_ViewMovPersonal", "Movimientos Personal...", "Movimiento personal",
                                     [this] { Bt_ViewMovPersonal_Click(); });
    Inicia();
}

int16_t FrmLicencias::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmLicencias f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

// The seven titled columns match kColEmpleado through kColNumero in order. The columns after them,
// up to kCols (employee id, leave id, movement id and state), get no title here.
void FrmLicencias::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter, centro = kAlignCenterCenter;
    ArmaColumnas(1, {{3000, izq, "Empleado"},
                     {1050, der, "RUT"},
                     {1100, der, "Día Inicio"},
                     {1000, der, "# Días"},
                     {600, centro, "Parcial"},
                     {1000, centro, "Acc. Trabajo"},
                     {1900, izq, "Num. Licencia"}});
}

// The month's day count is cached before each search, for example 29 for a leap-year February.
// AfterEdit and ValidaGrid check the start day and the end day against it. It stays at 30 until
// the first search runs.
bool FrmLicencias::AntesDeBuscar() {
    diasMes_ = DiasDelMes(AnoMes());
    return true;
}

void FrmLicencias::LlenaEmpleados(int32_t anoMes, int32_t) {
    // The cost centre filters the rows only, not the employees offered.
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true);
}

// Each query row becomes one grid row through AgregaFila, which gets the name, the numeric RUT,
// the employee id and the leave id. The remaining cells are filled from the query. The movement id
// goes to the hidden kColIdMov, where SentenciasFila and SentenciasBorrado read it back.
void FrmLicencias::LoadGrid(bool, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(false);
    DbParams params;
    const std::string sql = SqlLicencias(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(false, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idLicencia"));
        Grid->SetTextMatrix(r, kColDiaInicio, std::to_string(q.Lng("DiaInicio")));
        // Format keeps a fractional day count, such as 2.5, as the query returned it.
        Grid->SetTextMatrix(r, kColDias, Format(q.Dbl("nDias"), ""));
        // Flags are shown as "Si"/"No". BeforeEdit toggles between these two texts, and
        // SentenciasFila reads them back through SNtoBool.
        Grid->SetTextMatrix(r, kColParcial, SiNoLicencias(q.Flag("Parcial")));
        Grid->SetTextMatrix(r, kColAccidente, SiNoLicencias(q.Flag("AccidenteTrabajo")));
        Grid->SetTextMatrix(r, kColNumero, q.Txt("NumLicencia"));
        Grid->SetTextMatrix(r, kColIdMov, std::to_string(q.Lng("IdMovPersonal")));
    }
    // n counts the rows loaded, which TerminaCarga receives.
    TerminaCarga(n);
}

// The base SetEditable is not called. Search is enabled only when the grid is not editable, and
// print is always enabled. "Aceptar" and delete follow the privilege alone, while the grid unlocks
// only when it is both editable and privileged.
void FrmLicencias::SetEditable(bool b) {
    // A closed month keeps "Aceptar" and delete: its cells refuse editing and
    // the delete refuses its marks.
    const bool priv = TienePriv(Payroll(), PrivIngRemu);
    SetFormEdit(this, priv);
    bt_Buscar->setEnabled(!b);
    bt_Prt->setEnabled(true);
    for (QComboBox* c : {cb_Ano, cb_Mes}) SetLocked(c, false);
    bt_Ok->setEnabled(priv);
    bt_Del->setEnabled(priv);
    Grid->SetLocked(!(b && priv));
}

// ---- cell rules ----

void FrmLicencias::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // The RUT cell never opens. It is filled when an employee is chosen.
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // A row takes an employee only when the row above it, if any, already has a start day. New
        // leaves are therefore entered one row at a time.
        if (row - 1 >= PrimeraFila() && TrimBlanks(Celda(row - 1, kColDiaInicio)).empty()) return;
        kind = KindEmpleado(row);
        return;
    }
    // Columns past the employee open only when ColumnaEnOrden allows it for this row.
    if (!ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColParcial:
        case kColAccidente:
            // The flag flips without opening an editor. Any text other than "Si", including an
            // empty cell, becomes "Si". The row is marked so that it is saved.
            Grid->SetTextMatrix(row, col, Celda(row, col) == "Si" ? "No" : "Si");
            MarcaFila(row);
            break;
        case kColDiaInicio:
        case kColDias:
            // The start day and the day count open a text editor capped at 5 characters. The
            // licence number is capped at 15.
            EditaTexto(kind, 5);
            break;
        case kColNumero:
            EditaTexto(kind, 15);
            break;
        default:
            break;
    }
}

bool FrmLicencias::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        case kColEmpleado:
            // Once an employee is chosen, empty flag cells become "No", so a new row always shows
            // both flags.
            EmpleadoElegido(row);
            for (int32_t c : {kColParcial, kColAccidente})
                if (TrimBlanks(Celda(row, c)).empty()) Grid->SetTextMatrix(row, c, "No");
            break;
        case kColDiaInicio: {
            const int32_t dia = CLngVb(Val(text));
            // Start days from 0 to diasMes_ pass here. A 0 passes this check but is refused later
            // by ValidaGrid, which requires at least 1.
            if (dia > diasMes_ || dia < 0) {
                cancel = 2;
                return false;
            }
            text = std::to_string(dia);
            break;
        }
        case kColDias: {
            // The count is rounded to one decimal, so "2.46" becomes 2.5. The end day is start +
            // days - 1. For example, start 28 with 5 days in a 30-day month gives 32, which is
            // refused with a notice.
            const double dias = Redondea(ValDbl(text), 1);
            if (dias < 0) {
                cancel = 2;
                return false;
            }
            const double ultimo = Num(row, kColDiaInicio) + dias - 1;
            if (ultimo > diasMes_) {
                Informa("Atención\r\nEl dìa de término (" + Format(ultimo, "") +
                        ") supera a la cantidad de días del mes.");
                cancel = 2;
                return false;
            }
            text = Format(dias, "");
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmLicencias::EditKeyPress(int16_t& key) {
    // The licence number column upper-cases the key. Every other column gets the integer key
    // filter.
    if (Grid->Col() == kColNumero) KeyUpper(key);
    else KeyEntero(key);
}

// ---- validation and save ----

bool FrmLicencias::ValidaGrid() {
    // Days are summed per employee id across the visible rows. The sum is taken before the row's
    // own checks, so it includes rows accepted through the "continue" paths below.
    std::map<int32_t, int32_t> totales;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        // Rows with no employee text, and hidden rows (height 0), are skipped and do not count
        // toward the totals.
        if (TrimBlanks(Celda(r, 0)).empty() || Grid->RowHeight(r) == 0) continue;
        const std::string fila = "Fila " + std::to_string(r);
        const auto falla = [&](const std::string& msg, int32_t c) { return Falla(fila + msg, r, c); };
        // The day count is made a whole number through CLngVb before the checks and sums below.
        const int32_t dias = CLngVb(ValDbl(Celda(r, kColDias)));
        const int32_t total = totales[Num(r, kColIdEmpl)] += dias;
        if (TrimBlanks(Celda(r, kColDiaInicio)).empty())
            return falla(": Debe ingresar el día de inicio de la licencia.", kColDiaInicio);
        if (TrimBlanks(Celda(r, kColDias)).empty())
            return falla(": Debe ingresar la cantidad de días de la licencia en el mes.", kColDias);
        const int32_t inicio = Num(r, kColDiaInicio);
        if (inicio > diasMes_ || inicio < 1) return falla(": El día de inicio no es válido", kColDiaInicio);
        const int32_t ultimo = inicio + dias - 1;
        // When a leave runs past the month, an end day above 30 only gets a notice and the row is
        // accepted. For example, in February, start 28 with 5 days gives 32. A smaller overflow,
        // such as start 27 with 3 days giving 29 in a 28-day February, asks the clerk. "Yes"
        // accepts the row. "No" selects the days cell and stops. Either way, an accepted row skips
        // the total and minimum checks below.
        if (ultimo > diasMes_) {
            const std::string msg = fila + ": La cantidad de días supera el número de días el mes.";
            if (ultimo > 30) {
                Informa(msg);
                continue;
            }
            if (MsgLog(msg +
                           "\r\nRecuerde que en Previred la información de cada movimiento debe estár en un solo "
                           "mes.\r\n¿ Desea continuar ?",
                       vbYesNo | vbExclamation) == vbYes)
                continue;
            GridSelRange(*Grid, r, kColDias);
            return false;
        }
        // The total is checked per employee. For example, rows of 20 and 15 days for one employee
        // in a 30-day month fail on the second row with 35.
        if (total > diasMes_)
            return falla(": La cantidad total de días de " + Celda(r, 0) + ", supera el número de días el mes.",
                         kColDias);
        if (dias < 1) return falla(": La cantidad de días no puede ser menor que uno.", kColDias);
    }
    return true;
}

// Only the linked movement's delete statement is added here, and only when the row holds a
// movement id above 0.
void FrmLicencias::SentenciasBorrado(const FilaMarcada& f, PlanGrabacion& plan) {
    // A deleted leave's movement goes with it.
    if (Num(f.fila, kColIdMov) > 0)
        plan.sentencias.push_back(BorraMovimiento(EmpresaActual.idEmpresa, f.idEmpl, Num(f.fila, kColIdMov)));
}

// The row's cells become a FilaLicencia. The day count keeps its decimals through ValDbl, and the
// flags turn "Si"/"No" back into booleans. Rows in state 'I' produce an insert. Any other state
// updates the stored leave keyed by f.clave. The movement id, row number and name are passed along
// with the data.
void FrmLicencias::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaLicencia l;
    l.idEmpl = f.idEmpl;
    l.anoMes = AnoMes();
    l.diaInicio = Num(r, kColDiaInicio);
    l.nDias = ValDbl(Celda(r, kColDias));
    l.parcial = SNtoBool(Celda(r, kColParcial), 2) != 0;
    l.accidente = SNtoBool(Celda(r, kColAccidente), 2) != 0;
    l.numLicencia = Celda(r, kColNumero);
    l.idMov = Num(r, kColIdMov);
    l.fila = r;
    l.nombre = f.nombre;
    plan.sentencias.push_back(f.estado == 'I' ? InsertaLicencia(EmpresaActual.idEmpresa, l)
                                              : ActualizaLicencia(EmpresaActual.idEmpresa, f.clave, l));
}

void FrmLicencias::Bt_ViewMovPersonal_Click() {
    const int32_t r = Grid->Row();
    // The button needs a current row inside the data rows that holds a positive employee id.
    // Otherwise it does nothing.
    if (r < PrimeraFila() || r >= Grid->Rows()) return;
    const int32_t idEmpl = Num(r, kColIdEmpl);
    if (idEmpl <= 0) return;
    AbreVentana("FrmMovPersonal.FEdit", this, "Movimientos de Personal", ArgsVentana{.idEmpl = idEmpl});
}

}  // namespace qsr
