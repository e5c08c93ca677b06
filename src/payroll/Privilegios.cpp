// Privilege tests and the closed-month guard.
#include "payroll/Privilegios.h"

#include <string>

#include "app/AppState.h"
#include "common/Msg.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

const std::array<PrivilegioDef, kNumPrivilegios>& PrivilegiosDef() {
    // Built once on first call, one entry per named privilege in bit order.
    static const std::array<PrivilegioDef, kNumPrivilegios> kDefs = {{
        {PrivUsuarios, "PrivUsuarios", "Configurar usuarios y administrar el sistema"},
        {PrivEmpresas, "PrivEmpresas", "Definir y configurar empresas"},
        {PrivEmpleados, "PrivEmpleados", "Crear empleados y modificar sus datos personales"},
        {PrivVerRemu, "PrivVerRemu", "Ver información remuneraciones"},
        {PrivIngRemu, "PrivIngRemu", "Ingresar y modificar información remuneraciones"},
        {PrivEmitirLiq, "PrivEmitirLiq", "Emitir liquidaciones de sueldo"},
        {PrivReportes, "PrivReportes", "Ver reportes y planillas"},
        {PrivPrevired, "PrivPrevired", "Exportar a Previred"},
        {PrivDatosBasicos, "PrivDatosBasicos", "Administrar datos básicos"},
        // The trailing blank is part of the caption.
        {PrivMesCerrado, "PrivMesCerrado", "Modificar datos de meses cerrados, % de AFP y Asig. Fam. "},
        {PrivCierreMes, "PrivCierreMes", "Cerrar mes"},
        {PrivCCostosAdv, "PrivCCostosAdv", "Configurar Centros de Costo Avanzados"},
        {PrivRolPrivado, "PrivRolPrivado", "Ver y Administrar Rol Privado"},
        {PrivRrHh, "PrivRrHh", "Administrar Info. Recursos Humanos"},
        {PrivCCostos, "PrivCCostos", "Administrar Centros de Costo"},
    }};
    return kDefs;
}

bool TienePriv(const PayrollContext& ctx, int32_t mask) {
    // Every bit must be held: mask 0x0220 against privileges 0x0020 gives 0x0020, not the mask, so
    // false; mask 0 always gives true.
    return (mask & ctx.usuario.Privilegios) == mask;
}

bool TienePrivilegio(int32_t privilegios, int32_t mask) {
    // Any shared bit suffices, so unlike TienePriv a mask of 0 always gives false.
    return (privilegios & mask) != 0;
}

bool ChkMesCerrado(const PayrollContext& ctx, int32_t anoMes, bool bSoloEmpresa) {
    // Each company file keeps its own month table: with none open there is
    // nothing to ask.
    if (EmprSeparadas && ctx.empresa.idEmpresa <= 0) return false;

    std::string sql;
    std::string texto;
    // One company: its own Cierre flag for the month. All companies: how many have the month
    // closed, so one closed company is enough.
    if (bSoloEmpresa) {
        sql = "SELECT Cierre as n FROM AnoMesEmpr  WHERE AnoMes=" + std::to_string(anoMes) +
              " AND idEmpresa=" + std::to_string(ctx.empresa.idEmpresa);
        texto = "Este mes ya está cerrado";
    } else {
        sql = "SELECT Count(Cierre) as n FROM AnoMesEmpr  WHERE AnoMes=" + std::to_string(anoMes) + " AND Cierre=1";
        texto = "Hay empresas que tienen este mes cerrado";
    }
    bool cerrado = false;
    {
        Consulta q(sql);
        // No row means the month was never closed, so it is treated as open; n above 0 covers both
        // the flag 1 and a count of one or more.
        cerrado = !q.Eof() && q.Dbl("n") > 0;
    }
    if (!cerrado) return false;
    // Without both bits the month stays locked with no prompt; holding only one of the two is not
    // enough.
    if (!TienePriv(ctx, PrivEmitirLiq | PrivMesCerrado)) return true;

    const bool r = Confirma("ATENCIÓN\r\n\r\n" + texto +
                                 ", no se deben modificar estos datos ya que puede afectar el libro de remuneraciones."
                                 "\r\nSi modifica estos datos DEBE volver a emitir las liquidaciones correspondientes "
                                 "para que se reflejen en los reportes.\n\n"
                                 "¿Desea de todas formas poder modificar estos datos?", true, TipoAviso::Advertencia);
    // The answer is inverted: Yes (edit anyway) gives false, No gives true and keeps the month
    // locked.
    return !r;
}

}  // namespace qsr
