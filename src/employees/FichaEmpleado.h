// The employee record: one row of Empleados as the employee window edits it
// (identity, contract, pension regime and fund, health insurer,
// unemployment insurance, voluntary affiliate, address, bank, vacation
// history, payroll flags), its values for a new employee, its loading and
// its saving, the employee's photo file, and the small rules of the window
// that other code needs too: the proposed old-regime contribution rate and
// the test for a registered hiring movement.
//
// The save is one transaction: the row (inserted with its id in one
// statement, or updated), the deletion of the payroll months after the
// contract's end that the user agreed to, the working month's health-insurer
// change and the invalidation of its stored payslip either all stay or none
// does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

struct DatosEmpleado {
    int32_t idEmpl = 0;          // 0: not stored yet
    int32_t Rut = 0;             // RUT number, 0 none
    std::string Codigo;          // employee code; empty is stored as one blank
    std::string Nombres;
    std::string ApPaterno;
    std::string ApMaterno;
    std::string Obs;
    std::string Cargo;
    int32_t Sexo = -1;           // 0 male, 1 female, -1 none chosen
    int32_t Nacional = 0;        // nationality code (payroll/Empleado.h), -1 none
    int32_t idPais = 0;
    int32_t FIngreso = 0;        // day numbers; 0 none
    std::string Sr;              // "", "Sr.", "Sra." or "Srta."
    bool Activo = true;
    int32_t Regimen = 0;         // 0 current regime, 1 old regime (IPS)
    int32_t Indefinido = 1;      // 0 fixed, 1 indefinite, 2 per project; -1 none
    bool RolPrivado = false;
    int32_t CodSind = 0;         // union code, 0 none
    int32_t FDesdeSindic = 0;
    int32_t FTermino = 0;
    int32_t FIngAFP = 0;
    int32_t ConSegCes = -1;      // unemployment-insurance option, -1 none
    int32_t idAFPRecSegCes = 0;
    int32_t idIsapre = -1;       // -1 "(sin Salud)" or none; 1 Fonasa
    bool Pensionado = false;
    int32_t idAFP = -2;          // -2 "(sin AFP)"; stored -1 in the old regime
    double PorcRegAnt = 0;       // old-regime rate as a fraction
    int32_t IdExCajaReg = 0;     // -2 "S.S.S."
    std::string Direc;
    std::string DirecNro;        // empty: NULL
    std::string DirecDpto;       // empty: NULL
    int32_t CodComuna = 0;
    int32_t CodCiudad = 0;
    int32_t CodRegion = 0;
    std::string Tel;
    std::string Cel;
    int32_t FNacim = 0;
    std::string email;
    int32_t RutAfVol = 0;        // voluntary affiliate
    std::string NombresAfVol;
    std::string ApPaternoAfVol;
    std::string ApMaternoAfVol;
    bool AfVolActivo = false;
    bool ColMovFija = false;
    std::optional<int32_t> AnosPrevios;
    std::optional<int32_t> MesesPrevios;
    std::optional<int32_t> VacaUsadas;
    bool NoLibroRemu = false;
    std::string Banco;           // free-text bank of earlier versions (read only)
    int32_t idBanco = 0;         // written only when above 0
    int32_t TipoCta = 0;
    std::string NroCta;
    bool Patronal = false;
    bool SegAccPat = false;
    int32_t EstCivil = 0;
    bool SubTrabJoven = false;
    int32_t FRecVacac = 0;
    int32_t TipoTrab = 0;        // 1 agricultural, 2 teacher, 3 household worker
    int32_t AjVacaProg = 0;
    bool SinImpto = false;
    int32_t TipoJorn = 0;
    int32_t TipoDiscap = 0;
    std::optional<double> TasaIndemTE;   // fraction
    std::optional<int32_t> BaseVacaAnual;
    std::string Comuna;          // free-text commune and province of earlier versions (read only)
    std::string Ciudad;
    int32_t FFiniquito = 0;      // read only
};

// The stored full name: surnames, ", " and given names as typed, cut to
// the column's 50 characters (whole characters).
std::string NombreGuardado(const DatosEmpleado& d);

// A new employee as the window starts it: hired today, Chilean, on an
// indefinite contract, in force, without AFP, with the first country of
// the list and a vacation base of 15 days.
DatosEmpleado NuevoEmpleado(int32_t hoy, int32_t idPais);
// The first country in name order, 0 when there is none.
int32_t PrimerPais(const DbRef& db);
// Chile's row of the country list (a new employee's country); 0 when missing.
int32_t PaisChile(const DbRef& db);

// Reads the employee of the open company; false when there is no such row.
// A query that cannot be read throws QsrError (already logged).
// cargada (when given) keeps the row as read, for the save's check.
bool LeeFichaEmpleado(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl, DatosEmpleado& d,
                      FilasCargadas* cargada = nullptr);
// The employee rows as LeeFichaEmpleado keeps them.
FilasCargadas EmpleadoCargado();

// What the save writes besides the row.
struct OpcionesGraba {
    std::string origen;             // the window's caption, for the log
    // The working month's health insurer becomes d.idIsapre (below 1
    // deletes the month's row; Fonasa also clears its UF value).
    bool cambiaIsapre = false;
    // The working month's stored payslip is computed again (DelLiqEmpl).
    bool recalculo = false;
    // Above 0: the salary rows and payslips of the months after this one
    // (the month of the contract's end) are deleted.
    int32_t borrarDespuesDe = 0;
    // The row as the window loaded it (LeeFichaEmpleado): changed or deleted
    // by another user since, it refuses the save; after a save it holds what
    // was stored.  nullptr: no check.
    FilasCargadas* cargada = nullptr;
};

struct ResultadoGraba {
    bool ok = false;
    int32_t idEmpl = 0;
    std::string error;  // why nothing was saved
    bool filaCambiada = false;  // another user changed or deleted the row since the window loaded it
    // The commit's answer never came: the record may be stored or not, and
    // error holds the words that say so (ConfirmacionIncierta.h).
    bool incierta = false;
};

// Inserts (idEmpl 0) or updates the row and does what the options ask, in
// one transaction; d.idEmpl receives the new id.  Nothing is written when
// any part fails.
ResultadoGraba GrabaEmpleado(PayrollContext& ctx, const DbRef& db, DatosEmpleado& d, const OpcionesGraba& o);

// Whether the employee has a hiring movement (code 1 or 7) still in force
// at the start of the working month.
bool TieneContratacion(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl);

// The working month's health insurer of the employee (IsapreEmp), 0 when
// the month has no row.
int32_t IsapreDelMes(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl);

// What the employee window leaves for the window that opened it after a
// save: the list rewrites its row from it.
struct ResumenEmpleado {
    int32_t idEmpl = 0;
    int32_t Rut = 0;
    std::string nombre;   // full name as typed, " (code)" when there is a code
    std::string cargo;
    std::string afp;      // pension fund's name, "Regimen Antiguo" in the old regime
    std::string isapre;   // health insurer's name
    int32_t fIngreso = 0;
    int32_t fTermino = 0;
    int32_t plazo = 1;    // contract term code
};

// ---- the contract movement for the contribution file ----
// The contract as the window shows it now (plazo, inicio, termino) and as
// it was loaded (the ...Ini values; plazoIni -1 when nothing was loaded).
struct ContratoMov {
    bool nuevo = false;          // the window creates the employee
    int32_t plazo = 1;           // 0 fixed, 1 indefinite, 2 per project
    int32_t inicio = 0;
    int32_t termino = 0;
    int32_t plazoIni = -1;
    int32_t inicioIni = 0;
    int32_t terminoIni = 0;
    bool noRegistrado = false;   // no hiring movement registered yet
};
struct ResultadoMovContrato {
    bool noRegistrado = false;   // the window's flag afterwards
    std::string aviso;           // a change the contribution file cannot take (nothing done)
    bool abre = false;           // open the movement window ...
    int32_t dia = 0;             // ... on this day's month
    bool pideMovimiento = false; // ... asking the user to add the movement that fits
    bool ok = true;              // false: the registration failed (nothing written)
    std::string causa;           // with ok false: why, as a sentence ("" when not known)
    // With ok false: the commit's answer never came (reported in its own
    // words); the movement may be stored or not.
    bool incierta = false;
};
// Registers the hiring or the contract change of the employee: a hiring
// (code 1, or 7 to the end date) for a new employee or one without a loaded
// start; a retirement (2) when an indefinite contract gets an end date; a
// change to indefinite (8) from the working month's first day, with the
// fixed-term rows of the months after it deleted, in one transaction.
ResultadoMovContrato RegMovContrato(PayrollContext& ctx, int32_t idEmpl, const ContratoMov& c);

// ---- photo ----
// The photo folder: "Fotos" under the work folder.
std::string DirFotos();
// The photo of a RUT number in the folder: the file name with ".jpg", else
// with ".gif", "" when neither exists.
std::string BuscaFoto(const std::string& dir, int32_t rut);
// After a save: the chosen picture (elegida, a full path) is copied as the
// RUT number with the chosen file's extension; with no picture chosen and
// the photo removed in the window (quitada), the loaded file (actual, a name
// in the folder) is deleted.  The error's text ("" when all went well) is
// written to the log; the saved record stands either way.
std::string GrabaFoto(const std::string& dir, int32_t rut, const std::string& elegida, bool quitada,
                      const std::string& actual);

// ---- the proposed old-regime rate ----
struct PropuestaRegAnt {
    double porcentaje = 0;          // percent, 4 decimals (15.84)
    std::vector<std::string> lineas;  // the explanation, one line each
    bool avisoCCAF = false;         // the Caja rate was above the health rate
};
// The rate an old-regime worker of the ex-caja pays besides health: 29.79 %
// (26.79 % for "S.S.S.", key -2), less unemployment insurance for "S.S.S."
// and the funds 0901 and 0902, less the accident insurance when the company
// has a mutual, less health (7 % less the Caja rate) and the Caja rate.
PropuestaRegAnt PropPorcRegAnt(int32_t idExCaja, const std::string& codPrevired, bool hayMutual, bool hayCCAF,
                               double porcCaja);

}  // namespace qsr
