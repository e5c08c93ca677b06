// Outside services that the company and month operations call but that live
// in higher layers (internet services, advanced cost centres): the parameter
// web service, the Previred indicator pages, the public-holiday service and
// the X-Data portal client.  Those layers install their implementation at
// start-up; a service left empty answers as the service would when it could
// not be reached, so the callers' rules for missing values apply.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qsr {

// One fund of Previred's published AFP rates: the rates as fractions.
struct TasaAFPPrevired {
    std::string afp;
    double tasa = 0;      // contribution rate (10 % plus the commission)
    double tasaSIS = 0;   // disability and survivors' insurance rate
};

struct ServiciosEmpresaRecord {
    // The month's value of "UF" or "UTM" from the parameter web service;
    // -7777 when the service fails (after its own warning).
    std::function<double(const std::string& tipo, int32_t ano, int32_t mes)> GetWsParam;
    // The minimum incomes of the Previred indicators page for the month of
    // the day number; false when the page cannot be read.
    std::function<bool(int32_t fecha, double& imm, double& imm18)> Previred_RentasMin;
    // The AFP rates of the Previred indicators page; false when unreadable.
    std::function<bool(int32_t fecha, std::vector<TasaAFPPrevired>& tasas)> Previred_TasasAFP;
    // The public holidays of the year (and month, 0 = all) as day numbers;
    // their number, negative when the service answers an error.
    std::function<int32_t(std::vector<int32_t>& fechas, int32_t ano, int32_t mes, bool forzar)> GetFeriados;
    // X-Data portal: the open company's agreement number (0 and the number,
    // 0 and "" when not asked, another code when the query failed).
    std::function<int32_t(std::string& convenio, bool forzar)> xdtGetConv;
    // Offers to store a new agreement number; true when it is the stored one
    // or was stored now.
    std::function<bool(const std::string& origen, const std::string& convenio)> AvisoXData;
    // Warns about the open company's pending notifications of the month.
    std::function<void(int32_t anoMes)> xdtCheck;
    // Opens the portal's agreement page with the open company's data.
    std::function<void()> xdtOpenConvenioWeb;
    // Reads the open company's advanced cost-centre layout.
    std::function<void()> LoadCfgCCostosAdv;
};

// The process-wide services (empty until a layer installs them).
ServiciosEmpresaRecord& ServiciosEmpresa();

}  // namespace qsr
