// Savings in the AFP's second account (see FrmPorcCuenta2.h).
#include "ui/monthly/FrmPorcCuenta2.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/Ahorros.h"
#include "payroll/Catalogos.h"
#include "payroll/AyudasVentanas.h"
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

using FPorcCuenta2 = FrmPorcCuenta2;
// Decimal places handed to the AhorrosVentana base, which settles how the value is rounded and
// shown.
constexpr int32_t kDecimalesPorcCuenta2 = 5;

// ConfigAhorro receives the table "Cuenta2Emp", its key "idCuenta2Emp" and the employee, key and
// state columns. Of the switches set here, only rejected-row marking is turned off, so the copy
// settings stay as ConfigAhorro leaves them.
FrmEntradaMensual::Config ConfiguracionPorcCuenta2() {
    FrmEntradaMensual::Config c =
        AhorrosVentana::ConfigAhorro("FrmPorcCuenta2", "Cuenta de Ahorro Voluntario AFP (Cuenta 2)", FPorcCuenta2::kCols,
                                     "Cuenta2Emp", "idCuenta2Emp", FPorcCuenta2::kColIdEmpl, FPorcCuenta2::kColId, FPorcCuenta2::kColEstado);
    c.marcaRechazada = false;
    c.msgBorraSoloLectura =
        "No puede eliminar el valor de Ahorro Voluntario, porque ya ha sido utilizado para la emisión de sueldos o el "
        "período aún no ha sido creado.";
    c.msgBorraPregunta = "¿Esta seguro de eliminar los ahorros seleccionados?";
    c.queSeGraba = "el ahorro voluntario";
    // Only the value column counts as a figure.
    c.colsCifra = {FPorcCuenta2::kColValor};
    return c;
}

}  // namespace

// The tooltip and the note are set before Inicia() starts the frame.
FrmPorcCuenta2::FrmPorcCuenta2(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : AhorrosVentana(parent, ConfiguracionPorcCuenta2(), idEmpl, mes, ano, kDecimalesPorcCuenta2) {
    Cb_CCosto->setToolTip(QStringLiteral("Centros de Costo"));
    La_Nota = AgregaNota("La_Nota", "NOTA: el porcentaje se calcula sobre el Sueldo Base del empleado", false);
    AvisoSoloExport(false);
    Inicia();
}

// Runs the window modally on the stack and returns Resultado() after it closes.
int16_t FrmPorcCuenta2::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPorcCuenta2 f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPorcCuenta2::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter;
    ArmaColumnas(1, {{3000, izq, "Empleado"},
                     {1050, der, "RUT"},
                     {1500, izq, "Entidad Financiera"},
                     {1000, izq, "Tipo "},
                     {1300, der, "Valor"},
                     {2000, izq, "N° Contrato"}});
    // The AFP list is filled from the catalogue, but AFP cells only open it while kColEligeAfp is
    // 1.
    FillList(Grid->ColList(kColAfp), DbSession.Db, SqlCatalogo(Catalogo::Afp), -1);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    // One item is added per value-type code from kTipoPorcentaje to kTipoUF, carrying its code as
    // data for CodigoDeLista. The code-1 item gets the last flag set to true.
    for (int32_t t = kTipoPorcentaje; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 1);
}

void FrmPorcCuenta2::LlenaEmpleados(int32_t anoMes, int32_t) {
    // There is no once-only guard here, so every call refills the employee list for the month
    // passed in. The cost-centre argument is ignored.
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true);
}

// The query comes from SqlCuenta2 with the frame's filter. Each result becomes a grid row through
// AgregaFila, and the row count goes to TerminaCarga.
void FrmPorcCuenta2::LoadGrid(bool bCopia, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(bCopia);
    DbParams params;
    const std::string sql = SqlCuenta2(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r =
            AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idCuenta2Emp"));
        const int32_t tipo = q.Lng("TipoCuenta2");
        Grid->SetTextMatrix(r, kColAfp, ProperCase(q.Txt("AFP")));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        // The stored value is formatted per the row's type code.
        Grid->SetTextMatrix(r, kColValor, FmtGuardado(tipo, q.Dbl("ValorCuenta2")));
        Grid->SetTextMatrix(r, kColContrato, TrimBlanks(q.Txt("NumContrato")));
        Grid->SetTextMatrix(r, kColIdAfp, std::to_string(q.Lng("idAFP")));
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
        // A loaded row takes its AFP-choice flag from the stored Regimen. With Regimen 1 the AFP
        // stays selectable, and with any other value it is fixed.
        Grid->SetTextMatrix(r, kColEligeAfp, std::to_string(q.Lng("Regimen")));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmPorcCuenta2::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // No employee can be picked while the row above has not passed the completeness check on
        // the value column.
        if (FilaAnteriorIncompleta(row, {kColValor})) return;
        kind = KindEmpleado(row);
        return;
    }
    if (!ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColValor:
            AbreValor(row, col, kind);
            break;
        case kColContrato:
            // The contract number is edited as text, with 20 passed to EditaTexto.
            EditaTexto(kind, 20);
            break;
        case kColAfp:
            // The AFP cell opens its list only when the row's choice flag is 1; otherwise it stays
            // closed.
            if (Num(row, kColEligeAfp) == 1) kind = kEditList;
            break;
        case kColTipo:
            kind = kEditList;
            break;
        default:
            break;
    }
}

bool FrmPorcCuenta2::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        // A duplicate employee is refused with cancel 2. Otherwise the employee's AFP is looked up
        // and the choice flag is reset to "0". It becomes "1" only for a negative idAFP, which
        // also leaves the name empty. An idAFP of exactly 0 writes "0", leaves the name empty and
        // keeps the flag at "0".
        case kColEmpleado: {
            if (EmpleadoEnOtraFila(row)) {
                Informa("Ya existe este empleado en la lista");
                cancel = 2;
                return false;
            }
            EmpleadoElegido(row);
            const AfpEmpleado afp = GetAfpEmpl(Payroll(), Num(row, kColIdEmpl));
            Grid->SetTextMatrix(row, kColEligeAfp, "0");
            if (afp.idAFP < 0) {
                Informa("Este empleado no tiene AFP asignada. Debe seleccionar la AFP para la Cuenta de Ahorro "
                        "Voluntario.");
                Grid->SetTextMatrix(row, kColEligeAfp, "1");
            }
            Grid->SetTextMatrix(row, kColIdAfp, std::to_string(afp.idAFP));
            Grid->SetTextMatrix(row, kColAfp, afp.idAFP > 0 ? ProperCase(afp.AFP) : std::string());
            break;
        }
        case kColAfp:
            // The code is copied from the list only when the AFP could be chosen, so a fixed AFP
            // keeps the id written when the employee was picked.
            if (Num(row, kColEligeAfp) == 1) CodigoDeLista(row, col, kColIdAfp);
            break;
        case kColTipo:
            CodigoDeLista(row, col, kColCodTipo);
            break;
        case kColValor:
            CierraValor(text, Num(row, kColCodTipo));
            break;
        default:
            break;
    }
    return true;
}

void FrmPorcCuenta2::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColValor) KeyDecimalSigno(key);
}

// ---- validation and save ----

bool FrmPorcCuenta2::ValidaGrid() {
    // Rows with an empty employee or zero height are skipped. The value must be above zero, and
    // ValorExcesivo returns a message for a value too large for its type, or null.
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        if (Celda(r, kColTipo).empty()) return Falla("Debe seleccionar un tipo de valor.", r, kColTipo);
        const double v = ValDbl(Celda(r, kColValor));
        if (v <= 0) return Falla("Debe ingresar un valor positivo.", r, kColValor);
        if (const char* m = ValorExcesivo(Num(r, kColCodTipo), v)) return Falla(m, r, kColValor);
    }
    const auto repetida = [this](int32_t r) { return "La AFP del empleado '" + Celda(r, 0) + "' está repetida."; };
    // Rows count as repeated only when both AFP and contract text match. The index check below has
    // employee, month and AFP in its key but no contract.
    const auto [j, k] = FilasRepetidas([this](int32_t a, int32_t b) {
        return Celda(a, kColAfp) == Celda(b, kColAfp) && Celda(a, kColContrato) == Celda(b, kColContrato);
    });
    if (j >= 0) return Falla(repetida(j), k, kColAfp);
    // One row per employee, month and AFP, as the table's unique index has it.
    const ChoqueClave c = ChoqueIndice(kColIdAfp, "idAFP");
    // A negative fila means no clash. Otherwise the message depends on whether the other row is
    // shown or hidden by the filter.
    if (c.fila < 0) return true;
    if (c.otraFila >= 0) return Falla(repetida(c.fila), c.fila, kColAfp);
    return Falla("La AFP del empleado '" + Celda(c.fila, 0) +
                     "' ya está grabada en este mes, en una fila que no se muestra con el filtro actual.",
                 c.fila, kColAfp);
}

// Built from the hidden AFP id and type code and the contract text. State 'I' inserts; any other
// state updates by f.clave.
void FrmPorcCuenta2::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaCuenta2 c;
    c.idEmpl = f.idEmpl;
    c.idAFP = Num(r, kColIdAfp);
    c.TipoCuenta2 = Num(r, kColCodTipo);
    c.ValorCuenta2 = ValorGuardado(c.TipoCuenta2, Celda(r, kColValor));
    c.NumContrato = Celda(r, kColContrato);
    AgregaSentencia(plan, f,
                    f.estado == 'I' ? InsertaCuenta2(EmpresaActual.idEmpresa, AnoMes(), c)
                                    : ActualizaCuenta2(EmpresaActual.idEmpresa, AnoMes(), f.clave, c));
}

}  // namespace qsr
