// What the payslip builders share between their files: the state of one
// build and the small text helpers of its rows.  Only this folder includes
// it.
#pragma once

#include <cstdint>
#include <string>

#include "payslips/LiqGrid.h"

namespace qsr::liqgrid {

// Indentation of detail lines, section totals and the health-insurer row.
inline const std::string kSp12(12, ' ');
inline const std::string kSp8(8, ' ');
inline const std::string kSp4(4, ' ');

// A number joined into a label: its shortest text with the decimal comma
// (1,5; 30; 0,25), as the clerk typed it.  Sgl reads the value as single
// precision, as the day counts and hours are stored.
std::string Num(double value);
std::string Sgl(double value);

// One build of the month's payslip.
struct Armado {
    const PayrollContext& ctx;
    const RegLiquidacion& liq;
    bool incluirReliq = true;
    LiqGridRows filas;
    int32_t fila = 1;
    bool cero = false;    // CEROLIQ: zero amounts left off
    std::string cargas;   // the dependants text of the family-allowance line

    Armado(const PayrollContext& c, const RegLiquidacion& l, bool reliq);
    void Add(const std::string& label, const std::string& value, const std::string& fmt, bool skipZero) {
        AddLiqRow(filas, label, value, fila, fmt, "", skipZero);
    }
    void Blanco() { Add("", "", "", false); }
};

// The sections of the month's payslip, in order.
// The employee's lines at the top: name and RUT, position, cost centre,
// hire date, the contract's days and hours (conContrato and the company's
// option) and the termination date.
void Identificacion(Armado& a, bool conContrato);
void Encabezado(Armado& a);
void Haberes(Armado& a);
void DescuentosVarios(Armado& a);
void DescuentosLegales(Armado& a);
void Totales(Armado& a);
void Notas(Armado& a);

// The re-liquidation differences booked to the month, as one deduction.
int64_t TotalRelDescuentos(const RegLiquidacion& liq);
// "Depositado en ..." of the employee's bank account; "" without an account.
std::string LineaBanco(const PayrollContext& ctx, const RegLiquidacion& liq);

}  // namespace qsr::liqgrid
