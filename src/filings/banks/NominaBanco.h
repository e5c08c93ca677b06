// The bank payroll list: for one month of the open company, the employees
// to be paid with the amount each gets (the net pay of the month's stored
// results, or the total of the month's salary advances), and in bank mode
// each one's bank, account and e-mail.  The rows hold values; the window
// shows them formatted (or not, "Sin formato") and the bank files read the
// values themselves, so the display option never changes a file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;

inline constexpr int16_t kNominaSueldos = 1;    // net pay of the month's results
inline constexpr int16_t kNominaAnticipos = 2;  // the month's advances

struct FiltroNomina {
    int32_t anoMes = 0;
    int16_t tipo = kNominaSueldos;
    int32_t idCCosto = -1;  // -1 all, -2 without cost centre, else one
    int32_t idBanco = -1;   // -1 every bank, else one
    bool banco = false;     // bank mode: only employees with a bank
};

struct FilaNomina {
    int32_t idEmpl = 0;
    std::string nombre;     // surnames, comma, given names, (code); title case
    int32_t rut = 0;        // RUT number without check digit
    int64_t monto = 0;      // whole pesos, above 0
    std::string eBanco;     // the old free-text bank of the employee record
    // Bank data, filled in bank mode only for a bank whose code is above 0.
    bool conBanco = false;
    std::string banco;      // title case
    int32_t codSBIF = 0;
    int16_t tipoCta = -1;   // 0 none, 1 current, 2 sight; -1 unknown type
    std::string nroCta;     // as stored
    std::string email;      // bank mode, as stored

    // The account number the list shows ("" without a bank code).
    const std::string& Cuenta() const;
    // Rows a bank file can pay: an employee with an account number.
    bool Pagable() const;
};

struct Nomina {
    std::vector<FilaNomina> filas;
    int64_t total = 0;  // 64 bits: a large company's month overflows 32
};

// The list, in name then RUT order.  Employees marked as outside the
// payroll book and amounts of 0 or less are left out; without the
// private-roll right the private roll is too.  A query that cannot be read
// raises QsrError (its message already shown).
Nomina LoadNomina(const PayrollContext& ctx, const FiltroNomina& filtro);

// The account-type names of the list: 0 "", 1 "Cta. Corriente", 2 "Cta. Vista".
const std::string& NombreTipoCta(int16_t tipo);

// The grid's 11 cells of a row (index 0 the first data row): name, RUT,
// amount, bank, bank code, account type, account, e-mail, employee id,
// account type code, print format code ("L" on every row in plain mode, on
// rows 5, 10, 15 ... in bank mode).
inline constexpr int kNominaCols = 11;
std::array<std::string, kNominaCols> CeldasNomina(const FilaNomina& f, bool banco, bool sinFormato, int32_t indice);

}  // namespace qsr
