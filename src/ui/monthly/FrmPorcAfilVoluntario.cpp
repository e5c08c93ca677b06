// Voluntary affiliate contributions (see FrmPorcAfilVoluntario.h).
#include "ui/monthly/FrmPorcAfilVoluntario.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/Ahorros.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/ListaEmpleados.h"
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

using F = FrmPorcAfilVoluntario;
constexpr int32_t kDecimales = 2;

FrmEntradaMensual::Config Configuracion() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmPorcAfilVoluntario";
    c.caption = "Afiliado Voluntario (Cónyugue)";
    c.cols = F::kCols;
    c.colEmpl = F::kColIdEmpl;
    c.colClave = F::kColId;
    c.colEstado = F::kColEstado;
    c.tabla = "AfiliadoVoluntario";
    c.campoClave = "idAfVol";
    c.copia = FrmEntradaMensual::ModoCopia::Reemplaza;
    c.colaPorEmpleado = true;
    c.copiaRolPrivado = false;
    c.conCopiaExcel = false;
    c.marcaRechazada = false;
    c.tituloCCosto = false;
    c.filasExtra = 3;
    c.msgCopiaSoloLectura =
        "No puede copiar valores anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No pueden eliminar los valores para Afiliado Voluntario, porque ya han sido utilizados para la emisión de "
        "sueldos o el período aún no ha sido creado.";
    c.msgBorraPregunta = "¿Esta seguro de eliminar los registros seleccionados?";
    c.queSeGraba = "los aportes del afiliado voluntario";
    return c;
}

}  // namespace

FrmPorcAfilVoluntario::FrmPorcAfilVoluntario(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, Configuracion(), idEmpl, mes, ano) {
    Label2 = new QLabel(QStringLiteral("NOTA: el porcentaje se calcula sobre el Sueldo Base del empleado"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    AgregaBajoGrilla(Label2);
    AvisoSoloExport(false);
    Inicia();
}

int16_t FrmPorcAfilVoluntario::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPorcAfilVoluntario f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPorcAfilVoluntario::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    const int32_t anchos[] = {2750, 1050, 2750, 1500, 900, 1200, 1200};
    const char* titulos[] = {"Empleado",   "Rut",           "Afiliado Voluntario", "Entidad Financiera",
                             "Tipo Valor", "Capitalización", "Ahorro"};
    for (int32_t c = 0; c < kCols; ++c) {
        if (c <= kColAhorro) {
            Grid->SetColWidth(c, anchos[c]);
            const bool derecha = c == kColRut || c == kColCapital || c == kColAhorro;
            Grid->SetColAlignment(c, derecha ? kAlignRightCenter : kAlignLeftCenter);
            Grid->SetTextMatrix(0, c, titulos[c]);
        } else {
            Grid->SetColWidth(c, 0);
        }
    }
    Grid->SetColAlignment(kColUltima, kAlignCenterCenter);
    FillList(Grid->ColList(kColAfp), DbSession.Db, "SELECT AFP, idAFP FROM AFP ORDER BY AFP", -1);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    for (int32_t t = kTipoPorcentaje; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 1);
}

void FrmPorcAfilVoluntario::LlenaEmpleados(int32_t anoMes, int32_t) {
    // Once, for the month shown when the window opened.
    if (empleadosListos_) return;
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true, true);
    empleadosListos_ = true;
}

void FrmPorcAfilVoluntario::LoadGrid(bool bCopia, int32_t filaInicio) {
    const int32_t m = AnoMes();
    FiltroMensual f;
    f.anoMes = bCopia ? AnoMesAnterior(m / 100, m % 100) : m;
    f.idCCosto = CbGetData(Cb_CCosto, -1);
    f.idEmpl = IdEmplIni();
    f.copia = bCopia;
    f.primerDia = FechaYMD(m / 100, m % 100, 1);
    DbParams params;
    const std::string sql = SqlAfVol(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idAfVol"));
        const int32_t tipo = q.Lng("TipoAfVol");
        Grid->SetTextMatrix(r, kColAfiliado, ProperCase(q.Txt("NombreAfVol")));
        Grid->SetTextMatrix(r, kColAfp, q.Txt("AFP"));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        Grid->SetTextMatrix(r, kColCapital, FmtValorGuardado(tipo, q.Dbl("ValorCapVol"), kDecimales));
        Grid->SetTextMatrix(r, kColAhorro, FmtValorGuardado(tipo, q.Dbl("ValorAhorroVol"), kDecimales));
        Grid->SetTextMatrix(r, kColUltima, q.Lng("UltimaCotizacion") != 0 ? "Si" : "");
        Grid->SetTextMatrix(r, kColIdAfp, std::to_string(q.Lng("idAFP")));
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
    }
    TerminaCarga(n);
}

int32_t FrmPorcAfilVoluntario::AnchoImpresion(int32_t col) const {
    // The value type prints narrower than it shows.
    const int32_t w = FrmEntradaMensual::AnchoImpresion(col);
    return col == kColTipo ? std::max(0, w - 300) : w;
}

// ---- cell rules ----

void FrmPorcAfilVoluntario::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kColRut) return;
    if (col == kColEmpleado) {
        if (row - 1 >= PrimeraFila() && Grid->RowHeight(row - 1) > 0 &&
            (Celda(row - 1, kColCapital).empty() || Celda(row - 1, kColAhorro).empty()))
            return;
        kind = KindEmpleado(row);
        return;
    }
    if (!ColumnaEnOrden(row, col)) return;
    switch (col) {
        case kColCapital:
        case kColAhorro:
            antes_ = Format(ValDbl(Celda(row, col)), "");
            Grid->SetTextMatrix(row, col, antes_);
            kind = kEditText;
            break;
        case kColUltima:
            Grid->SetTextMatrix(row, col, Celda(row, col) == "Si" ? "" : "Si");
            break;
        case kColAfp:
        case kColTipo:
            kind = kEditList;
            break;
        default:  // the affiliate's name comes from the employee record
            break;
    }
}

bool FrmPorcAfilVoluntario::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    switch (col) {
        case kColEmpleado: {
            for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
                if (r == row || Grid->RowHeight(r) == 0 || Celda(r, 0).empty() || Celda(r, 0) != text) continue;
                Informa("Ya existe este empleado en la lista");
                cancel = 2;
                return false;
            }
            bool activo = false;
            const std::string afiliado = GetNombreAfVol(CbGetData(Grid->ColList(0), -1), activo);
            Grid->SetTextMatrix(row, kColAfiliado, afiliado);
            if (afiliado.empty() || !activo) {
                Informa("Este empleado no tiene Afiliado Voluntario vigente. Regístrelo en la ventana de ingreso de "
                        "datos del empelado.");
                cancel = 2;
                return false;
            }
            EmpleadoElegido(row);
            break;
        }
        case kColAfp:
            Grid->SetTextMatrix(row, kColIdAfp, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColTipo:
            Grid->SetTextMatrix(row, kColCodTipo, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColCapital:
        case kColAhorro:
            text = LeftLen(TrimBlanks(text), 12);
            if (!text.empty()) text = FmtValorDigitado(Num(row, kColCodTipo), text, antes_, kDecimales);
            break;
        default:
            break;
    }
    return true;
}

void FrmPorcAfilVoluntario::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColCapital || Grid->Col() == kColAhorro) KeyDecimalSigno(key);
}

// ---- validation and save ----

bool FrmPorcAfilVoluntario::ValidaGrid() {
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        if (Celda(r, kColAfiliado).empty())
            return Falla("Debe registrar los datos del Afiliado Voluntario en la ventana de ingreso de datos del "
                         "Empleado.",
                         r, kColAfiliado);
        if (Celda(r, kColAfp).empty())
            return Falla("Debe ingresar nombre de una entidad para el Afiliado Voluntario", r, kColAfp);
        if (Celda(r, kColTipo).empty()) return Falla("Debe ingresar el tipo de valor", r, kColTipo);
        const double cap = ValDbl(Celda(r, kColCapital)), aho = ValDbl(Celda(r, kColAhorro));
        if (cap == 0 && aho == 0)
            return Falla("Debe ingresar un valor en la columna Capitalización o en la columna Ahorro.", r, kColAhorro);
        if (Num(r, kColCodTipo) == kTipoPorcentaje) {
            if (cap > 200) return Falla("El porcentaje es demasiado grande.", r, kColCapital);
            if (aho > 200) return Falla("El porcentaje es demasiado grande.", r, kColAhorro);
        }
    }
    const auto repetido = [this](int32_t r) {
        return "El Afiliado Voluntario del empleado '" + Celda(r, 0) + "' está repetido.";
    };
    for (int32_t j = PrimeraFila(); j < Grid->Rows() && !Celda(j, 0).empty(); ++j) {
        for (int32_t k = j + 1; k < Grid->Rows() && !Celda(k, 0).empty(); ++k) {
            if (Grid->RowHeight(j) == 0 || Grid->RowHeight(k) == 0) continue;
            if (Celda(j, 0) == Celda(k, 0) && Celda(j, kColAfp) == Celda(k, kColAfp))
                return Falla(repetido(j), k, kColCapital);
        }
    }
    // One row per employee and month, as the table's unique index has it.
    std::vector<FilaClave> visibles;
    std::vector<int32_t> claves;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (!Celda(r, kColId).empty()) claves.push_back(Num(r, kColId));
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        visibles.push_back({r, Num(r, kColIdEmpl), 0, Num(r, kColId)});
    }
    const ChoqueClave c = ChocaIndiceUnico(
        visibles, claves, ClavesGuardadas("AfiliadoVoluntario", "idAfVol", "", EmpresaActual.idEmpresa, AnoMes()),
        Copiado() ? Cola().Ids() : std::vector<int32_t>());
    if (c.fila < 0) return true;
    if (c.otraFila >= 0) return Falla(repetido(c.fila), c.fila, kColCapital);
    return Falla("El Afiliado Voluntario del empleado '" + Celda(c.fila, 0) +
                     "' ya está grabado en este mes, en una fila que no se muestra con el filtro actual.",
                 c.fila, kColCapital);
}

void FrmPorcAfilVoluntario::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaAfVol a;
    a.idEmpl = f.idEmpl;
    a.idAFP = Num(r, kColIdAfp);
    a.TipoAfVol = Num(r, kColCodTipo);
    a.ValorCapVol = ValorGuardado(a.TipoAfVol, Celda(r, kColCapital));
    a.ValorAhorroVol = ValorGuardado(a.TipoAfVol, Celda(r, kColAhorro));
    a.UltimaCotizacion = Celda(r, kColUltima) == "Si" ? 1 : 0;
    SentenciaGrilla s = f.estado == 'I' ? InsertaAfVol(EmpresaActual.idEmpresa, AnoMes(), a)
                                        : ActualizaAfVol(EmpresaActual.idEmpresa, AnoMes(), f.clave, a);
    s.fila = r;
    s.invalida.push_back(MesDe(f));
    plan.sentencias.push_back(std::move(s));
}

}  // namespace qsr
