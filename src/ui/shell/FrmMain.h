// The main window: the menu bar and toolbar from which every other window is
// opened (built from the command table of MenuTabla.h), the status area that
// names the open company and its working month, the rule that enables the
// commands by the open company and the user's privileges, and closing a
// company.  It lives from the end of the login to the end of the program;
// closing it ends the program.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/Cambios.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace qsr {

struct MenuDef;
class FrmMain;

// Work of the recent-companies list, which the company-opening module
// provides: building the list's menu items when the window loads, and
// recording an opening (mode 2 rewrites the list even when the company
// already heads it).  Unset hooks do nothing.
struct FrmMainHooks {
    std::function<void(FrmMain&)> FillLastOpen;
    std::function<void(FrmMain&, int16_t modo)> GrabaLastOpen;
};
FrmMainHooks& MainHooks();

class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    // The window's load work: title, no company, the recent list, and the
    // database's only company opened at once.
    void Load();

    // Opens the company: its data loaded (AbreEmpresaDatos), the caption and the
    // status area set, the commands enabled for it.  The caller has checked
    // the user's access and opened the company's file.  The opening
    // succeeded when EmpresaActual.idEmpresa is not 0 afterwards.
    void AbrirEmpresa(int32_t idEmpresa);
    // Closes the open company and reopens the common database.
    void CierraEmpresa();
    // Opens the database's only company, if it has exactly one.
    void AbreEmpresaUnica();
    // Enables the commands for the open-company state and the user's mask.
    void HabilitaMenus(bool abierta);
    void MuestraEmpresa();
    void TituloMain();
    void GrabaLastOpen(int16_t modo);

    // Runs the command of a menu item as its click does.
    void Comando(const std::string& nombre, int16_t indice = -1);

    // The controls by name (nullptr when none).
    QAction* Accion(const std::string& nombre, int16_t indice = -1) const;
    QMenu* Menu(const std::string& nombre) const;
    QToolButton* Boton(const std::string& nombre) const;

    QFrame* Fr_Main;
    QLabel* Lb_Empresa;
    QLabel* lb_AnoMes;
    std::array<QLabel*, 2> Lb_RUT;
    std::array<QLabel*, 2> Lb_Dir;
    std::array<QLabel*, 2> Lb_Tel;
    QLabel* Lb_Velmpay;
    QLabel* la_Version;
    QLabel* Im_Main;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void ConstruyeMenus();
    void ConstruyeBarra();
    void ConstruyeEstado();
    void EjecutaItem(const MenuDef& def);
    void Form_Activate();
    void LayoutImagen();
    // The window side of closing a company (labels, caption, commands).
    void LimpiaVistaEmpresa();
    // What the window shows again when shared data changed.
    void AlCambiar(Cambio cambio);

    std::map<std::string, QAction*> acciones_;
    std::map<std::string, const MenuDef*> defs_;
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, QToolButton*> botones_;
    QPixmap imagen_;
    bool revisandoRespaldo_ = false;
    bool descargado_ = false;
    SuscripcionCambios cambios_;
};

}  // namespace qsr
