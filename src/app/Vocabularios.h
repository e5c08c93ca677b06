// The fixed vocabularies that windows, reports and the outside files use for
// their lists and codes: how an amount is expressed, kinds of days off, Caja
// deductions, family-allowance brackets, cash denominations, pay periods,
// contracts, personnel-movement codes, working-day codes of the electronic
// payroll book, and the rest.  Each is indexed by the code the tables and
// files store; an index that is not a code holds the empty text or 0.
//
// The electronic payroll book's item tables (LreHaberes, LreDescuentos) live
// with the payroll engine (payroll/Indicadores.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qsr {

// 1 "Porcentaje", 2 " $ ", 3 "U.F.", 4 "% SB".
extern const std::array<std::string_view, 5> TiposValor;
// Days not worked: 1, 4, 5, 6.
extern const std::array<std::string_view, 7> TiposPermiso;
// Caja de Compensación deduction kinds 0 to 4.
extern const std::array<std::string_view, 5> TiposCredCaja;
// Family-allowance brackets 1 to 4 and their letters.
extern const std::array<std::string_view, 5> NombresTramoAF;
extern const std::array<std::string_view, 5> LetrasTramoAF;
// Cash notes and coins, largest first.
extern const std::array<int16_t, 11> Denominaciones;
extern const std::array<std::string_view, 3> PeriodosPago;
extern const std::array<std::string_view, 3> PeriodosPagoPl;
extern const std::array<std::string_view, 3> TiposContrato;
extern const std::array<std::string_view, 3> Sexos;
extern const std::array<std::string_view, 3> TiposApv;
extern const std::array<std::string_view, 3> RebajaApv;
extern const std::array<std::string_view, 2> RegimenPrev;
extern const std::array<std::string_view, 8> TiposDocRtf;
extern const std::array<std::string_view, 3> TiposCuenta;
extern const std::array<std::string_view, 3> TiposSucursal;
extern const std::array<std::string_view, 3> OpcProporcional;
extern const std::array<std::string_view, 4> TiposDiscapacidad;

// Extra bonuses of a month; a flag of 1 marks the names the salary grid
// accepts as the month's bonus text.
struct BonoMes {
    std::string_view nombre;
    uint8_t flag = 0;
};
extern const std::array<BonoMes, 5> BonosMes;

// Personnel-movement codes of the contribution files.
struct TipoMovPersonal {
    std::string_view nombre;
    std::string_view nombreCorto;
    bool fechaFinRequerida = false;     // the movement needs an end date
    bool fechaInicioOpcional = false;   // the movement needs no start date
};
extern const std::array<TipoMovPersonal, 16> TiposMovPersonal;

// Working-day arrangements with their electronic payroll book codes.
struct TipoJornada {
    int32_t codigo = 0;
    std::string_view nombre;
};
extern const std::array<TipoJornada, 19> TiposJornada;

// Civil status of an employee (Empleados.EstCivil); entry 0 is empty.
extern const std::array<std::string_view, 6> EstadosCiviles;

}  // namespace qsr
