// The month's medical leaves without a window: the load of the leave grid,
// the leave's period as the contribution file's movement (type 3, within
// one month), and the save steps, each one with its movement in the same
// transaction: a new leave registers its movement and keeps its id, a
// changed leave rewrites it, a deleted leave takes its movement along.
#pragma once

#include <cstdint>
#include <string>

#include "monthly/EntradaMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

// idLicencia, idEmpl, Rut, AnoMes, DiaInicio, nDias, IdMovPersonal,
// NumLicencia, AccidenteTrabajo, Parcial and Nombre of the month's leaves,
// by employee, start day and key.
std::string SqlLicencias(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);

struct FilaLicencia {
    int32_t idEmpl = 0;
    int32_t anoMes = 0;
    int32_t diaInicio = 0;
    double nDias = 0;
    bool parcial = false;
    bool accidente = false;
    std::string numLicencia;
    int32_t idMov = 0;     // the movement that registers it (0 none)
    int32_t fila = 0;      // grid row, for the messages
    std::string nombre;    // the employee as the grid shows it
};

// The movement's period: the start day of the month through the start plus
// the whole days minus one.
void PeriodoLicencia(const FilaLicencia& l, int32_t& desde, int32_t& hasta);

// A new leave: its movement registered (a leave that cannot be, one that
// crosses into the next month, fails the save with "No se pudo registrar
// el movimiento de personal de la licencia de ..."), then the row with the
// movement's id.
SentenciaGrilla InsertaLicencia(int32_t idEmpresa, const FilaLicencia& l);
// A changed leave: its movement rewritten (a period across two months fails
// with "Fila n: Los datos del registro deben estar dentro de un mes.", any
// other refusal with "Datos inválidos en línea n."), then the row.
SentenciaGrilla ActualizaLicencia(int32_t idEmpresa, int32_t idLicencia, const FilaLicencia& l);

}  // namespace qsr
