// The run's reading of the month's input rows, a block of employees at a time.
#include "payroll/LecturasMes.h"

#include <algorithm>
#include <utility>

#include "common/Fechas.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Rows of a block ordered by their employee.
bool PorEmpleado(const std::pair<int32_t, size_t>& x, const std::pair<int32_t, size_t>& y) { return x.first < y.first; }

// The condition on the month (see LecturaEmpl::Meses).
std::string Meses(const DefLectura& d) {
    if (d.delAno) return " AND " + d.clave + "AnoMes >= ? AND " + d.clave + "AnoMes < ?";
    return d.porMes ? " AND " + d.clave + "AnoMes=?" : "";
}

std::string TextoPorEmpleado(const DefLectura& d) {
    std::string sql = "SELECT " + d.columnas + " FROM " + d.desde + " WHERE " + d.clave + "idEmpresa=? And " + d.clave +
                      "idEmpl=?";
    sql += Meses(d) + d.filtro;
    if (!d.agrupa.empty()) sql += " GROUP BY " + d.agrupa;
    if (!d.orden.empty()) sql += " ORDER BY " + d.orden;
    return sql;
}

// The rows of each employee keep the order the employee's own query gives:
// the same index is walked for each employee of the list, and the rows are
// set apart by employee without sorting them again.
// The employees are named by a list of kBloque marks, or by the range of
// their numbers when they lie close together (one walk of the index instead
// of a search for each).
std::string TextoPorBloque(const DefLectura& d, bool rango) {
    std::string marcas;
    for (size_t i = 0; i < LecturasMes::kBloque; ++i) marcas += i ? ",?" : "?";
    const std::string empleados = rango ? " BETWEEN ? AND ?" : " IN (" + marcas + ")";
    std::string sql = "SELECT " + d.columnas + ", " + d.clave + "idEmpl FROM " + d.desde + " WHERE " + d.clave +
                      (d.empresaSinIndice ? "idEmpresa+0=?" : "idEmpresa=?");
    sql += Meses(d) + " AND " + d.clave + "idEmpl" + empleados + d.filtro;
    if (d.agregado)
        sql += " GROUP BY " + d.clave + "idEmpl";
    else if (!d.agrupa.empty())
        sql += " GROUP BY " + d.clave + "idEmpl, " + d.agrupa;
    // By the employee first, so that the order asked for does not lead the
    // planner to walk the company's rows in that order.
    if (!d.orden.empty()) sql += " ORDER BY " + d.clave + "idEmpl, " + d.orden;
    return sql;
}

}  // namespace

LecturaEmpl::LecturaEmpl(DefLectura def)
    : def_(std::move(def)),
      porEmpleado_(TextoPorEmpleado(def_)),
      porBloque_(TextoPorBloque(def_, false)),
      porRango_(TextoPorBloque(def_, true)) {}

void LecturaEmpl::Meses(int32_t anoMes, DbParams& p) const {
    if (def_.delAno) p.emplace_back(anoMes / 100 * 100 + 1);
    if (def_.porMes || def_.delAno) p.emplace_back(anoMes);
}

LecturasMes::LecturasMes(int32_t idEmpresa, int32_t anoMes, const std::vector<int32_t>& empleados)
    : idEmpresa_(idEmpresa), anoMes_(anoMes), empleados_(empleados) {
    primera_.reserve(empleados_.size());
    for (size_t i = 0; i < empleados_.size(); ++i) primera_.emplace(empleados_[i], i);
}

void LecturasMes::Empleado(size_t i) {
    pos_ = i;
    // An employee met again has been calculated (and stored) already: its
    // rows are read anew.
    vigente_ = i < empleados_.size() && primera_[empleados_[i]] == i;
    descartadas_.clear();
    usadas_.clear();
}

void LecturasMes::Descarta(const std::string& tabla, int32_t idEmpl, int32_t anoMes) {
    if (!vigente_ || idEmpl != empleados_[pos_]) return;
    descartadas_.emplace_back(tabla, anoMes);
}

bool LecturasMes::LargaHistoria() {
    // A search in the index costs about what walking three or four stored
    // months of an employee does.
    constexpr int32_t kMesesRango = 4;
    if (meses_ < 0) {
        Consulta q("SELECT Count(*) as N FROM AnoMesEmpr WHERE idEmpresa=? And AnoMes<=?",
                   {DbValue(idEmpresa_), DbValue(anoMes_)});
        meses_ = q.Eof() ? 0 : q.Lng(0);
    }
    return meses_ > kMesesRango;
}

bool LecturasMes::Lee(const LecturaEmpl& l, Bloque& b) {
    b.bloque = pos_ / kBloque;
    b.ok = false;
    b.filas = DbResult{};
    b.porEmpleado.clear();
    const size_t desde = b.bloque * kBloque;
    const size_t hasta = std::min(desde + kBloque, empleados_.size());
    DbParams params;
    params.reserve(kBloque + 2);
    params.emplace_back(idEmpresa_);
    const int32_t mes = l.MesSiguiente() ? AnoMesAdd(anoMes_, 1) : anoMes_;
    l.Meses(mes, params);
    const auto [menor, mayor] = std::minmax_element(empleados_.begin() + static_cast<std::ptrdiff_t>(desde),
                                                    empleados_.begin() + static_cast<std::ptrdiff_t>(hasta));
    // A range at most twice the block's size reads few rows of others.
    const bool rango = !(l.IndicePorEmpleado() && LargaHistoria()) &&
                       static_cast<int64_t>(*mayor) - *menor < static_cast<int64_t>(2 * kBloque);
    if (rango) {
        params.emplace_back(*menor);
        params.emplace_back(*mayor);
    } else {
        // The last block repeats its last employee up to the statement's marks.
        for (size_t i = desde; i < desde + kBloque; ++i) params.emplace_back(empleados_[std::min(i, hasta - 1)]);
    }
    RecordsetPtr rs = OpenRs(DbSession.Db, rango ? l.PorRango() : l.PorBloque(), params, false);
    // A reading that fails leaves the block to the employees' own queries,
    // which then tell what is wrong as they always did.
    if (!rs) return false;
    b.filas = rs->TakeResult();
    CloseRs(rs);
    const size_t cols = b.filas.columns->size();
    b.porEmpleado.reserve(b.filas.rows);
    for (size_t f = 0; f < b.filas.rows; ++f) b.porEmpleado.emplace_back(b.filas.values[f * cols + cols - 1].Lng(), f);
    // By employee, each employee's rows in the order read.
    std::stable_sort(b.porEmpleado.begin(), b.porEmpleado.end(), PorEmpleado);
    if (l.Agregado() && !b.hayVacio) {
        // The employee's query over no rows (no employee has idEmpl NULL):
        // the counts 0 and the sums NULL, as the database gives them.
        DbParams nulo{DbValue(idEmpresa_), DbValue()};
        l.Meses(mes, nulo);
        RecordsetPtr v = OpenRs(DbSession.Db, l.PorEmpleado(), nulo, false);
        if (!v) return false;
        b.vacio = v->TakeResult();
        CloseRs(v);
        b.hayVacio = true;
    }
    b.ok = true;
    return true;
}

LecturasMes::Bloque* LecturasMes::BloqueDe(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes) {
    if (!vigente_ || idEmpresa != idEmpresa_ || idEmpl != empleados_[pos_]) return nullptr;
    const int32_t mes = l.MesSiguiente() ? AnoMesAdd(anoMes_, 1) : anoMes_;
    if (l.PorMes() && anoMes != mes) return nullptr;
    for (const auto& [tabla, m] : descartadas_)
        if (tabla == l.Tabla() && (!l.PorMes() || m == mes)) return nullptr;
    const uint32_t id = l.PorBloque().Id();
    if (bloques_.size() <= id) bloques_.resize(id + 1);
    if (!bloques_[id]) bloques_[id] = std::make_unique<Bloque>();
    Bloque& b = *bloques_[id];
    if (b.bloque != pos_ / kBloque && !Lee(l, b)) return nullptr;
    return b.ok ? &b : nullptr;
}

std::span<const std::pair<int32_t, size_t>> LecturasMes::DelEmpleado(const Bloque& b, int32_t idEmpl) {
    const auto [desde, hasta] = std::equal_range(b.porEmpleado.begin(), b.porEmpleado.end(),
                                                 std::pair<int32_t, size_t>(idEmpl, 0), PorEmpleado);
    return {desde, hasta};
}

bool LecturasMes::Sabe(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, bool& hay) {
    const Bloque* b = BloqueDe(l, idEmpresa, idEmpl, anoMes);
    if (!b) return false;
    hay = !DelEmpleado(*b, idEmpl).empty();
    return true;
}

bool LecturasMes::PuedeHaber(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes) {
    bool hay = false;
    return !Sabe(l, idEmpresa, idEmpl, anoMes, hay) || hay;
}

bool LecturasMes::Vista(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, VistaFilas& v) {
    const uint32_t id = l.PorBloque().Id();
    if (std::find(usadas_.begin(), usadas_.end(), id) != usadas_.end()) return false;
    Bloque* bloque = BloqueDe(l, idEmpresa, idEmpl, anoMes);
    if (!bloque) return false;
    Bloque& b = *bloque;
    usadas_.push_back(id);
    const auto suyas = DelEmpleado(b, idEmpl);
    if (suyas.empty() && l.Agregado())
        v = VistaFilas{&b.vacio, {}, true};
    else
        v = VistaFilas{&b.filas, suyas, false};
    return true;
}

bool LecturasMes::Filas(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, DbResult& r) {
    VistaFilas v;
    if (!Vista(l, idEmpresa, idEmpl, anoMes, v)) return false;
    const size_t cols = v.filas->columns->size();
    r.columns = v.filas->columns;
    r.rows = v.Filas();
    r.values.clear();
    r.values.reserve(r.rows * cols);
    for (size_t k = 0; k < r.rows; ++k) {
        const auto fila = v.filas->values.begin() + static_cast<std::ptrdiff_t>(v.Fila(k) * cols);
        r.values.insert(r.values.end(), fila, fila + static_cast<std::ptrdiff_t>(cols));
    }
    return true;
}

bool LecturasMes::Fijas(const PreparedSql& st, const DbParams& params, VistaFilas& v) {
    auto& clave = claveFija_;
    clave.first = st.Id();
    clave.second.clear();
    for (const DbValue& p : params) {
        if (p.kind() != DbValue::Kind::Integer) return false;
        clave.second.push_back(p.I64());
    }
    auto it = fijas_.find(clave);
    if (it == fijas_.end()) {
        RecordsetPtr rs = OpenRs(DbSession.Db, st, params, false);
        if (!rs) return false;
        DbResult r = rs->TakeResult();
        CloseRs(rs);
        it = fijas_.emplace(clave, std::move(r)).first;
    }
    // The run keeps every reading it made (a map's entries stay where they are).
    v = VistaFilas{&it->second, {}, true};
    return true;
}

void AbreLectura(Consulta& q, const PayrollContext& ctx, const LecturaEmpl& l, int32_t idEmpl, int32_t anoMes) {
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    if (ctx.lecturas) {
        VistaFilas v;
        if (ctx.lecturas->Vista(l, idEmpresa, idEmpl, anoMes, v)) {
            q.Abre(v);
            return;
        }
    }
    DbParams p{DbValue(idEmpresa), DbValue(idEmpl)};
    l.Meses(anoMes, p);
    q.Abre(l.PorEmpleado(), p);
}

void AbreFija(Consulta& q, const PayrollContext& ctx, const PreparedSql& st, const DbParams& params) {
    VistaFilas v;
    if (ctx.lecturas && ctx.lecturas->Fijas(st, params, v)) {
        q.Abre(v);
        return;
    }
    q.Abre(st, params);
}

void DescartaLectura(const PayrollContext& ctx, const std::string& tabla, int32_t idEmpl, int32_t anoMes) {
    if (ctx.lecturas) ctx.lecturas->Descarta(tabla, idEmpl, anoMes);
}

}  // namespace qsr
