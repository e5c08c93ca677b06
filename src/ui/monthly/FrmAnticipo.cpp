// The month's salary advances (see FrmAnticipo.h).
#include "ui/monthly/FrmAnticipo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/Anticipos.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/payslips/FrmEfectivo.h"

namespace qsr {

namespace {

// Used as the window caption and as the title of the cash window.
constexpr const char* kCaption = "Anticipos";
// Passed as the document dialog's modo when the certificate is requested.
constexpr int16_t kDocAnticipo = 5;

// Columns 5 to 7 hold the employee id, the stored key and the row state the frame tracks. The copy
// replaces the month's rows instead of adding to them.
FrmEntradaMensual::Config Configuracion() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmAnticipo";
    c.caption = kCaption;
    c.cols = FrmAnticipo::kCols;
    c.colEmpl = FrmAnticipo::kColIdEmpl;
    c.colClave = FrmAnticipo::kColId;
    c.colEstado = FrmAnticipo::kColEstado;
    c.tabla = "Anticipos";
    c.campoClave = "idAnticip";
    c.copia = FrmEntradaMensual::ModoCopia::Reemplaza;
    c.msgCopiaSoloLectura =
        "No puede copiar anticipos anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No puede eliminar anticipos, porque ya han sido utilizados para la emisión de sueldos o el período aún no ha "
        "sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar loa anticipos seleccionados?";
    c.queSeGraba = "los anticipos";
    c.colsCifra = {FrmAnticipo::kColMonto};
    return c;
}

}  // namespace

// Both buttons are created before Inicia(), because SetLoaded dereferences them.
FrmAnticipo::FrmAnticipo(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, Configuracion(), idEmpl, mes, ano) {
    Bt_CertAntic = AgregaBoton("Bt_CertAntic", "Cerificado Anticipo", "", [this] { Bt_CertAntic_Click(); });
    Bt_Efectivo = AgregaBoton("Bt_Efectivo", "Efectivo...", "Calcular el efectivo requerido para el pago de los empleados",
                              [this] { Bt_Efectivo_Click(); });
    Inicia();
}

int16_t FrmAnticipo::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmAnticipo f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

// The five visible columns match enum values 0 to 4. Columns 5 to 7 hold the ids and row state and
// get no header here.
void FrmAnticipo::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter;
    ArmaColumnas(1, {{3000, izq, "Empleado"},
                     {1050, der, "RUT"},
                     {3100, izq, "Descripción"},
                     {400, der, "Día"},
                     {1050, der, "Monto ($)"}});
}

// FiltroCarga(bCopia) chooses what the query reads. AgregaFila places the employee, RUT, id and
// key (marked for insertion when copying, as SentenciasFila expects), and n is the count handed to
// TerminaCarga. Amounts are shown with grouping and no decimals.
void FrmAnticipo::LoadGrid(bool bCopia, int32_t filaInicio) {
    const FiltroMensual f = FiltroCarga(bCopia);
    DbParams params;
    const std::string sql = SqlAnticipos(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("RUT")), q.Lng("idEmpl"), q.Lng("idAnticip"));
        Grid->SetTextMatrix(r, kColDescrip, q.Txt("Descrip"));
        Grid->SetTextMatrix(r, kColDia, std::to_string(q.Lng("Dia")));
        Grid->SetTextMatrix(r, kColMonto, Format(q.Dbl("Monto"), "#,##0"));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmAnticipo::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // The RUT is never edited; it follows the employee chosen.
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // A row's employee can be chosen only after the row above has an amount, so rows fill top
        // down. The first data row has no row above and is always allowed.
        if (row - 1 >= PrimeraFila() && TrimBlanks(Celda(row - 1, kColMonto)).empty()) return;
        kind = KindEmpleado(row);
        return;
    }
    // Any other column is edited only when ColumnaEnOrden allows it for this row.
    if (!ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColDescrip:
            // Limits: 50 characters of description, 2 for the day and 10 for the amount.
            EditaTexto(kind, 50);
            break;
        case kColDia:
            EditaTexto(kind, 2);
            break;
        case kColMonto:
            // The grouped text is replaced by the plain number before editing. AfterEdit formats
            // it back, so the editor never holds separators.
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            EditaTexto(kind, 10);
            break;
        default:
            break;
    }
}

bool FrmAnticipo::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        case kColMonto:
            // A blank amount stays blank, so ValidaGrid can report it.
            if (!TrimBlanks(text).empty()) text = Format(ValDbl(text), "#,##0");
            break;
        case kColEmpleado:
            EmpleadoElegido(row);
            break;
        case kColDia: {
            const int32_t m = AnoMes();
            // AnoMes packs year and month, so 202402 gives 2024 and 2. Typing 30 then fails
            // DiaValido, the clerk is told, and cancel is set so the value is not kept.
            if (!DiaValido(m / 100, m % 100, CLngVb(Val(text)))) {
                Informa("Día inválido");
                cancel = 4;
            }
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmAnticipo::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColDia) KeyEntero(key);
    else if (Grid->Col() == kColMonto) KeyDecimal(key);
}

// ---- validation and save ----

bool FrmAnticipo::ValidaGrid() {
    // Rows with no employee and hidden rows (height 0) are skipped. The first fault stops the
    // check on its cell. A blank or zero day fails through Val <= 0. Zero amounts are counted and
    // reported, but the save goes ahead.
    int32_t ceros = 0;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (TrimBlanks(Celda(r, 0)).empty() || Grid->RowHeight(r) == 0) continue;
        if (TrimBlanks(Celda(r, kColDescrip)).empty()) return Falla("Debe ingresar una descripción.", r, kColDescrip);
        if (Val(Celda(r, kColDia)) <= 0) return Falla("Debe ingresar el día que se entregó el anticipo.", r, kColDia);
        if (TrimBlanks(Celda(r, kColMonto)).empty()) return Falla("Debe ingresar un monto.", r, kColMonto);
        const double monto = ValDbl(Celda(r, kColMonto));
        if (monto < 0) return Falla("Debe ingresar un valor positivo, mayor que cero.", r, kColMonto);
        if (monto == 0) ++ceros;
    }
    if (ceros > 0)
        qsr::Informa({TipoAviso::Informacion, "Hay " + std::to_string(ceros) + " anticipos con monto cero."});
    return true;
}

// An 'I' row is inserted under the open company and the loaded month. Any other marked state
// updates the stored row by its key f.clave.
void FrmAnticipo::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaAnticipo a;
    a.idEmpl = f.idEmpl;
    a.Descrip = Celda(r, kColDescrip);
    a.Dia = Num(r, kColDia);
    a.Monto = ValDbl(Celda(r, kColMonto));
    SentenciaGrilla s = f.estado == 'I' ? InsertaAnticipo(EmpresaActual.idEmpresa, AnoMes(), a)
                                        : ActualizaAnticipo(EmpresaActual.idEmpresa, f.clave, a);
    AgregaSentencia(plan, f, std::move(s));
}

// ---- states, cash and certificate ----

void FrmAnticipo::SetLoaded(bool b) {
    // The base sets the frame's own controls first; these two stay usable even when editing is
    // not.
    FrmEntradaMensual::SetLoaded(b);
    // Both work from what is shown, also in a closed month.
    Bt_CertAntic->setEnabled(b);
    Bt_Efectivo->setEnabled(b);
}

// Every row with an employee is passed, with a flag for rows marked deleted, so EfectivoAnticipos
// can leave them out. The window opens only when at least one row is not deleted.
void FrmAnticipo::Bt_Efectivo_Click() {
    std::vector<MontoAnticipo> montos;
    bool hay = false;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (TrimBlanks(Celda(r, 0)).empty()) continue;
        // A row marked deleted is not paid.
        const bool borrado = Celda(r, kColEstado) == "D";
        hay = hay || !borrado;
        montos.push_back({Celda(r, kColMonto), borrado});
    }
    if (!hay) {
        Informa("No hay anticipos,");
        return;
    }
    FrmEfectivo::View(this, EfectivoAnticipos(montos), kCaption);
}

void FrmAnticipo::Bt_CertAntic_Click() {
    const int32_t r = Grid->Row();
    if (r < PrimeraFila() || r >= Grid->Rows()) return;
    const int32_t idEmpl = Num(r, kColIdEmpl);
    if (idEmpl <= 0) return;
    // A disabled cb_Mes is taken as the sign that the shown rows are not all stored. The clerk
    // must agree to a save, and the certificate goes on only when that save left the dialog
    // Accepted.
    if (!cb_Mes->isEnabled()) {
        if (!Confirma("Antes de generar el certificado de anticipo, es necesario grabar los datos.\r\n\r\n"
                      "¿Desea continuar?",
                      true))
            return;
        // A certificate is never issued from rows that are not stored.
        bt_Ok->click();
        if (result() != QDialog::Accepted) return;
    }
    const int32_t m = AnoMes();
    // The current row gives the day, description and amount, with year and month taken from
    // AnoMes.
    SetCamposAnticipo(m / 100, m % 100, Num(r, kColDia), Celda(r, kColDescrip), Celda(r, kColMonto));
    std::string descripcion = SqlDescripAnticipos(EmpresaActual.idEmpresa, m);
    ArgsVentana a;
    a.idEmpl = idEmpl;
    a.anoMes = m;
    a.modo = kDocAnticipo;
    a.texto = Celda(r, kColEmpleado);
    // The dialog gets the address of descripcion and may rewrite it. The text after the dialog is
    // what GenCertAnticipos receives.
    a.respuesta = &descripcion;
    a.conservaCamposDoc = true;  // its own fields are set
    const int32_t codigo = AbreVentana("FrmPrtDoc.FEdit", this, "Certificado de Anticipo", a);
    // The code packs several choices. For 110005: 110005 % 100000 = 10005, which is above 10000,
    // so files are made. The template is 110005 % 10000 = 5, and codigo > 100000 is true for
    // PlantillaDoc's third argument. A code of 10000 or below returns here.
    if (codigo % 100000 <= 10000) return;
    // The dialog asked for the files of the month's advances.
    std::vector<CertAnticipo> filas;
    // Every grid row from the first data row is passed with its index, including blank and deleted
    // ones.
    for (int32_t f = PrimeraFila(); f < Grid->Rows(); ++f)
        filas.push_back({f, Num(f, kColIdEmpl), Celda(f, kColRut), Celda(f, kColDescrip), Num(f, kColDia),
                         Celda(f, kColMonto)});
    // The wait cursor is reset as soon as generation ends, so the count message is shown without
    // it.
    std::optional<RelojEspera> reloj(std::in_place);
    const ResultadoCertAnticipos res = GenCertAnticipos(
        Payroll(), m, PlantillaDoc(Payroll(), codigo % 10000, codigo > 100000), descripcion, filas);
    reloj.reset();
    if (res.archivos > 0)
        Informa("Se generaron " + std::to_string(res.archivos) + " archivos en la carpeta\r\n" + res.carpeta);
}

}  // namespace qsr
