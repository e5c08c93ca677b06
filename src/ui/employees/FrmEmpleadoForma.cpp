// The employee window's controls, their lists and the loading of a record
// (see FrmEmpleado.h).
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Vocabularios.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/Catalogos.h"
#include "payroll/Antiguedad.h"
#include "payroll/Comunas.h"
#include "payroll/PayrollContext.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/RutBox.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "ui/employees/FrmEmpleado.h"

namespace qsr {

namespace {

// Both placeholder ids are negative, so they cannot clash with catalogue ids. They also differ
// from each other. LoadEmpleado treats an idAFP of -1 as the old-regime marker, so the "(sin AFP)"
// entry uses -2 to stay apart from it.
constexpr int32_t kIdSinSalud = -1;
constexpr int32_t kIdSinAfp = -2;

// Builds a line edit whose object name matches the member it is stored in. A positive largo caps
// the input length. Date boxes pass 0, which leaves Qt's default limit in place. A null tip sets
// no tooltip.
QLineEdit* Caja(QWidget* p, const char* nombre, int largo, const char* tip = nullptr) {
    auto* e = new QLineEdit(p);
    e->setObjectName(QString::fromLatin1(nombre));
    if (largo > 0) e->setMaxLength(largo);
    if (tip) e->setToolTip(QString::fromUtf8(tip));
    return e;
}

// Every list gets the same 120-pixel minimum width, so short catalogues do not shrink their column
// in the grid layouts.
QComboBox* Lista(QWidget* p, const char* nombre, const char* tip = nullptr) {
    auto* c = new QComboBox(p);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setMinimumWidth(120);
    if (tip) c->setToolTip(QString::fromUtf8(tip));
    return c;
}

// The caption is read as UTF-8 because captions such as "Colación" carry accented letters. The
// object name is read as Latin-1 and is used only as an identifier.
QCheckBox* Marca(QWidget* p, const char* nombre, const char* caption, const char* tip = nullptr) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), p);
    c->setObjectName(QString::fromLatin1(nombre));
    if (tip) c->setToolTip(QString::fromUtf8(tip));
    return c;
}

QLabel* Etq(QWidget* p, const char* texto) { return new QLabel(QString::fromUtf8(texto), p); }

// A date box with its calendar button beside it.
QHBoxLayout* ConBoton(QLineEdit* caja, QPushButton* boton) {
    // The layout holds the box, the button and a trailing stretch, in that order. Construye relies
    // on that order when it inserts the age label at position 2, between the button and the
    // stretch.
    auto* h = new QHBoxLayout();
    h->setSpacing(2);
    caja->setMinimumWidth(100);
    caja->setMaximumWidth(120);
    h->addWidget(caja);
    h->addWidget(boton);
    h->addStretch();
    return h;
}

// autoDefault is off so Enter in a date box does not press this button. NoFocus keeps Tab moving
// from box to box without stopping on the arrow.
QPushButton* BotonCalendario(QWidget* p, const std::string& nombre) {
    auto* b = new QPushButton(QStringLiteral("▼"), p);
    b->setObjectName(QStr(nombre));
    b->setAutoDefault(false);
    b->setMaximumWidth(24);
    b->setProperty("Style", 1);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Converts the std::string with QStr before setting it. setText does not emit textEdited, so
// filling a box this way never reaches MarcaCambio.
void SetTexto(QLineEdit* e, const std::string& s) { e->setText(QStr(s)); }

}  // namespace

// Builds every control and layout but connects nothing. Conecta and LlenaListas use the members
// created here, so this must run first. The window has three group boxes across the top (identity,
// contract, photo), the tab widget below them, and a row of buttons at the bottom.
void FrmEmpleado::Construye() {
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout();
    raiz->addLayout(arriba);

    // Identity.
    auto* id = new QGroupBox(this);
    auto* gi = new QGridLayout(id);
    tx_Rut = Caja(id, "tx_Rut", 12);
    tx_Rut->setMaximumWidth(120);
    Tx_Codigo = Caja(id, "Tx_Codigo", 10,
                     "Código empleado. Puede ser utilizado para diferenciar dos contratos en paralelo de una misma "
                     "persona.");
    Tx_Codigo->setMaximumWidth(100);
    Ch_Activo = Marca(id, "Ch_Activo", "Vigente");
    tx_Nombre = Caja(id, "tx_Nombre", 25);
    tx_ApPaterno = Caja(id, "tx_ApPaterno", 25);
    tx_ApMaterno = Caja(id, "tx_ApMaterno", 25);
    Cb_Sexo = Lista(id, "Cb_Sexo");
    Cb_Sr = Lista(id, "Cb_Sr");
    Cb_Nacionalidad = Lista(id, "Cb_Nacionalidad");
    cb_Pais = Lista(id, "cb_Pais");
    Cb_EstCivil = Lista(id, "Cb_EstCivil");
    Tx_FNacim = Caja(id, "Tx_FNacim", 0);
    // The five calendar buttons are indexed by position, and Conecta passes that index to
    // bt_Calendario_Click. Index 0 is start date, 1 end date, 2 first AFP payment, 3 birth date
    // and 4 vacation recognition. The buttons are created with the window as parent and are
    // re-parented when their layouts are added.
    for (int i = 0; i < 5; ++i) bt_Calendario[i] = BotonCalendario(this, "bt_Calendario_" + std::to_string(i));
    La_Edad = new QLabel(id);
    La_Edad->setObjectName(QStringLiteral("La_Edad"));
    gi->addWidget(Etq(id, "RUT:"), 0, 0);
    gi->addWidget(tx_Rut, 0, 1);
    gi->addWidget(Etq(id, "Código:"), 0, 2);
    gi->addWidget(Tx_Codigo, 0, 3);
    gi->addWidget(Ch_Activo, 0, 4);
    gi->addWidget(Etq(id, "Nombres:"), 1, 0);
    // The names box spans four columns (1–4), so it runs under the code box and the Vigente mark.
    gi->addWidget(tx_Nombre, 1, 1, 1, 4);
    gi->addWidget(Etq(id, "Ap. Paterno:"), 2, 0);
    gi->addWidget(tx_ApPaterno, 2, 1);
    gi->addWidget(Etq(id, "Ap. Materno:"), 2, 2);
    gi->addWidget(tx_ApMaterno, 2, 3, 1, 2);
    gi->addWidget(Etq(id, "Sexo:"), 3, 0);
    gi->addWidget(Cb_Sexo, 3, 1);
    gi->addWidget(Etq(id, "Trato:"), 3, 2);
    gi->addWidget(Cb_Sr, 3, 3, 1, 2);
    gi->addWidget(Etq(id, "Nacionalidad:"), 4, 0);
    gi->addWidget(Cb_Nacionalidad, 4, 1);
    gi->addWidget(Etq(id, "País:"), 4, 2);
    gi->addWidget(cb_Pais, 4, 3, 1, 2);
    gi->addWidget(Etq(id, "Estado Civil:"), 5, 0);
    gi->addWidget(Cb_EstCivil, 5, 1);
    gi->addWidget(Etq(id, "Fecha Nac.:"), 5, 2);
    auto* nac = ConBoton(Tx_FNacim, bt_Calendario[3]);
    // Puts the age label right after the calendar button and before the stretch added by ConBoton.
    nac->insertWidget(2, La_Edad);
    gi->addLayout(nac, 5, 3, 1, 2);
    // The identity and contract boxes share the top row 3:3, and the photo box gets stretch 0, so
    // only the first two grow when the window widens.
    arriba->addWidget(id, 3);

    // Contract.
    auto* co = new QGroupBox(QStringLiteral("Contrato"), this);
    auto* gc = new QGridLayout(co);
    Tx_Cargo = Caja(co, "Tx_Cargo", 50);
    tx_FIngreso = Caja(co, "tx_FIngreso", 0);
    tx_FTermino = Caja(co, "tx_FTermino", 0);
    Cb_TPlazo = Lista(co, "Cb_TPlazo", "Plazo del contrato");
    la_Antig = new QLabel(co);
    la_Antig->setObjectName(QStringLiteral("la_Antig"));
    // Boton is declared elsewhere and takes parent, object name, caption and an optional tooltip,
    // matching the local helpers.
    bt_VacProp = Boton(co, "bt_VacProp", "V.P.", "Vacaciones proporcionales");
    cb_Sindic = Lista(co, "cb_Sindic");
    Tx_FDesdeSindic = Caja(co, "Tx_FDesdeSindic", 0, "Fecha de ingreso al sindicato");
    bt_FDesdeSindic = BotonCalendario(co, "bt_FDesdeSindic");
    cb_TipoJorn = Lista(co, "cb_TipoJorn", "Tipo de Jornada Laboral");
    Ck_ColMovFija = Marca(co, "Ck_ColMovFija", "Colación y Movilizacion fija", "No depende de los días de vacaciones");
    Ch_RolPrivado = Marca(co, "Ch_RolPrivado", "Rol Privado");
    Bt_MovPersonal = Boton(co, "Bt_MovPersonal", "Registrar cambio de contrato...");
    Tx_Obs = Caja(co, "Tx_Obs", 60);
    gc->addWidget(Etq(co, "Cargo:"), 0, 0);
    gc->addWidget(Tx_Cargo, 0, 1, 1, 3);
    gc->addWidget(Etq(co, "Fecha Inicio:"), 1, 0);
    // The start and end dates use calendar buttons 0 and 1. Row 2 puts the seniority label and the
    // V.P. button in the column under the end date.
    gc->addLayout(ConBoton(tx_FIngreso, bt_Calendario[0]), 1, 1);
    gc->addWidget(Etq(co, "Fecha Término:"), 1, 2);
    gc->addLayout(ConBoton(tx_FTermino, bt_Calendario[1]), 1, 3);
    gc->addWidget(Etq(co, "Plazo:"), 2, 0);
    gc->addWidget(Cb_TPlazo, 2, 1);
    auto* antig = new QHBoxLayout();
    antig->addWidget(la_Antig);
    antig->addWidget(Etq(co, "años"));
    antig->addStretch();
    antig->addWidget(bt_VacProp);
    gc->addWidget(Etq(co, "Antigüedad:"), 2, 2);
    gc->addLayout(antig, 2, 3);
    gc->addWidget(Etq(co, "Sindicato:"), 3, 0);
    gc->addWidget(cb_Sindic, 3, 1);
    gc->addWidget(Etq(co, "Desde:"), 3, 2);
    gc->addLayout(ConBoton(Tx_FDesdeSindic, bt_FDesdeSindic), 3, 3);
    gc->addWidget(Etq(co, "Jornada:"), 4, 0);
    gc->addWidget(cb_TipoJorn, 4, 1, 1, 3);
    gc->addWidget(Ck_ColMovFija, 5, 0, 1, 2);
    gc->addWidget(Ch_RolPrivado, 5, 2);
    gc->addWidget(Bt_MovPersonal, 5, 3);
    gc->addWidget(Etq(co, "Obs.:"), 6, 0);
    gc->addWidget(Tx_Obs, 6, 1, 1, 3);
    arriba->addWidget(co, 3);

    // Photo.
    auto* fo = new QGroupBox(QStringLiteral("Foto"), this);
    auto* vf = new QVBoxLayout(fo);
    Pc_Foto = new QLabel(fo);
    Pc_Foto->setObjectName(QStringLiteral("Pc_Foto"));
    // A fixed 120×150 frame. LoadEmpleado passes these dimensions to FitPicture, so changing the
    // size changes how the photo is scaled.
    Pc_Foto->setFixedSize(120, 150);
    Pc_Foto->setAlignment(Qt::AlignCenter);
    Bt_Add = Boton(fo, "Bt_Add", "Agregar", "Agregar foto");
    bt_Del = Boton(fo, "bt_Del", "Quitar", "Quitar foto");
    vf->addWidget(Pc_Foto, 0, Qt::AlignHCenter);
    vf->addStretch();
    vf->addWidget(Bt_Add);
    vf->addWidget(bt_Del);
    arriba->addWidget(fo, 0);

    Tab_Empl = new QTabWidget(this);
    Tab_Empl->setObjectName(QStringLiteral("Tab_Empl"));
    // Tab order fixes their indices, and LlenaListas selects index 0, the Previsión tab, when the
    // window opens.
    Tab_Empl->addTab(TabPrevision(), QStringLiteral("Previsión"));
    Tab_Empl->addTab(TabSegCes(), QStringLiteral("Seguro Cesantía"));
    Tab_Empl->addTab(TabInfoAdicional(), QStringLiteral("Info. Adicional"));
    Tab_Empl->addTab(TabAfiliado(), QStringLiteral("&Afiliado Voluntario"));
    Tab_Empl->addTab(TabDatosPersonales(), QStringLiteral(" Datos personales"));
    Tab_Empl->addTab(TabOtros(), QStringLiteral("Otros"));
    raiz->addWidget(Tab_Empl, 1);

    auto* botones = new QHBoxLayout();
    Bt_Print = Boton(this, "Bt_Print", "Imprimir");
    Bt_PrtContr = Boton(this, "Bt_PrtContr", "Imprimir Contrato");
    Bt_PrtFiniq = Boton(this, "Bt_PrtFiniq", "Imprimir Finiquito");
    Bt_InfoComplementaria = Boton(this, "Bt_InfoComplementaria", "Info. RRHH");
    Bt_ViewMovPersonal = Boton(this, "Bt_ViewMovPersonal", "Mov. Personal...");
    bt_Aceptar = Boton(this, "bt_Aceptar", "Aceptar");
    Bt_Cancelar = Boton(this, "Bt_Cancelar", "Cancelar");
    // Only Cancelar is given the "Cancel" property. The print, contract, settlement, HR-info and
    // movement buttons go on the left and Aceptar/Cancelar on the right after a stretch.
    Bt_Cancelar->setProperty("Cancel", true);
    for (QPushButton* b : {Bt_Print, Bt_PrtContr, Bt_PrtFiniq, Bt_InfoComplementaria, Bt_ViewMovPersonal})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(bt_Aceptar);
    botones->addWidget(Bt_Cancelar);
    raiz->addLayout(botones);
}

// Both regime radio buttons share the tab widget t as parent. Qt therefore makes them mutually
// exclusive without a QButtonGroup.
QWidget* FrmEmpleado::TabPrevision() {
    auto* t = new QWidget(this);
    auto* g = new QGridLayout(t);
    Op_Regimen[0] = new QRadioButton(QStringLiteral("Regimen Actual"), t);
    Op_Regimen[0]->setObjectName(QStringLiteral("Op_Regimen_0"));
    Op_Regimen[1] = new QRadioButton(QStringLiteral("Regimen Antiguo (IPS)"), t);
    Op_Regimen[1]->setObjectName(QStringLiteral("Op_Regimen_1"));
    Op_Regimen[1]->setToolTip(QStringLiteral("Afiliados al sistema de pensiones antiguo IPS (ex INP)"));
    cb_AFP = Lista(t, "cb_AFP");
    cb_Isapre = Lista(t, "cb_Isapre");
    Ck_Pension = Marca(t, "Ck_Pension", "  Pensionado");
    Cb_ExCajaReg = Lista(t, "Cb_ExCajaReg");
    // Limited to 8 characters. Conecta gives this box a signed-decimal key filter and two-decimal
    // amount formatting. LlenaListas locks it until the old regime applies.
    tx_PorcRegAnt = Caja(t, "tx_PorcRegAnt", 8, "No debe incluir 7% de salud");
    tx_PorcRegAnt->setMaximumWidth(80);
    g->addWidget(Op_Regimen[0], 0, 0, 1, 2);
    g->addWidget(Op_Regimen[1], 0, 2, 1, 2);
    g->addWidget(Etq(t, "A.F.P.:"), 1, 0);
    g->addWidget(cb_AFP, 1, 1);
    g->addWidget(Etq(t, "Ex-Caja Régimen:"), 1, 2);
    g->addWidget(Cb_ExCajaReg, 1, 3);
    g->addWidget(Etq(t, "Salud:"), 2, 0);
    g->addWidget(cb_Isapre, 2, 1);
    g->addWidget(Etq(t, "% Cotización:"), 2, 2);
    g->addWidget(tx_PorcRegAnt, 2, 3);
    g->addWidget(Ck_Pension, 3, 1);
    // The empty row 4 and columns 1 and 3 take the spare space, keeping the controls packed at the
    // top-left.
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return t;
}

QWidget* FrmEmpleado::TabSegCes() {
    auto* t = new QWidget(this);
    auto* g = new QGridLayout(t);
    Cb_SegCes = Lista(t, "Cb_SegCes");
    Cb_AFPRec = Lista(t, "Cb_AFPRec");
    // The tooltip "Para socios." is the only hint shown for this mark. Its toggle runs
    // Ck_Patronal_Click, and LoadEmpleado restores Ck_SegAccPat only while this mark is checked.
    Ck_Patronal = Marca(t, "Ck_Patronal", "Sueldo Patronal", "Para socios.");
    Ck_SegAccPat = Marca(t, "Ck_SegAccPat", "Acogido Seg. Accidentes");
    g->addWidget(Etq(t, "Seguro de Cesantía:"), 0, 0);
    g->addWidget(Cb_SegCes, 0, 1, 1, 2);
    g->addWidget(Etq(t, "AFP Recepcionadora:"), 1, 0);
    g->addWidget(Cb_AFPRec, 1, 1);
    g->addWidget(Ck_Patronal, 2, 1);
    g->addWidget(Ck_SegAccPat, 2, 2);
    g->setRowStretch(3, 1);
    g->setColumnStretch(2, 1);
    return t;
}

QWidget* FrmEmpleado::TabInfoAdicional() {
    auto* t = new QWidget(this);
    auto* g = new QGridLayout(t);
    // Lengths are capped at 2 digits for years and 3 for months. Conecta routes both boxes to
    // ChkAnosPrevios on exit, so they are checked as a pair.
    Tx_AnosPrevios = Caja(t, "Tx_AnosPrevios", 2, "Años cotizados antes de ingresar a la empresa");
    tx_MesesPrevios = Caja(t, "tx_MesesPrevios", 3, "Meses cotizados antes de ingresar a la empresa");
    Tx_VacaUsadas = Caja(t, "Tx_VacaUsadas", 4, "Días hábiles anteriores al uso de este sistema o de ingreso.");
    Tx_FRecVacac = Caja(t, "Tx_FRecVacac", 0, "Para el cálculo de vacaciones devengadas");
    tx_AjVacaProg = Caja(t, "tx_AjVacaProg", 3, "Días a descontar de las Vacaciones Progresivas calculadas");
    tx_BaseVaca = Caja(t, "tx_BaseVaca", 3, "Días hábiles de vacaciones cada 12 meses de trabajo.");
    Tx_FIngAFP = Caja(t, "Tx_FIngAFP", 0, "En el sistema de AFPs");
    Ck_TrAgricola = Marca(t, "Ck_TrAgricola", "Trabajador Agrícola");
    ck_Profe = Marca(t, "ck_Profe", "Profesor");
    ck_TrCasaPart = Marca(t, "ck_TrCasaPart", "Trabajador casa particular");
    ck_SinImpto = Marca(t, "ck_SinImpto", "No paga impuesto (Isla de Pascua)", "Residente de Isla de Pascua");
    Ck_SubTrabJoven = Marca(t, "Ck_SubTrabJoven", "Subsidio Trabajador Joven");
    Ck_NoLibroRemu = Marca(t, "Ck_NoLibroRemu", "No incluir en Libro de Remuneraciones",
                           "Tampoco se incluye en las exportaciones.");
    // Only the five numeric boxes are narrowed to 60 pixels. The two date boxes get their width
    // from ConBoton instead.
    for (QLineEdit* e : {Tx_AnosPrevios, tx_MesesPrevios, Tx_VacaUsadas, tx_AjVacaProg, tx_BaseVaca})
        e->setMaximumWidth(60);
    g->addWidget(Etq(t, "Años previos:"), 0, 0);
    g->addWidget(Tx_AnosPrevios, 0, 1);
    g->addWidget(Etq(t, "Meses previos:"), 0, 2);
    g->addWidget(tx_MesesPrevios, 0, 3);
    g->addWidget(Etq(t, "Días vacaciones usados:"), 1, 0);
    g->addWidget(Tx_VacaUsadas, 1, 1);
    g->addWidget(Etq(t, "Reconocimiento vacaciones:"), 1, 2);
    // The vacation-recognition date uses calendar button 4, and the first AFP payment date below
    // uses button 2.
    g->addLayout(ConBoton(Tx_FRecVacac, bt_Calendario[4]), 1, 3);
    g->addWidget(Etq(t, "Ajuste Vac. Progresivas:"), 2, 0);
    g->addWidget(tx_AjVacaProg, 2, 1);
    g->addWidget(Etq(t, "Base vacaciones anual:"), 2, 2);
    g->addWidget(tx_BaseVaca, 2, 3);
    g->addWidget(Etq(t, "Primera cotización AFP:"), 3, 0);
    g->addLayout(ConBoton(Tx_FIngAFP, bt_Calendario[2]), 3, 1);
    g->addWidget(Ck_TrAgricola, 0, 4);
    g->addWidget(ck_Profe, 1, 4);
    g->addWidget(ck_TrCasaPart, 2, 4);
    g->addWidget(ck_SinImpto, 0, 5);
    g->addWidget(Ck_SubTrabJoven, 1, 5);
    g->addWidget(Ck_NoLibroRemu, 2, 5);
    g->setRowStretch(4, 1);
    g->setColumnStretch(5, 1);
    return t;
}

// The voluntary-affiliate block is filled by LoadEmpleado only when the stored RutAfVol is
// positive; otherwise these boxes stay blank.
QWidget* FrmEmpleado::TabAfiliado() {
    auto* t = new QWidget(this);
    auto* g = new QGridLayout(t);
    // Same 12-character cap as the employee's own RUT box. Conecta gives it the same RUT key
    // filter and entry/exit hook.
    Tx_RutAfVol = Caja(t, "Tx_RutAfVol", 12);
    Tx_RutAfVol->setMaximumWidth(120);
    Tx_NombresAfVol = Caja(t, "Tx_NombresAfVol", 25);
    Tx_ApPaternoAfVol = Caja(t, "Tx_ApPaternoAfVol", 18);
    Tx_ApMaternoAfVol = Caja(t, "Tx_ApMaternoAfVol", 18);
    Ch_AfVolActivo = Marca(t, "Ch_AfVolActivo", "Vigente");
    g->addWidget(Etq(t, "RUT:"), 0, 0);
    g->addWidget(Tx_RutAfVol, 0, 1);
    g->addWidget(Ch_AfVolActivo, 0, 2);
    g->addWidget(Etq(t, "Nombres:"), 1, 0);
    g->addWidget(Tx_NombresAfVol, 1, 1, 1, 3);
    g->addWidget(Etq(t, "Ap. Paterno:"), 2, 0);
    g->addWidget(Tx_ApPaternoAfVol, 2, 1);
    g->addWidget(Etq(t, "Ap. Materno:"), 2, 2);
    g->addWidget(Tx_ApMaternoAfVol, 2, 3);
    g->setRowStretch(3, 1);
    return t;
}

QWidget* FrmEmpleado::TabDatosPersonales() {
    auto* t = new QWidget(this);
    auto* h = new QHBoxLayout(t);
    auto* dir = new QGroupBox(QStringLiteral("Dirección"), t);
    auto* g = new QGridLayout(dir);
    Tx_Dir = Caja(dir, "Tx_Dir", 60);
    tx_DirNro = Caja(dir, "tx_DirNro", 15);
    tx_DirDpto = Caja(dir, "tx_DirDpto", 15);
    // Region, province and commune are separate lists. Conecta chains them: a region change runs
    // cb_Region_Click and a province change runs cb_Provinc_Click.
    cb_Region = Lista(dir, "cb_Region");
    cb_Provinc = Lista(dir, "cb_Provinc");
    Cb_Comuna = Lista(dir, "Cb_Comuna");
    bt_Regiones = Boton(dir, "bt_Regiones", "...", "Administración de Regiones, Ciudades y Comunas");
    bt_Regiones->setMaximumWidth(30);
    Tx_Tel = Caja(dir, "Tx_Tel", 20);
    Tx_Cel = Caja(dir, "Tx_Cel", 20);
    Tx_email = Caja(dir, "Tx_email", 80);
    g->addWidget(Etq(dir, "Calle:"), 0, 0);
    g->addWidget(Tx_Dir, 0, 1, 1, 3);
    g->addWidget(Etq(dir, "Número:"), 1, 0);
    g->addWidget(tx_DirNro, 1, 1);
    g->addWidget(Etq(dir, "Depto.:"), 1, 2);
    g->addWidget(tx_DirDpto, 1, 3);
    g->addWidget(Etq(dir, "Región:"), 2, 0);
    auto* reg = new QHBoxLayout();
    reg->addWidget(cb_Region, 1);
    reg->addWidget(bt_Regiones);
    g->addLayout(reg, 2, 1, 1, 3);
    g->addWidget(Etq(dir, "Provincia:"), 3, 0);
    g->addWidget(cb_Provinc, 3, 1);
    g->addWidget(Etq(dir, "Comuna:"), 3, 2);
    g->addWidget(Cb_Comuna, 3, 3);
    g->addWidget(Etq(dir, "Teléfono:"), 4, 0);
    g->addWidget(Tx_Tel, 4, 1);
    g->addWidget(Etq(dir, "Celular:"), 4, 2);
    g->addWidget(Tx_Cel, 4, 3);
    g->addWidget(Etq(dir, "e-mail:"), 5, 0);
    g->addWidget(Tx_email, 5, 1, 1, 3);
    // The address box and bank box share the tab 3:2.
    h->addWidget(dir, 3);
    auto* banco = new QGroupBox(QStringLiteral("Banco"), t);
    auto* gb = new QGridLayout(banco);
    Cb_Banco = Lista(banco, "Cb_Banco");
    Cb_TCuenta = Lista(banco, "Cb_TCuenta");
    Tx_NroCta = Caja(banco, "Tx_NroCta", 20);
    gb->addWidget(Etq(banco, "Banco:"), 0, 0);
    gb->addWidget(Cb_Banco, 0, 1);
    gb->addWidget(Etq(banco, "Tipo Cuenta:"), 1, 0);
    gb->addWidget(Cb_TCuenta, 1, 1);
    gb->addWidget(Etq(banco, "N° Cuenta:"), 2, 0);
    gb->addWidget(Tx_NroCta, 2, 1);
    gb->setRowStretch(3, 1);
    h->addWidget(banco, 2);
    return t;
}

QWidget* FrmEmpleado::TabOtros() {
    auto* t = new QWidget(this);
    auto* g = new QGridLayout(t);
    // Holds a percentage; LoadEmpleado writes the stored fraction times 100 with two decimals.
    tx_TasaIndemTE = Caja(t, "tx_TasaIndemTE", 6);
    tx_TasaIndemTE->setMaximumWidth(80);
    cb_TipoDiscap = Lista(t, "cb_TipoDiscap");
    g->addWidget(Etq(t, "Tasa Indemnización a todo evento (%):"), 0, 0);
    g->addWidget(tx_TasaIndemTE, 0, 1);
    g->addWidget(Etq(t, "Discapacidad:"), 1, 0);
    g->addWidget(cb_TipoDiscap, 1, 1, 1, 2);
    g->setRowStretch(2, 1);
    g->setColumnStretch(2, 1);
    return t;
}

// Wires key filters, date and amount hooks, and signal handlers onto the controls built by
// Construye, so it must run after Construye. Nothing here fills lists or loads data.
void FrmEmpleado::Conecta() {
    // Key filters.
    for (QLineEdit* e : {tx_Nombre, tx_ApPaterno, tx_ApMaterno}) SetKeyFilter(e, KeyTextoSimple);
    SetKeyFilter(Tx_Codigo, KeyAlfaNum);
    SetKeyFilter(tx_Rut, KeyRut);
    SetKeyFilter(Tx_RutAfVol, KeyRut);
    SetKeyFilter(Tx_NroCta, KeyCuentaBanco);
    // tx_BaseVaca is not in this integer list. It gets its handling from SetupMontoBox further
    // down.
    for (QLineEdit* e : {Tx_AnosPrevios, tx_MesesPrevios, Tx_VacaUsadas, tx_AjVacaProg}) SetKeyFilter(e, KeyEntero);
    SetKeyFilter(tx_TasaIndemTE, KeyDecimal);
    SetKeyFilter(tx_PorcRegAnt, KeyDecimalSigno);
    SetKeyFilter(Tx_Tel, KeyFono);
    SetKeyFilter(Tx_Cel, KeyFono);

    // Date boxes.
    SetupDateBox(tx_FIngreso, false, [this](int32_t) { tx_FIngreso_Leido(); });
    SetupDateBox(tx_FTermino, false, [this](int32_t) { tx_FTermino_Leido(); });
    // The age is recomputed only when the birth-date box is not blank after trimming, so clearing
    // the date leaves the last age shown.
    SetupDateBox(Tx_FNacim, false, [this](int32_t) {
        if (!TrimBlanks(Utf8(Tx_FNacim->text())).empty()) MuestraEdad();
    });
    // These three date boxes use SetupDateBox's default arguments, with no callback.
    SetupDateBox(Tx_FIngAFP);
    SetupDateBox(Tx_FRecVacac);
    SetupDateBox(Tx_FDesdeSindic);

    // Boxes whose entry or exit does work.
    new GanchoCaja(
        tx_Rut, [this] { if (EmpConfig.ValidaRut != 0) TxtRutFmt(tx_Rut); }, [this] { tx_Rut_Validate(); },
        [this] { return RutInvalido(tx_Rut); });
    new GanchoCaja(
        Tx_RutAfVol, [this] { if (EmpConfig.ValidaRut != 0) TxtRutFmt(Tx_RutAfVol); },
        [this] { Tx_RutAfVol_Validate(); }, [this] { return RutInvalido(Tx_RutAfVol); });
    SetupMontoBox(tx_PorcRegAnt, [this] { TxtFmtMonto(tx_PorcRegAnt, 2); });
    // Both boxes get a nullptr first argument and an empty lambda as the last one.
    SetupMontoBox(tx_TasaIndemTE, nullptr, [] {});
    SetupMontoBox(tx_BaseVaca, nullptr, [] {});
    // Either years or months leaving its box re-runs the same ChkAnosPrevios check.
    new GanchoCaja(Tx_AnosPrevios, nullptr, [this] { ChkAnosPrevios(); });
    new GanchoCaja(tx_MesesPrevios, nullptr, [this] { ChkAnosPrevios(); });
    // The window itself filters these two combos' events, so its event filter sees their key and
    // focus events before the combos do.
    cb_AFP->installEventFilter(this);
    cb_Isapre->installEventFilter(this);

    // Changes by the user.
    for (QLineEdit* e : {tx_Rut, tx_Nombre, tx_ApPaterno, tx_ApMaterno, Tx_Cargo, Tx_Obs, Tx_Dir, Tx_Tel, Tx_Cel,
                         Tx_email, Tx_FNacim, Tx_FIngAFP, Tx_FRecVacac, tx_PorcRegAnt, Tx_RutAfVol, Tx_NombresAfVol,
                         Tx_ApPaternoAfVol, Tx_ApMaternoAfVol})
        connect(e, &QLineEdit::textEdited, this, [this] { MarcaCambio(); });

    // currentIndexChanged also fires for programmatic selection. The CbSelData calls in
    // LoadEmpleado therefore run these handlers while Form_Load has bLoading set.
    auto alElegir = [this](QComboBox* c, auto fn) { connect(c, &QComboBox::currentIndexChanged, this, fn); };
    alElegir(Cb_Nacionalidad, [this] { Nacionalidad_Click(); });
    alElegir(cb_AFP, [this] { cb_AFP_Click(); });
    alElegir(cb_Isapre, [this] { cb_Isapre_Click(); });
    alElegir(Cb_ExCajaReg, [this] { PropPorcRegAnt(); });
    alElegir(Cb_SegCes, [this] { Cb_SegCes_Click(); });
    alElegir(Cb_TPlazo, [this] { Cb_TPlazo_Click(); });
    alElegir(cb_Sindic, [this] { cb_Sindic_Click(); });
    alElegir(cb_Region, [this] { cb_Region_Click(); });
    alElegir(cb_Provinc, [this] { cb_Provinc_Click(); });
    alElegir(Cb_Comuna, [this] { MarcaCambio(); });
    alElegir(Cb_Sr, [this] { MarcaCambio(); });
    // A sex change re-runs the pension-age check before marking the change.
    alElegir(Cb_Sexo, [this] {
        ChkEdadPension();
        MarcaCambio();
    });
    // The jornada and disability lists show their full current text as a tooltip, because the
    // entries can be wider than the combo.
    alElegir(cb_TipoJorn, [this] { cb_TipoJorn->setToolTip(cb_TipoJorn->currentText()); });
    alElegir(cb_TipoDiscap, [this] {
        cb_TipoDiscap->setToolTip(cb_TipoDiscap->currentText());
        ChkPensionInvalidez();
    });
    // Checking one radio button unchecks the other, and both emit toggled. The on test makes
    // Op_Regimen_Click run once, for the newly checked button only.
    for (int i = 0; i < 2; ++i)
        connect(Op_Regimen[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Op_Regimen_Click(i);
        });
    connect(Ch_Activo, &QCheckBox::toggled, this, [this] { MarcaCambio(); });
    // setChecked also emits toggled, so LoadEmpleado restoring the pension mark runs MarcaCambio
    // and ChkPensionInvalidez as well.
    connect(Ck_Pension, &QCheckBox::toggled, this, [this] {
        MarcaCambio();
        ChkPensionInvalidez();
    });
    connect(Ck_Patronal, &QCheckBox::toggled, this, [this] { Ck_Patronal_Click(); });
    connect(Ck_SegAccPat, &QCheckBox::toggled, this, [this] { Ck_SegAccPat_Click(); });
    connect(ck_SinImpto, &QCheckBox::toggled, this, [this] { ck_SinImpto_Click(); });
    connect(Ck_NoLibroRemu, &QCheckBox::toggled, this, [this] { Ck_NoLibroRemu_Click(); });
    connect(ck_Profe, &QCheckBox::toggled, this, [this] { ck_Profe_Click(); });
    connect(Ck_TrAgricola, &QCheckBox::toggled, this, [this] { Ck_TrAgricola_Click(); });
    connect(ck_TrCasaPart, &QCheckBox::toggled, this, [this] { ck_TrCasaPart_Click(); });

    for (int i = 0; i < 5; ++i)
        connect(bt_Calendario[i], &QPushButton::clicked, this, [this, i] { bt_Calendario_Click(i); });
    connect(bt_FDesdeSindic, &QPushButton::clicked, this, [this] { bt_FDesdeSindic_Click(); });
    connect(Bt_Add, &QPushButton::clicked, this, [this] { Bt_Add_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(Bt_MovPersonal, &QPushButton::clicked, this, [this] { Bt_MovPersonal_Click(); });
    // The contract and settlement buttons share one handler: 1 selects the contract print and 2
    // the settlement print.
    connect(Bt_PrtContr, &QPushButton::clicked, this, [this] { Bt_PrtContr_Click(1); });
    connect(Bt_PrtFiniq, &QPushButton::clicked, this, [this] { Bt_PrtContr_Click(2); });
    connect(Bt_ViewMovPersonal, &QPushButton::clicked, this, [this] { Bt_ViewMovPersonal_Click(); });
    connect(bt_VacProp, &QPushButton::clicked, this, [this] { bt_VacProp_Click(); });
    connect(bt_Regiones, &QPushButton::clicked, this,
            [this] { AbreVentana("FrmRegiones", this, "Regiones, Provincias y Comunas"); });
    connect(Bt_Print, &QPushButton::clicked, this, [this] { Bt_Print_Click(); });
    connect(Bt_InfoComplementaria, &QPushButton::clicked, this, [this] { Bt_InfoComplementaria_Click(); });
    connect(bt_Aceptar, &QPushButton::clicked, this, [this] { bt_Aceptar_Click(); });
    connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { Bt_Cancelar_Click(); });
}

// Fills every fixed and database-backed list and sets each one's starting selection. Form_Load
// calls it before LoadEmpleado so the stored ids and codes have entries to match. The bank list is
// the exception: LoadEmpleado fills it.
void FrmEmpleado::LlenaListas() {
    const DbRef& db = DbSession.Db;
    for (QPushButton* b : bt_Calendario) SetBtnDown(b);
    SetBtnDown(bt_FDesdeSindic);
    Tab_Empl->setCurrentIndex(0);
    // Today's date is the start date for a new employee. LoadEmpleado overwrites it when a record
    // is read.
    TxSetDate(tx_FIngreso, Today());

    // All four courtesy titles carry data 0, so LoadEmpleado has to restore the stored title with
    // ComboSelText, not by data.
    for (const char* sr : {"", "Sr.", "Sra.", "Srta."}) CbAddItem(Cb_Sr, sr, 0, false);
    Cb_Sr->setCurrentIndex(0);
    CbAddItem(cb_Region, " ", 0, true);
    FillList(cb_Region, db, SqlCbRegion(), -2);

    // The health list starts with nothing selected (index -1), so a new employee has no health
    // entry until the user picks one.
    CbAddItem(cb_Isapre, "(sin Salud)", kIdSinSalud, false);
    FillList(cb_Isapre, db, SqlCatalogo(Catalogo::Isapres), -2);
    cb_Isapre->setCurrentIndex(-1);
    CbAddItem(cb_AFP, "(sin AFP)", kIdSinAfp, true);
    FillList(cb_AFP, db, SqlCatalogo(Catalogo::Afp), -2);
    // The receiving-AFP list reads the same AFP catalogue as cb_AFP, but its first entry is a
    // blank with id 0 instead of "(sin AFP)".
    CbAddItem(Cb_AFPRec, " ", 0, true);
    FillList(Cb_AFPRec, db, SqlCatalogo(Catalogo::Afp), -2);

    // Data codes are not in display order (0, 16, 1, 2, 3). LoadEmpleado selects by d.Nacional, so
    // these codes must stay equal to the stored values. The labels can be reordered freely. Only
    // "Chilena", with code 0, gets true as the last argument.
    const std::pair<const char*, int32_t> nacionalidades[] = {{"Chilena", 0},
                                                              {"Chilena / no cotiza", 16},
                                                              {"Extranjera", 1},
                                                              {"Extranjera / no cotiza", 2},
                                                              {"Extranjera / no cotiza - SIS", 3}};
    for (const auto& [t, d] : nacionalidades) CbAddItem(Cb_Nacionalidad, t, d, d == 0);
    FillList(cb_Pais, db, SqlCatalogo(Catalogo::Paises), -1);
    CbAddItem(Cb_Sexo, "Masculino", 0, false);
    CbAddItem(Cb_Sexo, "Femenino", 1, false);
    Cb_Sexo->setCurrentIndex(-1);

    CbAddItem(Cb_SegCes, "Acogido al Seguro de Cesantía", 1, false);
    // Code 7 is added only when EmpresaActual.AnoMes is above 201309. For other companies no entry
    // carries 7.
    if (EmpresaActual.AnoMes > 201309) CbAddItem(Cb_SegCes, "Acogido al Seg. Ces. por más de 11 años", 7, false);
    CbAddItem(Cb_SegCes, "Contrato de aprendizaje sin Seg. Cesantía", 3, false);
    CbAddItem(Cb_SegCes, "Menor de 18 años sin Seg. Cesantía", 4, false);
    CbAddItem(Cb_SegCes, "Pensionado sin invalidez parcial sin Seg. Cesantía", 5, false);
    CbAddItem(Cb_SegCes, "Otros sin Seguro de Cesantía", 6, false);
    // Codes run 1, 7, 3, 4, 5, 6, 2 down the list. Selection always goes through the code, so the
    // code is what must match the database.
    CbAddItem(Cb_SegCes, "Contrato anterior a " + FormatDate(37532, "d mmm yyyy") + ", sin Seg. Cesantía", 2, false);
    Cb_SegCes->setCurrentIndex(-1);

    // Index 0 of TiposCuenta is skipped; each entry's data equals its array index, 1 or 2.
    for (int i = 1; i <= 2; ++i) CbAddItem(Cb_TCuenta, std::string(TiposCuenta[i]), i, false);
    Cb_TCuenta->setCurrentIndex(-1);
    for (int i = 0; i <= 2; ++i) CbAddItem(Cb_TPlazo, std::string(TiposContrato[i]), i, i == 1);
    // -1 means no stored term yet. LoadEmpleado replaces it with the record's Indefinido so later
    // changes can be compared with the original.
    TPlazoIni = -1;
    // The percentage box stays locked by default. LoadEmpleado unlocks it only when the stored
    // Regimen is not 0.
    TxtLock(tx_PorcRegAnt, true);

    CbAddItem(Cb_EstCivil, "(estado civil)", 0, true);
    CbFillArray(Cb_EstCivil, std::vector<std::string>(EstadosCiviles.begin(), EstadosCiviles.end()), false, false);

    // ExCajaCombo keeps its ids as strings. LoadEmpleado selects with
    // std::to_string(d.IdExCajaReg), so the lookup compares text. The two fixed items, blank "0"
    // and "S.S.S." "-2", come before the query rows.
    ExCajaCombo.SetControl(Cb_ExCajaReg);
    ExCajaCombo.AddItem(" ", "0");
    ExCajaCombo.AddItem("S.S.S.", "-2");
    ExCajaCombo.FillCombo(db, "SELECT ExCajaReg, IdExCajaReg, CodPrevired FROM ExCajasReg ORDER BY ExCajaReg, "
                              "IdExCajaReg",
                          "-1", false, 0);
    ExCajaCombo.SetListIndex(0);

    for (const TipoJornada& j : TiposJornada) CbAddItem(cb_TipoJorn, std::string(j.nombre), j.codigo, false);
    cb_TipoJorn->setCurrentIndex(0);
    // Each disability type's data is its position in TiposDiscapacidad, so the table order must
    // match the stored TipoDiscap values.
    for (size_t i = 0; i < TiposDiscapacidad.size(); ++i)
        CbAddItem(cb_TipoDiscap, std::string(TiposDiscapacidad[i]), static_cast<int32_t>(i), i == 0);

    // The company's own unions (the table keeps every company's).
    CbAddItem(cb_Sindic, "", 0, true);
    // Each entry shows 'N° ' joined to CodSind through SqlConcat and carries CodSind as data. Rows
    // are filtered to RutSind > 0 and the current idEmpresa. The id is written as a number, so it
    // needs no quoting.
    FillList(cb_Sindic, db,
             "SELECT " + SqlConcat(0, "'N° '", "CodSind") + ", CodSind FROM Sindicatos WHERE RutSind > 0 AND idEmpresa=" +
                 std::to_string(EmpresaActual.idEmpresa) + " ORDER BY CodSind",
             -2);
    cb_Sindic->setCurrentIndex(0);
}

// Sets bLoading for the whole load. It fills the lists, reads the record and sets which controls
// can be edited. Only then does it start change tracking and clear the flags, so values placed
// during loading count as the starting state, not as edits.
void FrmEmpleado::Form_Load() {
    bLoading = true;
    lRc = 2;
    LlenaListas();
    // For a new employee the movement button offers to register the hiring, and bContratNoReg is
    // set before LoadEmpleado runs.
    if (lOper == kNuevo) {
        Bt_MovPersonal->setText(QStringLiteral("Registrar contratación"));
        bContratNoReg = true;
    }
    LoadEmpleado();
    HabilitaEdicion();
    // In view mode the whole form is made read-only, and then printing alone is enabled again.
    if (lOper == kVer) {
        SetFormEdit(this, false);
        Bt_Print->setEnabled(true);
    }
    TrackDataChangedAll(this);
    ClearDataChanged(this);
    bLoading = false;
}

// Reads the employee with id idEmpl_ and pushes each field into its control. If there is none, it
// sets defaults for a new employee. Either way it ends with a snapshot in cargado_ and clears the
// change flags. Several setChecked and CbSelData calls here fire the handlers wired in Conecta, so
// the order of steps matters.
void FrmEmpleado::LoadEmpleado() {
    FotoDir = DirFotos();
    MakeDir(FotoDir, true);
    CbAddItem(Cb_Banco, "", 0, true);
    FillList(Cb_Banco, DbSession.Db, SqlCatalogo(Catalogo::Bancos), -2);
    Cb_Banco->setCurrentIndex(0);

    // d starts as a new-employee record with today's date and the data of the first country in
    // cb_Pais. The read only overwrites it when idEmpl_ is positive, thanks to short-circuit
    // evaluation. A failed read also leaves hay false.
    DatosEmpleado d = NuevoEmpleado(static_cast<int32_t>(Today()), CbGetData(cb_Pais, 0));
    const bool hay = idEmpl_ > 0 && LeeFichaEmpleado(Payroll(), DbSession.Db, idEmpl_, d, &cargada_);
    if (hay) {
        // A RUT of 0 or less shows as an empty box, not as a formatted zero.
        SetTexto(tx_Rut, d.Rut > 0 ? FmtRut(d.Rut) : std::string());
        SetTexto(Tx_Cargo, d.Cargo);
        SetTexto(tx_Nombre, d.Nombres);
        SetTexto(tx_ApPaterno, d.ApPaterno);
        SetTexto(tx_ApMaterno, d.ApMaterno);
        SetTexto(Tx_Codigo, d.Codigo);
        SetTexto(Tx_Obs, d.Obs);
        TxSetDate(tx_FIngreso, d.FIngreso);
        // The original start date is kept so later changes to it can be compared with the loaded
        // value.
        FIngresoIni = d.FIngreso;
        MuestraAntiguedad();
        CbSelData(Cb_Sexo, d.Sexo);
        CbSelData(Cb_Nacionalidad, d.Nacional);
        CbSelData(cb_Pais, d.idPais);
        TxSetDate(Tx_FIngAFP, d.FIngAFP);
        // An idAFP of -1 marks the old regime. Exactly one radio button ends up checked, and its
        // toggled signal runs Op_Regimen_Click.
        Op_Regimen[0]->setChecked(d.idAFP != -1);
        Op_Regimen[1]->setChecked(d.idAFP == -1);
        ComboSelText(Cb_Sr, d.Sr);
        Ck_Pension->setChecked(d.Pensionado);
        CbSelId(cb_Isapre, d.idIsapre);
        CbSelId(cb_AFP, d.idAFP);
        // Only Regimen 1 restores the ex-caja and the percentage. A stored fraction of 0.1884 is
        // multiplied by 100 and shown as 18.84. Otherwise the ex-caja list is reset to its blank
        // first item and disabled.
        if (d.Regimen == 1) {
            ExCajaCombo.SelItem(std::to_string(d.IdExCajaReg));
            tx_PorcRegAnt->setText(QStr(Format(d.PorcRegAnt * 100, "#,###.##")));
        } else {
            ExCajaCombo.SetListIndex(0);
            Cb_ExCajaReg->setEnabled(false);
        }
        // The percentage box is unlocked for any Regimen other than 0.
        TxtLock(tx_PorcRegAnt, d.Regimen == 0);
        TPlazoIni = d.Indefinido;
        CbSelData(Cb_TPlazo, d.Indefinido);
        Ch_RolPrivado->setChecked(d.RolPrivado);
        // The original end date is kept only when Indefinido is not 1. MuestraAntiguedad runs
        // again after the end date is placed, so seniority is shown with both dates filled in.
        if (TPlazoIni != 1) FTerminoIni = d.FTermino;
        TxSetDate(tx_FTermino, d.FTermino);
        MuestraAntiguedad();
        CbSelData(cb_Sindic, d.CodSind);
        // A zero union start date locks the box and disables its calendar button instead of
        // showing an empty date.
        if (d.FDesdeSindic > 0) {
            TxSetDate(Tx_FDesdeSindic, d.FDesdeSindic);
        } else {
            TxtLock(Tx_FDesdeSindic, true);
            bt_FDesdeSindic->setEnabled(false);
        }
        Ch_Activo->setChecked(d.Activo);
        Ck_Patronal->setChecked(d.Patronal);
        // SegAccPat is restored only while Patronal is checked; otherwise that mark stays clear.
        if (Ck_Patronal->isChecked()) Ck_SegAccPat->setChecked(d.SegAccPat);
        // The unemployment-insurance list is adjusted for the hire date before the stored
        // ConSegCes code is selected, so the code is matched against the adjusted list.
        AjustaSegCesContrato(d.FIngreso);
        CbSelData(Cb_SegCes, d.ConSegCes);
        CbSelData(Cb_AFPRec, d.idAFPRecSegCes);
        Ck_ColMovFija->setChecked(d.ColMovFija);
        // Missing optional values leave their boxes blank. Used vacation days also stay blank when
        // the stored value is 0.
        if (d.AnosPrevios) SetTexto(Tx_AnosPrevios, std::to_string(*d.AnosPrevios));
        if (d.MesesPrevios) SetTexto(tx_MesesPrevios, std::to_string(*d.MesesPrevios));
        if (d.VacaUsadas && *d.VacaUsadas != 0) SetTexto(Tx_VacaUsadas, std::to_string(*d.VacaUsadas));
        SetTexto(Tx_Dir, d.Direc);
        SetTexto(tx_DirNro, d.DirecNro);
        SetTexto(tx_DirDpto, d.DirecDpto);
        // Region, province and commune are selected in that order because each change runs
        // cb_Region_Click or cb_Provinc_Click. For example, a record with CodCiudad 0 but Ciudad
        // text filled in triggers the notice asking the user to pick them again.
        CbSelData(cb_Region, d.CodRegion);
        CbSelData(cb_Provinc, d.CodCiudad);
        CbSelData(Cb_Comuna, d.CodComuna);
        if ((d.CodCiudad == 0 && !d.Ciudad.empty()) || (d.CodComuna == 0 && !d.Comuna.empty()))
            Informa({TipoAviso::Informacion, "Por favor, debe volver a seleccionar:\r\nprovincia: '" + d.Ciudad +
                                                 "'\r\ny comuna: '" + d.Comuna +
                                                 "'\r\nen los Datos Personales del empleado."});
        SetTexto(Tx_Tel, d.Tel);
        SetTexto(Tx_Cel, d.Cel);
        TxSetDate(Tx_FNacim, d.FNacim);
        // Same blank test as the birth-date callback in Conecta: the age is shown only for a
        // non-empty date.
        if (!TrimBlanks(Utf8(Tx_FNacim->text())).empty()) MuestraEdad();
        SetTexto(Tx_email, d.email);

        // The photo is found by the employee's RUT inside FotoDir. A non-zero result from
        // FitPicture counts as a failed load: FotoFile is cleared and the frame hidden.
        FotoFile = BuscaFoto(FotoDir, d.Rut);
        if (!FotoFile.empty() &&
            FitPicture(Pc_Foto, FotoDir + "/" + FotoFile, Pc_Foto->width() * 15.0f, Pc_Foto->height() * 15.0f, true,
                       false) != 0)
            FotoFile.clear();
        Pc_Foto->setVisible(!FotoFile.empty());

        if (d.RutAfVol > 0) {
            SetTexto(Tx_RutAfVol, FmtRut(d.RutAfVol));
            SetTexto(Tx_NombresAfVol, d.NombresAfVol);
            SetTexto(Tx_ApPaternoAfVol, d.ApPaternoAfVol);
            SetTexto(Tx_ApMaternoAfVol, d.ApMaternoAfVol);
            Ch_AfVolActivo->setChecked(d.AfVolActivo);
        }
        Ck_NoLibroRemu->setChecked(d.NoLibroRemu);
        // Any stored bank name triggers a notice to check the selection. A positive idBanco
        // selects by id. Otherwise the name is looked up in the list and selected only when found.
        if (!d.Banco.empty())
            Informa({TipoAviso::Informacion, "Verifique que el banco seleccionado sea '" + d.Banco + "'."});
        if (d.idBanco > 0)
            CbSelData(Cb_Banco, d.idBanco);
        else if (!d.Banco.empty() && CbFindText(Cb_Banco, d.Banco) >= 0)
            Cb_Banco->setCurrentIndex(CbFindText(Cb_Banco, d.Banco));
        CbSelData(Cb_TCuenta, d.TipoCta);
        SetTexto(Tx_NroCta, d.NroCta);
        CbSelData(Cb_EstCivil, d.EstCivil);
        Ck_SubTrabJoven->setChecked(d.SubTrabJoven);
        // TipoTrab maps to the three marks: 1 is agricultural worker, 2 teacher, 3 household
        // worker. Any other value leaves all three unchecked.
        Ck_TrAgricola->setChecked(d.TipoTrab == 1);
        ck_Profe->setChecked(d.TipoTrab == 2);
        ck_TrCasaPart->setChecked(d.TipoTrab == 3);
        TxSetDate(Tx_FRecVacac, d.FRecVacac);
        // An adjustment of 0 shows as a blank box rather than "0".
        SetTexto(tx_AjVacaProg, d.AjVacaProg != 0 ? Format(d.AjVacaProg, "#,###") : std::string());
        ck_SinImpto->setChecked(d.SinImpto);
        CbSelData(cb_TipoJorn, d.TipoJorn);
        CbSelData(cb_TipoDiscap, d.TipoDiscap);
        // A stored fraction of 0.0411 is shown as 4.11 in the percentage box.
        if (d.TasaIndemTE) SetTexto(tx_TasaIndemTE, Format(*d.TasaIndemTE * 100, "0.00"));
        // An empty BaseVacaAnual leaves the box blank, while a new employee gets "15" in the
        // branch below.
        SetTexto(tx_BaseVaca, d.BaseVacaAnual ? std::to_string(*d.BaseVacaAnual) : std::string());
    } else {
        // A failed read with a positive id also ends up here, so the form continues as a new
        // employee with id 0.
        idEmpl_ = 0;
        Pc_Foto->setVisible(false);
        Ch_Activo->setChecked(true);
        Op_Regimen[0]->setChecked(true);
        // setChecked emits toggled only when the state actually changes. The direct call makes the
        // regime handler run either way.
        Op_Regimen_Click(0);
        // Most employees are Chilean: the list sorted by name would put
        // another country first.
        if (const int32_t chile = PaisChile(DbSession.Db); chile > 0) CbSelData(cb_Pais, chile);
        SetTexto(tx_BaseVaca, "15");
        Cb_ExCajaReg->setEnabled(false);
    }
    // The snapshot is taken from the controls once they are all filled. Banco, Comuna, Ciudad and
    // FFiniquito are copied from the record read instead of the controls.
    cargado_ = Datos();
    cargado_.Banco = d.Banco;
    cargado_.Comuna = d.Comuna;
    cargado_.Ciudad = d.Ciudad;
    cargado_.FFiniquito = d.FFiniquito;
    // A stored employee with no hiring movement gets the same offer as a new one, with "..." added
    // to the caption.
    if (hay && !TieneContratacion(Payroll(), DbSession.Db, idEmpl_)) {
        Bt_MovPersonal->setText(QStringLiteral("Registrar contratación..."));
        bContratNoReg = true;
    }
    // Handlers run during loading may have called MarcaCambio or set bPatronalClick, so both are
    // reset here. bChgContrato starts true only for a new employee.
    bChanged = false;
    bChgContrato = lOper == kNuevo;
    bPatronalClick = false;
}

}  // namespace qsr
