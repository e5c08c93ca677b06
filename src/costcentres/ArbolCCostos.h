// The operations of the cost-centre tree window, its editor, the maximum
// level and the list, without a window: reading one level, searching,
// creating, changing, deleting a branch and exchanging two siblings.  Every
// change runs in one transaction and is limited to the open company.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "costcentres/ModCCostosAdv.h"

namespace qsr {

struct PayrollContext;

struct NodoCCosto {
    int32_t id = 0;
    std::string codigo;  // plain, as stored
    std::string nombre;
    std::string descripcion;
    int16_t nivel = 0;
    int32_t idPadre = 0;
    int32_t estado = 0;
};

// The children of a node (level of the parent, its id; the root is 0, 0),
// in code order.
std::vector<NodoCCosto> HijosCCosto(const PayrollContext& ctx, int16_t nivelPadre, int32_t idPadre);
// A centre by id; false when there is no such row.
bool LeeCCosto(int32_t id, NodoCCosto& nodo);
// The text a node shows: "[NOMBRE] Descripcion" for a last-level centre with
// a short name when the option is on, else the description.
std::string TextoNodoCCosto(const std::string& descripcion, const std::string& nombre, int16_t nivel,
                            bool verNombreCorto);

// Search kinds of the tree window (the item data of its list).
enum class BusquedaCCosto : int16_t { Codigo = 0, Nombre = 1, Descripcion = 2 };
// The stored codes that match, in code order.
std::vector<std::string> BuscaCCostos(const PayrollContext& ctx, BusquedaCCosto tipo, const std::string& texto);

// Whether a centre has share rows in any month.
bool TieneEmpleadosCCosto(int32_t idCCostoAdv);

// The editor's checks before a save: "" or the message.
std::string ValidaCCosto(const PayrollContext& ctx, const RegCCostoAdv& reg);

// Outcome of a change.
struct ResultadoCCosto {
    bool ok = false;
    std::string mensaje;           // why nothing was saved (or deleted)
    // The commit's answer never came: the change may be stored or not, and
    // mensaje holds only the words that say so (ConfirmacionIncierta.h).
    bool incierta = false;
    std::string codigoPropuesto;   // a code taken by another user: the next free one
    int32_t filas = 0;             // rows deleted or changed
};
// Saves the editor's record: nuevo creates the centre under reg.idPadre at
// reg.Nivel with the shown code reg.Codigo (refused, with a new proposal,
// when another user took it meanwhile); otherwise changes the description
// and short name of reg.IdCCostoAdv.  On success reg.IdCCostoAdv holds the
// centre's id.
ResultadoCCosto GrabaCCosto(const PayrollContext& ctx, RegCCostoAdv& reg, bool nuevo);

// The refusal of a delete before the question ("" when it may go on), and
// the number of centres directly under it.
struct ChequeoBorrado {
    std::string rechazo;
    int32_t hijos = 0;
};
ChequeoBorrado ChequeaBorradoCCosto(const PayrollContext& ctx, int32_t id, int16_t nivel);
// Deletes a centre and every centre under it.  A centre that no longer
// exists deletes nothing and says so.
ResultadoCCosto BorraRamaCCosto(const PayrollContext& ctx, int32_t id);

// Exchanges the codes of two sibling subtrees (plain or shown codes of the
// two centres, their level): the centre S takes O's place and O takes S's.
ResultadoCCosto MueveCCosto(const PayrollContext& ctx, const std::string& codigoS, const std::string& codigoO,
                            int16_t nivel);

// The maximum-level window's checks: "" or the refusal; hayParticipaciones
// and nivelUsado describe what a change would meet.
struct ChequeoNivMax {
    std::string rechazo;
    int32_t nivelUsado = 0;
    bool hayParticipaciones = false;
};
ChequeoNivMax ChequeaNivMax(const PayrollContext& ctx, int32_t n);
// Saves the level (and deletes every share row of the company first when
// asked) in one transaction, with every centre's code brought to the length
// of the new layout; the module level and mask change only after it is
// stored (after a commit whose answer never came they are read again from
// the company's row, as the next opening would read them).
ResultadoCCosto GrabaNivMax(const PayrollContext& ctx, int16_t n, bool borraParticipaciones);

// One row of the list window.
struct FilaLstCCosto {
    int32_t id = 0;
    std::string codigo;  // plain
    std::string nombre;
    std::string descripcion;
    int16_t nivel = 0;
};
std::vector<FilaLstCCosto> ListaCCostos(const PayrollContext& ctx, int16_t nivel);

}  // namespace qsr
