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
#include "payroll/AyudasVentanas.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/core/GridFormat.h"
#include "ui/core/GridRows.h"
#include "ui/core/KeyFilter.h"
#include "ui/monthly/AvisosVentana.h"

namespace qsr {

namespace {

using F = FrmPorcAPVC;
constexpr int32_t kDecimales = 2;

FrmEntradaMensual::Config Configuracion() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmPorcAPVC";
    c.caption = "Ahorro Previsional Voluntario Colectivo  (APVC)";
    c.cols = F::kCols;
    c.colEmpl = F::kColIdEmpl;
    c.colClave = F::kColId;
    c.colEstado = F::kColEstado;
    c.tabla = "APVCEmp";
    c.campoClave = "idAPVCEmp";
    c.copia = FrmEntradaMensual::ModoCopia::Reemplaza;
    c.colaPorEmpleado = true;
    c.agregaFilas = false;
    c.tituloCCosto = false;
    c.msgCopiaSoloLectura =
        "No puede copiar valores anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No puede eliminar los valores de APV Colectivo, porque ya ha sido utilizado para la emisión de sueldos o el "
        "período aún no ha sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los registros seleccionados?";
    c.queSeGraba = "el APV colectivo";
    return c;
}

}  // namespace

FrmPorcAPVC::FrmPorcAPVC(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, Configuracion(), idEmpl, mes, ano) {
    const char* notas[] = {
        "NOTA: El porcentaje se calcula sobre el Sueldo Base del empleado. Régimen: indica si rebaja el monto del APV "
        "de la base para el impuesto único.",
        "Forma de pago: indica si el pago va directamente a la institución seleccionada (directa) o si la institución "
        "seleccionada recibe el pago y lo traspasa a la administradora de fondos que corresponda (indirecta); la "
        "forma de pago no cambia el cálculo."};
    for (size_t i = 0; i < La_Msg.size(); ++i) {
        La_Msg[i] = new QLabel(QString::fromUtf8(notas[i]), this);
        La_Msg[i]->setObjectName(QStringLiteral("La_Msg_%1").arg(i));
        La_Msg[i]->setWordWrap(true);
        AgregaBajoGrilla(La_Msg[i]);
    }
    AvisoSoloExport(false);
    Inicia();
}

int16_t FrmPorcAPVC::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPorcAPVC f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPorcAPVC::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    const int32_t anchos[] = {3000, 1050, 1500, 850, 900, 1200, 1200, 1200, 1000};
    const char* titulos[] = {"Empleado",       "Rut",           "Entidad Financiera", "Régimen",    "Tipo Valor",
                             "Valor Empleado", "Valor Empresa", "Forma de Pago",      "N° Contrato"};
    for (int32_t c = 0; c < kCols; ++c) {
        if (c <= kColContrato) {
            Grid->SetColWidth(c, anchos[c]);
            int16_t a = kAlignLeftCenter;
            if (c == kColRut || c == kColValorEmpleado || c == kColValorEmpresa) a = kAlignRightCenter;
            if (c == kColRegimen) a = kAlignCenterCenter;
            Grid->SetColAlignment(c, a);
            Grid->SetTextMatrix(0, c, titulos[c]);
        } else {
            Grid->SetColWidth(c, 0);
        }
    }
    FillList(Grid->ColList(kColEntidad), DbSession.Db, "SELECT APV, idAPV FROM NombresAPV ORDER BY APV", -1);
    QComboBox* regimen = Grid->ColList(kColRegimen);
    regimen->clear();
    for (int32_t k = 1; k <= 2; ++k) CbAddItem(regimen, NombreRegimen(k), k, k == 2);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    for (int32_t t = kTipoPesos; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == kTipoPesos);
    QComboBox* forma = Grid->ColList(kColFormaPago);
    forma->clear();
    for (int32_t k = 1; k <= 2; ++k) CbAddItem(forma, NombreFormaPago(k), k, k == 1);
}

void FrmPorcAPVC::LlenaEmpleados(int32_t anoMes, int32_t) {
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true, false, true);
}

void FrmPorcAPVC::LoadGrid(bool bCopia, int32_t filaInicio) {
    const int32_t m = AnoMes();
    FiltroMensual f;
    f.anoMes = bCopia ? AnoMesAnterior(m / 100, m % 100) : m;
    f.idCCosto = CbGetData(Cb_CCosto, -1);
    f.idEmpl = IdEmplIni();
    f.copia = bCopia;
    f.primerDia = FechaYMD(m / 100, m % 100, 1);
    mesTope_ = LeeMesTopeAPV(f.anoMes);
    if (mesTope_.valorUF < 0) Informa("Falta la UF de " + FmtAnoMes(f.anoMes, 0) + ".");
    DbParams params;
    const std::string sql = SqlAPVC(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idAPVCEmp"));
        const int32_t regimen = q.Lng("idRegimen"), tipo = q.Lng("TipoAPV"), forma = q.Lng("FormaPago");
        Grid->SetTextMatrix(r, kColEntidad, q.Txt("APV"));
        Grid->SetTextMatrix(r, kColRegimen, NombreRegimen(regimen));
        Grid->SetTextMatrix(r, kColCodRegimen, std::to_string(regimen));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
        Grid->SetTextMatrix(r, kColValorEmpleado, FmtValorGuardado(tipo, q.Dbl("ValorEmpleado"), kDecimales));
        Grid->SetTextMatrix(r, kColValorEmpresa, FmtValorGuardado(tipo, q.Dbl("ValorEmpresa"), kDecimales));
        Grid->SetTextMatrix(r, kColContrato, TrimBlanks(q.Txt("NumContrato")));
        Grid->SetTextMatrix(r, kColFormaPago, NombreFormaPago(forma));
        Grid->SetTextMatrix(r, kColCodFormaPago, std::to_string(forma));
        Grid->SetTextMatrix(r, kColIdAPV, std::to_string(q.Lng("idAPV")));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmPorcAPVC::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        if (row - 1 >= PrimeraFila() && Grid->RowHeight(row - 1) > 0 &&
            (Celda(row - 1, kColValorEmpleado).empty() || Celda(row - 1, kColValorEmpresa).empty()))
            return;
        kind = KindEmpleado(row);
    } else if (!ColumnaEnOrden(row, col)) {
        return;
    } else if (col == kColValorEmpleado || col == kColValorEmpresa) {
        antes_ = Format(ValDbl(Celda(row, col)), "");
        Grid->SetTextMatrix(row, col, antes_);
        kind = kEditText;
    } else if (col == kColContrato) {
        kind = kEditText;
        Grid->TextEditor()->setMaxLength(20);
    } else {
        kind = kEditList;
    }
    // A new row is always at hand below the one being edited.
    if (row == Grid->Rows() - 1) Grid->SetRows(Grid->Rows() + 1);
}

bool FrmPorcAPVC::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t&) {
    switch (col) {
        case kColEmpleado:
            EmpleadoElegido(row);
            break;
        case kColEntidad:
            Grid->SetTextMatrix(row, kColIdAPV, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColRegimen:
            Grid->SetTextMatrix(row, kColCodRegimen, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColTipo:
            Grid->SetTextMatrix(row, kColCodTipo, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColFormaPago:
            Grid->SetTextMatrix(row, kColCodFormaPago, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColValorEmpleado:
        case kColValorEmpresa: {
            text = LeftLen(TrimBlanks(text), 12);
            const int32_t tipo = Num(row, kColCodTipo);
            if (!text.empty()) text = FmtValorDigitado(tipo, text, antes_, kDecimales);
            const int32_t otra = col == kColValorEmpleado ? kColValorEmpresa : kColValorEmpleado;
            MuestraAvisos(
                AvisoTopeAPVC(tipo, ValDbl(text) + ValDbl(Celda(row, otra)), Num(row, kColCodRegimen), mesTope_));
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmPorcAPVC::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColValorEmpleado || Grid->Col() == kColValorEmpresa) KeyDecimalSigno(key);
}

// ---- validation and save ----

bool FrmPorcAPVC::ValidaGrid() {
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
    const auto repetido = [this](int32_t r) { return "El APV Colectivo del empleado '" + Celda(r, 0) + "' está repetido."; };
    for (int32_t j = PrimeraFila(); j < Grid->Rows() && !Celda(j, 0).empty(); ++j) {
        for (int32_t k = j + 1; k < Grid->Rows() && !Celda(k, 0).empty(); ++k) {
            if (Grid->RowHeight(j) == 0 || Grid->RowHeight(k) == 0) continue;
            if (Celda(j, 0) != Celda(k, 0) || Celda(j, kColEntidad) != Celda(k, kColEntidad)) continue;
            if (UCase(TrimBlanks(Celda(j, kColContrato))) != UCase(TrimBlanks(Celda(k, kColContrato)))) continue;
            return Falla(repetido(j), k, kColEntidad);
        }
    }
    // What the table's unique index would refuse: one row per employee,
    // month and institution, counting the stored rows the grid does not show.
    std::vector<FilaClave> visibles;
    std::vector<int32_t> claves;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (!Celda(r, kColId).empty()) claves.push_back(Num(r, kColId));
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        visibles.push_back({r, Num(r, kColIdEmpl), Num(r, kColIdAPV), Num(r, kColId)});
    }
    const ChoqueClave c =
        ChocaIndiceUnico(visibles, claves, ClavesGuardadas("APVCEmp", "idAPVCEmp", "idAPV", EmpresaActual.idEmpresa, AnoMes()),
                         Copiado() ? Cola().Ids() : std::vector<int32_t>());
    if (c.fila < 0) return true;
    if (c.otraFila >= 0) return Falla(repetido(c.fila), c.fila, kColEntidad);
    return Falla("El APV Colectivo del empleado '" + Celda(c.fila, 0) + "' en '" + Celda(c.fila, kColEntidad) +
                     "' ya está grabado en este mes, en una fila que no se muestra con el filtro actual.",
                 c.fila, kColEntidad);
}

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
    SentenciaGrilla s = f.estado == 'I' ? InsertaAPVC(EmpresaActual.idEmpresa, AnoMes(), a)
                                        : ActualizaAPVC(EmpresaActual.idEmpresa, AnoMes(), f.clave, a);
    s.fila = r;
    s.invalida.push_back(MesDe(f));
    plan.sentencias.push_back(std::move(s));
}

}  // namespace qsr
