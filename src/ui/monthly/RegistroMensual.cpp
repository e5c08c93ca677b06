// Registration of the module's windows (see RegistroMensual.h).
#include "ui/monthly/RegistroMensual.h"

#include "common/Fechas.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/FrmAnticipo.h"
#include "ui/monthly/FrmAsistencia.h"
#include "ui/monthly/FrmBonos.h"
#include "ui/monthly/FrmBonosCentr.h"
#include "ui/monthly/FrmCalcBonoAjuste.h"
#include "ui/monthly/FrmCargasRetroactivas.h"
#include "ui/monthly/FrmCredCajaComp.h"
#include "ui/monthly/FrmDescuentos.h"
#include "ui/monthly/FrmDiasLibres.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmLicencias.h"
#include "ui/monthly/FrmMovPersonal.h"
#include "ui/monthly/FrmPorcAPVC.h"
#include "ui/monthly/FrmPorcAPVI.h"
#include "ui/monthly/FrmPorcAfilVoluntario.h"
#include "ui/monthly/FrmPorcCuenta2.h"
#include "ui/monthly/FrmPrestamo.h"
#include "ui/monthly/FrmRepNoTrab.h"
#include "ui/monthly/FrmSueldos.h"
#include "ui/monthly/FrmTiposBono.h"

namespace qsr {

namespace {

// The month and year of an ArgsVentana's anoMes (0 and 0 when not given).
int32_t Mes(const ArgsVentana& a) { return a.anoMes > 0 ? a.anoMes % 100 : 0; }
// anoMes holds the year above two month digits, so 123405 gives year 1234 here and month 5 in Mes;
// an anoMes of 0 or less gives 0 for both.
int32_t Ano(const ArgsVentana& a) { return a.anoMes > 0 ? a.anoMes / 100 : 0; }
// The movements window's day: the one given, else the month's first day.
int32_t DiaMov(const ArgsVentana& a) { return a.id > 0 ? a.id : (a.anoMes > 0 ? FechaYMD(Ano(a), Mes(a), 1) : 0); }

}  // namespace

// Each window name is bound with SetAbreVentana to a lambda that takes either the parent alone or
// the parent and an ArgsVentana; results are returned as int32_t, hence the casts around windows
// that return other types.
void RegistraVentanasMensual() {
    // The salary grid takes only the parent and returns FEdit's result as it is.
    SetAbreVentana("FrmSueldos", [](QWidget* p) { return FrmSueldos::FEdit(p); });
    // The salary card gets the employee and the whole anoMes, not split into month and year.
    SetAbreVentana("FrmFichaSueldo.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmFichaSueldo::FEdit(p, a.idEmpl, a.anoMes)); });
    SetAbreVentana("FrmCalcBonoAjuste", [](QWidget* p) { return int32_t(FrmCalcBonoAjuste::Muestra(p)); });
    // Windows opened by Muestra take no arguments but the parent.
    SetAbreVentana("FrmTiposBono", [](QWidget* p) { return int32_t(FrmTiposBono::Muestra(p)); });
    // The menu name and the ".FEdit" name open the same window in the same way; the month and year
    // come from splitting anoMes, and both are 0 when it is not given.
    SetAbreVentana("FrmBonos", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmBonos::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmBonos.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmBonos::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmBonosCentr", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmBonosCentr::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmBonosCentr.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmBonosCentr::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    // The menu name opens the health plans window with no employee or month; the ".FEdit" name
    // passes the employee and the whole anoMes.
    SetAbreVentana("FrmIsapreEmpl", [](QWidget* p) { return FrmIsapreEmpl::FEdit(p); });
    SetAbreVentana("FrmIsapreEmpl.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmIsapreEmpl::FEdit(p, a.idEmpl, a.anoMes); });
    SetAbreVentana("FrmAsistencia", [](QWidget* p) { return FrmAsistencia::FEdit(p); });
    // As with the health plans, the menu name takes only the parent and ".FEdit" adds the employee
    // and the whole anoMes.
    SetAbreVentana("FrmDomingo", [](QWidget* p) { return FrmDomingo::FEdit(p); });
    SetAbreVentana("FrmDomingo.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmDomingo::FEdit(p, a.idEmpl, a.anoMes); });
    // The menu opens them on the working month, the salary card on its
    // employee and month.
    for (const char* n : {"FrmPrestamo", "FrmPrestamo.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPrestamo::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    // Each loop binds both names to one lambda that captures nothing, so the name n is used only
    // as the registration key.
    for (const char* n : {"FrmAnticipo", "FrmAnticipo.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmAnticipo::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    for (const char* n : {"FrmLicencias", "FrmLicencias.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmLicencias::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    for (const char* n : {"FrmCargasRetroactivas", "FrmCargasRetroactivas.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmCargasRetroactivas::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    for (const char* n : {"FrmDiasLibres", "FrmDiasLibres.FEdit"}) SetAbreVentana(n, [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmDiasLibres::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    // The report window takes only the parent, and its Muestra result is returned without a cast.
    SetAbreVentana("FrmRepNoTrab", [](QWidget* p) { return FrmRepNoTrab::Muestra(p); });
    // The voluntary percentage windows each register a menu name and a ".FEdit" name with the same
    // employee, month and year arguments.
    SetAbreVentana("FrmPorcAPVI", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPorcAPVI::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmPorcAPVI.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPorcAPVI::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmPorcAPVC", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPorcAPVC::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmPorcAPVC.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPorcAPVC::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmPorcCuenta2", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPorcCuenta2::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmPorcCuenta2.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPorcCuenta2::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmPorcAfilVoluntario", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPorcAfilVoluntario::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmPorcAfilVoluntario.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmPorcAfilVoluntario::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmCredCajaComp", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmCredCajaComp::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    // "FrmCredCaja.FEdit" is a third name for the same window, opened exactly like the other two.
    SetAbreVentana("FrmCredCaja.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmCredCajaComp::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmCredCajaComp.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmCredCajaComp::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmDescuentos", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmDescuentos::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    SetAbreVentana("FrmDescuentos.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmDescuentos::FEdit(p, a.idEmpl, Mes(a), Ano(a))); });
    // The movements window gets the day from DiaMov (a.id when positive, else the first day of
    // anoMes, else 0) and true only when modo is 1.
    SetAbreVentana("FrmMovPersonal", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmMovPersonal::FEdit(p, a.idEmpl, DiaMov(a), a.modo == 1)); });
    SetAbreVentana("FrmMovPersonal.FEdit", [](QWidget* p, const ArgsVentana& a) { return int32_t(FrmMovPersonal::FEdit(p, a.idEmpl, DiaMov(a), a.modo == 1)); });
}

}  // namespace qsr
