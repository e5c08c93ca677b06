// The month's income-tax brackets (table Impuestos of the common database)
// as the tax-brackets window shows them.  They are never typed: each month's
// brackets are the built-in table of its period at the month's UTM, rebuilt
// by UpdImpuestos.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct TramoImpuestoMes {
    int32_t idImp = 0;
    double desde = 0;
    double hasta = 0;
    double factor = 0;
    double rebajar = 0;
};

// The month's brackets ordered by their lower limit.
std::vector<TramoImpuestoMes> LeeImpuestosMes(int32_t anoMes);

// The factor's format: three decimals from 201301 (the 2013 table has
// rates such as 13,5 %), two before.
std::string FormatoFactorImpuesto(int32_t anoMes);

}  // namespace qsr
