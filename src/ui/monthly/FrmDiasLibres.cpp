// The month's days not worked (see FrmDiasLibres.h).
#include "ui/monthly/FrmDiasLibres.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/CuentaVacaciones.h"
#include "monthly/DiasLibres.h"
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

// Print mode passed to FrmPrtDoc when the vacation certificate is opened.
constexpr const char* kCaptionDiasLibres = "Días no trabajados";
constexpr int16_t kDocVacaciones = 3;

// There is no copy mode, so LoadGrid always loads the current month. Days, working days and hours
// are the figure columns.
FrmEntradaMensual::Config ConfiguracionDiasLibres() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmDiasLibres";
    c.caption = kCaptionDiasLibres;
    c.cols = FrmDiasLibres::kCols;
    c.colEmpl = FrmDiasLibres::kColIdEmpl;
    c.colClave = FrmDiasLibres::kColId;
    c.colEstado = FrmDiasLibres::kColEstado;
    c.tabla = "DiasLibres";
    c.campoClave = "idDia";
    c.copia = FrmEntradaMensual::ModoCopia::Ninguna;
    c.tituloCCosto = false;
    c.marcaRechazada = false;
    // The rows of a closed month were paid as they stand.
    c.msgBorraSoloLectura =
        "No puede eliminar días no trabajados, porque ya han sido utilizados para la emisión de sueldos o el período "
        "aún no ha sido creado.";
    c.msgBorraPregunta = "¿ Está seguro de eliminar los días libres seleccionados ?";
    c.queSeGraba = "los días no trabajados";
    c.colsCifra = {FrmDiasLibres::kColDias, FrmDiasLibres::kColHabiles, FrmDiasLibres::kColHoras};
    return c;
}

// A number of days or hours as the grid shows it.
std::string Numero(double v) { return Format(v, ""); }

}  // namespace

// The certificate button is wired to bt_CertVacaciones_Click, the three notes go under the grid,
// and Inicia() runs last.
FrmDiasLibres::FrmDiasLibres(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, ConfiguracionDiasLibres(), idEmpl, mes, ano) {
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar a Excel"));
    bt_CertVacaciones = AgregaBoton("bt_CertVacaciones", "Certificado Vacaciones", "Certificado de Vacaciones",
                                    [this] { bt_CertVacaciones_Click(); });
    for (const char* nota : {"El cálculo de días hábiles considera sólo de lunes a viernes y descuenta los festivos "
                             "defindos en el sistema.",
                             "Los días hábiles se descuentan de las vacaciones pendientes.",
                             "Estos días afectan el cálculo de la semana corrida si tiene bonos para este concepto."})
        AgregaBajoGrilla(new QLabel(QString::fromUtf8(nota), this));
    Inicia();
}

int16_t FrmDiasLibres::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmDiasLibres f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

double FrmDiasLibres::Dbl(int32_t row, int32_t col) const { return ValDbl(Celda(row, col)); }

void FrmDiasLibres::InitGrid() {
    const int16_t der = kAlignRightCenter;
    // Header row 1, with Empleado 0, Rut 1, Día inicio 2, # Días 3, Hábiles 4, Horas 5, Tipo 6, a
    // zero-width hidden column 7 and Año Vac. 8.
    ArmaColumnas(1, {{3100, kAlignLeftCenter, "Empleado"},
                     {1050, der, "Rut"},
                     {800, der, "Día inicio"},
                     {700, der, "# Días"},
                     {700, der, "Hábiles"},
                     {600, der, "Horas"},
                     {1700, kAlignGeneral, "Tipo"},
                     {0, der, ""},
                     {900, der, "Año Vac."}});
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    // Codes 0 to 6 that have a name are listed, and none is preselected; ValidaGrid rejects any
    // code below 1.
    for (int32_t t = 0; t <= 6; ++t)
        if (!NombreTipoDiasLibres(t).empty()) CbAddItem(tipo, NombreTipoDiasLibres(t), t, false);
}

bool FrmDiasLibres::AntesDeBuscar() {
    // The month's length is fixed before each search. AfterEdit and ValidaGrid bound days and
    // start days by it.
    diasMes_ = DiasDelMes(AnoMes());
    return true;
}

void FrmDiasLibres::LlenaEmpleados(int32_t anoMes, int32_t) {
    // Only the month is passed on; the cost-centre argument is ignored.
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true);
}

// The copy flag is ignored: both the filter and each row are always loaded as non-copies.
void FrmDiasLibres::LoadGrid(bool, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(false);
    DbParams params;
    const std::string sql = SqlDiasLibres(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(false, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idDia"));
        Grid->SetTextMatrix(r, kColDiaInicio, std::to_string(q.Lng("DiaInicio")));
        Grid->SetTextMatrix(r, kColDias, Numero(q.Dbl("nDias")));
        Grid->SetTextMatrix(r, kColHabiles, Numero(q.Dbl("nHabiles")));
        // nHabiles is written twice, as the shown value and as the fixed copy. A nonzero fixed
        // copy stops AfterEdit from recomputing working days when the start day or day count
        // changes.
        Grid->SetTextMatrix(r, kColHabilesFijos, Numero(q.Dbl("nHabiles")));
        Grid->SetTextMatrix(r, kColHoras, Numero(Redondea(q.Dbl("nHoras"), 1)));
        const int32_t tipo = q.Lng("Tipo");
        Grid->SetTextMatrix(r, kColTipo, NombreTipoDiasLibres(tipo));
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
        // Periods of other kinds are stored with year 0.
        if (q.Lng("Ano") > 0) Grid->SetTextMatrix(r, kColAnoVac, std::to_string(q.Lng("Ano")));
        // The movement id is what SentenciasBorrado and SentenciasFila use, and the hire date
        // feeds the warning in AfterEdit.
        Grid->SetTextMatrix(r, kColIdMov, std::to_string(q.Lng("IdMovPersonal")));
        Grid->SetTextMatrix(r, kColIdInicio, std::to_string(q.Lng("IdInicio")));
        Grid->SetTextMatrix(r, kColFIngreso, std::to_string(q.Lng("FIngreso")));
    }
    TerminaCarga(n);
}

// ---- states ----

void FrmDiasLibres::SetLoaded(bool b) {
    // While nothing is loaded the grid is locked and only the search button is active.
    Grid->SetLocked(!b);
    bt_Buscar->setEnabled(!b);
    Bt_CopyExcel->setEnabled(b);
    SetEditable(b);
}

void FrmDiasLibres::SetEditable(bool b) {
    // A closed month keeps "Aceptar", delete and the certificate: its cells
    // refuse editing and the delete refuses its marks.
    const bool priv = TienePriv(Payroll(), PrivIngRemu);
    SetFormEdit(this, priv);
    bt_Buscar->setEnabled(!b);
    bt_Prt->setEnabled(b);
    for (QComboBox* c : {cb_Ano, cb_Mes}) SetLocked(c, false);
    // Without the PrivIngRemu privilege, Aceptar, delete and the certificate stay disabled and the
    // grid stays locked even when loaded; year and month are unlocked either way.
    for (QPushButton* p : {bt_Ok, bt_Del, bt_CertVacaciones}) p->setEnabled(priv && b);
    Grid->SetLocked(!(b && priv));
}

// ---- cell rules ----

void FrmDiasLibres::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // The employee cell of a new row opens only on the first row or when the row above has a
        // start day.
        if (row - 1 >= PrimeraFila() && TrimBlanks(Celda(row - 1, kColDiaInicio)).empty()) return;
        kind = KindEmpleado(row);
        return;
    }
    // "Año Vac." follows the hidden kind code.
    if (col != kColTipo && !ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColDiaInicio:
            EditaTexto(kind, 2);
            break;
        case kColDias:
        case kColHabiles:
        case kColHoras:
            EditaTexto(kind, 4);
            break;
        case kColTipo:
            kind = kEditList;
            break;
        case kColAnoVac:
            // The vacation year opens only for vacation rows; on other rows kind stays as received
            // and the cell does not open.
            if (Num(row, kColCodTipo) == kTipoVacaciones) {
                EditaTexto(kind, 4);
            }
            break;
        default:
            break;
    }
}

bool FrmDiasLibres::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    const int32_t m = AnoMes();
    // The lambda reads the row's stored start day from the grid. That is why an edited start day
    // is written into its cell before working days are recomputed.
    const auto habiles = [&](double dias, bool conFraccion) {
        return HabilesPeriodo(m, Num(row, kColDiaInicio), dias, conFraccion);
    };
    switch (col) {
        case kColEmpleado: {
            const int32_t id = CbGetData(Grid->ColList(0), -1);
            // The hire date is looked up again only for a new or changed employee. If no employee
            // is found the cell is left empty, which turns off the start-date warning.
            if (id != Num(row, kColIdEmpl) || TrimBlanks(Celda(row, kColIdEmpl)).empty()) {
                Consulta q("SELECT FIngreso FROM Empleados WHERE idEmpresa=? And idEmpl=?",
                           {DbValue(EmpresaActual.idEmpresa), DbValue(id)});
                Grid->SetTextMatrix(row, kColFIngreso, q.Eof() ? std::string() : std::to_string(q.Lng("FIngreso")));
            }
            EmpleadoElegido(row);
            break;
        }
        case kColDiaInicio:
        case kColAnoVac:
            // The start day and the vacation year are kept as whole numbers.
            text = std::to_string(CLngVb(Val(text)));
            if (col == kColDiaInicio) {
                Grid->SetTextMatrix(row, kColDiaInicio, text);
                if (Dbl(row, kColHabilesFijos) == 0)
                    Grid->SetTextMatrix(row, kColHabiles, Numero(habiles(Dbl(row, kColDias), false)));
                const int32_t ingreso = Num(row, kColFIngreso);
                // PrimerDia(m) plus the start day minus one is the period's first date; start day
                // 1 gives the first of the month. A date before the hire date only warns.
                if (!TrimBlanks(Celda(row, kColFIngreso)).empty() && PrimerDia(m) + Num(row, kColDiaInicio) - 1 < ingreso)
                    Informa("Atención\r\nLa fecha de inicio del período es anterior a la fecha de ingreso.");
            }
            break;
        case kColDias:
        case kColHabiles: {
            const bool vacio = TrimBlanks(text).empty();
            double v = Redondea(ValDbl(text), 1);
            // A value over the month's length warns but is kept; only values outside 0 to 31 are
            // refused. With a 30-day month, 30.5 warns and stays.
            if (v < 0 || v > diasMes_)
                Informa("Atención\r\nLa cantidad de días no corresponde a la cantidad de días del mes.");
            if (v < 0 || v > 31) {
                cancel = 2;
                return false;
            }
            if (col == kColDias) {
                // Editing days recomputes working days, fractions included, unless a fixed value
                // was entered.
                if (Dbl(row, kColHabilesFijos) == 0) Grid->SetTextMatrix(row, kColHabiles, Numero(habiles(v, true)));
            } else {
                // A blank entry takes the computed value without fractions. Whatever results
                // becomes the fixed copy, so later edits of days or start day no longer overwrite
                // it.
                if (vacio) v = habiles(Dbl(row, kColDias), false);
                Grid->SetTextMatrix(row, kColHabilesFijos, Numero(v));
                // The note about working days is shown only once per form.
                if (!notaHabiles_) {
                    notaHabiles_ = true;
                    qsr::Informa({TipoAviso::Informacion, "Los días hábiles sólo se usan en el cálculo de vacaciones."});
                }
            }
            text = Numero(v);
            break;
        }
        case kColHoras: {
            const double v = Redondea(ValDbl(text), 1);
            if (v < 0 || v > 24) {
                Informa("Atención\r\nLa cantidad de horas no puede ser más de 24.");
                cancel = 2;
                return false;
            }
            text = Numero(v);
            break;
        }
        case kColTipo: {
            // A missing list code becomes 0, which ValidaGrid rejects. Any kind other than
            // vacations clears the vacation year.
            const int32_t tipo = std::max(0, CbGetData(Grid->ColList(kColTipo), 0));
            Grid->SetTextMatrix(row, kColCodTipo, std::to_string(tipo));
            if (tipo != kTipoVacaciones) Grid->SetTextMatrix(row, kColAnoVac, "");
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmDiasLibres::EditKeyPress(int16_t& key) {
    const int32_t c = Grid->Col();
    // Days, working days and hours accept decimals and a sign; the other cells accept integers
    // only.
    if (c == kColDias || c == kColHabiles || c == kColHoras) KeyDecimalSigno(key);
    else KeyEntero(key);
}

// ---- validation and save ----

bool FrmDiasLibres::ValidaGrid() {
    // Days are summed per employee before the state check, so rows in state 'D' also count toward
    // each total.
    std::map<int32_t, double> totales;
    // The database date is used when set, and today otherwise; it is the reference for the
    // ten-year check on vacation years.
    const int32_t anoHoy = YearVb(Payroll().FechaDb > 0 ? Payroll().FechaDb : Today());
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (TrimBlanks(Celda(r, 0)).empty() || Grid->RowHeight(r) == 0) continue;
        const std::string fila = "Fila " + std::to_string(r);
        const auto falla = [&](const std::string& msg, int32_t c) { return Falla(fila + msg, r, c); };
        const double dias = Dbl(r, kColDias);
        const double total = totales[Num(r, kColIdEmpl)] += dias;
        if (Celda(r, kColEstado) == "D") continue;
        const int32_t inicio = Num(r, kColDiaInicio);
        if (inicio == 0) return falla(": Debe ingresar el día de inicio de los días.", kColEmpleado);
        if (dias == 0 && Dbl(r, kColHoras) == 0) return falla(": Debe ingresar la cantidad de días en el mes.", kColDias);
        if (inicio < 1 || inicio > diasMes_) return falla(": El día de inicio no es válido", kColDiaInicio);
        // With a 30-day month and start day 25, at most 6 days fit.
        if (dias > diasMes_ - inicio + 1)
            return falla(": La cantidad de días supera el número de días el mes.", kColDias);
        // Answering No selects the days cell and stops. Yes goes on, and for that row the
        // negative-days and working-days checks are skipped.
        if (total > diasMes_) {
            if (MsgLog(fila + ": La cantidad total de días de " + Celda(r, 0) + ", supera el número de días el mes." +
                           "\r\n¿ Desea continuar ?",
                       vbYesNo | vbExclamation | vbDefaultButton2) != vbYes) {
                GridSelRange(*Grid, r, kColDias);
                return false;
            }
        } else {
            if (dias < 0) return falla(": La cantidad de días no puede ser cero o inferior.", kColDias);
            if (dias < Dbl(r, kColHabiles))
                return falla(": La cantidad de días no puede ser menor que los días hábiles.", kColDias);
        }
        const int32_t tipo = Num(r, kColCodTipo);
        if (tipo < 1) return falla(": Debe seleccionar un Tipo", kColTipo);
        if (tipo == kTipoVacaciones) {
            const int32_t ano = Num(r, kColAnoVac);
            // Only a year more than ten years from the reference year fails; a missing year just
            // gets a notice.
            if (ano > 0 && std::abs(ano - anoHoy) > 10)
                return falla(": El año de vacaciones asociado es inválido.", kColAnoVac);
            if (ano <= 0)
                Informa(fila + ": Falta ingresar el año al que deberían ser inputadas estas vacaciones.");
        }
    }
    return true;
}

// The log of deletions is cleared before a new plan gathers them.
void FrmDiasLibres::PreparaPlan(PlanGrabacion&) { logBorrados_.clear(); }

// The log lines wait in logBorrados_ until DespuesDeGrabar writes them after saving.
void FrmDiasLibres::SentenciasBorrado(const FilaMarcada& f, PlanGrabacion& plan) {
    logBorrados_.push_back("Elimina " + Celda(f.fila, kColTipo) + ": " + f.nombre + ", días " +
                           Celda(f.fila, kColDias) + "/" + Celda(f.fila, kColHabiles));
    // A deleted period's movement goes with it.
    if (Num(f.fila, kColIdMov) > 0)
        plan.sentencias.push_back(BorraMovimiento(EmpresaActual.idEmpresa, f.idEmpl, Num(f.fila, kColIdMov)));
}

// State 'I' inserts and any other state updates by the row's key. The row number and name go with
// the data.
void FrmDiasLibres::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaDiasLibres d;
    d.idEmpl = f.idEmpl;
    d.anoMes = AnoMes();
    d.diaInicio = Num(r, kColDiaInicio);
    d.nDias = Dbl(r, kColDias);
    d.nHabiles = Dbl(r, kColHabiles);
    d.nHoras = Dbl(r, kColHoras);
    d.tipo = Num(r, kColCodTipo);
    d.ano = Num(r, kColAnoVac);
    d.idMov = Num(r, kColIdMov);
    d.fila = r;
    d.nombre = f.nombre;
    // Every period, vacations too, changes the month's days and its weekly
    // rest count: the stored payslip is made stale.
    plan.sentencias.push_back(f.estado == 'I' ? InsertaDiasLibres(EmpresaActual.idEmpresa, d)
                                              : ActualizaDiasLibres(EmpresaActual.idEmpresa, f.clave, d));
}

void FrmDiasLibres::DespuesDeGrabar() {
    for (const std::string& l : logBorrados_) WriteLog(l);
    logBorrados_.clear();
}

// The employee and start day are read before saving because the reload replaces every row. The
// same period is then found again by them. The result is false if saving fails or no reloaded row
// matches.
bool FrmDiasLibres::GrabaYRecarga(int32_t& row) {
    const int32_t idEmpl = Num(row, kColIdEmpl);
    const int32_t inicio = Num(row, kColDiaInicio);
    if (!SaveGrid()) return false;
    DespuesDeGrabar();
    // The month and year combos are enabled again after a successful save.
    for (QComboBox* c : {cb_Ano, cb_Mes}) c->setEnabled(true);
    // The rows as stored now, with their ids and movements; the same period
    // stays current.
    LoadGrid(false, PrimeraFila());
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Num(r, kColIdEmpl) == idEmpl && Num(r, kColDiaInicio) == inicio) {
            row = r;
            Grid->SetRow(r);
            return true;
        }
    }
    return false;
}

// ---- vacation certificate ----

void FrmDiasLibres::bt_CertVacaciones_Click() {
    // A certificate needs a row in range that has an employee and is of the vacation kind.
    int32_t r = Grid->Row();
    if (r < PrimeraFila() || r >= Grid->Rows()) return;
    if (Num(r, kColIdEmpl) <= 0) {
        Informa("Debe seleccionar un registro con datos.");
        return;
    }
    if (Num(r, kColCodTipo) != kTipoVacaciones) {
        Informa("Para emitir el certificado de vacaciones debe seleccionar un registro de este tipo.");
        return;
    }
    const int32_t m = AnoMes();
    PeriodoVacaciones p;
    p.idEmpl = Num(r, kColIdEmpl);
    p.anoMes = m;
    p.diaInicio = Num(r, kColDiaInicio);
    p.nDias = Dbl(r, kColDias);
    // The day after the period is compared with the last day of the company's month, or of the
    // form's month when the company has none. If they differ, the user picks the balance date, and
    // Cancel stops here.
    const int32_t despues = DiaSiguientePeriodo(Payroll(), p);
    int32_t primero = 0, fechaSaldo = 0;
    RangoMes(PrimerDia(EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes : m), primero, fechaSaldo);
    if (despues != fechaSaldo) {
        const int16_t resp =
            MsgLog("Para el saldo posterior, ¿desea considerar los días devengados de vacaciones hasta el día " +
                       FmtFechaTexto(despues, 0) + " ?\r\nSi elige NO, se consideran los días devengados hasta el día " +
                       FmtFechaTexto(fechaSaldo, 0) + ".",
                   vbYesNoCancel | vbQuestion);
        if (resp == vbCancel) return;
        if (resp == vbYes) fechaSaldo = despues;
    }
    // A disabled month combo is taken as pending edits. The grid is then validated and saved, and
    // r moves to the reloaded row of the same period.
    if (!cb_Mes->isEnabled()) {
        if (!Confirma("Antes de generar el certificado de vacaciones, es necesario grabar los datos.\r\n\r\n"
                      "¿Desea continuar?",
                      true))
            return;
        // A certificate is never issued from rows that are not stored.
        if (!ValidaGrid() || !GrabaYRecarga(r)) return;
    }
    // Read again because r may now point to a reloaded row.
    p.idEmpl = Num(r, kColIdEmpl);
    p.diaInicio = Num(r, kColDiaInicio);
    p.nDias = Dbl(r, kColDias);
    p.nHabiles = Dbl(r, kColHabiles);
    p.anoVac = Celda(r, kColAnoVac);
    const CuentaVac cuenta = CuentaVacaciones(Payroll(), p.idEmpl, fechaSaldo);
    // A settled employee changes nothing here beyond the notice with the termination date.
    if (cuenta.finiquitado)
        qsr::Informa({TipoAviso::Informacion, "Dado que está finiquitado, el cálculo se hace hasta el día " +
                                                  FmtFechaTexto(cuenta.FTermino, 0)});
    // conservaCamposDoc keeps the fields set just before, so the print window uses them as they
    // are.
    SetCamposVacaciones(CalculaCertVacaciones(Payroll(), p, fechaSaldo), p.anoVac);
    ArgsVentana a;
    a.idEmpl = p.idEmpl;
    a.anoMes = m;
    a.modo = kDocVacaciones;
    a.conservaCamposDoc = true;  // its own fields are set
    a.texto = Celda(r, kColEmpleado);
    AbreVentana("FrmPrtDoc.FEdit", this, "Certificado de Vacaciones", a);
}

}  // namespace qsr
