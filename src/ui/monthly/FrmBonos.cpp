// The month's bonus lines (see FrmBonos.h).
#include "ui/monthly/FrmBonos.h"

#include <QComboBox>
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
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// Shown after the description of adjustment rows, and removed again by QuitaAjuste before saving
// and in messages.
constexpr const char* kCaptionBonos = "Bonos No Centralizados";
constexpr const char* kAjuste = " (ajuste)";
// Background of the class cell when an LRE pick changes an existing class.
constexpr uint32_t kAmarilloClaro = 0xC0FFFF;

}  // namespace

FrmEntradaMensual::Config FrmBonos::Configuracion() {
    Config c = ConfigBonos("FrmBonos", kCaptionBonos);
    c.cols = kCols;
    c.colEmpl = kColIdEmpl;
    c.colClave = kColId;
    c.colEstado = kColEstado;
    c.tabla = "Bonos";
    c.campoClave = "idBono";
    c.queSeGraba = "los bonos";
    c.colsCifra = {kColMonto};
    return c;
}

namespace {

// The visible text of a 0/1 flag.
std::string SiNo(int32_t v) { return v != 0 ? "Si" : "No"; }

// A value outside OpcProporcional's range gives an empty name.
std::string NombreProporc(int32_t p) {
    return p >= 0 && p < int32_t(OpcProporcional.size()) ? std::string(OpcProporcional[size_t(p)]) : std::string();
}

// These results match InitGrid's list items: -1 is "(ninguno)" and 0 is the blank item. Positive
// codes are looked up through IdxHaberLRE.
std::string NombreLre(int32_t codigo) {
    if (codigo < 0) return "(ninguno)";
    if (codigo == 0) return std::string();
    return LreHaberes[size_t(IdxHaberLRE(codigo))].Nombre;
}

// "Bono X (ajuste)" becomes "Bono X". Text without the suffix comes back unchanged and untrimmed.
std::string QuitaAjuste(const std::string& s) {
    const std::string m = kAjuste;
    if (s.size() >= m.size() && s.compare(s.size() - m.size(), m.size(), m) == 0)
        return TrimBlanks(s.substr(0, s.size() - m.size()));
    return s;
}

}  // namespace

FrmBonos::FrmBonos(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano)
    : BonosVentana(parent, Configuracion(),
                   {kColRut, kColSindic, kColMonto, kColCuotas, kColIdEmpl, kColTipoValor, kColTipo, kColTerminado},
                   idEmpl, mes, ano) {
    Bt_Copy->setToolTip(QStringLiteral("Sólo trae datos para empleados con sueldo en este mes"));
    bt_Calculadora = AgregaBoton("bt_Calculadora", "Calculadora", "", [] { OpenCalc(); });
    Inicia();
}

int16_t FrmBonos::FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano) {
    FrmBonos f(parent, idEmpl, mes, ano);
    f.exec();
    return f.Resultado();
}

// The descrip combo offers descriptions used from 13 months before the current one, leaving out
// adjustment rows. The type list holds values 2 to 4 with 2 preselected. The LRE list starts with
// blank (0) and "(ninguno)" (-1), then the positive codes. Class takes 1 to 4, and Proporc takes 0
// to 2 with 0 preselected.
void FrmBonos::InitGrid() {
    const int16_t izq = kAlignLeftCenter, der = kAlignRightCenter, centro = kAlignCenterCenter;
    ArmaColumnas(1, {{2900, izq, "Empleado"},
                     {1050, der, "Rut"},
                     {800, centro, "Sindicaliz."},
                     {4000, izq, "Descripción"},
                     {500, centro, "Tipo"},
                     {1200, der, "Monto"},
                     {3000, izq, "Tipo LRE"},
                     {1300, centro, "Tipo bono"},
                     {850, centro, "Sem corrid."},
                     {850, centro, "Gratific."},
                     {850, centro, "Val. Hora"},
                     {850, centro, "Proporc."},
                     {700, der, "Cuotas"}});
    // The descriptions in use in the last thirteen months.
    QComboBox* descrip = Grid->ColCombo(kColDescrip);
    descrip->clear();
    FillList(descrip, DbSession.Db,
             "SELECT DISTINCT Descrip, 0 FROM Bonos WHERE idEmpresa=" + std::to_string(EmpresaActual.idEmpresa) +
                 " And AnoMes >=" + std::to_string(AnoMesAdd(AnoMes(), -13)) +
                 " And (bInverso is NULL or bInverso=0) ORDER BY Descrip",
             -2);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    for (int32_t t = 2; t <= 4; ++t) CbAddItem(tipo, NombreTipoValor(t), t, t == 2);
    QComboBox* lre = Grid->ColList(kColLre);
    lre->clear();
    CbAddItem(lre, "", 0, false);
    CbAddItem(lre, "(ninguno)", -1, false);
    std::vector<ItemLRE> items;
    for (const ItemLRE& i : LreHaberes)
        if (i.CodLRE > 0) items.push_back(i);
    // Sorted by name, so the list reads alphabetically whatever LreHaberes' order.
    std::sort(items.begin(), items.end(),
              [](const ItemLRE& a, const ItemLRE& b) { return std::string(a.Nombre) < std::string(b.Nombre); });
    for (const ItemLRE& i : items) CbAddItem(lre, i.Nombre, i.CodLRE, false);
    QComboBox* clase = Grid->ColList(kColClase);
    clase->clear();
    for (int32_t k = 1; k <= 4; ++k) CbAddItem(clase, NombreClaseBono(k), k, false);
    QComboBox* proporc = Grid->ColList(kColProporc);
    proporc->clear();
    for (int32_t p = 0; p <= 2; ++p) CbAddItem(proporc, NombreProporc(p), p, p == 0);
}

void FrmBonos::LoadGrid(bool bCopia, int32_t filaInicio) {
    const int32_t m = AnoMes();
    const FiltroBonos f{FiltroCarga(bCopia)};
    DbParams params;
    const std::string sql = SqlBonos(Payroll(), f, params);
    Consulta q(sql, params);
    IniciaCarga(filaInicio);
    // Kept so that an employee picked later is checked against the month these rows belong to.
    mesCargado_ = m;
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = AgregaFila(bCopia, q.Txt("Nombre"), Val(q.Txt("Rut")), q.Lng("idEmpl"), q.Lng("idBono"));
        Grid->SetTextMatrix(r, kColSindic, q.Lng("FDesdeSindic") > 0 ? "Si" : "No");
        Grid->SetTextMatrix(r, kColDescrip, q.Txt("Descrip"));
        const int32_t tipo = q.Lng("TipoValor");
        Grid->SetTextMatrix(r, kColMonto, FmtMontoBono(tipo, q.Dbl("Monto")));
        const int32_t clase = q.Lng("Imponible");
        Grid->SetTextMatrix(r, kColClase, NombreClaseBono(clase));
        Grid->SetTextMatrix(r, kColImponible, std::to_string(clase));
        // Each flag writes its Si/No cell and a numeric twin at the same offset, kColNumSemCorr -
        // kColSemCorr. Voltea relies on this, so the hidden numeric columns must keep the order of
        // the visible ones.
        const std::pair<int32_t, const char*> flags[] = {
            {kColSemCorr, "SemCorrida"}, {kColGratif, "Gratif"}, {kColHExtra, "HExtra"}};
        for (const auto& [c, campo] : flags) {
            const int32_t v = q.Lng(campo) != 0 ? 1 : 0;
            Grid->SetTextMatrix(r, c, SiNo(v));
            Grid->SetTextMatrix(r, c + (kColNumSemCorr - kColSemCorr), std::to_string(v));
        }
        int32_t p = q.Lng("Proporc");
        // A stored value outside 0 to 99 (say -1) is shown as 1. The row is marked "U", so the
        // next save writes the corrected value.
        if (p < 0 || p > 99) {
            p = 1;
            GridRowDel(*Grid, r, "U", kColId, kColEstado, true);
        }
        Grid->SetTextMatrix(r, kColProporc, NombreProporc(p));
        Grid->SetTextMatrix(r, kColNumProporc, std::to_string(p));
        Grid->SetTextMatrix(r, kColTipoValor, std::to_string(tipo));
        Grid->SetTextMatrix(r, kColTipo, NombreTipoValor(tipo));
        Grid->SetTextMatrix(r, kColTSueldo, std::to_string(q.Lng("TSueldo")));
        // Adjustment rows get "A" and the suffix. BeforeEdit then lets only their description and
        // LRE change.
        if (q.Lng("bInverso") != 0) {
            Grid->SetTextMatrix(r, kColAjuste, "A");
            Grid->SetTextMatrix(r, kColDescrip, Grid->TextMatrix(r, kColDescrip) + kAjuste);
        }
        Grid->SetTextMatrix(r, kColTerminado, FechaAntesDeMes(q.Lng("FTermino"), m) ? "1" : "0");
        CargaCuota(r, q, bCopia);
        const int32_t lre = q.Lng("CodLRE");
        // A code of 0 leaves both LRE cells blank. Any negative code is written as "-1" and shown
        // as "(ninguno)".
        if (lre != 0) {
            Grid->SetTextMatrix(r, kColCodLre, lre < 0 ? "-1" : std::to_string(lre));
            Grid->SetTextMatrix(r, kColLre, NombreLre(lre));
        }
    }
    TerminaCarga(n);
}

// ---- cell rules ----

void FrmBonos::Voltea(int32_t row, int32_t col) {
    int32_t flag = 0;
    if (col == kColSemCorr) {
        // Only class 1 enters the weekly-rest pay, and never for a worker
        // whose contract ended before the month.
        if (Num(row, kColImponible) == 1) {
            if (Num(row, kColTerminado) != 0) {
                Informa("Para el caso de un empleado Finiquitado, el bono no puede afectar la semana corrida.");
            } else {
                flag = 1 - Num(row, kColNumSemCorr);
            }
        }
    } else if (col == kColGratif) {
        flag = 1 - Num(row, kColNumGratif);
    } else {
        flag = 1 - Num(row, kColNumHExtra);
        if (Num(row, kColTSueldo) == 2 && flag == 0)
            Informa("Atención\r\nPara los sueldos diarios, todos los bonos deberían tener marcada esta opción\r\n"
                    "a excepción que se trate de un bono extraordinario, como por ejemplo, un aguinaldo.");
    }
    Grid->SetTextMatrix(row, col + (kColNumSemCorr - kColSemCorr), std::to_string(flag));
    Grid->SetTextMatrix(row, col, SiNo(flag));
    GridRowDel(*Grid, row, "U", kColId, kColEstado, true);
    // The flag enters the calculation: the stored payslip must go.
    Grid->SetTextMatrix(row, kColAfecta, "1");
}

// Adjustment rows allow only description and LRE. The employee cell waits until the row above has
// a class. The three flags toggle on entry instead of opening an editor.
void FrmBonos::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (!Celda(row, kColAjuste).empty() && col != kColDescrip && col != kColLre) return;
    if (col == kColEmpleado) {
        if (row - 1 >= Grid->FixedRows() && Celda(row - 1, kColClase).empty()) return;
    } else if (!ColumnaEnOrden(row, col)) {
        return;
    }
    switch (col) {
        case kColEmpleado:
            kind = KindEmpleado(row);
            break;
        case kColDescrip:
            kind = kEditCombo;
            Grid->ColCombo(kColDescrip)->lineEdit()->setMaxLength(50);
            break;
        case kColTipo:
        case kColLre:
        case kColProporc:
            kind = kEditList;
            break;
        case kColMonto:
            EditaTexto(kind, 10);
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            break;
        case kColClase:
            // A positive LRE code fixes the class, so the class list opens only without one.
            if (Num(row, kColCodLre) <= 0) kind = kEditList;
            break;
        case kColSemCorr:
        case kColGratif:
        case kColHExtra:
            Voltea(row, col);
            break;
        case kColCuotas:
            EditaTexto(kind, 2);
            break;
        default:
            break;
    }
}

// An amount gets two decimals. The first amount on a row without a class sets class 1.
bool FrmBonos::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t&) {
    if (col == kColMonto && !TrimBlanks(text).empty()) {
        text = Format(ValDbl(text), "#,##0.00");
        if (Celda(row, kColImponible).empty()) {
            Grid->SetTextMatrix(row, kColClase, NombreClaseBono(1));
            Grid->SetTextMatrix(row, kColImponible, "1");
        }
    }
    switch (col) {
        case kColEmpleado: {
            // The flag defaults are filled only when blank, so picking another employee keeps
            // choices already made. Weekly rest is off, gratification on, overtime on only for
            // daily wages (TSueldo 2, read once when blank), and proportional is 0.
            const int32_t id = EmpleadoDeBono(row, mesCargado_);
            if (Celda(row, kColNumSemCorr).empty()) {
                Grid->SetTextMatrix(row, kColNumSemCorr, "0");
                Grid->SetTextMatrix(row, kColSemCorr, "No");
            }
            if (Celda(row, kColNumGratif).empty()) {
                Grid->SetTextMatrix(row, kColNumGratif, "1");
                Grid->SetTextMatrix(row, kColGratif, "Si");
            }
            if (Celda(row, kColNumHExtra).empty()) {
                if (Celda(row, kColTSueldo).empty())
                    Grid->SetTextMatrix(row, kColTSueldo, std::to_string(GetTSueldo(Payroll(), id, AnoMes())));
                const int32_t h = Num(row, kColTSueldo) == 2 ? 1 : 0;
                Grid->SetTextMatrix(row, kColNumHExtra, std::to_string(h));
                Grid->SetTextMatrix(row, kColHExtra, SiNo(h));
            }
            if (Celda(row, kColNumProporc).empty()) {
                Grid->SetTextMatrix(row, kColNumProporc, "0");
                Grid->SetTextMatrix(row, kColProporc, NombreProporc(0));
            }
            break;
        }
        case kColDescrip:
            // Cut to 50 characters, counted on the QString rather than in bytes.
            text = Utf8(QStr(text).left(50));
            break;
        case kColTipo:
            CodigoDeLista(row, kColTipo, kColTipoValor, 2);
            break;
        // The class follows ClaseDeLRE. A change sets Afecta, but the highlight and warning appear
        // only when the row already had a class, so a new row's first pick is silent. The
        // weekly-rest LRE code forces that flag on, and sets Afecta if it was off.
        case kColLre: {
            CodigoDeLista(row, kColLre, kColCodLre);
            const int32_t d = Num(row, kColCodLre);
            const int32_t k = ClaseDeLRE(d);
            const int32_t antes = Num(row, kColImponible);
            if (antes != k) {
                Grid->SetTextMatrix(row, kColAfecta, "1");
                if (antes != 0) {
                    GridBackColor(*Grid, row, kColClase, kAmarilloClaro);
                    qsr::Informa({TipoAviso::Informacion,
                                  "Atención\r\nEsta selección cambia el 'Tipo bono' lo que obliga a re liquidar."});
                }
            }
            Grid->SetTextMatrix(row, kColImponible, std::to_string(k));
            Grid->SetTextMatrix(row, kColClase, NombreClaseBono(k));
            if (d == kLreSemanaCorrida) {
                if (Num(row, kColNumSemCorr) != 1) Grid->SetTextMatrix(row, kColAfecta, "1");
                Grid->SetTextMatrix(row, kColNumSemCorr, "1");
                Grid->SetTextMatrix(row, kColSemCorr, "Si");
            }
            if (tx_Info) tx_Info->setText(QStr(TextoInfo()));
            break;
        }
        case kColClase: {
            // A class other than 1 clears weekly rest, the same rule Voltea keeps.
            const int32_t k = std::max(0, CbGetData(Grid->ColList(kColClase), 0));
            Grid->SetTextMatrix(row, kColImponible, std::to_string(k));
            if (k != 1) {
                Grid->SetTextMatrix(row, kColNumSemCorr, "0");
                Grid->SetTextMatrix(row, kColSemCorr, "No");
            }
            break;
        }
        case kColProporc: {
            int32_t v = 0;
            // For an employee whose contract ended, the value is forced to 0 whatever was picked.
            if (Num(row, kColTerminado) == 0) {
                v = std::max(0, CbGetData(Grid->ColList(kColProporc), 0));
            } else {
                Informa("Para el caso de un empleado Finiquitado, el bono no puede ser proporcional.");
            }
            Grid->SetTextMatrix(row, kColNumProporc, std::to_string(v));
            text = NombreProporc(v);
            break;
        }
        default:
            break;
    }
    // Description and LRE are left out here; an LRE change sets Afecta itself only when the class
    // changes.
    if (col != kColDescrip && col != kColLre) Grid->SetTextMatrix(row, kColAfecta, "1");
    return true;
}

// ---- validation and save ----

bool FrmBonos::ValidaGrid() {
    // Deleted, blank and hidden rows are skipped. Zero-amount rows skip the class and LRE checks.
    // An LRE code must match its class. LRE 0 only warns that the line is left out of the LRE,
    // while "(ninguno)" (-1) passes silently.
    int32_t ceros = 0;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (Celda(r, kColEstado) == "D" || TrimBlanks(Celda(r, 0)).empty() || Grid->RowHeight(r) == 0) continue;
        if (TrimBlanks(Celda(r, kColDescrip)).empty()) return Falla("Debe ingresar una descripción.", r, kColDescrip);
        bool cero = false;
        if (!ValidaMonto(r, cero)) return false;
        if (cero) {
            ++ceros;
            continue;
        }
        const int32_t lre = Num(r, kColCodLre);
        const int32_t clase = Num(r, kColImponible);
        if (lre > 0 && TBonoLRE(lre) != clase)
            return Falla("El tipo de bono no corresponde al tipo del bono para el LRE.", r, kColClase);
        if (clase < 1 || clase > 4) return Falla("Falta seleccionar el tipo de bono.", r, kColClase);
        if (lre == 0)
            Informa("El bono '" + QuitaAjuste(TrimBlanks(Celda(r, kColDescrip))) + "' de " + Celda(r, 0) +
                    " no será incluido en el LRE.");
    }
    AvisaCeros(ceros);
    return true;
}

void FrmBonos::PreparaPlan(PlanGrabacion& plan) {
    // For loaded months up to 202002, a LimpiaInversoBonos statement is queued before any row
    // statement.
    if (AnoMes() <= 202002) plan.sentencias.push_back(LimpiaInversoBonos(EmpresaActual.idEmpresa));
}

// The adjustment suffix is stripped, and the amount is converted from its text according to the
// type. Cuota is set only when the cell has text, and s.fila lets a failed save point back at the
// row.
void FrmBonos::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const int32_t r = f.fila;
    LineaBono b;
    b.idEmpl = f.idEmpl;
    b.Descrip = TrimBlanks(Celda(r, kColDescrip));
    if (!Celda(r, kColAjuste).empty()) b.Descrip = QuitaAjuste(b.Descrip);
    b.TipoValor = Num(r, kColTipoValor);
    b.Monto = MontoBonoGrabado(b.TipoValor, Celda(r, kColMonto));
    b.Imponible = Num(r, kColImponible);
    b.SemCorrida = Num(r, kColNumSemCorr);
    b.Gratif = Num(r, kColNumGratif);
    b.HExtra = Num(r, kColNumHExtra);
    b.Proporc = Num(r, kColNumProporc);
    b.CodLRE = Num(r, kColCodLre);
    if (!TrimBlanks(Celda(r, kColCuotas)).empty()) b.Cuota = CLngVb(ValDbl(Celda(r, kColCuotas)));
    SentenciaGrilla s = f.estado == 'I' ? InsertaBono(EmpresaActual.idEmpresa, AnoMes(), b)
                                        : ActualizaBono(EmpresaActual.idEmpresa, f.clave, b);
    s.fila = r;
    // New and copied lines, and changes that enter the calculation, make the
    // employee-month's stored payslip stale.
    if (f.estado == 'I' || Num(r, kColAfecta) != 0) s.invalida.push_back(MesDe(f));
    plan.sentencias.push_back(std::move(s));
}

// ---- information ----

std::string FrmBonos::TextoInfo() const {
    // The column header and cell text; an LRE cell adds its code in brackets.
    const int32_t r = Grid->Row(), c = Grid->Col();
    std::string t = Celda(0, c) + ": " + Celda(r, c);
    if (c == kColLre && !Celda(r, kColCodLre).empty()) t += " (" + Celda(r, kColCodLre) + ")";
    return t;
}

// Class cells show the long class name; other columns show no tip.
std::string FrmBonos::ToolTipCelda(int32_t row, int32_t col) const {
    switch (col) {
        case kColClase: return NombreLargoClaseBono(Num(row, kColImponible));
        case kColSemCorr: return "Afecta Cálculo de Semana Corrida.";
        case kColGratif: return "Afecta Cálculo de Gratificación.";
        case kColHExtra: return "Afecta Valor Hora y Hora Extra.";
        case kColProporc: return "Proporcional a los días trabajados.";
        default: return std::string();
    }
}

}  // namespace qsr
