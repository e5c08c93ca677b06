// A month's table of one row per item (see FilasPorItem.h).
#include "params/FilasPorItem.h"

#include <algorithm>

#include "common/Fechas.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

void Agrega(std::vector<int32_t>& v, int32_t id) {
    if (id > 0 && std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}

// The item a stored row holds now; 0 when the row is gone.
int32_t ItemGuardado(const DefFilasPorItem& d, int32_t id) {
    Consulta q(std::string("SELECT ") + d.columnaItem + " FROM " + d.tabla + " WHERE " + d.clave + "=?", {DbValue(id)});
    return q.Eof() ? 0 : q.Lng(d.columnaItem);
}

// The items whose employees' results of the month a save reaches: the item a
// changed or deleted stored row had and the one it has now, and the items
// whose stored rows a copy replaces.
std::vector<int32_t> ItemsAfectados(const DefFilasPorItem& d, const std::vector<FilaPorItem>& filas,
                                    const std::vector<int32_t>& reemplazadas) {
    std::vector<int32_t> v;
    for (const FilaPorItem& f : filas) {
        if (f.nombre.empty() || f.id <= 0 || (f.estado != 'U' && f.estado != 'D')) continue;
        // The results were computed with the item the row had; after the
        // change the item it has now takes these values.
        Agrega(v, ItemGuardado(d, f.id));
        if (f.estado == 'U') Agrega(v, f.item);
    }
    for (int32_t id : reemplazadas) Agrega(v, id);
    return v;
}

}  // namespace

std::string NombreFilaPorItem(const DefFilasPorItem& d, const std::string& nombre, int32_t anoMes) {
    return std::string(d.item) + " " + TrimBlanks(nombre) + " en " + FmtAnoMes(anoMes, 1);
}

GrabacionTabla GrabaFilasPorItem(PayrollContext& ctx, const DefFilasPorItem& d, int32_t anoMes,
                                 const std::vector<FilaPorItem>& filas, const std::vector<int32_t>& reemplazadas,
                                 FilasCargadas* cargadas) {
    GrabacionTabla g;
    // The save is on its way from the look for the results it makes stale.
    GuardadoEnCurso enCurso(DbSession.Db);
    const ResultadosMes afectados{anoMes, d.filtro, ItemsAfectados(d, filas, reemplazadas)};
    const bool borrar = !afectados.ids.empty() && DecideBorrarResultados(ctx, afectados);

    std::string columnas, marcas, sets;
    for (const char* c : d.valores) {
        columnas += std::string(", ") + c;
        marcas += ", ?";
        sets += std::string(c) + "=?, ";
    }
    const std::string tabla(d.tabla), clave(d.clave), item(d.columnaItem);
    const std::string insert =
        "INSERT INTO " + tabla + " (AnoMes" + columnas + ", " + item + ") VALUES (?" + marcas + ", ?)";
    const std::string update = "UPDATE " + tabla + " SET " + sets + item + "=? WHERE AnoMes=? AND " + clave + "=?";

    // A copy replaces every row of the month the window loaded.
    std::vector<int64_t> claves;
    if (cargadas && !reemplazadas.empty()) claves = cargadas->Claves();
    for (const FilaPorItem& f : filas)
        if (!f.nombre.empty() && (f.estado == 'U' || f.estado == 'D') && f.id > 0) claves.push_back(f.id);
    PendientesDelLiq pendientes;
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, claves);
        // One row a month for each item.
        for (const FilaPorItem& f : filas)
            if (!f.nombre.empty() && (f.estado == 'I' || f.estado == 'U'))
                t.CompruebaNueva("AnoMes=? AND " + item + "=?", {DbValue(anoMes), DbValue(f.item)},
                                 NombreFilaPorItem(d, f.nombre, anoMes));
        const std::string borraItem = "DELETE FROM " + tabla + " WHERE " + item + "=? AND AnoMes=?";
        for (int32_t id : reemplazadas) t.Escribe(borraItem, {DbValue(id), DbValue(anoMes)});
        for (const FilaPorItem& f : filas) {
            if (f.nombre.empty()) continue;
            if (f.estado == 'I') {
                DbParams p{DbValue(anoMes)};
                p.insert(p.end(), f.valores.begin(), f.valores.end());
                p.push_back(DbValue(f.item));
                t.Escribe(insert, p);
            } else if (f.estado == 'U') {
                DbParams p = f.valores;
                p.insert(p.end(), {DbValue(f.item), DbValue(anoMes), DbValue(f.id)});
                t.Escribe(update, p);
            } else if (f.estado == 'D' && f.id > 0) {
                t.Escribe("DELETE FROM " + tabla + " WHERE AnoMes=? AND " + clave + "=?",
                          {DbValue(anoMes), DbValue(f.id)});
            }
        }
        if (borrar) g.resultadosBorrados = BorraResultados(ctx, d.origen, afectados, pendientes);
        t.Commit();
        enCurso.Termina();
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        g.resultadosBorrados = 0;
        const std::optional<std::string> porque = CausaFallaGrabacion(avisa, e);
        if (!porque) throw;
        g.error = *porque;
        return g;
    }
    pendientes.Publica();
    g.ok = true;
    if (!afectados.ids.empty()) AvisoRecalcularMes(ctx, anoMes);
    return g;
}

}  // namespace qsr
