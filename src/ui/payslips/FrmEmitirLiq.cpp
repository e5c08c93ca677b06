// The payslip issue window (see FrmEmitirLiq.h).
#include "ui/payslips/FrmEmitirLiq.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/MesEmpr.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ClsCombo.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/TextBoxes.h"
#include "ui/payslips/FrmEfectivo.h"
#include "ui/payslips/FrmLiqGrid.h"
#include "ui/payslips/FrmLiquid.h"
#include "ui/payslips/FrmPrtNLiquid.h"

namespace qsr {

namespace {

constexpr const char* kCaptionEmitirLiq = "Emisión de Liquidaciones de Sueldos";
constexpr const char* kSinSeleccion = "Debe seleccionar al menos un trabajador.";
// Times the calculation may still warn of a minimum wage of zero while the
// window is open.
constexpr int32_t kAvisosIMM = 3;

// Columns of a list row besides its text (column 0) and idEmpl (1).
enum ColEmision : int32_t { kColRegimen = 2, kColPorcRegAnt, kColActivo, kColResumen, kColNombre, kColRut };

QComboBox* Combo(QWidget* padre, const char* nombre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QLabel* Etiqueta(QWidget* padre, const char* texto) { return new QLabel(QString::fromUtf8(texto), padre); }

}  // namespace

// The controls exist before Form_Load runs; the load runs under MuestraError, and cargando_ is
// cleared again afterwards so a load that stops halfway does not leave filter changes ignored.
FrmEmitirLiq::FrmEmitirLiq(QWidget* parent)
    : QDialog(parent), lista_(std::make_unique<ClsCombo>()), emision_(Payroll()) {
    setObjectName(QStringLiteral("FrmEmitirLiq"));
    setWindowTitle(QString::fromUtf8(kCaptionEmitirLiq));
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(8);
    setFont(letra);
    CreaControles();
    MuestraError([this] { Form_Load(); });
    cargando_ = false;
}

FrmEmitirLiq::~FrmEmitirLiq() = default;

// The inner block destroys the dialog before the change is announced; the result is always 2.
int16_t FrmEmitirLiq::FEdit(QWidget* parent) {
    {
        FrmEmitirLiq f(parent);
        f.exec();
    }
    // The window loaded the parameters of the month it worked on: the main
    // window takes the working month's again.
    AnunciaCambio(Cambio::ParametrosMes);
    return 2;
}

void FrmEmitirLiq::CreaControles() {
    // The window has a fixed size; pon places a widget in pixels with a default height of 22.
    setFixedSize(780, 540);
    auto pon = [](QWidget* w, int x, int y, int ancho, int alto = 22) { w->setGeometry(x, y, ancho, alto); };
    pon(Etiqueta(this, "Mes:"), 10, 10, 28);
    cb_Mes = Combo(this, "cb_Mes");
    pon(cb_Mes, 40, 10, 96);
    cb_Ano = Combo(this, "cb_Ano");
    pon(cb_Ano, 140, 10, 64);
    pon(Etiqueta(this, "C. Costo:"), 214, 10, 50);
    Cb_CCosto = Combo(this, "Cb_CCosto");
    pon(Cb_CCosto, 266, 10, 190);
    pon(Etiqueta(this, "Ordenar:"), 466, 10, 48);
    cb_Ord = Combo(this, "cb_Ord");
    pon(cb_Ord, 516, 10, 84);
    Ck_Reliq = new QCheckBox(QStringLiteral("Reliquid."), this);
    Ck_Reliq->setObjectName(QStringLiteral("Ck_Reliq"));
    Ck_Reliq->setToolTip(QString::fromUtf8("Para los que sólo tienen Reliquidación"));
    pon(Ck_Reliq, 608, 10, 72);
    bt_Buscar = Boton(this, "bt_Buscar", "Buscar");
    pon(bt_Buscar, 688, 8, 82, 26);

    Ls_Empl = new QListWidget(this);
    Ls_Empl->setObjectName(QStringLiteral("Ls_Empl"));
    Ls_Empl->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont mono(QStringLiteral("Liberation Sans"));
    mono.setPointSize(9);
    Ls_Empl->setFont(mono);
    pon(Ls_Empl, 10, 44, 560, 410);
    La_nRec = new QLabel(this);
    La_nRec->setObjectName(QStringLiteral("La_nRec"));
    La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pon(La_nRec, 430, 456, 140, 20);
    La_Nota = new QLabel(QString::fromUtf8(
                             "(*) No se ha generado la liquidación: no aparecerá en el libro, archivo de Previred, "
                             "resumen de remuneraciones o planillas de AFP/ Isapre/ INP, etc."),
                         this);
    La_Nota->setObjectName(QStringLiteral("La_Nota"));
    La_Nota->setWordWrap(true);
    pon(La_Nota, 10, 480, 560, 48);

    Bt_Sel = Boton(this, "Bt_Sel", "Seleccionar todas", "Seleccionar todas las liquidaciones");
    Bt_GenLiq = Boton(this, "Bt_GenLiq", "Calcular liquidaciones", "Calcula las liquidaciones seleccionadas");
    bt_Prt = Boton(this, "bt_Prt", "Ver e Imprimir...", "Generar, ver e imprimir liquidación");
    bt_PrtAll = Boton(this, "bt_PrtAll", "PDF - mail selección...",
                      "Imprimir o generar y enviar PDF de las liquidaciones seleccionadas");
    Bt_Efectivo = Boton(this, "Bt_Efectivo", "Efectivo...",
                        "Calcular el efectivo requerido para el pago de los empleados seleccionados");
    Bt_PrtCheque = Boton(this, "Bt_PrtCheque", "Imprimir cheque...",
                         "Imprimir el cheque para los empleados seleccionados");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cerrar");
    // The six command buttons stack from y = 44: Bt_Sel at 44, then a wider gap to 96, then 38
    // apart (134, 172, 210, 248).
    int y = 44;
    for (QPushButton* b : {Bt_Sel, Bt_GenLiq, bt_Prt, bt_PrtAll, Bt_Efectivo, Bt_PrtCheque}) {
        pon(b, 586, y, 184, 30);
        y += b == Bt_Sel ? 52 : 38;
    }
    pon(bt_Cerrar, 586, 494, 184, 30);

    // Any filter change made by the user, not by the load, marks a search as pending, which locks
    // the list and its commands.
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto, cb_Ord})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!cargando_) SetBuscar(true);
        });
    connect(Ck_Reliq, &QCheckBox::toggled, this, [this] {
        if (!cargando_) SetBuscar(true);
    });
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(Bt_Sel, &QPushButton::clicked, this, [this] { Bt_Sel_Click(); });
    connect(Bt_GenLiq, &QPushButton::clicked, this, [this] { Bt_GenLiq_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(bt_PrtAll, &QPushButton::clicked, this, [this] { bt_PrtAll_Click(); });
    connect(Bt_Efectivo, &QPushButton::clicked, this, [this] { Bt_Efectivo_Click(); });
    connect(Bt_PrtCheque, &QPushButton::clicked, this, [this] { Bt_PrtCheque_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { close(); });
}

void FrmEmitirLiq::Form_Load() {
    PayrollContext& ctx = Payroll();
    // Set while the combos are filled so their change signals do not mark a search as pending.
    cargando_ = true;
    const int32_t w = ctx.empresa.AnoMes;
    // The month comes from the working month: 202403 selects 3; without a working month, 1.
    CbFillMeses(cb_Mes, w > 0 ? w % 100 : 1);
    FillCbAno(cb_Ano, -1, 1);
    CbAddItem(cb_Ord, "Apellido", kOrdenApellido, true);
    CbAddItem(cb_Ord, "RUT", kOrdenRut, false);
    CbAddItem(cb_Ord, "Nombre", kOrdenNombre, false);
    const ItemsLista cc = ItemsCCosto(ctx, true);
    for (size_t i = 0; i < cc.items.size(); ++i)
        CbAddItem(Cb_CCosto, cc.items[i].texto, cc.items[i].dato, static_cast<int32_t>(i) == cc.seleccion);
    if (ctx.opciones.PrtLiq == 1) setWindowTitle(QStringLiteral("Emisión de Remuneraciones Impresión con Grilla "));
    // The list helper must be bound to the list widget before the first search fills it.
    lista_->SetControl(Ls_Empl);
    cargando_ = false;
    bt_Buscar_Click();

    // The privilege is read only after the first search, which ran with priv_ still false;
    // SetBuscar below applies the command states again with the real value.
    priv_ = TienePriv(ctx, PrivEmitirLiq);
    SetFormEdit(this, priv_);
    // SetFormEdit may lock controls for a user without the privilege; the search, the year, month
    // and cost centre and the list are given back so anyone can still browse.
    bt_Buscar->setEnabled(true);
    for (QComboBox* c : {cb_Ano, cb_Mes, Cb_CCosto}) SetLocked(c, false);
    Ls_Empl->setEnabled(true);
    SetBuscar(false);
    // Resets how many more minimum-wage warnings the calculation may give.
    ctx.avisosIMM = kAvisosIMM;
}

// Year times 100 plus month: 2024 and 3 give 202403; a combo with no data counts as 0.
int32_t FrmEmitirLiq::AnoMesSel() const { return CbGetData(cb_Ano, 0) * 100 + CbGetData(cb_Mes, 0); }

bool FrmEmitirLiq::Reliq() const { return Ck_Reliq->isChecked(); }

// A pending search enables only the Buscar button; the list and its commands stay off until the
// search is run.
void FrmEmitirLiq::SetBuscar(bool bBuscar) {
    buscar_ = bBuscar;
    bt_Buscar->setEnabled(bBuscar);
    Ls_Empl->setEnabled(!bBuscar);
    Comandos(!bBuscar);
    // A month before the working one is closed: its payslips are calculated again.
    Bt_GenLiq->setText(QString::fromUtf8(AnoMesSel() < Payroll().empresa.AnoMes ? "Re-Generar liquidaciones"
                                                                               : "Generar liquidaciones"));
}

// The commands on the list: only for a user who may issue payslips, and
// neither the run nor the cash breakdown in re-liquidation mode.
void FrmEmitirLiq::Comandos(bool activos) {
    const bool on = activos && priv_;
    for (QPushButton* b : {Bt_Sel, bt_Prt, bt_PrtAll, Bt_PrtCheque}) b->setEnabled(on);
    for (QPushButton* b : {Bt_Efectivo, Bt_GenLiq}) b->setEnabled(on && !Reliq());
}

void FrmEmitirLiq::bt_Buscar_Click() {
    RelojEspera r;
    // LoadLista leaves no search pending and sets the commands from the privilege.
    LoadLista(Reliq());
    Comandos(true);
    // RUT and name in columns; the mark stays at the end.
    for (int32_t i = 0; i < lista_->ListCount(); ++i)
        lista_->SetList(i, ItemRutNombre(NumeroRutTexto(lista_->Matrix(kColRut, i)), lista_->List(i)));
}

void FrmEmitirLiq::LoadLista(bool reliq) {
    PayrollContext& ctx = Payroll();
    lista_->Clear();
    // Without a cost centre the query takes kItemTodos; without an order, by surname.
    const std::string sql = SqlListaEmision(ctx, AnoMesSel(), CbGetData(Cb_CCosto, kItemTodos),
                                            static_cast<int16_t>(CbGetData(cb_Ord, kOrdenApellido)), reliq);
    lista_->FillCombo(DbSession.Db, sql, "-1", true, 0);
    // An empty result is reported, but the family allowance brackets are still loaded and the row
    // count is still shown.
    if (lista_->ListCount() == 0)
        Informa({TipoAviso::Informacion, "No se han ingresado detalles de sueldo para el mes y centro de costo indicado."});
    LoadTramosAsigFam(ctx, ctx.gMesEmpr);
    SetBuscar(false);
    // The count is shown with a trailing space.
    La_nRec->setText(QString::number(lista_->ListCount()) + QStringLiteral(" "));
}

FilaEmision FrmEmitirLiq::Fila(int32_t i) const {
    FilaEmision f;
    // An index outside the list, such as -1 when no row is current, gives a default FilaEmision.
    if (i < 0 || i >= lista_->ListCount()) return f;
    f.texto = lista_->List(i);
    f.idEmpl = CLngVb(Val(lista_->ItemData(i)));
    // Each field is read from its own list column by the ColEmision numbering and parsed from
    // text.
    f.regimen = CLngVb(Val(lista_->Matrix(kColRegimen, i)));
    f.porcRegAnt = Val(lista_->Matrix(kColPorcRegAnt, i));
    f.activo = CLngVb(Val(lista_->Matrix(kColActivo, i)));
    f.anoMesResumen = CLngVb(Val(lista_->Matrix(kColResumen, i)));
    f.nombre = lista_->Matrix(kColNombre, i);
    f.rut = NumeroRutTexto(lista_->Matrix(kColRut, i));
    return f;
}

// Indices of the selected rows, in ascending order.
std::vector<int32_t> FrmEmitirLiq::Seleccionadas() const {
    std::vector<int32_t> s;
    for (int32_t i = 0; i < lista_->ListCount(); ++i)
        if (lista_->Selected(i)) s.push_back(i);
    return s;
}

// The month and every selected employee checked; a refused employee's row
// becomes the current one.
bool FrmEmitirLiq::ValidaSeleccion() {
    std::vector<FilaEmision> filas;
    for (const int32_t i : Seleccionadas()) filas.push_back(Fila(i));
    int32_t idFalla = 0;
    // Besides the selected rows, the current row is passed too; it is the default row when no row
    // is current.
    if (emision_.ValidaSelec(filas, Fila(lista_->ListIndex()), AnoMesSel(), Reliq(), idFalla)) return true;
    if (idFalla > 0) {
        // Column 1 holds idEmpl, so the refused employee's row is found by its id.
        const int32_t i = lista_->FindItem(std::to_string(idFalla), 1);
        // NoUpdate moves only the current row and leaves the selection as it was.
        if (i >= 0) Ls_Empl->setCurrentRow(i, QItemSelectionModel::NoUpdate);
    }
    return false;
}

void FrmEmitirLiq::Bt_Sel_Click() {
    const int32_t n = lista_->ListCount();
    // An empty list asks nothing.
    if (n == 0) return;
    // Answering yes selects exactly the rows still marked without a payslip and clears the rest,
    // then reports how many were chosen; no selects every row.
    if (Confirma("¿Desea seleccionar sólo las no generadas?")) {
        int32_t elegidas = 0;
        for (int32_t i = 0; i < n; ++i) {
            const bool sinLiq = TieneMarcaSinLiq(lista_->List(i));
            lista_->SetSelected(i, sinLiq);
            if (sinLiq) ++elegidas;
        }
        Informa({TipoAviso::Informacion, "Se seleccionaron " + std::to_string(elegidas) + " trabajadores."});
    } else {
        for (int32_t i = 0; i < n; ++i) lista_->SetSelected(i, true);
    }
}

void FrmEmitirLiq::Bt_GenLiq_Click() {
    const int32_t m = AnoMesSel();
    // A month before the working one gets a warning and a re-generation prompt instead of the
    // plain one.
    const bool cerrado = m < Payroll().empresa.AnoMes;
    const bool si =
        cerrado ? Confirma("ATENCIÓN\r\n\r\nAl re-generar las liquidaciones de meses cerrados, éstas pueden variar si se "
                           "hicieron cambios en los datos utilizados para el cálculo.\r\n¿ Desea re-generar las "
                           "liquidaciones de sueldo para todos los empleados seleccionados ?",
                           true, TipoAviso::Advertencia)
                : Confirma("¿ Desea generar las liquidaciones de sueldo para todos los empleados seleccionados, sin "
                           "imprimirlas ?",
                           true);
    // The question comes before the selection is checked, so an empty selection is reported only
    // after a yes.
    if (!si) return;
    const std::vector<int32_t> sel = Seleccionadas();
    if (sel.empty()) {
        Informa({TipoAviso::Informacion, kSinSeleccion});
        return;
    }
    RelojEspera r;
    // The run is on its way from its checks, which read what it computes.
    GuardadoEnCurso enCurso(DbSession.Db);
    if (!ValidaSeleccion()) return;

    // Nothing else starts while the run goes.
    const int32_t total = lista_->ListCount();
    std::vector<FilaEmision> filas;
    filas.reserve(static_cast<size_t>(total));
    // The run gets every row of the list; sel holds indices into that vector.
    for (int32_t i = 0; i < total; ++i) filas.push_back(Fila(i));
    Comandos(false);
    // The progress callback processes events, so the window stays live during the run; locking
    // every filter, the list and Cerrar keeps the user from starting anything else or closing the
    // window meanwhile.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_Mes, cb_Ano, Cb_CCosto, cb_Ord, Ck_Reliq, bt_Buscar, Ls_Empl,
                                                      bt_Cerrar})
        w->setEnabled(false);
    ResultadoEmision res;
    MuestraError([&] {
        res = emision_.Genera(filas, sel, m, Utf8(windowTitle()), [this](int32_t pos, int32_t n) {
            La_nRec->setText(QString::number(pos) + QStringLiteral("/ ") + QString::number(n));
            QCoreApplication::processEvents();
        });
    });
    enCurso.Termina();
    // Buscar is left out here; SetBuscar(buscar_) gives it and the commands back their state from
    // the pending flag.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_Mes, cb_Ano, Cb_CCosto, cb_Ord, Ck_Reliq, Ls_Empl, bt_Cerrar})
        w->setEnabled(true);
    SetBuscar(buscar_);
    // Each payslip the run calculated is deselected and loses its not-calculated mark.
    for (const int32_t i : res.calculadas) {
        lista_->SetSelected(i, false);
        lista_->SetList(i, SinMarcaLiq(lista_->List(i)));
    }
    // Replaces the progress text "pos/ n" with the row count.
    La_nRec->setText(QString::number(total));
}

void FrmEmitirLiq::bt_Prt_Click() {
    PayrollContext& ctx = Payroll();
    const int32_t i = lista_->ListIndex();
    // Needs a current row, not a selection.
    if (i < 0) return;
    const int32_t m = AnoMesSel();
    const FilaEmision f = Fila(i);
    {
        RelojEspera r;
        // The employee and month are prepared before either payslip window opens; a refusal ends
        // here.
        if (!emision_.PrepEmpl(f, m, Reliq())) return;
        emision_.AvisosSeguro(m);
    }
    // The mark goes only when this very payslip was stored.
    ctx.gLiq.Grabada = false;
    if (ctx.opciones.PrtLiq != 0)
        FrmLiqGrid::FEdit(this, f.idEmpl, m, Reliq());
    else
        FrmLiquid::FEdit(this);
    // The mark goes only when the stored payslip matches this row's employee and the selected
    // month and the row still carries it.
    if (ctx.gLiq.Grabada && ctx.gLiq.idEmpl == f.idEmpl && ctx.gLiq.AnoMes == m && TieneMarcaSinLiq(lista_->List(i)))
        lista_->SetList(i, SinMarcaLiq(lista_->List(i)));
}

void FrmEmitirLiq::bt_PrtAll_Click() {
    const std::vector<int32_t> sel = Seleccionadas();
    if (sel.empty()) {
        Informa({TipoAviso::Informacion, kSinSeleccion});
        return;
    }
    int16_t meses = 0;
    bool doble = false, imprimir = false, pdf = false, correo = false;
    uint8_t copias = 0;
    // A result of 2 from the options dialog, or zero months, ends here without checking the
    // selection.
    if (FrmPrtNLiquid::FEdit(this, meses, doble, imprimir, pdf, correo, copias) == 2 || meses == 0) return;
    RelojEspera r;
    if (!ValidaSeleccion()) return;
    std::string ids;
    // Builds a comma list of ids, skipping any of 0 or less: rows with ids 12, 0 and 45 give
    // "12,45".
    for (const int32_t i : sel) {
        const int32_t id = Fila(i).idEmpl;
        if (id <= 0) continue;
        if (!ids.empty()) ids += ",";
        ids += std::to_string(id);
    }
    if (ids.empty()) {
        Informa({TipoAviso::Advertencia, "No ha seleccionado ningún empleado"});
        return;
    }
    const int32_t m = AnoMesSel();
    // The grid window takes the copy count and the re-liquidation mode; the reduced one takes the
    // double-format flag instead.
    if (Payroll().opciones.PrtLiq != 0)
        FrmLiqGrid::FPrtAll(this, ids, m, meses, imprimir, pdf, correo, copias, Reliq());
    else
        FrmLiquid::FPrtAll(this, ids, m, meses, doble, imprimir, pdf, correo);
}

void FrmEmitirLiq::Bt_Efectivo_Click() {
    RelojEspera r;
    const std::vector<int32_t> sel = Seleccionadas();
    if (sel.empty()) {
        Informa({TipoAviso::Informacion, kSinSeleccion});
        return;
    }
    if (!ValidaSeleccion()) return;
    std::vector<FilaEmision> filas;
    for (const int32_t i : sel) filas.push_back(Fila(i));
    CantEfectivo cant{};
    // A positive result opens the breakdown captioned "Detalle Efectivo para pago de Sueldos";
    // otherwise the user is asked to select the employees paid in cash.
    if (emision_.EfectivoSeleccion(filas, AnoMesSel(), cant) > 0)
        FrmEfectivo::View(this, cant, "Sueldos");
    else
        Informa({TipoAviso::Advertencia, "Seleccione los empleados que serán cancelados en efectivo"});
}

void FrmEmitirLiq::Bt_PrtCheque_Click() {
    const std::vector<int32_t> sel = Seleccionadas();
    if (sel.empty()) {
        Informa({TipoAviso::Informacion, kSinSeleccion});
        return;
    }
    // One cheque per selected worker with pay to collect, numbered on from
    // the one the clerk types first; a dialog given up ends the run.
    const std::string ref = "Sueldo mes de " + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
    int32_t numero = 0;
    for (const int32_t i : sel) {
        const FilaEmision f = Fila(i);
        int64_t liquido = 0;
        {
            RelojEspera r;
            liquido = emision_.LiquidoAPagar(f, AnoMesSel());
        }
        // Workers with nothing to collect get no dialog and do not move the numbering.
        if (liquido <= 0) continue;
        ArgsVentana a;
        a.id = numero;
        a.texto = f.nombre;
        a.titulo = ref;
        a.monto = static_cast<double>(liquido);
        const int32_t usado = AbreVentana("FrmPrtCheque.FPrint", this, "Imprimir cheque", a);
        // A result below 1 ends the run; otherwise the next cheque is offered the number after the
        // one used, e.g. 1001 used makes 1002 next.
        if (usado < 1) break;
        numero = usado + 1;
    }
}


}  // namespace qsr
