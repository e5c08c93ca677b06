// The open company's head office and branches (table Sucursales): the
// reading of the list, the checks of the property-tax and business-permit
// rolls, the checks of the whole list before a save, the test that a branch
// may be deleted, and the save of every change in one transaction.  The
// window only shows the grid, asks and tells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

struct FilaSucursal {
    int32_t id = 0;          // 0: not stored yet
    std::string nombre;
    int32_t codComuna = 0;
    std::string comuna;      // the commune's name (read only)
    int32_t tipo = 0;        // TiposSucursal: 1 head office, 2 branch, 0 none
    bool vigente = false;
    std::string rolAvaluo;   // "" when there is none
    std::string rolPatente;
    char estado = 0;         // 'I' new, 'U' changed, 'D' deleted, 0 untouched
};

// The company's branches by commune name, then name.  A stored blank roll
// reads as "" (so that a later change does not trip over it).  With
// cargadas, the rows as stored are kept first, for the save's check.
std::vector<FilaSucursal> LeeSucursales(int32_t idEmpresa, FilasCargadas* cargadas = nullptr);

// A property-tax roll "NNNNN-NNN": "" when valid (an empty roll is valid),
// rewritten in its normal form (123-4 gives 00123-004); else the warning.
std::string ChequeaRolAvaluo(std::string& texto);
// A business-permit roll of letters, digits and dashes, not starting or
// ending with a dash, turned to upper case: "" when valid, else the warning.
std::string ChequeaRolPatente(std::string& texto);

// The column a refused check points at.
enum class CampoSucursal : uint8_t { Ninguno, Nombre, Tipo, RolAvaluo, RolPatente };

struct ChequeoSucursales {
    bool ok = true;
    // Everything to tell, in order: repeated rolls (they only inform), and
    // last, when ok is false, why the save is refused.
    std::vector<Aviso> avisos;
    int32_t fila = -1;  // index into the rows of the refused one; -1 for the whole list
    CampoSucursal campo = CampoSucursal::Ninguno;
};

// The checks of "Aceptar" over every row (deleted ones too, as they still
// stand in the list): exactly one head office; new and changed rows with a
// name and a kind, valid rolls and a name no other row has.
ChequeoSucursales ChequeaSucursales(const std::vector<FilaSucursal>& filas);

// May the user change the company's branches (the basic-data privilege).
bool PuedeEditarSucursales(const PayrollContext& ctx);

// The month (yyyymm) of a stored salary card that names the branch; 0 when
// none does, and the branch may be deleted.
int32_t MesConSueldos(int32_t idEmpresa, int32_t idSucursal);

// Writes the marked rows in one transaction: every change or none.  False
// when the user may not change branches or a statement failed; nothing is
// then written, no box of the database's was shown, and causa (when given)
// has why in the clerk's words (CausaFallaGrabacion).  With cargadas (as
// LeeSucursales kept them), a changed or deleted row another user changed
// or deleted since, or a name another user gave a branch since, throws
// FilaCambiada and nothing is written.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the save may have been stored.
bool GrabaSucursales(const PayrollContext& ctx, const DbRef& db, int32_t idEmpresa,
                     const std::vector<FilaSucursal>& filas, FilasCargadas* cargadas = nullptr,
                     std::string* causa = nullptr);

}  // namespace qsr
