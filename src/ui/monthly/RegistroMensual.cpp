// Registration of the module's windows (see RegistroMensual.h).
#include "ui/monthly/RegistroMensual.h"

#include "ui/MenuComandos.h"
#include "ui/monthly/FrmAnticipo.h"
#include "ui/monthly/FrmAsistencia.h"
#include "ui/monthly/FrmBonos.h"
#include "ui/monthly/FrmBonosCentr.h"
#include "ui/monthly/FrmCalcBonoAjuste.h"
#include "ui/monthly/FrmCargasRetroactivas.h"
#include "ui/monthly/FrmDiasLibres.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmLicencias.h"
#include "ui/monthly/FrmPrestamo.h"
#include "ui/monthly/FrmRepNoTrab.h"
#include "ui/monthly/FrmSueldos.h"
#include "ui/monthly/FrmTiposBono.h"

namespace qsr {

namespace {

// The month and year of an ArgsVentana's anoMes (0 and 0 when not given).
int32_t Mes(const ArgsVentana& a) { return a.anoMes > 0 ? a.anoMes % 100 : 0; }
int32_t Ano(const ArgsVentana& a) { return a.anoMes > 0 ? a.anoMes / 100 : 0; }

}  // namespace

void RegistraVentanasMensual() {
    SetAbreVentana("FrmSueldos", [](QWidget* p) { return FrmSueldos::FEdit(p); });
    SetAbreVentana("FrmFichaSueldo.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmFichaSueldo::FEdit(p, a.idEmpl, a.anoMes)); });
    SetAbreVentana("FrmCalcBonoAjuste", [](QWidget* p) { return int32_t(FrmCalcBonoAjuste::Muestra(p)); });
    SetAbreVentana("FrmTiposBono", [](QWidget* p) { return int32_t(FrmTiposBono::Muestra(p)); });
    SetAbreVentana("FrmBonos", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmBonos::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmBonos.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmBonos::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmBonosCentr", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmBonosCentr::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmBonosCentr.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmBonosCentr::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmIsapreEmpl", [](QWidget* p) { return FrmIsapreEmpl::FEdit(p); });
    SetAbreVentana("FrmIsapreEmpl.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmIsapreEmpl::FEdit(p, a.idEmpl, a.anoMes); });
    SetAbreVentana("FrmAsistencia", [](QWidget* p) { return FrmAsistencia::FEdit(p); });
    SetAbreVentana("FrmDomingo", [](QWidget* p) { return FrmDomingo::FEdit(p); });
    SetAbreVentana("FrmDomingo.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmDomingo::FEdit(p, a.idEmpl, a.anoMes); });
    // The menu opens them on the working month, the salary card on its
    // employee and month.
    for (const char* n : {"FrmPrestamo", "FrmPrestamo.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPrestamo::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    for (const char* n : {"FrmAnticipo", "FrmAnticipo.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmAnticipo::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    for (const char* n : {"FrmLicencias", "FrmLicencias.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmLicencias::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    for (const char* n : {"FrmCargasRetroactivas", "FrmCargasRetroactivas.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmCargasRetroactivas::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    for (const char* n : {"FrmDiasLibres", "FrmDiasLibres.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmDiasLibres::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmRepNoTrab", [](QWidget* p) { return FrmRepNoTrab::Muestra(p); });
}

}  // namespace qsr
