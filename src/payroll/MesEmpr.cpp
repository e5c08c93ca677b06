// Loading the company-month parameters and the month's family-allowance
// brackets.
#include "payroll/MesEmpr.h"

#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Bracket numbers run from 1 to 4, and the MesEmpr arrays have five slots so that the index is the
// bracket number itself; slot 0 stays unused.
constexpr int32_t kMaxTramoAF = 4;

}  // namespace

bool LoadMesEmpr(PayrollContext& ctx, int32_t anoMes, MesEmpr& rec) {
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    // The cache key is the company and month alone. A record holding them is returned untouched,
    // even if that month's rows changed meanwhile. The record is marked as loaded only further
    // down, after the query finds a row.
    if (rec.idEmpresa == idEmpresa && rec.AnoMes == anoMes) return true;

    Consulta q("SELECT idAnoMesEmp, AnoMes, Cierre, TxBono, idZona, DescZona, FactorZona, TopeZona"
               ", AsigFamPorTramo, RangoSIS"
               ", AnoMesEmpr.Seguro as idMutual, AnoMesEmpr.PorcSeguro, Mutual.Mutual, Mutual.CodPrevired as CodMutual"
               ", AnoMesEmpr.idCaja as idCCAF, AnoMesEmpr.PorcCaja, Cajas.Caja as CCAF, Cajas.CodPrevired as CodCCAF"
               ", AnoMesEmpr.idCiaCovid, AnoMesEmpr.PrimaCovid, CiasCovid.CiaCovid, CiasCovid.CodPrevired as CodCiaCovid"
               " FROM ((AnoMesEmpr LEFT JOIN Mutual ON AnoMesEmpr.Seguro = Mutual.idMutual)"
               " LEFT JOIN Cajas ON AnoMesEmpr.idCaja=Cajas.idCaja)"
               " LEFT JOIN CiasCovid ON AnoMesEmpr.idCiaCovid=CiasCovid.idCiaCovid"
               " WHERE idEmpresa=" +
               std::to_string(idEmpresa) + " AND AnoMes=" + std::to_string(anoMes));
    // Every field is written after this check, so a month without a row leaves the previous
    // company-month fully intact.
    if (q.Eof()) {
        Informa({TipoAviso::Advertencia, "No se encontró información para la empresa seleccionada en el mes " + FmtAnoMes(anoMes, 0) +
                   "\r\nDebe completarla usando el menú Empresas >> Parámetros mensuales y luego debe usar el botón "
                   "Copiar mes anterior de esta ventana."});
        return false;
    }

    rec.NDiasMes = DiasDelMes(anoMes);
    rec.AnoMes = anoMes;
    rec.idEmpresa = idEmpresa;

    rec.idMutual = q.Lng("idMutual");
    rec.Mutual = q.Txt("Mutual");
    // Without a mutual, the LEFT JOIN finds no Mutual row, so the Previred code is the fixed "00"
    // instead of the joined column.
    rec.CodMutual = rec.idMutual != 0 ? q.Txt("CodMutual") : std::string("00");
    rec.PorcSeguro = q.Dbl("PorcSeguro");
    rec.idCCAF = q.Lng("idCCAF");
    rec.CCAF = q.Txt("CCAF");
    rec.CodCCAF = q.Txt("CodCCAF");
    rec.PorcCaja = q.Dbl("PorcCaja");
    rec.RangoSIS = q.Lng("RangoSIS");
    rec.idZona = q.Lng("idZona");
    rec.FactorZona = q.Dbl("FactorZona");
    rec.TopeZona = q.Dbl("TopeZona");
    // A zone factor stored without a chosen zone is reported here. The zeroing matches what the
    // idZona < 1 branch below does for every id under 1.
    if (rec.FactorZona != 0 && rec.idZona < 0) {
        Informa({TipoAviso::Advertencia, "Debe seleccionar la Zona Extrema que le corresponde a la empresa.\r\n"
               "Esto se hace en el menú Empresa >> Parámetros mensuales"});
        rec.FactorZona = 0;
        rec.TopeZona = 0;
    }
    rec.TxBono = q.Txt("TxBono");
    rec.AsigFamPorTramo = q.Flag("AsigFamPorTramo");
    rec.idCiaCovid = q.Lng("idCiaCovid");
    rec.CodCiaCovid = q.Lng("CodCiaCovid");
    rec.CiaCovid = q.Txt("CiaCovid");
    rec.PrimaCovid = q.Dbl("PrimaCovid");
    q.Cierra();

    // With a zone, the month's ParamZonas row replaces the factor and cap read from AnoMesEmpr. If
    // that row is missing, the AnoMesEmpr values stay after the warning.
    if (rec.idZona < 1) {
        rec.FactorZona = 0;
        rec.TopeZona = 0;
    } else {
        Consulta z("SELECT Porc, Tope FROM ParamZonas WHERE idZona=" + std::to_string(rec.idZona) +
                   " And AnoMes=" + std::to_string(anoMes));
        if (!z.Eof()) {
            rec.FactorZona = z.Dbl("Porc");
            rec.TopeZona = z.Dbl("Tope");
        } else {
            Informa({TipoAviso::Advertencia, "Faltan los valores de Zona Extrema para " + FmtAnoMes(anoMes, 2)});
        }
    }

    // The brackets are reloaded on every real load because they depend on the AsigFamPorTramo flag
    // just read.
    LoadTramosAsigFam(ctx, rec);
    return true;
}

void LoadTramosAsigFam(PayrollContext& ctx, MesEmpr& rec) {
    // Brackets of another month must never be taken for this one.
    rec.MontoTramo.fill(0);
    rec.RentaDesde.fill(0);
    rec.RentaHasta.fill(0);
    // A month not paid by bracket keeps all three arrays at zero.
    if (!rec.AsigFamPorTramo) return;

    // Whether some salary row of the month has dependants (a column left
    // empty counts as none): the first such row answers, without reading
    // the rest of the month.
    const bool cargas = !Consulta("SELECT 1 as N FROM Sueldos WHERE idEmpresa=? And AnoMes=? And COALESCE(NCargasFam,0) +"
                                  " COALESCE(NCargasMat,0) + COALESCE(NCargasInv,0) > 0 LIMIT 1",
                                  {DbValue(ctx.empresa.idEmpresa), DbValue(rec.AnoMes)})
                             .Eof();
    // Without dependants the bracket table is not read, so a month missing its brackets raises no
    // warning.
    if (!cargas) return;

    Consulta q("SELECT NumTramo, Monto, RentaDesde, RentaHasta FROM TramosAsigFam WHERE AnoMes=" +
               std::to_string(rec.AnoMes));
    if (q.Eof()) {
        Informa({TipoAviso::Advertencia, "Faltan los valores de Tramos de Asignación Familiar para " + FmtAnoMes(rec.AnoMes, 2)});
        return;
    }
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t i = q.Lng("NumTramo");
        // Out-of-range numbers such as 0 or 5 are warned about one by one, and the remaining rows
        // still load. Two rows with the same number leave whichever is read last, since the query
        // has no ORDER BY.
        if (i < 1 || i > kMaxTramoAF) {
            Informa({TipoAviso::Advertencia, "Los Tramos de Asignación Familiar de " + FmtAnoMes(rec.AnoMes, 2) + " tienen un tramo número " +
                       std::to_string(i) + ", que no existe (los tramos van del 1 al 4); no se considera."});
            continue;
        }
        rec.MontoTramo[static_cast<size_t>(i)] = q.Lng("Monto");
        rec.RentaDesde[static_cast<size_t>(i)] = q.Lng("RentaDesde");
        rec.RentaHasta[static_cast<size_t>(i)] = q.Lng("RentaHasta");
    }
}

}  // namespace qsr
