// The company options window (see FrmConfigEmpr.h).
#include "ui/params/FrmConfigEmpr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "app/TablaOpciones.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "params/OpcionesEmpresa.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/TextBoxes.h"
#include "ui/params/ParamControles.h"

namespace qsr {

using namespace uiparam;

namespace {

constexpr const char* kCaptionConfigEmpr = "Configuración Empresa";
// Shown in tx_Info when the extended format is chosen; kInfoReducido when the reduced one is.
constexpr const char* kInfoExtendido =
    "Al usar este formato, se incluye el detalle de los bonos, APVs, préstamos, descuentos, etc. ";
constexpr const char* kInfoReducido =
    "Al usar este formato, NO se incluye el detalle de bonos, APVs, préstamos, descuentos, etc. Al imprimir, algunos "
    "subtotales pueden no calzar con la suma de sus ítems, porque pueden haber valores que por espacio no se "
    "muestran.";

// A position typed as the payslip's layout units: the number at the start,
// with a decimal point or comma.
float Posicion(const std::string& texto) {
    // Commas become points before Val: "12,5" gives 12.5.
    std::string t = texto;
    for (char& c : t)
        if (c == ',') c = '.';
    return static_cast<float>(Val(t));
}

// kMsgNumeroInvalido for a position that is no number, its point taken as
// the decimal comma as Posicion takes it; "" for a number, an empty or a
// locked box.
std::string PosicionRechazada(const QLineEdit* box) {
    // The reverse of Posicion: points become commas so that "12.5" and "12,5" both reach LeeMonto
    // as "12,5".
    std::string t = Texto(box);
    for (char& c : t)
        if (c == '.') c = ',';
    double v = 0;
    // A disabled or locked box never rejects, so a box the clerk cannot touch cannot block
    // Aceptar.
    return !box->isEnabled() || IsLocked(box) || LeeMonto(t, v) ? std::string() : std::string(kMsgNumeroInvalido);
}

}  // namespace

FrmConfigEmpr::FrmConfigEmpr(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmConfigEmpr"));
    setWindowTitle(QString::fromUtf8(kCaptionConfigEmpr));
    Construye();
    // Tracking starts before Form_Load, and HayControlCambiado later compares the controls with
    // what the load put in them.
    TrackDataChangedAll(this);
    MuestraError([this] { Form_Load(); });
}

void FrmConfigEmpr::Construye() {
    auto* raiz = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    raiz->addWidget(SSTab1, 1);

    auto* general = new QWidget(SSTab1);
    auto* vg = new QVBoxLayout(general);
    auto* marco = new QGroupBox(general);
    auto* vm = new QVBoxLayout(marco);
    vm->setSpacing(2);
    vg->addWidget(marco);
    vg->addStretch();
    SSTab1->addTab(general, QStringLiteral("General"));

    auto* formato = new QWidget(SSTab1);
    auto* vf = new QVBoxLayout(formato);
    SSTab1->addTab(formato, QString::fromUtf8("Formato Liquidación"));

    auto* encab = new QGroupBox(QString::fromUtf8(" Encabezado Liquidación "), formato);
    auto* ge = new QGridLayout(encab);
    const char* encabs[] = {"Datos empresa a la izquierda", "Logo a la izquierda",
                            "Logo a la derecha y datos a la izquierda", "Logo a la izquierda y datos a la derecha"};
    for (int i = 0; i < 4; ++i) {
        const std::string nombre = "Op_Encab_" + std::to_string(i);
        // Button i is named Op_Encab_i and stands for TipoEncab i, from 0 to 3.
        Op_Encab[static_cast<size_t>(i)] = Opcion(encab, nombre.c_str(), encabs[i]);
        ge->addWidget(Op_Encab[static_cast<size_t>(i)], i, 0);
    }
    bt_Logo = Boton(encab, "bt_Logo", "Logo...");
    bt_Logo->setToolTip(QStringLiteral("Asociar logo empresa"));
    La_Logo = Etiqueta(encab, "", "La_Logo");
    ge->addWidget(bt_Logo, 0, 1);
    ge->addWidget(La_Logo, 1, 1);
    ge->setColumnStretch(2, 1);
    vf->addWidget(encab);

    auto* fmt = new QGroupBox(QString::fromUtf8("Formato de Impresión y Cálculo de Liquidación "), formato);
    auto* gf = new QGridLayout(fmt);
    // The index of each format button is the PrtLiq value saved: 1 extended, 0 reduced.
    Op_PrtLiq[1] = Opcion(fmt, "Op_PrtLiq_1", "Formato extendido");
    Op_PrtLiq[1]->setToolTip(QString::fromUtf8("1 por página"));
    Op_PrtLiq[0] = Opcion(fmt, "Op_PrtLiq_0", "Formato reducido");
    Op_PrtLiq[0]->setToolTip(QString::fromUtf8("2 por página"));
    tx_Info = new QPlainTextEdit(fmt);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setMaximumHeight(60);
    gf->addWidget(Op_PrtLiq[1], 0, 0);
    gf->addWidget(Op_PrtLiq[0], 1, 0);
    gf->addWidget(tx_Info, 0, 1, 2, 1);
    gf->setColumnStretch(1, 1);
    vf->addWidget(fmt);

    auto* pie = new QGroupBox(QString::fromUtf8(" Pie de la liquidación "), formato);
    auto* vp = new QVBoxLayout(pie);
    Tx_PieLiq = Caja(pie, "Tx_PieLiq", 200);
    Tx_PieLiq->setToolTip(QString::fromUtf8("El sistema reemplaza %liquido% por el monto en palabras."));
    vp->addWidget(Tx_PieLiq);
    vp->addWidget(Etiqueta(pie, "Si modifica este texto, es su responsabilidad verificar que al imprimir, el pié de la "
                                "liquidación se vea correctamente."));
    vf->addWidget(pie);

    auto* abajo = new QHBoxLayout();
    auto* prof = new QGroupBox(QString::fromUtf8(" Para Profesor: "), formato);
    auto* hp = new QHBoxLayout(prof);
    Tx_SueldoBase = Caja(prof, "Tx_SueldoBase", 12);
    hp->addWidget(Etiqueta(prof, "Texto sueldo:"));
    hp->addWidget(Tx_SueldoBase);
    abajo->addWidget(prof, 0, Qt::AlignTop);
    auto* otros = new QGroupBox(formato);
    auto* go = new QGridLayout(otros);
    abajo->addWidget(otros, 1);
    vf->addLayout(abajo);
    vf->addStretch();

    // The option boxes come from the option table, each on its tab.
    for (const OpcionDef& o : TablaOpciones()) {
        // Table entries without a control or a caption get no box; General ones go into the first
        // tab's frame, the rest into the other group, laid out further down.
        if (!o.control || !o.caption) continue;
        QWidget* padre = o.pestana == PestanaOpcion::General ? static_cast<QWidget*>(marco) : otros;
        QCheckBox* c = Marca(padre, o.control, o.caption);
        if (o.tip) c->setToolTip(QString::fromUtf8(o.tip));
        marcas_[o.control] = c;
        if (o.pestana == PestanaOpcion::General) vm->addWidget(c);
        // The lambda keeps a reference to the table entry, and Ck_Click compares its address with
        // the other entries to skip itself within a group.
        connect(c, &QCheckBox::toggled, this, [this, &o](bool on) { Ck_Click(o, on); });
        if (std::string(o.control) == "Ck_PdfPassw") {
            // This box is not in the table: it goes right after Ck_PdfPassw and is saved on its
            // own through MsgAsigFam.
            ck_MsgAsigFam = Marca(marco, "ck_MsgAsigFam",
                                  "Mostrar advertencia si los haberes no calzan con el tramo de Asignación Familiar.");
            vm->addWidget(ck_MsgAsigFam);
        }
    }
    bt_Firma = Boton(otros, "bt_Firma", "Firma....");
    bt_Firma->setToolTip(QStringLiteral("Obtener archivo de firma"));
    // Only indices 1 (X) and 2 (Y) are filled.
    for (size_t i = 1; i <= 2; ++i) {
        const std::string nombre = "tx_FirmPos_" + std::to_string(i);
        tx_FirmPos[i] = Caja(otros, nombre.c_str(), 5);
        tx_FirmPos[i]->setMaximumWidth(60);
        QLineEdit* caja = tx_FirmPos[i];
        // The positions are checked as amounts, with PosicionRechazada as the test.
        SetupMontoBox(caja, nullptr, [] {}, [caja] { return PosicionRechazada(caja); });
    }
    tx_FirmPos[1]->setToolTip(QStringLiteral("Desde la izquierda"));
    tx_FirmPos[2]->setToolTip(QStringLiteral("Desde arriba"));
    // Box returns the boxes the loop made, so these rows place table options on the second tab
    // beside the signature controls.
    go->addWidget(Box("ck_HExtra"), 0, 0, 1, 6);
    go->addWidget(Box("ck_CCLiq"), 1, 0, 1, 6);
    go->addWidget(Box("ck_Firma"), 2, 0);
    go->addWidget(bt_Firma, 2, 1);
    go->addWidget(Etiqueta(otros, "posición  X:"), 2, 2);
    go->addWidget(tx_FirmPos[1], 2, 3);
    go->addWidget(Etiqueta(otros, "Y:"), 2, 4);
    go->addWidget(tx_FirmPos[2], 2, 5);
    go->addWidget(Box("ck_CtaBanco"), 3, 0, 1, 6);
    go->setColumnStretch(6, 1);

    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    FilaBotones(raiz, {}, {bt_Ok, bt_Cerrar});

    for (int16_t i = 0; i < 2; ++i)
        connect(Op_PrtLiq[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Op_PrtLiq_Click(i);
        });
    for (int16_t i = 0; i < 4; ++i)
        connect(Op_Encab[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Op_Encab_Click(i);
        });
    connect(bt_Logo, &QPushButton::clicked, this, [this] { bt_Imagen_Click(Imagen::Logo); });
    connect(bt_Firma, &QPushButton::clicked, this, [this] { bt_Imagen_Click(Imagen::Firma); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
}

// Returns nullptr for a name not in the table; callers dereference the result directly, so every
// name they pass must be a table control.
QCheckBox* FrmConfigEmpr::Box(const char* nombre) const {
    const auto it = marcas_.find(nombre);
    return it == marcas_.end() ? nullptr : it->second;
}

std::string FrmConfigEmpr::Caption(const char* nombre) const { return Utf8(Box(nombre)->text()); }

void FrmConfigEmpr::Avisa(const std::string& texto, bool informacion) {
    Informa({informacion ? TipoAviso::Informacion : TipoAviso::Advertencia, texto});
}

// Checking the buttons here runs Op_PrtLiq_Click and Op_Encab_Click, which set formato_ and
// encab_; cargando_ makes Ck_Click hold back notices meanwhile.
void FrmConfigEmpr::Form_Load() {
    cargando_ = true;
    // base_ is the session's copy as it stood; SaveConfig starts from it and HayCambiosSinGrabar
    // compares the images with it.
    base_ = EmpConfig;
    cargadas_ = OpcionesCargadas(EmpresaActual.idEmpresa, base_);
    const EmpConfigRecord& cfg = base_;
    // The RUT check is always on: its box is checked and disabled, its table entries are skipped
    // on load and save, and SaveConfig writes ValidaRut as 1.
    Box("Ch_Rut")->setChecked(true);
    Op_PrtLiq[cfg.PrtLiq != 0 ? 1 : 0]->setChecked(true);
    if (cfg.TipoEncab >= 0 && cfg.TipoEncab <= 3) Op_Encab[static_cast<size_t>(cfg.TipoEncab)]->setChecked(true);
    for (const OpcionDef& o : TablaOpciones()) {
        if (!o.control || !o.caption || o.forma == FormaOpcion::ValidaRut) continue;
        const bool on = CodigoOpcion(cfg, o) != 0;
        // An inverted option shows its box checked when the stored code is 0.
        Box(o.control)->setChecked(o.inverso ? !on : on);
        if (std::string(o.control) == "Ck_PdfPassw") ck_MsgAsigFam->setChecked(cfg.MsgAsigFam);
    }
    PonTexto(tx_FirmPos[1], NumeroTexto(cfg.FirmaX));
    PonTexto(tx_FirmPos[2], NumeroTexto(cfg.FirmaY));
    firma_ = TrimBlanks(cfg.FirmaArchivo);
    PonTexto(Tx_PieLiq, cfg.PieLiq);
    PonTexto(Tx_SueldoBase, cfg.TextoSueldoBase);
    logo_ = cfg.LogoEmpresa;
    // Repeats Op_Encab_Click's rule so the button agrees with encab_ even when no header button
    // was checked.
    bt_Logo->setEnabled(encab_ != 0);

    // The privilege decides over what the rules enabled; the signature goes
    // with the extended format whatever the privilege.
    SetFormEdit(this, TienePriv(Payroll(), PrivEmpresas));
    TxtLock(tx_Info, true);
    Box("ck_Firma")->setEnabled(Op_PrtLiq[1]->isChecked());
    bt_Firma->setEnabled(Op_PrtLiq[1]->isChecked());
    SSTab1->setCurrentIndex(0);
    // Disabled after SetFormEdit so the privilege cannot enable it again.
    Box("Ch_Rut")->setEnabled(false);
    cargando_ = false;
}

void FrmConfigEmpr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A notice deferred during loading is shown once, as a warning, when the window first appears.
    if (pendiente_.empty()) return;
    const std::string texto = pendiente_;
    pendiente_.clear();
    Avisa(texto, false);
}

void FrmConfigEmpr::Ck_Click(const OpcionDef& o, bool marcado) {
    const std::string n = o.control;
    QCheckBox* box = Box(o.control);
    // Options sharing a nonzero grupo act as a radio group; each box unchecked here runs Ck_Click
    // again with marcado false.
    if (marcado && o.grupo != 0)
        for (const OpcionDef& otra : TablaOpciones())
            if (otra.grupo == o.grupo && &otra != &o) Box(otra.control)->setChecked(false);

    if (n == "Ck_DiasTrab_1" && marcado) {
        if (Box("Ck_DiasMes31")->isChecked()) {
            Avisa("No puede marcar esta opción si tiene marcada la opción:\r\n" + Caption("Ck_DiasMes31"), false);
            // Unchecking here runs Ck_Click again with false, which no branch acts on for this
            // option.
            box->setChecked(false);
            return;
        }
        if (Box("Ck_DiasMes31Fin")->isChecked())
            Avisa("Si el mes de contrato y finiquito tiene 31 días, se muestra en base a 31 días.", false);
    } else if (n == "Ck_DiasMes31") {
        if (marcado) {
            // Absences in 31-day months paying days worked needs the contract and settlement
            // option on, and moves the days shown from 30-day to real days.
            Box("Ck_DiasMes31Fin")->setChecked(true);
            if (Box("Ck_DiasTrab_1")->isChecked()) {
                Box("Ck_DiasTrab_1")->setChecked(false);
                Box("Ck_DiasTrab_0")->setChecked(true);
                const std::string texto =
                    "Se ha cambiado la opción de días a mostrar en la liquidación para que muestre los días reales."
                    "\r\nPresione Cancelar para no aceptar este cambio.";
                // During loading the notice waits for showEvent, since the window is not visible
                // yet.
                if (cargando_) pendiente_ = texto;
                else Avisa(texto, true);
            }
        } else {
            Avisa("ATENCIÓN\r\n\r\nVerifique que la opción seleccionada sea la correcta según el Ordinario N° 3105 de "
                  "22-06-2015, respecto del tratamiento de pago y descuento para meses distinto a 30 días.\r\nEsta "
                  "opción sólo aplica para sueldos desde enero 2017.",
                  false);
        }
    } else if (n == "Ck_DiasMes31Fin") {
        // Unchecking only warns when the option was on as loaded.
        if (!marcado && base_.DiasMesFin) {
            if (Box("Ck_DiasMes31")->isChecked()) {
                // Cannot be turned off while absences in 31-day months pay the days worked.
                box->setChecked(true);
                return;
            }
            Avisa("Verifique que la opción seleccionada sea la correcta.\r\nSegún Dictamen 3754, cuando existe "
                  "Contrato o Finiquito se paga días efectivos trabajados.\r\nArticulo 63 bis del Código del Trabajo.",
                  true);
        }
        if (box->isChecked() && Box("Ck_DiasTrab_1")->isChecked())
            Avisa("Aunque tiene marcada la opción de mostrar los días trabajados en base a 30 días, al marcar esta "
                  "opción, si el mes de contrato y finiquito tiene 31 días, se muestra en base a 31 días.",
                  false);
    } else if (n == "Ck_NoDescSISPatronal" && marcado && !cargando_) {
        Avisa("Atención\r\nDebe verificar lo que indica el dictamen n° 1977/172 de la DT (17 may 2000) para ver si "
              "cumple los requisitos.\r\nEsta opción afectará a todos los que tienen sueldo patronal en esta empresa.",
              true);
    }
}

void FrmConfigEmpr::Op_PrtLiq_Click(int16_t formato) {
    // formato_ is what SaveConfig writes to PrtLiq.
    formato_ = formato;
    const bool extendido = formato == 1;
    tx_Info->setPlainText(QString::fromUtf8(extendido ? kInfoExtendido : kInfoReducido));
    La_Logo->setText(QString::fromLatin1(extendido ? "205 x 69 px" : "165 x 109 px"));
    // The reduced format has no room for signature or bank account, so both are cleared as well as
    // disabled.
    if (!extendido) {
        Box("ck_Firma")->setChecked(false);
        Box("ck_CtaBanco")->setChecked(false);
    }
    Box("ck_Firma")->setEnabled(extendido);
    Box("ck_CtaBanco")->setEnabled(extendido);
    bt_Firma->setEnabled(extendido);
    // The signature button's tooltip shows the same size as the logo label, e.g. "Tamaño: 205 x 69
    // px".
    if (extendido) bt_Firma->setToolTip(QString::fromUtf8("Tamaño: ") + La_Logo->text());
}

void FrmConfigEmpr::Op_Encab_Click(int16_t encab) {
    encab_ = encab;
    // Header 0 is data only, so it needs no logo.
    bt_Logo->setEnabled(encab != 0);
}

void FrmConfigEmpr::bt_Imagen_Click(Imagen tipo) {
    try {
        const bool logo = tipo == Imagen::Logo;
        OpenDlgInfo info;
        info.Filter = kFiltroImagenes;
        info.DialogTitle = logo ? "Seleccionar imagen para logo empresa" : "Seleccionar imagen para firma";
        const std::string elegido = PrtDialog(this, info);
        // A cancelled dialog returns an empty name and changes nothing.
        if (elegido.empty()) return;
        if (!FormatoImagenSoportado(elegido) &&
            !Confirma("El formato del archivo no está dentro de los soportados, es posible que la imagen no se vea o "
                      "no se imprima.\r\n¿ Desea continuar ?",
                      true, TipoAviso::Advertencia))
            return;
        setCursor(Qt::WaitCursor);
        const std::string nombre =
            NombreImagen(logo ? ImagenEmpresa::Logo : ImagenEmpresa::Firma, EmpresaActual.Rut, elegido);
        // destino refers to logo_ or firma_, so one path sets either image.
        std::string& destino = logo ? logo_ : firma_;
        // A file that already is this company's image in LogosDir is reused, if confirmed, instead
        // of copied; declining leaves the previous image.
        if (EsImagenDeCarpeta(elegido, LogosDir, nombre)) {
            if (Confirma(std::string(logo ? "El logo seleccionado ya existe" : "La firma seleccionada ya existe") +
                         " en la carpeta del sistema.\r\n¿ Desea usar este archivo ?"))
                destino = nombre;
        } else {
            const CopiaImagenResultado r = CopiaImagen(elegido, LogosDir, nombre);
            if (!r.ok) {
                unsetCursor();
                Avisa(r.mensaje, false);
                return;
            }
            destino = nombre;
        }
        // The image is kept even when no option uses it; the clerk is only told.
        if (logo && encab_ == 0) Avisa("Atención, no se ha marcado una opción para usar el logo.", true);
        if (!logo && !Box("ck_Firma")->isChecked()) Avisa("Atención, no se ha marcado una opción para usar la firma.", true);
        unsetCursor();
    } catch (const std::exception& e) {
        // Every failure resets the cursor before reporting, as each return above does.
        unsetCursor();
        SetErr(e);
        MsgErr(e.what());
    }
}

bool FrmConfigEmpr::SaveConfig() {
    // Headers 1 to 3 show a logo, so they need a logo file.
    if (encab_ >= 1 && encab_ <= 3 && TrimBlanks(logo_).empty()) {
        Avisa("Falta asociar el archivo para el logo.", false);
        bt_Logo->setFocus();
        return false;
    }
    if (Box("ck_Firma")->isChecked() && TrimBlanks(firma_).empty()) {
        Avisa("Falta asociar el archivo para la firma.", false);
        Box("ck_Firma")->setFocus();
        return false;
    }
    // Starting from base_ keeps any field the window does not show as it was loaded.
    EmpConfigRecord nuevo = base_;
    nuevo.TipoEncab = encab_;
    nuevo.PrtLiq = formato_;
    nuevo.ValidaRut = 1;
    // Header 0 stores no logo, whatever file was chosen.
    nuevo.LogoEmpresa = encab_ != 0 ? TrimBlanks(logo_) : std::string();
    for (const OpcionDef& o : TablaOpciones()) {
        if (!o.control || !o.caption || o.forma == FormaOpcion::ValidaRut) continue;
        const bool on = Box(o.control)->isChecked();
        // Config options write their byte straight through the member pointer; the others store a
        // code, inverted when inverso: a checked inverted box stores 0.
        if (o.forma == FormaOpcion::Config) nuevo.*o.byte = on ? 1 : 0;
        else PonCodigoOpcion(nuevo, o, (o.inverso ? !on : on) ? 1 : 0);
    }
    nuevo.FirmaX = Posicion(Texto(tx_FirmPos[1]));
    nuevo.FirmaY = Posicion(Texto(tx_FirmPos[2]));
    nuevo.FirmaArchivo = TrimBlanks(firma_);
    nuevo.PieLiq = Texto(Tx_PieLiq);
    nuevo.TextoSueldoBase = Texto(Tx_SueldoBase);
    nuevo.MsgAsigFam = ck_MsgAsigFam->isChecked();
    constexpr const char* kNoGrabado = "No se pudo grabar la configuración de la empresa; no se guardó ningún cambio.";
    std::string causa;  // why the save failed, in its one box
    try {
        // cargadas_ lets the save check the stored options against what Form_Load read; a false
        // result has its reason in causa.
        if (!GrabaOpcionesEmpresa(DbSession.Db, EmpresaActual.idEmpresa, nuevo, &cargadas_, &causa)) {
            Avisa(MensajeFallaGrabacion(kNoGrabado, causa), false);
            return false;
        }
    } catch (const FilaCambiada& e) {
        // Form_Load is passed so the window can be refreshed from the database after the message.
        InformaFilaCambiada(kNoGrabado, e, [this] { Form_Load(); });
        return false;
    } catch (const std::exception& e) {
        if (!EsConfirmacionIncierta(e)) throw;
        // Which options are stored is not known: the session takes them as
        // the database holds them now, so that it agrees with the next
        // opening; the window keeps what the clerk chose, and the clerk is
        // told only that nobody knows whether they were stored.
        RecargaOpcionesGuardadas(EmpresaActual.idEmpresa, EmpConfig);
        Avisa(e.what(), false);
        return false;
    }
    // The session takes the options only once they are stored.
    EmpConfig = nuevo;
    // Stored by company Rut and only after the options were saved; the announcement tells the rest
    // of the program the options changed.
    GrabaMsgAsigFam(EmpresaActual.Rut, nuevo.MsgAsigFam);
    AnunciaCambio(Cambio::OpcionesEmpresa);
    return true;
}

bool FrmConfigEmpr::HayCambiosSinGrabar() {
    if (!bt_Ok->isEnabled()) return false;
    // Logo and signature are not controls, so they are compared with base_ apart; the signature is
    // compared trimmed, as Form_Load trimmed it.
    return HayControlCambiado(this) || logo_ != base_.LogoEmpresa || firma_ != TrimBlanks(base_.FirmaArchivo);
}

bool FrmConfigEmpr::GrabaAlCerrar() {
    bool ok = false;
    // An error caught by MuestraError leaves ok false, so the window stays open.
    MuestraError([&] { ok = SaveConfig(); });
    return ok;
}

void FrmConfigEmpr::bt_Ok_Click() {
    MuestraError([this] {
        // The boxes are checked first, so a rejected position stops the save before anything is
        // written.
        if (CajasListasParaGrabar(this) && SaveConfig()) accept();
    });
}

int16_t FrmConfigEmpr::FEdit(QWidget* parent) {
    FrmConfigEmpr f(parent);
    // Modal: 1 when Aceptar saved, 2 otherwise.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace qsr
