// The open company's options: one Param row per option, keyed by the
// company's id and the option's key, read into EmpConfig each time a company
// is opened.  A missing row is created with its default on the spot, so
// after the first load every company has the full set.  The rows, their
// stored forms and defaults are listed once, in TablaOpciones.h.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct Sesion;

// Each member starts at the default a company's first load gives it.
struct EmpConfigRecord {
    int16_t ValidaRut = 1;       // RUT check-digit validation: always 1 once set
    int16_t DiasAdm = 0;         // medical-leave days the company pays voluntarily
    int16_t PrtLiq = 1;          // payslip format: 1 extended, 0 reduced
    int16_t TipoEncab = 0;       // payslip header layout 0 to 3
    std::string LogoEmpresa;     // logo file in the logos folder
    bool FirmaPdf = false;       // signature picture on the payslip PDF
    float FirmaX = 0;            // its left and top position (0 or less: the design's)
    float FirmaY = 0;
    std::string FirmaArchivo;    // signature file in the logos folder
    uint8_t FechaLiq = 1;        // 1: leave the issue date off the payslip
    uint8_t CeroLiq = 1;         // 1: leave zero amounts off the payslip
    uint8_t FechaIngr = 1;       // 1: show the hire date
    uint8_t FechaTerm = 0;       // 1: show the contract's end date
    uint8_t DiasTrabS = 0;       // 1: show the real days worked
    uint8_t DiasTrab30 = 0;      // 1: show the days paid on 30-day months
    uint8_t DiasTrabLibro = 0;   // 1: show the days as the payroll book counts them
    uint8_t DNoTrbGrt = 0;       // 1: an entered gratification counts every day not worked
    uint8_t GratFija = 0;        // 1: an entered gratification is not prorated
    bool GratFijaLic = false;    // the gratification cap is not prorated for medical leave
    bool DiasMesFin = true;      // 31-day months: hires and terminations pay the days worked
    bool DiasMes31 = true;       // 31-day months: absences pay the days worked
    bool DiasMes31Lic = true;    // the same for medical leave
    bool DiasMesFeb = false;     // February: complete 30 days with absences or leave
    bool DiasMesFeb2 = false;    // February: complete 30 days with leave or termination
    uint8_t Ley20281 = 0;        // law 20281: only taxable and contributory bonuses count
    uint8_t CodEmplSep = 0;      // employee code in a column of its own in the lists
    uint8_t CuotasPrestLiq = 1;  // loan instalment numbers on the payslip
    bool SiempreGratif = false;  // gratification also on fixed-term contracts under 30 days
    bool NoDescSisPat = true;    // the company pays the SIS of employer salaries
    uint8_t DescVacMovCol = 0;   // vacation days reduce meal and transport allowances
    std::string PieLiq = "Recibí conforme, la cantidad de %liquido% pesos.";  // payslip footer ("%liquido%": the net amount in words)
    std::string TextoSueldoBase = "Sueldo Base";  // caption of the base salary on teachers' payslips
    bool GratNoJornParc = false; // part-time contracts keep the full gratification cap
    bool PdfPassw = true;        // payslip PDFs protected against modification
    bool CcLiq = false;          // payslip PDFs in a folder per cost centre
    bool CtaBco = false;         // the employee's bank account on the payslip
    bool NoVigAuto = false;      // month close sets withdrawn employees not current
    bool ContrLiq = false;       // contract days and hours on the extended payslip
    bool HhMm = false;           // overtime shown as hh:mm
    bool MsgAsigFam = true;      // warn when earnings do not fit the allowance bracket
};
// The program session's options (the session's record, see AppState.h).
extern EmpConfigRecord& EmpConfig;

// Default payslip footer.
inline constexpr const char* kPieLiqDefault = "Recibí conforme, la cantidad de %liquido% pesos.";

// Loads the options of the session's open company into its options record,
// inserting each missing row with its default; applies the rules between the
// 31-day-month options and the days shown on the payslip, and shows the
// 31-day-month reminder on the first two loads of the installation that find
// the option row.  Its notices are shown once the rows it writes are
// committed, so that none waits on the clerk with them held.  A signature
// or logo setting the company lacks is cleared, never kept from the
// company loaded before.  False, with no row inserted,
// when the option rows cannot be read (the database layer has shown why).
bool LoadEmpConfig(Sesion& sesion);
// The same for the program's session.
bool LoadEmpConfig();
// The company's option rows as stored now, read into cfg: nothing is
// created, adjusted or told; an option without a row keeps what cfg held.
// False when the rows cannot be read (the database layer has shown why).
bool LeeOpcionesGuardadas(int32_t idEmpresa, EmpConfigRecord& cfg);

// The family-allowance warning is kept per computer, in the program's INI
// under the company's RUT number, not in the database ("1" when missing).
bool LeeMsgAsigFam(int32_t rut);
void GrabaMsgAsigFam(int32_t rut, bool activo);

}  // namespace qsr
