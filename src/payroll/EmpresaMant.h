// Keeping a company's data consistent around the main window's company and
// month operations: the legal values of the month a month close opens, the
// re-keying of a company file taken over for another company id, the check
// of the salary table's key at each opening, the zip of a company export,
// the year's public holidays and the yearly certificate numbers.
//
// Values from outside services (UF, UTM, minimum incomes, AFP rates,
// holidays) are checked against plausible ranges before anything is stored;
// a value outside them counts as not obtained.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/EmpresaServicios.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

struct PayrollContext;

// Plausible ranges of the month's values fetched from outside.
inline constexpr double kMinValorUF = 1000;
inline constexpr double kMaxValorUF = 1000000;
inline constexpr double kMinValorUTM = 1000;
inline constexpr double kMaxValorUTM = 1000000;
inline constexpr double kMinIMM = 10000;
inline constexpr double kMaxIMM = 10000000;
// AFP contribution rate (10 % plus the commission) and SIS rate, fractions.
inline constexpr double kMinTasaAFP = 0.10;
inline constexpr double kMaxTasaAFP = 0.15;
inline constexpr double kMaxTasaSIS = 0.05;
// Funds read from Previred's rates page at most.
inline constexpr int kMaxAFPPrevired = 21;

// Whether a fetched value lies in its plausible range.
bool ValorUFValido(double uf);
bool ValorUTMValido(double utm);
bool RentasMinValidas(double imm, double imm18);
bool TasaAFPValida(double tasa, double tasaSIS);

// What the month a month close opens takes from outside, fetched before
// anything is written (no transaction waits on a web service).
struct ValoresMesSiguiente {
    int32_t anoMes = 0;
    double uf = -1, utm = -1, imm = -1, imm18 = -1;  // above 100 when known
    bool sinFila = false;    // the month has no UF row yet
    bool escribir = false;   // the UF row gets new values
    bool utmNueva = false;   // the UTM is new: the tax brackets follow it
    bool hayTasas = false;   // Previred's AFP rates were read
    std::vector<TasaAFPPrevired> tasas;
    int32_t fuenteTramos = -1;  // source of the family-allowance brackets; -1 none obtained
    TramosAF tramos{};
    // One line per value the month still lacks because it could not be
    // obtained ("No se pudo obtener el valor de la UF de May 2024.").
    std::vector<std::string> noObtenidos;
};

// Reads what the month holds and fetches what it lacks: the UF and the UTM
// from the parameter web service, the minimum incomes and the AFP rates
// from Previred, the family-allowance brackets from the web.  Writes
// nothing.  A service that is not installed, fails or answers a value out
// of its range counts as not obtained.
ValoresMesSiguiente ObtieneMesSiguiente(PayrollContext& ctx, int32_t anoMes);
// Writes the month's values in one transaction (a savepoint when the caller
// holds one): its UF row, its income-tax brackets when the UTM is new, the
// AFP rates copied from the month before (funds already present are kept)
// and refreshed from Previred, and its family-allowance brackets when they
// were obtained.  False, with nothing of it written, when a statement
// failed.
bool GrabaMesSiguiente(const ValoresMesSiguiente& v);
// Prepares the month a month close opens: ObtieneMesSiguiente, then
// GrabaMesSiguiente.  Returns the lines of what could not be obtained.
std::vector<std::string> PrepMesSiguiente(PayrollContext& ctx, int32_t anoMes);

// Moves every row of the open company file that carries company idViejo
// to idNuevo (local tables with a company column; ParamEmp only in its
// 'RUTEMP' row), all in one transaction, and reports how many tables were
// updated.  False, with nothing changed and a message, when a statement
// fails.
bool CambiaIdEmpresa(int32_t idViejo, int32_t idNuevo);

// Duplicate employee-months of the open company's Sueldos are written to
// the log (nothing is changed); without duplicates, a Sueldos table that
// has lost its primary key gets it back.  Returns the rows that share an
// employee-month (0 when none).
int32_t RepairSueldosPK(const PayrollContext& ctx);

// Name of the export archive of a database file: its name without the
// extension, "_", the day as yymmdd and ".zip".
std::string NombreZipExport(const std::string& archivo, double fecha);

// Zips a consistent copy of the common database and, with separate company
// files, of the company file named archivo (folder Empresas of the data
// folder) into zip; an empty zip means the temporary folder and
// NombreZipExport.  The copies are taken through the database engine (never
// the live files) and keep only the rows of company idEmpresa and the
// general rows: other companies' rows, the users' stored passwords and the
// mail accounts are left out (the built-in user of the copy then logs in as
// on a fresh installation, see ValidaLogin).  Returns the zip's path, or ""
// after the message when it failed.
std::string GenZip(const std::string& archivo, const std::string& zip, int32_t idEmpresa);

// Replaces the year's public holidays with those of the holiday service,
// once per run and year unless forced.  fechaMax gets the last date stored
// (-111 when none).  Returns the number the service gave (0 when not asked,
// negative on a service error, or when a date could not be stored: the
// year's holidays are then left as they were); dates outside the year are
// left out.  Forced, a failed statement is shown through the database's
// box, unless the caller holds a GuardadoQueAvisa to tell it itself.
int32_t UpdFestivos(int32_t ano, int32_t& fechaMax, bool forzar);
// Forgets the year already loaded (tests).
void ResetFestivosCargados();

// The employee's salary-certificate number of the year: the stored one, or
// with crear the next free number of the company-year (the counter moved
// with it, in one transaction).  -1 when there is none and none could be
// given (the next ten taken meanwhile by other clerks).  A store the
// database refuses for another cause throws QsrError without a box of its
// own: the caller tells it.  creado, when given, says whether the number
// was given now.
int32_t GenNumCert(const PayrollContext& ctx, int32_t idEmpl, int32_t ano, bool crear, bool* creado = nullptr);

// The numbers GenNumCert with crear gives the employees ids one after
// another, in the caller's transaction, for a whole year's list: the year's
// stored numbers read in one query, the new ones written in one batch and
// the counter moved once, to the last.  numeros[i] is ids[i]'s (an id
// repeated gets the same one; -1 as GenNumCert); nuevos the numbers given
// now, in order.  When the writing is refused (a number taken meanwhile by
// another clerk) nothing of it stays and the ids left are numbered one by
// one by GenNumCert, with what it tells and throws.
struct NumerosCertificado {
    std::vector<int32_t> numeros;
    std::vector<int32_t> nuevos;
};
NumerosCertificado GenNumCerts(const PayrollContext& ctx, const std::vector<int32_t>& ids, int32_t ano);

}  // namespace qsr
