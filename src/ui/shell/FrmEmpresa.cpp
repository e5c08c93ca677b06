// The company window "Datos Empresa" (see FrmEmpresa.h).
#include "ui/shell/FrmEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "app/ComDb.h"
#include "app/EmpDb.h"
#include "app/EmpresaServicios.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/TextFold.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "payroll/Comunas.h"
#include "payroll/EmpresaMantAbrir.h"
#include "payroll/EmpresaMantDatos.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/PrtEmpresa.h"
#include "ui/TextBoxes.h"
#include "ui/MenuComandos.h"
#include "ui/shell/AbrirEmpresa.h"

namespace qsr {

namespace {

// A box whose length limit matches the field it edits. largo caps the characters that can be typed
// or pasted.
QLineEdit* CajaEmpresa(QWidget* parent, const char* nombre, int largo) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    return e;
}

// A list with a common minimum width, so the empty lists keep their size before they are filled.
QComboBox* Lista(QWidget* parent, const char* nombre) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setMinimumWidth(160);
    return c;
}

QLabel* Etiqueta(QWidget* parent, const char* texto) { return new QLabel(QString::fromUtf8(texto), parent); }

// Every value read from a box passes through here, so checks and saves never see leading or
// trailing blanks.
std::string Texto(const QLineEdit* e) { return TrimBlanks(Utf8(e->text())); }
void SetTexto(QLineEdit* e, const std::string& s) { e->setText(QStr(s)); }

// The item data of the chosen entry, -1 when none is chosen.
int32_t DatoElegido(QComboBox* c) { return c->currentIndex() < 0 ? -1 : CbGetData(c, -1); }

// A web address the desktop may open: http or https only, "http://" added
// when the text names no scheme.  "" for anything else.
std::string DireccionWeb(const std::string& texto) {
    const std::string t = TrimBlanks(texto);
    // Text holding a space, tab or quote is refused outright, so ShellOpen only ever gets a single
    // unbroken address.
    if (t.empty() || t.find_first_of(" \t\"'") != std::string::npos) return "";
    const size_t sep = t.find("://");
    if (sep == std::string::npos) return "http://" + t;
    const std::string esquema = LCase(t.substr(0, sep));
    return esquema == "http" || esquema == "https" ? t : "";
}

constexpr const char* kCaption = "Datos Empresa";

}  // namespace

// modo_ says whether a new company is entered or the open one edited. origen_ with ext_ says
// whether a new company starts from data brought from elsewhere. The widgets must exist before
// Form_Load fills them, hence the call order.
FrmEmpresa::FrmEmpresa(QWidget* parent, int16_t modo, Origen origen, const EmpresaExtRecord& ext)
    : DialogoEdicion(parent), modo_(modo), origen_(origen), ext_(ext) {
    setObjectName(QStringLiteral("FrmEmpresa"));
    setWindowTitle(QString::fromLatin1(kCaption));
    Construye();
    Form_Load();
}

void FrmEmpresa::Construye() {
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    raiz->addLayout(g);

    tx_Rut = CajaEmpresa(this, "tx_Rut", 12);
    ck_Vigente = new QCheckBox(QStringLiteral("Vigente"), this);
    ck_Vigente->setObjectName(QStringLiteral("ck_Vigente"));
    Tx_Razon = CajaEmpresa(this, "Tx_Razon", 75);
    Tx_Giro = CajaEmpresa(this, "Tx_Giro", 50);
    Tx_Dir = CajaEmpresa(this, "Tx_Dir", 50);
    tx_DirNro = CajaEmpresa(this, "tx_DirNro", 15);
    Tx_DirOfi = CajaEmpresa(this, "Tx_DirOfi", 15);
    cb_Region = Lista(this, "cb_Region");
    cb_Provinc = Lista(this, "cb_Provinc");
    Cb_Comuna = Lista(this, "Cb_Comuna");
    tx_Telefono = CajaEmpresa(this, "tx_Telefono", 50);
    tx_Fax = CajaEmpresa(this, "tx_Fax", 12);
    Tx_email = CajaEmpresa(this, "Tx_email", 150);
    tx_Web = CajaEmpresa(this, "tx_Web", 50);
    bt_Webemail[0] = Boton(this, "bt_Webemail_0", "@");
    bt_Webemail[1] = Boton(this, "bt_Webemail_1", "www");
    for (QPushButton* b : bt_Webemail) b->setMaximumWidth(48);
    bt_Webemail[0]->setToolTip(QStringLiteral("Enviar correo"));
    bt_Webemail[1]->setToolTip(QStringLiteral("Abrir sitio web"));
    cb_Mes = Lista(this, "cb_Mes");
    cb_Ano = Lista(this, "cb_Ano");
    cb_Ano->setMinimumWidth(80);
    // Both lists choose the single month of the first payroll, so they share the tooltip.
    for (QComboBox* c : {cb_Mes, cb_Ano}) c->setToolTip(QStringLiteral("Mes de la primera remuneración con VelmPay"));

    int r = 0;
    g->addWidget(Etiqueta(this, "Rut:"), r, 0);
    g->addWidget(tx_Rut, r, 1);
    g->addWidget(ck_Vigente, r, 3);
    ++r;
    g->addWidget(Etiqueta(this, "Razón Social:"), r, 0);
    g->addWidget(Tx_Razon, r, 1, 1, 5);
    ++r;
    g->addWidget(Etiqueta(this, "Giro:"), r, 0);
    g->addWidget(Tx_Giro, r, 1, 1, 5);
    ++r;
    // The street takes the row's width; number and office need a few characters.
    g->addWidget(Etiqueta(this, "Dirección:"), r, 0);
    auto* direccion = new QHBoxLayout();
    const QFontMetrics fm = Tx_Dir->fontMetrics();
    // The number and office boxes get room for about eight digits plus a 14-pixel margin. The
    // street box takes what is left.
    const int corto = fm.horizontalAdvance(QStringLiteral("0")) * 8 + 14;
    tx_DirNro->setMaximumWidth(corto);
    Tx_DirOfi->setMaximumWidth(corto);
    // The street box is at least as wide as that sample street name plus the same margin, so
    // typical addresses fit without scrolling.
    Tx_Dir->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("Av. Libertador Bernardo O'Higgins")) + 14);
    direccion->addWidget(Tx_Dir, 1);
    direccion->addWidget(Etiqueta(this, "Número:"));
    direccion->addWidget(tx_DirNro);
    direccion->addWidget(Etiqueta(this, "Oficina:"));
    direccion->addWidget(Tx_DirOfi);
    g->addLayout(direccion, r, 1, 1, 5);
    ++r;
    g->addWidget(Etiqueta(this, "Región:"), r, 0);
    g->addWidget(cb_Region, r, 1, 1, 5);
    ++r;
    g->addWidget(Etiqueta(this, "Provincia:"), r, 0);
    g->addWidget(cb_Provinc, r, 1);
    g->addWidget(Etiqueta(this, "Comuna:"), r, 2);
    g->addWidget(Cb_Comuna, r, 3, 1, 3);
    ++r;
    g->addWidget(Etiqueta(this, "Teléfono:"), r, 0);
    g->addWidget(tx_Telefono, r, 1);
    g->addWidget(Etiqueta(this, "Fax:"), r, 2);
    g->addWidget(tx_Fax, r, 3, 1, 3);
    ++r;
    g->addWidget(Etiqueta(this, "email:"), r, 0);
    g->addWidget(Tx_email, r, 1, 1, 4);
    g->addWidget(bt_Webemail[0], r, 5);
    ++r;
    g->addWidget(Etiqueta(this, "Web:"), r, 0);
    g->addWidget(tx_Web, r, 1, 1, 4);
    g->addWidget(bt_Webemail[1], r, 5);
    ++r;
    g->addWidget(Etiqueta(this, "Primera remuneración:"), r, 0);
    auto* meses = new QHBoxLayout();
    meses->addWidget(cb_Mes);
    meses->addWidget(cb_Ano);
    meses->addStretch();
    g->addLayout(meses, r, 1, 1, 5);
    g->setColumnStretch(1, 1);

    auto* rep = new QGroupBox(QStringLiteral("  Representante Legal  "), this);
    auto* gr = new QGridLayout(rep);
    Tx_RutRep = CajaEmpresa(rep, "Tx_RutRep", 12);
    Tx_NomRep = CajaEmpresa(rep, "Tx_NomRep", 50);
    gr->addWidget(Etiqueta(rep, "Rut:"), 0, 0);
    gr->addWidget(Tx_RutRep, 0, 1);
    gr->addWidget(Etiqueta(rep, "Nombre:"), 0, 2);
    gr->addWidget(Tx_NomRep, 0, 3);
    gr->setColumnStretch(3, 1);
    raiz->addWidget(rep);

    auto* fila = new QHBoxLayout();
    auto* banco = new QGroupBox(QStringLiteral(" Banco  "), this);
    auto* gb = new QHBoxLayout(banco);
    tx_CtaBanco = CajaEmpresa(banco, "tx_CtaBanco", 15);
    tx_CtaBanco->setToolTip(QStringLiteral("Para la nómina del banco"));
    gb->addWidget(Etiqueta(banco, "Cta:"));
    gb->addWidget(tx_CtaBanco);
    fila->addWidget(banco);
    auto* xd = new QGroupBox(QStringLiteral("  X-Data  o  Portal Isapres"), this);
    auto* gx = new QHBoxLayout(xd);
    tx_ConvenioXD = CajaEmpresa(xd, "tx_ConvenioXD", 14);
    tx_ConvenioXD->setToolTip(QStringLiteral("Número de convenio con el portal de notificaciones de las Isapres; "
                                             "consulte el sitio web del portal."));
    bt_GetConvenio = Boton(xd, "bt_GetConvenio", "Obtener Convenio");
    bt_GetConvenio->setToolTip(QStringLiteral("Abre la página del portal para solicitar el convenio"));
    gx->addWidget(Etiqueta(xd, "Convenio:"));
    gx->addWidget(tx_ConvenioXD);
    gx->addWidget(bt_GetConvenio);
    fila->addWidget(xd, 1);
    raiz->addLayout(fila);

    la_CCostos = new QLabel(this);
    la_CCostos->setObjectName(QStringLiteral("la_CCostos"));
    raiz->addWidget(la_CCostos);

    auto* botones = new QHBoxLayout();
    bt_Regiones = Boton(this, "bt_Regiones", "Provincias y Comunas...");
    bt_Regiones->setToolTip(QStringLiteral("Administración de Regiones, Ciudades y Comunas"));
    bt_Inst = Boton(this, "bt_Inst", "Inst. Benéficas y Otros...");
    bt_Aceptar = Boton(this, "bt_Aceptar", "Aceptar");
    Bt_Cancelar = Boton(this, "Bt_Cancelar", "Cancelar");
    Bt_Cancelar->setProperty("Cancel", true);
    botones->addWidget(bt_Regiones);
    botones->addWidget(bt_Inst);
    botones->addStretch();
    botones->addWidget(bt_Aceptar);
    botones->addWidget(Bt_Cancelar);
    raiz->addLayout(botones);

    // The RUT is followed by the name: "Vigente" stands beside the RUT but
    // comes last, so that a space typed after the RUT never unticks it.
    setTabOrder(tx_ConvenioXD, ck_Vigente);

    // The key filters limit what can be typed: RUT characters in both RUT boxes and whole numbers
    // in the agreement box.
    SetKeyFilter(tx_Rut, KeyRut);
    SetKeyFilter(Tx_RutRep, KeyRut);
    SetKeyFilter(tx_ConvenioXD, KeyEntero);
    // Leaving a RUT box checks it; a save refuses it as the leave does.
    for (QLineEdit* box : {tx_Rut, Tx_RutRep})
        new GanchoCaja(
            box, nullptr,
            [this, box] {
                // A rejected RUT sends focus back to its box. Only the company's RUT (box ==
                // tx_Rut) must also give a positive number.
                if (!ChkRutBox(box, box == tx_Rut)) box->setFocus();
            },
            [this, box] { return RutInvalido(box, box == tx_Rut); });

    // The lists cascade: a new region refills the provinces, and a new province refills the
    // communes. Clearing a list changes its index, which in turn clears the list after it.
    connect(cb_Region, &QComboBox::currentIndexChanged, this, [this] { LlenaCiudades(); });
    connect(cb_Provinc, &QComboBox::currentIndexChanged, this, [this] { LlenaComunas(); });
    connect(bt_Aceptar, &QPushButton::clicked, this, [this] { bt_Aceptar_Click(); });
    connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Inst, &QPushButton::clicked, this, [this] { bt_Inst_Click(); });
    connect(bt_GetConvenio, &QPushButton::clicked, this, [this] { bt_GetConvenio_Click(); });
    connect(bt_Webemail[0], &QPushButton::clicked, this, [this] { bt_Webemail_Click(0); });
    connect(bt_Webemail[1], &QPushButton::clicked, this, [this] { bt_Webemail_Click(1); });
    // Opens the regions window for this window. The lists already shown here are not refilled
    // afterwards.
    connect(bt_Regiones, &QPushButton::clicked, this, [this] { AbreVentana("FrmRegiones", this, "Regiones"); });
}

void FrmEmpresa::Form_Load() {
    // 2 means nothing was saved. A successful save sets 1, and FEdit announces a change only for
    // 1.
    resultado_ = 2;
    la_CCostos->clear();
    const double hoy = Today();
    CbFillMeses(cb_Mes, MonthVb(hoy));
    // A blank first entry with data 0 lets the region be left empty. The index is then set to -1,
    // so nothing is chosen until a company is loaded or prefilled.
    CbAddItem(cb_Region, " ", 0, false);
    FillList(cb_Region, DbSession.Db, SqlCbRegion(), -2);
    cb_Region->setCurrentIndex(-1);

    // Editing loads the stored company. A new company starts as current, and is prefilled only
    // when it is brought from another program.
    if (modo_ == kEditar) {
        CargaEmpresa();
    } else {
        int32_t ano = YearVb(hoy);
        FillComboAnos(cb_Ano, ano, 10);
        ck_Vigente->setChecked(true);
        if (origen_ != Origen::Ninguno) Prefill();
    }
    // Privilegio runs after loading, so the locks apply to the loaded values. In edit mode the RUT
    // is then locked, so a company's RUT cannot be changed here.
    Privilegio();
    if (modo_ == kEditar) TxtLock(tx_Rut, true);
    // Run last, so filling the boxes does not count as a change the clerk would be asked to save.
    ClearDataChanged(this);
}

void FrmEmpresa::CargaEmpresa() {
    DatosEmpresa d;
    // If the company cannot be read, the boxes stay empty, but the first month is still locked
    // below.
    if (LeeDatosEmpresa(EmpresaActual.idEmpresa, d)) {
        SetTexto(tx_Rut, FmtRut(d.Rut));
        SetTexto(Tx_Razon, d.RazonSoc);
        SetTexto(Tx_Dir, d.Direccion);
        SetTexto(tx_Web, d.Web);
        SetTexto(Tx_email, d.Email);
        SetTexto(tx_Telefono, d.Telefono);
        SetTexto(tx_Fax, d.Fax);
        SetTexto(Tx_NomRep, d.NomRep);
        SetTexto(Tx_Giro, d.Giro);
        SetTexto(tx_DirNro, d.DirecNro);
        SetTexto(Tx_DirOfi, d.DirecOfi);
        if (d.RutRep > 0) SetTexto(Tx_RutRep, FmtRut(d.RutRep));
        // Each list is filled by the choice in the one before it.
        CbSelData(cb_Region, d.CodRegion);
        CbSelData(cb_Provinc, d.CodCiudad);
        CbSelData(Cb_Comuna, d.CodComuna);
        // A stored name whose code is 0 has no entry in the lists, so the list shows nothing for
        // it. The clerk is asked to choose it again.
        if ((d.CodRegion == 0 && !TrimBlanks(d.Region).empty()) || (d.CodCiudad == 0 && !TrimBlanks(d.Ciudad).empty()) ||
            (d.CodComuna == 0 && !TrimBlanks(d.Comuna).empty()))
            MsgLog("Por favor, debe volver a seleccionar:\r\nregión: '" + d.Region + "'\r\nprovincia: '" + d.Ciudad +
                       "'\r\ny comuna: '" + d.Comuna + "'\r\nen los datos de la empresa.",
                   vbInformation);
        SetTexto(tx_ConvenioXD, d.xdtConvenio);
        SetTexto(tx_CtaBanco, d.CtaBanco);
        ck_Vigente->setChecked(d.Vigente);
        cb_Ano->clear();
        // AnoMes holds the year times 100 plus the month. The year list is reduced to that one
        // year and the month list to that one month, so the stored value is all they can show.
        CbAddItem(cb_Ano, std::to_string(d.AnoMes / 100), d.AnoMes / 100, true);
        cb_Mes->clear();
        const int mes = d.AnoMes % 100;
        CbAddItem(cb_Mes, mes >= 1 && mes <= 12 ? QelEnv.MesNombre[static_cast<size_t>(mes)] : std::string("???"), mes, true);
    }
    // The first payroll month of an existing company cannot be changed from this window.
    SetLocked(cb_Mes, true);
    SetLocked(cb_Ano, true);
}

void FrmEmpresa::Prefill() {
    const EmpresaExtRecord& e = ext_;
    SetTexto(tx_Rut, FmtRut(e.Rut));
    SetTexto(Tx_Razon, e.RazonSoc);
    SetTexto(Tx_Giro, e.Giro);
    SetTexto(Tx_Dir, e.Direccion);
    SetTexto(tx_Telefono, e.Telefono);
    SetTexto(tx_Fax, e.Fax);
    SetTexto(Tx_email, e.Email);
    SetTexto(tx_Web, e.Web);
    SetTexto(Tx_NomRep, e.NomRep);
    if (e.RutRep > 0) SetTexto(Tx_RutRep, FmtRut(e.RutRep));

    int32_t region = 0;
    // Looks up the province by name, which also fills in its region. The commune is then looked up
    // in ciudadComuna, which starts as that province and may come back as the commune's own
    // province.
    const int32_t ciudad = BuscaCodGeo(true, e.Ciudad, region);
    int32_t ciudadComuna = ciudad;
    int32_t comuna = 0;
    if (ciudad > 0) comuna = BuscaCodGeo(false, e.Comuna, ciudadComuna);
    // When the province lookup gave no region, the region is taken from the province's code.
    if (region <= 0 && ciudad > 0) region = GetRegionCiudad(ciudad);
    // Only what was found is chosen; the rest waits for the clerk.
    if (region > 0) CbSelData(cb_Region, region);
    if (ciudad > 0) CbSelData(cb_Provinc, comuna > 0 ? ciudadComuna : ciudad);
    if (comuna > 0) CbSelData(Cb_Comuna, comuna);

    // The label only reports how many cost centres the imported company brings. They are saved
    // only for a company from the accounting program (see GrabaEmpresa).
    const size_t n = NumCCostosExt(e);
    la_CCostos->setText(n == 0 ? QStringLiteral("No incluye C. Costos")
                               : QStr("Incluye " + std::to_string(n) + " C. Costos"));
    // Warns only when a name was given but not found. Empty names need no warning.
    if ((!TrimBlanks(e.Comuna).empty() && comuna <= 0) || (!TrimBlanks(e.Ciudad).empty() && ciudad <= 0))
        MsgLog("Por favor, vuelva a seleccionar\r\nla provincia '" + e.Ciudad + "'\r\ny/o la comuna '" + e.Comuna + "'.",
               vbExclamation);
}

// A region of 0 (the blank entry) or -1 (none chosen) leaves both lower lists empty.
void FrmEmpresa::LlenaCiudades() {
    cb_Provinc->clear();
    Cb_Comuna->clear();
    const int32_t region = DatoElegido(cb_Region);
    if (region <= 0) return;
    CbAddItem(cb_Provinc, " ", 0, false);
    FillList(cb_Provinc, DbSession.Db, SqlCbCiudad(region), -2);
    cb_Provinc->setCurrentIndex(-1);
}

void FrmEmpresa::LlenaComunas() {
    Cb_Comuna->clear();
    const int32_t ciudad = DatoElegido(cb_Provinc);
    if (ciudad <= 0) return;
    CbAddItem(Cb_Comuna, " ", 0, false);
    FillList(Cb_Comuna, DbSession.Db, SqlCbComuna(ciudad), -2);
    Cb_Comuna->setCurrentIndex(-1);
}

// SetFormEdit may change every control's lock, so the month lists' lock is saved first and put
// back. The e-mail, web and institutions buttons stay usable even for a user who may not edit the
// company.
void FrmEmpresa::Privilegio() {
    const bool anoBloqueado = IsLocked(cb_Ano);
    SetFormEdit(this, TienePriv(Payroll(), PrivEmpresas));
    for (QPushButton* b : bt_Webemail) b->setEnabled(true);
    bt_Inst->setEnabled(true);
    SetLocked(cb_Ano, anoBloqueado);
    SetLocked(cb_Mes, anoBloqueado);
}

// Same form as AnoMes: the year times 100 plus the month. A list with no choice counts as 0.
int32_t FrmEmpresa::PrimerMes() const { return CbGetData(cb_Ano, 0) * 100 + CbGetData(cb_Mes, 0); }

// Returns "" when the box is acceptable: empty, locked, or a valid RUT (with a positive number
// when one is required). Otherwise returns the refusal text.
std::string FrmEmpresa::RutInvalido(const QLineEdit* box, bool numeroPositivo) const {
    const std::string t = Texto(box);
    if (t.empty() || IsLocked(box)) return std::string();
    if (RutValido(t) && (!numeroPositivo || RutNum(t) > 0)) return std::string();
    return "Rut inválido.";
}

// A valid RUT is rewritten in FmtRut's form, so both boxes always show the same layout.
bool FrmEmpresa::ChkRutBox(QLineEdit* box, bool numeroPositivo) {
    if (const std::string rechazo = RutInvalido(box, numeroPositivo); !rechazo.empty()) {
        MsgLog(rechazo, vbExclamation);
        return false;
    }
    const std::string t = Texto(box);
    if (!t.empty() && !IsLocked(box)) SetTexto(box, FmtRut(RutNum(t)));
    return true;
}

bool FrmEmpresa::ValidaEmpresa() {
    const double hoy = Today();
    // Compared with today as year times 100 plus month. An earlier month asks for confirmation,
    // except when the lists are locked for an existing company.
    const int32_t primer = PrimerMes();
    // Asked without the beep of the other messages.
    if (primer < YearVb(hoy) * 100 + MonthVb(hoy) && !IsLocked(cb_Ano) &&
        GetMsgSink().Show("¡Atención!\r\nLa primera remuneración se hará para un mes que ya pasó.\r\n¿Desea continuar?",
                          vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
        return false;
    // Trims the text in the boxes themselves, so the checks below and the saved values agree with
    // what is shown.
    SetTexto(tx_Rut, Texto(tx_Rut));
    SetTexto(Tx_Razon, Texto(Tx_Razon));
    // Fewer than 3 characters counts as no RUT. The clerk may go on, but the positive-number check
    // that follows still applies.
    if (Texto(tx_Rut).size() < 3 &&
        GetMsgSink().Show("¡Atención! El RUT de esta empresa no ha sido ingresado.\r\n¿Desea continuar?",
                          vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
        return false;
    const int32_t rut = RutNum(Texto(tx_Rut));
    if (rut <= 0) {
        MsgLog("RUT inválido.", vbExclamation);
        tx_Rut->setFocus();
        return false;
    }
    if (Texto(Tx_Razon).empty()) {
        MsgLog("Debe ingresar el nombre de la empresa.", vbExclamation);
        Tx_Razon->setFocus();
        return false;
    }
    // Only a new company is checked for a RUT already in use. An existing company's RUT is locked
    // anyway.
    if (modo_ == kNueva) {
        EmpresaExistente existente;
        if (BuscaRutEmpresa(rut, Texto(Tx_Razon), &existente) != RutEmpresa::Libre) {
            MsgLog(MsgRutRepetido(rut, existente), vbExclamation);
            tx_Rut->setFocus();
            return false;
        }
    }
    return true;
}

// List codes come from DatoElegido: 0 for the blank entry and -1 when nothing is chosen. The names
// are the lists' shown text, trimmed.
DatosEmpresa FrmEmpresa::Datos() const {
    DatosEmpresa d;
    d.Rut = RutNum(Texto(tx_Rut));
    d.RazonSoc = Texto(Tx_Razon);
    d.Giro = Texto(Tx_Giro);
    d.Direccion = Texto(Tx_Dir);
    d.DirecNro = Texto(tx_DirNro);
    d.DirecOfi = Texto(Tx_DirOfi);
    d.Telefono = Texto(tx_Telefono);
    d.Fax = Texto(tx_Fax);
    d.Email = Texto(Tx_email);
    d.Web = Texto(tx_Web);
    // An empty representative box gives 0 rather than whatever RutNum makes of "".
    d.RutRep = Texto(Tx_RutRep).empty() ? 0 : RutNum(Texto(Tx_RutRep));
    d.NomRep = Texto(Tx_NomRep);
    d.Region = TrimBlanks(Utf8(cb_Region->currentText()));
    d.Ciudad = TrimBlanks(Utf8(cb_Provinc->currentText()));
    d.Comuna = TrimBlanks(Utf8(Cb_Comuna->currentText()));
    d.CodRegion = DatoElegido(cb_Region);
    d.CodCiudad = DatoElegido(cb_Provinc);
    d.CodComuna = DatoElegido(Cb_Comuna);
    d.xdtConvenio = Texto(tx_ConvenioXD);
    d.CtaBanco = Texto(tx_CtaBanco);
    d.Vigente = ck_Vigente->isChecked();
    d.AnoMes = PrimerMes();
    return d;
}

// Copies the saved fields into the open company's record. Only this copy uppercases the agreement
// number. The PrtEncabEmpresa call follows, so it sees the new values.
void FrmEmpresa::ActualizaEmpresaActual(const DatosEmpresa& d) {
    EmpresaActualRecord& e = EmpresaActual;
    e.Rut = d.Rut;
    e.RazonSoc = d.RazonSoc;
    e.Direccion = d.Direccion;
    e.Comuna = d.Comuna;
    e.Ciudad = d.Ciudad;
    e.Region = d.Region;
    e.Telefono = d.Telefono;
    e.Fax = d.Fax;
    e.Email = d.Email;
    e.Web = d.Web;
    e.NomRep = d.NomRep;
    e.RutRep = d.RutRep;
    e.xdtConvenio = UCase(d.xdtConvenio);
    e.CtaBanco = d.CtaBanco;
    PrtEncabEmpresa();
}

bool FrmEmpresa::ValidaYGraba() {
    // The save-in-progress guard spans both the checks and the write. GrabaEmpresa ends it as soon
    // as the write returns or fails.
    GuardadoEnCurso enCurso(DbSession.Db);
    return ValidaEmpresa() && GrabaEmpresa(enCurso);
}

// A new company is created with its origin, and with cost centres only when it comes from the
// accounting program.
bool FrmEmpresa::GrabaEmpresa(GuardadoEnCurso& enCurso) {
    const DatosEmpresa d = Datos();
    if (modo_ == kNueva) {
        std::vector<CCostoExt> ccostos;
        if (origen_ == Origen::Contabilidad) ccostos = ext_.CCostos;
        const OrigenEmpresa origen = origen_ == Origen::Contabilidad ? OrigenEmpresa::Contabilidad
                                     : origen_ == Origen::ProductoNR ? OrigenEmpresa::ProductoNR
                                                                       : OrigenEmpresa::Manual;
        const int32_t id = CreaEmpresa(d, ccostos, origen);
        enCurso.Termina();
        // A failed creation leaves the open company record untouched.
        if (id <= 0) return false;
        EmpresaActual.idEmpresa = id;
        EmpresaActual.AnoMes = d.AnoMes;
        ActualizaEmpresaActual(d);
        // The window goes on as the created company's: a second save edits it.
        modo_ = kEditar;
        origen_ = Origen::Ninguno;
        TxtLock(tx_Rut, true);
        SetLocked(cb_Ano, true);
        SetLocked(cb_Mes, true);
        return true;
    }
    // Editing updates the open company's row.
    bool grabado = false;
    try {
        grabado = ActualizaEmpresa(EmpresaActual.idEmpresa, d);
        enCurso.Termina();
    } catch (const std::exception& e) {
        enCurso.Termina();
        // Only an uncertain confirmation is handled here. Any other error propagates to
        // MuestraError, after the guard has been ended.
        if (!EsConfirmacionIncierta(e)) throw;
        // Which data are stored is not known: the open company takes them
        // as the database holds them now (as they were when they cannot be
        // read), so that it agrees with the next opening; the clerk is told
        // only that nobody knows whether they were stored.
        DatosEmpresa guardados;
        bool leidos = false;
        try {
            leidos = LeeDatosEmpresa(EmpresaActual.idEmpresa, guardados);
        } catch (const std::exception& l) {
            WriteLog("FrmEmpresa: " + std::string(l.what()));
        }
        // If the stored data cannot be read, the open company keeps the values it had before this
        // save.
        if (leidos) ActualizaEmpresaActual(guardados);
        Informa({TipoAviso::Advertencia, e.what()});
        return false;
    }
    // A plain refusal from the database leaves the open company as it was.
    if (!grabado) {
        MsgLog("No se pudieron grabar los datos de la empresa.", vbExclamation);
        return false;
    }
    ActualizaEmpresaActual(d);
    return true;
}

// A user for whom Aceptar is disabled never has unsaved changes, so closing never asks such a user
// to save.
bool FrmEmpresa::HayCambiosSinGrabar() { return bt_Aceptar->isEnabled() && HayControlCambiado(this); }

// Errors are shown by MuestraError and count as not saved, so the window is not closed as saved
// after a failure.
bool FrmEmpresa::GrabaAlCerrar() {
    bool grabado = false;
    MuestraError([&] {
        if (!ValidaYGraba()) return;
        resultado_ = 1;
        grabado = true;
    });
    return grabado;
}

// The window closes only after the boxes are ready, the checks pass and the save succeeds. Each
// failure leaves it open.
void FrmEmpresa::bt_Aceptar_Click() {
    MuestraError([&] {
        if (!bt_Aceptar->isEnabled() || !CajasListasParaGrabar(this) || !ValidaYGraba()) return;
        resultado_ = 1;
        accept();
    });
}

void FrmEmpresa::bt_Inst_Click() {
    MuestraError([&] {
        // A user who may not change the company only looks at the month's
        // parameters: nothing of this window is saved for him.
        if (bt_Aceptar->isEnabled()) {
            if (MsgLog("¡Atención!\r\nAntes de continuar se deben grabar los datos de la empresa.\r\n¿Continúa?",
                       vbYesNo | vbExclamation) != vbYes)
                return;
            if (!CajasListasParaGrabar(this) || !ValidaYGraba()) return;
            resultado_ = 1;
        } else if (EmpresaActual.idEmpresa == 0) {
            return;
        }
        // With separate company files, the parameters open only if the company's file can be
        // opened. The window closes either way.
        if (!EmprSeparadas || AbreArchivoEmpresa(EmpresaActual.idEmpresa))
            AbreVentana("FrmEmpresaMes", this, "Parámetros mensuales");
        // The clerk has just answered whether to save: no second question.
        if (resultado_ == 1) accept(); else CierraSinPreguntar();
    });
}

void FrmEmpresa::bt_GetConvenio_Click() {
    MuestraError([&] {
        // The save before the request is on its way from its checks.
        GuardadoEnCurso enCurso(DbSession.Db);
        if (!CajasListasParaGrabar(this) || !ValidaEmpresa()) return;
        // The portal request needs address, e-mail and representative. Each missing one stops
        // here.
        if (!TxtObligatorio(Tx_Dir, "Debe ingresar la dirección", 2)) return;
        if (!TxtObligatorio(Tx_email, "Debe ingresar el mail", 5)) return;
        if (!TxtObligatorio(Tx_RutRep, "Debe ingresar el RUT del representante legal.", 4)) return;
        if (!TxtObligatorio(Tx_NomRep, "Debe ingresar el nombre del representante legal", 3)) return;
        if (!Texto(tx_ConvenioXD).empty() &&
            MsgLog("Usted ya tiene ingresado un código de convenio.\r\n¿Desea continuar?",
                   vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
            return;
        const ServiciosEmpresaRecord& svc = ServiciosEmpresa();
        // Checked before saving, so an unavailable service saves nothing.
        if (!svc.xdtGetConv) {
            MsgNoDisponible("Obtener Convenio");
            return;
        }
        // The company is saved before the request. ClearDataChanged then keeps a later close from
        // asking to save again.
        if (!GrabaEmpresa(enCurso)) return;
        ClearDataChanged(this);
        std::string convenio;
        // A nonzero return or an empty number means no agreement was obtained, and the portal page
        // is opened for the clerk to apply. Otherwise the number is shown only if AvisoXData
        // accepts it.
        if (svc.xdtGetConv(convenio, true) != 0 || TrimBlanks(convenio).empty()) {
            MsgLog("ATENCIÓN\r\nA continuación se abrirá una página web donde debe completar la información y presionar "
                   "Grabar.\r\nA vuelta de correo recibirá el número de convenio.",
                   vbInformation);
            if (svc.xdtOpenConvenioWeb) svc.xdtOpenConvenioWeb();
        } else if (svc.AvisoXData && svc.AvisoXData("Edit", convenio)) {
            SetTexto(tx_ConvenioXD, convenio);
        }
    });
}

// Index 0 writes to the company: it needs both name and address, and the address must contain '@'.
// The target is "mailto:" followed by the name and the address in angle brackets. Index 1 opens
// the web address, if DireccionWeb accepts it.
void FrmEmpresa::bt_Webemail_Click(int index) {
    if (index == 0) {
        const std::string mail = Texto(Tx_email);
        const std::string nombre = Texto(Tx_Razon);
        if (mail.empty() || nombre.empty() || mail.find('@') == std::string::npos) return;
        ShellOpen("mailto:" + nombre + "<" + mail + ">");
    } else {
        const std::string web = DireccionWeb(Utf8(tx_Web->text()));
        if (!web.empty()) ShellOpen(web);
    }
}

// Returns the window's result without announcing a change. This differs from FEdit.
int16_t FrmEmpresa::FNew(QWidget* parent) {
    FrmEmpresa f(parent, kNueva);
    f.exec();
    return f.Resultado();
}

// The block destroys the window before the change is announced, so listeners never meet it still
// open.
int16_t FrmEmpresa::FEdit(QWidget* parent) {
    int16_t resultado = 2;
    {
        FrmEmpresa f(parent, kEditar);
        f.exec();
        resultado = f.Resultado();
    }
    if (resultado == 1) AnunciaCambio(Cambio::DatosEmpresa);
    return resultado;
}

int16_t FrmEmpresa::FNewContab(QWidget* parent, const EmpresaExtRecord& ext) {
    return NuevaImportada(parent, Origen::Contabilidad, ext);
}

int16_t FrmEmpresa::FNewNR(QWidget* parent, const EmpresaExtRecord& ext) {
    return NuevaImportada(parent, Origen::ProductoNR, ext);
}

int16_t FrmEmpresa::NuevaImportada(QWidget* parent, Origen origen, const EmpresaExtRecord& ext) {
    // A company brought from another program is created, not opened: the
    // company open before (or none) is the open one again afterwards, with
    // its own file when company data live in separate files.
    const EmpresaActualRecord empresa = EmpresaActual;
    const MesEmpr mes = Payroll().gMesEmpr;
    const int32_t fechaDb = FechaDb;
    int16_t resultado = 2;
    {
        FrmEmpresa f(parent, kNueva, origen, ext);
        f.exec();
        resultado = f.Resultado();
    }
    // GrabaEmpresa changes idEmpresa only on creation, so an unchanged id means the window saved
    // nothing.
    if (EmpresaActual.idEmpresa == empresa.idEmpresa) return resultado;  // nothing was created

    EmpresaActual = empresa;
    Payroll().gMesEmpr = mes;
    FechaDb = fechaDb;
    // With separate files, the previous company's file is reopened. If there was none (id 0) or it
    // fails to open, the common database is opened instead, and a previous company's data are
    // cleared.
    if (EmprSeparadas && !(empresa.idEmpresa > 0 && OpenEmpDb(empresa.idEmpresa, false))) {
        // The created company's file is let go; should the company open
        // before fail to open again (reported), none is left open rather
        // than its data read from another company's file.
        CloseObj(DbSession.Db);
        OpenComDb();
        if (empresa.idEmpresa > 0) LimpiaEmpresa();
    }
    // Runs on every path that restored a company, so the print heading matches the company left
    // open.
    PrtEncabEmpresa();
    return resultado;
}

}  // namespace qsr
