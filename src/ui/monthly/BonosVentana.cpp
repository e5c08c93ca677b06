// What the bonus windows share (see BonosVentana.h).
#include "ui/monthly/BonosVentana.h"

#include <QComboBox>
#include <QPushButton>
#include <optional>

#include "app/AppState.h"
#include "app/EmpIdentity.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "monthly/Bonos.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "grid/KeyFilter.h"

namespace qsr {

// Fills only what the two bonus windows share: the copy replaces the month's rows, the info box,
// resizing and the locked cost centre are on, and the refusal and question texts are set. The
// table, key, columns, cifra columns and what a failed save names stay at Config's defaults for
// each window to fill.
FrmEntradaMensual::Config BonosVentana::ConfigBonos(const char* nombre, const std::string& caption) {
    Config c;
    c.nombre = nombre;
    c.caption = caption;
    c.copia = ModoCopia::Reemplaza;
    c.conInfo = true;
    c.redimensiona = true;
    c.bloqueaCCosto = true;
    c.msgCopiaSoloLectura =
        "No puede copiar bonos anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No puede eliminar bonos, porque ya han sido utilizados para la emisión de sueldos o el período aún no ha "
        "sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los bonos seleccionados?";
    return c;
}

BonosVentana::BonosVentana(QWidget* parent, Config cfg, Columnas cols, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, std::move(cfg), idEmpl, mes, ano), col_(cols) {}

// When GetIdAnoMesEmp gives nothing for the loaded month, the search is refused and "Aceptar" and
// printing are switched off, so nothing can be saved or printed for a month with no period.
bool BonosVentana::AntesDeBuscar() {
    if (GetIdAnoMesEmp(AnoMes())) return true;
    bt_Ok->setEnabled(false);
    bt_Prt->setEnabled(false);
    return false;
}

void BonosVentana::EditKeyPress(int16_t& key) {
    // Only the amount and instalment cells filter keys; every other column takes what is typed.
    if (Grid->Col() == col_.monto) KeyDecimal(key);
    else if (Grid->Col() == col_.cuotas) KeyEntero(key);
}

// The id comes from the employee list's current item, with -1 as CbGetData's fallback. The query
// runs only when the pick differs from the row's stored id or that cell is blank, so picking the
// same employee again costs nothing. If the query finds no row, the RUT and ended cells keep their
// old text. The union column is refreshed on every pick.
int32_t BonosVentana::EmpleadoDeBono(int32_t row, int32_t anoMes) {
    const int32_t id = CbGetData(Grid->ColList(0), -1);
    if (id != Num(row, col_.idEmpl) || Celda(row, col_.idEmpl).empty()) {
        Grid->SetTextMatrix(row, col_.idEmpl, std::to_string(id));
        Consulta q("SELECT FTermino, Rut FROM Empleados WHERE idEmpresa=? And idEmpl=?",
                   {DbValue(EmpresaActual.idEmpresa), DbValue(id)});
        if (!q.Eof()) {
            Grid->SetTextMatrix(row, col_.rut, FmtRut(Val(q.Txt("Rut"))));
            // "1" when FTermino falls before anoMes. Voltea and the Proporc column refuse their
            // options for such rows.
            Grid->SetTextMatrix(row, col_.terminado, FechaAntesDeMes(q.Lng("FTermino"), anoMes) ? "1" : "0");
        }
    }
    Grid->SetTextMatrix(row, col_.sindic, GetFDesdeSindic(Payroll(), id) > 0 ? "Si" : "No");
    return id;
}

void BonosVentana::CargaCuota(int32_t row, const Consulta& q, bool bCopia) {
    // A null Cuota leaves the cell untouched, so it stays blank on a new row.
    if (q.IsNull("Cuota")) return;
    std::optional<int32_t> cuota = q.Lng("Cuota");
    if (bCopia) cuota = CuotaCopiada(cuota);
    Grid->SetTextMatrix(row, col_.cuotas, std::to_string(*cuota));
}

// The checks run in order and stop at the first fault, which Falla reports on its cell. A missing
// type is read from the hidden code column but pointed at the visible list. A zero amount passes
// and only sets cero. The cap applies only to type 4: 150 fails, 100 passes.
bool BonosVentana::ValidaMonto(int32_t r, bool& cero) {
    cero = false;
    if (TrimBlanks(Celda(r, col_.tipoValor)).empty()) return Falla("Debe seleccionar un tipo para el monto.", r, col_.tipo);
    if (TrimBlanks(Celda(r, col_.monto)).empty()) return Falla("Debe ingresar un monto para el bono.", r, col_.monto);
    const double monto = ValDbl(Celda(r, col_.monto));
    if (monto < 0) return Falla("Debe ingresar un monto positivo para el bono, mayor que cero.", r, col_.monto);
    if (monto == 0) {
        cero = true;
        return true;
    }
    if (Num(r, col_.tipoValor) == 4 && monto > 100)
        return Falla("El porcentaje no puede ser más de 100%.", r, col_.monto);
    return true;
}

void BonosVentana::AvisaCeros(int32_t ceros) {
    // Zero rows count but never block the save; with none, nothing is shown.
    if (ceros > 0)
        qsr::Informa({TipoAviso::Informacion, "Hay " + std::to_string(ceros) + " bonos con monto cero."});
}

}  // namespace qsr
