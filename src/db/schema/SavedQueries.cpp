// The saved queries of both files, kept as views that the program's SQL joins
// like tables.  Texts are in the embedded engine's SQL: Jet's IIf goes
// through the dialect helper, and the split of the termination-cause rows uses
// the engine's own substr and instr.  QArticFin reads Param, which a company
// file of the separate layout reaches in the attached common file, so there
// it is a temporary view made again at each company opening.
#include "db/DbEngine.h"
#include "db/SqlBuilders.h"
#include "db/schema/Catalogue.h"

namespace qsr {
namespace {

// One bonus class column of QUnBonos: the sum of Valor over the rows of that
// class, 0 for the others.
std::string ClassSum(const std::string& classColumn, int cls, const std::string& alias) {
    return "Sum(" + SqlIIf(kDialectSqlite, classColumn + "=" + std::to_string(cls), "Valor", "0") +
           ") AS " + alias;
}

std::string ClassSums(const std::string& classColumn) {
    return ClassSum(classColumn, 1, "BImpTrib") + ", " + ClassSum(classColumn, 2, "BNoImpNoTrib") + ", " +
           ClassSum(classColumn, 3, "BNoImpTrib") + ", " + ClassSum(classColumn, 4, "BImpNoTrib");
}

std::vector<ViewDef> BuildSavedQueries() {
    std::vector<ViewDef> v;
    const DbFileKind company = DbFileKind::Company;

    v.push_back({"QLastIdReliq", company,
                 "SELECT DetReliq.idEmpresa, DetReliq.idEmpl, DetReliq.AnoMes, Max(DetReliq.idReliq) AS idReliq"
                 " FROM DetReliq GROUP BY DetReliq.idEmpresa, DetReliq.idEmpl, DetReliq.AnoMes",
                 false});

    v.push_back({"QLastReliq", company,
                 "SELECT QLastIdReliq.idEmpresa, Reliquidacion.AnoMes AS AnoMesRel, Reliquidacion.Monto AS RelMonto,"
                 " Reliquidacion.UTMsMes, Reliquidacion.FijoMes, DetReliq.idDetRel, DetReliq.idReliq,"
                 " DetReliq.AnoMes, DetReliq.idEmpl, DetReliq.TotTrib AS RelTotTrib,"
                 " DetReliq.ImponPrev AS RelImponPrev, DetReliq.Afp AS RelAfp, DetReliq.Salud AS RelSalud,"
                 " DetReliq.Impto AS RelImpto, DetReliq.ImptoCert AS RelImptoCert,"
                 " DetReliq.SisEmpr AS RelSisEmpr, DetReliq.SisEmpl AS RelSisEmpl,"
                 " DetReliq.SegCesEmpr AS RelSegCesEmpr, DetReliq.SegCesEmpl AS RelSegCesEmpl,"
                 " DetReliq.BaseImpto AS RelBaseImpto, DetReliq.RebZona AS RelRebZona,"
                 " DetReliq.SegAcc AS RelSegAcc"
                 " FROM (QLastIdReliq INNER JOIN DetReliq ON QLastIdReliq.idEmpresa = DetReliq.idEmpresa"
                 " AND QLastIdReliq.idEmpl = DetReliq.idEmpl AND QLastIdReliq.idReliq = DetReliq.idReliq"
                 " AND QLastIdReliq.AnoMes = DetReliq.AnoMes)"
                 " INNER JOIN Reliquidacion ON DetReliq.idEmpl = Reliquidacion.IdEmpl"
                 " AND DetReliq.idEmpresa = Reliquidacion.IdEmpresa AND DetReliq.idReliq = Reliquidacion.IdReliq",
                 false});

    // Every column of MovPersonal, so columns added later show without a new
    // definition.
    v.push_back({"QMov21227", company, "SELECT * FROM MovPersonal WHERE TipoMov Between 13 And 15", false});

    // UNION, not UNION ALL: two equal rows of one employee-month count once.
    v.push_back({"QUnBonos", company,
                 "SELECT b.idEmpresa, b.AnoMes, b.idEmpl, " + ClassSums("b.Imponible") +
                     " FROM Bonos b GROUP BY b.idEmpresa, b.AnoMes, b.idEmpl"
                     " UNION SELECT ba.idEmpresa, ba.AnoMes, ba.idEmpl, " +
                     ClassSums("tb.ImponTrib") +
                     " FROM BonosAdm ba INNER JOIN TiposBono tb ON ba.idEmpresa = tb.idEmpresa"
                     " AND ba.idTBono = tb.idTBono GROUP BY ba.idEmpresa, ba.AnoMes, ba.idEmpl",
                 false});

    v.push_back({"QBonos", company,
                 "SELECT b.idEmpresa, b.AnoMes, b.idEmpl, Sum(b.BImpTrib) AS BImpTrib,"
                 " Sum(b.BNoImpNoTrib) AS BNoImpNoTrib, Sum(b.BNoImpTrib) AS BNoImpTrib,"
                 " Sum(b.BImpNoTrib) AS BImpNoTrib FROM QUnBonos b GROUP BY b.idEmpresa, b.AnoMes, b.idEmpl",
                 false});

    v.push_back({"QryLastSueldo", company,
                 "SELECT Sueldos.idEmpresa, Sueldos.idEmpl, Max(Sueldos.AnoMes) AS AnoMes FROM Sueldos"
                 " GROUP BY Sueldos.idEmpresa, Sueldos.idEmpl",
                 false});

    // Over the company file's own AnoMesEmpr, which the engine finds before
    // the common file's table of the same name.
    v.push_back({"QryMaxAnoMes", company,
                 "SELECT idEmpresa, Min(AnoMes) AS MinAnoMes, Max(AnoMes) AS MaxAnoMes FROM AnoMesEmpr"
                 " GROUP BY idEmpresa",
                 false});

    v.push_back({"QArticFin", DbFileKind::Both,
                 "SELECT Codigo, substr(Valor, 1, instr(Valor, '##') - 1) AS Artic,"
                 " substr(Valor, instr(Valor, '##') + 2) AS Causa"
                 " FROM Param WHERE idEmpresa = -1 AND Tipo = 'ARTICFIN'",
                 true});
    return v;
}

}  // namespace

const std::vector<ViewDef>& SavedQueries() {
    static const std::vector<ViewDef> queries = BuildSavedQueries();
    return queries;
}

}  // namespace qsr
