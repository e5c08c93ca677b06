// The monthly shares of each employee in last-level cost centres, without a
// window: loading a month (or the previous one for a copy), finding a centre
// by its short name, the check that each employee's shares add up to 100,
// and the save as one plan of bound statements written in one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

inline constexpr int kMaxParesCCosto = 10;

// One (centre, percentage) pair of an employee-month.
struct ParCCosto {
    int32_t idCCosto = 0;          // 0: the pair was cleared
    std::string descripcion;
    double porcentaje = 0;
    bool conPorcentaje = false;    // the percentage cell holds a value
    int32_t idEmplCCosto = 0;      // the stored row, 0 when not stored
    char estado = 0;               // 0 unchanged, 'I' new, 'U' changed, 'D' deleted
};

// One employee of the month.
struct FilaPartCCosto {
    int32_t idEmpl = 0;
    std::string nombre;
    char estado = 0;  // 0 unchanged, 'U' changed, 'D' deleted
    std::vector<ParCCosto> pares;
    double Total() const;
};

struct FiltroPartCCosto {
    std::string nombre;  // words of the name, "" all
    std::string cargo;   // words of the position, "" all
};

// The month's shares, one row per employee in name order.  With copia the
// month before anoMes is read, only active employees, and every pair comes
// as new ('I', no stored key) of a changed row.
std::vector<FilaPartCCosto> CargaParticipaciones(const PayrollContext& ctx, int32_t anoMes, bool copia,
                                                 const FiltroPartCCosto& filtro = {});

// The last-level centre of the open company with that short name (any
// case); false when there is none.
bool BuscaCCostoPorNombre(const PayrollContext& ctx, const std::string& nombre, int32_t& id,
                          std::string& descripcion);

// Share rows of active employees in the month before anoMes.
int32_t CuentaMesAnterior(const PayrollContext& ctx, int32_t anoMes);

// The first changed row whose total, rounded to two decimals, is not 100:
// its index in filas and the message; -1 and "" when all may be saved.
int32_t ValidaParticipaciones(const std::vector<FilaPartCCosto>& filas, std::string& mensaje);

// The save of the month shown: the queued deletion of a copy first, then
// each changed row's pairs (a cleared stored pair is deleted, whatever
// employee the row now holds), each deleted row's pairs of the month, and
// the number of pairs shown.  Run it with GrabaPlan.  cargadas: the month's
// stored pairs as the window's search read them (TomaParticipaciones); the
// save is refused when another user changed or deleted since any stored
// pair of a row it writes (a row's pairs add up to 100 together) or of an
// employee whose pairs it deletes.
PlanGrabacion PlanParticipaciones(const PayrollContext& ctx, int32_t anoMes, const std::vector<FilaPartCCosto>& filas,
                                  const ColaReemplazo& cola, int16_t nCCostosPorEmpl,
                                  FilasCargadas* cargadas = nullptr);

// The month's stored pairs as they are now, for PlanParticipaciones' check:
// read before the search's own query.
FilasCargadas TomaParticipaciones(const PayrollContext& ctx, int32_t anoMes);

}  // namespace qsr
