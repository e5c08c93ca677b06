// Personnel movements (see FrmMovPersonal.h); the file import is in
// FrmMovPersonalImport.cpp.
#include "ui/monthly/FrmMovPersonal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/MovPersonalMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/MenuComandos.h"
#include "ui/TextBoxes.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/monthly/AvisosVentana.h"

namespace qsr {

namespace {

constexpr int32_t kSinFecha = 1000;

// The movements are kept in table MovPersonal keyed by idMovPersonal. There is no copy from the
// previous month and no Excel copy. The plan UF column is listed in colsCifra.
FrmEntradaMensual::Config ConfiguracionMovPersonal() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmMovPersonal";
    c.caption = "Movimiento de Personal (Previred)";
    c.cols = kMpCols;
    c.colEmpl = kMpIdEmpl;
    c.colClave = kMpId;
    c.colEstado = kMpEstado;
    c.tabla = "MovPersonal";
    c.campoClave = "idMovPersonal";
    c.copia = FrmEntradaMensual::ModoCopia::Ninguna;
    c.conCopiaExcel = false;
    c.tituloCCosto = false;
    // A closed month keeps its movements: the delete is refused there as well.
    c.msgBorraSoloLectura = "No puede eliminar movimientos de personal, porque el mes está cerrado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los movimiento de personal seleccionados?";
    c.queSeGraba = "los movimientos de personal";
    c.colsCifra = {kMpPlanUF};
    return c;
}

// selMes is a day number. A value of zero or below gives month 0 and year 0 to the frame.
int32_t MesDeDia(int32_t dia) { return dia > 0 ? MonthVb(dia) : 0; }
int32_t AnoDeDia(int32_t dia) { return dia > 0 ? YearVb(dia) : 0; }

}  // namespace

FrmMovPersonal::FrmMovPersonal(QWidget* parent, int32_t idEmpl, int32_t selMes, bool bRegMsg)
    : FrmEntradaMensual(parent, ConfiguracionMovPersonal(), idEmpl, MesDeDia(selMes), AnoDeDia(selMes)), bRegMsg_(bRegMsg) {
    bt_Causal = new QPushButton(QStringLiteral("Ingreso Causal de Término..."), this);
    bt_Causal->setObjectName(QStringLiteral("bt_Causal"));
    bt_Imp21227 = new QPushButton(QStringLiteral("Importar L.21227"), this);
    bt_Imp21227->setObjectName(QStringLiteral("bt_Imp21227"));
    bt_Imp21227->setToolTip(QStringLiteral("Importa movimientos para la Ley 21227"));
    for (QPushButton* b : {bt_Causal, bt_Imp21227}) {
        b->setAutoDefault(false);
        AgregaBoton(b);
    }
    tx_Nota = new QPlainTextEdit(this);
    tx_Nota->setObjectName(QStringLiteral("tx_Info"));
    // The note box's height is three text lines plus 12 pixels.
    tx_Nota->setFixedHeight(tx_Nota->fontMetrics().lineSpacing() * 3 + 12);
    AgregaBajoGrilla(tx_Nota);
    resize(1200, 600);
    // Exceptions from the button actions are reported to the clerk instead of escaping the Qt
    // slot.
    connect(bt_Causal, &QPushButton::clicked, this, [this] {
        try {
            bt_Causal_Click();
        } catch (const std::exception& e) {
            InformaError(e.what());
        }
    });
    connect(bt_Imp21227, &QPushButton::clicked, this, [this] {
        try {
            bt_Imp21227_Click();
        } catch (const std::exception& e) {
            InformaError(e.what());
        }
    });
    Inicia();
}

int16_t FrmMovPersonal::FEdit(QWidget* parent, int32_t idEmpl, int32_t selMes, bool bRegMsg) {
    FrmMovPersonal f(parent, idEmpl, selMes, bRegMsg);
    f.exec();
    return f.Resultado();
}

// The notice is shown after the base show, so the window is already on screen behind it. The flag
// is cleared first, so that a later show does not repeat the notice.
void FrmMovPersonal::showEvent(QShowEvent* event) {
    FrmEntradaMensual::showEvent(event);
    if (!bRegMsg_) return;
    bRegMsg_ = false;
    qsr::Informa({TipoAviso::Informacion,
                  "No se puede determinar el tipo de movimiento que necesita agregar.\r\nPor favor, agregue el "
                  "movimiento que corresponda."});
}

// Whether a row is a law 21227 row is read from the hidden code column together with the frame's
// month.
bool FrmMovPersonal::EsFilaLey(int32_t row) const { return EsFilaLey21227(Num(row, kMpCodigo), AnoMes()); }

std::string FrmMovPersonal::FechaTexto(int32_t dia) const {
    // A day of 0 or less shows an empty cell. The escaped slashes keep "/" as a literal separator
    // in the pattern.
    return dia > 0 ? FormatDate(dia, "dd\\/mm\\/yyyy") : std::string();
}

void FrmMovPersonal::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter;
    // This grid has two header rows. For example, the AFC column's headers are "Pagado" over "por
    // AFC".
    ArmaColumnas(2, {{3300, izq, "", "Empleado"},
                     {1050, der, "", "RUT"},
                     {3400, izq, "", "Tipo Movimiento"},
                     {1000, der, "", "Desde"},
                     {1000, der, "", "Hasta"},
                     {1000, der, "Ley. 21.227", "% Red. Jorn."},
                     {1100, der, "Ley. 21.227", "Imponible"},
                     {1000, der, "Pagado", "por AFC"},
                     {900, der, "% Imponible", "a usar"},
                     {900, der, "Tope Plan", "UF a pagar"}});
    QComboBox* tipos = Grid->ColList(kMpTipo);
    tipos->clear();
    bool primero = true;
    // The type list is rebuilt from CodigosMovElegibles. Only the first code added is passed true.
    for (int16_t c : CodigosMovElegibles()) {
        CbAddItem(tipos, TextoMovimiento(c), c, primero);
        primero = false;
    }
    std::string nota =
        "Si en la columna $AFC$ se ingresa un valor menor que 100, se asume que es el porcentaje del promedio de los "
        "últimos 3 meses que se debe usar. Una vez calculado se almacena en la misma columna.Esta es una estimación, "
        "sería preferible ingresar el dato de la AFC. Las licencias durante la Suspensión deben moverse al inicio de "
        "la Suspensión y el inicio de la Suspensión se debe mover justo después de estas licencias.";
    // "$AFC$" is replaced with the AFC column's two header texts, which must already exist. That
    // is why ArmaColumnas runs first.
    nota = StrReplace(nota, "$AFC$", Celda(0, kMpPagoAFC) + " " + Celda(1, kMpPagoAFC), 0);
    tx_Nota->setPlainText(QStr(nota + "\r\n"));
}

bool FrmMovPersonal::AntesDeBuscar() {
    // The 21227 taxable cap is cached per month before each search. AfterEdit passes it to
    // EditaCeldaLey21227.
    tope_ = TopeImponibleLey21227(AnoMes());
    return true;
}

void FrmMovPersonal::LlenaEmpleados(int32_t anoMes, int32_t) {
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true);
}

// The base rules apply first. The cause and import buttons then also need an editable grid, a
// month that is not read-only, and the privilege. The note box is always locked.
void FrmMovPersonal::SetEditable(bool b) {
    FrmEntradaMensual::SetEditable(b);
    const bool puede = b && !SoloLectura() && TienePriv(Payroll(), PrivIngRemu);
    bt_Causal->setEnabled(puede);
    bt_Imp21227->setEnabled(puede);
    TxtLock(tx_Nota, true);
}

void FrmMovPersonal::LoadGrid(bool, int32_t filaInicio) {
    const int32_t m = AnoMes();
    const FiltroMensual f = FiltroCarga(false);
    DbParams params;
    const std::string sql = SqlMovPersonal(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r =
            AgregaFila(false, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idMovPersonal"));
        const int32_t tipo = q.Lng("TipoMov"), desde = q.Lng("Desde"), hasta = q.Lng("Hasta");
        Grid->SetTextMatrix(r, kMpTipo, TextoMovimiento(tipo));
        Grid->SetTextMatrix(r, kMpDesde, FechaTexto(desde));
        Grid->SetTextMatrix(r, kMpHasta, FechaTexto(hasta));
        // Besides the shown dates, the raw day numbers, the type code and Nacional go to hidden
        // columns. Editing, validation and save read from those hidden columns.
        Grid->SetTextMatrix(r, kMpDiaDesde, std::to_string(desde));
        Grid->SetTextMatrix(r, kMpDiaHasta, std::to_string(hasta));
        Grid->SetTextMatrix(r, kMpCodigo, std::to_string(tipo));
        Grid->SetTextMatrix(r, kMpNacional, std::to_string(q.Lng("Nacional")));
        // The 21227 columns are filled only for rows that count as law rows for this month. Other
        // rows leave them empty.
        if (EsFilaLey21227(tipo, m)) {
            ValoresLey21227 v;
            v.Reduc21227 = q.Dbl("Reduc21227");
            v.ImponPactado = q.Lng("ImponPactado");
            v.PRenta21227 = q.Dbl("PRenta21227");
            v.PlanUF21227 = q.Dbl("PlanUF21227");
            v.PagoAFC21227 = q.Lng("PagoAFC21227");
            const CeldasLey21227 c = FmtLey21227(tipo, v);
            Grid->SetTextMatrix(r, kMpReduc, c.reduc);
            Grid->SetTextMatrix(r, kMpImponible, c.imponible);
            Grid->SetTextMatrix(r, kMpPagoAFC, c.pagoAFC);
            Grid->SetTextMatrix(r, kMpPRenta, c.pRenta);
            Grid->SetTextMatrix(r, kMpPlanUF, c.planUF);
        }
    }
    TerminaCarga(n);
}

// ---- cell rules ----

int32_t FrmMovPersonal::DiaPropuesto(int32_t col) const {
    // Today is proposed when it falls in the frame's month. Otherwise "Desde" gets the month's
    // first day and "Hasta" its last. For example, month 202403 viewed in May gives 1 March and 31
    // March. The month value packs the year as m / 100 and the month as m % 100.
    const int32_t m = AnoMes();
    const int32_t hoy = static_cast<int32_t>(Today());
    if (AnoMesDe(hoy) == m) return hoy;
    int32_t primero = 0, ultimo = 0;
    RangoMes(FechaYMD(m / 100, m % 100, 1), primero, ultimo);
    return col == kMpDesde ? primero : ultimo;
}

void FrmMovPersonal::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kMpRut) return;
    // A row takes an employee only when the visible row above it, if any, has at least one date.
    if (col == kMpEmpleado && row - 1 >= PrimeraFila() && Grid->RowHeight(row - 1) > 0 &&
        Celda(row - 1, kMpDesde).empty() && Celda(row - 1, kMpHasta).empty())
        return;
    const int32_t codigo = Num(row, kMpCodigo);
    // Codes 3 and 6 are edited in the leaves window, and codes 4 and 11 in the days-not-worked
    // window. Any other code from 1 to 12 warns about dates on the 1st, 6th, 11th and every fifth
    // opening after that, counted across the window's life.
    if (codigo > 0 && codigo <= 12) {
        if (codigo == 3 || codigo == 6) return Informa("Debe usar la ventana de Licencias para modificar estos datos.");
        if (codigo == 4 || codigo == 11)
            return Informa("Debe usar la ventana de Días no Trabajados para modificar estos datos.");
        if (avisosFechas_++ % 5 == 0)
            qsr::Informa({TipoAviso::Informacion, "Atención\r\nLas fechas deben ser consistentes con lo indicado en la "
                                                  "ficha de sueldos para que el cálculo sea correcto."});
    }
    if (col == kMpEmpleado) {
        kind = KindEmpleado(row);
        return;
    }
    const bool ley = EsFilaLey(row);
    const bool inicio = FechaInicioRequerida(codigo);
    // Law rows, and the "Hasta" cell of a type without a start date, skip the ColumnaEnOrden gate.
    if (!ley && !(col == kMpHasta && !inicio) && !ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kMpTipo:
            kind = kEditList;
            break;
        case kMpDesde:
        case kMpHasta:
            if (Celda(row, col).empty()) {
                // For a type without a start date, "Desde" is never proposed or edited on its own.
                // Filling "Hasta" fills it with the same day.
                if (col == kMpDesde && !inicio) break;
                // An empty date cell proposes the month's date instead of opening.
                const int32_t dia = DiaPropuesto(col);
                Grid->SetTextMatrix(row, col, FechaTexto(dia));
                Grid->SetTextMatrix(row, col == kMpDesde ? kMpDiaDesde : kMpDiaHasta, std::to_string(dia));
                if (col == kMpHasta && !inicio) {
                    Grid->SetTextMatrix(row, kMpDesde, FechaTexto(dia));
                    Grid->SetTextMatrix(row, kMpDiaDesde, std::to_string(dia));
                }
                MarcaFila(row);
            } else if (!(col == kMpDesde && !inicio)) {
                EditaTexto(kind, 11);
            }
            break;
        case kMpImponible:
        case kMpPagoAFC:
            // Reduction rows have no AFC payment to edit. For the other cases, the cell is
            // rewritten from its number before editing so that the editor starts from the plain
            // figure.
            if (!ley || (col == kMpPagoAFC && codigo == kMovReduccion)) break;
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            EditaTexto(kind, 8);
            break;
        case kMpReduc:
            // The reduction percent opens only on reduction rows, and the income percent only on
            // the other law rows.
            if (!ley || codigo != kMovReduccion) break;
            EditaTexto(kind, 2);
            break;
        case kMpPRenta:
            if (!ley || codigo == kMovReduccion) break;
            EditaTexto(kind, 3);
            break;
        case kMpPlanUF:
            if (!ley) break;
            EditaTexto(kind, 7);
            break;
        default:
            break;
    }
}

bool FrmMovPersonal::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        case kMpEmpleado: {
            // The employee id comes from the chosen list item's data, with -1 when there is none.
            // If no employee row is found, RUT and Nacional keep their previous contents.
            const int32_t id = CbGetData(Grid->ColList(0), -1);
            Grid->SetTextMatrix(row, kMpIdEmpl, std::to_string(id));
            Consulta q("SELECT Rut, Nacional FROM Empleados WHERE idEmpresa=? AND idEmpl=?",
                       {DbValue(EmpresaActual.idEmpresa), DbValue(id)});
            if (!q.Eof()) {
                Grid->SetTextMatrix(row, kMpRut, FmtRut(Val(q.Txt("Rut"))));
                Grid->SetTextMatrix(row, kMpNacional, std::to_string(q.Lng("Nacional")));
            }
            break;
        }
        case kMpTipo: {
            const int32_t codigo = CbGetData(Grid->ColList(col), 0);
            Grid->SetTextMatrix(row, kMpCodigo, std::to_string(codigo));
            // The code goes to the hidden column that all later rules read. Any warnings depend on
            // the code, the month and the employee's Nacional value.
            MuestraAvisos(AvisosCodigoLey21227(codigo, AnoMes(), Num(row, kMpNacional)));
            break;
        }
        case kMpDesde:
        case kMpHasta: {
            const std::string typed = TrimBlanks(text);
            const double d = typed.empty() ? 0 : ParseFecha(typed, "dmy");
            if (!typed.empty() && d <= 0) {
                // An impossible date (31/02, month 13) would be stored as no
                // date: the cell keeps the date it held.
                qsr::Informa({TipoAviso::Advertencia, kMsgFechaInvalida});
                cancel = 4;
                return false;
            }
            // An empty text stores day 0. A valid date is rewritten in the fixed dd/mm/yyyy form.
            const int32_t dia = d > 0 ? static_cast<int32_t>(d) : 0;
            Grid->SetTextMatrix(row, col == kMpDesde ? kMpDiaDesde : kMpDiaHasta, std::to_string(dia));
            if (dia > 0) text = FechaTexto(dia);
            // For a type without a start date, "Hasta" is copied into "Desde", both the shown text
            // and the hidden day.
            if (col == kMpHasta && !FechaInicioRequerida(Num(row, kMpCodigo))) {
                Grid->SetTextMatrix(row, kMpDiaDesde, Celda(row, kMpDiaHasta));
                Grid->SetTextMatrix(row, kMpDesde, text);
            }
            break;
        }
        case kMpReduc:
        case kMpImponible:
        case kMpPagoAFC:
        case kMpPRenta:
        case kMpPlanUF: {
            // Law columns are checked and reformatted by EditaCeldaLey21227 against the cached
            // cap. Its warnings are shown, and its text replaces the typed one.
            const EdicionCelda e = EditaCeldaLey21227(col, text, tope_);
            MuestraAvisos(e.avisos);
            text = e.texto;
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmMovPersonal::EditKeyPress(int16_t& key) {
    const int32_t c = Grid->Col();
    if (c == kMpDesde || c == kMpHasta) {
        // Date columns take date keys, the plan UF column takes decimals, and every other column
        // takes whole numbers only.
        KeyFecha(key);
    } else if (c == kMpPlanUF) {
        KeyDecimal(key);
    } else {
        KeyEntero(key);
    }
}

// ---- validation and save ----

bool FrmMovPersonal::ValidaGrid() {
    // Every row from the first data row is collected, including hidden and empty ones, with
    // visible marking the height. An empty employee cell gives id 0, and an empty type text gives
    // code -1. ValidaMovimientos decides; its warnings are shown even when it passes, and a
    // failure selects its row and column through Falla.
    std::vector<FilaMov> filas;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        FilaMov f;
        f.fila = r;
        f.visible = Grid->RowHeight(r) > 0;
        f.idEmpl = TrimBlanks(Celda(r, kMpIdEmpl)).empty() ? 0 : Num(r, kMpIdEmpl);
        f.nombre = Celda(r, kMpEmpleado);
        f.tipoMov = Celda(r, kMpTipo).empty() ? -1 : Num(r, kMpCodigo);
        f.desde = Num(r, kMpDiaDesde);
        f.hasta = Num(r, kMpDiaHasta);
        f.reduc = ValDbl(Celda(r, kMpReduc));
        f.imponible = ValDbl(Celda(r, kMpImponible));
        f.pagoAFC = ValDbl(Celda(r, kMpPagoAFC));
        filas.push_back(f);
    }
    const ValidacionMov v = ValidaMovimientos(filas, AnoMes());
    MuestraAvisos(v.avisos);
    return v.ok || Falla(v.error, v.fila, v.col);
}

// The log lines of deletions are cleared at the start of each save plan, so a repeated save does
// not log a deletion twice.
void FrmMovPersonal::PreparaPlan(PlanGrabacion&) { logBorrados_.clear(); }

void FrmMovPersonal::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila, m = AnoMes();
    FilaMovGrabar g;
    g.idEmpl = f.idEmpl;
    g.TipoMov = Num(r, kMpCodigo);
    g.Desde = Num(r, kMpDiaDesde);
    g.Hasta = Num(r, kMpDiaHasta);
    // The 21227 values are read back from the five law cells according to the type and the month.
    g.ley = LeeCeldasLey21227(g.TipoMov, m,
                              {Celda(r, kMpReduc), Celda(r, kMpImponible), Celda(r, kMpPagoAFC), Celda(r, kMpPRenta),
                               Celda(r, kMpPlanUF)});
    // Rows in state 'I' produce an insert. Any other state updates the movement keyed by f.clave.
    SentenciaGrilla s = f.estado == 'I' ? InsertaMovPersonal(EmpresaActual.idEmpresa, m, g)
                                        : ActualizaMovPersonal(EmpresaActual.idEmpresa, m, f.clave, g);
    AgregaSentencia(plan, f, std::move(s));
}

void FrmMovPersonal::SentenciasBorrado(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t tipo = Num(f.fila, kMpCodigo);
    // Deleting a type 2 movement also adds a delete of the employee's termination cause, tagged
    // with the grid row.
    if (tipo == 2) {
        SentenciaGrilla s = BorraCausaFiniq(EmpresaActual.idEmpresa, f.clave, f.idEmpl);
        s.fila = f.fila;
        plan.sentencias.push_back(std::move(s));
    }
    // A log line is kept for every deleted movement.
    logBorrados_.push_back(LogBorraMovimiento(EmpresaActual.idEmpresa, AnoMes(), f.idEmpl, tipo));
}

void FrmMovPersonal::DespuesDeGrabar() {
    // The kept lines are written only here, after the save, and then dropped.
    for (const std::string& l : logBorrados_) WriteLog(l);
    logBorrados_.clear();
}

// ---- termination cause ----

void FrmMovPersonal::bt_Causal_Click() {
    const int32_t r = Grid->Row();
    // The action needs a current data row of type 2 with an employee id of at least 1.
    if (r < PrimeraFila() || r >= Grid->Rows()) return;
    const int32_t idEmpl = Num(r, kMpIdEmpl), codigo = Num(r, kMpCodigo);
    if (codigo != 2 || idEmpl < 1) return Informa("Debe seleccionar un movimiento de tipo Finiquito/ Retiro.");
    const int32_t m = AnoMes();
    QWidget* padre = this;
    if (!cb_Mes->isEnabled()) {
        // The cause editor reads the stored movements: the grid goes first.
        if (!Confirma("Antes de continuar se debe grabar la información.\r\n¿ Desea continuar ?")) return;
        if (!GrabaYCierra()) return;
        // Once GrabaYCierra succeeds, the cause editor is opened on this window's parent instead
        // of on this window.
        padre = parentWidget();
    }
    AbreVentana("FrmCausalFin.FEdit", padre, "Causal de Término", ArgsVentana{.idEmpl = idEmpl, .anoMes = m});
}

}  // namespace qsr
