// Registration of the module's windows (see RegistroLiquidaciones.h).
#include "ui/payslips/RegistroLiquidaciones.h"

#include <string>

#include "payslips/LiqLote.h"
#include "ui/MenuComandos.h"
#include "ui/payslips/FrmEfectivo.h"
#include "ui/payslips/FrmEmitirLiq.h"
#include "ui/payslips/FrmLiqGrid.h"
#include "ui/payslips/FrmLiquid.h"
#include "ui/payslips/FrmPrepararDatos.h"
#include "ui/payslips/FrmPrtNLiquid.h"

namespace qsr {

namespace {

// The counts of a cash breakdown passed by name: the eleven counts as
// "1,1,1,1,1,1,2,1,1,0,3" (missing ones are 0, anything else is dropped).
CantEfectivo CantDeTexto(const std::string& texto) {
    CantEfectivo cant{};
    std::size_t i = 0, desde = 0;
    while (i < cant.size() && desde <= texto.size()) {
        std::size_t hasta = texto.find(',', desde);
        if (hasta == std::string::npos) hasta = texto.size();
        const std::vector<int32_t> n = IdsLote(texto.substr(desde, hasta - desde));
        cant[i++] = n.empty() ? 0 : n.front();
        desde = hasta + 1;
    }
    return cant;
}

}  // namespace

void RegistraVentanasLiquidaciones() {
    // The menu's payslip issue (MP_EmitirLiq and its toolbar button) and
    // the pre-issue check (MP_Preparar, bt_Preparar).
    SetAbreVentana("FrmEmitirLiq", [](QWidget* p) { return FrmEmitirLiq::FEdit(p); });
    SetAbreVentana("FrmPrepararDatos", [](QWidget* p) { return FrmPrepararDatos::FEdit(p); });
    // The reduced payslip of the shared payslip record's employee and month.
    SetAbreVentana("FrmLiquid.FEdit", [](QWidget* p) { return FrmLiquid::FEdit(p); });
    // The extended payslip of an employee-month: idEmpl, anoMes, and modo 1
    // for the re-liquidation payslip.
    SetAbreVentana("FrmLiqGrid.FEdit", [](QWidget* p, const ArgsVentana& a) {
        return FrmLiqGrid::FEdit(p, a.idEmpl, a.anoMes, a.modo != 0);
    });
    // The batch run: texto the employee ids ("12,15,7"), anoMes the first
    // month, id the months per employee, modo the choices (1 print, 2 PDF,
    // 4 mail, 8 re-liquidation payslips) plus 256 times the copies.  Returns
    // the payslips built.
    SetAbreVentana("FrmLiqGrid.FPrtAll", [](QWidget* p, const ArgsVentana& a) {
        const FrmLiqGrid::ResultadoLote r =
            FrmLiqGrid::FPrtAll(p, a.texto, a.anoMes, static_cast<int16_t>(a.id), (a.modo & 1) != 0,
                                (a.modo & 2) != 0, (a.modo & 4) != 0, static_cast<uint8_t>((a.modo >> 8) & 0xFF),
                                (a.modo & 8) != 0);
        return r.liquidaciones;
    });
    // The print-selection dialog: 1 accepted, 2 not (the answers come back
    // through the typed FrmPrtNLiquid::FEdit).
    SetAbreVentana("FrmPrtNLiquid.FEdit", [](QWidget* p, const ArgsVentana&) {
        int16_t meses = 0;
        bool doble = false, imprimir = false, pdf = false, correo = false;
        uint8_t copias = 0;
        return FrmPrtNLiquid::FEdit(p, meses, doble, imprimir, pdf, correo, copias);
    });
    // The cash breakdown: texto the eleven counts, titulo the reason
    // ("Sueldos", "Anticipos").
    SetAbreVentana("FrmEfectivo.View", [](QWidget* p, const ArgsVentana& a) {
        FrmEfectivo::View(p, CantDeTexto(a.texto), a.titulo);
        return 2;
    });
}

}  // namespace qsr
