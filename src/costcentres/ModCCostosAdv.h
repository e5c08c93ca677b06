// The advanced cost-centre module state and code rules.  Every company keeps
// a tree of up to five levels; a centre's code holds two digits per level
// (stored plain, "0103000000", shown masked, "01-03-00-00-00"), its first
// 2 x Nivel digits being its path from level 1 and the rest zeros.  With a
// maximum level of 1 a code still has four digits (0100, shown 01-00).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

struct PayrollContext;

// The open company's layout (one set per process).
struct EstadoCCostosAdv {
    int16_t NivMaxCCAdv = 5;
    std::array<int16_t, 6> PosNivCCAdv{};  // by level 1..5 (index 0 unused)
    std::array<int16_t, 6> LenNivCCAdv{};
    std::string MascaraCCAdv;
    int16_t NCCostosPorEmpl = 10;
    std::array<std::string, 3> CamposBusqCCAdv;
    std::array<std::string, 3> TitCamposBusqCCAdv;
};
EstadoCCostosAdv& CCAdv();

// A centre as the tree hands it to the editor and back.
struct RegCCostoAdv {
    int32_t IdCCostoAdv = 0;
    std::string Descripcion;
    std::string Codigo;
    std::string Nombre;
    int16_t Nivel = 0;
    int32_t idPadre = 0;
};

// Start-up defaults: five levels, their layout, the mask, the search fields.
void IniCCostosAdv();
// The open company's maximum level (NULL or 0: 5) and shares shown per
// employee (below 2: 10), read from Empresas.
void LoadCfgCCostosAdv(const PayrollContext& ctx);
// The mask of the current maximum level ("00-00" for 1 and 2).
void GenMascaraCCostosAdv();
// Digits of a full code at the current maximum level (4 for level 1).
int32_t LargoCodCCosto();
int32_t LargoCodCCosto(int16_t nivMax);

// The masked code proposed for a new centre under the parent the record
// describes (Codigo: the parent's plain code, "*" for the root; Nivel: the
// new level; idPadre), or "" after a warning when the parent's codes are
// spent (90 under the root, 98 under a centre).
std::string NextCodCCostoAdv(const PayrollContext& ctx, const RegCCostoAdv& reg);
// A shown code or node key as stored: without "-", trimmed.
std::string UnmaskCodCCosto(const std::string& codigo);
// A plain code in its shown form, two digits per group.
std::string MaskCodCCosto(const std::string& codigo);
// The stored code of a centre, "" when there is no such row.
std::string GetCodCCostoAdv(int32_t idCCostoAdv);

// A condition on CCostosAdv.Codigo selecting a centre and everything under
// it, from its shown code, with the prefix bound.  An empty code (a centre
// that no longer exists) gives an empty prefix: the caller must not use it.
struct CondicionSql {
    std::string sql;
    DbParams params;
    std::string prefijo;
};
CondicionSql SqlSubArbolCCosto(const std::string& codigoMascara);

// "Zona Norte / Ventas": descriptions from level 1 down to the centre, in
// title case; "" for 0 or an unknown id.  A parent chain that loops stops
// at the first centre met again.
std::string PathDescCCostoAdv(int32_t idCCostoAdv);

// Key filter of code boxes: digits, "-" and the edit keys pass; any other
// key beeps and is cancelled (0).
void KeyPressCodCCosto(int16_t& key);

}  // namespace qsr
