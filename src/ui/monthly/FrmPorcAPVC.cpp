// Collective voluntary savings (see FrmPorcAPVC.h).
#include "ui/monthly/FrmPorcAPVC.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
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
#include "ui/monthly/AvisosVentana.h"

namespace qsr {

namespace {

using FPorcAPVC = FrmPorcAPVC;
// Values are kept to two decimals here, against five in the individual savings window.
constexpr int32_t kDecimales = 2;

// The shared savings settings are built on table APVCEmp with key idAPVCEmp. This window then
// turns off agregaFilas and lists both contribution columns as amounts.
FrmEntradaMensual::Config ConfiguracionPorcAPVC() {
    FrmEntradaMensual::Config c =
        AhorrosVentana::ConfigAhorro("FrmPorcAPVC", "Ahorro Previsional Voluntario Colectivo  (APVC)", FPorcAPVC::kCols,
                                     "APVCEmp", "idAPVCEmp", FPorcAPVC::kColIdEmpl, FPorcAPVC::kColId, FPorcAPVC::kColEstado);
    c.agregaFilas = false;
    c.msgBorraSoloLectura =
        "No puede eliminar los valores de APV Colectivo, porque ya ha sido utilizado para la emisión de sueldos o el "
        "período aún no ha sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los registros seleccionados?";
    c.queSeGraba = "el APV colectivo";
    c.colsCifra = {FPorcAPVC::kColValorEmpleado, FPorcAPVC::kColValorEmpresa};
    return c;
}

}  // namespace

FrmPorcAPVC::FrmPorcAPVC(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : AhorrosVentana(parent, ConfiguracionPorcAPVC(), idEmpl, mes, ano, kDecimales) {
    const char* notas[] = {
        "NOTA: El porcentaje se calcula sobre el Sueldo Base del empleado. Régimen: indica si rebaja el monto del APV "
        "de la base para el impuesto único.",
        "Forma de pago: indica si el pago va directamente a la institución seleccionada (directa) o si la institución "
        "seleccionada recibe el pago y lo traspasa a la administradora de fondos que corresponda (indirecta); la "
        "forma de pago no cambia el cálculo."};
    // The loop runs over La_Msg, so notas must hold at least as many texts as La_Msg has labels;
    // both have two.
    for (size_t i = 0; i < La_Msg.size(); ++i) La_Msg[i] = AgregaNota("La_Msg_" + std::to_string(i), notas[i]);
    AvisoSoloExport(false);
    // Inicia comes last, once the configuration and the note labels are in place.
    Inicia();
}

// The window lives on the stack; exec blocks until it closes, and Resultado is read afterwards.
int16_t FrmPorcAPVC::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPorcAPVC f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPorcAPVC::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter;
    // One title row and nine titled columns. The columns from kColCodFormaPago up to kColEstado
    // hold codes and ids that LoadGrid and AfterEdit fill.
    ArmaColumnas(1, {{3000, izq, "Empleado"},
                     {1050, der, "Rut"},
                     {1500, izq, "Entidad Financiera"},
                     {850, kAlignCenterCenter, "Régimen"},
                     {900, izq, "Tipo Valor"},
                     {1200, der, "Valor Empleado"},
                     {1200, der, "Valor Empresa"},
                     {1200, izq, "Forma de Pago"},
                     {1000, izq, "N° Contrato"}});
    // The institution list comes from the APV names catalog.
    FillList(Grid->ColList(kColEntidad), DbSession.Db, SqlCatalogo(Catalogo::NombresApv), -1);
    QComboBox* regimen = Grid->ColList(kColRegimen);
    regimen->clear();
    // The regime list holds codes 1 and 2. The last argument flags the item whose code is 2, and
    // in the payment form list below it flags the item whose code is 1.
    for (int32_t k = 1; k <= 2; ++k) CbAddItem(regimen, NombreRegimen(k), k, k == 2);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    // The value types run from kTipoPesos to kTipoUF, with the pesos item flagged.
    for (int32_t t = kTipoPesos; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == kTipoPesos);
    QComboBox* forma = Grid->ColList(kColFormaPago);
    forma->clear();
    for (int32_t k = 1; k <= 2; ++k) CbAddItem(forma, NombreFormaPago(k), k, k == 1);
}

void FrmPorcAPVC::LlenaEmpleados(int32_t anoMes, int32_t) {
    // The cost-centre argument is not used; the list is rebuilt for the given month on each call.
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true, false, true);
}

void FrmPorcAPVC::LoadGrid(bool bCopia, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(bCopia);
    // The cap for the loaded month is read before any row, so the cap warnings in AfterEdit
    // compare against that month.
    LeeTope(f.anoMes);
    DbParams params;
    const std::string sql = SqlAPVC(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        // AgregaFila returns the row it filled. Each list column gets both its name and, in its
        // code column, the number that SentenciasFila saves.
        const int32_t r = AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idAPVCEmp"));
        const int32_t regimen = q.Lng("idRegimen"), tipo = q.Lng("TipoAPV"), forma = q.Lng("FormaPago");
        Grid->SetTextMatrix(r, kColEntidad, q.Txt("APV"));
        Grid->SetTextMatrix(r, kColRegimen, NombreRegimen(regimen));
        Grid->SetTextMatrix(r, kColCodRegimen, std::to_string(regimen));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
        // Stored values are formatted according to their value type, so a UF amount and a pesos
        // amount are shown differently.
        Grid->SetTextMatrix(r, kColValorEmpleado, FmtGuardado(tipo, q.Dbl("ValorEmpleado")));
        Grid->SetTextMatrix(r, kColValorEmpresa, FmtGuardado(tipo, q.Dbl("ValorEmpresa")));
        // Blanks are trimmed from the stored contract number before it is shown and compared.
        Grid->SetTextMatrix(r, kColContrato, TrimBlanks(q.Txt("NumContrato")));
        Grid->SetTextMatrix(r, kColFormaPago, NombreFormaPago(forma));
        Grid->SetTextMatrix(r, kColCodFormaPago, std::to_string(forma));
        Grid->SetTextMatrix(r, kColIdAPV, std::to_string(q.Lng("idAPV")));
    }
    // TerminaCarga receives the number of rows read from the query.
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmPorcAPVC::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // The Rut column never opens an editor: kind is left as it came in.
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // No employee can be chosen while the row above lacks either contribution value.
        if (FilaAnteriorIncompleta(row, {kColValorEmpleado, kColValorEmpresa})) return;
        kind = KindEmpleado(row);
    } else if (!ColumnaEnOrden(row, col)) {
        return;
    } else if (col == kColValorEmpleado || col == kColValorEmpresa) {
        AbreValor(row, col, kind);
    } else if (col == kColContrato) {
        // The contract number is limited to 20 characters.
        EditaTexto(kind, 20);
    } else {
        kind = kEditList;
    }
    // A new row is always at hand below the one being edited.
    if (row == Grid->Rows() - 1) Grid->SetRows(Grid->Rows() + 1);
}

// Every edit is accepted. The cancel argument is never set, and the cap check below only shows a
// notice.
bool FrmPorcAPVC::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t&) {
    switch (col) {
        case kColEmpleado:
            EmpleadoElegido(row);
            break;
        case kColEntidad:
            // CodigoDeLista copies the chosen item's code into the hidden column that
            // SentenciasFila reads.
            CodigoDeLista(row, col, kColIdAPV);
            break;
        case kColRegimen:
            CodigoDeLista(row, col, kColCodRegimen);
            break;
        case kColTipo:
            CodigoDeLista(row, col, kColCodTipo);
            break;
        case kColFormaPago:
            CodigoDeLista(row, col, kColCodFormaPago);
            break;
        case kColValorEmpleado:
        case kColValorEmpresa: {
            // The value type is read from the code column, so the type must be chosen before a
            // value is closed.
            const int32_t tipo = Num(row, kColCodTipo);
            CierraValor(text, tipo);
            // The cap is checked against the sum of the just-typed value and the other
            // contribution cell. For example, 30 typed for the employee with 25 stored for the
            // company checks 55 against Tope() under the row's regime.
            const int32_t otra = col == kColValorEmpleado ? kColValorEmpresa : kColValorEmpleado;
            MuestraAvisos(
                AvisoTopeAPVC(tipo, ValDbl(text) + ValDbl(Celda(row, otra)), Num(row, kColCodRegimen), Tope()));
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmPorcAPVC::EditKeyPress(int16_t& key) {
    // The decimal and sign key filter applies only while a value column is being edited.
    if (Grid->Col() == kColValorEmpleado || Grid->Col() == kColValorEmpresa) KeyDecimalSigno(key);
}

// ---- validation and save ----

bool FrmPorcAPVC::ValidaGrid() {
    // Rows without an employee or with height 0 are skipped. The checks run in a fixed order, and
    // the first failure selects its cell and ends validation. A zero contribution on either side
    // is refused.
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        if (Celda(r, kColEntidad).empty())
            return Falla("Debe ingresar nombre de una entidad para el APV Colectivo", r, kColEntidad);
        if (Celda(r, kColRegimen).empty())
            return Falla("Debe seleccionar regimen de APV.\r\nEl regimen A (No rebaja) es aconsejable para rentas "
                         "medias y bajas.",
                         r, kColRegimen);
        if (Celda(r, kColTipo).empty()) return Falla("Debe ingresar tipo de APV Colectivo", r, kColTipo);
        if (Celda(r, kColFormaPago).empty())
            return Falla("Debe ingresar una forma de pago del APV Colectivo", r, kColFormaPago);
        if (ValDbl(Celda(r, kColValorEmpleado)) == 0)
            return Falla("Debe ingresar valor de la cotización aportada por empleado", r, kColValorEmpleado);
        if (ValDbl(Celda(r, kColValorEmpresa)) == 0)
            return Falla("Debe ingresar valor de la cotización aportada por la empresa", r, kColValorEmpresa);
    }
    // FilasRepetidas returns j below 0 when no two visible rows share institution and contract.
    // Otherwise the message names row j's employee and focus goes to row k.
    const auto repetido = [this](int32_t r) { return "El APV Colectivo del empleado '" + Celda(r, 0) + "' está repetido."; };
    const auto [j, k] =
        FilasRepetidas([this](int32_t a, int32_t b) { return MismoContrato(a, b, kColEntidad, kColContrato); });
    if (j >= 0) return Falla(repetido(j), k, kColEntidad);
    // What the table's unique index would refuse: one row per employee,
    // month and institution.
    const ChoqueClave c = ChoqueIndice(kColIdAPV, "idAPV");
    // c.fila below 0 means no clash. When c.otraFila is set, two visible rows clash; otherwise the
    // clash is with a stored row hidden by the filter.
    if (c.fila < 0) return true;
    if (c.otraFila >= 0) return Falla(repetido(c.fila), c.fila, kColEntidad);
    return Falla("El APV Colectivo del empleado '" + Celda(c.fila, 0) + "' en '" + Celda(c.fila, kColEntidad) +
                     "' ya está grabado en este mes, en una fila que no se muestra con el filtro actual.",
                 c.fila, kColEntidad);
}

// The saved record is built from the hidden code columns and the value text, which ValorGuardado
// converts back by its value type. State 'I' inserts; any other state updates the row keyed by
// f.clave.
void FrmPorcAPVC::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaAPVC a;
    a.idEmpl = f.idEmpl;
    a.idAPV = Num(r, kColIdAPV);
    a.idRegimen = Num(r, kColCodRegimen);
    a.TipoAPV = Num(r, kColCodTipo);
    a.ValorEmpleado = ValorGuardado(a.TipoAPV, Celda(r, kColValorEmpleado));
    a.ValorEmpresa = ValorGuardado(a.TipoAPV, Celda(r, kColValorEmpresa));
    a.NumContrato = Celda(r, kColContrato);
    a.FormaPago = Num(r, kColCodFormaPago);
    AgregaSentencia(plan, f,
                    f.estado == 'I' ? InsertaAPVC(EmpresaActual.idEmpresa, AnoMes(), a)
                                    : ActualizaAPVC(EmpresaActual.idEmpresa, AnoMes(), f.clave, a));
}

}  // namespace qsr
