// The month's loan instalments (see FrmPrestamo.h).
#include "ui/monthly/FrmPrestamo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "app/AppState.h"
#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/Ahorros.h"
#include "monthly/Prestamos.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

constexpr const char* kCaptionPrestamo = "Préstamos";
// Passed as the mode of the document window opened for the certificate.
constexpr int16_t kDocPrestamo = 6;

// Filled field by field rather than through ConfigAhorro. Copying may replace or append rows, and
// the three figure columns are amount, instalment number and instalment count.
FrmEntradaMensual::Config ConfiguracionPrestamo() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmPrestamo";
    c.caption = kCaptionPrestamo;
    c.cols = FrmPrestamo::kCols;
    c.colEmpl = FrmPrestamo::kColIdEmpl;
    c.colClave = FrmPrestamo::kColId;
    c.colEstado = FrmPrestamo::kColEstado;
    c.tabla = "Prestamos";
    c.campoClave = "idPrestamo";
    c.copia = FrmEntradaMensual::ModoCopia::ReemplazaOAgrega;
    c.conInfo = true;
    c.msgCopiaSoloLectura =
        "No puede copiar prestamos anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No puede eliminar prestamos, porque ya han sido utilizados para la emisión de sueldos o el período aún no ha "
        "sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los préstamos seleccionados?";
    c.queSeGraba = "los préstamos";
    c.colsCifra = {FrmPrestamo::kColMonto, FrmPrestamo::kColCuota, FrmPrestamo::kColNCuotas};
    return c;
}


}  // namespace

// The certificate button is added and connected before Inicia() starts the frame.
FrmPrestamo::FrmPrestamo(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, ConfiguracionPrestamo(), idEmpl, mes, ano) {
    Bt_CertPrest = AgregaBoton("Bt_CertPrest", "Certificado Préstamo", "", [this] { Bt_CertPrest_Click(); });
    Inicia();
}

int16_t FrmPrestamo::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPrestamo f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPrestamo::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter, centro = kAlignCenterCenter;
    ArmaColumnas(1, {{3000, izq, "Empleado"},
                     {1050, der, "RUT"},
                     {3100, izq, "Descripción"},
                     {550, centro, "$ / UF"},
                     {1050, der, "Valor Cuota"},
                     {800, der, "N° Cuota"},
                     {1050, der, "Cant. Cuotas"},
                     {800, centro, "Mes Sig."}});
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    // Only codes 2 and 3 are offered, and the code-2 item gets the last flag set to true.
    for (int32_t t = 2; t <= 3; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 2);
}

void FrmPrestamo::LoadGrid(bool bCopia, int32_t filaInicio) {
    const int32_t m = AnoMes();
    // The next month is recomputed on every load from the month now shown. MesSiguiente,
    // SentenciasFila and their messages all rely on it.
    mesSig_ = AnoMesAdd(m, 1);
    const FiltroMensual f = FiltroCarga(bCopia);
    DbParams params;
    const std::string sql = SqlPrestamos(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0, completados = 0;
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t nCuotas = q.Lng("NCuotas");
        const int32_t cuota = q.Lng("CuotaActual");
        // Only a copy drops loans whose instalments are complete, counting them for the notice
        // below. A normal load shows every loan.
        if (bCopia && PrestamoCompletado(nCuotas, cuota)) {
            ++completados;
            continue;
        }
        const int32_t r =
            AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("RUT")), q.Lng("idEmpl"), q.Lng("idPrestamo"));
        ++n;
        Grid->SetTextMatrix(r, kColDescrip, q.Txt("Descrip"));
        const int32_t tipo = q.Lng("TipoValor");
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        Grid->SetTextMatrix(r, kColTipoValor, std::to_string(tipo));
        Grid->SetTextMatrix(r, kColNCuotas, std::to_string(nCuotas));
        // A copy advances each loan to its following instalment with CuotaSiguiente; a normal load
        // shows the stored instalment number.
        Grid->SetTextMatrix(r, kColCuota, std::to_string(bCopia ? CuotaSiguiente(nCuotas, cuota) : cuota));
        // Shown with grouping and two decimals, for example 1234.5 becomes "1,234.50".
        Grid->SetTextMatrix(r, kColMonto, Format(q.Dbl("Monto"), "#,##0.00"));
    }
    // Appended copies count with the rows kept above them.
    for (int32_t r = PrimeraFila(); r < filaInicio && r < Grid->Rows(); ++r)
        if (!TrimBlanks(Celda(r, 0)).empty() && Grid->RowHeight(r) != 0) ++n;
    // n also counts the visible rows above filaInicio that have an employee, so appended copies
    // are added to the rows kept on the grid.
    TerminaCarga(n);
    // The notice is worded for one or for several dropped loans, and nothing is shown when none
    // were dropped.
    if (completados == 1)
        qsr::Informa({TipoAviso::Informacion, "Se eliminó 1 registro cuyas cuotas fueron completadas."});
    else if (completados > 1)
        qsr::Informa({TipoAviso::Informacion,
                      "Se eliminaron " + std::to_string(completados) + " registros cuyas cuotas fueron completadas."});
}

// ---- cell rules ----

void FrmPrestamo::MesSiguiente(int32_t row) {
    // A row that EsSaldoNegativo flags cannot be moved at all. It has to be deleted and added
    // again.
    if (EsSaldoNegativo(Num(row, kColTipoValor), Num(row, kColCuota), Num(row, kColNCuotas),
                        Celda(row, kColDescrip))) {
        qsr::Informa({TipoAviso::Informacion,
                      "Este movimiento no puede ser movido al mes siguiente, lo que puede hacer es eliminarlo y "
                      "volver a agregarlo si es necesario."});
        return;
    }
    // Its instalment would be charged in a month whose payslips are closed.
    if (Celda(row, kColMesSig).empty() && ChkMesCerrado(Payroll(), mesSig_, true)) {
        Informa("No puede mover este préstamo a " + FmtAnoMes(mesSig_, 1) + ", porque ese mes está cerrado.");
        return;
    }
    // The row is marked for saving only when AlternaMesSiguiente reports a change.
    if (AlternaMesSiguiente(row, kColMesSig, "este préstamo", mesSig_)) MarcaFila(row);
}

void FrmPrestamo::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // The employee cell of any row but the first opens only when the row above has an amount.
        if (row - 1 >= PrimeraFila() && TrimBlanks(Celda(row - 1, kColMonto)).empty()) return;
    } else if (!ColumnaEnOrden(row, col)) {
        return;
    }
    switch (col) {
        case kColEmpleado:
            kind = KindEmpleado(row);
            break;
        case kColDescrip:
            EditaTexto(kind, 50);
            break;
        case kColTipo:
            kind = kEditList;
            break;
        case kColMonto:
            // The cell is rewritten without grouping before editing. Format with an empty pattern
            // turns "1,234.50" back into plain digits, and 10 is passed to EditaTexto.
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            EditaTexto(kind, 10);
            break;
        case kColCuota:
        case kColNCuotas:
            // Instalment number and count are rewritten the same way, with 3 passed to EditaTexto.
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            EditaTexto(kind, 3);
            break;
        case kColMesSig:
            // A click on "Mes Sig." toggles through MesSiguiente, and no editor opens.
            MesSiguiente(row);
            break;
        default:
            break;
    }
}

bool FrmPrestamo::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    // Shows the message, selects the cell and sets cancel to 2. AfterEdit still returns true, and
    // the text is still normalised below.
    const auto rechaza = [&](const std::string& msg) {
        Informa(msg);
        GridSelRange(*Grid, row, col);
        cancel = 2;
    };
    switch (col) {
        case kColMonto:
            // A blank amount stays blank; anything else is reformatted, for example "1500" becomes
            // "1,500.00".
            if (!TrimBlanks(text).empty()) text = Format(ValDbl(text), "#,##0.00");
            break;
        case kColEmpleado:
            EmpleadoElegido(row);
            break;
        case kColTipo:
            CodigoDeLista(row, kColTipo, kColTipoValor, 2);
            break;
        case kColCuota: {
            // The absolute value is rounded with CLngVb, so "-4" becomes 4. The count is compared
            // only when it is above zero: with 12 instalments, 13 is refused, and with a count of
            // 0 any number passes here.
            const int32_t n = CLngVb(std::fabs(Val(text)));
            const int32_t total = Num(row, kColNCuotas);
            if (total > 0 && total < n) rechaza("El número de la cuota actual no puede mayor la cantidad de cuotas.");
            text = std::to_string(n);
            break;
        }
        case kColNCuotas: {
            // A count of 0 skips the check, and a count below the current instalment is refused.
            // With instalment 5, a count of 3 is refused.
            const int32_t n = CLngVb(std::fabs(Val(text)));
            if (n > 0 && n < Num(row, kColCuota))
                rechaza("La cantidad de cuotas no puede ser inferior al número de la cuota actual.");
            text = std::to_string(n);
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmPrestamo::EditKeyPress(int16_t& key) {
    // The amount takes decimal keys with a sign; the instalment number and count take whole
    // numbers with a sign.
    if (Grid->Col() == kColMonto) KeyDecimalSigno(key);
    else if (Grid->Col() == kColCuota || Grid->Col() == kColNCuotas) KeyEnteroSigno(key);
}

std::string FrmPrestamo::TextoInfo() const {
    const int32_t r = Grid->Row(), c = Grid->Col();
    // The text joins the header cell of row 0 for the current column with the current cell's
    // value.
    std::string t = Celda(0, c) + ": " + Celda(r, c);
    if (c == kColMesSig && TrimBlanks(Celda(r, c)).empty()) t += " Mover este préstamo al mes siguiente.";
    return t;
}

// ---- validation and save ----

bool FrmPrestamo::ValidaGrid() {
    // Zero amounts are allowed but counted. Negative ones fail.
    int32_t ceros = 0;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (TrimBlanks(Celda(r, 0)).empty() || Grid->RowHeight(r) == 0) continue;
        if (TrimBlanks(Celda(r, kColDescrip)).empty()) return Falla("Debe ingresar una descripción", r, kColDescrip);
        if (TrimBlanks(Celda(r, kColTipo)).empty()) return Falla("Debe ingresar tipo de valor", r, kColTipo);
        if (TrimBlanks(Celda(r, kColMonto)).empty()) return Falla("Debe ingresar un monto", r, kColMonto);
        const double monto = ValDbl(Celda(r, kColMonto));
        if (monto < 0) return Falla("Debe ingresar un valor positivo, mayor que cero.", r, kColMonto);
        if (monto == 0) ++ceros;
        const double cuota = ValDbl(Celda(r, kColCuota));
        const double total = ValDbl(Celda(r, kColNCuotas));
        // This also catches a missing count: instalment 2 with count 0 fails here, even though
        // AfterEdit accepted a count of 0.
        if (cuota > total)
            return Falla("La cantidad de cuotas no puede ser inferior al número de la cuota actual.", r, kColNCuotas);
        // A count without an instalment number fails, so instalment 0 with count 12 is refused.
        if (cuota == 0 && total > 0) return Falla("Debe ingresar el número de la cuota actual.", r, kColCuota);
    }
    // This notice is reached only when every row has passed, and only if some amount is zero.
    if (ceros > 0)
        qsr::Informa({TipoAviso::Informacion, "Hay " + std::to_string(ceros) + " prestamos con monto cero."});
    return true;
}

void FrmPrestamo::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaPrestamo p;
    p.idEmpl = f.idEmpl;
    const bool siguiente = TrimBlanks(Celda(r, kColMesSig)) == "Si";
    // A row flagged "Si" is saved under the next month instead of the month shown.
    p.anoMes = siguiente ? mesSig_ : AnoMes();
    p.Descrip = Celda(r, kColDescrip);
    p.TipoValor = Num(r, kColTipoValor);
    p.Monto = ValDbl(Celda(r, kColMonto));
    p.NCuotas = CLngVb(ValDbl(Celda(r, kColNCuotas)));
    p.CuotaActual = CLngVb(ValDbl(Celda(r, kColCuota)));
    // The statement is built here instead of through AgregaSentencia. It keeps the grid row and
    // invalidates the row's own month, plus the next month for a moved loan.
    SentenciaGrilla s = f.estado == 'I' ? InsertaPrestamo(EmpresaActual.idEmpresa, p)
                                        : ActualizaPrestamo(EmpresaActual.idEmpresa, f.clave, p);
    s.fila = r;
    s.invalida.push_back(MesDe(f));
    if (siguiente) s.invalida.push_back({f.idEmpl, mesSig_, f.nombre});
    plan.sentencias.push_back(std::move(s));
}

// ---- states and certificate ----

void FrmPrestamo::SetLoaded(bool b) {
    // The base state is set first, then the certificate button follows the loaded flag alone.
    FrmEntradaMensual::SetLoaded(b);
    // The certificate is made from what is stored, also in a closed month.
    Bt_CertPrest->setEnabled(b);
}

void FrmPrestamo::Bt_CertPrest_Click() {
    const int32_t r = Grid->Row();
    // Nothing happens when the cursor is outside the data rows or the row has no employee id.
    if (r < PrimeraFila() || r >= Grid->Rows()) return;
    const int32_t idEmpl = Num(r, kColIdEmpl);
    if (idEmpl <= 0) return;
    // A disabled month selector is taken to mean unsaved edits. The clerk must confirm, then the
    // OK button is clicked, and the certificate continues only if result() is Accepted.
    if (!cb_Mes->isEnabled()) {
        if (!Confirma("Antes de generar el certificado de préstamo, es necesario grabar los datos.\r\n\r\n"
                      "¿Desea continuar?",
                      true))
            return;
        // A certificate is never issued from rows that are not stored.
        bt_Ok->click();
        if (result() != QDialog::Accepted) return;
    }
    // The certificate fields are copied from the shown cell text, so the amount keeps its display
    // formatting.
    CertPrestamo c;
    c.descrip = Celda(r, kColDescrip);
    c.montoTexto = Celda(r, kColMonto);
    c.nCuotas = Celda(r, kColNCuotas);
    c.cuota = Celda(r, kColCuota);
    c.tipoValor = Celda(r, kColTipo);
    SetCamposPrestamo(c);
    ArgsVentana a;
    a.idEmpl = idEmpl;
    a.anoMes = AnoMes();
    a.modo = kDocPrestamo;
    a.conservaCamposDoc = true;  // its own fields are set
    a.texto = Celda(r, kColEmpleado);
    // The document window is opened by its registered name, with the employee, the month shown and
    // the loan document mode.
    AbreVentana("FrmPrtDoc.FEdit", this, "Certificado de Préstamo", a);
}

}  // namespace qsr
