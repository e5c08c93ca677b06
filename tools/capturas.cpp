// capturas: a picture of one window, for a look by eye.  It opens the
// window as the main window's menu does (by the menu item's name, or by the
// name the windows are registered under) over a company of its own or of a
// data folder given, writes the window as <folder>/<name>.png and closes it.
//
//   capturas <window or menu item> <output folder> [--dir=<data folder>] [--empresa=<id>]
//   capturas --lista
//
// Without --dir it makes, inside the output folder, a data folder with one
// empty sample company.  --dir names a data folder to read instead: give it
// a copy, since the window opens as the superuser would open it and may
// write what its loading writes.  Message boxes are answered with their
// default button and written to standard error.  With no display it runs
// on Qt's offscreen platform; under Xvfb (QT_QPA_PLATFORM=xcb) it shows the
// real widgets:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/tools/capturas MP_Importar /tmp/capturas
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpDb.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/EmpresaMantDatos.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/MenuComandos.h"
#include "qsremu/RegistroModulos.h"
#include "ui/QtMsgSink.h"
#include "ui/shell/FrmMain.h"
#include "ui/shell/MenuTabla.h"
#include "users/Usuarios.h"

namespace fs = std::filesystem;

namespace {

int Uso() {
    std::fprintf(stderr,
                 "uso: capturas <ventana o ítem del menú> <carpeta de salida> [--dir=<carpeta de datos>] "
                 "[--empresa=<id>]\n       capturas --lista\n");
    return 2;
}

// The menu's entries that open a window: item, window, caption.
int Lista() {
    for (const qsr::MenuDef& d : qsr::MenuTabla()) {
        if (!d.nombre || !*d.nombre || !d.destino || !*d.destino) continue;
        std::printf("%s\t%s\t%s\n", qsr::MenuClave(d.nombre, d.indice).c_str(), d.destino, d.caption);
    }
    return 0;
}

// A password nobody is told: the sample's superuser is never logged in.
std::string ClaveAlAzar() {
    std::random_device rd;
    std::string s;
    for (int i = 0; i < 24; ++i) s += "0123456789abcdef"[rd() % 16];
    return s;
}

// The file name of a window's name: letters, digits, "_" and "-" kept.
std::string NombreArchivo(const std::string& nombre) {
    std::string s;
    for (const char c : nombre) s += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    return s;
}

// The window the command showed: the modal one on top, else a visible
// top-level window other than the main one.
QWidget* VentanaMostrada(const QWidget* main) {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && w->isWindow()) return w;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string datos;
    int32_t idEmpresa = 0;
    std::vector<std::string> libres;
    for (const std::string& a : args) {
        if (a.rfind("--dir=", 0) == 0)
            datos = a.substr(6);
        else if (a.rfind("--empresa=", 0) == 0)
            idEmpresa = std::atoi(a.c_str() + 10);
        else
            libres.push_back(a);
    }
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (libres.size() == 1 && libres[0] == "--lista") return Lista();
    if (libres.size() != 2) return Uso();
    const std::string ventana = libres[0];
    const fs::path salida = fs::absolute(libres[1]);
    fs::create_directories(salida);

    // Settings, logs and default folders inside the output folder: the
    // user's own are never touched.
    const fs::path trabajo = salida / "trabajo";
    fs::create_directories(trabajo);
    setenv("XDG_CONFIG_HOME", (trabajo / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (trabajo / "data").c_str(), 1);
    qsr::SetWorkDir(trabajo.string());
    qsr::InitQel();
    qsr::SetWorkDir(trabajo.string());
    qsr::InstallUiServices();
    qsr::ConsoleMsgSink consola;
    qsr::SetMsgSink(&consola);
    qsr::FijaCajaDelPrograma(&consola);
    qsr::CargaTraduccionesQt();
    qsr::RegistraModulos();  // the program's registration: every module's windows

    const bool muestra = datos.empty();
    if (muestra) datos = (trabajo / "Datos").string();
    datos = fs::absolute(datos).string();
    if (datos.back() != '/') datos += '/';
    qsr::CfgFile = (fs::path(datos).parent_path().parent_path() / "QsRemu.cfg").string();
    qsr::IniFile = (trabajo / "QsRemu.ini").string();
    qsr::SetCmdLine(std::vector<std::string>{"--dir=" + datos});
    if (muestra && !fs::exists(datos + qsr::kComDbName)) {
        fs::create_directories(datos + "Empresas");
        qsr::NewCommonDatabase(datos + qsr::kComDbName, qsr::DbLayout::Combined, ClaveAlAzar());
    }
    if (!qsr::OpenComDb()) {
        std::fprintf(stderr, "capturas: no se pudo abrir la base de datos de %s\n", datos.c_str());
        return 1;
    }
    qsr::LoadEmpSep();
    qsr::SesionUsuarioRecord s;
    s.idUsuario = 1;
    s.Nombre = "capturas";
    s.Privilegios = qsr::kPrivSuperusuario;
    qsr::SetSesionUsuario(s);
    qsr::Payroll().usuario.Privilegios = qsr::kPrivSuperusuario;
    qsr::Payroll().usuario.RolPrivado = true;
    if (muestra && qsr::DbSession.Db->Query("SELECT count(*) FROM Empresas").values.at(0).Lng() == 0) {
        qsr::DatosEmpresa d;
        d.Rut = 76123456;
        d.RazonSoc = "Empresa de Muestra Ltda.";
        d.AnoMes = 202403;
        if (qsr::CreaEmpresa(d, {}) <= 0) return 1;
        if (qsr::EmprSeparadas) qsr::OpenComDb();
    }

    qsr::FrmMain main;
    main.Load();  // opens the folder's only company
    if (idEmpresa > 0) {
        if (qsr::EmprSeparadas) {
            main.CierraEmpresa();
            if (!qsr::OpenEmpDb(idEmpresa, false)) return 1;
        }
        main.AbrirEmpresa(idEmpresa);
    }
    main.HabilitaMenus(qsr::EmpresaActual.idEmpresa != 0);

    const fs::path png = salida / (NombreArchivo(ventana) + ".png");
    bool guardada = false;
    // Grabs the window once it is up and has painted, then closes it.
    const auto captura = [&]() -> bool {
        QWidget* w = VentanaMostrada(&main);
        if (!w) return false;
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        guardada = w->grab().save(QString::fromStdString(png.string()));
        w->close();
        return true;
    };
    QTimer reloj;
    reloj.setInterval(50);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (captura()) reloj.stop();
    });
    reloj.start();
    // A menu item as the list writes it (MenuClave).
    const qsr::MenuDef* item = nullptr;
    for (const qsr::MenuDef& d : qsr::MenuTabla())
        if (d.nombre && *d.nombre && qsr::MenuClave(d.nombre, d.indice) == ventana) {
            item = &d;
            break;
        }
    if (item)
        main.Comando(item->nombre, item->indice);
    else if (qsr::HayVentana(ventana))
        qsr::AbreVentana(ventana, &main, ventana);
    else {
        std::fprintf(stderr, "capturas: no hay ventana ni ítem del menú '%s' (vea capturas --lista)\n",
                     ventana.c_str());
        return 1;
    }
    // A window shown without a modal loop is still up here.
    if (!guardada) captura();
    reloj.stop();
    if (!guardada) {
        std::fprintf(stderr, "capturas: '%s' no mostró ninguna ventana\n", ventana.c_str());
        return 1;
    }
    std::printf("%s\n", png.string().c_str());
    return 0;
}
