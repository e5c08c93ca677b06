// The rows of the electronic payroll book (LRE): one row per employee,
// built from the employee's stored payslip (the record the stored-payslip
// loader rebuilds), the run's company-month codes and a few keyed lookups,
// pass after pass in a fixed order:
//   identification, contract, institution and day columns (codes 11xx),
//   the month's bonus lines over the earnings columns,
//   the month's deduction lines over the deduction columns,
//   the union column, the voluntary-savings flags,
//   the payslip's earnings (21xx to 24xx), its deductions with the split of
//   the income tax (3xxx), the employer's contributions (4xxx) and the
//   totals (5xxx).
// A later pass may set a cell an earlier one filled; added amounts build up
// across passes.  Each pass is a function of its inputs, so that a row can
// be worked out without a database or a window; LreConsultas.h reads the
// inputs and CalcLreRows.h runs the passes for a month.
//
// Cells hold the final text of their field: whole numbers as plain digits
// (a leading "-" when negative), other numbers with "." as decimal point
// except the days worked, the days of leave and the agreed indemnity rate
// (1115, 1116, 1132), which the directorate takes with a decimal comma;
// dates as dd/mm/yyyy, RUTs as number, "-" and check digit.  A cell no pass
// writes stays empty and so does its field.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "filings/lre/LreColumnas.h"

namespace qsr {

struct RegLiquidacion;

// The text of an amount: whole values as plain digits, others with up to 15
// significant digits and "." as decimal point.
std::string TxtLre(double v);
// The same for a single-precision amount (up to 7 significant digits).
std::string TxtLreSgl(float v);

// One row of the book while it is built.
class FilaLre {
public:
    const std::string& Celda(int32_t c) const { return celdas_[static_cast<size_t>(c)]; }
    void Set(int32_t c, std::string texto) { celdas_[static_cast<size_t>(c)] = std::move(texto); }
    void SetNum(int32_t c, double v) { Set(c, TxtLre(v)); }
    void SetSgl(int32_t c, float v) { Set(c, TxtLreSgl(v)); }
    // The cell read as a number: its leading numeric part with "." as
    // decimal point; an empty cell is 0.
    double Num(int32_t c) const;
    // The cell becomes the text of its number plus v.
    void Add(int32_t c, double v) { SetNum(c, Num(c) + v); }
    void Clear() { celdas_.fill(std::string()); }
    const std::array<std::string, kLreNumCols>& Celdas() const { return celdas_; }

private:
    std::array<std::string, kLreNumCols> celdas_;
};

// What the run knows of the company and the month.
struct MesLre {
    int32_t anoMes = 0;
    int32_t codRegion = 0;   // the company's region
    int32_t codComuna = 0;   // directorate code of the company's comuna; 0 when unknown
    int32_t codCCAF = 0;     // directorate code of the month's CCAF; 0 without one
    int32_t codMutual = 0;   // directorate code of the month's mutual; 0 without one
    // The month's Caja or mutual named without a directorate code, as the
    // missing-code list shows them ("Caja de Compensación Los Andes").
    std::vector<std::string> sinCodigo;
    // Income tax of a taxable amount in the month's brackets; -1 when the
    // month has no bracket for it (BuscaTramoImpto).
    std::function<int32_t(double base, int32_t anoMes)> buscaTramo;
};

// The employee's line of the month's selection.
struct EmpleadoLre {
    int32_t idEmpl = 0;
    std::string rut;          // as stored, for the messages
    bool patronal = false;
    int32_t idSucursal = 0;   // branch of the salary row; 0 none
    int32_t bono = 0;         // the salary row's bonus
    int32_t codBonoLRE = 0;   // its item code; 0 unclassified
    bool rolPrivado = false;
    int32_t idCCosto = 0;     // cost centre of the month result
};

// An institution of the employee's month as its lookup found it.
struct InstitucionLre {
    bool hay = false;         // the lookup found a row
    int32_t id = 0;
    int32_t codDT = 0;        // 0 when the table holds none
    std::string nombre;
};

// The first termination cause of the month's termination movement.  The
// indemnities are empty texts when the cause row leaves them NULL.
struct CausaLre {
    bool hay = false;
    int32_t codArtic = 0;
    std::string indFeriado, indAnos, indAviso;
};

// One group of the month's bonus or deduction lines: item code (0 or below
// unclassified), class (deductions carry none) and amount.
struct LineaLre {
    int32_t codigo = 0;
    int32_t clase = 0;
    double monto = 0;
};

// The employee's lookups.
struct ConsultasLre {
    bool haySucursal = false;
    int32_t sucRegion = 0;
    int32_t sucComuna = 0;
    CausaLre causa;
    InstitucionLre afp;        // looked up only in the AFP system with an AFP
    InstitucionLre exCaja;     // only in the former scheme with a fund
    InstitucionLre isapre;     // only with a health insurer
    double diasLicencia = 0;   // sum of the month's medical-leave days
    double diasVacaciones = 0; // sum of the month's vacation working days
    bool haySindicato = false; // the open company has the worker's union
    int32_t rutSindicato = 0;
    std::vector<LineaLre> bonos;       // Bonos, by code and class
    std::vector<LineaLre> bonosAdm;    // BonosAdm through their bonus types
    std::vector<LineaLre> descuentos;  // Descuentos, by code
};

// Messages a run shows a limited number of times.
struct AvisosLre {
    int32_t instituciones = 0;  // working day, institutions, bracket, union: 6
    int32_t bonos = 0;          // unclassified bonus groups: 3
    int32_t descuentos = 0;     // unclassified deduction groups: 3
    bool rolPrivado = false;    // the private-roll notice was shown
    bool centrosCosto = false;  // the notice of cost centres not allowed was shown
    // Every institution of the run without a directorate code, once each
    // and in the order met: the book cannot be exported while one is left.
    std::vector<std::string> sinCodigo;
    void FaltaCodigo(const std::string& institucion);
};
inline constexpr int32_t kLreMaxAvisosInstitucion = 6;
inline constexpr int32_t kLreMaxAvisosSinCodigo = 3;

// ---- The passes, in the order a row is built ----
// Columns 0 to 20 and 31 to 35; for a contract ending in the month, also
// columns 2 and 3 and the indemnities of the cause in columns 82 to 84.
void PasoIdentificacion(FilaLre& fila, const RegLiquidacion& liq, const MesLre& mes, const EmpleadoLre& empl,
                        const ConsultasLre& cons, AvisosLre& avisos);
// The bonus lines, the bonus-type lines and the salary row's bonus over the
// earnings columns.
void DistribuyeBonos(FilaLre& fila, const CodigosLre& codigos, const EmpleadoLre& empl, const ConsultasLre& cons,
                     AvisosLre& avisos);
// The deduction lines over the deduction columns; returns the amount they
// placed in some column.
double DistribuyeDescuentos(FilaLre& fila, const CodigosLre& codigos, const ConsultasLre& cons, AvisosLre& avisos);
// Columns 21 to 30: the RUT of the worker's union in its number's column.
void PasoSindicato(FilaLre& fila, const RegLiquidacion& liq, const ConsultasLre& cons, AvisosLre& avisos);
// Columns 36 to 39, after the month's savings were loaded.
void PasoAhorroVoluntario(FilaLre& fila, const RegLiquidacion& liq);
// The payslip's earnings over columns 40 to 79.
void PasoHaberes(FilaLre& fila, const RegLiquidacion& liq);
// The payslip's deductions over columns 89 to 125 and the split of the
// income tax; declarados is what DistribuyeDescuentos placed.
void PasoDescuentos(FilaLre& fila, const RegLiquidacion& liq, const MesLre& mes, double declarados);
// Columns 126 to 131.
void PasoAportesEmpleador(FilaLre& fila, const RegLiquidacion& liq);
// Columns 132 to 146.
void PasoTotales(FilaLre& fila, const RegLiquidacion& liq);

// Every pass in order on an empty row.
void CalcFilaLre(FilaLre& fila, const RegLiquidacion& liq, const MesLre& mes, const EmpleadoLre& empl,
                 const ConsultasLre& cons, const CodigosLre& codigos, AvisosLre& avisos);

}  // namespace qsr
