// Savings in the AFP's second account (see FrmPorcCuenta2.h).
#include "ui/monthly/FrmPorcCuenta2.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/Ahorros.h"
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

namespace qsr {

namespace {

using F = FrmPorcCuenta2;
constexpr int32_t kDecimales = 5;

FrmEntradaMensual::Config Configuracion() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmPorcCuenta2";
    c.caption = "Cuenta de Ahorro Voluntario AFP (Cuenta 2)";
    c.cols = F::kCols;
    c.colEmpl = F::kColIdEmpl;
    c.colClave = F::kColId;
    c.colEstado = F::kColEstado;
    c.tabla = "Cuenta2Emp";
    c.campoClave = "idCuenta2Emp";
    c.copia = FrmEntradaMensual::ModoCopia::Reemplaza;
    c.colaPorEmpleado = true;
    c.marcaRechazada = false;
    c.tituloCCosto = false;
    c.msgCopiaSoloLectura =
        "No puede copiar valores anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No puede eliminar el valor de Ahorro Voluntario, porque ya ha sido utilizado para la emisión de sueldos o el "
        "período aún no ha sido creado.";
    c.msgBorraPregunta = "¿Esta seguro de eliminar los ahorros seleccionados?";
    c.queSeGraba = "el ahorro voluntario";
    return c;
}

}  // namespace

FrmPorcCuenta2::FrmPorcCuenta2(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, Configuracion(), idEmpl, mes, ano) {
    Cb_CCosto->setToolTip(QStringLiteral("Centros de Costo"));
    La_Nota = new QLabel(QStringLiteral("NOTA: el porcentaje se calcula sobre el Sueldo Base del empleado"), this);
    La_Nota->setObjectName(QStringLiteral("La_Nota"));
    AgregaBajoGrilla(La_Nota);
    AvisoSoloExport(false);
    Inicia();
}

int16_t FrmPorcCuenta2::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPorcCuenta2 f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPorcCuenta2::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    const int32_t anchos[] = {3000, 1050, 1500, 1000, 1300, 2000};
    const char* titulos[] = {"Empleado", "RUT", "Entidad Financiera", "Tipo ", "Valor", "N° Contrato"};
    for (int32_t c = 0; c < kCols; ++c) {
        if (c <= kColContrato) {
            Grid->SetColWidth(c, anchos[c]);
            Grid->SetColAlignment(c, c == kColRut || c == kColValor ? kAlignRightCenter : kAlignLeftCenter);
            Grid->SetTextMatrix(0, c, titulos[c]);
        } else {
            Grid->SetColWidth(c, 0);
        }
    }
    FillList(Grid->ColList(kColAfp), DbSession.Db, "SELECT AFP, idAFP FROM AFP ORDER BY AFP", -1);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    for (int32_t t = kTipoPorcentaje; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 1);
}

void FrmPorcCuenta2::LlenaEmpleados(int32_t anoMes, int32_t) {
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true);
}

void FrmPorcCuenta2::LoadGrid(bool bCopia, int32_t filaInicio) {
    const int32_t m = AnoMes();
    FiltroMensual f;
    f.anoMes = bCopia ? AnoMesAnterior(m / 100, m % 100) : m;
    f.idCCosto = CbGetData(Cb_CCosto, -1);
    f.idEmpl = IdEmplIni();
    f.copia = bCopia;
    f.primerDia = FechaYMD(m / 100, m % 100, 1);
    DbParams params;
    const std::string sql = SqlCuenta2(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r =
            AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idCuenta2Emp"));
        const int32_t tipo = q.Lng("TipoCuenta2");
        Grid->SetTextMatrix(r, kColAfp, ProperCase(q.Txt("AFP")));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        Grid->SetTextMatrix(r, kColValor, FmtValorGuardado(tipo, q.Dbl("ValorCuenta2"), kDecimales));
        Grid->SetTextMatrix(r, kColContrato, TrimBlanks(q.Txt("NumContrato")));
        Grid->SetTextMatrix(r, kColIdAfp, std::to_string(q.Lng("idAFP")));
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
        Grid->SetTextMatrix(r, kColEligeAfp, std::to_string(q.Lng("Regimen")));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmPorcCuenta2::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        if (row - 1 >= PrimeraFila() && Grid->RowHeight(row - 1) > 0 && Celda(row - 1, kColValor).empty()) return;
        kind = KindEmpleado(row);
        return;
    }
    if (!ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColValor:
            antes_ = Format(ValDbl(Celda(row, col)), "");
            Grid->SetTextMatrix(row, col, antes_);
            kind = kEditText;
            break;
        case kColContrato:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(20);
            break;
        case kColAfp:
            if (Num(row, kColEligeAfp) == 1) kind = kEditList;
            break;
        case kColTipo:
            kind = kEditList;
            break;
        default:
            break;
    }
}

bool FrmPorcCuenta2::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        case kColEmpleado: {
            for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
                if (r == row || Grid->RowHeight(r) == 0 || Celda(r, 0).empty() || Celda(r, 0) != text) continue;
                Informa("Ya existe este empleado en la lista");
                cancel = 2;
                return false;
            }
            EmpleadoElegido(row);
            const AfpEmpleado afp = GetAfpEmpl(Payroll(), Num(row, kColIdEmpl));
            Grid->SetTextMatrix(row, kColEligeAfp, "0");
            if (afp.idAFP < 0) {
                Informa("Este empleado no tiene AFP asignada. Debe seleccionar la AFP para la Cuenta de Ahorro "
                        "Voluntario.");
                Grid->SetTextMatrix(row, kColEligeAfp, "1");
            }
            Grid->SetTextMatrix(row, kColIdAfp, std::to_string(afp.idAFP));
            Grid->SetTextMatrix(row, kColAfp, afp.idAFP > 0 ? ProperCase(afp.AFP) : std::string());
            break;
        }
        case kColAfp:
            if (Num(row, kColEligeAfp) == 1)
                Grid->SetTextMatrix(row, kColIdAfp, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColTipo:
            Grid->SetTextMatrix(row, kColCodTipo, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColValor:
            text = LeftLen(TrimBlanks(text), 12);
            if (!text.empty()) text = FmtValorDigitado(Num(row, kColCodTipo), text, antes_, kDecimales);
            break;
        default:
            break;
    }
    return true;
}

void FrmPorcCuenta2::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColValor) KeyDecimalSigno(key);
}

// ---- validation and save ----

bool FrmPorcCuenta2::ValidaGrid() {
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        if (Celda(r, kColTipo).empty()) return Falla("Debe seleccionar un tipo de valor.", r, kColTipo);
        const double v = ValDbl(Celda(r, kColValor));
        if (v <= 0) return Falla("Debe ingresar un valor positivo.", r, kColValor);
        const int32_t tipo = Num(r, kColCodTipo);
        if (tipo == kTipoPorcentaje && v > 200) return Falla("El porcentaje es demasiado grande.", r, kColValor);
        if (tipo == kTipoUF && v > 2000) return Falla("La cantidad de UF es demasiado grande.", r, kColValor);
    }
    const auto repetida = [this](int32_t r) { return "La AFP del empleado '" + Celda(r, 0) + "' está repetida."; };
    for (int32_t j = PrimeraFila(); j < Grid->Rows() && !Celda(j, 0).empty(); ++j) {
        for (int32_t k = j + 1; k < Grid->Rows() && !Celda(k, 0).empty(); ++k) {
            if (Grid->RowHeight(j) == 0 || Grid->RowHeight(k) == 0) continue;
            if (Celda(j, 0) == Celda(k, 0) && Celda(j, kColAfp) == Celda(k, kColAfp) &&
                Celda(j, kColContrato) == Celda(k, kColContrato))
                return Falla(repetida(j), k, kColAfp);
        }
    }
    // One row per employee, month and AFP, as the table's unique index has it.
    std::vector<FilaClave> visibles;
    std::vector<int32_t> claves;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (!Celda(r, kColId).empty()) claves.push_back(Num(r, kColId));
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        visibles.push_back({r, Num(r, kColIdEmpl), Num(r, kColIdAfp), Num(r, kColId)});
    }
    const ChoqueClave c = ChocaIndiceUnico(
        visibles, claves, ClavesGuardadas("Cuenta2Emp", "idCuenta2Emp", "idAFP", EmpresaActual.idEmpresa, AnoMes()),
        Copiado() ? Cola().Ids() : std::vector<int32_t>());
    if (c.fila < 0) return true;
    if (c.otraFila >= 0) return Falla(repetida(c.fila), c.fila, kColAfp);
    return Falla("La AFP del empleado '" + Celda(c.fila, 0) +
                     "' ya está grabada en este mes, en una fila que no se muestra con el filtro actual.",
                 c.fila, kColAfp);
}

void FrmPorcCuenta2::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaCuenta2 c;
    c.idEmpl = f.idEmpl;
    c.idAFP = Num(r, kColIdAfp);
    c.TipoCuenta2 = Num(r, kColCodTipo);
    c.ValorCuenta2 = ValorGuardado(c.TipoCuenta2, Celda(r, kColValor));
    c.NumContrato = Celda(r, kColContrato);
    SentenciaGrilla s = f.estado == 'I' ? InsertaCuenta2(EmpresaActual.idEmpresa, AnoMes(), c)
                                        : ActualizaCuenta2(EmpresaActual.idEmpresa, AnoMes(), f.clave, c);
    s.fila = r;
    s.invalida.push_back(MesDe(f));
    plan.sentencias.push_back(std::move(s));
}

}  // namespace qsr
