// The month's centralised bonuses (see FrmBonosCentr.h).
#include "ui/monthly/FrmBonosCentr.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "app/EmpIdentity.h"
#include "app/Vocabularios.h"
#include "common/Archivos.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/Ahorros.h"
#include "monthly/Bonos.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/monthly/FrmTiposBono.h"

namespace qsr {

namespace {

constexpr const char* kCaptionBonosCentr = "Bonos Centralizados";
constexpr const char* kSinCentralizados = "No existen Bonos Centralizados en el mes anterior para copiar.";

}  // namespace

// Starts from the settings shared by the bonus windows and points the grid's hidden employee, key
// and state columns at the BonosAdm table and its idBonoAdm key; only the amount column is listed
// in colsCifra.
FrmEntradaMensual::Config FrmBonosCentr::Configuracion() {
    Config c = ConfigBonos("FrmBonosCentr", kCaptionBonosCentr);
    c.cols = kCols;
    c.colEmpl = kColIdEmpl;
    c.colClave = kColId;
    c.colEstado = kColEstado;
    c.tabla = "BonosAdm";
    c.campoClave = "idBonoAdm";
    c.borraSoloLecturaPrimero = true;
    c.queSeGraba = "los bonos centralizados";
    c.colsCifra = {kColMonto};
    return c;
}

namespace {

// Returns the given field as the shown text and idTBono as the data, for the current company's
// types with Vigente nonzero, sorted by that field. For company 7, SqlTiposVigentes("Descrip")
// gives "SELECT Descrip, idTBono FROM TiposBono WHERE idEmpresa=7 And Vigente<>0 ORDER BY
// Descrip". Because both grid lists carry idTBono as data, a code choice and a description choice
// both lead to the same hidden column.
std::string SqlTiposVigentes(const char* texto) {
    return std::string("SELECT ") + texto + ", idTBono FROM TiposBono WHERE idEmpresa=" +
           std::to_string(EmpresaActual.idEmpresa) + " And Vigente<>0 ORDER BY " + texto;
}

}  // namespace

FrmBonosCentr::FrmBonosCentr(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : BonosVentana(parent, Configuracion(),
                   {kColRut, kColSindic, kColMonto, kColCuotas, kColIdEmpl, kColTipoValor, kColTipo, kColTerminado},
                   idEmpl, mes, ano) {
    cb_TBono = new QComboBox(this);
    cb_TBono->setObjectName(QStringLiteral("cb_TBono"));
    cb_TBono->setMinimumWidth(110);
    AgregaFiltro(new QLabel(QStringLiteral("T. Bono:"), this));
    AgregaFiltro(cb_TBono);
    CbAddItem(cb_TBono, "(todos)", 0, true);
    FillList(cb_TBono, DbSession.Db, SqlTiposVigentes("CodTBono"), -2);
    // A new type filter only marks the window as not loaded; the grid is not searched again here.
    connect(cb_TBono, &QComboBox::currentIndexChanged, this, [this] { SetLoaded(false); });

    bt_TBonos = AgregaBoton("bt_TBonos", "Tipos Bono...", "", [this] { FrmTiposBono::Muestra(this); });
    bt_Calculadora = AgregaBoton("bt_Calculadora", "Calculadora", "Calculadora", [] { OpenCalc(); });
    // Inicia runs last, after the filter widgets and buttons have been added.
    Inicia();
}

int16_t FrmBonosCentr::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmBonosCentr f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmBonosCentr::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter, centro = kAlignCenterCenter;
    ArmaColumnas(1, {{2900, izq, "Empleado"},
                     {1050, der, "Rut"},
                     {800, centro, "Sindicaliz."},
                     {1000, izq, "Cód. Bono"},
                     {4000, izq, "Descripción"},
                     {500, centro, "Tipo"},
                     {1200, der, "Monto"},
                     {700, der, "Cuotas"}});
    // The code and description lists are cleared and refilled on every grid setup, so they show
    // the types that are current at that moment.
    QComboBox* codigos = Grid->ColList(kColCodigo);
    codigos->clear();
    FillList(codigos, DbSession.Db, SqlTiposVigentes("CodTBono"), -2);
    QComboBox* nombres = Grid->ColList(kColDescrip);
    nombres->clear();
    FillList(nombres, DbSession.Db, SqlTiposVigentes("Descrip"), -2);
    // Two bonus types may share a description (only the code is unique).
    Grid->SetColItem(kColCodigo, kColIdTBono);
    Grid->SetColItem(kColDescrip, kColIdTBono);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    // The value-type list offers types 2 to 4, with 2 preselected.
    for (int32_t t = 2; t <= 4; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 2);
}

void FrmBonosCentr::LoadGrid(bool bCopia, int32_t filaInicio) {
    const int32_t m = AnoMes();
    FiltroBonos f{FiltroCarga(bCopia)};
    f.idTBono = std::max(0, CbGetData(cb_TBono, 0));
    DbParams params;
    const std::string sql = SqlBonosAdm(Payroll(), f, bCopia && desdeLineas_, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r =
            AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idBonoAdm"));
        // The employee counts as "Si" when FDesdeSindic is above zero and as "No" otherwise.
        Grid->SetTextMatrix(r, kColSindic, q.Lng("FDesdeSindic") > 0 ? "Si" : "No");
        Grid->SetTextMatrix(r, kColIdTBono, std::to_string(q.Lng("idTBono")));
        Grid->SetTextMatrix(r, kColCodigo, q.Txt("CodTBono"));
        Grid->SetTextMatrix(r, kColDescrip, q.Txt("Descrip"));
        const int32_t tipo = q.Lng("TipoValor");
        Grid->SetTextMatrix(r, kColMonto, FmtMontoBono(tipo, q.Dbl("Monto")));
        Grid->SetTextMatrix(r, kColTipoValor, std::to_string(tipo));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        Grid->SetTextMatrix(r, kColTSueldo, std::to_string(q.Lng("TSueldo")));
        // "1" marks a bonus whose FTermino falls before the loaded month m; otherwise the row gets
        // "0".
        Grid->SetTextMatrix(r, kColTerminado, FechaAntesDeMes(q.Lng("FTermino"), m) ? "1" : "0");
        CargaCuota(r, q, bCopia);
    }
    // TerminaCarga receives the number of rows just read.
    TerminaCarga(n);
}

bool FrmBonosCentr::HayDatosCopia(int32_t mesAnterior) {
    // Reset on every call, so a copy from bonus lines chosen earlier does not carry over to the
    // next copy.
    desdeLineas_ = false;
    const int32_t empresa = EmpresaActual.idEmpresa;
    if (CuentaBonosMes("BonosAdm", empresa, mesAnterior) > 0) return true;
    // Bonus lines are offered only when the working month has none of its own and the previous
    // month has some. If the user declines, the method returns false and nothing is copied.
    if (CuentaBonosMes("Bonos", empresa, AnoMes()) == 0 && CuentaBonosMes("Bonos", empresa, mesAnterior) > 0) {
        if (!Confirma("No hay Bonos Centralizados en el mes anterior para copiar.\r\n¿Desea copiarlos desde los Bonos "
                      "no centralizados desde " +
                      FmtAnoMes(mesAnterior, 1) + "?\r\nSi cambió la descripción que tenían, no podrá reconocerlos."))
            return false;
        desdeLineas_ = true;
        return true;
    }
    qsr::Informa({TipoAviso::Advertencia, kSinCentralizados});
    return false;
}

// ---- cell rules ----

void FrmBonosCentr::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Employee and description can be edited in any order. Every other column, including the code,
    // first needs ColumnaEnOrden to accept it.
    if (col != kColEmpleado && col != kColDescrip && !ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColEmpleado:
            kind = KindEmpleado(row);
            break;
        case kColCodigo:
        case kColDescrip:
        case kColTipo:
            kind = kEditList;
            break;
        case kColMonto:
            EditaTexto(kind, 10);
            // Before editing, the amount is rewritten with an empty format. For example,
            // "1,234.50" becomes a plain number the user can type over.
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            break;
        case kColCuotas:
            // Limited to two characters, so at most 99 months.
            EditaTexto(kind, 2);
            break;
        default:
            break;
    }
}

void FrmBonosCentr::SetTBonoRow(int32_t row) {
    Consulta q("SELECT CodTBono, Descrip, CodLRE FROM TiposBono WHERE idEmpresa=? And idTBono=?",
               {DbValue(EmpresaActual.idEmpresa), DbValue(Num(row, kColIdTBono))});
    // When the type is not found, the row's code and description are left as they were.
    if (q.Eof()) return;
    const std::string codigo = q.Txt("CodTBono");
    const std::string descrip = q.Txt("Descrip");
    // Both cells are rewritten from the same record, so the code and the description always name
    // one type.
    Grid->SetTextMatrix(row, kColCodigo, codigo);
    Grid->SetTextMatrix(row, kColDescrip, descrip);
    if (q.Lng("CodLRE") <= 0)
        Informa("El bono '" + descrip + "' (" + codigo + ") no será incluido en el LRE porque le falta el Tipo LRE.");
}

bool FrmBonosCentr::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t&) {
    switch (col) {
        case kColEmpleado:
            EmpleadoDeBono(row, AnoMes());
            break;
        case kColCodigo:
        case kColDescrip:
            CodigoDeLista(row, col, kColIdTBono);
            SetTBonoRow(row);
            // The edited text is replaced with the value SetTBonoRow wrote, so the cell keeps the
            // catalogue's text rather than the typed choice.
            text = Celda(row, col);
            break;
        case kColTipo:
            CodigoDeLista(row, kColTipo, kColTipoValor, 2);
            break;
        case kColMonto:
            // A blank amount stays blank; any other entry is shown with two decimals, for example
            // "1500" becomes "1,500.00".
            if (!TrimBlanks(text).empty()) text = Format(ValDbl(text), "#,##0.00");
            break;
        default:
            break;
    }
    return true;
}

// ---- validation and save ----

bool FrmBonosCentr::ValidaGrid() {
    int32_t ceros = 0;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        // Rows marked "D", rows with a blank first column and hidden rows (height 0) are not
        // checked.
        if (Celda(r, kColEstado) == "D" || TrimBlanks(Celda(r, 0)).empty() || Grid->RowHeight(r) == 0) continue;
        bool cero = false;
        // The first row that fails stops the check. Zero amounts are only counted, and then
        // reported once by AvisaCeros.
        if (!ValidaMonto(r, cero)) return false;
        if (cero) ++ceros;
    }
    AvisaCeros(ceros);
    return true;
}

void FrmBonosCentr::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    LineaBono b;
    b.idEmpl = f.idEmpl;
    b.idTBono = Num(r, kColIdTBono);
    b.TipoValor = Num(r, kColTipoValor);
    b.Monto = MontoBonoGrabado(b.TipoValor, Celda(r, kColMonto));
    // A blank months cell leaves Cuota at LineaBono's default.
    if (!TrimBlanks(Celda(r, kColCuotas)).empty()) b.Cuota = CLngVb(ValDbl(Celda(r, kColCuotas)));
    // State 'I' inserts a bonus for the working month; any other state updates the stored record
    // found by the row's key.
    SentenciaGrilla s = f.estado == 'I' ? InsertaBonoAdm(EmpresaActual.idEmpresa, AnoMes(), b)
                                        : ActualizaBonoAdm(EmpresaActual.idEmpresa, f.clave, b);
    AgregaSentencia(plan, f, std::move(s));
}

}  // namespace qsr
