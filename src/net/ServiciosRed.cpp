// The internet services installed into the company operations and the
// payroll engine (see ServiciosRed.h).
#include "net/ServiciosRed.h"

#include <cmath>

#include "app/EmpresaServicios.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/TextFold.h"
#include "net/indicators/LecturaWeb.h"
#include "net/indicators/Previred.h"
#include "net/indicators/RangosWeb.h"
#include "net/indicators/WsParametros.h"
#include "net/xdata/ConvenioXData.h"
#include "net/xdata/XData.h"
#include "payroll/Indicadores.h"
#include "payroll/PayrollContext.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

namespace {

// The month before's stored value, as the reference of a fetched one; 0
// when there is none (or no database to ask).
double ValorMesAnterior(const std::string& tipo, int32_t ano, int32_t mes) {
    try {
        const int32_t anterior = AnoMesAdd(ano * 100 + mes, -1);
        const double v = tipo == "UF" ? GetValorUF(anterior) : GetValorUTM(anterior);
        return v > 0 ? v : 0;
    } catch (const std::exception& e) {
        WriteLog("ValorMesAnterior: " + std::string(e.what()));
        return 0;
    }
}

// The family-allowance update asks Previred first and Suseso only when
// Previred gave nothing usable; the brackets count as not obtained only
// when both failed, and the list then says why for each.
class FuenteTramosAFWeb : public FuenteTramosAF {
public:
    bool Previred_AsigFam(int32_t primerDiaMes, TramosAF& tramos, const std::string& sufijo, bool bMsg) override {
        EstadoLectura e;
        const bool ok = qsr::Previred_AsigFam(primerDiaMes, tramos, sufijo, bMsg, &e);
        previred_ = e;
        mesPrevired_ = AnoMesDe(primerDiaMes);
        if (ok) tramos = TramosConTope(tramos);
        return ok;
    }
    bool Suseso_AsigFam(int32_t anoMes, TramosAF& tramos, const std::string& sufijo, bool bMsg) override {
        EstadoLectura e;
        const bool ok = qsr::Suseso_AsigFam(anoMes, tramos, sufijo, bMsg, &e);
        motivo_.clear();
        if (ok) {
            tramos = TramosConTope(tramos);
        } else {
            // Asked after a Previred reading that succeeded: the engine
            // refused what Previred gave.
            std::string dePrevired = previred_.ok ? "los tramos leídos no fueron aceptados" : previred_.motivo;
            if (mesPrevired_ != anoMes) dePrevired = "no consultada";
            e.motivo = "Previred: " + dePrevired + "; Suseso: " + e.motivo;
            AnotaFallaLectura(e);
            motivo_ = e.motivo;
        }
        previred_ = EstadoLectura{};
        mesPrevired_ = 0;
        return ok;
    }

    std::string MotivoFalla() const override { return motivo_; }

private:
    EstadoLectura previred_;
    std::string motivo_;
    int32_t mesPrevired_ = 0;
};

}  // namespace

void InstalaServiciosRed() {
    ServiciosEmpresaRecord& s = ServiciosEmpresa();
    s.GetWsParam = [](const std::string& tipo, int32_t ano, int32_t mes) {
        const std::string t = UCase(tipo);
        EstadoLectura e;
        const double v = GetWsParam(t, ano, mes, ValorMesAnterior(t, ano, mes), &e);
        if (!e.ok) AnotaFallaLectura(e);
        return v;
    };
    s.Previred_RentasMin = [](int32_t fecha, double& imm, double& imm18) {
        EstadoLectura e;
        int32_t a = 0, b = 0;
        if (!Previred_RentasMin(fecha, a, b, std::string(), false, &e)) {
            AnotaFallaLectura(e);
            return false;
        }
        imm = a;
        imm18 = b;
        return true;
    };
    s.Previred_TasasAFP = [](int32_t fecha, std::vector<TasaAFPPrevired>& tasas) {
        EstadoLectura e;
        std::vector<TasaAfpWeb> web(21);
        const bool ok = Previred_TasasAFP(fecha, web, std::string(), false, &e);
        tasas.clear();
        if (!ok) {
            AnotaFallaLectura(e);
            return false;
        }
        for (const TasaAfpWeb& w : web) {
            if (w.AFP.empty()) break;
            tasas.push_back({w.AFP, static_cast<double>(w.Tasa), static_cast<double>(w.TasaSIS)});
        }
        return true;
    };
    // The X-Data portal: a service that could not be reached is told, so
    // that a clerk does not take silence for "no notifications".
    s.xdtGetConv = [](std::string& convenio, bool forzar) {
        const int32_t rc = xdtGetConv(convenio, forzar);
        if (rc == kXdtSinRespuesta)
            Informa({TipoAviso::Advertencia, "No se pudo consultar el convenio con el Portal Isapres (X-Data).\r\n" +
                                                 XdtError});
        return rc;
    };
    s.AvisoXData = [](const std::string& origen, const std::string& convenio) { return AvisoXData(origen, convenio); };
    s.xdtCheck = [](int32_t anoMes) {
        const std::string antes = XdtError;
        XdtError.clear();
        const int16_t rc = xdtCheck(anoMes);
        if (rc == kXdtRespuestaInvalida || XdtError.rfind("Error, no hay respuesta", 0) == 0)
            Informa({TipoAviso::Advertencia,
                     "No se pudieron revisar los FUNes pendientes en el Portal Isapres (X-Data).\r\n" + XdtError});
        else if (XdtError.empty())
            XdtError = antes;
    };
    s.xdtOpenConvenioWeb = [] { xdtOpenConvenioWeb(); };
    static FuenteTramosAFWeb fuente;
    Payroll().fuenteTramosAF = &fuente;
}

}  // namespace qsr
