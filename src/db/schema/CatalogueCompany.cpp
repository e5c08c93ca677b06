// The company tables of the catalogue: employees, salary rows, company months,
// month results, the monthly entry tables, organisation and registers, the
// human-resources records and the bulk-contract data, each in its current
// structure.  Columns keep the Jet type their creating step gave them, so a
// sister column of another table may be wider or narrower on purpose; index
// names are the ones the upgrade steps create, since steps drop them by name.
#include "db/schema/Catalogue.h"
#include "db/schema/CatalogueBuild.h"

namespace qsr {
namespace {

using namespace catalogue;

// ---------------------------------------------------------------------------
// Employees, salary rows and company months.
// ---------------------------------------------------------------------------

void AddCoreTables(std::vector<TableDef>& t) {
    // No primary index: upgraded files never got one, and the auto-increment
    // idEmpl with id_idEmpl identifies the row.  Rut, Sr and Cargo have no
    // width from any step: Rut as wide as the affiliate's RutAfVol, Cargo as
    // the employee import allows, Sr enough for "Srta.".
    t.push_back({"Empleados", kCompany,
        {
            Auto("idEmpl"),
            Col("idEmpresa", kLong),
            Txt("Rut", 12),
            Txt("Nombres", 25),
            Txt("ApPaterno", 25),
            Txt("ApMaterno", 25),
            Txt("Nombre", 50),
            Txt("Sr", 10),
            Txt("Cargo", 50),
            Col("FIngreso", kLong),
            Col("FTermino", kLong),
            Col("Indefinido", kInt),
            Col("Activo", kByte),
            Col("Regimen", kByte),
            Col("idAFP", kLong),
            Col("idIsapre", kLong),
            Col("FIngAFP", kLong),
            Col("PorcRegAnt", kSingle),
            Col("ConSegCes", kByte),
            Txt("CCosto", 12),
            Txt("Direc", 60),
            Txt("Comuna", 15),
            Txt("Ciudad", 15),
            Txt("Tel", 20),
            Txt("Cel", 20),
            Col("FNacim", kLong),
            Col("Pensionado", kBool),
            Col("TipoTrabajo", kByte),
            Col("Nacional", kByte),
            Col("Sexo", kByte),
            Col("RolPrivado", kByte),
            Txt("Codigo", 10),
            Txt("Obs", 60),
            Txt("RutAfVol", 12),
            Txt("NombresAfVol", 25),
            Txt("ApPaternoAfVol", 18),
            Txt("ApMaternoAfVol", 18),
            Col("AfVolActivo", kByte),
            Col("FDesdeSindic", kLong),
            Col("IdExCajaReg", kLong),
            Col("idAFPRecSegCes", kLong),
            Col("ColMovFija", kBool),
            Col("FFiniquito", kLong),
            Col("AnosPrevios", kByte),
            Col("NoLibroRemu", kBool),
            Txt("Banco", 30),
            Col("TipoCta", kByte),
            Txt("NroCta", 20),
            Col("VacaUsadas", kInt),
            Col("Patronal", kBool),
            Txt("email", 80),
            Col("SegAccPat", kBool),
            Col("EstCivil", kByte),
            Col("SubTrabJoven", kBool),
            Col("TipoTrab", kByte),
            Col("idBanco", kInt),  // 16-bit, though Bancos.idBanco is a Long
            Col("FRecVacac", kLong),
            Col("CodRegion", kByte, "0"),
            Col("CodCiudad", kInt, "0"),
            Col("CodComuna", kLong, "0"),
            Col("AjVacaProg", kByte, "0"),
            Col("SinImpto", kBool, "0"),
            Col("TipoJorn", kInt, "0"),
            Col("TipoDiscap", kByte, "0"),
            Col("TasaIndemTE", kSingle, "0"),
            Col("CodSind", kByte, "0"),
            Col("idComuna", kLong),
            Col("MesesPrevios", kByte),
            Col("BaseVacaAnual", kByte),
            Col("idPais", kLong),
            Txt("DirecNro", 15),
            Txt("DirecDpto", 15),
        },
        {
            Unique("RUT", {"idEmpresa", "Rut", "Codigo"}),
            Unique("id_idEmpl", {"idEmpresa", "idEmpl"}),
        }});

    // The step that added idSueldos put it in the first position.  Files
    // carry idx_EmprEmpl or, after the opening repair, idx_Empl as primary
    // index; the new-file structure is idx_EmprEmpl.  idx_EmplMes reads one
    // employee's months without passing over the other employees' (newer
    // than the files made before it).
    t.push_back({"Sueldos", kCompany,
        {
            Auto("idSueldos"),
            Col("AnoMes", kLong),
            Col("idEmpl", kLong),
            Col("SueldoBase", kDouble),
            Col("Bono", kLong),
            Col("Gratific", kLong),
            Col("Colac", kLong),
            Col("Moviliz", kLong),
            Col("DiasNoTrab", kSingle),
            Col("AsigFamiliar", kDouble),
            Col("HorasExt", kSingle),
            Col("idAFP", kLong),
            Col("DiasLicenc", kByte),
            Col("Comision", kDouble),
            Col("HorasExt100", kSingle),
            Col("SueldoUF", kSingle),
            Col("OtrasHrsExt", kSingle),
            Col("idEmpresa", kLong),
            Col("idCCosto", kLong),
            Col("ImpSegCes", kLong),
            Col("NCargasFam", kByte),
            Col("NCargasMat", kByte),
            Col("NCargasInv", kByte),
            Col("TramoAsigFam", kByte),
            Col("HorasSem", kSingle),
            Col("DiasMensuales", kSingle),
            Col("IdCajaEmpl", kLong),
            Col("IdExCajaReg", kLong),
            Col("MinAtrasos", kLong),
            Col("DiasSemana", kSingle),
            Col("idZona", kInt),
            Col("ImpSIS", kLong),
            Col("MayorRet", kLong),
            Col("LiquidoEsp", kLong),
            Col("LiquidoObt", kLong),
            Col("TSueldo", kByte, "1"),
            Col("PTPesado", kSingle),
            Col("idSucursal", kInt, "0"),
            Col("nOtrasHrsExt", kSingle, "0"),
            Col("RebBImptoEx", kLong, "0"),
            Col("AdicAfp", kByte, "0"),
            Col("SegCovid", kByte, "0"),
            Col("AFP_FCS", kBool, "0"),
            Col("CodBonoLRE", kInt),
            Col("Retenc3P", kBool),
        },
        {
            Pk("idx_EmprEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
            Unique("idx_Corr", {"idSueldos"}),
            Plain("idx_EmplMes", {"idEmpresa", "idEmpl", "AnoMes"}),
        }});

    // In the common file for the combined layout and as the local copy in
    // each separate company file, with the same columns and indexes.  The
    // old Mutual column is only copied from month to month; Double holds
    // whatever number it carries.
    t.push_back({"AnoMesEmpr", DbFileKind::Both,
        {
            Auto("idAnoMesEmp"),
            Col("idEmpresa", kLong),
            Col("AnoMes", kLong),
            Col("Cierre", kByte),
            Col("Seguro", kInt),
            Col("PorcSeguro", kSingle),
            Col("idCaja", kLong),
            Col("PorcCaja", kSingle),
            Col("Mutual", kDouble),
            Txt("TxBono", 20),
            Col("DescZona", kLong),
            Col("FactorZona", kSingle),
            Col("TopeZona", kLong),
            Col("AsigFamPorTramo", kByte),
            Col("RangoSIS", kByte),
            Col("idZona", kInt, "0"),
            Col("idCiaCovid", kInt, "0"),
            Col("PrimaCovid", kSingle, "0"),
        },
        {
            Pk("idxAnoMes", {"idAnoMesEmp"}),
            Unique("EmprAnoMes", {"idEmpresa", "AnoMes"}),
        }});
}

// ---------------------------------------------------------------------------
// Month results.
// ---------------------------------------------------------------------------

void AddResultTables(std::vector<TableDef>& t) {
    // No primary index (none was ever created); Idx_Empr is the row's key.
    // id_idEmpl carries the month as well, so that the reading of one
    // employee's earlier months passes over no other employee's (files made
    // before it hold the index without AnoMes).
    t.push_back({"Resumen", kCompany,
        {
            Col("idEmpresa", kLong),
            Col("AnoMes", kLong),
            Col("idEmpl", kLong),
            Col("SueldoBase", kDouble),
            Col("Fecha", kLong),
            Col("Gratif", kLong),
            Col("TotTribut", kLong),
            Col("TotNoTribut", kLong),
            Col("ImponPrev", kLong),
            Col("ImponSegCes", kLong),
            Col("AFP", kLong),
            Col("Isapre", kLong),
            Col("AdicIsapre", kLong),
            Col("BImponImpUnic", kLong),
            Col("Liquido", kLong),
            Col("DiasTrab", kSingle),
            Col("Bono", kLong),
            Col("Impto", kLong),
            Col("HorasExt", kLong),
            Col("Anticipo", kLong),
            Col("AsigFamiliar", kLong),
            Col("APV", kLong),
            Col("SegCes", kLong),
            Col("SegCesEmpl", kLong),
            Col("SegAcc", kDouble),
            Col("Comision", kDouble),
            Col("HorasExt100", kSingle),  // Single, while HorasExt is Long
            Col("Prestamo", kLong),
            Col("DiasNoTrab", kSingle),
            Col("DiasLic", kByte),  // never widened, unlike DiasNoTrab
            Col("OtrasHrsExt", kLong),
            Col("OtrosDesc", kLong),
            Col("BononoImp", kLong),
            Col("ValNoTrab", kLong),
            Col("idCCosto", kLong),
            Col("RebZona", kDouble),
            Col("CotSisEmpl", kLong),
            Col("CotSisEmpr", kLong),
            Col("CargasRetro", kLong),
            Col("APVCEmpr", kLong),
            Col("APVCEmpl", kLong),
            Col("CredCCAFValor", kLong),
            Col("AFPCuenta2", kLong),
            Txt("AfVolCodAFP", 2),
            Col("AfVolCap", kLong),
            Col("AfVolAhorro", kLong),
            Col("AfVolUltCoti", kByte),
            Col("Moviliz", kLong),
            Col("Colac", kLong),
            Col("CCAF", kLong),
            Col("idAFP", kLong),
            Col("Regimen", kByte),
            Col("ContrIndef", kByte),
            Col("PorcRegAnt", kSingle),
            Col("OptSegCes", kByte),
            Col("Pensionado", kBool),
            Col("RelAfp", kLong),
            Col("RelSalud", kLong),
            Col("RelImpto", kLong),
            Col("TotalHaberes", kLong),
            Col("DiasTrabReal", kSingle),
            Col("ValSemCorr", kDouble),
            Col("ImponSegCesEmpl", kLong),
            Col("DescAtraso", kLong),
            Col("TSueldo", kByte, "1"),
            Col("CotTPesado", kLong),
            Col("Aux", kDouble),
            Col("FVersion", kLong),
            Col("DiasTrabLib", kSingle),
            Col("SegAccEmpl", kLong),
            Col("BonoDomingo", kLong),
            Col("BonoDomingoEx", kLong),
            Col("TotDescuentos", kLong),
            Col("SegAccSanna", kInt, "0"),  // 16-bit, as its step made it
            Col("ImponSanna", kLong, "0"),
            Col("DepConv", kLong, "0"),
            Col("CotSaludAjst", kLong, "0"),
            Col("DiasTrabLiq", kSingle, "-1"),
            Col("ImponAfp21227", kLong, "0"),
            Col("ImponSC21227", kLong, "0"),
            Col("CotAfp21227", kLong, "0"),
            Col("CotSalud21227", kLong, "0"),
            Col("CotSIS21227", kLong, "0"),
            Col("CotAcc21227", kLong, "0"),
            Col("CotSCesTrab21227", kLong, "0"),
            Col("CotSCesEmpr21227", kLong, "0"),
            Col("CotCCAF21227", kLong, "0"),
            Col("ImponPactado21227", kLong, "0"),
            Col("SubLiquido", kLong, "0"),
            Col("ValNoTrab21227", kLong, "0"),
            Col("IndemTE", kLong, "0"),
            Col("CotAdicAfp", kLong, "0"),
            Col("ImponSIS", kLong, "0"),
            Col("MontoCovid", kLong, "0"),
            Col("Retenc3P", kLong),
            Col("ImponAcc21227", kLong),
            Col("RelRetenc3P", kLong),
        },
        {
            Unique("Idx_Empr", {"idEmpresa", "AnoMes", "idEmpl"}),
            Plain("id_idEmpl", {"idEmpresa", "idEmpl", "AnoMes"}),
        }});

    t.push_back({"EmplHist", kCompany,
        {
            Req(Col("idEmpresa", kLong)),
            Req(Col("AnoMes", kLong)),
            Req(Col("idEmpl", kLong)),
            Col("idAFP", kLong),
            Col("Regimen", kByte),
            Col("PorcRegAnt", kSingle),
            Col("OptSegCes", kByte),
            Col("Pensionado", kBool),
            Col("Patronal", kBool),
            Col("IdExCajaReg", kLong),
            Col("idAFPSegCes", kLong),
            Col("TipoPlazo", kByte),
            Col("ColMovFija", kBool),
            Col("Finiquit", kBool),
            Col("FVersion", kLong),
            Col("SegAccPat", kBool),
            Col("SubTrabJoven", kBool),
            Col("SinImpto", kBool, "0"),
            Col("TasaIndemTE", kSingle, "0"),
            Col("CodSind", kByte, "0"),
        },
        {
            Pk("idxEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
        }});
}

// ---------------------------------------------------------------------------
// Monthly entry tables.
// ---------------------------------------------------------------------------

void AddMonthlyEntryTables(std::vector<TableDef>& t) {
    t.push_back({"Bonos", kCompany,
        {
            Auto("idBono"),
            Col("idEmpl", kLong),
            Col("AnoMes", kLong),
            Txt("Descrip", 50),
            Col("Monto", kDouble),
            Col("Imponible", kByte),
            Col("idEmpresa", kLong),
            Col("TipoValor", kByte),
            Col("SemCorrida", kBool),
            Col("Gratif", kBool),
            Col("HExtra", kBool),
            Col("Proporc", kByte),
            Col("bInverso", kByte),
            Col("Valor", kDouble),
            Col("CodLRE", kInt, "0"),
            Col("Cuota", kInt),  // BonosAdm.Cuota is a Byte
        },
        {
            Pk("ixCorr", {"idBono"}),
            Plain("ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}),
        }});

    t.push_back({"TiposBono", kCompany,
        {
            Auto("idTBono"),
            Req(Col("idEmpresa", kLong)),
            Txt("CodTBono", 10),
            Req(Txt("Descrip", 50)),
            Col("ImponTrib", kByte),
            Col("SemCorrida", kBool),
            Col("Gratif", kBool),
            Col("HExtra", kBool),
            Col("Proporc", kByte),
            Col("bInverso", kByte),
            Col("CodLRE", kLong),  // Long here, 16-bit in Bonos and Descuentos
            Col("Finiq", kBool),
            Col("Fijo", kBool),
            Col("Vigente", kBool),
        },
        {
            Pk("PK_TBono", {"idEmpresa", "idTBono"}),
            Unique("idx_CodTBono", {"idEmpresa", "CodTBono"}),
        }});

    t.push_back({"BonosAdm", kCompany,
        {
            Auto("idBonoAdm"),
            Req(Col("idEmpresa", kLong)),
            Req(Col("idEmpl", kLong)),
            Req(Col("AnoMes", kLong)),
            Req(Col("idTBono", kLong)),
            Col("TipoValor", kByte),
            Col("Monto", kDouble),
            Col("Valor", kDouble),
            Col("Cuota", kByte),
        },
        {
            Pk("PK_BonosAdm", {"idEmpresa", "idBonoAdm"}),
            Plain("idx_BonoAdm", {"idEmpresa", "idEmpl", "AnoMes"}),
        }});

    t.push_back({"Descuentos", kCompany,
        {
            Auto("idDescuento"),
            Col("idEmpl", kLong),
            Col("AnoMes", kLong),
            Txt("Descrip", 50),
            Col("Monto", kDouble),
            Col("idEmpresa", kLong),
            Col("TipoValor", kByte),
            Col("Valor", kLong, "0"),
            Col("CodLRE", kInt, "0"),
            Col("Proporc", kByte),
        },
        {
            Pk("ixCorr", {"idDescuento"}),
            Plain("ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}),
        }});

    t.push_back({"Anticipos", kCompany,
        {
            Auto("idAnticip"),
            Col("idEmpl", kLong),
            Col("AnoMes", kLong),
            Txt("Descrip", 50),
            Col("Monto", kLong),
            Col("Dia", kByte),
            Col("idEmpresa", kLong),
        },
        {
            Pk("ixCorr", {"idAnticip"}),
            Plain("ixEmpl", {"idEmpresa", "idEmpl", "AnoMes"}),
        }});

    t.push_back({"Prestamos", kCompany,
        {
            Auto("idPrestamo"),
            Col("idEmpl", kLong),
            Col("AnoMes", kLong),
            Txt("Descrip", 50),
            Col("Monto", kDouble),
            Col("idEmpresa", kLong),
            Col("NCuotas", kInt),
            Col("CuotaActual", kInt),
            Col("TipoValor", kByte),
            Col("Valor", kLong, "0"),
        },
        {
            Pk("ixCorr", {"idPrestamo"}),
            Plain("idx_EmprEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
        }});

    t.push_back({"Licencias", kCompany,
        {
            Auto("idLicencia"),
            Col("idEmpl", kLong),
            Col("AnoMes", kLong),
            Col("DiaInicio", kByte),
            Col("nDias", kSingle),
            Col("idEmpresa", kLong),
            Txt("NumLicencia", 15),
            Col("IdMovPersonal", kLong),
            Col("AccidenteTrabajo", kBool),
            Col("Parcial", kBool),
        },
        {
            Pk("ixCorr", {"idLicencia"}),
            Plain("idx_EmprEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
        }});

    // In the new-file structure Idx_Inicio is the primary index; files that
    // went through the older ladder keep ixCorr as primary and lack it.
    t.push_back({"DiasLibres", kCompany,
        {
            Auto("idDia"),
            Col("idEmpl", kLong),
            Col("AnoMes", kLong),
            Col("DiaInicio", kByte),
            Col("nDias", kSingle),
            Col("idEmpresa", kLong),
            Col("Tipo", kByte),
            Col("Ano", kInt),
            Col("nHabiles", kSingle),
            Col("IdMovPersonal", kLong),
            Col("nHoras", kSingle),
            Col("idInicio", kLong),
        },
        {
            Pk("Idx_Inicio", {"idEmpresa", "idEmpl", "AnoMes", "DiaInicio"}),
            Unique("ixCorr", {"idDia"}),
            Plain("idx_EmprEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
        }});

    t.push_back({"IsapreEmp", kCompany,
        {
            Auto("idIsapreEmp"),
            Col("AnoMes", kLong),
            Col("idEmpl", kLong),
            Col("idIsapre", kLong),
            Col("ValorUF", kSingle),
            Col("Valor", kSingle),
            Col("TipoValor", kByte),
            Col("idEmpresa", kLong),
            Txt("NumContrato", 16),
            Col("AdicSalud", kSingle),
            Col("monAdicSalud", kByte),
        },
        {
            Pk("idx_EmprEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
            Unique("idx_Id", {"idIsapreEmp"}),
        }});

    // idx_EmplMes serves the sums over one employee's months (newer than
    // the files made before it).
    t.push_back({"APVEmp", kCompany,
        {
            Auto("IdAPVEmp"),
            Col("AnoMes", kLong),
            Col("idEmpl", kLong),
            Col("idAPV", kLong),
            Col("TipoAPV", kByte),
            Col("ValorAPV", kSingle),
            Col("idEmpresa", kLong),
            Txt("NumContrato", 20),
            Col("FormaPago", kByte),
            Col("ValorAPVPs", kLong),
            Col("idRegimen", kByte),
            Col("TipoDepConv", kByte, "0"),
            Col("ValorDepConv", kSingle, "0"),
            Col("ValorDepConvPs", kLong, "0"),
        },
        {
            Pk("ixCorr", {"IdAPVEmp"}),
            Plain("idx_EmprEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
            Plain("idx_EmplMes", {"idEmpresa", "idEmpl", "AnoMes"}),
        }});

    t.push_back({"APVCEmp", kCompany,
        {
            Auto("IdAPVCEmp"),
            Col("IdEmpl", kLong),
            Col("IdAPV", kLong),
            Col("AnoMes", kLong),
            Col("TipoAPV", kByte),
            Col("ValorEmpleado", kSingle),
            Col("ValorEmpresa", kSingle),
            Col("ValorPsEmpleado", kLong),
            Col("ValorPsEmpresa", kLong),
            Col("IdEmpresa", kLong),
            Txt("NumContrato", 20),
            Col("FormaPago", kByte),
            Col("idRegimen", kByte),
        },
        {
            Pk("ixCorr", {"IdAPVCEmp"}),
            Unique("ixEmpl", {"IdEmpresa", "IdEmpl", "AnoMes", "IdAPV"}),
        }});

    t.push_back({"Cuenta2Emp", kCompany,
        {
            Auto("IdCuenta2Emp"),
            Col("IdEmpl", kLong),
            Col("IdAFP", kLong),
            Col("AnoMes", kLong),
            Col("TipoCuenta2", kByte),
            Col("ValorCuenta2", kSingle),
            Col("ValorCuenta2Ps", kLong),
            Col("IdEmpresa", kLong),
            Txt("NumContrato", 20),
        },
        {
            Pk("ixCorr", {"IdCuenta2Emp"}),
            Unique("ixEmpl", {"IdEmpresa", "IdEmpl", "AnoMes", "IdAFP"}),
        }});

    // ixEmpl is deliberately not unique: one employee may pay several
    // instalments to the same Caja in a month.
    t.push_back({"CredCaja", kCompany,
        {
            Auto("IdCredCaja"),
            Col("IdEmpl", kLong),
            Col("IdCaja", kLong),
            Col("AnoMes", kLong),
            Col("TipoValor", kByte),
            Col("ValorCuota", kSingle),
            Col("ValorCuotaPs", kLong),
            Col("NCuotas", kInt),
            Col("CuotaActual", kInt),
            Col("IdEmpresa", kLong),
            Txt("Obs", 20),
            Col("TipoDesc", kByte),
        },
        {
            Pk("ixCorr", {"IdCredCaja"}),
            Plain("ixEmpl", {"IdEmpresa", "IdEmpl", "AnoMes", "IdCaja"}),
        }});

    t.push_back({"AfiliadoVoluntario", kCompany,
        {
            Auto("IdAfVol"),
            Col("IdEmpl", kLong),
            Col("IdAFP", kLong),
            Col("AnoMes", kLong),
            Col("TipoAfVol", kByte),
            Col("ValorCapVol", kSingle),
            Col("ValorAhorroVol", kSingle),
            Col("UltimaCotizacion", kByte),
            Col("IdEmpresa", kLong),
        },
        {
            Pk("ixCorr", {"IdAfVol"}),
            Unique("ixEmpl", {"IdEmpresa", "IdEmpl", "AnoMes"}),
        }});

    t.push_back({"CargasRetroactivas", kCompany,
        {
            Auto("IdCargaRetroactiva"),
            Col("IdEmpl", kLong),
            Col("AnoMes", kLong),
            Col("Monto", kSingle),
            Col("IdEmpresa", kLong),
            Txt("Descrip", 50),
            Col("NumCargas", kInt),
        },
        {
            Pk("ixCorr", {"IdCargaRetroactiva"}),
            Unique("ixEmpl", {"IdEmpresa", "IdEmpl", "AnoMes"}),
        }});

    t.push_back({"MovPersonal", kCompany,
        {
            Auto("IdMovPersonal"),
            Col("IdEmpl", kLong),
            Col("AnoMes", kLong),
            Col("TipoMov", kByte),
            Col("Desde", kLong),
            Col("Hasta", kLong),
            Col("IdEmpresa", kLong),
            Col("Reduc21227", kSingle, "0"),
            Col("ImponPactado", kLong, "0"),
            Col("PRenta21227", kSingle, "0"),
            Col("PlanUF21227", kSingle, "0"),
            Col("PagoAFC21227", kLong, "0"),
        },
        {
            Pk("ixCorr", {"IdMovPersonal"}),
            Plain("ixEmpl", {"IdEmpresa", "IdEmpl", "AnoMes"}),
        }});

    t.push_back({"AsistDiario", kCompany,
        {
            Auto("idAsist"),
            Req(Col("idEmpl", kLong)),
            Req(Col("AnoMes", kLong)),
            Col("idEmpresa", kLong),
            Col("DiasTrab", kByte),
            Col("DiasFest", kByte),
            Col("Diario", kLong),  // one bit per day of the month
        },
        {
            Pk("idx_EmprEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
            Unique("ixAsist", {"idAsist"}),
        }});

    t.push_back({"HorasDomingo", kCompany,
        {
            Auto("idHrsDomingo"),
            Col("idEmpresa", kLong),
            Col("idEmpl", kLong),
            Col("AnoMes", kLong),
            Col("Dia", kByte),
            Col("Horas", kSingle),
            Col("HrsExtra", kSingle),
            Col("PorcAdic", kSingle),
            Col("PorcExtra", kSingle),
        },
        {
            Pk("idx_Prim", {"idHrsDomingo"}),
            Unique("idx_Empr", {"idEmpresa", "idEmpl", "AnoMes", "Dia"}),
            Plain("idx_Mes", {"idEmpresa", "AnoMes"}),
        }});
}

std::vector<TableDef> BuildCompanyTables() {
    std::vector<TableDef> tables;
    AddCoreTables(tables);
    AddResultTables(tables);
    AddMonthlyEntryTables(tables);
    catalogue::AddOrganisationTables(tables);
    catalogue::AddHumanResourcesTables(tables);
    return tables;
}

}  // namespace

const std::vector<TableDef>& CompanyTables() {
    static const std::vector<TableDef> tables = BuildCompanyTables();
    return tables;
}

}  // namespace qsr
