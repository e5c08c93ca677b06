// Individual voluntary savings and agreed deposits (see FrmPorcAPVI.h).
#include "ui/monthly/FrmPorcAPVI.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/TextFold.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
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
#include "ui/monthly/AvisosVentana.h"

namespace qsr {

namespace {

using FPorcAPVI = FrmPorcAPVI;
// Percentages and UF values keep five decimals here.
constexpr int32_t kDecimalesPorcAPVI = 5;

FrmEntradaMensual::Config ConfiguracionPorcAPVI() {
    FrmEntradaMensual::Config c = AhorrosVentana::ConfigAhorro(
        "FrmPorcAPVI", "Ahorro Previsional Voluntario Individual (APVI) y Depósito Convenido", FPorcAPVI::kCols, "APVEmp",
        "idAPVEmp", FPorcAPVI::kColIdEmpl, FPorcAPVI::kColId, FPorcAPVI::kColEstado);
    // Unlike the collective window, agregaFilas is left as ConfigAhorro sets it, and
    // marcaRechazada is turned off.
    c.marcaRechazada = false;
    c.msgBorraSoloLectura =
        "No puede eliminar el valor de APV, porque ya ha sido utilizado para la emisión de sueldos o el período aún "
        "no ha sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los registros seleccionados?";
    c.queSeGraba = "el ahorro previsional";
    c.colsCifra = {FPorcAPVI::kColValorAPV, FPorcAPVI::kColValorDC};
    return c;
}

}  // namespace

FrmPorcAPVI::FrmPorcAPVI(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : AhorrosVentana(parent, ConfiguracionPorcAPVI(), idEmpl, mes, ano, kDecimalesPorcAPVI) {
    const char* notas[] = {
        "Notas:  - El porcentaje se calcula sobre las remuneraciones del empleado. Régimen: indica si rebaja el monto "
        "del APV de la base para el impuesto único.",
        "- Forma de pago: indica si el pago va directamente a la institución seleccionada (directa) o si la "
        "institución seleccionada recibe el pago y lo traspasa a la administradora de fondos que corresponda "
        "(indirecta); la forma de pago no cambia el cálculo."};
    // La_Msg and notas both have two entries, and the loop is bounded by La_Msg.
    for (size_t i = 0; i < La_Msg.size(); ++i) La_Msg[i] = AgregaNota("La_Msg_" + std::to_string(i), notas[i]);
    AvisoSoloExport(false);
    Inicia();
}

// The window lives on the stack; Resultado is read after the modal exec returns.
int16_t FrmPorcAPVI::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPorcAPVI f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPorcAPVI::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter;
    // Two title rows: each second string is the lower line of its column title.
    ArmaColumnas(2, {{3000, izq, "Empleado"},
                     {1050, der, "Rut"},
                     {1000, izq, "Entidad", "Financiera"},
                     {900, izq, "Forma", "de Pago"},
                     {850, izq, "Régimen"},
                     {900, izq, "Tipo", "APVI"},
                     {1000, der, "Valor", "APVI"},
                     {1100, izq, "N° Contrato"},
                     {900, izq, "Tipo", "Dep. Conv"},
                     {1000, der, "Valor", "Dep. Conv."}});
    FillList(Grid->ColList(kColEntidad), DbSession.Db, SqlCatalogo(Catalogo::NombresApv), -1);
    QComboBox* forma = Grid->ColList(kColFormaPago);
    forma->clear();
    for (int32_t k = 1; k <= 2; ++k) CbAddItem(forma, NombreFormaPago(k), k, k == 1);
    QComboBox* regimen = Grid->ColList(kColRegimen);
    regimen->clear();
    // The regime names get the suffixes -A and -B, and code 2 is the flagged item.
    CbAddItem(regimen, NombreRegimen(1) + "-A", 1, false);
    CbAddItem(regimen, NombreRegimen(2) + "-B", 2, true);
    // Both type columns get the same list, from kTipoPorcentaje to kTipoUF. The item flagged is
    // the one whose code equals 1.
    for (int32_t col : {int32_t(kColTipoAPV), int32_t(kColTipoDC)}) {
        QComboBox* tipo = Grid->ColList(col);
        tipo->clear();
        for (int32_t t = kTipoPorcentaje; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 1);
    }
}

void FrmPorcAPVI::LlenaEmpleados(int32_t anoMes, int32_t) {
    // The list of the month shown when the window opened, for its whole life.
    if (empleadosListos_) return;
    // The employee list is filled only on the first call, from the month given then;
    // empleadosListos_ blocks later calls.
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true);
    empleadosListos_ = true;
}

void FrmPorcAPVI::LoadGrid(bool bCopia, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(bCopia);
    // The cap is read for the loaded month before any row, for the checks run in AfterEdit.
    LeeTope(f.anoMes);
    DbParams params;
    const std::string sql = SqlAPVI(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idAPVEmp"));
        const int32_t regimen = q.Lng("idRegimen"), forma = q.Lng("FormaPago");
        const int32_t tipoAPV = q.Lng("TipoAPV"), tipoDC = q.Lng("TipoDepConv");
        Grid->SetTextMatrix(r, kColEntidad, q.Txt("APV"));
        Grid->SetTextMatrix(r, kColRegimen, NombreRegimen(regimen));
        Grid->SetTextMatrix(r, kColCodRegimen, std::to_string(regimen));
        // kColPatronal holds "1" or "0" from the stored partner flag. AfterEdit sets it again when
        // an employee is chosen, and the deposit checks in BeforeEdit and AfterEdit rely on it.
        Grid->SetTextMatrix(r, kColPatronal, q.Flag("Patronal") ? "1" : "0");
        Grid->SetTextMatrix(r, kColTipoAPV, NombreTipoValor(tipoAPV));
        Grid->SetTextMatrix(r, kColValorAPV, FmtGuardado(tipoAPV, q.Dbl("ValorAPV")));
        Grid->SetTextMatrix(r, kColContrato, TrimBlanks(q.Txt("NumContrato")));
        Grid->SetTextMatrix(r, kColFormaPago, NombreFormaPago(forma));
        Grid->SetTextMatrix(r, kColCodFormaPago, std::to_string(forma));
        Grid->SetTextMatrix(r, kColIdAPV, std::to_string(q.Lng("idAPV")));
        Grid->SetTextMatrix(r, kColCodTipoAPV, std::to_string(tipoAPV));
        Grid->SetTextMatrix(r, kColCodTipoDC, std::to_string(tipoDC));
        Grid->SetTextMatrix(r, kColTipoDC, NombreTipoValor(tipoDC));
        // The agreed deposit keeps its own type code and value, formatted by that type.
        Grid->SetTextMatrix(r, kColValorDC, FmtGuardado(tipoDC, q.Dbl("ValorDepConv")));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmPorcAPVI::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // The Rut column never opens an editor.
    if (col == kColRut) return;
    // refusa shows the message and, when given a row, selects the cell to fill first. Returning
    // through it leaves kind unset, as for the Rut column.
    const auto refusa = [this](const char* msg, int32_t r = -1, int32_t c = -1) {
        Informa(msg);
        if (r >= 0) GridSelRange(*Grid, r, c);
    };
    if (col == kColEmpleado) {
        // An employee cannot be chosen while the row above lacks its APVI value.
        if (FilaAnteriorIncompleta(row, {kColValorAPV})) return;
        kind = KindEmpleado(row);
        return;
    }
    // This range, and the col - 1 check below, rely on the column constants following grid order.
    // For example, the contract needs an institution, a type, an APVI value above zero and a
    // filled cell to its left.
    if (col >= kColRegimen && col <= kColContrato) {
        if (Celda(row, kColEntidad).empty()) return refusa("Debe seleccionar la Entidad Financiera.");
        if (col > kColTipoAPV && Celda(row, kColTipoAPV).empty())
            return refusa("Debe seleccionar el Tipo APV.", row, kColTipoAPV);
        if (col == kColContrato && ValDbl(Celda(row, kColValorAPV)) <= 0)
            return refusa("Debe ingresar un valor para el APVI..");
        if (Celda(row, col - 1).empty())
            return refusa("Debe ingresar ordenadamente por columna los datos.", row, col - 1);
    } else if (col == kColTipoDC || col == kColValorDC) {
        // Partner rows, where kColPatronal is set, cannot take an agreed deposit.
        if (Patronal(row)) return refusa("El Depósito Convenido sólo aplica para trabajadores, no a los socios.");
        if (Celda(row, kColEntidad).empty()) return refusa("Debe seleccionar la Entidad Financiera.");
        if (col == kColValorDC && Celda(row, kColTipoDC).empty())
            return refusa("Debe seleccionar el Tipo D. C.", row, kColTipoDC);
    }
    // Only the two value columns, the contract and the five list columns get an editor; other
    // columns keep kind unchanged.
    switch (col) {
        case kColValorAPV:
        case kColValorDC:
            AbreValor(row, col, kind);
            break;
        case kColContrato:
            EditaTexto(kind, 20);
            break;
        case kColEntidad:
        case kColFormaPago:
        case kColRegimen:
        case kColTipoAPV:
        case kColTipoDC:
            kind = kEditList;
            break;
        default:
            break;
    }
}

bool FrmPorcAPVI::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    // The partner flag is read once, before the edited column changes anything.
    const bool socio = Patronal(row);
    switch (col) {
        case kColEmpleado: {
            // Unless PrtLiq is 1, an employee may appear in only one row; the choice is refused
            // through cancel and false.
            if (Payroll().opciones.PrtLiq != 1 && EmpleadoEnOtraFila(row)) {
                Informa("Ya existe este empleado en la lista.");
                qsr::Informa({TipoAviso::Informacion,
                              "Para asignar más de un APV a un empleado, debe configurar la impresión de la "
                              "liquidación tipo Extendida."});
                cancel = 2;
                return false;
            }
            EmpleadoElegido(row);
            // The partner flag is stored as soon as an employee is chosen, so the checks on later
            // edits see it.
            Grid->SetTextMatrix(row, kColPatronal, std::to_string(GetPatronal(Payroll(), Num(row, kColIdEmpl))));
            break;
        }
        case kColEntidad:
            CodigoDeLista(row, col, kColIdAPV);
            break;
        case kColFormaPago:
            CodigoDeLista(row, col, kColCodFormaPago);
            break;
        case kColRegimen: {
            // The new regime is checked against the cap with the row's current type and value. If
            // the check is not accepted, the code column keeps the old regime.
            const int32_t regimen = CbGetData(Grid->ColList(col), 0);
            if (!AceptaChequeo(ChkTopeAPV(Num(row, kColCodTipoAPV), ValDbl(Celda(row, kColValorAPV)), regimen, socio,
                                          true, Tope()))) {
                cancel = 4;
                return false;
            }
            Grid->SetTextMatrix(row, kColCodRegimen, std::to_string(regimen));
            break;
        }
        case kColTipoAPV:
        case kColTipoDC: {
            const bool apv = col == kColTipoAPV;
            const int32_t colValor = apv ? kColValorAPV : kColValorDC;
            const int32_t tipo = CbGetData(Grid->ColList(col), 0);
            // Changing a type that already has a value rechecks the cap with the new type and
            // reformats the value. Deposit checks pass -1 as the regime and false for apv.
            if (!Celda(row, colValor).empty()) {
                const double v = ValDbl(Celda(row, colValor));
                if (!AceptaChequeo(ChkTopeAPV(tipo, v, apv ? Num(row, kColCodRegimen) : -1, socio, apv, Tope()))) {
                    cancel = 4;
                    return false;
                }
                Grid->SetTextMatrix(row, colValor, FmtValorTipo(tipo, v, kDecimalesPorcAPVI));
            }
            Grid->SetTextMatrix(row, apv ? kColCodTipoAPV : kColCodTipoDC, std::to_string(tipo));
            break;
        }
        case kColValorAPV:
        case kColValorDC: {
            const bool apv = col == kColValorAPV;
            // The typed value is trimmed and cut to 12 characters. An empty value is accepted
            // without a cap check.
            text = LeftLen(TrimBlanks(text), 12);
            if (text.empty()) break;
            const int32_t tipo = Num(row, apv ? kColCodTipoAPV : kColCodTipoDC);
            if (!AceptaChequeo(
                    ChkTopeAPV(tipo, ValDbl(text), apv ? Num(row, kColCodRegimen) : -1, socio, apv, Tope()))) {
                cancel = 4;
                return false;
            }
            // ValorDigitado rewrites the accepted text according to the column's value type.
            text = ValorDigitado(tipo, text);
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmPorcAPVI::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColValorAPV || Grid->Col() == kColValorDC) KeyDecimalSigno(key);
}

// ---- validation and save ----

bool FrmPorcAPVI::ValidaGrid() {
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        // A row needs an institution, a nonzero APVI or deposit, and a payment form. Regime, type
        // and the ValorExcesivo limit apply only when the APVI value is nonzero.
        const double apv = ValDbl(Celda(r, kColValorAPV)), dc = ValDbl(Celda(r, kColValorDC));
        if (Celda(r, kColEntidad).empty())
            return Falla("Debe ingresar nombre de una entidad para el APV.", r, kColEntidad);
        if (apv == 0 && dc == 0) return Falla("Debe ingresar un valor para APV o Depósito Convenido.", r, kColValorAPV);
        if (Celda(r, kColFormaPago).empty()) return Falla("Debe ingresar una Forma de Pago del APV.", r, kColFormaPago);
        if (apv != 0) {
            if (Celda(r, kColRegimen).empty())
                return Falla("Debe seleccionar Regimen de APV.\r\nEl regimen A (No rebaja) es aconsejable para rentas "
                             "medias y bajas.",
                             r, kColRegimen);
            if (Celda(r, kColTipoAPV).empty()) return Falla("Debe seleccionar Tipo de APV.", r, kColTipoAPV);
            if (const char* m = ValorExcesivo(Num(r, kColCodTipoAPV), apv)) return Falla(m, r, kColValorAPV);
        }
        // A nonzero deposit needs its own type.
        if (dc != 0 && Celda(r, kColTipoDC).empty()) return Falla("Debe seleccionar Tipo de D. C.", r, kColTipoDC);
    }
    // Only duplicates among the rows on screen are checked here, by institution and contract
    // number; no check is made against stored rows outside the filter.
    const auto [j, k] = FilasRepetidas([this](int32_t a, int32_t b) { return MismoContrato(a, b, kColEntidad, kColContrato); });
    if (j < 0) return true;
    return Falla("El APVI del empleado '" + Celda(j, 0) +
                     "' está repetido para la misma entidad financiera y número de contrato.",
                 k, kColValorAPV);
}

// The partner flag is not part of the saved record. Both values are converted back through their
// own type codes. State 'I' inserts; any other state updates the row keyed by f.clave.
void FrmPorcAPVI::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaAPVI a;
    a.idEmpl = f.idEmpl;
    a.idAPV = Num(r, kColIdAPV);
    a.idRegimen = Num(r, kColCodRegimen);
    a.TipoAPV = Num(r, kColCodTipoAPV);
    a.ValorAPV = ValorGuardado(a.TipoAPV, Celda(r, kColValorAPV));
    a.NumContrato = Celda(r, kColContrato);
    a.FormaPago = Num(r, kColCodFormaPago);
    a.TipoDepConv = Num(r, kColCodTipoDC);
    a.ValorDepConv = ValorGuardado(a.TipoDepConv, Celda(r, kColValorDC));
    AgregaSentencia(plan, f,
                    f.estado == 'I' ? InsertaAPVI(EmpresaActual.idEmpresa, AnoMes(), a)
                                    : ActualizaAPVI(EmpresaActual.idEmpresa, AnoMes(), f.clave, a));
}

}  // namespace qsr
