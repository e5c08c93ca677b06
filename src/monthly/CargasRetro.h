// The month's retroactive family-allowance payments without a window: one
// row per employee and month with a description, the number of loads and
// the amount; the load of the grid, the amount proposed from the
// employee's bracket, and the statements that write a row.
#pragma once

#include <cstdint>
#include <string>

#include "monthly/EntradaMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

// IdCargaRetroactiva, idEmpl, AnoMes, Descrip, NumCargas, Monto, Rut and
// Nombre of the month's rows, by employee and key.
std::string SqlCargasRetro(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);

// The amount proposed for a number of loads: the bracket of the employee's
// salary card of the month times the bracket's amount per load (0 for a
// bracket of 0 or without the month's amounts).
struct PropuestaCargas {
    int32_t tramo = 0;
    double monto = 0;
};
PropuestaCargas MontoCargasRetro(int32_t idEmpl, int32_t anoMes, double nCargas);

struct FilaCargasRetro {
    int32_t idEmpl = 0;
    std::string Descrip;
    double NumCargas = 0;
    double Monto = 0;
};
SentenciaGrilla InsertaCargasRetro(int32_t idEmpresa, int32_t anoMes, const FilaCargasRetro& c);
SentenciaGrilla ActualizaCargasRetro(int32_t idEmpresa, int32_t id, const FilaCargasRetro& c);

}  // namespace qsr
