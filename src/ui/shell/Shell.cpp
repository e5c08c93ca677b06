// The program's shell put together (see Shell.h).
#include "ui/shell/Shell.h"

#include <QPointer>
#include <ctime>

#include "app/AppState.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "payroll/CamposDoc.h"
#include "reports/DocRtf.h"
#include "reports/PrtCheque.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "ui/WinHelpers.h"
#include "grid/DateText.h"
#include "ui/shell/FrmAbout.h"
#include "ui/shell/FrmBackup.h"
#include "ui/shell/FrmCompactDb.h"
#include "ui/shell/FrmLogin.h"
#include "ui/shell/FrmMain.h"
#include "ui/shell/FrmRepError.h"
#include "ui/shell/FrmStart.h"
#include "ui/shell/FrmUsuarios.h"
#include "ui/MenuComandos.h"

namespace qsr {

namespace {

QPointer<FrmStart>& Inicio() {
    static QPointer<FrmStart> w;
    return w;
}

QPointer<FrmMain>& Principal() {
    static QPointer<FrmMain> w;
    return w;
}

template <class Ventana>
AbreVentanaFn Modal() {
    return [](QWidget* parent) -> int32_t {
        Ventana f(parent);
        f.exec();
        return 1;
    };
}

}  // namespace

void RegistraVentanasShell() {
    SetAbreVentana("FrmUsuarios", Modal<FrmUsuarios>());
    SetAbreVentana("FrmAbout", Modal<FrmAbout>());
    SetAbreVentana("FrmRepError", Modal<FrmRepError>());
    SetAbreVentana("FrmBackup", Modal<FrmBackup>());
    // The main window closes the company and opens the common database again
    // when the window hands the database back closed.
    SetAbreVentana("FrmCompactDb.Compact", [](QWidget* parent) -> int32_t {
        FrmCompactDb::Compact(parent, DbSession.Db, DbSession.ConnectStr);
        return 1;
    });
}

StartupHooks ShellStartupHooks(StartupHooks base) {
    StartupHooks h = std::move(base);
    // The initialisers of the layers below the shell; the others are set by
    // the services and the program itself (qsremu/IniciosPrograma.h).
    if (!h.sistema.InitCamposDoc) h.sistema.InitCamposDoc = [] { InitCamposDoc(); };
    if (!h.sistema.LoadCfgCheque)
        h.sistema.LoadCfgCheque = [] {
            InitPrinting();
            LoadCfgCheque();
            // Documents an earlier run left behind; those of the last ten
            // minutes may still be opening in another copy of the program.
            LimpiaDocsTemporales(static_cast<long long>(std::time(nullptr)) - 600);
        };
    if (!h.sistema.PrtEncabEmpresa) h.sistema.PrtEncabEmpresa = [] { PrtEncabEmpresa(); };
    if (!h.InitFecha) h.InitFecha = [] { InitFecha(); };
    h.ShowSplash = [] {
        Inicio() = new FrmStart;
        Inicio()->setAttribute(Qt::WA_DeleteOnClose);
        CenterForm(Inicio(), 2);
        Inicio()->show();
        DoEvents();
    };
    h.RunLogin = [] {
        FrmLogin login(Inicio());
        login.exec();
    };
    h.LoadMainWindow = [] {
        Principal() = new FrmMain;
        Principal()->setAttribute(Qt::WA_DeleteOnClose);
        Principal()->Load();
    };
    h.ShowMainWindow = [] {
        if (Principal()) Principal()->show();
    };
    h.CloseSplash = [] {
        if (Inicio()) Inicio()->close();
    };
    return h;
}

std::string MailSoporte() { return ReadIni(CfgFile, "Config", "EmailSoporte", "soporte@velmorin.cl"); }
std::string WebEditor() { return ReadIni(CfgFile, "Config", "WebSoporte", "https://www.velmorin.cl"); }
std::string NombreEditor() { return "Velmorin"; }
std::string NombreAutor() { return "Velmorin"; }

}  // namespace qsr
