// The columns of the stored month result, listed once: the result writer
// (GrabaResumen), the month-result reader (LeeResumenes, ResumenMes) and
// the stored-payslip loader read the same list, so a column added here is
// written and read everywhere.
//
//   X(column, field of RegLiquidacion, kind)
//   kinds:  Num     the field's number as it is
//           Sgl     a single-precision column: the decimal the value was
//                   typed as (2.3, not 2.2999999523)
//           Dias30  days, the payroll book's count of at most 30
//           Flag    a truth value stored 1/0
//           NoFlag  the negation of a truth value, stored 1/0
//           Codigo  a code stored trimmed, an empty one as one blank
// FVersion (the program's build date) and the key columns are written by
// the writer itself.  ImponSegCes stores the unemployment base the
// calculation settled (ImponSegCesGrabar); EmplHist's Finiquit marks an
// employee whose contract does not reach the month.
#pragma once

// The month result, Resumen, in the order its columns are written.
#define QSR_COLUMNAS_RESUMEN(X) \
    X(SueldoBase, SueldoBase, Num) \
    X(Fecha, Fecha, Num) \
    X(Gratif, Gratif, Num) \
    X(TotTribut, TotTribut, Num) \
    X(Moviliz, Moviliz, Num) \
    X(Colac, Colac, Num) \
    X(TotNoTribut, TotNoTribut, Num) \
    X(ImponPrev, ImponPrev, Num) \
    X(ImponSegCes, ImponSegCesGrabar, Num) \
    X(AFP, AFP, Num) \
    X(CotAdicAfp, CotAdicAfp, Num) \
    X(Isapre, Isapre, Num) \
    X(AdicIsapre, AdicIsapre, Num) \
    X(BImponImpUnic, BImponImpUnic, Num) \
    X(Liquido, Liquido, Num) \
    X(SubLiquido, SubLiquido, Num) \
    X(DiasTrab, DiasTrab, Sgl) \
    X(DiasTrabLib, DiasTrabLib, Dias30) \
    X(DiasTrabLiq, DiasTrabLiq, Sgl) \
    X(DiasNoTrab, DiasNoTrab, Sgl) \
    X(DiasLic, DiasLic, Sgl) \
    X(Bono, Bono, Num) \
    X(Comision, Comision, Num) \
    X(Impto, Impto, Num) \
    X(HorasExt, HorasExt, Num) \
    X(HorasExt100, HorasExt100, Num) \
    X(OtrasHrsExt, OtrasHrsExt, Num) \
    X(Anticipo, Anticipo, Num) \
    X(Prestamo, Prestamo, Num) \
    X(OtrosDesc, OtrosDesc, Num) \
    X(AsigFamiliar, AsigFamiliar, Num) \
    X(APV, APV, Num) \
    X(DepConv, DepConv, Num) \
    X(SegCes, SegCes, Num) \
    X(SegCesEmpl, SegCesEmpl, Num) \
    X(SegAcc, SegAcc, Num) \
    X(SegAccSanna, SegAccSanna, Num) \
    X(ImponSanna, ImponSanna, Num) \
    X(BononoImp, BonoNoImp, Num) \
    X(ValNoTrab, ValNoTrab, Num) \
    X(DescAtraso, DescAtraso, Num) \
    X(idCCosto, idCCosto, Num) \
    X(RebZona, RebZona, Num) \
    X(ImponSIS, ImponSIS, Num) \
    X(CotSISEmpl, CotSISEmpl, Num) \
    X(CotSISEmpr, CotSISEmpr, Num) \
    X(APVCEmpr, APVCEmpr, Sgl) \
    X(APVCEmpl, APVCEmpl, Sgl) \
    X(AFPCuenta2, AFPCuenta2, Num) \
    X(AfVolCodAFP, AfVolCodAFP, Codigo) \
    X(AfVolCap, AfVolCap, Num) \
    X(AfVolAhorro, AfVolAhorro, Num) \
    X(AfVolUltCoti, AfVolUltCoti, Num) \
    X(CredCCAFValor, CredCCAFValor, Num) \
    X(CargasRetro, CargasRetro, Num) \
    X(CCAF, CCAF, Num) \
    X(idAFP, idAFP, Num) \
    X(Regimen, Regimen, Num) \
    X(ContrIndef, TipoPlazo, Num) \
    X(PorcRegAnt, PorcRegAnt, Sgl) \
    X(OptSegCes, OptSegCes, Num) \
    X(Pensionado, Pensionado, Flag) \
    X(RelAfp, RelAfp, Num) \
    X(RelSalud, RelSalud, Num) \
    X(RelImpto, RelImpto, Num) \
    X(TotalHaberes, TotalHaberes, Num) \
    X(TotDescuentos, TotDescuentos, Num) \
    X(DiasTrabReal, DiasTrabReal, Sgl) \
    X(ValSemCorr, ValSemCorr, Num) \
    X(ImponSegCesEmpl, ImponSegCesEmpl, Num) \
    X(CotTPesado, CotTPesado, Num) \
    X(SegAccEmpl, SegAccEmpl, Num) \
    X(BonoDomingo, BonoDomingo, Num) \
    X(BonoDomingoEx, BonoDomingoEx, Num) \
    X(ImponAfp21227, ImponAfp21227, Num) \
    X(ImponSC21227, ImponSC21227, Num) \
    X(CotAfp21227, CotAfp21227, Num) \
    X(CotSalud21227, CotSalud21227, Num) \
    X(CotSis21227, CotSis21227, Num) \
    X(CotAcc21227, CotAcc21227, Num) \
    X(CotSCesTrab21227, CotSCesTrab21227, Num) \
    X(CotSCesEmpr21227, CotSCesEmpr21227, Num) \
    X(CotCCAF21227, CotCCAF21227, Num) \
    X(ImponPactado21227, ImponPactado21227, Num) \
    X(ImponAcc21227, ImponAcc21227, Num) \
    X(ValNoTrab21227, ValNoTrab21227, Num) \
    X(IndemTE, IndemTE, Num) \
    X(MontoCovid, MontoCovid, Num) \
    X(Retenc3P, Retenc3P, Num) \
    X(RelRetenc3P, RelRetenc3P, Num)

// The month snapshot, EmplHist, in the order its columns are written.
#define QSR_COLUMNAS_EMPLHIST(X) \
    X(idAFP, idAFP, Num) \
    X(Regimen, Regimen, Num) \
    X(IdExCajaReg, IdExCajaReg, Num) \
    X(PorcRegAnt, PorcRegAnt, Sgl) \
    X(OptSegCes, OptSegCes, Num) \
    X(Pensionado, Pensionado, Flag) \
    X(Patronal, Patronal, Flag) \
    X(SegAccPat, SegAccPat, Flag) \
    X(idAFPSegCes, idAFPSegCes, Num) \
    X(TipoPlazo, TipoPlazo, Num) \
    X(ColMovFija, ColMovFija, Flag) \
    X(Finiquit, Vigente, NoFlag) \
    X(SubTrabJoven, SubTrabJoven, Flag) \
    X(SinImpto, SinImpto, Flag) \
    X(TasaIndemTE, TasaIndemTE, Num) \
    X(CodSind, CodSind, Num)
