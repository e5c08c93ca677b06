// Caja de Compensación discounts (see FrmCredCajaComp.h).
#include "ui/monthly/FrmCredCajaComp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/Ahorros.h"
#include "net/DocLink.h"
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

using F = FrmCredCajaComp;

// Copies use ReemplazaOAgrega, and Valor is the only column listed in colsCifra.
FrmEntradaMensual::Config ConfiguracionCredCajaComp() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmCredCajaComp";
    c.caption = "Descuentos Caja Compensación";
    c.cols = F::kCols;
    c.colEmpl = F::kColIdEmpl;
    c.colClave = F::kColId;
    c.colEstado = F::kColEstado;
    c.tabla = "CredCaja";
    c.campoClave = "idCredCaja";
    c.copia = FrmEntradaMensual::ModoCopia::ReemplazaOAgrega;
    c.tituloCCosto = false;
    c.msgCopiaSoloLectura =
        "No puede copiar valores anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No puede eliminar el valor de Crédito Personal, porque ya ha sido utilizado para la emisión de sueldos o el "
        "período aún no ha sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los registros seleccionados?";
    c.queSeGraba = "los descuentos de la Caja";
    c.colsCifra = {F::kColValor};
    return c;
}

// Parses the text, converts it with CLngVb, and drops the sign, so "-3" gives 3. Both installment
// columns go through it.
int32_t Entero(const std::string& t) { return std::abs(CLngVb(ValDbl(t))); }

}  // namespace

FrmCredCajaComp::FrmCredCajaComp(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, ConfiguracionCredCajaComp(), idEmpl, mes, ano) {
    la_Info = new QLabel(this);
    la_Info->setObjectName(QStringLiteral("la_Info"));
    la_Info->setWordWrap(true);
    // The href text is not followed. The click handler always opens the "LCCAF" document through
    // OpenDocLink.
    la_LinkPrevired2 = new QLabel(QStringLiteral("<a href=\"LCCAF\">www.previred.com</a>"), this);
    la_LinkPrevired2->setObjectName(QStringLiteral("la_LinkPrevired2"));
    // The labels are placed under the grid before Inicia, and the note text is set after Inicia.
    AgregaBajoGrilla(la_Info);
    AgregaBajoGrilla(la_LinkPrevired2);
    connect(la_LinkPrevired2, &QLabel::linkActivated, this, [] { OpenDocLink("LCCAF"); });
    // Unlike the retroactive-loads window, this one opens without the export-only notice.
    AvisoSoloExport(false);
    Inicia();
    la_Info->setText(QString::fromUtf8(
        "Nota: Si la cantidad de cuotas es cero, se cobra en forma indefinida.\nRecuerde que Previred no recibe todos "
        "los descuentos para todas las CCAF. El siguiente link permite ver el documento de Previred, revise la "
        "sección de Cajas de Compensación."));
}

int16_t FrmCredCajaComp::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmCredCajaComp f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmCredCajaComp::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter, centro = kAlignCenterCenter;
    ArmaColumnas(1, {{2900, izq, "Empleado"},
                     {1050, der, "Rut"},
                     {2700, izq, "Caja de Compensación"},
                     {1000, izq, "Descuento"},
                     {550, centro, "$ / UF"},
                     {1000, der, "Valor"},
                     {800, der, "Cuota N°"},
                     {700, der, "Cuotas"},
                     {1550, izq, "Observaciones"},
                     {800, centro, "Mes Sig."}});
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    // The value-type list holds the types from kTipoPesos through kTipoUF, with pesos preselected
    // for new rows.
    for (int32_t t = kTipoPesos; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == kTipoPesos);
    QComboBox* desc = Grid->ColList(kColDescuento);
    desc->clear();
    // There is one discount entry for each element of kCajasPorTipoDesc, and the first one is
    // preselected.
    for (int32_t k = 0; k < int32_t(kCajasPorTipoDesc.size()); ++k) CbAddItem(desc, NombreTipoDesc(k), k, k == 0);
}

void FrmCredCajaComp::LlenaEmpleados(int32_t anoMes, int32_t) {
    // The month is passed on to the employee list, whereas the retroactive-loads window passes 0.
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true);
}

void FrmCredCajaComp::LoadGrid(bool bCopia, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(bCopia);
    // cajaMes_ is read for the month being loaded. It sets the preselected Caja in the list, the
    // other-Caja warning in AfterEdit, and the discount-type check in ChkTipoDescCaja.
    cajaMes_ = LeeCajaMes(EmpresaActual.idEmpresa, f.anoMes);
    FillList(Grid->ColList(kColCaja), DbSession.Db, SqlCatalogo(Catalogo::Cajas), cajaMes_.idCaja);
    DbParams params;
    const std::string sql = SqlCredCaja(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    // The count takes the rows a copy keeps above the ones it brings.
    int32_t n = 0;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r)
        if (!Celda(r, 0).empty() && Grid->RowHeight(r) != 0) ++n;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        // The fourth and fifth arguments are the employee id and the idCredCaja key read from the
        // query.
        const int32_t r =
            AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idCredCaja"));
        const int32_t tipo = q.Lng("TipoValor"), desc = q.Lng("TipoDesc");
        const int32_t nCuotas = q.Lng("NCuotas"), cuota = q.Lng("CuotaActual");
        const double valor = q.Dbl("ValorCuota");
        Grid->SetTextMatrix(r, kColCaja, q.Txt("Caja"));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
        Grid->SetTextMatrix(r, kColDescuento, NombreTipoDesc(desc));
        Grid->SetTextMatrix(r, kColCodDesc, std::to_string(desc));
        Grid->SetTextMatrix(r, kColCuotas, std::to_string(nCuotas));
        // In a copy, the current installment comes from CuotaCajaCopiada applied to the stored
        // count and installment, not from the stored installment alone.
        Grid->SetTextMatrix(r, kColCuota, std::to_string(bCopia ? CuotaCajaCopiada(nCuotas, cuota) : cuota));
        // A percentage is stored as a fraction and shown multiplied by 100, so 0.015 displays as
        // "1.50". Other types are shown as stored, with two decimals.
        Grid->SetTextMatrix(r, kColValor, Format(tipo == kTipoPorcentaje ? valor * 100 : valor, "#,##0.00"));
        Grid->SetTextMatrix(r, kColObs, TrimBlanks(q.Txt("Obs")));
        Grid->SetTextMatrix(r, kColIdCaja, std::to_string(q.Lng("idCaja")));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmCredCajaComp::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // A new employee can't be picked while the row above is missing its Valor.
        if (FilaAnteriorIncompleta(row, {kColValor})) return;
        kind = KindEmpleado(row);
        return;
    }
    // The next-month column skips the ColumnaEnOrden check and is toggled directly.
    if (col != kColMesSig && !ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColCaja:
        case kColDescuento:
        case kColTipo:
            kind = kEditList;
            break;
        case kColValor:
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            // Valor accepts up to 8 characters, the two installment columns up to 3, and
            // Observaciones up to 20.
            EditaTexto(kind, 8);
            break;
        case kColCuota:
        case kColCuotas:
            EditaTexto(kind, 3);
            break;
        case kColObs:
            EditaTexto(kind, 20);
            break;
        case kColMesSig:
            // When AlternaMesSiguiente reports a change, the row is marked so the save picks it
            // up.
            if (AlternaMesSiguiente(row, col, "este registro", AnoMesAdd(AnoMes(), 1))) MarcaFila(row);
            break;
        default:
            break;
    }
}

void FrmCredCajaComp::ChkTipoDescCaja(int32_t tipoDesc, int32_t row) {
    // The check uses the Previred code of the month's Caja (cajaMes_), not the Caja chosen in the
    // row. The notice names the row's Caja.
    if (CajaAceptaTipoDesc(tipoDesc, cajaMes_.codPrevired)) return;
    qsr::Informa({TipoAviso::Informacion, AvisoTipoDescCaja(Celda(row, kColCaja))});
}

bool FrmCredCajaComp::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        case kColValor:
            if (!TrimBlanks(text).empty()) text = Format(ValDbl(text), "#,##0.00");
            break;
        case kColEmpleado:
            EmpleadoElegido(row);
            break;
        case kColCaja: {
            // The selected list item's data is stored as the Caja id in the hidden column that
            // SentenciasFila reads.
            const int32_t id = CbGetData(Grid->ColList(col), 0);
            Grid->SetTextMatrix(row, kColIdCaja, std::to_string(id));
            // Choosing a Caja other than the month's warns at most three times, because
            // avisosCaja_ counts the warnings per window.
            if (id != cajaMes_.idCaja && avisosCaja_ < 3) {
                ++avisosCaja_;
                Informa(kAvisoOtraCaja);
            }
            break;
        }
        case kColDescuento: {
            const int32_t k = CbGetData(Grid->ColList(col), 0);
            Grid->SetTextMatrix(row, kColCodDesc, std::to_string(k));
            ChkTipoDescCaja(k, row);
            break;
        }
        case kColTipo:
            // CodigoDeLista fills kColCodTipo from the chosen list entry, and the save reads the
            // value type from that column.
            CodigoDeLista(row, col, kColCodTipo);
            break;
        case kColCuota: {
            const int32_t n = Entero(text), total = Num(row, kColCuotas);
            // A total of 0 skips this check, because zero installments means the discount has no
            // end. With a total of 12, typing 13 is rejected; 12 is accepted.
            if (total > 0 && total < n) {
                Informa("El número de la cuota actual no puede mayor la cantidad de cuotas.");
                GridSelRange(*Grid, row, col);
                cancel = 2;
            }
            // The text is normalised even when the edit is cancelled, so "-5" is kept as "5".
            text = std::to_string(n);
            break;
        }
        case kColCuotas: {
            const int32_t n = Entero(text);
            // This mirrors the check above: with the current installment at 4, typing 3
            // installments is rejected, and typing 0 is accepted.
            if (n > 0 && n < Num(row, kColCuota)) {
                Informa("La cantidad de cuotas no puede ser inferior al número de la cuota actual.");
                GridSelRange(*Grid, row, col);
                cancel = 2;
            }
            text = std::to_string(n);
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmCredCajaComp::EditKeyPress(int16_t& key) {
    const int32_t c = Grid->Col();
    if (c == kColValor) KeyDecimalSigno(key);
    else if (c == kColCuota || c == kColCuotas) KeyEntero(key);
}

// ---- validation and save ----

bool FrmCredCajaComp::ValidaGrid() {
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        if (Celda(r, kColCaja).empty())
            return Falla("Debe ingresar nombre de Caja de Compensación para el Crédito Personal.", r, kColCaja);
        if (Celda(r, kColTipo).empty()) return Falla("Debe seleccionar el tipo de valor.", r, kColTipo);
        if (ValDbl(Celda(r, kColValor)) == 0) return Falla("Debe ingresar valor.", r, kColValor);
        const int32_t cuota = Num(r, kColCuota), cuotas = Num(r, kColCuotas);
        // A current installment of 0 is allowed only when the installment count is also 0.
        if (cuota == 0 && cuotas > 0) return Falla("Debe ingresar el número de la cuota actual.", r, kColCuota);
        // For example, 3 of 12 passes, while 13 of 12 fails at the Cuotas cell.
        if (cuota > cuotas)
            return Falla("La cantidad de cuotas no puede ser inferior al número de la cuota actual.", r, kColCuotas);
    }
    return true;
}

void FrmCredCajaComp::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    const int32_t mes = AnoMes();
    // Any text in Mes Sig. sends the row to the following month; an empty cell keeps it in the
    // current month.
    const int32_t destino = Celda(r, kColMesSig).empty() ? mes : AnoMesAdd(mes, 1);
    FilaCredCaja c;
    c.idEmpl = f.idEmpl;
    c.idCaja = Num(r, kColIdCaja);
    c.TipoValor = Num(r, kColCodTipo);
    // ValorGuardado turns the displayed value back into the stored form for the row's value type.
    c.ValorCuota = ValorGuardado(c.TipoValor, Celda(r, kColValor));
    c.NCuotas = Num(r, kColCuotas);
    c.CuotaActual = Num(r, kColCuota);
    c.TipoDesc = Num(r, kColCodDesc);
    c.Obs = Celda(r, kColObs);
    SentenciaGrilla s = f.estado == 'I' ? InsertaCredCaja(EmpresaActual.idEmpresa, destino, c)
                                        : ActualizaCredCaja(EmpresaActual.idEmpresa, mes, destino, f.clave, c);
    AgregaSentencia(plan, f, std::move(s));
    // A row moved to the next month changes both months' payslips.
    if (destino != mes) plan.sentencias.back().invalida.push_back({f.idEmpl, destino, f.nombre});
}

// Adds a line break to the end of the frame's copy title.
std::string FrmCredCajaComp::TituloCopia() const { return FrmEntradaMensual::TituloCopia() + "\r\n"; }

}  // namespace qsr
