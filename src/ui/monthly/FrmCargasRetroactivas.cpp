// The month's retroactive family allowance (see FrmCargasRetroactivas.h).
#include "ui/monthly/FrmCargasRetroactivas.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/CargasRetro.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// Builds the frame settings for this window: the hidden grid columns that hold the employee id,
// the record key and the row state, the table and key field that the save writes, and the fixed
// texts the frame shows when it refuses a delete, asks before one, or reports what was saved.
FrmEntradaMensual::Config ConfiguracionCargasRetroactivas() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmCargasRetroactivas";
    c.caption = "Cargas Retroactivas";
    c.cols = FrmCargasRetroactivas::kCols;
    c.colEmpl = FrmCargasRetroactivas::kColIdEmpl;
    c.colClave = FrmCargasRetroactivas::kColId;
    c.colEstado = FrmCargasRetroactivas::kColEstado;
    c.tabla = "CargasRetroactivas";
    c.campoClave = "IdCargaRetroactiva";
    // ModoCopia::Ninguna offers no copy from a previous month, and conCopiaExcel is off as well.
    c.copia = FrmEntradaMensual::ModoCopia::Ninguna;
    c.conCopiaExcel = false;
    c.tituloCCosto = false;
    c.msgBorraSoloLectura =
        "No puede eliminar cargas retroactivas, porque ya han sido utilizadas para la emisión de sueldos o el "
        "período aún no ha sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar las cargas retroactivas seleccionadas?";
    c.queSeGraba = "las cargas retroactivas";
    c.colsCifra = {FrmCargasRetroactivas::kColCargas, FrmCargasRetroactivas::kColMonto};
    return c;
}

}  // namespace

FrmCargasRetroactivas::FrmCargasRetroactivas(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, ConfiguracionCargasRetroactivas(), idEmpl, mes, ano) {
    // The export notice is switched on before Inicia, which starts the window, so the setting is
    // already in place when the first load runs.
    AvisoSoloExport(true);
    Inicia();
}

int16_t FrmCargasRetroactivas::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    // The dialog lives on the stack, and Resultado is read only after exec returns.
    FrmCargasRetroactivas f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmCargasRetroactivas::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter;
    ArmaColumnas(1, {{3000, izq, "Empleado"},
                     {1050, der, "Rut"},
                     {3000, izq, "Descripción"},
                     {1200, der, "Núm. Cargas"},
                     {1200, der, "Monto ($)"}});
}

void FrmCargasRetroactivas::LlenaEmpleados(int32_t, int32_t) {
    // Any active employee may have loads paid late, card or not.
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, 0, true);
}

void FrmCargasRetroactivas::LoadGrid(bool, int32_t filaInicio) {
    // Passing false builds the filter for an ordinary load, not for a copy.
    const FiltroMensual f = FiltroCarga(false);
    DbParams params;
    const std::string sql = SqlCargasRetro(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    // n counts the rows added and is handed to TerminaCarga once the query is exhausted.
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r =
            AgregaFila(false, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("IdCargaRetroactiva"));
        Grid->SetTextMatrix(r, kColDescrip, q.Txt("Descrip"));
        // Both figures are written as whole numbers with thousands separators, so 12345 shows as
        // "12,345".
        Grid->SetTextMatrix(r, kColCargas, Format(q.Dbl("NumCargas"), "#,##0"));
        Grid->SetTextMatrix(r, kColMonto, Format(q.Dbl("Monto"), "#,##0"));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmCargasRetroactivas::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Rut is never editable: returning early leaves kind as it arrived.
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        // A new employee can't be picked while the row above has no amount. The row - 1 >=
        // PrimeraFila test keeps the first data row exempt from this check.
        if (row - 1 >= PrimeraFila() && TrimBlanks(Celda(row - 1, kColMonto)).empty()) return;
        kind = KindEmpleado(row);
        return;
    }
    // Other columns go through ColumnaEnOrden first; when it refuses, kind stays as it came.
    if (!ColumnaEnOrden(row, col)) return;
    if (col == kColDescrip) {
        EditaTexto(kind, 50);
    } else if (col == kColMonto) {
        // The amount is reformatted with an empty format before editing, so "12,345" becomes the
        // plain number 12345 in the editor.
        Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
        EditaTexto(kind, 10);
    } else {
        EditaTexto(kind, 32767);
    }
}

bool FrmCargasRetroactivas::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        case kColEmpleado: {
            // One row per employee and month.
            if (EmpleadoEnOtraFila(row)) {
                Informa("Ya existe este empleado en la lista");
                cancel = 2;
                return false;
            }
            EmpleadoElegido(row);
            break;
        }
        case kColCargas:
            if (!TrimBlanks(text).empty()) {
                // The typed number of loads is normalised, and an amount is proposed from the
                // employee in the hidden id column, the month and that count.
                text = Format(ValDbl(text), "#,##0");
                const PropuestaCargas p = MontoCargasRetro(CeldaEntero(*Grid, row, kColIdEmpl), AnoMes(), ValDbl(text));
                // A tramo of 0 only produces this notice. The proposed amount is still written
                // into the row.
                if (p.tramo == 0)
                    Informa("Falta definir el tramo de asignación familiar para este empleado en la ventana de sueldos.");
                // The proposal overwrites any amount already in the row.
                Grid->SetTextMatrix(row, kColMonto, Format(p.monto, "#,##0"));
            }
            break;
        case kColMonto:
            // A cleared amount stays blank; ValidaGrid later rejects the row.
            if (!TrimBlanks(text).empty()) text = Format(ValDbl(text), "#,##0");
            break;
        default:
            break;
    }
    return true;
}

void FrmCargasRetroactivas::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColMonto) KeyDecimalSigno(key);
}

bool FrmCargasRetroactivas::ValidaGrid() {
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        // Rows with no employee, and rows hidden by a zero height, are skipped.
        if (TrimBlanks(Celda(r, 0)).empty() || Grid->RowHeight(r) == 0) continue;
        for (const auto& [c, msg] : {std::pair{kColDescrip, "Debe ingresar una descripción"},
                                     std::pair{kColMonto, "Debe ingresar un monto"}}) {
            // The first empty required cell stops validation through Falla at that cell. The
            // number of loads is not required.
            if (TrimBlanks(Celda(r, c)).empty()) return Falla(msg, r, c);
        }
    }
    return true;
}

void FrmCargasRetroactivas::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaCargasRetro c;
    c.idEmpl = f.idEmpl;
    c.Descrip = Celda(r, kColDescrip);
    c.NumCargas = ValDbl(Celda(r, kColCargas));
    c.Monto = ValDbl(Celda(r, kColMonto));
    // Rows in state 'I' are inserted for the company and the month. Any other marked row updates
    // the record found by its key.
    SentenciaGrilla s = f.estado == 'I' ? InsertaCargasRetro(EmpresaActual.idEmpresa, AnoMes(), c)
                                        : ActualizaCargasRetro(EmpresaActual.idEmpresa, f.clave, c);
    AgregaSentencia(plan, f, std::move(s));
}

}  // namespace qsr
