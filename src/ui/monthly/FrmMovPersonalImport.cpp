// The Law 21.227 movement file read into the movements grid (see
// FrmMovPersonal.h and monthly/ImportL21227.h).
#include <QApplication>
#include <QComboBox>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "monthly/ImportL21227.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/DlgHelpers.h"
#include "ui/FEd3Grid.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "ui/monthly/FrmMovPersonal.h"

namespace qsr {

namespace {

constexpr uint32_t kAzul = 0xFF0000;  // blue, as the grids take colours

}  // namespace

// The RelojEspera object lives until ImportL21227 returns, so it spans the whole import, including
// the file chooser and any messages raised while rows are placed.
void FrmMovPersonal::bt_Imp21227_Click() {
    RelojEspera reloj;
    ImportL21227();
}

void FrmMovPersonal::ImportL21227() {
    const int32_t m = AnoMes();
    // RechazoMesL21227 returns an empty string when the month may take Law 21.227 movements; any
    // other text is shown and the import stops before a folder is made or a file is asked for.
    if (const std::string r = RechazoMesL21227(m); !r.empty()) return Informa(r);

    const std::string carpeta = CarpetaImportL21227(QelEnv.WorkDir, EmpresaActual.Rut);
    MakeDir(QelEnv.WorkDir + "/Import", true);
    MakeDir(carpeta, true);  // a folder that cannot be made only leaves the chooser elsewhere
    OpenDlgInfo info;
    info.DialogTitle = "Datos para Ley 21.227";
    info.Flags = kOpenDlgFileMustExist;
    info.Filter = "Separado por tabulaciones|*.txt|Todos|*.*";
    info.InitDir = carpeta;
    info.FileName = ArchivoPropuestoL21227(carpeta, m);
    const std::string archivo = PrtDialog(this, info);
    // An empty name means the chooser was closed without a file, and the grid is left untouched.
    if (archivo.empty()) return;

    // The whole file is read into memory in binary mode, so the parser gets the bytes exactly as
    // stored, line endings included.
    std::ifstream in(archivo, std::ios::binary);
    if (!in) {
        // errno is copied at once, because the calls that build the message could change it.
        const int e = errno;
        Informa(archivo + "\r\nError " + std::to_string(e) + ", " + std::strerror(e));
        return;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The employees that already have a Law 21.227 movement in the grid.
    std::vector<int32_t> conMovimiento;
    // libre ends as the first row with an empty employee cell, where imported rows start. Rows
    // that are hidden (height 0) or in state "D" are not counted as having a movement.
    int32_t libre = -1;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, kMpEmpleado).empty()) {
            if (libre < 0) libre = r;
            continue;
        }
        if (Grid->RowHeight(r) > 0 && Celda(r, kMpEstado) != "D" && EsCodigoLey21227(Num(r, kMpCodigo)))
            conMovimiento.push_back(Num(r, kMpIdEmpl));
    }
    // When every row is taken, ten rows are added and filling starts at the old end; for example,
    // a 20-row grid grows to 30 and libre becomes 20.
    if (libre < 0) {
        libre = Grid->Rows();
        Grid->SetRows(Grid->Rows() + 10);
    }

    // The lambda turns each RUT read from the file into an employee through the payroll lookup.
    // The employees listed in conMovimiento are handed to the parser along with the file.
    const std::vector<EventoL21227> eventos = LeeArchivoL21227(
        bytes, m, [](int32_t rut) { return BuscaEmpleadoL21227(Payroll(), rut); }, conMovimiento);
    // Redraw stays off while the cells are filled and is turned back on after the last event.
    Grid->SetRedraw(false);
    bool agregadas = false;
    for (const EventoL21227& e : eventos) {
        if (e.clase == EventoL21227::Clase::Rechazo) {
            // Choosing Cancel on a rejection stops the rest of the file, but rows already placed
            // stay in the grid.
            if (MsgLog(e.texto, vbOKCancel | vbExclamation) == vbCancel) break;
            continue;
        }
        if (e.clase == EventoL21227::Clase::Aviso) {
            Informa(e.texto);
            continue;
        }
        const FilaL21227& f = e.fila;
        // The grid grows ten rows at a time whenever the next free row would fall past the end.
        if (libre >= Grid->Rows()) Grid->SetRows(Grid->Rows() + 10);
        Grid->SetTextMatrix(libre, kMpEmpleado, f.nombre);
        Grid->SetTextMatrix(libre, kMpTipo, TextoMovimiento(f.tipoMov));
        Grid->SetTextMatrix(libre, kMpDesde, FechaTexto(f.desde));
        Grid->SetTextMatrix(libre, kMpHasta, FechaTexto(f.hasta));
        Grid->SetTextMatrix(libre, kMpReduc, f.celdas.reduc);
        Grid->SetTextMatrix(libre, kMpImponible, f.celdas.imponible);
        Grid->SetTextMatrix(libre, kMpPagoAFC, f.celdas.pagoAFC);
        Grid->SetTextMatrix(libre, kMpPRenta, f.celdas.pRenta);
        Grid->SetTextMatrix(libre, kMpPlanUF, f.celdas.planUF);
        // The columns from here down hold the numeric employee id, movement code and day numbers,
        // beside the text shown in the visible cells.
        Grid->SetTextMatrix(libre, kMpIdEmpl, std::to_string(f.idEmpl));
        Grid->SetTextMatrix(libre, kMpCodigo, std::to_string(f.tipoMov));
        Grid->SetTextMatrix(libre, kMpDiaDesde, std::to_string(f.desde));
        Grid->SetTextMatrix(libre, kMpDiaHasta, std::to_string(f.hasta));
        GridForeColor(*Grid, libre, -1, kAzul);
        // Each placed row is drawn in blue and marked with state "I" through the kMpId and
        // kMpEstado columns.
        GridRowDel(*Grid, libre, "I", kMpId, kMpEstado, true);
        ++libre;
        agregadas = true;
    }
    GridAddRow(*Grid, 0);
    Grid->SetRedraw(true);
    // Rows of this month are pending now: the month stays until they are saved.
    if (agregadas) BloqueaFiltros();
}

}  // namespace qsr
