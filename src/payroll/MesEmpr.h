// Company-month parameters: the record of one company's settings for one
// month (accident mutual, Caja, extreme-zone rebate, family-allowance
// brackets, SIS size class, COVID insurance, days of the month) and its
// loaders.  The record remembers which company and month it holds, so a
// second request for the same company-month costs no query.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;

struct MesEmpr {
    int32_t idEmpresa = 0;       // company held (cache key); -1 forces the next load
    int32_t AnoMes = 0;          // month held (cache key)
    int32_t idMutual = 0;        // 0 = none
    std::string Mutual;
    std::string CodMutual;       // Previred code; "00" without a mutual
    double PorcSeguro = 0;        // accident-insurance rate
    int32_t idCCAF = 0;          // 0 = none
    std::string CCAF;
    std::string CodCCAF;
    double PorcCaja = 0;
    std::string TxBono;          // caption of the month's extra bonus column
    int32_t idZona = 0;          // below 1 = no extreme zone
    double FactorZona = 0;
    double TopeZona = 0;
    bool AsigFamPorTramo = false;
    // Family-allowance brackets; the index is the bracket number (1 to 4).
    std::array<int32_t, 5> MontoTramo{};
    std::array<int32_t, 5> RentaDesde{};
    std::array<int32_t, 5> RentaHasta{};
    int32_t RangoSIS = 0;        // 0 not set, 1 fewer than 100 workers, 2 100 or more
    int32_t NDiasMes = 0;        // days of the month
    int32_t idCiaCovid = 0;
    int32_t CodCiaCovid = 0;
    std::string CiaCovid;
    double PrimaCovid = 0;
};

// Makes the record hold the open company's parameters of the month.  True
// when it does (already, or after loading); false, after a message, when the
// company has no row for the month, leaving the record as it was.
bool LoadMesEmpr(PayrollContext& ctx, int32_t anoMes, MesEmpr& rec);

// Loads the family-allowance brackets of the record's month when the month
// goes by bracket and some employee of the company has dependants in it.
// The bracket arrays are cleared first, so a month never shows another
// month's brackets.  A bracket number outside 1 to 4 is reported and skipped.
void LoadTramosAsigFam(PayrollContext& ctx, MesEmpr& rec);

}  // namespace qsr
