// The main window (see FrmMain.h).
#include "ui/shell/FrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "app/EmpDb.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/EmpresaMantAbrir.h"
#include "payroll/MesEmpr.h"
#include "payroll/PayrollContext.h"
#include "ui/CtlProps.h"
#include "ui/EtiquetaRecortada.h"
#include "ui/Help.h"
#include "ui/PrtEmpresa.h"
#include "ui/WinHelpers.h"
#include "ui/shell/AbrirEmpresa.h"
#include "ui/shell/FrmBackup.h"
#include "ui/shell/FrmStart.h"
#include "ui/MenuComandos.h"
#include "ui/shell/MenuTabla.h"
#include "app/Respaldo.h"
#include "ui/shell/Shell.h"
#include "users/Usuarios.h"

namespace qsr {

namespace {

// Base of every caption: the plain title with no company open, the text of Lb_Velmpay, and the
// prefix of the caption that names the open company.
const char* const kTitulo = "QsRemu";

// The hourglass on a window for as long as a command runs.
class Reloj {
public:
    // When on is false the window is not stored, so the destructor does nothing. Otherwise the
    // wait cursor stays until the object leaves scope, including when the command throws.
    Reloj(QWidget* w, bool on) : w_(on ? w : nullptr) {
        if (w_) w_->setCursor(Qt::WaitCursor);
    }
    ~Reloj() {
        if (w_) w_->unsetCursor();
    }
    // Without copies, only one object can restore the cursor.
    Reloj(const Reloj&) = delete;
    Reloj& operator=(const Reloj&) = delete;

private:
    QWidget* w_;
};

// The picture under the status area, drawn once.
QPixmap ImagenPrincipal() {
    // Fixed 900 by 220; LayoutImagen scales it to the frame's width at this ratio.
    QPixmap pm(900, 220);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, pm.width(), pm.height());
    g.setColorAt(0, QColor(14, 52, 96));
    g.setColorAt(1, QColor(22, 110, 130));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 40));
    // Each line rises 220 px over 220 px to the right, 36 px apart. Starting at x = -220 lets the
    // lines whose lower end is left of the picture still cross its left part.
    for (int x = -220; x < pm.width(); x += 36) p.drawLine(x, pm.height(), x + 220, 0);
    // The 88 px icon ends at x = 124, and the title text starts at x = 150 to its right.
    p.drawPixmap(36, 66, FrmStart::Icono().pixmap(88, 88));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(150, 56, 700, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QsRemu"));
    f.setPixelSize(22);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(152, 116, 700, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Sistema de Remuneraciones"));
    return pm;
}

}  // namespace

// One hook set for the whole program, created on first use. Callers test each function before
// calling it, so unset hooks are skipped.
FrmMainHooks& MainHooks() {
    static FrmMainHooks hooks;
    return hooks;
}

FrmMain::FrmMain(QWidget* parent)
    : QMainWindow(parent), cambios_([this](Cambio c) { AlCambiar(c); }) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QString::fromLatin1(kTitulo));
    setWindowIcon(FrmStart::Icono());
    // The maps and labels built by these calls must exist before Load, which runs HabilitaMenus
    // over them.
    RegistraVentanasShell();
    RegistraVentanasEmpresa();
    ConstruyeMenus();
    ConstruyeBarra();
    ConstruyeEstado();
    resize(1100, 720);
}

FrmMain::~FrmMain() {
    // Clears the shared reference only if it still names this window, so a window registered later
    // is left alone.
    if (MainWindowRef() == this) SetMainWindowRef(nullptr);
}

// Reads the table in order with a stack of open submenus. A Menu row starts a top-level menu, Sub
// pushes, and FinSub pops; Sep and Item rows go into the innermost open submenu, or into the top
// menu when none is open. For Menu A, Sub B, Item x, FinSub, Item y, x lands in B and y in A. The
// table must begin with a Menu row, since actual is null before one.
void FrmMain::ConstruyeMenus() {
    QMenu* menu = nullptr;
    std::vector<QMenu*> pila;  // the open submenus
    for (const MenuDef& d : MenuTabla()) {
        QMenu* actual = pila.empty() ? menu : pila.back();
        switch (d.tipo) {
            case MenuTipo::Menu: {
                // A new top-level menu closes any submenus still open.
                pila.clear();
                menu = menuBar()->addMenu(QStr(d.caption));
                menu->setObjectName(QString::fromLatin1(d.nombre));
                menu->menuAction()->setObjectName(QString::fromLatin1(d.nombre));
                // Menus are keyed by bare name, and items by MenuClave(name, index), so indexed
                // items that share a name get separate keys. The stored pointers point into the
                // table's entries and stay valid only as long as those entries do.
                menus_[d.nombre] = menu;
                acciones_[d.nombre] = menu->menuAction();
                defs_[d.nombre] = &d;
                break;
            }
            case MenuTipo::Sub: {
                QMenu* sub = actual->addMenu(QStr(d.caption));
                sub->setObjectName(QString::fromLatin1(d.nombre));
                sub->menuAction()->setObjectName(QString::fromLatin1(d.nombre));
                sub->menuAction()->setVisible((d.flags & kOculto) == 0);
                menus_[d.nombre] = sub;
                acciones_[d.nombre] = sub->menuAction();
                defs_[d.nombre] = &d;
                pila.push_back(sub);
                break;
            }
            case MenuTipo::FinSub:
                // A surplus FinSub is ignored rather than popping an empty stack.
                if (!pila.empty()) pila.pop_back();
                break;
            case MenuTipo::Sep:
                actual->addSeparator();
                break;
            case MenuTipo::Item: {
                QAction* a = actual->addAction(QStr(d.caption));
                a->setObjectName(QString::fromLatin1(d.nombre));
                // The Index property is set only for indexed entries (indice >= 0).
                if (d.indice >= 0) a->setProperty("Index", static_cast<int>(d.indice));
                // An empty shortcut string adds no shortcut.
                if (*d.atajo) a->setShortcut(QKeySequence(QString::fromLatin1(d.atajo)));
                a->setVisible((d.flags & kOculto) == 0);
                const std::string clave = MenuClave(d.nombre, d.indice);
                acciones_[clave] = a;
                defs_[clave] = &d;
                const MenuDef* def = &d;
                // A click runs the item directly; Comando adds the enabled check for calls made
                // from code.
                connect(a, &QAction::triggered, this, [this, def] { EjecutaItem(*def); });
                break;
            }
        }
    }
    // The recent-companies list starts empty, and an empty list shows nothing.
    if (QAction* a = Accion("ME_LastOpen", 0)) {
        a->setEnabled(false);
        a->setVisible(false);
    }
}

// Each button calls Comando with its item name and index -1. The button therefore does nothing
// when no menu item has that key or when that item's action is disabled.
void FrmMain::ConstruyeBarra() {
    QToolBar* barra = addToolBar(QStringLiteral("Barra"));
    barra->setObjectName(QStringLiteral("Toolbar1"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const BotonDef& b : BotonTabla()) {
        auto* bt = new QToolButton(barra);
        bt->setObjectName(QString::fromLatin1(b.nombre));
        bt->setText(QStr(b.caption));
        bt->setToolTip(QStr(b.tip));
        bt->setAutoRaise(false);
        bt->setMinimumWidth(78);
        barra->addWidget(bt);
        // HabilitaMenus looks up botones_[b.nombre] for every table entry and relies on this loop
        // having created each one.
        botones_[b.nombre] = bt;
        const std::string item = b.item;
        connect(bt, &QToolButton::clicked, this, [this, item] { Comando(item); });
    }
}

void FrmMain::ConstruyeEstado() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    auto* vbox = new QVBoxLayout(central);
    vbox->setContentsMargins(16, 12, 16, 8);

    // Shown only while no company is open (see HabilitaMenus).
    Lb_Velmpay = new QLabel(QString::fromLatin1(kTitulo), central);
    Lb_Velmpay->setObjectName(QStringLiteral("Lb_Velmpay"));
    QFont ft = Lb_Velmpay->font();
    ft.setPointSize(22);
    ft.setBold(true);
    Lb_Velmpay->setFont(ft);
    Lb_Velmpay->setStyleSheet(QStringLiteral("color: #164e8c;"));
    vbox->addWidget(Lb_Velmpay);

    Fr_Main = new QFrame(central);
    Fr_Main->setObjectName(QStringLiteral("Fr_Main"));
    Fr_Main->setFrameShape(QFrame::StyledPanel);
    Fr_Main->setMinimumHeight(120);
    auto* grid = new QGridLayout(Fr_Main);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(12);
    // A long name ends in "…" with the whole name as its tool-tip, and
    // never widens the window.
    Lb_Empresa = new EtiquetaRecortada(Fr_Main);
    Lb_Empresa->setObjectName(QStringLiteral("Lb_Empresa"));
    QFont fe = Lb_Empresa->font();
    fe.setPointSize(15);
    fe.setBold(true);
    Lb_Empresa->setFont(fe);
    // Starts as "0", the same text MuestraEmpresa shows for a month outside 1..12.
    lb_AnoMes = new QLabel(QStringLiteral("0"), Fr_Main);
    lb_AnoMes->setObjectName(QStringLiteral("lb_AnoMes"));
    QFont fm = lb_AnoMes->font();
    fm.setPointSize(13);
    fm.setBold(true);
    lb_AnoMes->setFont(fm);
    lb_AnoMes->setStyleSheet(QStringLiteral("color: #8c1d16;"));
    grid->addWidget(Lb_Empresa, 0, 0, 1, 2);
    grid->addWidget(lb_AnoMes, 0, 2, Qt::AlignRight);
    const char* titulos[] = {"Rut:", "Dirección:", "Teléfonos:"};
    const char* nombres[] = {"Lb_RUT", "Lb_Dir", "Lb_Tel"};
    // Row i+1 holds pair i, since row 0 holds the company name and month. Column 0 gets the
    // caption label. Column 1 gets the value label, which is clipped and spans two columns.
    std::array<std::array<QLabel*, 2>*, 3> pares = {&Lb_RUT, &Lb_Dir, &Lb_Tel};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) {
            QLabel* l = k == 0 ? new QLabel(QStr(titulos[i]), Fr_Main) : new EtiquetaRecortada(Fr_Main);
            l->setObjectName(QString::fromLatin1(nombres[i]));
            // Both labels of a pair share one object name and are told apart by Index 0 and 1.
            l->setProperty("Index", k);
            (*pares[i])[k] = l;
            grid->addWidget(l, i + 1, k, 1, k == 0 ? 1 : 2);
        }
    }
    // Only the value column grows, so values take the free width.
    grid->setColumnStretch(1, 1);
    vbox->addWidget(Fr_Main);

    Im_Main = new QLabel(central);
    Im_Main->setObjectName(QStringLiteral("Im_Main"));
    Im_Main->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture is built once. The frame's resize events then reach eventFilter, which rescales
    // it, so Im_Main follows Fr_Main's width.
    imagen_ = ImagenPrincipal();
    Fr_Main->installEventFilter(this);
    vbox->addSpacing(8);  // 120 twips
    vbox->addWidget(Im_Main);
    vbox->addStretch(1);

    // Set once here; nothing later changes the version text.
    la_Version = new QLabel(QStr("Versión " + QelEnv.AppVersion), central);
    la_Version->setObjectName(QStringLiteral("la_Version"));
    vbox->addWidget(la_Version, 0, Qt::AlignRight);
    setCentralWidget(central);
}

void FrmMain::Load() {
    setWindowTitle(QString::fromLatin1(kTitulo));
    Lb_Velmpay->setText(QString::fromLatin1(kTitulo));
    // Registered before the hooks and the opening below, which may look for the main window.
    SetMainWindowRef(this);
    // Two developer items that the design shows are hidden here.
    if (QAction* a = Accion("M_Test", 1)) a->setVisible(false);
    if (QAction* a = Accion("MP_ImportTratos")) a->setVisible(false);
    // Starts in the no-company state before the recent list fills and before any automatic
    // opening.
    HabilitaMenus(false);
    if (MainHooks().FillLastOpen) MainHooks().FillLastOpen(*this);
    // A failed opening is reported and the window stays up with no company.
    try {
        AbreEmpresaUnica();
    } catch (const std::exception& e) {
        MsgErr(std::string("No se pudo abrir la empresa.\r\n") + e.what());
    }
}

void FrmMain::AbreEmpresaUnica() {
    int32_t id = -1;
    // The first row sets id. A second row, once id > 0, resets it to -1 and stops. With ids 3 and
    // 7, id is 3 after the first row and -1 at the second, so nothing opens. A single row with id
    // <= 0 also opens nothing.
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT idEmpresa FROM Empresas ");
    // A failed query opens nothing.
    if (!rs) return;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (id > 0) {
            id = -1;
            break;
        }
        id = rs->Value("idEmpresa").Lng();
    }
    CloseRs(rs);
    if (id <= 0) return;

    // The user's rights for the company apply to this opening as to any
    // other: per-company privileges narrow the mask, and a user without
    // access to the company does not get it opened.
    if (!LoadPrivEmpresaSesion(id)) {
        MsgLog("Este usuario no tiene acceso a esta empresa.", vbExclamation);
        return;
    }
    // When the company's own file cannot be opened, the main database is closed and descargado_ is
    // set so that closeEvent and Form_Activate skip their work. The program then ends once control
    // returns to the event loop.
    if (EmprSeparadas && !OpenEmpDb(id, false)) {
        CloseObj(DbSession.Db);
        descargado_ = true;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    setCursor(Qt::WaitCursor);
    // Lets the wait cursor show before the load starts.
    DoEvents();
    AbrirEmpresa(id);
    GrabaLastOpen(2);
    unsetCursor();
}

void FrmMain::AbrirEmpresa(int32_t idEmpresa) {
    // True when the status area shows a company now: either the label is visible or it still has
    // text.
    const bool mostraba = Lb_Empresa->isVisible() || !Lb_Empresa->text().isEmpty();
    if (!AbreEmpresaDatos(Payroll(), idEmpresa)) {
        // No company is open now: the window must not go on showing one.
        if (mostraba) LimpiaVistaEmpresa();
        return;
    }
    // Header, caption and status area are set before AbreEmpresaFin runs last; MuestraEmpresa also
    // enables the commands.
    PrtEncabEmpresa();
    TituloMain();
    MuestraEmpresa();
    if (QToolButton* b = Boton("bt_Empresa")) b->setFocus();
    AbreEmpresaFin(Payroll());
}

void FrmMain::MuestraEmpresa() {
    const EmpresaActualRecord& e = EmpresaActual;
    Lb_RUT[1]->setText(QStr(FmtRut(e.Rut)));
    Lb_Empresa->setText(QStr(NombreEmpresaVisible(e.RazonSoc)));
    // The street is proper-cased, then three spaces and the comuna. The city follows ", " only
    // when both comuna and city are non-blank, and is otherwise appended directly. With a blank
    // comuna, street "Uno" and city "Talca", the text is "Uno   Talca".
    std::string dir = ProperCase(e.Direccion) + "   " + e.Comuna;
    if (!TrimBlanks(e.Comuna).empty() && !TrimBlanks(e.Ciudad).empty()) dir += ", " + e.Ciudad;
    else dir += e.Ciudad;
    Lb_Dir[1]->setText(QStr(dir));
    Lb_Tel[1]->setText(QStr(e.Telefono));
    // AnoMes is yyyymm: 202403 gives month 3 and year 2024, shown as MesNombre[3] + " 2024". Month
    // 0 or 13 shows "0".
    const int mes = e.AnoMes % 100;
    lb_AnoMes->setText(mes >= 1 && mes <= 12 ? QStr(QelEnv.MesNombre[mes] + " " + std::to_string(e.AnoMes / 100))
                                             : QStringLiteral("0"));
    HabilitaMenus(true);
}

void FrmMain::TituloMain() {
    // An id of 0 means no company is open.
    if (EmpresaActual.idEmpresa != 0) {
        setWindowTitle(QStr(std::string(kTitulo) + " - " + NombreEmpresaVisible(EmpresaActual.RazonSoc)));
    } else {
        setWindowTitle(QString::fromLatin1(kTitulo));
    }
}

void FrmMain::GrabaLastOpen(int16_t modo) {
    // Forwards to the recent-list hook; nothing happens when that hook is unset.
    if (MainHooks().GrabaLastOpen) MainHooks().GrabaLastOpen(*this, modo);
}

void FrmMain::LimpiaVistaEmpresa() {
    // The caption labels are only hidden and keep their text; the value labels are also cleared
    // below.
    for (QLabel* l : {Lb_Empresa, lb_AnoMes, Lb_RUT[0], Lb_RUT[1], Lb_Dir[0], Lb_Dir[1], Lb_Tel[0], Lb_Tel[1]}) {
        l->hide();
    }
    Lb_RUT[1]->clear();
    Lb_Dir[1]->clear();
    Lb_Tel[1]->clear();
    Lb_Empresa->clear();
    lb_AnoMes->setText(QStringLiteral("0"));
    // TituloMain and PrtEncabEmpresa run after LimpiaEmpresa so that they read the state it
    // leaves.
    LimpiaEmpresa();
    HabilitaMenus(false);
    TituloMain();
    PrtEncabEmpresa();
}

void FrmMain::CierraEmpresa() {
    // The view is cleared before the company's database is closed and the common one reopened.
    LimpiaVistaEmpresa();
    // Separate company files: this releases the company's own file.
    CloseObj(DbSession.Db);
    DoEvents();
    OpenComDb();
    DoEvents();
}

// Menu entries with the Diseno or Propia rule keep whatever enabled state they have. Buttons skip
// only Diseno. The status labels show only while a company is open, and the plain title label only
// while none is.
void FrmMain::HabilitaMenus(bool abierta) {
    const int32_t mask = SesionUsuario.Privilegios;
    const int16_t dialect = SessionDialect();
    for (const auto& [clave, def] : defs_) {
        if (def->regla == Regla::Diseno || def->regla == Regla::Propia) continue;
        // Every defs_ key was also put in acciones_ by ConstruyeMenus, so this lookup adds no
        // empty entry.
        acciones_[clave]->setEnabled(ReglaHabilitada(def->regla, def->priv, abierta, mask, dialect));
    }
    for (const BotonDef& b : BotonTabla()) {
        if (b.regla == Regla::Diseno) continue;
        botones_[b.nombre]->setEnabled(ReglaHabilitada(b.regla, b.priv, abierta, mask, dialect));
    }
    for (QLabel* l : {Lb_Empresa, lb_AnoMes, Lb_RUT[0], Lb_RUT[1], Lb_Dir[0], Lb_Dir[1], Lb_Tel[0], Lb_Tel[1]}) {
        l->setVisible(abierta);
    }
    Lb_Velmpay->setVisible(!abierta);
}

// Does nothing for an unknown key or a disabled action; otherwise takes the same path as a click.
void FrmMain::Comando(const std::string& nombre, int16_t indice) {
    const auto it = defs_.find(MenuClave(nombre, indice));
    if (it == defs_.end()) return;
    if (const QAction* a = acciones_[it->first]; a != nullptr && !a->isEnabled()) return;
    EjecutaItem(*it->second);
}

// Uses find, so asking for an unknown name adds nothing to the map.
QAction* FrmMain::Accion(const std::string& nombre, int16_t indice) const {
    const auto it = acciones_.find(MenuClave(nombre, indice));
    return it == acciones_.end() ? nullptr : it->second;
}

QMenu* FrmMain::Menu(const std::string& nombre) const {
    const auto it = menus_.find(nombre);
    return it == menus_.end() ? nullptr : it->second;
}

QToolButton* FrmMain::Boton(const std::string& nombre) const {
    const auto it = botones_.find(nombre);
    return it == botones_.end() ? nullptr : it->second;
}

// Order of handling: first a registered command function, which takes precedence over everything
// below; then the built-in close, exit and help items; then the checks; and last the window named
// by destino.
void FrmMain::EjecutaItem(const MenuDef& d) {
    const std::string nombre = d.nombre;
    try {
        if (ComandoMenuFn fn = ComandoMenu(nombre)) {
            fn(*this, d.indice);
            return;
        }
        if (nombre == "ME_Cerrar") return CierraEmpresa();
        if (nombre == "ME_Salir") {
            close();
            return;
        }
        if (nombre == "MH_Help") return ShowHelp();

        std::string destino = d.destino;
        MesEmpr& mesEmpr = Payroll().gMesEmpr;
        // Deleting is refused while any company is open.
        if (nombre == "ME_Del" && EmpresaActual.idEmpresa != 0) {
            MsgLog("Para usar la opción eliminar no debe haber empresas abiertas.", vbExclamation);
            return;
        }
        // The Mutual annex is swapped for the INP annex before the availability check, so that
        // check applies to the substitute window.
        if (nombre == "MR_AnexoMutual" && mesEmpr.idMutual == 0) {
            MsgLog("La empresa " + EmpresaActual.RazonSoc + " no tiene Mutual, a continuación verá el Anexo INP.",
                   vbExclamation);
            destino = "FrmAnexoINP";
        }
        if (!HayVentana(destino)) return MsgNoDisponible(d.caption);

        // The second button, No, is the default, so Enter declines.
        if (nombre == "MR_AnexoCaja" && mesEmpr.idCCAF == 0) {
            const int16_t r = MsgLog("La empresa " + EmpresaActual.RazonSoc +
                                         " no tiene Caja de Compensación para imprimir este listado.\r\n"
                                         "¿Desea continuar?",
                                     vbYesNo + vbQuestion + vbDefaultButton2);
            if (r != vbYes) return;
        }
        // The reminder only informs; the command goes on.
        if ((d.flags & kRecordatorio) != 0 && EmpConfig.PrtLiq != 1) {
            MsgLog("Si ingresa datos en esta opción, recuerde configurar la impresión de la liquidación tipo "
                   "Extendida.\r\nEsto debe hacerlo en el menú Empresa >> Configurar.",
                   vbInformation);
        }
        if ((d.flags & kAvisoExcel) != 0) {
            const int16_t r = MsgLog("¡ADVERTENCIA!\n\nEsta opción sólo funciona en Excel.\r\n"
                                     "Hay datos que no se incluyen en estas planillas y que sólo se incluyen en la "
                                     "generación de archivos.\r\n\r\n¿Desea continuar?",
                                     vbYesNo + vbQuestion);
            if (r != vbYes) return;
        }

        // Either flag shows the wait cursor, but only kReloj processes pending events first. The
        // cursor returns when reloj leaves scope, even on an exception.
        const Reloj reloj(this, (d.flags & (kReloj | kRelojSinEventos)) != 0);
        if ((d.flags & kReloj) != 0) DoEvents();
        const int32_t r = AbreVentana(destino, this, d.caption);
        // A company brought from another program is created, not opened:
        // the window that picks it hands over to the company form.
        if ((nombre == "ME_Contab" || nombre == "ME_EmpNR") && r == 1) {
            const int32_t abierta = EmpresaActual.idEmpresa;
            AbreVentana(nombre == "ME_Contab" ? "FrmEmpresa.FNewContab" : "FrmEmpresa.FNewNR", this, d.caption);
            if (abierta != 0 && EmpresaActual.idEmpresa == 0) CierraEmpresa();
        }
        // A window that had to let the database go (compaction) leaves no
        // company open.
        if (!DbSession.Db) CierraEmpresa();
    } catch (const std::exception& e) {
        MsgErr(e.what());
    }
}

void FrmMain::AlCambiar(Cambio cambio) {
    PayrollContext& ctx = Payroll();
    switch (cambio) {
        case Cambio::TramosAsigFam:
            LoadTramosAsigFam(ctx, ctx.gMesEmpr);
            break;
        case Cambio::ParametrosMes:
            // The company change comes before the month parameters are reloaded.
            ctx.CambioEmpresa();
            LoadMesEmpr(ctx, EmpresaActual.AnoMes, ctx.gMesEmpr);
            break;
        case Cambio::DatosEmpresa:
            // The company's own form saved: shown again as a fresh opening.
            if (EmpresaActual.idEmpresa != 0) {
                // Reopened through the same path as a fresh opening, including the recent list.
                AbrirEmpresa(EmpresaActual.idEmpresa);
                GrabaLastOpen(2);
            }
            break;
        case Cambio::MesTrabajo:
            MuestraEmpresa();
            break;
        case Cambio::EmpresaAbierta:
            // A command that had to let the company go (its state could not
            // be read again) leaves none shown.
            if (EmpresaActual.idEmpresa == 0) LimpiaVistaEmpresa();
            break;
        default:
            break;
    }
}

void FrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only gaining activation counts, and the work is queued until after the event.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // After the event: the reminder may show a window of its own.
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void FrmMain::Form_Activate() {
    // The picture follows the frame's resizes and the version label is set
    // once when built: an activation only asks about the backup.
    if (revisandoRespaldo_ || descargado_) return;
    revisandoRespaldo_ = true;
    // FrmBackup opens, modally, only if the reminder calls this function.
    CheckBackupReminder([this] {
        FrmBackup f(this);
        f.exec();
    });
    revisandoRespaldo_ = false;
}

bool FrmMain::eventFilter(QObject* obj, QEvent* event) {
    // Only the frame's resizes rescale the picture. The base result is returned, so the event
    // still reaches the frame.
    if (obj == Fr_Main && event->type() == QEvent::Resize) LayoutImagen();
    return QMainWindow::eventFilter(obj, event);
}

void FrmMain::LayoutImagen() {
    // The picture takes the frame's width and keeps its proportions.
    const int w = Fr_Main->width();
    if (w <= 0 || imagen_.isNull()) return;
    // Multiplies before dividing to keep integer precision: for a 900 × 220 picture and w = 600, h
    // = 220 × 600 / 900 = 146.
    const int h = imagen_.height() * w / imagen_.width();
    Im_Main->setFixedSize(w, h);
    Im_Main->setPixmap(imagen_.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void FrmMain::closeEvent(QCloseEvent* event) {
    WriteLog("*** Salida " + SesionUsuario.Nombre + " ***");
    // Skips closing a second time, for instance after AbreEmpresaUnica has already closed the
    // database before quitting.
    if (!descargado_) {
        descargado_ = true;
        CloseObj(DbSession.Db);
        CloseDbCheck(false);
    }
    SetMainWindowRef(nullptr);
    // Closing is never refused.
    event->accept();
}

}  // namespace qsr
