// The payslip record's reset and its small list helpers.
#include "payroll/RegLiquidacion.h"

#include <utility>

namespace qsr {

void InitLiq(RegLiquidacion& liq, int32_t idReliq) {
    // A fresh record is the reset state; the fields that survive a reset are
    // carried over by hand, so a field added to the record is cleared by
    // default.
    RegLiquidacion fresh;
    fresh.idEmpl = liq.idEmpl;
    fresh.AnoMes = liq.AnoMes;
    fresh.AnoMesAnt = liq.AnoMesAnt;
    fresh.bGrabar = liq.bGrabar;
    fresh.Grabada = liq.Grabada;
    fresh.BonoAjuste = liq.BonoAjuste;
    fresh.TieneEmplHist = liq.TieneEmplHist;
    fresh.Vigente = liq.Vigente;
    fresh.SubTrabJoven = liq.SubTrabJoven;
    fresh.AnosServ = liq.AnosServ;
    fresh.Cargo = std::move(liq.Cargo);
    fresh.RUT = liq.RUT;
    fresh.FNacim = liq.FNacim;
    fresh.Nacional = liq.Nacional;
    fresh.Sexo = liq.Sexo;
    fresh.email = std::move(liq.email);
    fresh.Regimen = liq.Regimen;
    fresh.PorcRegAnt = liq.PorcRegAnt;
    fresh.idAFPSegCes = liq.idAFPSegCes;
    fresh.Edad = liq.Edad;
    fresh.DiasCalMes = liq.DiasCalMes;
    fresh.DiasSemana = liq.DiasSemana;
    fresh.ValorUF = liq.ValorUF;
    fresh.ValorUFAnt = liq.ValorUFAnt;
    fresh.IMMGeneral = liq.IMMGeneral;
    if (idReliq != 0) {
        fresh.ReliqUTM = liq.ReliqUTM;
        fresh.ReliqFijo = liq.ReliqFijo;
    }
    liq = std::move(fresh);
}

void AddNota(RegLiquidacion& liq, const std::string& text) {
    liq.Notas += text;
    liq.Notas += "\r\n";
}

CredCajaEntry& NuevaCredCaja(RegLiquidacion& liq) {
    return NuevaEntrada(liq.ListaCredCaja, liq.nCredCaja);
}

}  // namespace qsr
