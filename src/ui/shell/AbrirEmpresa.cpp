// Opening companies from the main window (see AbrirEmpresa.h).
#include "ui/shell/AbrirEmpresa.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <array>
#include <filesystem>
#include <map>

#include "app/AppState.h"
#include "app/DbCompact.h"
#include "app/EmpDb.h"
#include "app/EmpresaExt.h"
#include "app/EmpresaRecientes.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/EmpresaMantAbrir.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmCierreMes.h"
#include "ui/shell/FrmEmpresa.h"
#include "ui/shell/FrmEmpresas.h"
#include "ui/shell/FrmExport.h"
#include "ui/shell/FrmListaEmpr.h"
#include "ui/shell/FrmMain.h"
#include "ui/shell/FrmPrtFoliacion.h"
#include "ui/shell/FrmReOpen.h"
#include "ui/shell/FrmSucursales.h"
#include "ui/MenuComandos.h"
#include "users/Usuarios.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

// Items 1 to 4 of the recent list, which the window does not have until
// the list is first filled; item 0 is the menu table's own.
std::array<QPointer<QAction>, ListaRecientes::kMax>& Items(FrmMain& main) {
    // One array per main window, kept in a static map for the life of the program. QPointer slots
    // read null once their action is deleted, so a later call builds that item again.
    static std::map<const FrmMain*, std::array<QPointer<QAction>, ListaRecientes::kMax>> items;
    auto& a = items[&main];
    // Item 0 is the menu table's own action "ME_LastOpen" index 0. If the window has none, a[0]
    // stays null and the loop below creates no items.
    if (!a[0]) a[0] = main.Accion("ME_LastOpen", 0);
    QMenu* menu = main.Menu("ME__Empresas");
    // Stops at once when item 0 or the "ME__Empresas" menu is missing. Slots that already hold a
    // live action are skipped, so repeated calls add nothing.
    for (int i = 1; i < ListaRecientes::kMax && a[0] && menu; ++i) {
        if (a[static_cast<size_t>(i)]) continue;
        // After the item before it, so the five stay together in order.
        const QList<QAction*> acciones = menu->actions();
        // Finds the previous item in the menu's current action list. The new one goes before the
        // action that follows it. For example, with item 0 at position 3, item 1 goes before the
        // action at position 4. A null sig makes insertAction append at the end of the menu.
        const qsizetype pos = acciones.indexOf(a[static_cast<size_t>(i) - 1].data());
        QAction* sig = pos >= 0 && pos + 1 < acciones.size() ? acciones[pos + 1] : nullptr;
        // Placeholder text only. MuestraItems gives each item its caption and company id.
        auto* act = new QAction(QStringLiteral("&0"), menu);
        act->setObjectName(QStringLiteral("ME_LastOpen_%1").arg(i));
        menu->insertAction(sig, act);
        FrmMain* m = &main;
        const int16_t indice = static_cast<int16_t>(i);
        // Captures the window pointer and the index by value. With the action as context object,
        // the connection ends when the action is deleted.
        QObject::connect(act, &QAction::triggered, act, [m, indice] { ME_LastOpen_Click(*m, indice); });
        a[static_cast<size_t>(i)] = act;
    }
    return a;
}

// Filled slots get the list's caption, the company id as the action's data, and are enabled and
// shown. Empty slots are hidden.
void MuestraItems(FrmMain& main) {
    auto& items = Items(main);
    const ListaRecientes& l = LastOpenList();
    for (int b = 0; b < ListaRecientes::kMax; ++b) {
        QAction* act = items[static_cast<size_t>(b)];
        if (!act) continue;
        if (l.Llena(b)) {
            act->setText(QStr(l.Caption(b)));
            act->setData(l.Entrada(b).id);
            act->setEnabled(true);
            act->setVisible(true);
        } else {
            // An empty list shows no item at all (not a disabled "0").
            act->setText(QStringLiteral("&0"));
            act->setEnabled(false);
            act->setVisible(false);
        }
    }
}

void QuitaReciente(FrmMain& main, int16_t i) {
    // Removes entry i from the list and hides slot i only. The other items' texts are not redrawn
    // here.
    LastOpenList().Quita(i);
    if (QAction* act = Items(main)[static_cast<size_t>(i)]) act->setVisible(false);
}

template <class F>
AbreVentanaFn Ventana(F f) {
    // Adapts any callable taking the parent widget into AbreVentanaFn, converting its result to
    // int32_t.
    return [f](QWidget* parent) -> int32_t { return f(parent); };
}

}  // namespace

void FillLastOpen(FrmMain& main) {
    try {
        // A list that fails to load is reported through SetErr, and the items are still redrawn
        // from whatever the list then holds.
        LastOpenList().Carga();
    } catch (const std::exception& e) {
        SetErr(e);
    }
    MuestraItems(main);
}

void GrabaLastOpen(FrmMain& main, int16_t modo) {
    // With no open company (id 0 or less) there is nothing to record.
    if (EmpresaActual.idEmpresa <= 0) return;
    // The menu is redrawn only when Graba reports that it changed the list.
    if (LastOpenList().Graba(modo, EmpresaActual.idEmpresa, EmpresaActual.RazonSoc)) MuestraItems(main);
}

void ME_Open_Click(FrmMain& main) {
    int32_t id = 0;
    // Any result but 1 from the chooser (a cancel) ends here with nothing changed.
    if (FrmListaEmpr::FSelect(&main, id) != 1) return;
    // "Abrir" with no company selected has nothing to open.
    if (id <= 0) return;
    // Access is loaded before the current company is closed, so a refused company leaves the open
    // one untouched.
    if (!LoadPrivEmpresaSesion(id)) {
        MsgLog("Este usuario no tiene acceso a esta empresa.", vbExclamation);
        return;
    }
    if (EmprSeparadas) {
        // With separate files, the current company is closed before its file is replaced. A failed
        // OpenEmpDb then leaves no company open.
        main.CierraEmpresa();
        if (!OpenEmpDb(id, false)) return;
    } else {
        // With one shared file, nothing is reopened; only its size is checked against
        // kDbSizeLimitKb.
        ChkDbSize(DbSession.Db, kDbSizeLimitKb);
    }
    main.AbrirEmpresa(id);
    main.GrabaLastOpen(2);
}

void ME_LastOpen_Click(FrmMain& main, int16_t i) {
    // An index outside 0 to kMax-1 is ignored.
    if (i < 0 || i >= ListaRecientes::kMax) return;
    RelojEspera reloj;
    DoEvents();
    // A copy, because QuitaReciente below changes the list while e.nombre is still needed for
    // messages.
    const EmpresaReciente e = LastOpenList().Entrada(i);
    const std::string noEncontrada = "No se encontró la empresa '" + e.nombre + "', pudo haber sido eliminada";
    // An entry without a valid id is reported as not found and dropped from the list.
    if (e.id <= 0) {
        MsgLog(noEncontrada, vbExclamation);
        QuitaReciente(main, i);
        return;
    }
    if (!LoadPrivEmpresaSesion(e.id)) {
        MsgLog("Este usuario no tiene acceso a esta empresa.", vbExclamation);
        QuitaReciente(main, i);
        return;
    }
    if (EmprSeparadas) {
        main.CierraEmpresa();
        // The current company is already closed at this point. A file that will not open is
        // reported as a missing company and its entry dropped.
        if (!OpenEmpDb(e.id, false)) {
            MsgLog(noEncontrada, vbExclamation);
            QuitaReciente(main, i);
            return;
        }
    }
    DoEvents();
    main.AbrirEmpresa(e.id);
    // Only with separate files and a company loaded: warns, naming the file, when
    // SueldosDeOtraEmpresa reports payroll data of another company in it.
    if (EmprSeparadas && EmpresaActual.idEmpresa != 0 && SueldosDeOtraEmpresa(e.id))
        MsgLog("ATENCIÓN\r\nEl archivo " + DbSource(DbSession.Db) +
                   " no corresponde a la empresa seleccionada.\r\nHay datos que no podrán ser encontrados.",
               vbExclamation);
    // AbrirEmpresa leaves idEmpresa at 0 when the load fails. In that case the entry is dropped
    // instead of recorded with mode 3.
    if (EmpresaActual.idEmpresa != 0) {
        main.GrabaLastOpen(3);
    } else {
        QuitaReciente(main, i);
    }
}

bool AbreArchivoEmpresa(int32_t idEmpresa) {
    // Skips reopening only when a session database exists, the company is the open one, and its
    // file is the company's own path.
    if (DbSession.Db && EmpresaActual.idEmpresa == idEmpresa) {
        std::error_code ec;
        const std::string propio = EmpFilePath(std::to_string(EmpresaActual.Rut), idEmpresa);
        // The error_code overload gives false on any filesystem error, such as a missing file, and
        // the code then falls through to OpenEmpDb.
        if (fs::equivalent(DbSession.Db->Name(), propio, ec)) return true;
    }
    return OpenEmpDb(idEmpresa, false);
}

void ME_New_Click(FrmMain& main) {
    // A successful FNew leaves the new company in EmpresaActual, whose id is used from here on.
    if (FrmEmpresa::FNew(&main) != 1) return;
    if (EmprSeparadas && !AbreArchivoEmpresa(EmpresaActual.idEmpresa)) return;
    main.AbrirEmpresa(EmpresaActual.idEmpresa);
    main.GrabaLastOpen(1);
}

// Windows that only show themselves report 1. FrmSucursales maps its bool to 1 or 2, the same
// codes as the dialogs.
void RegistraVentanasEmpresa() {
    SetAbreVentana("FrmEmpresa.FEdit", Ventana([](QWidget* p) { return FrmEmpresa::FEdit(p); }));
    SetAbreVentana("FrmEmpresa.FNewContab",
                   Ventana([](QWidget* p) { return FrmEmpresa::FNewContab(p, EmpresaExt()); }));
    SetAbreVentana("FrmEmpresa.FNewNR", Ventana([](QWidget* p) { return FrmEmpresa::FNewNR(p, EmpresaExt()); }));
    SetAbreVentana("FrmListaEmpr.FDel", Ventana([](QWidget* p) { return FrmListaEmpr::FDel(p); }));
    SetAbreVentana("FrmEmpresas", Ventana([](QWidget* p) {
                       FrmEmpresas::Muestra(p);
                       return 1;
                   }));
    SetAbreVentana("FrmSucursales", Ventana([](QWidget* p) { return FrmSucursales::Muestra(p) ? 1 : 2; }));
    SetAbreVentana("FrmPrtFoliacion", Ventana([](QWidget* p) {
                       FrmPrtFoliacion::Muestra(p);
                       return 1;
                   }));
    SetAbreVentana("FrmReOpen", Ventana([](QWidget* p) {
                       FrmReOpen::Muestra(p);
                       return 1;
                   }));

    SetComandoMenu("ME_Open", [](FrmMain& m, int16_t) { ME_Open_Click(m); });
    SetComandoMenu("ME_LastOpen", [](FrmMain& m, int16_t i) { ME_LastOpen_Click(m, i); });
    SetComandoMenu("ME_New", [](FrmMain& m, int16_t) { ME_New_Click(m); });
    SetComandoMenu("MP_CierreMes", [](FrmMain& m, int16_t) { MP_CierreMes_Click(&m); });
    SetComandoMenu("MH_Export", [](FrmMain& m, int16_t) { MH_Export_Click(&m); });
    SetComandoMenu("MC_PrepPrt", [](FrmMain& m, int16_t) { MC_PrepPrt_Click(&m); });
    SetComandoMenu("MH_DOC", [](FrmMain& m, int16_t i) { MH_DOC_Click(&m, i); });
    SetComandoMenu("MH_DownLast", [](FrmMain& m, int16_t) { MH_DownLast_Click(&m); });

    // These hooks are how the main window reaches FillLastOpen and GrabaLastOpen without depending
    // on this file.
    MainHooks().FillLastOpen = [](FrmMain& m) { FillLastOpen(m); };
    MainHooks().GrabaLastOpen = [](FrmMain& m, int16_t modo) { GrabaLastOpen(m, modo); };
}

}  // namespace qsr
