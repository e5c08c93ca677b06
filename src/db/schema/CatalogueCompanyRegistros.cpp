// The company tables of the catalogue that record rather than pay:
// organisation, documents, counters, re-liquidations and terminations, the
// human-resources records and the bulk-contract data (see
// CatalogueCompany.cpp for the rule the columns and indexes follow).
#include "db/schema/Catalogue.h"
#include "db/schema/CatalogueBuild.h"

namespace qsr::catalogue {

// ---------------------------------------------------------------------------
// Organisation, documents, counters, re-liquidations and terminations.
// ---------------------------------------------------------------------------

void AddOrganisationTables(std::vector<TableDef>& t) {
    // The kCompany tag is the file kind that CreateTables in NewDatabase.cpp tests through Holds,
    // so a table tagged this way is made in every company file and in a combined common file, but
    // not in a separate common file. Here the primary key is the auto id alone. The unique index
    // on (idEmpresa, CCosto) lets two companies use the same CCosto but refuses a second one
    // within a company. Vigente is declared with "1", so rows inserted without it count as
    // current.
    t.push_back({"CCostos", kCompany,
        {
            Auto("idCCosto"),
            Txt("CCosto", 15),
            Col("idEmpresa", kLong),
            Txt("Descrip", 50),
            Col("Vigente", kBool, "1"),
        },
        {
            Pk("EmprCCosto", {"idCCosto"}),
            Unique("ixCCosto", {"idEmpresa", "CCosto"}),
        }});

    // The unique index on (idEmpresa, CodSuc) was dropped again: two
    // branches may share a code.
    t.push_back({"Sucursales", kCompany,
        {
            Auto("idSucursal"),
            Col("idEmpresa", kLong),
            Txt("CodSuc", 10),
            Txt("Sucursal", 50),
            Col("idComuna", kLong),
            Txt("RolAvaluo", 10),
            Txt("RolPatente", 26),
            Col("Tipo", kByte),
            Col("Vigente", kBool, "1"),
            Col("CodComuna", kLong),
        },
        {
            Pk("idxSuc", {"idEmpresa", "Sucursal"}),
            Unique("idxCorr", {"idSucursal"}),
            Plain("idxComu", {"idEmpresa", "idComuna"}),
        }});

    // This table has the same shape as CCostos: the primary key is on the auto id, and Codigo is
    // unique only within an idEmpresa. For example, company 3 and company 4 may each hold Codigo
    // "A1", but a second "A1" for company 3 fails at insert. The column is spelled IdAreaNegocio
    // with a capital I, unlike the idEmpresa beside it, and SQL text should keep that spelling.
    t.push_back({"AreaNegocio", kCompany,
        {
            Auto("IdAreaNegocio"),
            Col("idEmpresa", kLong),
            Txt("Codigo", 15),
            Txt("Descripcion", 50),
        },
        {
            Pk("idxCorr", {"IdAreaNegocio"}),
            Unique("idxCod", {"idEmpresa", "Codigo"}),
        }});

    // The names are crossed as the step created them: idx_Cod holds the
    // RUT and idx_Rut the code.
    t.push_back({"Sindicatos", kCompany,
        {
            Auto("idSindic"),
            Req(Col("idEmpresa", kLong)),
            Req(Col("RutSind", kLong)),
            Req(Col("CodSind", kByte)),
            Req(Txt("Sindicato", 30)),
        },
        {
            Pk("idx_Cod", {"idEmpresa", "RutSind"}),
            Unique("idx_Rut", {"idEmpresa", "CodSind"}),
            Unique("idx_Corr", {"idSindic"}),
        }});

    // The primary key index is named IdCCosto but covers IdCCostoAdv, so index names here are
    // labels and not column names. Codigo is unique within an IdEmpresa. idPadre, Nivel and Estado
    // are plain numbers: no constraint or index in this definition relates idPadre to another row.
    // Nombre takes only 15 characters, against 50 for Descripcion.
    t.push_back({"CCostosAdv", kCompany,
        {
            Auto("IdCCostoAdv"),
            Col("IdEmpresa", kLong),
            Col("idPadre", kLong),
            Txt("Codigo", 15),
            Txt("Nombre", 15),
            Txt("Descripcion", 50),
            Col("Nivel", kByte),
            Col("Estado", kByte),
        },
        {
            Pk("IdCCosto", {"IdCCostoAdv"}),
            Unique("EmpCod", {"IdEmpresa", "Codigo"}),
        }});

    // The unique index allows at most one row per company, AnoMes, employee and IdCCostoAdv. A
    // split of one employee's month over two CCostosAdv rows is therefore two rows, for example
    // with Porcentaje 60 and 40. Nothing in this definition makes the Porcentaje values of one
    // employee and month reach any total. IdCCostoAdv shares its name with the auto id of
    // CCostosAdv, but no constraint here ties the two together.
    t.push_back({"EmplCCostosAdv", kCompany,
        {
            Auto("IdEmplCCostoAdv"),
            Col("IdEmpresa", kLong),
            Col("AnoMes", kLong),
            Col("IdEmpl", kLong),
            Col("IdCCostoAdv", kLong),
            Col("Porcentaje", kSingle),
        },
        {
            Pk("IdEmplCCosto", {"IdEmplCCostoAdv"}),
            Unique("EmpCCosto", {"IdEmpresa", "AnoMes", "IdEmpl", "IdCCostoAdv"}),
        }});

    // The index is Plain, so several messages may share one (idEmpresa, AnoMes, idEmpl). Because
    // it leads with company and month, both "all alerts of a company for a month" and "one
    // employee's alerts that month" read a single index range. Only idEmpresa and AnoMes are
    // wrapped in Req. idEmpl is not.
    t.push_back({"Alertas", kCompany,
        {
            Auto("idAlerta"),
            Req(Col("idEmpresa", kLong)),
            Req(Col("AnoMes", kLong)),
            Col("idEmpl", kLong),  // 0: every employee of the company
            Txt("Mensaje", 150),
        },
        {
            Pk("Prim", {"idAlerta"}),
            Plain("Alerta", {"idEmpresa", "AnoMes", "idEmpl"}),
        }});

    // The primary key is (idEmpresa, TipoDocRTF, Nombre) rather than the auto id. A company may
    // therefore reuse a Nombre under different TipoDocRTF values, but not twice under the same
    // one. idTipoDoc has no index of its own in this definition, so a search on it alone finds
    // none.
    t.push_back({"TipoDocEmp", kCompany,
        {
            Auto("idTipoDoc"),
            Col("idEmpresa", kLong),
            Txt("Nombre", 30),
            Txt("FileRTF", 50),
            Col("TipoDocRTF", kLong),
        },
        {
            Pk("idx_EmprTipo", {"idEmpresa", "TipoDocRTF", "Nombre"}),
        }});

    // This table has no auto column, and its primary key is idEmpresa alone. That gives one row
    // per company holding three Ult values, each followed by its FUlt column. A second insert for
    // the same company is refused, so later changes must update the existing row.
    t.push_back({"Timbraje", kCompany,
        {
            Col("idEmpresa", kLong),
            Col("UltImpreso", kLong),
            Col("FUltImpreso", kLong),
            Col("UltTimbrado", kLong),
            Col("FUltTimbrado", kLong),
            Col("UltUsado", kLong),
            Col("FUltUsado", kLong),
        },
        {
            Pk("idxEmpr", {"idEmpresa"}),
        }});

    // The one company table without idEmpresa: the list number is the
    // auto-increment id itself.
    t.push_back({"NominasBco", kCompany,
        {
            Auto("idNomina"),
            Req(Col("Fecha", kLong)),
        },
        {
            Pk("idx_Cod", {"idNomina"}),
        }});

    // The primary key gives one row per IdEmpresa and Ano, holding that year's NumCertif.
    // IdEmpresaAno is kept unique by its own index, so lookups by either the pair or the auto id
    // are indexed.
    t.push_back({"EmpresaAno", kCompany,
        {
            Auto("IdEmpresaAno"),
            Col("IdEmpresa", kLong),
            Col("Ano", kInt),
            Col("NumCertif", kLong),
        },
        {
            Pk("idx_EmprAno", {"IdEmpresa", "Ano"}),
            Unique("idx_idEmprAno", {"IdEmpresaAno"}),
        }});

    // Two unique rules apply. Empl allows one row per employee, company and year. Idx_Numero stops
    // two rows of one company and year from sharing a NumCertif. For example, number 12 may be
    // used in 2 different years, but only once within one year. Empl leads with Ano, so it also
    // serves a search by year across companies.
    t.push_back({"CertifEmpl", kCompany,
        {
            Auto("IdCertifEmpl"),
            Col("IdEmpresa", kLong),
            Col("IdEmpl", kLong),
            Col("Ano", kInt),
            Col("NumCertif", kLong),
        },
        {
            Pk("idCert", {"IdCertifEmpl"}),
            Unique("Empl", {"Ano", "IdEmpresa", "IdEmpl"}),
            Unique("Idx_Numero", {"IdEmpresa", "Ano", "NumCertif"}),
        }});

    // Only IdReliq is unique, so an employee may hold several rows for the same AnoMes. The three
    // Plain indexes serve searches by employee and AnoMesTermino without the company, by AnoMes
    // alone, and by company, month and employee. DifSegAcc and DifSISEmpr are the only Dif columns
    // declared with "0". UTMsMes is the only kDouble column.
    t.push_back({"Reliquidacion", kCompany,
        {
            Auto("IdReliq"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Col("AnoMes", kLong),
            Col("AnoMesInicio", kLong),
            Col("AnoMesTermino", kLong),
            Col("Monto", kLong),
            Col("DifImpuesto", kLong),
            Col("DifAFP", kLong),
            Col("DifIsapre", kLong),
            Col("Saldo", kLong),
            Txt("Descrip", 50),
            Col("UTMsMes", kDouble),
            Col("FijoMes", kLong),
            Col("DifSegCesEmpr", kLong),
            Col("DifSegCesEmpl", kLong),
            Col("DifSegAcc", kLong, "0"),
            Col("DifSISEmpr", kLong, "0"),
            Col("ImpTrib", kByte),
            Col("DifRetenc3P", kLong),
            Col("Fecha", kLong),
            Col("FVersion", kLong),
            Col("DifCCAF", kLong),
        },
        {
            Pk("idxCorr", {"IdReliq"}),
            Plain("idxEmpl", {"IdEmpl", "AnoMesTermino"}),
            Plain("idxAnoMes", {"AnoMes"}),
            Plain("idx_EmprEmpl", {"IdEmpresa", "AnoMes", "IdEmpl"}),
        }});

    // idx_EmplMes finds one employee's details without passing over the
    // company's (newer than the files made before it).
    t.push_back({"DetReliq", kCompany,
        {
            Auto("idDetRel"),
            Col("idReliq", kLong),
            Col("idEmpresa", kLong),
            Col("AnoMes", kLong),
            Col("idEmpl", kLong),
            Col("TotTrib", kLong),
            Col("ImponPrev", kLong),
            Col("Afp", kLong),
            Col("Salud", kLong),
            Col("Impto", kLong),
            Col("SisEmpr", kLong),
            Col("SisEmpl", kLong),
            Col("SegCesEmpr", kLong),
            Col("SegCesEmpl", kLong),
            Col("BaseImpto", kLong),
            Col("RebZona", kLong),
            Col("ImptoCert", kLong),
            Col("SegAcc", kLong, "0"),
            Col("CCAF", kLong),
            Col("Retenc3P", kLong),
        },
        {
            Pk("Reliq1", {"idReliq", "AnoMes"}),
            Unique("idDet", {"idDetRel"}),
            Plain("idx_EmprEmpl", {"idEmpresa", "AnoMes", "idEmpl"}),
            Plain("idx_EmplMes", {"idEmpresa", "idEmpl", "AnoMes"}),
        }});

    // The primary key allows one row per company, employee and idMovPersonal. idxCorr keeps the
    // auto idCausa unique as well, so a row can be reached by either key. Amounts are kLong, but
    // DiasVacPagar is kSingle and can hold a fraction of a day. Modif and bVar are kBool flags
    // with no declared default.
    t.push_back({"CausaFiniq", kCompany,
        {
            Auto("idCausa"),
            Col("idEmpresa", kLong),
            Col("idEmpl", kLong),
            Col("idMovPersonal", kLong),
            Col("FAvisoEscr", kLong),
            Col("CodArtic", kByte),
            Col("AnoMes", kLong),
            Col("FCalc", kLong),
            Col("Modif", kBool),
            Col("idUsuario", kInt),
            Col("bVar", kBool),
            Col("UAnoMes", kLong),
            Col("SBase", kLong),
            Col("BFijos", kLong),
            Col("Gratif", kLong),
            Col("Colac", kLong),
            Col("Moviliz", kLong),
            Col("BVariab", kLong),
            Col("SemCorr", kLong),
            Col("TopeAnual", kLong),
            Col("AnosIndem", kByte),
            Col("DiasVacPagar", kSingle),
            Col("AFC", kLong),
            Col("RetAlimentos", kLong),
            Col("IndAviso", kLong),
            Col("IndAnos", kLong),
            Col("IndFeriado", kLong),
            Col("Finiquito", kLong),
        },
        {
            Pk("idxCod", {"idEmpresa", "idEmpl", "idMovPersonal"}),
            Unique("idxCorr", {"idCausa"}),
        }});
}

// ---------------------------------------------------------------------------
// Human-resources records and bulk-contract data.
// ---------------------------------------------------------------------------

void AddHumanResourcesTables(std::vector<TableDef>& t) {
    // The unique EmpEmpl index allows at most one row per company and employee, so further data
    // for an employee must update the row already there. RH_AntecedConducir follows the same rule.
    // The other RH_ tables below use a Plain EmpEmpl index and take many rows per employee.
    // TipoVisa and idPais are declared with "0".
    t.push_back({"RH_AdicEmpl", kCompany,
        {
            Auto("Id"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Col("EstadoCivil", kByte),
            Col("NroCalzado", kByte),
            Col("TallaRopa", kByte),
            Col("GrupoSangre", kByte),
            Col("Alergico", kByte),
            Col("PersonalDestacado", kByte),
            Txt("Obs", 100),
            Col("TipoVisa", kByte, "0"),
            Txt("Pais", 25),
            Txt("Pasaporte", 15),
            Col("idPais", kInt, "0"),  // 16-bit, while Empleados.idPais is Long
        },
        {
            Pk("IdAdicEmpl", {"Id"}),
            Unique("EmpEmpl", {"IdEmpresa", "IdEmpl"}),
        }});

    // Like RH_AdicEmpl, EmpEmpl is unique here. Inserting a second row for an employee who already
    // has one fails, so changes to a licence go through an update of the existing row. The dates
    // are kLong, as in the other RH_ tables.
    t.push_back({"RH_AntecedConducir", kCompany,
        {
            Auto("Id"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Col("TipoLicencia", kByte),
            Txt("Municipalidad", 30),
            Col("FechaUltControl", kLong),
            Col("FechaVencim", kLong),
            Txt("Restricciones", 100),
            Col("HojaVidaConducir", kByte),
        },
        {
            Pk("IdAntecedConducir", {"Id"}),
            Unique("EmpEmpl", {"IdEmpresa", "IdEmpl"}),
        }});

    // The Plain EmpEmpl index lets one employee hold any number of rows. DiasReposo is a kInt
    // column of its own. Nothing in this table ties it to FechaInicio, FechaTermino or FechaAlta,
    // so code that writes one of them must keep the others in step itself.
    t.push_back({"RH_AccidenteTrabajo", kCompany,
        {
            Auto("Id"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Col("TipoAccidente", kByte),
            Txt("Patologia", 100),
            Col("ClasifAccidente", kByte),
            Col("FechaInicio", kLong),
            Col("FechaTermino", kLong),
            Col("FechaAlta", kLong),
            Col("DiasReposo", kInt),
        },
        {
            Pk("IdAccidenteTrabajo", {"Id"}),
            Plain("EmpEmpl", {"IdEmpresa", "IdEmpl"}),
        }});

    // Several rows per employee are allowed through the Plain EmpEmpl index. FechaVenc is the only
    // date column here declared with "0", so a row inserted without it holds 0 rather than
    // whatever the undeclared FechaExamen holds.
    t.push_back({"RH_ExamenMutual", kCompany,
        {
            Auto("Id"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Txt("TipoExamen", 30),
            Col("FechaExamen", kLong),
            Txt("MedProteccion", 100),
            Col("FechaVenc", kLong, "0"),
        },
        {
            Pk("IdExamenMutual", {"Id"}),
            Plain("EmpEmpl", {"IdEmpresa", "IdEmpl"}),
        }});

    // Several rows per employee are allowed. AnoTermino is kInt, while the Fecha columns of the
    // RH_ tables are kLong, so code that compares it with them must convert. Completo and
    // CertifEstudios are kByte flags without a declared default.
    t.push_back({"RH_NivelEstudios", kCompany,
        {
            Auto("Id"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Col("NivelEstudios", kByte),
            Col("Completo", kByte),
            Txt("UltCurso", 15),
            Txt("Carrera", 80),
            Col("AnosCursados", kByte),
            Col("CertifEstudios", kByte),
            Col("AnoTermino", kInt),
        },
        {
            Pk("IdNivelEstudios", {"Id"}),
            Plain("EmpEmpl", {"IdEmpresa", "IdEmpl"}),
        }});

    // The Plain EmpEmpl index allows many rows per employee. IdCCosto is a plain kLong: no
    // constraint in this definition links it to a CCostos row. CausalFiniquito is free text of up
    // to 50 characters, not a code.
    t.push_back({"RH_HistorialEmpresa", kCompany,
        {
            Auto("Id"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Txt("NombreObra", 30),
            Col("IdCCosto", kLong),
            Col("FechaInicio", kLong),
            Col("FechaTermino", kLong),
            Txt("Cargo", 30),
            Txt("CausalFiniquito", 50),
            Col("CumpleNormas", kByte),
        },
        {
            Pk("IdHistorialEmpresa", {"Id"}),
            Plain("EmpEmpl", {"IdEmpresa", "IdEmpl"}),
        }});

    // The Plain index allows many rows per employee, one for each course. Horas is kInt. Sence is
    // kByte with no declared default.
    t.push_back({"RH_Capacitacion", kCompany,
        {
            Auto("Id"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Txt("DescCurso", 50),
            Col("Horas", kInt),
            Txt("Institucion", 30),
            Col("FechaInicio", kLong),
            Col("FechaTermino", kLong),
            Col("Sence", kByte),
        },
        {
            Pk("IdCapacitacion", {"Id"}),
            Plain("EmpEmpl", {"IdEmpresa", "IdEmpl"}),
        }});

    // The Plain EmpEmpl index lets one employee hold many rows, one for each family member.
    // RUTCarga is text of up to 12 characters, while Sindicatos keeps RutSind as kLong, so code
    // that compares the two must convert between them. FechaInicio and FechaTermino are kLong,
    // like the dates of the other RH_ tables.
    t.push_back({"RH_GrupoFamiliar", kCompany,
        {
            Auto("Id"),
            Col("IdEmpl", kLong),
            Col("IdEmpresa", kLong),
            Txt("RUTCarga", 12),
            Txt("NombreCarga", 50),
            Col("FechaNacimiento", kLong),
            Col("Sexo", kByte),
            Txt("Parentesco", 30),
            Col("TipoCarga", kByte),
            Col("FechaInicio", kLong),
            Col("FechaTermino", kLong),
            Col("RegistroCaja", kByte),
        },
        {
            Pk("IdGrupoFamiliar", {"Id"}),
            Plain("EmpEmpl", {"IdEmpresa", "IdEmpl"}),
        }});

    // One row per employee; the coded columns hold the labour directorate's
    // list codes that the bulk-contract file takes.  Times are hhmm.
    t.push_back({"ContrMasiv", kCompany,
        {
            Auto("idContr"),
            Req(Col("idEmpresa", kLong)),
            Req(Col("idEmpl", kLong)),
            Col("CodCatContr", kInt),
            Col("CodComuContr", kInt),
            Txt("DNI", 15),
            Txt("Calle", 80),
            Txt("NroCalle", 8),
            Txt("Dpto", 8),
            Col("CodDiscap", kByte),
            Col("CodInval", kByte),
            Txt("Funciones", 250),
            Col("CodSubContr", kByte),
            Col("RutEmprPrin", kLong),
            Col("EmpServTrans", kByte),
            Col("RutEmprUsuaria", kLong),
            Col("ComuFaena", kInt),
            Txt("CalleFaena", 80),
            Txt("NroCalleFaena", 8),
            Txt("DptoFaena", 8),
            Col("ZonaGeo1", kInt),
            Col("ZonaGeo2", kInt),
            Col("ZonaGeo3", kInt),
            Col("ZonaGeo4", kInt),
            Col("ZonaGeo5", kInt),
            Col("MontoImpon", kLong),
            Col("CodHaber1", kInt),
            Col("Monto1", kLong),
            Col("PerDeveng1", kByte),
            Col("CodHaber2", kInt),
            Col("Monto2", kLong),
            Col("PerDeveng2", kByte),
            Col("CodHaber3", kInt),
            Col("Monto3", kLong),
            Col("PerDeveng3", kByte),
            Col("CodHaber4", kInt),
            Col("Monto4", kLong),
            Col("PerDeveng4", kByte),
            Col("CodHaber5", kInt),
            Col("Monto5", kLong),
            Col("PerDeveng5", kByte),
            Col("GratifFPago", kByte),
            Col("GratifMod", kMemo),
            Col("GratifPerPago", kByte),
            Col("RemPrePago", kByte),
            Col("RemDiaPago", kByte),
            Col("RemFPago", kByte),
            Col("RemAntic", kByte),
            Col("RemuOtrosPact", kMemo),
            Col("CodTipoJorn", kByte),
            Txt("ResolJorn", 12),
            Col("FecResol", kLong),
            Col("DurJorn", kByte),
            Col("Turnos", kByte),
            Col("TmColac", kByte),
            Col("TmColacImp", kByte),
            Col("TmColacNoImp", kByte),
            Col("CodRotac", kByte),
            Col("NroDiasJorn", kByte),
            Col("LunIni", kInt),
            Col("LunFin", kInt),
            Col("MarIni", kInt),
            Col("MarFin", kInt),
            Col("MieIni", kInt),
            Col("MieFin", kInt),
            Col("JueIni", kInt),
            Col("JueFin", kInt),
            Col("VieIni", kInt),
            Col("VieFin", kInt),
            Col("SabIni", kInt),
            Col("SabFin", kInt),
            Col("DomIni", kInt),
            Col("DomFin", kInt),
            Col("OtroIndem", kByte),
            Col("OtroFeria", kByte),
            Col("OtroNegoc", kByte),
            Col("OtroPropInt", kByte),
            Col("OtroLicMed", kByte),
            Col("OtroSalaCuna", kByte),
            Col("OtroPermis", kByte),
            Col("OtroCondEspec", kByte),
            Col("OtroSegur", kByte),
            Col("OtroStock", kByte),
            Col("OtroIntrCol", kByte),
            Col("Afecto_A", kByte),
            Col("FecIniInstrCol", kLong),
            Col("FecFinInstrCol", kLong),
        },
        {
            Pk("PK_ContrMasiv", {"idContr"}),
            Unique("idx_Empl", {"idEmpresa", "idEmpl"}),
        }});
}

}  // namespace qsr::catalogue
