// Value helpers of the contribution files: the text forms of names and
// rates, the days a worker's movements and leave take from the month, the
// next free line of a worker's record, whether a line carries amounts, and
// the key that orders a worker's lines in the file.  They read the open
// company of the context; a query that fails raises QsrError to the
// generator, which leaves that worker out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filings/PreviredRecord.h"

namespace qsr {

struct PayrollContext;

// A name or other text field: trimmed, cut to its first n characters (not
// bytes), one blank when nothing is left.
std::string PrevTexto(std::string_view texto, int n);

// A rate: the value formatted with the pattern, always with "," as decimal
// mark ("00.00": 4.5 gives 04,50).
std::string PrevNumero(double valor, const std::string& patron);

// A field read back as a number: its leading numeric part, a blank being 0.
double PrevValor(const std::string& campo);

// A code in two digits with leading zeros, from the leading number of its
// text ("6" and "06" give 06; empty or not numeric, 00).
std::string PrevCodigo2(const std::string& codigo);

// A number written as text the way the file writes read values: no
// thousands separator, a fraction with a decimal comma, a leading minus.
std::string PrevTxt(double valor);

// The institutions a worker's line names by their Previred code.
enum class InstitucionPrevired {
    Afp,             // his pension fund
    Isapre,          // his health insurer (not Fonasa)
    AfpRecaudadora,  // the AFP that collects his unemployment insurance when he has none
};

// Which workers an institution file leaves out: the observation that
// excludes the worker when codigo, the Previred code of the institution his
// line names (nombre, as the clerk knows it), is not a number above 0; ""
// when the code is there.  Each generator decides whether the line names
// the institution at all; every file that names one (the contribution file,
// its re-liquidation file, the bank and Caja files) asks here.
std::string FaltaCodigoPrevired(InstitucionPrevired institucion, const std::string& codigo,
                                const std::string& nombre);

// One personnel movement of a worker-month (MovPersonal).
struct MovimientoMes {
    int32_t tipoMov = 0;
    int32_t desde = 0;  // day numbers; 0 = not set
    int32_t hasta = 0;
};

// The worker's movements of the month in order of Desde (then their id).
std::vector<MovimientoMes> LeeMovimientosMes(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes);

// Days of the month the movements take (at most 30): the days before an
// indefinite hire (1), after a termination (2), outside a fixed-term
// contract (7), and the length of leave, permits, accidents and absences
// (3, 4, 6, 11).  The month counts 30 days, February the days the caller
// passes.  Overlaps are not merged.
int32_t PrevDiasMovFilas(const std::vector<MovimientoMes>& movs, int32_t anoMes, int32_t largoFebrero);
int32_t PrevDiasMov(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, int32_t largoFebrero);

// The first line from desde up to 15 whose type is not "02"; 0 when there
// is none (the caller must not take 0 for a free line).
int PrevBuscaLinea(const PrevRecord& rec, int desde);

// Leave days (partial leave counts half) of the worker's leave starting
// from day diaIni to day diaFin of the month, rounded halves to even.
int32_t PrevDiasLicencia(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, int32_t diaIni, int32_t diaFin);

// Whether the line carries an amount (fields 28, 29, 98, 71, 101, 102, 65,
// 70, 80, 81, 90 or 39 above 0); marks such a line "P".
bool PrevLineaConMontos(PrevLinea& linea);

// The key that orders a worker's lines: a date part ("00000000" for a line
// in use without a movement date that has days or amounts, the movement's
// from-date as yyyymmdd, "30001212" for any other), "0" for the preferred
// line (the Law 21.227 line; every line when there is none) or "1", and
// "_" with the line in two digits.  May mark the line "P".
std::string PrevClaveLinea(PrevRecord& rec, int linea, int preferida);

}  // namespace qsr
