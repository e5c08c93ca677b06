// Individual voluntary savings and agreed deposits (see FrmPorcAPVI.h).
#include "ui/monthly/FrmPorcAPVI.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/TextFold.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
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
#include "ui/monthly/AvisosVentana.h"

namespace qsr {

namespace {

using F = FrmPorcAPVI;
constexpr int32_t kDecimales = 5;

FrmEntradaMensual::Config Configuracion() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmPorcAPVI";
    c.caption = "Ahorro Previsional Voluntario Individual (APVI) y Depósito Convenido";
    c.cols = F::kCols;
    c.colEmpl = F::kColIdEmpl;
    c.colClave = F::kColId;
    c.colEstado = F::kColEstado;
    c.tabla = "APVEmp";
    c.campoClave = "idAPVEmp";
    c.copia = FrmEntradaMensual::ModoCopia::Reemplaza;
    c.colaPorEmpleado = true;
    c.marcaRechazada = false;
    c.tituloCCosto = false;
    c.msgCopiaSoloLectura =
        "No puede copiar valores anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    c.msgBorraSoloLectura =
        "No puede eliminar el valor de APV, porque ya ha sido utilizado para la emisión de sueldos o el período aún "
        "no ha sido creado.";
    c.msgBorraPregunta = "¿Está seguro de eliminar los registros seleccionados?";
    c.queSeGraba = "el ahorro previsional";
    return c;
}

}  // namespace

FrmPorcAPVI::FrmPorcAPVI(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : FrmEntradaMensual(parent, Configuracion(), idEmpl, mes, ano) {
    const char* notas[] = {
        "Notas:  - El porcentaje se calcula sobre las remuneraciones del empleado. Régimen: indica si rebaja el monto "
        "del APV de la base para el impuesto único.",
        "- Forma de pago: indica si el pago va directamente a la institución seleccionada (directa) o si la "
        "institución seleccionada recibe el pago y lo traspasa a la administradora de fondos que corresponda "
        "(indirecta); la forma de pago no cambia el cálculo."};
    for (size_t i = 0; i < La_Msg.size(); ++i) {
        La_Msg[i] = new QLabel(QString::fromUtf8(notas[i]), this);
        La_Msg[i]->setObjectName(QStringLiteral("La_Msg_%1").arg(i));
        La_Msg[i]->setWordWrap(true);
        AgregaBajoGrilla(La_Msg[i]);
    }
    AvisoSoloExport(false);
    Inicia();
}

int16_t FrmPorcAPVI::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmPorcAPVI f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

void FrmPorcAPVI::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(2);
    GridAlign(*Grid, false);
    const int32_t anchos[] = {3000, 1050, 1000, 900, 850, 900, 1000, 1100, 900, 1000};
    const char* arriba[] = {"Empleado", "Rut", "Entidad", "Forma", "Régimen", "Tipo", "Valor", "N° Contrato", "Tipo",
                            "Valor"};
    const char* abajo[] = {"", "", "Financiera", "de Pago", "", "APVI", "APVI", "", "Dep. Conv", "Dep. Conv."};
    for (int32_t c = 0; c < kCols; ++c) {
        if (c <= kColValorDC) {
            Grid->SetColWidth(c, anchos[c]);
            const bool derecha = c == kColRut || c == kColValorAPV || c == kColValorDC;
            Grid->SetColAlignment(c, derecha ? kAlignRightCenter : kAlignLeftCenter);
            Grid->SetTextMatrix(0, c, arriba[c]);
            Grid->SetTextMatrix(1, c, abajo[c]);
        } else {
            Grid->SetColWidth(c, 0);
        }
    }
    FillList(Grid->ColList(kColEntidad), DbSession.Db, "SELECT APV, idAPV FROM NombresAPV ORDER BY APV", -1);
    QComboBox* forma = Grid->ColList(kColFormaPago);
    forma->clear();
    for (int32_t k = 1; k <= 2; ++k) CbAddItem(forma, NombreFormaPago(k), k, k == 1);
    QComboBox* regimen = Grid->ColList(kColRegimen);
    regimen->clear();
    CbAddItem(regimen, NombreRegimen(1) + "-A", 1, false);
    CbAddItem(regimen, NombreRegimen(2) + "-B", 2, true);
    for (int32_t col : {int32_t(kColTipoAPV), int32_t(kColTipoDC)}) {
        QComboBox* tipo = Grid->ColList(col);
        tipo->clear();
        for (int32_t t = kTipoPorcentaje; t <= kTipoUF; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 1);
    }
}

void FrmPorcAPVI::LlenaEmpleados(int32_t anoMes, int32_t) {
    // The list of the month shown when the window opened, for its whole life.
    if (empleadosListos_) return;
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, IdEmplIni(), 0, anoMes, true);
    empleadosListos_ = true;
}

void FrmPorcAPVI::LoadGrid(bool bCopia, int32_t filaInicio) {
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
    const std::string sql = SqlAPVI(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idAPVEmp"));
        const int32_t regimen = q.Lng("idRegimen"), forma = q.Lng("FormaPago");
        const int32_t tipoAPV = q.Lng("TipoAPV"), tipoDC = q.Lng("TipoDepConv");
        Grid->SetTextMatrix(r, kColEntidad, q.Txt("APV"));
        Grid->SetTextMatrix(r, kColRegimen, NombreRegimen(regimen));
        Grid->SetTextMatrix(r, kColCodRegimen, std::to_string(regimen));
        Grid->SetTextMatrix(r, kColPatronal, q.Flag("Patronal") ? "1" : "0");
        Grid->SetTextMatrix(r, kColTipoAPV, NombreTipoValor(tipoAPV));
        Grid->SetTextMatrix(r, kColValorAPV, FmtValorGuardado(tipoAPV, q.Dbl("ValorAPV"), kDecimales));
        Grid->SetTextMatrix(r, kColContrato, TrimBlanks(q.Txt("NumContrato")));
        Grid->SetTextMatrix(r, kColFormaPago, NombreFormaPago(forma));
        Grid->SetTextMatrix(r, kColCodFormaPago, std::to_string(forma));
        Grid->SetTextMatrix(r, kColIdAPV, std::to_string(q.Lng("idAPV")));
        Grid->SetTextMatrix(r, kColCodTipoAPV, std::to_string(tipoAPV));
        Grid->SetTextMatrix(r, kColCodTipoDC, std::to_string(tipoDC));
        Grid->SetTextMatrix(r, kColTipoDC, NombreTipoValor(tipoDC));
        Grid->SetTextMatrix(r, kColValorDC, FmtValorGuardado(tipoDC, q.Dbl("ValorDepConv"), kDecimales));
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmPorcAPVI::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (col == kColRut) return;
    const auto refusa = [this](const char* msg, int32_t r = -1, int32_t c = -1) {
        Informa(msg);
        if (r >= 0) GridSelRange(*Grid, r, c);
    };
    if (col == kColEmpleado) {
        if (row - 1 >= PrimeraFila() && Grid->RowHeight(row - 1) > 0 && Celda(row - 1, kColValorAPV).empty()) return;
        kind = KindEmpleado(row);
        return;
    }
    if (col >= kColRegimen && col <= kColContrato) {
        if (Celda(row, kColEntidad).empty()) return refusa("Debe seleccionar la Entidad Financiera.");
        if (col > kColTipoAPV && Celda(row, kColTipoAPV).empty())
            return refusa("Debe seleccionar el Tipo APV.", row, kColTipoAPV);
        if (col == kColContrato && ValDbl(Celda(row, kColValorAPV)) <= 0)
            return refusa("Debe ingresar un valor para el APVI..");
        if (Celda(row, col - 1).empty())
            return refusa("Debe ingresar ordenadamente por columna los datos.", row, col - 1);
    } else if (col == kColTipoDC || col == kColValorDC) {
        if (Patronal(row)) return refusa("El Depósito Convenido sólo aplica para trabajadores, no a los socios.");
        if (Celda(row, kColEntidad).empty()) return refusa("Debe seleccionar la Entidad Financiera.");
        if (col == kColValorDC && Celda(row, kColTipoDC).empty())
            return refusa("Debe seleccionar el Tipo D. C.", row, kColTipoDC);
    }
    switch (col) {
        case kColValorAPV:
        case kColValorDC:
            antes_ = Format(ValDbl(Celda(row, col)), "");
            Grid->SetTextMatrix(row, col, antes_);
            kind = kEditText;
            break;
        case kColContrato:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(20);
            break;
        case kColEntidad:
        case kColFormaPago:
        case kColRegimen:
        case kColTipoAPV:
        case kColTipoDC:
            kind = kEditList;
            break;
        default:
            break;
    }
}

bool FrmPorcAPVI::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    const bool socio = Patronal(row);
    switch (col) {
        case kColEmpleado: {
            if (Payroll().opciones.PrtLiq != 1) {
                for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
                    if (r == row || Grid->RowHeight(r) == 0 || Celda(r, 0).empty() || Celda(r, 0) != text) continue;
                    Informa("Ya existe este empleado en la lista.");
                    qsr::Informa({TipoAviso::Informacion,
                                  "Para asignar más de un APV a un empleado, debe configurar la impresión de la "
                                  "liquidación tipo Extendida."});
                    cancel = 2;
                    return false;
                }
            }
            EmpleadoElegido(row);
            Grid->SetTextMatrix(row, kColPatronal, std::to_string(GetPatronal(Payroll(), Num(row, kColIdEmpl))));
            break;
        }
        case kColEntidad:
            Grid->SetTextMatrix(row, kColIdAPV, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColFormaPago:
            Grid->SetTextMatrix(row, kColCodFormaPago, std::to_string(CbGetData(Grid->ColList(col), 0)));
            break;
        case kColRegimen: {
            const int32_t regimen = CbGetData(Grid->ColList(col), 0);
            if (!AceptaChequeo(ChkTopeAPV(Num(row, kColCodTipoAPV), ValDbl(Celda(row, kColValorAPV)), regimen, socio,
                                          true, mesTope_))) {
                cancel = 4;
                return false;
            }
            Grid->SetTextMatrix(row, kColCodRegimen, std::to_string(regimen));
            break;
        }
        case kColTipoAPV:
        case kColTipoDC: {
            const bool apv = col == kColTipoAPV;
            const int32_t colValor = apv ? kColValorAPV : kColValorDC;
            const int32_t tipo = CbGetData(Grid->ColList(col), 0);
            if (!Celda(row, colValor).empty()) {
                const double v = ValDbl(Celda(row, colValor));
                if (!AceptaChequeo(ChkTopeAPV(tipo, v, apv ? Num(row, kColCodRegimen) : -1, socio, apv, mesTope_))) {
                    cancel = 4;
                    return false;
                }
                Grid->SetTextMatrix(row, colValor, FmtValorTipo(tipo, v, kDecimales));
            }
            Grid->SetTextMatrix(row, apv ? kColCodTipoAPV : kColCodTipoDC, std::to_string(tipo));
            break;
        }
        case kColValorAPV:
        case kColValorDC: {
            const bool apv = col == kColValorAPV;
            text = LeftLen(TrimBlanks(text), 12);
            if (text.empty()) break;
            const int32_t tipo = Num(row, apv ? kColCodTipoAPV : kColCodTipoDC);
            if (!AceptaChequeo(
                    ChkTopeAPV(tipo, ValDbl(text), apv ? Num(row, kColCodRegimen) : -1, socio, apv, mesTope_))) {
                cancel = 4;
                return false;
            }
            text = FmtValorDigitado(tipo, text, antes_, kDecimales);
            break;
        }
        default:
            break;
    }
    return true;
}

void FrmPorcAPVI::EditKeyPress(int16_t& key) {
    if (Grid->Col() == kColValorAPV || Grid->Col() == kColValorDC) KeyDecimalSigno(key);
}

// ---- validation and save ----

bool FrmPorcAPVI::ValidaGrid() {
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        const double apv = ValDbl(Celda(r, kColValorAPV)), dc = ValDbl(Celda(r, kColValorDC));
        if (Celda(r, kColEntidad).empty())
            return Falla("Debe ingresar nombre de una entidad para el APV.", r, kColEntidad);
        if (apv == 0 && dc == 0) return Falla("Debe ingresar un valor para APV o Depósito Convenido.", r, kColValorAPV);
        if (Celda(r, kColFormaPago).empty()) return Falla("Debe ingresar una Forma de Pago del APV.", r, kColFormaPago);
        if (apv != 0) {
            if (Celda(r, kColRegimen).empty())
                return Falla("Debe seleccionar Regimen de APV.\r\nEl regimen A (No rebaja) es aconsejable para rentas "
                             "medias y bajas.",
                             r, kColRegimen);
            if (Celda(r, kColTipoAPV).empty()) return Falla("Debe seleccionar Tipo de APV.", r, kColTipoAPV);
            const int32_t tipo = Num(r, kColCodTipoAPV);
            if (tipo == kTipoPorcentaje && apv > 200) return Falla("El porcentaje es demasiado grande.", r, kColValorAPV);
            if (tipo == kTipoUF && apv > 2000) return Falla("La cantidad de UF es demasiado grande.", r, kColValorAPV);
        }
        if (dc != 0 && Celda(r, kColTipoDC).empty()) return Falla("Debe seleccionar Tipo de D. C.", r, kColTipoDC);
    }
    for (int32_t j = PrimeraFila(); j < Grid->Rows() && !Celda(j, 0).empty(); ++j) {
        for (int32_t k = j + 1; k < Grid->Rows() && !Celda(k, 0).empty(); ++k) {
            if (Grid->RowHeight(j) == 0 || Grid->RowHeight(k) == 0) continue;
            if (Celda(j, 0) != Celda(k, 0) || Celda(j, kColEntidad) != Celda(k, kColEntidad)) continue;
            if (UCase(TrimBlanks(Celda(j, kColContrato))) != UCase(TrimBlanks(Celda(k, kColContrato)))) continue;
            return Falla("El APVI del empleado '" + Celda(j, 0) +
                             "' está repetido para la misma entidad financiera y número de contrato.",
                         k, kColValorAPV);
        }
    }
    return true;
}

void FrmPorcAPVI::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    FilaAPVI a;
    a.idEmpl = f.idEmpl;
    a.idAPV = Num(r, kColIdAPV);
    a.idRegimen = Num(r, kColCodRegimen);
    a.TipoAPV = Num(r, kColCodTipoAPV);
    a.ValorAPV = ValorGuardado(a.TipoAPV, Celda(r, kColValorAPV));
    a.NumContrato = Celda(r, kColContrato);
    a.FormaPago = Num(r, kColCodFormaPago);
    a.TipoDepConv = Num(r, kColCodTipoDC);
    a.ValorDepConv = ValorGuardado(a.TipoDepConv, Celda(r, kColValorDC));
    SentenciaGrilla s = f.estado == 'I' ? InsertaAPVI(EmpresaActual.idEmpresa, AnoMes(), a)
                                        : ActualizaAPVI(EmpresaActual.idEmpresa, AnoMes(), f.clave, a);
    s.fila = r;
    s.invalida.push_back(MesDe(f));
    plan.sentencias.push_back(std::move(s));
}

}  // namespace qsr
