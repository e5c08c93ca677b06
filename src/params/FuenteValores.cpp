// The outside source of official values (see FuenteValores.h).
#include "params/FuenteValores.h"

#include "net/indicators/WsParametros.h"

namespace qsr {
namespace {

// The readers with their messages on.  No reference value is handed to
// them: a value far from the month before is put to the clerk, who sees it,
// instead of being dropped unseen.
class FuenteWeb : public FuenteValoresLegales {
public:
    double WsParam(const std::string& tipo, int32_t ano, int32_t mes) override {
        return GetWsParam(tipo, ano, mes, 0);
    }
    int16_t SiiUTM(int32_t ano, UtmMeses& meses) override { return SiiGetUTM(ano, meses, true, 0); }
    int16_t SiiUF(int32_t anoMes, UfDias& dias) override { return SiiGetUF(anoMes, dias, 0); }
    int16_t SiiFactores(int32_t ano, FactoresMes& factores) override { return SiiGetFactores(ano, factores); }
    bool RentasMin(int32_t fecha, int32_t& imm, int32_t& imm18, const std::string& sufijo) override {
        return Previred_RentasMin(fecha, imm, imm18, sufijo, true);
    }
    bool TasasAFP(int32_t fecha, std::vector<TasaAfpWeb>& tasas, const std::string& sufijo) override {
        tasas.assign(21, TasaAfpWeb{});
        return Previred_TasasAFP(fecha, tasas, sufijo, true);
    }
};

FuenteValoresLegales* instalada = nullptr;

}  // namespace

FuenteValoresLegales& FuenteValores() {
    static FuenteWeb web;
    return instalada ? *instalada : web;
}

void SetFuenteValores(FuenteValoresLegales* fuente) { instalada = fuente; }

}  // namespace qsr
