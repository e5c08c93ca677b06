// The outside source of official values (see FuenteValores.h).
#include "params/FuenteValores.h"

#include "net/indicators/LecturaWeb.h"
#include "net/indicators/WsParametros.h"

namespace qsr {
namespace {

// The readers.  No reference value is handed to them: a value far from the
// month before is put to the clerk, who sees it, instead of being dropped
// unseen.  What they could not read is also noted with its reason, for a
// caller that says the failures of several readings at once.
class FuenteWeb : public FuenteValoresLegales {
public:
    double WsParam(const std::string& tipo, int32_t ano, int32_t mes) override {
        EstadoLectura e;
        const double v = GetWsParam(tipo, ano, mes, 0, &e);
        Anota(e);
        return v;
    }
    int16_t SiiUTM(int32_t ano, UtmMeses& meses) override {
        EstadoLectura e;
        const int16_t r = SiiGetUTM(ano, meses, true, 0, &e);
        Anota(e);
        return r;
    }
    int16_t SiiUF(int32_t anoMes, UfDias& dias) override {
        EstadoLectura e;
        const int16_t r = SiiGetUF(anoMes, dias, 0, &e);
        Anota(e);
        return r;
    }
    int16_t SiiFactores(int32_t ano, FactoresMes& factores) override { return SiiGetFactores(ano, factores); }
    bool RentasMin(int32_t fecha, int32_t& imm, int32_t& imm18, const std::string& sufijo) override {
        EstadoLectura e;
        const bool ok = Previred_RentasMin(fecha, imm, imm18, sufijo, true, &e);
        Anota(e);
        return ok;
    }
    bool TasasAFP(int32_t fecha, std::vector<TasaAfpWeb>& tasas, const std::string& sufijo) override {
        tasas.assign(21, TasaAfpWeb{});
        return Previred_TasasAFP(fecha, tasas, sufijo, true);
    }

private:
    static void Anota(const EstadoLectura& e) {
        if (!e.ok && !e.valor.empty()) AnotaFallaLectura(e);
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
