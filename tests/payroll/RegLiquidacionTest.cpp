// The payslip record: its reset, its list growth and value copies.
#include <gtest/gtest.h>

#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"

using namespace qsr;

namespace {

// Each field the reset tests check is set away from its default, so whether InitLiq keeps or
// clears it shows as a difference. ListaAPV[0] is written without growing the list, so a fresh
// record already has at least one APV slot.
RegLiquidacion RecordFilled() {
    RegLiquidacion r;
    r.idEmpl = 17;
    r.AnoMes = 202405;
    r.AnoMesAnt = 202404;
    r.bGrabar = true;
    r.Grabada = true;
    r.BonoAjuste = 5000;
    r.Nombre = "Sr. Juan Perez";
    r.Nombres = "Juan";
    r.AFPNombre = "Modelo";
    r.IsapreNombre = "Fonasa";
    r.Titulo = "Liquidación";
    r.Notas = "nota\r\n";
    r.TipoPlazo = 2;
    r.TSueldo = 2;
    r.idAFP = 5;
    r.Liquido = 800000;
    r.Impto = 12000;
    r.DiasLic = 3;
    r.ReliqUTM = 1.5;
    r.ReliqFijo = 20000;
    r.nAPV = 2;
    r.ListaAPV[0].ValorAPVPs = 1000;
    r.nCredCaja = 1;
    r.TipoMov21227 = 15;
    r.ValNoTrab21227 = 100;
    r.ImponRefSC21227 = 7;
    r.Cargo = "Contador";
    r.RUT = 12345678;
    r.ValorUF = 37000;
    return r;
}

}  // namespace

// With 0 as its second argument, InitLiq must keep the key (idEmpl, AnoMes), both store flags and
// BonoAjuste. It resets idAFP to -1 and TipoPlazo and TSueldo to 1, not 0, zeroes the counts and
// brings the caja credit list back to 10 slots.
TEST(RegLiquidacion, ResetClearsAmountsAndKeepsKeyAndStoreFlags) {
    RegLiquidacion r = RecordFilled();
    InitLiq(r, 0);
    EXPECT_EQ(r.idEmpl, 17);
    EXPECT_EQ(r.AnoMes, 202405);
    EXPECT_TRUE(r.bGrabar);
    EXPECT_TRUE(r.Grabada);
    EXPECT_EQ(r.BonoAjuste, 5000);
    EXPECT_EQ(r.idAFP, -1);
    EXPECT_EQ(r.TipoPlazo, 1);
    EXPECT_EQ(r.TSueldo, 1);
    EXPECT_EQ(r.Liquido, 0);
    EXPECT_EQ(r.Impto, 0);
    EXPECT_EQ(r.DiasLic, 0);
    EXPECT_TRUE(r.Nombre.empty());
    EXPECT_TRUE(r.Nombres.empty());
    EXPECT_TRUE(r.AFPNombre.empty());
    EXPECT_TRUE(r.IsapreNombre.empty());
    EXPECT_TRUE(r.Titulo.empty());
    EXPECT_TRUE(r.Notas.empty());
    EXPECT_EQ(r.nAPV, 0);
    EXPECT_EQ(r.ListaAPV[0].ValorAPVPs, 0);
    EXPECT_EQ(r.nCredCaja, 0);
    EXPECT_EQ(r.ListaCredCaja.size(), 10u);
    EXPECT_EQ(r.TipoMov21227, 0);
    EXPECT_EQ(r.ValNoTrab21227, 0);
    EXPECT_EQ(r.ImponRefSC21227, 0);
    // Outside a re-liquidation the re-liquidated amounts go too.
    EXPECT_EQ(r.ReliqUTM, 0);
    EXPECT_EQ(r.ReliqFijo, 0);
    // Employee values the loader reads again stay.
    EXPECT_EQ(r.Cargo, "Contador");
    EXPECT_EQ(r.RUT, 12345678);
    EXPECT_EQ(r.ValorUF, 37000);
}

// With 4 instead of 0, ReliqUTM and ReliqFijo survive while Liquido is still cleared. Only the
// arguments 0 and 4 are exercised.
TEST(RegLiquidacion, ResetOfAReliquidationKeepsItsAmounts) {
    RegLiquidacion r = RecordFilled();
    InitLiq(r, 4);
    EXPECT_EQ(r.ReliqUTM, 1.5);
    EXPECT_EQ(r.ReliqFijo, 20000);
    EXPECT_EQ(r.Liquido, 0);
}

// Eleven NuevaCredCaja calls on a fresh record give a count of 11 and a size of 15, so the list
// held 10 and grew by 5 on the 11th request, which lands at index 10. After the reset, slot 0
// reads 0 rather than 1, so the slots are emptied, not just recounted.
TEST(RegLiquidacion, CajaCreditListGrowsByFiveAndResetsToTen) {
    RegLiquidacion r;
    for (int i = 0; i < 11; ++i) NuevaCredCaja(r).IdCredCaja = i + 1;
    EXPECT_EQ(r.nCredCaja, 11);
    EXPECT_EQ(r.ListaCredCaja.size(), 15u);
    EXPECT_EQ(r.ListaCredCaja[10].IdCredCaja, 11);
    InitLiq(r, 0);
    EXPECT_EQ(r.nCredCaja, 0);
    ASSERT_EQ(r.ListaCredCaja.size(), 10u);
    EXPECT_EQ(r.ListaCredCaja[0].IdCredCaja, 0);
}

// Changes made to a copy of ctx.gLiq must leave gLiq as it was, so the strings and the caja list
// travel by value with the record. The copy's notes read "otra\r\n" because InitLiq emptied them
// first and AddNota appends the text followed by "\r\n".
TEST(RegLiquidacion, ComputingInACopyLeavesTheSharedRecordAsItWas) {
    PayrollContext ctx;
    ctx.gLiq = RecordFilled();
    RegLiquidacion copia = ctx.gLiq;
    InitLiq(copia, 0);
    copia.Liquido = 1;
    AddNota(copia, "otra");
    NuevaCredCaja(copia).Caja = "CredCaja Los Andes";
    EXPECT_EQ(ctx.gLiq.Liquido, 800000);
    EXPECT_EQ(ctx.gLiq.Notas, "nota\r\n");
    EXPECT_EQ(ctx.gLiq.nCredCaja, 1);
    EXPECT_TRUE(ctx.gLiq.ListaCredCaja[0].Caja.empty());
    EXPECT_EQ(copia.Notas, "otra\r\n");
}
