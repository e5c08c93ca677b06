// Voluntary affiliate contributions (see FrmPorcAfilVoluntario.h).
#include "ui/monthly/FrmPorcAfilVoluntario.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/Ahorros.h"
#include "payroll/Catalogos.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

using FPorcAfilVoluntario = FrmPorcAfilVoluntario;
// Decimal places handed to the AhorrosVentana base; nothing else in this file reads it, so
// rounding and display of the amounts are settled in the base.
constexpr int32_t kDecimalesPorcAfilVoluntario = 2;

// Starts from ConfigAhorro, which receives the table "AfiliadoVoluntario", its key field "idAfVol"
// and the grid columns that hold the employee id, the row key and the row state. This window then
// switches off the private-role copy, the Excel copy and the marking of rejected rows.
FrmEntradaMensual::Config ConfiguracionPorcAfilVoluntario() {
    FrmEntradaMensual::Config c =
        AhorrosVentana::ConfigAhorro("FrmPorcAfilVoluntario", "Afiliado Voluntario (Cónyugue)", FPorcAfilVoluntario::kCols,
                                     "AfiliadoVoluntario", "idAfVol", FPorcAfilVoluntario::kColIdEmpl, FPorcAfilVoluntario::kColId, FPorcAfilVoluntario::kColEstado);
    c.copiaRolPrivado = false;
    c.conCopiaExcel = false;
    c.marcaRechazada = false;
    c.filasExtra = 3;
    c.msgBorraSoloLectura =
        "No pueden eliminar los valores para Afiliado Voluntario, porque ya han sido utilizados para la emisión de "
        "sueldos o el período aún no ha sido creado.";
    c.msgBorraPregunta = "¿Esta seguro de eliminar los registros seleccionados?";
    c.queSeGraba = "los aportes del afiliado voluntario";
    // Only the two amount columns are figures; the type name, the "Si" flag and the hidden code
    // columns are not.
    c.colsCifra = {FPorcAfilVoluntario::kColCapital, FPorcAfilVoluntario::kColAhorro};
    return c;
}

}  // namespace

// Inicia() runs last, so the note label and the export notice already exist when the frame starts.
FrmPorcAfilVoluntario::FrmPorcAfilVoluntario(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : AhorrosVentana(parent, ConfiguracionPorcAfilVoluntario(), idEmpl, mes, ano, kDecimalesPorcAfilVoluntario) {
    Label2 = AgregaNota("Label2", "NOTA: el porcentaje se calcula sobre el Sueldo Base del empleado", false);
    AvisoSoloExport(false);
    Inicia();
}

// The window lives on the stack and exec() blocks until it closes. The caller receives Resultado()
// just before the window is destroyed.
int16_t FrmPorcAfilVoluntario::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPorcAfilVoluntario f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPorcAfilVoluntario::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter;
    ArmaColumnas(1, {{2750, izq, "Empleado"},
                     {1050, der, "Rut"},
                     {2750, izq, "Afiliado Voluntario"},
                     {1500, izq, "Entidad Financiera"},
                     {900, izq, "Tipo Valor"},
                     {1200, der, "Capitalización"},
                     {1200, der, "Ahorro"}});
    // The last-contribution column only ever holds "Si" or nothing, which BeforeEdit toggles, so
    // it is centred rather than aligned like text.
    Grid->SetColAlignment(kColUltima, kAlignCenterCenter);
    FillList(Grid->ColList(kColAfp), DbSession.Db, SqlCatalogo(Catalogo::Afp), -1);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    // Adds one item for each value-type code from kTipoPorcentaje to kTipoUF, with the code as the
    // item's data. The AfterEdit call to CodigoDeLista later copies that code into kColCodTipo.
    // The item whose code is 1 gets the last flag set to true.
    for (int32_t t = kTipoPorcentaje; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 1);
}

// The cost-centre argument is ignored.
void FrmPorcAfilVoluntario::LlenaEmpleados(int32_t anoMes, int32_t) {
    // Once, for the month shown when the window opened.
    if (empleadosListos_) return;
    // The employee list belongs to column 0 and is filled once, with the month the window opened
    // on and the starting employee from IdEmplIni().
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true, true);
    empleadosListos_ = true;
}

// The filter from FiltroCarga feeds SqlAfVol, which fills params for the query. Each result row
// goes through AgregaFila, which returns the grid row to fill. The count n is handed to
// TerminaCarga once the query is exhausted.
void FrmPorcAfilVoluntario::LoadGrid(bool bCopia, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(bCopia);
    DbParams params;
    const std::string sql = SqlAfVol(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idAfVol"));
        const int32_t tipo = q.Lng("TipoAfVol");
        Grid->SetTextMatrix(r, kColAfiliado, ProperCase(q.Txt("NombreAfVol")));
        Grid->SetTextMatrix(r, kColAfp, q.Txt("AFP"));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        // The stored amount is formatted according to the row's own type code, so a percentage and
        // a UF value from the same query can show differently.
        Grid->SetTextMatrix(r, kColCapital, FmtGuardado(tipo, q.Dbl("ValorCapVol")));
        Grid->SetTextMatrix(r, kColAhorro, FmtGuardado(tipo, q.Dbl("ValorAhorroVol")));
        // A non-zero UltimaCotizacion shows as "Si". SentenciasFila turns exactly "Si" back into 1
        // and anything else into 0.
        Grid->SetTextMatrix(r, kColUltima, q.Lng("UltimaCotizacion") != 0 ? "Si" : "");
        // The hidden AFP id and type code are what SentenciasFila saves; the visible names are for
        // display only.
        Grid->SetTextMatrix(r, kColIdAfp, std::to_string(q.Lng("idAFP")));
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
    }
    TerminaCarga(n);
}

int32_t FrmPorcAfilVoluntario::AnchoImpresion(int32_t col) const {
    // The value type prints narrower than it shows.
    const int32_t w = FrmEntradaMensual::AnchoImpresion(col);
    // Only the value-type column changes width: a shown width of 900 prints as 600, and any width
    // under 300 prints as 0.
    return col == kColTipo ? std::max(0, w - 300) : w;
}

// ---- cell rules ----

void FrmPorcAfilVoluntario::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // The RUT is never edited; returning leaves kind unchanged.
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // While the row above still fails the completeness check on the two amount columns, no
        // employee can be picked in this row.
        if (FilaAnteriorIncompleta(row, {kColCapital, kColAhorro})) return;
        kind = KindEmpleado(row);
        return;
    }
    // Every other column opens only when ColumnaEnOrden allows it for this row.
    if (!ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColCapital:
        case kColAhorro:
            AbreValor(row, col, kind);
            break;
        case kColUltima:
            // Clicking flips the flag in place with no editor: "" becomes "Si" and "Si" becomes
            // "".
            Grid->SetTextMatrix(row, col, Celda(row, col) == "Si" ? "" : "Si");
            break;
        case kColAfp:
        case kColTipo:
            kind = kEditList;
            break;
        default:  // the affiliate's name comes from the employee record
            break;
    }
}

bool FrmPorcAfilVoluntario::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        // A duplicate employee is refused with cancel 2 and false. Otherwise the affiliate's name
        // is read from the data of the selected employee list item. That name is written to the
        // row even when the check below then refuses it.
        case kColEmpleado: {
            if (EmpleadoEnOtraFila(row)) {
                Informa("Ya existe este empleado en la lista");
                cancel = 2;
                return false;
            }
            bool activo = false;
            const std::string afiliado = GetNombreAfVol(CbGetData(Grid->ColList(0), -1), activo);
            Grid->SetTextMatrix(row, kColAfiliado, afiliado);
            // An empty name or an inactive affiliate refuses the employee, so EmpleadoElegido only
            // runs for employees with a current affiliate.
            if (afiliado.empty() || !activo) {
                Informa("Este empleado no tiene Afiliado Voluntario vigente. Regístrelo en la ventana de ingreso de "
                        "datos del empelado.");
                cancel = 2;
                return false;
            }
            EmpleadoElegido(row);
            break;
        }
        case kColAfp:
            CodigoDeLista(row, col, kColIdAfp);
            break;
        case kColTipo:
            CodigoDeLista(row, col, kColCodTipo);
            break;
        case kColCapital:
        case kColAhorro:
            // The value is closed with the type code the row holds at this moment.
            CierraValor(text, Num(row, kColCodTipo));
            break;
        default:
            break;
    }
    return true;
}

void FrmPorcAfilVoluntario::EditKeyPress(int16_t& key) {
    // The decimal-and-sign key filter applies only to the two amount columns; other cells get
    // every key.
    if (Grid->Col() == kColCapital || Grid->Col() == kColAhorro) KeyDecimalSigno(key);
}

// ---- validation and save ----

bool FrmPorcAfilVoluntario::ValidaGrid() {
    // Rows with an empty employee cell or zero height are skipped. The first failing check returns
    // through Falla with the row and column to show.
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        if (Celda(r, kColAfiliado).empty())
            return Falla("Debe registrar los datos del Afiliado Voluntario en la ventana de ingreso de datos del "
                         "Empleado.",
                         r, kColAfiliado);
        if (Celda(r, kColAfp).empty())
            return Falla("Debe ingresar nombre de una entidad para el Afiliado Voluntario", r, kColAfp);
        if (Celda(r, kColTipo).empty()) return Falla("Debe ingresar el tipo de valor", r, kColTipo);
        const double cap = ValDbl(Celda(r, kColCapital)), aho = ValDbl(Celda(r, kColAhorro));
        // One amount may be zero but not both: capitalisation 0 with savings 1.5 passes, while 0
        // and 0 fails.
        if (cap == 0 && aho == 0)
            return Falla("Debe ingresar un valor en la columna Capitalización o en la columna Ahorro.", r, kColAhorro);
        // The 200 limit applies only to the percentage type: 250 fails as a percentage but passes
        // as a UF value.
        if (Num(r, kColCodTipo) == kTipoPorcentaje) {
            if (cap > 200) return Falla("El porcentaje es demasiado grande.", r, kColCapital);
            if (aho > 200) return Falla("El porcentaje es demasiado grande.", r, kColAhorro);
        }
    }
    const auto repetido = [this](int32_t r) {
        return "El Afiliado Voluntario del empleado '" + Celda(r, 0) + "' está repetido.";
    };
    // The comparator matches rows on the AFP cell alone. The message names row j's employee, and
    // the cursor goes to row k.
    const auto [j, k] =
        FilasRepetidas([this](int32_t a, int32_t b) { return Celda(a, kColAfp) == Celda(b, kColAfp); });
    if (j >= 0) return Falla(repetido(j), k, kColCapital);
    // One row per employee and month, as the table's unique index has it.
    const ChoqueClave c = ChoqueIndice(-1, "");
    if (c.fila < 0) return true;
    if (c.otraFila >= 0) return Falla(repetido(c.fila), c.fila, kColCapital);
    return Falla("El Afiliado Voluntario del empleado '" + Celda(c.fila, 0) +
                     "' ya está grabado en este mes, en una fila que no se muestra con el filtro actual.",
                 c.fila, kColCapital);
}

// Builds the saved row from the hidden id and type columns, turning the cell text back into stored
// values per type. State 'I' inserts; any other marked state updates the record keyed by f.clave,
// for the current company and month.
void FrmPorcAfilVoluntario::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaAfVol a;
    a.idEmpl = f.idEmpl;
    a.idAFP = Num(r, kColIdAfp);
    a.TipoAfVol = Num(r, kColCodTipo);
    a.ValorCapVol = ValorGuardado(a.TipoAfVol, Celda(r, kColCapital));
    a.ValorAhorroVol = ValorGuardado(a.TipoAfVol, Celda(r, kColAhorro));
    a.UltimaCotizacion = Celda(r, kColUltima) == "Si" ? 1 : 0;
    AgregaSentencia(plan, f,
                    f.estado == 'I' ? InsertaAfVol(EmpresaActual.idEmpresa, AnoMes(), a)
                                    : ActualizaAfVol(EmpresaActual.idEmpresa, AnoMes(), f.clave, a));
}

}  // namespace qsr
