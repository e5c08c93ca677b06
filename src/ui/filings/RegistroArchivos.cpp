// Registration of the module's windows (see RegistroArchivos.h).
#include "ui/filings/RegistroArchivos.h"

#include "filings/AndesTitulos.h"
#include "ui/MenuComandos.h"
#include "ui/filings/FrmContrMasiv.h"
#include "ui/filings/FrmGenFCaja.h"
#include "ui/filings/FrmIngresoMin.h"
#include "ui/filings/FrmGenFPrevired.h"
#include "ui/filings/FrmListaCajas.h"
#include "ui/filings/FrmLreDT.h"
#include "ui/filings/FrmNomina.h"
#include "ui/filings/FrmPreviredView.h"
#include "ui/filings/FrmSindicat.h"

namespace qsr {

void RegistraVentanasArchivos() {
    SetAbreVentana("FrmLreDT", [](QWidget* p) { return FrmLreDT::Muestra(p); });
    // The menu's "Previred..." (and the toolbar's button) and "Dirección del
    // Trabajo...".
    SetAbreVentana("FrmGenFPrevired.FGenFile:PREVIRED",
                   [](QWidget* p) { return FrmGenFPrevired::FGenFile(p, "PREVIRED"); });
    SetAbreVentana("FrmGenFPrevired.FGenFile:DT", [](QWidget* p) { return FrmGenFPrevired::FGenFile(p, "DT"); });
    SetAbreVentana("FrmListaCajas", [](QWidget* p) { return FrmListaCajas::Muestra(p); });
    // "Caja Los Andes..." and "Caja La Araucana...".
    SetAbreVentana("FrmGenFCajaAndes", [](QWidget* p) { return FrmGenFCajaAndes::Muestra(p); });
    SetAbreVentana("FrmGenFCajaAraucana", [](QWidget* p) { return FrmGenFCajaAraucana::Muestra(p); });
    // A file by its path (texto); modo 1 for the directorate's file.
    SetAbreVentana("FrmPreviredView.View", [](QWidget* p, const ArgsVentana& a) {
        FrmPreviredView::View(p, a.texto, a.modo == 1 ? ReceptorArchivo::DTrabajo : ReceptorArchivo::Previred);
        return int32_t{2};
    });
    // The menu's "Nómina de Sueldos..." and "Listado para Banco...".
    SetAbreVentana("FrmNomina", [](QWidget* p) { return FrmNomina::Muestra(p); });
    SetAbreVentana("FrmNomina.FBanco", [](QWidget* p) { return FrmNomina::FBanco(p); });
    // "Contratos Masivos DT..." and "Ingreso Mínimo Garantizado...".
    SetAbreVentana("FrmContrMasiv", [](QWidget* p) { return FrmContrMasiv::Muestra(p); });
    SetAbreVentana("FrmIngresoMin", [](QWidget* p) { return FrmIngresoMin::Muestra(p); });
    // "Sindicatos...".
    SetAbreVentana("FrmSindicat", [](QWidget* p) { return FrmSindicat::Muestra(p); });
}

StartupHooks IniciosArchivos(StartupHooks hooks) {
    if (!hooks.sistema.InitAndesTitulos) hooks.sistema.InitAndesTitulos = [] { InitAndesTitulos(); };
    return hooks;
}

}  // namespace qsr
