// The company's parameters of a month (see FrmEmpresaMes.h).
#include "ui/params/FrmEmpresaMes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "payroll/Catalogos.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/TablasLegales.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "grid/KeyFilter.h"
#include "ui/params/ParamControles.h"

namespace qsr {

using namespace uiparam;

namespace {

constexpr const char* kCaptionEmpresaMes = "Parámetros mensuales para la Empresa";
constexpr const char* kFmtTasaEmpresaMes = "#,##0.0000";

std::string Tasa(double fraccion) { return Format(fraccion * 100, kFmtTasaEmpresaMes); }

// The chosen entry's item data, 0 when none is chosen.
int32_t Dato(QComboBox* c) { return c->currentIndex() < 0 ? 0 : CbGetData(c, 0); }

// When no entry carries the value, the selection is cleared rather than left on an earlier choice,
// so Dato then reads 0 for this list.
void Elige(QComboBox* c, int32_t dato) {
    if (CbSelData(c, dato) < 0) c->setCurrentIndex(-1);
}

}  // namespace

// TrackDataChangedAll is set up before Form_Load, so the load's own edits are tracked too;
// LoadAll's closing ClearDataChanged then marks the loaded values as unchanged.
FrmEmpresaMes::FrmEmpresaMes(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmEmpresaMes"));
    setWindowTitle(QString::fromUtf8(kCaptionEmpresaMes));
    Construye();
    TrackDataChangedAll(this);
    MuestraError([this] { Form_Load(); });
}

// Builds every group first and connects the signals only at the end, because the handlers reach
// across controls that must all exist by then.
void FrmEmpresaMes::Construye() {
    auto* raiz = new QVBoxLayout(this);

    auto* mes = new QHBoxLayout();
    cb_Mes = Lista(this, "cb_Mes");
    cb_Ano = Lista(this, "cb_Ano");
    cb_Ano->setMinimumWidth(80);
    bt_Buscar = Boton(this, "bt_Buscar", "Buscar");
    Tx_Cierre = Caja(this, "Tx_Cierre");
    Tx_Cierre->setMaximumWidth(90);
    mes->addWidget(Etiqueta(this, "Mes:"));
    mes->addWidget(cb_Mes);
    mes->addWidget(Etiqueta(this, "Año:"));
    mes->addWidget(cb_Ano);
    mes->addWidget(bt_Buscar);
    mes->addStretch();
    mes->addWidget(Tx_Cierre);
    raiz->addLayout(mes);

    auto* seguro = new QGroupBox(QStringLiteral("Seguro de accidentes"), this);
    auto* gs = new QGridLayout(seguro);
    Op_Seguro[0] = Opcion(seguro, "Op_Seguro_0", "ISL");
    Op_Seguro[0]->setToolTip(QStringLiteral("Instituto de Seguridad Laboral"));
    Op_Seguro[1] = Opcion(seguro, "Op_Seguro_1", "Mutual");
    Cb_Mutual = Lista(seguro, "Cb_Mutual");
    Tx_PorcSeg = Caja(seguro, "Tx_PorcSeg", 10);
    Tx_PorcSeg->setMaximumWidth(90);
    Tx_PorcSeg->setAlignment(Qt::AlignRight);
    gs->addWidget(Op_Seguro[0], 0, 0);
    gs->addWidget(Op_Seguro[1], 1, 0);
    gs->addWidget(Cb_Mutual, 1, 1);
    gs->addWidget(Etiqueta(seguro, "Tasa:"), 0, 2);
    gs->addWidget(Tx_PorcSeg, 0, 3);
    gs->addWidget(Etiqueta(seguro, "%"), 0, 4);
    gs->setColumnStretch(1, 1);
    raiz->addWidget(seguro);

    auto* caja = new QGridLayout();
    Cb_Cajas = Lista(this, "Cb_Cajas");
    Tx_PorCaja = Caja(this, "Tx_PorCaja", 10);
    Tx_PorCaja->setMaximumWidth(90);
    Tx_PorCaja->setAlignment(Qt::AlignRight);
    caja->addWidget(Etiqueta(this, "Caja de Compensación:"), 0, 0);
    caja->addWidget(Cb_Cajas, 0, 1);
    caja->addWidget(Tx_PorCaja, 0, 2);
    caja->addWidget(Etiqueta(this, "%"), 0, 3);
    caja->setColumnStretch(1, 1);
    raiz->addLayout(caja);

    auto* medio = new QHBoxLayout();
    Fr_NoGrilla = new QGroupBox(this);
    Fr_NoGrilla->setObjectName(QStringLiteral("Fr_NoGrilla"));
    auto* gb = new QGridLayout(Fr_NoGrilla);
    Cb_TxBono = Lista(Fr_NoGrilla, "Cb_TxBono", true);
    // The list can be typed into; these entries are only suggestions, and any text up to
    // kLargoTxBono characters is kept, the same length Fila cuts the text to.
    for (const char* t : {"Producción", "Septiembre", "Navidad", "Vacaciones"}) Cb_TxBono->addItem(QString::fromUtf8(t));
    Cb_TxBono->lineEdit()->setMaxLength(kLargoTxBono);
    gb->addWidget(Etiqueta(Fr_NoGrilla, "Texto del Bono:"), 0, 0);
    gb->addWidget(Cb_TxBono, 0, 1);
    gb->addWidget(Etiqueta(Fr_NoGrilla, "Ej: Producción, Navidad, etc."), 1, 1);
    medio->addWidget(Fr_NoGrilla, 1);

    auto* asig = new QGroupBox(QStringLiteral("Asignación familiar"), this);
    auto* ga = new QVBoxLayout(asig);
    Op_AsigFamTramo = Opcion(asig, "Op_AsigFamTramo", "Por tramo y número de cargas");
    Op_AsigFamMonto = Opcion(asig, "Op_AsigFamMonto", "Ingreso directo del monto");
    ga->addWidget(Op_AsigFamTramo);
    ga->addWidget(Op_AsigFamMonto);
    medio->addWidget(asig, 1);
    raiz->addLayout(medio);

    Fr_Zona = new QGroupBox(QStringLiteral("Rebaja por zona"), this);
    Fr_Zona->setObjectName(QStringLiteral("Fr_Zona"));
    auto* gz = new QGridLayout(Fr_Zona);
    Cb_Zona = Lista(Fr_Zona, "Cb_Zona");
    // The rebate's rate and cap come from the zone parameters of each month:
    // the two boxes are not for typing.
    Tx_FactZona = Caja(Fr_Zona, "Tx_FactZona");
    Tx_TopeZona = Caja(Fr_Zona, "Tx_TopeZona");
    // Hidden and disabled, yet Fila still reads both into the row and their textChanged still
    // marks cambioResultados_, so whatever they hold is saved with the month.
    for (QLineEdit* e : {Tx_FactZona, Tx_TopeZona}) {
        e->setVisible(false);
        e->setEnabled(false);
    }
    gz->addWidget(Etiqueta(Fr_Zona, "Zona:"), 0, 0);
    gz->addWidget(Cb_Zona, 0, 1);
    gz->addWidget(Etiqueta(Fr_Zona, "Se aplica antes del cálculo del Impuesto Único Tributario."), 1, 0, 1, 2);
    gz->setColumnStretch(1, 1);
    raiz->addWidget(Fr_Zona);

    auto* sis = new QGroupBox(QStringLiteral("Seguro de Invalidez y Sobrevivencia (SIS)  (desde jul 2009)"), this);
    auto* gsis = new QGridLayout(sis);
    La_SIS1 = Etiqueta(sis, "Rango trabajadores SIS:", "La_SIS1");
    Cb_RangoSIS = Lista(sis, "Cb_RangoSIS");
    // The item data 1 and 2 are what the row's rangoSis stores; SetSisPorMes forces entry 2 from
    // kMesSISEmpleador on.
    CbAddItem(Cb_RangoSIS, "Menos de 100 trabajadores", 1, false);
    CbAddItem(Cb_RangoSIS, "100 trabajadores o más", 2, false);
    La_Sis2 = Etiqueta(sis, "Desde Julio 2011, el costo de este seguro es de cargo del empleador.", "La_Sis2");
    gsis->addWidget(La_SIS1, 0, 0);
    gsis->addWidget(Cb_RangoSIS, 0, 1);
    gsis->addWidget(La_Sis2, 1, 0, 1, 2);
    gsis->setColumnStretch(1, 1);
    raiz->addWidget(sis);

    Fr_Covid = new QGroupBox(QStringLiteral(" Seguro COVID-19"), this);
    Fr_Covid->setObjectName(QStringLiteral("Fr_Covid"));
    auto* gc = new QHBoxLayout(Fr_Covid);
    cb_CiaCovid = Lista(Fr_Covid, "cb_CiaCovid");
    tx_PrimaCovid = Caja(Fr_Covid, "tx_PrimaCovid", 10);
    tx_PrimaCovid->setMaximumWidth(80);
    tx_PrimaCovid->setAlignment(Qt::AlignRight);
    tx_PrimaCovid->setToolTip(QStringLiteral("Por trabajadr al año. Si es más de 100, se asume que es en pesos."));
    gc->addWidget(Etiqueta(Fr_Covid, "Compañia:"));
    gc->addWidget(cb_CiaCovid, 1);
    gc->addWidget(Etiqueta(Fr_Covid, "Prima:"));
    gc->addWidget(tx_PrimaCovid);
    gc->addWidget(Etiqueta(Fr_Covid, "UF/ año"));
    raiz->addWidget(Fr_Covid);

    Bt_Copy = Boton(this, "Bt_Copy", "&Copiar mes anterior");
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cancelar");
    FilaBotones(raiz, {Bt_Copy}, {bt_Ok, bt_Cancel});

    SetKeyFilter(Tx_PorcSeg, KeyDecimal);
    SetKeyFilter(tx_PrimaCovid, KeyDecimal);

    // Changing the month or year loads nothing: cb_Mes_Click only arms Buscar and turns the save
    // off until the new month is read.
    connect(cb_Mes, &QComboBox::currentIndexChanged, this, [this] { cb_Mes_Click(); });
    connect(cb_Ano, &QComboBox::currentIndexChanged, this, [this] { cb_Mes_Click(); });
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Cb_Cajas, &QComboBox::currentIndexChanged, this, [this] { Cb_Cajas_Click(); });
    // toggled fires for the button switched off as well as the one switched on, so acting only on
    // true runs the handler once per change.
    for (QRadioButton* o : Op_Seguro)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Op_Seguro_Click();
        });
    connect(Op_AsigFamMonto, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Op_AsigFamMonto_Click();
    });
    connect(Op_AsigFamTramo, &QRadioButton::toggled, this, [this](bool on) {
        // Choosing the bracket option only records the click for SaveAll; unlike the amount option
        // it shows no notice.
        if (on) asigFamClic_ = true;
    });
    connect(cb_CiaCovid, &QComboBox::currentIndexChanged, this, [this] { cb_CiaCovid_Click(); });
    // Editing the mutual or the bonus text locks the month selectors, so the edits cannot be
    // carried over to a different month before they are saved.
    connect(Cb_Mutual, &QComboBox::currentIndexChanged, this, [this] { BloqueaMes(); });
    connect(Cb_TxBono, &QComboBox::editTextChanged, this, [this] { BloqueaMes(); });
    // The boxes whose change costs the month's stored results.
    for (QLineEdit* e : {Tx_PorcSeg, Tx_PorCaja, Tx_FactZona, Tx_TopeZona})
        connect(e, &QLineEdit::textChanged, this, [this] { cambioResultados_ = true; });
    connect(Cb_RangoSIS, &QComboBox::currentIndexChanged, this, [this] { cambioResultados_ = true; });
    // The rates are shown with four decimals once left; a text that is no
    // number is kept and refused, on leaving and on saving.
    for (QLineEdit* e : {Tx_PorcSeg, Tx_PorCaja})
        SetupMontoBox(
            e, [e] {
                // On leaving, "0.93" becomes "0.9300"; an empty box stays empty instead of turning
                // into zero.
                if (!Texto(e).empty()) PonTexto(e, Format(ValDbl(Texto(e)), kFmtTasaEmpresaMes));
            },
            [] {});
    // The COVID premium gets no reformat on leaving, only the amount box handling.
    SetupMontoBox(tx_PrimaCovid, nullptr, [] {});
}

// abriendo_ stays true while the lists fill and the first month loads, which keeps the caja,
// amount and COVID notices from appearing for values the clerk did not pick.
void FrmEmpresaMes::Form_Load() {
    abriendo_ = true;
    PayrollContext& ctx = Payroll();
    // Filling the month list fires cb_Mes_Click outside any load; the buttons it turns off are set
    // again by LoadAll and the lines after it.
    CbFillMesTrabajo(cb_Mes);
    FillCbAno(cb_Ano, -1, 1);
    FillList(Cb_Mutual, DbSession.Db, SqlCatalogo(Catalogo::Mutuales), -2);
    // The "(ninguna)" entry carries 0, which means no caja: the rate box is locked and cleared for
    // it.
    CbAddItem(Cb_Cajas, "(ninguna)", 0, true);
    FillList(Cb_Cajas, DbSession.Db, SqlCatalogo(Catalogo::Cajas), 0);
    CbAddItem(Cb_Zona, " ", 0, true);
    FillList(Cb_Zona, DbSession.Db, SqlCatalogo(Catalogo::Zonas), 0);
    CbAddItem(cb_CiaCovid, " ", 0, true);
    FillList(cb_CiaCovid, DbSession.Db,
             SqlCatalogo(Catalogo::CiasCovid), 0);
    // "(otra)" goes after the catalogue with kCiaCovidOtra as its data; choosing it brings the
    // Previred notice in cb_CiaCovid_Click.
    CbAddItem(cb_CiaCovid, "(otra)", kCiaCovidOtra, false);
    // With any payslip format other than 0 the bonus text frame is disabled and retitled, though
    // its text is still read into the saved row.
    if (ctx.opciones.PrtLiq != 0) {
        Fr_NoGrilla->setEnabled(false);
        Fr_NoGrilla->setTitle(QString::fromUtf8("Sólo para liquidaciones reducidas."));
    }
    // Read once here; LoadAll uses it each time it decides whether the save may be enabled.
    puedeEditar_ = TienePriv(ctx, PrivEmpresas);
    LoadAll(false);
    SetFormEdit(this, puedeEditar_);
    TxtLock(Tx_Cierre, true);
    // The caja rate can be typed only with the privilege and a caja chosen.
    TxtLock(Tx_PorCaja, !puedeEditar_ || Dato(Cb_Cajas) == 0);
    // For months past 201106 (in the year*100+month form) the SIS list is locked, on top of what
    // SetSisPorMes has done.
    if (mesCargado_ > 201106) SetLocked(Cb_RangoSIS, true);
    bt_Ok->setEnabled(puedeEditar_);
    Bt_Copy->setEnabled(puedeEditar_);
    abriendo_ = false;
}

// Year*100+month, so 2021 and 3 give 202103; this is the month every save writes to.
int32_t FrmEmpresaMes::MesCombos() const { return CbGetData(cb_Ano, 0) * 100 + CbGetData(cb_Mes, 0); }

void FrmEmpresaMes::BloqueaMes() {
    // Skipped while a load sets the controls, since those changes fire the same signals as the
    // clerk's edits.
    if (cargando_) return;
    for (QWidget* w : {static_cast<QWidget*>(cb_Ano), static_cast<QWidget*>(cb_Mes), static_cast<QWidget*>(bt_Buscar)})
        w->setEnabled(false);
}

void FrmEmpresaMes::HabilitaMes() {
    cb_Ano->setEnabled(true);
    cb_Mes->setEnabled(true);
    // Buscar stays off until the month or year is changed again.
    bt_Buscar->setEnabled(false);
}

// With copia the row is read from the month before the combos' month; mesCargado_ records the
// month actually read, and it is what Datos reports as anoMes.
void FrmEmpresaMes::LoadAll(bool copia) {
    cargando_ = true;
    int32_t m = MesCombos();
    if (copia) m = AnoMesAnterior(m / 100, m % 100);
    mesCargado_ = m;
    copia_ = copia;
    // cargada_ is refilled only on a plain load and handed to the save only then; a copied row
    // belongs to another month.
    cargada_ = FilasCargadas();
    const FilaAnoMesEmpr f = LeeAnoMesEmpr(EmpresaActual.idEmpresa, m, copia ? nullptr : &cargada_);

    // Every control is set, so nothing of the month shown before is saved
    // with this one.
    Elige(Cb_Zona, 0);
    Op_AsigFamTramo->setChecked(true);
    Elige(cb_CiaCovid, 0);
    tx_PrimaCovid->clear();
    Fr_Covid->setEnabled(m >= kMesInicioCovid);
    // A row id of 0 means the month has no stored parameters.
    existe_ = f.idAnoMesEmp != 0;
    // The caja as stored, kept for the notices AvisosGrabaMes gives at save time.
    idCajaCargada_ = f.idCaja;
    if (!existe_) {
        Cb_RangoSIS->setCurrentIndex(-1);
        Elige(Cb_Cajas, 0);
        for (QLineEdit* e : {Tx_PorcSeg, Tx_PorCaja, Tx_Cierre, Tx_FactZona, Tx_TopeZona}) e->clear();
        Cb_TxBono->setEditText(QString());
        Op_Seguro[0]->setChecked(true);
        // The SIS list is usable only from kMesInicioSIS.
        Cb_RangoSIS->setEnabled(m >= kMesInicioSIS);
    } else {
        // The caja is chosen before its rate is written, so the loaded rate replaces any default
        // that Cb_Cajas_Click may have put in.
        Elige(Cb_Cajas, f.idCaja);
        PonTexto(Tx_PorcSeg, Tasa(f.porcSeguro));
        PonTexto(Tx_PorCaja, Tasa(f.porcCaja));
        Cb_TxBono->setEditText(QStr(TrimBlanks(f.txBono)));
        // Before kMesInicioSIS the list is cleared and disabled, which Datos reports as
        // rangoSisActivo false.
        if (m < kMesInicioSIS) {
            Cb_RangoSIS->setCurrentIndex(-1);
            Cb_RangoSIS->setEnabled(false);
        } else {
            Elige(Cb_RangoSIS, f.rangoSis);
            Cb_RangoSIS->setEnabled(true);
        }
        PonTexto(Tx_Cierre, f.cierre ? "Cerrado" : "Abierto");
        // seguro 0 means ISL; any other value is the chosen mutual's id.
        if (f.seguro == 0) {
            Op_Seguro[0]->setChecked(true);
        } else {
            // Checking the mutual runs Op_Seguro_Click, which resets the list to its first entry,
            // so the stored mutual must be chosen after it.
            Op_Seguro[1]->setChecked(true);
            Elige(Cb_Mutual, f.seguro);
        }
        // A zone of 0 or less leaves the blank entry chosen above.
        if (f.idZona > 0) Elige(Cb_Zona, f.idZona);
        if (f.asigFamPorTramo) Op_AsigFamTramo->setChecked(true);
        else Op_AsigFamMonto->setChecked(true);
        if (m >= kMesInicioCovid) {
            Elige(cb_CiaCovid, f.idCiaCovid);
            // An absent premium leaves the box empty, and Fila then saves none.
            if (f.primaCovid) PonTexto(tx_PrimaCovid, NumeroTexto(*f.primaCovid));
        }
    }
    // A user without the privilege never gets the save, whatever month he loads.
    bt_Ok->setEnabled(!cerrado_ && puedeEditar_);
    // Runs after the row is shown, so from kMesSISEmpleador on it replaces whatever SIS range the
    // row held.
    SetSisPorMes(m);
    // The setChecked and text calls above fired the handlers that raise these flags, so they are
    // cleared only once every control is set.
    asigFamClic_ = false;
    cambioResultados_ = false;
    Bt_Copy->setEnabled(bt_Ok->isEnabled());
    HabilitaMes();
    // From here on only the clerk's edits count as unsaved changes.
    ClearDataChanged(this);
    cargando_ = false;
}

// Before kMesSISEmpleador the range list is shown and unlocked; from it on the list is forced to
// entry 2, locked and hidden, with the employer-cost label in its place; the notice comes only for
// that exact month.
void FrmEmpresaMes::SetSisPorMes(int32_t anoMes) {
    if (anoMes < kMesSISEmpleador) {
        SetLocked(Cb_RangoSIS, false);
        La_SIS1->setVisible(true);
        Cb_RangoSIS->setVisible(true);
        La_Sis2->setVisible(false);
        return;
    }
    Elige(Cb_RangoSIS, 2);
    SetLocked(Cb_RangoSIS, true);
    La_SIS1->setVisible(false);
    Cb_RangoSIS->setVisible(false);
    La_Sis2->setVisible(true);
    if (anoMes == kMesSISEmpleador)
        Informa({TipoAviso::Informacion,
                 "A contar de " + FmtAnoMes(kMesSISEmpleador, 0) +
                     " todo el costo del SIS pasa a ser de cargo del Empleador.\r\nPor este motivo sólo se puede "
                     "seleccionar la opción para '100 trabajadores o más'."});
}

// The save and the copy are turned off because SaveAll writes to the combos' month, which would
// then no longer be the month whose values are shown.
void FrmEmpresaMes::cb_Mes_Click() {
    if (cargando_) return;
    bt_Buscar->setEnabled(true);
    bt_Ok->setEnabled(false);
    Bt_Copy->setEnabled(false);
}

void FrmEmpresaMes::bt_Buscar_Click() {
    MuestraError([this] {
        // cerrado_ is set before LoadAll, which reads it to decide whether the save is enabled.
        cerrado_ = ChkMesCerrado(Payroll(), MesCombos(), true);
        LoadAll(false);
    });
}

void FrmEmpresaMes::Bt_Copy_Click() {
    MuestraError([this] {
        LoadAll(true);
        // The shown month's row is made by the save when it lacks one.
        existe_ = false;
    });
}

void FrmEmpresaMes::Cb_Cajas_Click() {
    // Item data 0 stands for "(ninguna)"; Dato also gives 0 when nothing is chosen.
    const int32_t caja = Dato(Cb_Cajas);
    TxtLock(Tx_PorCaja, caja == 0);
    BloqueaMes();
    // While the window opens only the lock and the month bar are updated, with no notice and no
    // default rate.
    if (abriendo_) return;
    // The notice comes whenever the choice differs from the caja the session holds for its current
    // month.
    if (caja != Payroll().gMesEmpr.idCCAF)
        Informa({TipoAviso::Informacion, "No se consideran aquellos empleados con Sueldo Patronal."});
    if (caja == 0) {
        Tx_PorCaja->clear();
    } else if (ValDbl(Texto(Tx_PorCaja)) <= 0) {
        // A chosen caja with an empty or non-positive rate gets the month's default: a fraction of
        // 0.006 is shown as "0.60".
        PonTexto(Tx_PorCaja, Format(PorcCCAF(MesCombos()) * 100, "0.00"));
    }
}

void FrmEmpresaMes::Op_Seguro_Click() {
    // The mutual list is usable only with the mutual option; switching to it picks the first
    // mutual and switching away clears the choice.
    const bool mutual = Op_Seguro[1]->isChecked();
    Cb_Mutual->setEnabled(mutual);
    if (mutual && Cb_Mutual->count() > 0) Cb_Mutual->setCurrentIndex(0);
    else Cb_Mutual->setCurrentIndex(-1);
    BloqueaMes();
}

void FrmEmpresaMes::Op_AsigFamMonto_Click() {
    // The flag is raised even while opening; only the notice is held back then.
    asigFamClic_ = true;
    if (!abriendo_)
        Informa({TipoAviso::Advertencia,
                 "Esta opción no es compatible con Previred porque ahí se exige el tramo y número de cargas."});
}

void FrmEmpresaMes::cb_CiaCovid_Click() {
    if (Dato(cb_CiaCovid) == kCiaCovidOtra && !abriendo_)
        Informa({TipoAviso::Informacion, "Al seleccionar esta opción está indicando que el pago lo hará directamente "
                                         "en la compañia y no a través de Previred"});
}

// The rates stay as typed percents here; idMutual is 0 under ISL, and rangoSisActivo follows
// whether the SIS list is enabled.
DatosParametrosMes FrmEmpresaMes::Datos() const {
    DatosParametrosMes d;
    d.anoMes = mesCargado_;
    d.mutual = Op_Seguro[1]->isChecked();
    d.idMutual = d.mutual ? Dato(Cb_Mutual) : 0;
    d.porcSeguro = ValDbl(Texto(Tx_PorcSeg));
    d.rangoSisActivo = Cb_RangoSIS->isEnabled();
    d.rangoSis = Dato(Cb_RangoSIS);
    d.idCaja = Dato(Cb_Cajas);
    d.porcCaja = ValDbl(Texto(Tx_PorCaja));
    d.idCiaCovid = Dato(cb_CiaCovid);
    d.primaCovid = ValDbl(Texto(tx_PrimaCovid));
    return d;
}

// Rates go back to fractions ("0.9300" gives 0.0093); a SIS range that is not positive is stored
// as 0, and the zone cap is truncated to a whole number.
FilaAnoMesEmpr FrmEmpresaMes::Fila() const {
    const DatosParametrosMes d = Datos();
    FilaAnoMesEmpr f;
    f.seguro = d.mutual ? d.idMutual : 0;
    f.porcSeguro = d.porcSeguro / 100;
    f.idCaja = d.idCaja;
    f.porcCaja = d.porcCaja / 100;
    // Trimmed first and then cut, so surrounding blanks never use up the kLargoTxBono characters.
    f.txBono = TrimBlanks(Utf8(Cb_TxBono->currentText())).substr(0, kLargoTxBono);
    f.rangoSis = d.rangoSis > 0 ? d.rangoSis : 0;
    f.factorZona = ValDbl(Texto(Tx_FactZona));
    f.topeZona = static_cast<int32_t>(ValDbl(Texto(Tx_TopeZona)));
    f.asigFamPorTramo = Op_AsigFamTramo->isChecked();
    f.idZona = Dato(Cb_Zona);
    f.idCiaCovid = d.idCiaCovid;
    // An empty premium box leaves primaCovid unset rather than storing 0.
    if (!Texto(tx_PrimaCovid).empty()) f.primaCovid = d.primaCovid;
    return f;
}

// Shows the notices in order; false (with the focus on the control named)
// when one stops the save.
bool FrmEmpresaMes::Muestra(const std::vector<ChequeoMes>& avisos) {
    // Notices after one that stops the save are never shown.
    for (const ChequeoMes& a : avisos) {
        Informa({a.tipo, a.texto});
        if (a.control)
            if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(a.control))) w->setFocus();
        if (a.detiene) return false;
    }
    return true;
}

bool FrmEmpresaMes::SaveAll() {
    // The save is on its way from its checks, which read the stored month.
    GuardadoEnCurso enCurso(DbSession.Db);
    // The checks work on the typed values, before Fila converts the rates to fractions.
    const DatosParametrosMes d = Datos();
    if (!Muestra(ChequeaParametrosMes(d))) return false;
    const FilaAnoMesEmpr fila = Fila();
    const int32_t m = MesCombos();
    // What the month's stored results were computed with changes: an edit of
    // the loaded row, or a copy from the month before over a stored row.
    bool borra = false;
    if (existe_) {
        // On a loaded row any edit of a results box, the SIS range or the family allowance option
        // counts, even when it was set back to its old value.
        borra = cambioResultados_ || asigFamClic_;
    } else if (copia_) {
        // After a copy the target month's stored row is read again, and the results are deleted
        // only when one exists and CambiaResultadosMes finds a difference from the copied values.
        const FilaAnoMesEmpr guardada = LeeAnoMesEmpr(EmpresaActual.idEmpresa, m);
        borra = guardada.idAnoMesEmp != 0 && CambiaResultadosMes(guardada, fila);
    }
    // Declining the question saves nothing.
    if (borra && !Confirma(kPreguntaResultadosMes, true)) return false;
    // The COVID checks run only after the results question has been answered.
    if (!Muestra(ChequeaCovidMes(d))) return false;
    // The return value is dropped, so these notices are shown but never stop the save.
    Muestra(AvisosGrabaMes(EmpresaActual.idEmpresa, d, idCajaCargada_));
    std::string error;
    std::string causa;  // why the save failed, in its one box
    bool grabado = false;
    try {
        // The month comes from the combos; cargada_ is passed only on a plain load, and the
        // failure texts come back through error and causa.
        grabado = GrabaAnoMesEmpr(Payroll(), DbSession.Db, EmpresaActual.idEmpresa, m, fila, borra,
                                  copia_ ? nullptr : &cargada_, &error, &causa);
        // Termina is called on both paths before anything else happens.
        enCurso.Termina();
    } catch (const std::exception& e) {
        enCurso.Termina();
        // Any other exception goes on to the caller's MuestraError.
        if (!EsConfirmacionIncierta(e)) throw;
        // Whether the month's parameters are stored is not known: the
        // session reads them again where it next needs them, and the clerk
        // is told only that nobody knows.
        Payroll().CambioEmpresa();
        Informa({TipoAviso::Advertencia, e.what()});
        return false;
    }
    if (!grabado) {
        constexpr const char* kNoGrabado =
            "No se pudieron grabar los parámetros del mes; no se guardó ningún cambio.";
        // Only a refusal for another user's change comes with its text.
        if (error.empty())
            Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, causa)});
        else
            InformaFilaCambiada(std::string(kNoGrabado) + "\r\n\r\n" + error, [this] { bt_Buscar_Click(); });
        // On any failure the window stays open with the clerk's values in place.
        return false;
    }
    // The change is announced only after a successful save.
    AnunciaCambio(Cambio::ParametrosMes);
    return true;
}

// Nothing counts as unsaved while the save is disabled; a copy counts even without edits because
// its values are not stored for this month.
bool FrmEmpresaMes::HayCambiosSinGrabar() { return bt_Ok->isEnabled() && (copia_ || HayControlCambiado(this)); }

bool FrmEmpresaMes::GrabaAlCerrar() {
    bool ok = false;
    // If SaveAll throws, the error is shown and ok stays false, so the close is treated as not
    // saved.
    MuestraError([&] { ok = SaveAll(); });
    return ok;
}

void FrmEmpresaMes::bt_Ok_Click() {
    MuestraError([this] {
        // The boxes are checked before SaveAll, and the dialog closes only when the save succeeds.
        if (CajasListasParaGrabar(this) && SaveAll()) accept();
    });
}

// The dialog lives on the stack for the length of exec; 1 is returned only when it was accepted.
int16_t FrmEmpresaMes::FEdit(QWidget* parent) {
    FrmEmpresaMes f(parent);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace qsr
