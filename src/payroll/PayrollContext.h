// The engine's context: everything the payroll engine keeps between calls,
// in one object that the caller hands to every operation that needs it.
//
//   empresa    the open company as the engine sees it (key, RUT, working
//              month, database date); filled by the company opening.
//   opciones   the company options that the engine reads; filled from the
//              company's option rows when the company is opened.
//   usuario    the logged-in user's privileges and allowed cost centres, as
//              far as the engine's filters need them.
//   gLiq       the shared payslip record: the issue run computes into it and
//              stores it, and its idEmpl is the current employee of the
//              employee windows.  Windows that only show a payslip copy it.
//   gMesEmpr   the company-month parameters last loaded (a cache keyed by
//              company and month).
//   folios     the open company's folio counters.
//   the small memories of the legal tables (last health cap, SIS notices)
//              and of the calculation's warnings shown once or a few
//              times per program run.
//
// The program keeps one process-wide context (Payroll()) that its windows
// share; tests and batch runs build their own.  Nothing is locked: one
// user-interface thread uses it.
#pragma once

#include <cstdint>
#include <string>

#include "payroll/MesEmpr.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {

class FuenteTramosAF;

// The open company, as the engine needs it.
struct EmpresaLiq {
    int32_t idEmpresa = 0;       // 0 = no company open
    int32_t rutEmpresa = 0;      // RUT number without check digit
    std::string razonSocial;
    int32_t anoMesTrabajo = 0;   // working month, 0 when none
    int32_t fechaBD = 0;         // database date taken when the database was opened
};

// The company options the engine reads (stored per company as option rows).
struct OpcionesLiq {
    int32_t PrtLiq = 1;          // payslip format: 1 extended, 0 reduced
    int32_t DiasTrabS = 0;       // payslip shows the real days worked
    int32_t DiasTrabLibro = 0;   // payslip shows the days of the payroll book
    int32_t DNoTrbGrt = 0;
    int32_t GratFija = 0;
    bool GratFijaLic = false;
    bool DiasMesFin = true;      // 31-day months: hire or termination pay days worked
    bool DiasMes31 = true;       // 31-day months: absences pay days worked
    bool DiasMes31Lic = true;    // 31-day months: the same for medical leave
    bool DiasMesFeb = false;     // February with absences or leave: complete 30 days
    bool DiasMesFeb2 = false;    // February with leave or termination: complete 30 days
    int32_t Ley20281 = 0;
    bool SiempreGratif = false;
    bool NoDescSisPat = true;    // the company pays the SIS of employer salaries
    int32_t DescVacMovCol = 0;   // vacation days reduce meal and transport allowances
    bool GratNoJornParc = false;
    bool HhMm = false;           // overtime shown as hours and minutes
    bool MsgAsigFam = true;      // warn when earnings do not fit the allowance bracket
};

// The logged-in user, as far as the engine's filters need it.
struct UsuarioLiq {
    int32_t idUsuario = 0;
    int32_t privilegios = 0;     // privilege mask
    bool rolPrivado = false;     // may see the private roll
    bool filtroEmpresa = false;  // privileges are set per company
    std::string ccostos;         // allowed cost centres "1,4,7"; empty = all
};

// The open company's folio counters.
struct FoliosEmpresa {
    int32_t UltImpreso = 0;
    int32_t FUltImpreso = 0;
    int32_t UltTimbrado = 0;
    int32_t FUltTimbrado = 0;
    int32_t UltUsado = 0;
    int32_t FUltUsado = 0;
    int32_t Estado = 0;          // 1 row read, 2 the company has no row yet
};

struct PayrollContext {
    EmpresaLiq empresa;
    OpcionesLiq opciones;
    UsuarioLiq usuario;
    RegLiquidacion gLiq;
    MesEmpr gMesEmpr;
    FoliosEmpresa folios;

    // Last month and value of TopeSalud7 (0 = none remembered).
    int32_t topeSalud7Mes = 0;
    int32_t topeSalud7Valor = 0;
    // SIS-rate notices shown so far.
    int32_t avisosTasaSIS = 0;
    // Warnings of a missing minimum income the calculation may still show;
    // the issue window sets 3 when it opens.
    int32_t avisosIMM = 0;
    // The warning of a Caja rate other than the month's expected one was
    // shown (once per program run).
    bool avisoPorcCCAF = false;

    // Where the family-allowance brackets are read from the web; none set
    // means the web sources are not available.
    FuenteTramosAF* fuenteTramosAF = nullptr;

    // Forces the next LoadMesEmpr to read the company-month again (a company
    // was opened, or its month parameters were changed).
    void CambioEmpresa() { gMesEmpr.idEmpresa = -1; }
};

// The program's one context, shared by its windows.
PayrollContext& Payroll();

}  // namespace qsr
