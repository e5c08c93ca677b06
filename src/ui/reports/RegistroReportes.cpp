// Registration of the module's windows (see RegistroReportes.h).
#include "ui/reports/RegistroReportes.h"

#include "ui/MenuComandos.h"
#include "ui/reports/FrmLRemuneraciones.h"
#include "ui/reports/FrmPlanillaMensual.h"
#include "ui/reports/FrmRepEmpleados.h"
#include "ui/reports/FrmResumenSueldos.h"
#include "ui/reports/FrmRepBonos.h"
#include "ui/reports/FrmResIsapAFP.h"
#include "ui/reports/FrmResLibRemu.h"
#include "ui/reports/FrmAnexoAPV.h"
#include "ui/reports/FrmAnexoCaja.h"
#include "ui/reports/FrmAnexoINP.h"
#include "ui/reports/FrmAnexoMutual.h"
#include "ui/reports/FrmPlanillas.h"
#include "ui/reports/DocumentosCheques.h"
#include "ui/reports/FrmResRemuAct.h"
#include "ui/reports/FrmCertifSueldos.h"
#include "ui/reports/FrmReportesPeriodo.h"
#include "ui/reports/FrmRepRenta.h"
#include "ui/reports/FrmAsientoContable.h"

namespace qsr {

void RegistraVentanasReportes() {
    SetAbreVentana("FrmLRemuneraciones.FLibMensual", [](QWidget* p) { return FrmLRemuneraciones::FLibMensual(p); });
    SetAbreVentana("FrmLRemuneraciones.FResAnual", [](QWidget* p) { return FrmLRemuneraciones::FResAnual(p); });
    SetAbreVentana("FrmResIsapAFP", [](QWidget* p) { return FrmResIsapAFP::Muestra(p); });
    SetAbreVentana("FrmRepBonos", [](QWidget* p) { return FrmRepBonos::Muestra(p); });
    // The institution annexes and the declaration workbooks.
    SetAbreVentana("FrmAnexoINP", [](QWidget* p) { return FrmAnexoINP::Muestra(p); });
    SetAbreVentana("FrmAnexoCaja", [](QWidget* p) { return FrmAnexoCaja::Muestra(p); });
    SetAbreVentana("FrmAnexoMutual", [](QWidget* p) { return FrmAnexoMutual::Muestra(p); });
    SetAbreVentana("FrmAnexoAPV", [](QWidget* p) { return FrmAnexoAPV::Muestra(p); });
    SetAbreVentana("FrmPlanillaAFP", [](QWidget* p) { return FrmPlanillaAFP::Muestra(p); });
    SetAbreVentana("FrmPlanillaIsapres", [](QWidget* p) { return FrmPlanillaIsapres::Muestra(p); });
    SetAbreVentana("FrmPlanillaMensual", [](QWidget* p) { return FrmPlanillaMensual::Muestra(p); });
    SetAbreVentana("FrmRepEmpleados", [](QWidget* p) { return FrmRepEmpleados::Muestra(p); });
    SetAbreVentana("FrmResumenSueldos", [](QWidget* p) { return FrmResumenSueldos::Muestra(p); });
    // The summary of the payroll book and of the monthly payroll sheet:
    // anoMes the month, or the year alone for a whole year; idCCosto and
    // texto the caller's cost centre and its name; titulo the caption; filas
    // the concepts and values, read up to the first empty concept.
    SetAbreVentana("FrmResLibRemu.FView", [](QWidget* p, const ArgsVentana& a) {
        const bool ano = a.anoMes < 10000;
        std::vector<FilaResumen> filas;
        for (const auto& [concepto, valor] : a.filas) filas.push_back({concepto, valor});
        FrmResLibRemu::FView(p, static_cast<int16_t>(ano ? -1 : a.anoMes % 100),
                             static_cast<int16_t>(ano ? a.anoMes : a.anoMes / 100), static_cast<int16_t>(a.idCCosto),
                             a.texto, a.titulo, filas);
        return 2;
    });
    RegistraDocumentosCheques();
    // The yearly incomes updated by factor and the salary certificate.
    SetAbreVentana("FrmResRemuAct", [](QWidget* p) { return FrmResRemuAct::Muestra(p); });
    SetAbreVentana("FrmCertifSueldos", [](QWidget* p) { return FrmCertifSueldos::Muestra(p); });
    // Period reports: filtered lists, dates falling due, leaves and days off.
    SetAbreVentana("FrmFiltroEmpleados", [](QWidget* p) { return FrmFiltroEmpleados::Muestra(p); });
    SetAbreVentana("FrmFecVenc", [](QWidget* p) { return FrmFecVenc::Muestra(p); });
    SetAbreVentana("FrmRepLicencias", [](QWidget* p) { return FrmRepLicencias::Muestra(p); });
    SetAbreVentana("FrmDJ1802", [](QWidget* p) { return FrmDJ1802::Muestra(p); });
    SetAbreVentana("FrmDiferGratif", [](QWidget* p) { return FrmDiferGratif::Muestra(p); });
    SetAbreVentana("FrmVacaciones", [](QWidget* p) { return FrmVacaciones::Muestra(p); });
    SetAbreVentana("FrmRepRenta", [](QWidget* p) { return FrmRepRenta::Muestra(p); });
    SetAbreVentana("FrmAsientoContable", [](QWidget* p) { return FrmAsientoContable::Muestra(p); });
    SetAbreVentana("FrmRepDesctos", [](QWidget* p) { return FrmRepDesctos::Muestra(p); });
}

}  // namespace qsr
