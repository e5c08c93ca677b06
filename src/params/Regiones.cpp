// Regions, provinces and communes (see Regiones.h).
#include "params/Regiones.h"

#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Handles regions, provinces and communes through one description per level, so reading, the
// duplicate test, the checks and the save build their SQL from the table and column names of that
// level. The window loads a level with LeeNivelGeo, which can also keep the stored rows.
// ChequeaNivelGeo checks the grid, and GrabaNivelGeo writes it in one transaction and puts new ids
// back. BuscaRepetidoGeo tests a single row against the stored ones. Each row's estado mark
// decides whether it is checked and written.
const DefNivelGeo kNiveles[] = {
    {"Regiones", "CodRegion", "Region", "idRegion", nullptr, "Región", "Regiones", 50, 2},
    {"Ciudades", "CodCiudad", "Ciudad", "idCiudad", "CodRegion", "Ciudad", "Provincias", 30, 4},
    {"Comunas", "CodComuna", "Comuna", "idComuna", "CodCiudad", "Comuna", "Comunas", 30, 6},
};

// The row as the clerk knows it: "la región …", "la provincia …", "la comuna …".
std::string NombreGeo(NivelGeo nivel, const std::string& nombre) {
    // Same order as NivelGeo and kNiveles, since both are indexed by the enum's value.
    static constexpr const char* kClase[] = {"la región ", "la provincia ", "la comuna "};
    return kClase[static_cast<size_t>(nivel)] + TrimBlanks(nombre);
}

}  // namespace

const DefNivelGeo& DefNivel(NivelGeo nivel) { return kNiveles[static_cast<size_t>(nivel)]; }

std::vector<FilaGeo> LeeNivelGeo(NivelGeo nivel, int32_t codRegion, int32_t codProvincia, FilasCargadas* cargadas) {
    std::string sql;
    DbParams p;
    if (cargadas) {
        const DefNivelGeo& d = DefNivel(nivel);
        *cargadas = FilasCargadas(d.tabla, d.campoId);
        switch (nivel) {
            // Each snapshot covers the same rows as the query below, so the save can tell which of
            // them changed since.
            case NivelGeo::Regiones: cargadas->Toma("1=1", {}); break;
            case NivelGeo::Provincias: cargadas->Toma("CodRegion=?", {DbValue(codRegion)}); break;
            case NivelGeo::Comunas:
                if (codProvincia > 0) cargadas->Toma("CodCiudad=?", {DbValue(codProvincia)});
                else cargadas->Toma("CodCiudad IN (SELECT CodCiudad FROM Ciudades WHERE CodRegion=?)", {DbValue(codRegion)});
                break;
        }
    }
    switch (nivel) {
        case NivelGeo::Regiones:
            sql = "SELECT Region as Nombre, CodRegion as Cod, idRegion as Id FROM Regiones ORDER BY Region";
            break;
        case NivelGeo::Provincias:
            sql = "SELECT Ciudad as Nombre, CodCiudad as Cod, idCiudad as Id FROM Ciudades WHERE CodRegion=? "
                  "ORDER BY Ciudad";
            p.push_back(DbValue(codRegion));
            break;
        case NivelGeo::Comunas:
            // CodDT and CodDT2 are selected, and read below, only for communes.
            sql = "SELECT Comuna as Nombre, CodComuna as Cod, idComuna as Id, Comunas.CodDT, Comunas.CodDT2 FROM Comunas";
            if (codProvincia > 0) {
                sql += " WHERE Comunas.CodCiudad=?";
                p.push_back(DbValue(codProvincia));
            } else {
                sql += " INNER JOIN Ciudades ON Comunas.CodCiudad=Ciudades.CodCiudad WHERE Ciudades.CodRegion=?";
                p.push_back(DbValue(codRegion));
            }
            sql += " ORDER BY Comuna";
            break;
    }
    std::vector<FilaGeo> filas;
    for (Consulta q(sql, p); !q.Eof(); q.MoveNext()) {
        FilaGeo f;
        f.nombre = q.Txt("Nombre");
        f.codigo = q.Lng("Cod");
        f.id = q.Lng("Id");
        if (nivel == NivelGeo::Comunas) {
            f.codDT = q.Lng("CodDT");
            f.codDT2 = q.Lng("CodDT2");
        }
        if (cargadas) cargadas->Nombra(f.id, NombreGeo(nivel, f.nombre));
        filas.push_back(std::move(f));
    }
    return filas;
}

std::string BuscaRepetidoGeo(NivelGeo nivel, int32_t id, int32_t codigo, const std::string& nombre) {
    const DefNivelGeo& d = DefNivel(nivel);
    // The row itself is excluded by id. The name is compared trimmed but as the database compares
    // it, unlike the folded compare of ChequeaNivelGeo. Only the first match is reported.
    Consulta q(std::string("SELECT ") + d.campoNombre + " as Nom, " + d.campoCod + " as Cod FROM " + d.tabla +
                   " WHERE (" + d.campoCod + "=? or " + d.campoNombre + "=?) and " + d.campoId + " <> ?",
               DbParams{DbValue(codigo), DbValue(TrimBlanks(nombre)), DbValue(id)});
    if (q.Eof()) return std::string();
    return std::string("La ") + d.clase + " está repetida con nombre '" + q.Txt("Nom") + "' y código " +
           std::to_string(q.Lng("Cod"));
}

int32_t ChequeaNivelGeo(NivelGeo nivel, const std::vector<FilaGeo>& filas, int32_t codPadre, std::string& mensaje) {
    const DefNivelGeo& d = DefNivel(nivel);
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaGeo& f = filas[i];
        // Only new and changed rows are checked, but each is compared with every loaded row.
        if (f.estado != 'I' && f.estado != 'U') continue;
        const std::string nombre = TrimBlanks(f.nombre);
        // A parent is needed only for new rows, and only on levels with a parent column.
        if (f.estado == 'I' && d.campoPadre && codPadre <= 0) {
            mensaje = std::string("Falta la ") + (nivel == NivelGeo::Provincias ? "región" : "provincia") + " de la " +
                      d.clase + " '" + nombre + "'.";
            return static_cast<int32_t>(i);
        }
        if (nombre.empty() || f.codigo <= 0) {
            mensaje = std::string("Falta el nombre o el código de la ") + d.clase + " '" + nombre + "'.";
            return static_cast<int32_t>(i);
        }
        for (size_t j = 0; j < filas.size(); ++j) {
            // The row itself and blank lines never stored or edited (id 0, estado 0) are skipped.
            if (j == i || (filas[j].id == 0 && filas[j].estado == 0)) continue;
            if (FoldEs(TrimBlanks(filas[j].nombre)) == FoldEs(nombre) || filas[j].codigo == f.codigo) {
                mensaje = std::string("La ") + d.clase + " '" + nombre + "' (código " + std::to_string(f.codigo) +
                          ") está repetida con '" + TrimBlanks(filas[j].nombre) + "' (código " +
                          std::to_string(filas[j].codigo) + ").";
                // The later of the two rows is returned: rows 1 and 4 clash as 4 whichever is
                // found first.
                return static_cast<int32_t>(std::max(i, j));
            }
        }
    }
    return -1;
}

bool GrabaNivelGeo(const DbRef& db, NivelGeo nivel, std::vector<FilaGeo>& filas, int32_t codPadre,
                   FilasCargadas* cargadas, std::string* causa) {
    const DefNivelGeo& d = DefNivel(nivel);
    const bool comunas = nivel == NivelGeo::Comunas;
    // For communes the result is "INSERT INTO Comunas (CodComuna, Comuna, CodDT, CodDT2,
    // CodCiudad) VALUES (?, ?, ?, ?, ?)". For regions it is "(CodRegion, Region) VALUES (?, ?)".
    // The parameters below must follow this order: code, name, the two DT codes, then id or
    // parent.
    std::string insert = std::string("INSERT INTO ") + d.tabla + " (" + d.campoCod + ", " + d.campoNombre;
    std::string update = std::string("UPDATE ") + d.tabla + " SET " + d.campoCod + "=?, " + d.campoNombre + "=?";
    if (comunas) {
        insert += ", CodDT, CodDT2";
        update += ", CodDT=?, CodDT2=?";
    }
    insert += d.campoPadre ? std::string(", ") + d.campoPadre + ") VALUES (?, ?" + (comunas ? ", ?, ?" : "") + ", ?)"
                           : std::string(") VALUES (?, ?)");
    update += std::string(" WHERE ") + d.campoId + "=?";
    // New ids wait here until the commit, so a failed save leaves the rows as they were.
    std::vector<int32_t> nuevas(filas.size(), 0);
    std::vector<int64_t> claves;
    // Only stored rows being changed are guarded; a changed row without an id is inserted below
    // instead.
    for (const FilaGeo& f : filas)
        if (f.estado == 'U' && f.id > 0) claves.push_back(f.id);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        // The window stays on the level: its next save is checked against
        // what this one stores.
        GrabacionVigilada t(cargadas, claves, db);
        // Codes and names are each held by one row of the whole table.
        for (const FilaGeo& f : filas)
            if (f.estado == 'I' || f.estado == 'U')
                t.CompruebaNueva(std::string("(") + d.campoCod + "=? OR " + d.campoNombre + "=?)",
                                 {DbValue(f.codigo), DbValue(TrimBlanks(f.nombre))}, NombreGeo(nivel, f.nombre));
        for (size_t i = 0; i < filas.size(); ++i) {
            const FilaGeo& f = filas[i];
            if (f.estado != 'I' && f.estado != 'U') continue;
            DbParams p{DbValue(f.codigo), DbValue(TrimBlanks(f.nombre))};
            if (comunas) {
                p.push_back(DbValue(f.codDT));
                p.push_back(DbValue(f.codDT2));
            }
            if (f.estado == 'U' && f.id > 0) {
                p.push_back(DbValue(f.id));
                t.Escribe(update, p);
            } else {
                if (d.campoPadre) p.push_back(DbValue(codPadre));
                // The new key from the insert is kept for writing back after the commit.
                nuevas[i] = static_cast<int32_t>(t.InsertaOFalla(insert, d.campoId, p));
            }
        }
        t.Commit();
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        const std::optional<std::string> causaFalla = CausaFallaGrabacion(avisa, e);
        if (!causaFalla) throw;
        const std::string& porque = *causaFalla;
        if (causa) *causa = porque;
        return false;
    }
    // After the commit, new rows take their ids, every written row is named in cargadas for the
    // next save, and every mark is cleared.
    for (size_t i = 0; i < filas.size(); ++i) {
        if (nuevas[i] > 0) filas[i].id = nuevas[i];
        if (cargadas && filas[i].estado != 0 && filas[i].id > 0)
            cargadas->Nombra(filas[i].id, NombreGeo(nivel, filas[i].nombre));
        filas[i].estado = 0;
    }
    return true;
}

}  // namespace qsr
