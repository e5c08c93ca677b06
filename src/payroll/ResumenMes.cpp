// The month-result read model (see ResumenMes.h).
#include "payroll/ResumenMes.h"

#include <type_traits>

#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/Recordset.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

// A column's value into its member, by the member's type.
template <class T>
void Asigna(const DbValue& v, T& campo) {
    if constexpr (std::is_same_v<T, bool>) {
        campo = v.Lng() != 0;
    } else if constexpr (std::is_same_v<T, std::string>) {
        campo = TrimBlanks(v.Str());  // codes are stored as one blank when empty
    } else if constexpr (std::is_floating_point_v<T>) {
        campo = static_cast<T>(v.Dbl());
    } else {
        campo = static_cast<T>(v.Lng());
    }
}

// The key and FVersion come first in the select list.
constexpr int kPrimeraColumna = 4;

}  // namespace

std::string ColumnasResumenSql(const std::string& alias) {
    std::string s;
#define QSR_SQL_RESUMEN(col, campo, tipo) s += std::string(s.empty() ? "" : ", ") + alias + "." #col;
    QSR_COLUMNAS_RESUMEN(QSR_SQL_RESUMEN)
#undef QSR_SQL_RESUMEN
    return s;
}

std::vector<ResumenMes> LeeResumenes(const PayrollContext& ctx, const DbRef& db, int32_t anoMes,
                                     const FiltroResumen& filtro) {
    static const std::string columnas = ColumnasResumenSql("r");
    std::string sql = "SELECT r.idEmpresa, r.idEmpl, r.AnoMes, r.FVersion, " + columnas + " FROM Resumen r";
    DbParams p{DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)};
    const bool ocultaRolPrivado = filtro.segunUsuario && !ctx.usuario.RolPrivado;
    if (ocultaRolPrivado)
        sql += " INNER JOIN Empleados e ON e.idEmpresa = r.idEmpresa AND e.idEmpl = r.idEmpl";
    sql += " WHERE r.idEmpresa=? AND r.AnoMes=?";
    if (filtro.idEmpl > 0) {
        sql += " AND r.idEmpl=?";
        p.emplace_back(filtro.idEmpl);
    }
    if (filtro.idCCosto >= 0) {
        sql += " AND r.idCCosto=?";
        p.emplace_back(filtro.idCCosto);
    }
    if (ocultaRolPrivado) sql += " AND (e.RolPrivado = 0 OR e.RolPrivado IS NULL)";
    if (filtro.segunUsuario) {
        // Parsed integers only, so the list cannot carry anything else.
        const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
        if (!permitidos.empty()) sql += " AND r.idCCosto IN (" + permitidos + ")";
    }
    sql += " ORDER BY r.idEmpl";

    RecordsetPtr rs = OpenRs(db, sql, p);
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las liquidaciones de " + std::to_string(anoMes));
    std::vector<ResumenMes> filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        ResumenMes m;
        m.idEmpresa = rs->Fields(0).Value().Lng();
        m.idEmpl = rs->Fields(1).Value().Lng();
        m.AnoMes = rs->Fields(2).Value().Lng();
        m.FVersion = rs->Fields(3).Value().Lng();
        int i = kPrimeraColumna;
#define QSR_LEE_RESUMEN(col, campo, tipo) Asigna(rs->Fields(i++).Value(), m.col);
        QSR_COLUMNAS_RESUMEN(QSR_LEE_RESUMEN)
#undef QSR_LEE_RESUMEN
        filas.push_back(std::move(m));
    }
    CloseRs(rs);
    return filas;
}

}  // namespace qsr
