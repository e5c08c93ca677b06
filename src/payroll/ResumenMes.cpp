// The month-result read model (see ResumenMes.h).
#include "payroll/ResumenMes.h"

#include <type_traits>

#include "common/QsrError.h"
#include "common/TextFold.h"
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

namespace {

// " FROM ... WHERE ... ORDER BY" of the month's rows the filter gives, its
// values in p.
std::string DesdeResumenes(const PayrollContext& ctx, int32_t anoMes, const FiltroResumen& filtro, DbParams& p) {
    std::string sql = " FROM Resumen r";
    p = {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)};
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
    return sql;
}

// Each row of the query in turn, the key and FVersion first, then the
// columns marked in `lee` (in the order of the column list), or every one.
template <bool kTodas, class Cada>
void LeeFilas(const DbRef& db, const std::string& sql, const DbParams& p, int32_t anoMes,
              const std::vector<bool>& lee, Cada&& cada) {
    RecordsetPtr rs = OpenRs(db, sql, p);
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las liquidaciones de " + std::to_string(anoMes));
    for (; !rs->Eof(); rs->MoveNext()) {
        ResumenMes m;
        m.idEmpresa = rs->Fields(0).Value().Lng();
        m.idEmpl = rs->Fields(1).Value().Lng();
        m.AnoMes = rs->Fields(2).Value().Lng();
        m.FVersion = rs->Fields(3).Value().Lng();
        int i = kPrimeraColumna;
        size_t k = 0;
#define QSR_LEE_RESUMEN(col, campo, tipo) \
    if (kTodas || lee[k++]) Asigna(rs->Fields(i++).Value(), m.col);
        QSR_COLUMNAS_RESUMEN(QSR_LEE_RESUMEN)
#undef QSR_LEE_RESUMEN
        cada(std::move(m));
    }
    CloseRs(rs);
}

}  // namespace

std::vector<ResumenMes> LeeResumenes(const PayrollContext& ctx, const DbRef& db, int32_t anoMes,
                                     const FiltroResumen& filtro) {
    static const std::string columnas = ColumnasResumenSql("r");
    DbParams p;
    const std::string desde = DesdeResumenes(ctx, anoMes, filtro, p);
    std::vector<ResumenMes> filas;
    LeeFilas<true>(db, "SELECT r.idEmpresa, r.idEmpl, r.AnoMes, r.FVersion, " + columnas + desde, p, anoMes, {},
                   [&filas](ResumenMes&& m) { filas.push_back(std::move(m)); });
    return filas;
}

void RecorreResumenes(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, const std::vector<std::string>& columnas,
                      const FiltroResumen& filtro, const std::function<void(const ResumenMes&)>& cada) {
    std::vector<bool> lee;
    std::string sql = "SELECT r.idEmpresa, r.idEmpl, r.AnoMes, r.FVersion";
    const auto pedida = [&columnas](const char* col) {
        for (const std::string& c : columnas)
            if (LCase(c) == LCase(col)) return true;
        return false;
    };
#define QSR_SOLO_RESUMEN(col, campo, tipo) \
    lee.push_back(pedida(#col));           \
    if (lee.back()) sql += ", r." #col;
    QSR_COLUMNAS_RESUMEN(QSR_SOLO_RESUMEN)
#undef QSR_SOLO_RESUMEN
    DbParams p;
    sql += DesdeResumenes(ctx, anoMes, filtro, p);
    LeeFilas<false>(db, sql, p, anoMes, lee, [&cada](ResumenMes&& m) { cada(m); });
}

}  // namespace qsr
