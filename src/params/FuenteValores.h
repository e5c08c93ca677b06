// Where the legal-table windows read official values from outside: the
// publisher's parameter web service, the tax authority's (SII) yearly pages
// and Previred's indicators page.  The program reads them through the
// readers of net/indicators, which show their own messages; tests install a
// source of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/indicators/Previred.h"
#include "net/indicators/Sii.h"

namespace qsr {

class FuenteValoresLegales {
public:
    virtual ~FuenteValoresLegales() = default;
    // The month's "UF" or "UTM" of the parameter web service; not above 0
    // when it gave none.
    virtual double WsParam(const std::string& tipo, int32_t ano, int32_t mes) = 0;
    // The tax authority's UTM of every month of the year, UF of every day of
    // the month, update factors of the year; the readers' result codes.
    virtual int16_t SiiUTM(int32_t ano, UtmMeses& meses) = 0;
    virtual int16_t SiiUF(int32_t anoMes, UfDias& dias) = 0;
    virtual int16_t SiiFactores(int32_t ano, FactoresMes& factores) = 0;
    // Previred's minimum incomes and AFP rates of the month of the day
    // number; sufijo ends the message of a page that holds another month.
    virtual bool RentasMin(int32_t fecha, int32_t& imm, int32_t& imm18, const std::string& sufijo) = 0;
    virtual bool TasasAFP(int32_t fecha, std::vector<TasaAfpWeb>& tasas, const std::string& sufijo) = 0;
};

// The source in use: the one installed, else the readers of the web.
FuenteValoresLegales& FuenteValores();
// Installs a source (the caller keeps it); nullptr returns to the web.
void SetFuenteValores(FuenteValoresLegales* fuente);

}  // namespace qsr
