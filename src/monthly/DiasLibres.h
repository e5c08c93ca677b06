// The month's days not worked without a window: the kinds (vacations,
// permits with and without pay, absences), the load of the grid, the
// working days of a period, and the save steps with the contribution
// file's movements in the same transaction: an unpaid permit (kind 4)
// registers a movement 4 and an absence (kind 6) a movement 11; a period
// whose kind changes between them has its movement rewritten, and one
// that no longer needs a movement (another kind, or no whole day) has it
// deleted.
#pragma once

#include <cstdint>
#include <string>

#include "monthly/EntradaMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

inline constexpr int32_t kTipoVacaciones = 1;

// The kind's name ("" for codes without one).
std::string NombreTipoDiasLibres(int32_t tipo);
// The movement a kind registers: 4 for kind 4, 11 for kind 6, else 0.
int16_t TipoMovDiasLibres(int32_t tipo);
// The whole days of a movement: the days rounded, a half to the even day.
int32_t DiasMovimiento(double nDias);

// idDia, idEmpl, AnoMes, DiaInicio, nDias, Nombre, Rut, Tipo, Ano,
// nHabiles, nHoras, IdMovPersonal, IdInicio and FIngreso of the month's
// periods, by employee, start day and key.
std::string SqlDiasLibres(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);

// The working days (Monday to Friday less holidays) from the start day of
// the month through the whole days of nDias, plus the fraction of nDias
// when conFraccion.
double HabilesPeriodo(int32_t anoMes, int32_t diaInicio, double nDias, bool conFraccion);

struct FilaDiasLibres {
    int32_t idEmpl = 0;
    int32_t anoMes = 0;
    int32_t diaInicio = 0;
    double nDias = 0;
    double nHabiles = 0;
    double nHoras = 0;
    int32_t tipo = 0;
    int32_t ano = 0;
    int32_t idMov = 0;  // the movement the stored period has (0 none)
    int32_t fila = 0;
    std::string nombre;
};
// The movement's period: the start date, and the start plus the whole days
// minus one (the start itself below one day).
void PeriodoDiasLibres(const FilaDiasLibres& d, int32_t& desde, int32_t& hasta);

// A new period with its movement when its kind has one and it has a day.
SentenciaGrilla InsertaDiasLibres(int32_t idEmpresa, const FilaDiasLibres& d);
// A changed period: its movement registered, rewritten or deleted as it now
// needs, and the row with the movement's id.
SentenciaGrilla ActualizaDiasLibres(int32_t idEmpresa, int32_t idDia, const FilaDiasLibres& d);

}  // namespace qsr
