// Miscellaneous deductions (see FrmDescuentos.h).
#include "ui/monthly/FrmDescuentos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/Ahorros.h"
#include "monthly/DescuentosMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

using FDescuentos = FrmDescuentos;

// Settings for the shared monthly entry frame. They tie the grid's hidden employee, key and state
// columns to the "Descuentos" table, keyed by idDescuento, and make the copy of the previous month
// replace or append.
FrmEntradaMensual::Config ConfiguracionDescuentos() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmDescuentos";
    c.caption = "Descuentos Varios";
    c.cols = FDescuentos::kCols;
    c.colEmpl = FDescuentos::kColIdEmpl;
    c.colClave = FDescuentos::kColId;
    c.colEstado = FDescuentos::kColEstado;
    c.tabla = "Descuentos";
    c.campoClave = "idDescuento";
    c.copia = FrmEntradaMensual::ModoCopia::ReemplazaOAgrega;
    c.conInfo = true;
    c.borraSoloLecturaPrimero = true;
    c.msgCopiaSoloLectura =
        "No puede copiar descuentos anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No puede eliminar descuentos, porque ya han sido utilizados para la emisión de sueldos o el período aún no "
        "ha sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los descuentos seleccionados?";
    c.msgSinDatosCopia = "No existen datos en el mes anterior para copiar.";
    c.queSeGraba = "los descuentos";
    c.colsCifra = {FDescuentos::kColMonto};
    return c;
}

}  // namespace

// The base frame gets this form's configuration first, and Inicia() runs last, after the note
// label exists.
FrmDescuentos::FrmDescuentos(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, ConfiguracionDescuentos(), idEmpl, mes, ano) {
    Label3 = AgregaNota("Label3",
                        "Estos descuentos se refieren a: seguros, evaluaciones, fondos por rendir, etc. Estos "
                        "descuentos no deben superar el 15% de la remuneración total. Si la Descripción comienza "
                        "con @Fi se incluye en el Asiento contable como Finiquito por Pagar.");
    Inicia();
}

// The form lives only for this call: exec() blocks until it closes, and its Resultado is returned.
int16_t FrmDescuentos::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmDescuentos f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmDescuentos::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter, centro = kAlignCenterCenter;
    // Header row 1 and nine columns in enum order: Empleado 0, RUT 1, Descripción 2, Tipo 3, Monto
    // 4, Tipo LRE 5, the zero-width kColCodLre 6, Mes Sig. 7 and Proporc. 8. Columns 9 to 13 get
    // no entry here.
    ArmaColumnas(1, {{3000, izq, "Empleado"},
                     {1050, der, "RUT"},
                     {3100, izq, "Descripción"},
                     {500, centro, "Tipo"},
                     {1050, der, "Monto"},
                     {3000, kAlignGeneral, "Tipo LRE"},
                     {0, kAlignGeneral, ""},
                     {800, centro, "Mes Sig."},
                     {850, centro, "Proporc."}});
    // Descriptions of the last thirteen months, offered again.
    QComboBox* descrip = Grid->ColCombo(kColDescrip);
    descrip->clear();
    // Each past description is added with data 0, so picking one only fills the text; BeforeEdit
    // caps what is typed at 50 characters.
    for (const std::string& d : DescripcionesDescuentos(EmpresaActual.idEmpresa, AnoMesAdd(AnoMes(), -13)))
        descrip->addItem(QStr(d), 0);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    // Only the codes from kTipoPesos to kTipoUF are offered, with pesos preselected.
    for (int32_t t = kTipoPesos; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == kTipoPesos);
    QComboBox* lre = Grid->ColList(kColLre);
    lre->clear();
    // The company's LRE items carry their codes, and none is preselected.
    for (const ItemDescLRE& i : ItemsLreDescuentos(EmpresaActual.idEmpresa)) CbAddItem(lre, i.texto, i.codigo, false);
}

// FiltroCarga(bCopia) chooses the rows for a normal load or for the copy. AgregaFila receives
// bCopia with the employee and key, and rows are added from filaInicio on.
void FrmDescuentos::LoadGrid(bool bCopia, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(bCopia);
    // Recomputed on every load so that "Mes Sig." always points to the month after the one shown.
    mesSig_ = AnoMesAdd(AnoMes(), 1);
    DbParams params;
    const std::string sql = SqlDescuentos(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r =
            AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idDescuento"));
        Grid->SetTextMatrix(r, kColDescrip, TrimBlanks(q.Txt("Descrip")));
        Grid->SetTextMatrix(r, kColMonto, Format(q.Dbl("Monto"), "#,##0.00"));
        const int32_t tipo = q.Lng("TipoValor");
        // Codes from 0 to kTipoUF+1 are shown, one more than the list offers. Any other code
        // leaves both type cells empty, and ValidaGrid then asks for a type.
        if (tipo >= 0 && tipo <= kTipoUF + 1) {
            Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
            Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        }
        const int32_t lre = q.Lng("CodLRE");
        // A code of 0 or less leaves both LRE cells empty, so ValidaGrid warns that a nonzero
        // amount stays out of the LRE.
        if (lre > 0) {
            Grid->SetTextMatrix(r, kColCodLre, std::to_string(lre));
            Grid->SetTextMatrix(r, kColLre, NombreLreDescuento(lre));
        }
        // A NULL Proporc is passed as nullopt, kept apart from any stored number.
        Grid->SetTextMatrix(r, kColProporc,
                            TextoProporc(q.IsNull("Proporc") ? std::nullopt : std::optional<int32_t>(q.Lng("Proporc"))));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmDescuentos::Marca(int32_t row) {
    // Besides marking the row for saving, the "1" in kColAfecta makes SentenciasFila invalidate
    // the employee's month.
    MarcaFila(row);
    Grid->SetTextMatrix(row, kColAfecta, "1");
}

void FrmDescuentos::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // RUT is never editable, because kind is left as received.
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // A new employee cell opens only on the first row or when the row above already has an
        // amount.
        if (row - 1 >= PrimeraFila() && Celda(row - 1, kColMonto).empty()) return;
        kind = KindEmpleado(row);
        return;
    }
    if (col >= kColDescrip && col <= kColMonto && !ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColDescrip:
            kind = kEditCombo;
            Grid->ColCombo(kColDescrip)->lineEdit()->setMaxLength(50);
            break;
        case kColTipo:
        case kColLre:
            kind = kEditList;
            break;
        case kColMonto:
            // During editing the amount is shown without the thousands format, with at most 10
            // characters; AfterEdit formats it again.
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            EditaTexto(kind, 10);
            break;
        case kColMesSig:
            // The row is marked only when AlternaMesSiguiente reports a change.
            if (AlternaMesSiguiente(row, col, "este descuento", mesSig_)) Marca(row);
            break;
        case kColProporc:
            // Every entry into the cell flips the value through SNtoSiNo and always marks the row.
            Grid->SetTextMatrix(row, col, SNtoSiNo(Celda(row, col)));
            Marca(row);
            break;
        default:
            break;
    }
}

bool FrmDescuentos::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t&) {
    // A blank amount stays blank so ValidaGrid can ask for it; "1500" becomes "1,500.00".
    if (col == kColMonto && !TrimBlanks(text).empty()) text = Format(ValDbl(text), "#,##0.00");
    switch (col) {
        case kColEmpleado:
            EmpleadoElegido(row);
            break;
        case kColTipo:
            // An empty choice falls back to the pesos code.
            CodigoDeLista(row, col, kColCodTipo, kTipoPesos);
            break;
        case kColLre:
            CodigoDeLista(row, col, kColCodLre);
            break;
        case kColDescrip:
            text = LeftLen(text, 50);
            break;
        default:
            break;
    }
    // Descriptions and LRE items do not enter the calculation.
    if (col != kColDescrip && col != kColLre) Grid->SetTextMatrix(row, kColAfecta, "1");
    return true;
}

void FrmDescuentos::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColMonto) KeyDecimal(key);
}

std::string FrmDescuentos::TextoInfo() const {
    const int32_t r = Grid->Row(), c = Grid->Col();
    std::string t = Celda(0, c) + ": " + Celda(r, c);
    if (c == kColLre && !Celda(r, kColCodLre).empty()) {
        t += " (" + Celda(r, kColCodLre) + ")";
    } else if (c == kColMesSig && Celda(r, c).empty()) {
        t += " Mover este descuento al mes siguiente.";
    }
    return t;
}

// ---- validation and save ----

bool FrmDescuentos::ValidaGrid() {
    // Rows with an empty first cell or zero height are skipped. The first failing check stops
    // validation; zero amounts pass but are counted for one summary notice.
    int32_t ceros = 0;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        if (TrimBlanks(Celda(r, kColDescrip)).empty()) return Falla("Debe ingresar una descripción", r, kColDescrip);
        if (Celda(r, kColCodTipo).empty()) return Falla("Debe seleccionar un tipo para el monto", r, kColTipo);
        if (Celda(r, kColMonto).empty()) return Falla("Debe ingresar un monto", r, kColMonto);
        const double monto = ValDbl(Celda(r, kColMonto));
        if (monto < 0) return Falla("Debe ingresar un valor positivo, mayor que cero.", r, kColMonto);
        // This is only a notice, given once per row with a nonzero amount and no LRE code; saving
        // goes on.
        if (monto != 0 && Num(r, kColCodLre) == 0)
            Informa("El descuento '" + TrimBlanks(Celda(r, kColDescrip)) + "' de " + Celda(r, 0) +
                    " no será incluido en el LRE.");
        if (monto == 0) ++ceros;
    }
    if (ceros > 0)
        qsr::Informa({TipoAviso::Informacion, "Hay " + std::to_string(ceros) + " descuentos con monto cero."});
    return true;
}

void FrmDescuentos::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    const int32_t mes = AnoMes();
    // A non-empty "Mes Sig." cell sends the row to the following month, both on insert and on
    // update.
    const int32_t destino = Celda(r, kColMesSig).empty() ? mes : AnoMesAdd(mes, 1);
    FilaDescuento d;
    d.idEmpl = f.idEmpl;
    d.Descrip = Celda(r, kColDescrip);
    d.Monto = ValDbl(Celda(r, kColMonto));
    d.TipoValor = Num(r, kColCodTipo);
    if (!TrimBlanks(Celda(r, kColCodLre)).empty()) d.CodLRE = Num(r, kColCodLre);
    d.Proporc = CodigoProporc(Celda(r, kColProporc));
    // State 'I' inserts. Any other state updates the stored row by its key and rewrites its month
    // to destino, which is how a row moves.
    SentenciaGrilla s = f.estado == 'I' ? InsertaDescuento(EmpresaActual.idEmpresa, destino, d)
                                        : ActualizaDescuento(EmpresaActual.idEmpresa, f.clave, destino, d);
    s.fila = r;
    // A new or copied row enters the month's calculation as much as a changed
    // amount does; a moved row changes the next month's too.
    if (f.estado == 'I' || Num(r, kColAfecta) != 0) {
        s.invalida.push_back(MesDe(f));
        if (destino != mes) s.invalida.push_back({f.idEmpl, destino, f.nombre});
    }
    plan.sentencias.push_back(std::move(s));
}

}  // namespace qsr
