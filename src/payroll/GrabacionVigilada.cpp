// The save's transaction over the rows a window loaded (see GrabacionVigilada.h).
#include "payroll/GrabacionVigilada.h"

#include <cctype>

#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaChanges.h"

namespace qsr {

namespace {

// From this many rows checked, a save is one of many rows.
constexpr size_t kMuchasFilas = 64;

}  // namespace

GrabacionVigilada::GrabacionVigilada(FilasCargadas* cargadas, const std::vector<int64_t>& claves, const DbRef& db)
    : cargadas_(cargadas && !cargadas->tabla_.empty() ? cargadas : nullptr), db_(db), t_(db) {
    if (!cargadas_) return;
    cargadas_->Comprueba(db_, claves);
    for (int64_t c : claves)
        if (cargadas_->Tiene(c)) Conserva(c);
    // A save of a few rows (a card, a few lines) has them back with its
    // writes, sparing the server a round trip; one of many (a month's grid)
    // writes them plainly and reads them again in one statement at the
    // commit, which costs less than a row returned by each write.
    devuelve_ = cargadas_->orden_.empty() && conservar_.size() < kMuchasFilas;
}

void GrabacionVigilada::CompruebaNueva(const std::string& donde, const DbParams& params, const std::string& fila) {
    if (!cargadas_) return;
    cargadas_->CompruebaNueva(db_, donde, params, fila, !turno_);
    turno_ = true;
}

void GrabacionVigilada::Conserva(int64_t clave) {
    if (cargadas_ && clave > 0 && conservadas_.insert(clave).second) conservar_.push_back(clave);
}

void GrabacionVigilada::Releer(const std::vector<int64_t>& claves) {
    if (!cargadas_) return;
    for (int64_t c : claves) {
        Conserva(c);
        if (c > 0) releer_.insert(c);
    }
}

bool GrabacionVigilada::Conservada(int64_t clave) const {
    return conservadas_.count(clave) != 0;
}

char GrabacionVigilada::QueEscribe(const std::string& sql) const {
    if (!cargadas_ || !devuelve_) return 0;
    const char c = Clase(sql);
    // An update or a delete returns rows only to keep them: with none kept,
    // and none loaded, there is nothing for it to return.
    if (c != 'I' && conservar_.empty() && cargadas_->filas_.empty()) return 0;
    return c;
}

char GrabacionVigilada::Clase(const std::string& sql) const {
    // The statement's first words and the table it names.
    std::string_view palabras[3];
    size_t n = 0, i = 0;
    while (n < 3 && i < sql.size()) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        size_t fin = i;
        while (fin < sql.size() && !std::isspace(static_cast<unsigned char>(sql[fin])) && sql[fin] != '(') ++fin;
        if (fin == i) break;
        palabras[n++] = std::string_view(sql).substr(i, fin - i);
        i = fin;
    }
    const auto es = [&](size_t k, std::string_view p) { return k < n && EqualNoCase(palabras[k], p); };
    const auto tabla = [&](size_t k) { return k < n && EqualNoCase(palabras[k], cargadas_->tabla_); };
    if (es(0, "insert") && es(1, "into") && tabla(2)) return 'I';
    if (es(0, "delete") && es(1, "from") && tabla(2)) return 'D';
    // An update that joins other tables would return their columns too.
    if (es(0, "update") && tabla(1)) {
        for (size_t k = 0; k + 6 <= sql.size(); ++k)
            if (EqualNoCase(std::string_view(sql).substr(k, 6), " FROM ")) return 0;
        return 'U';
    }
    return 0;
}

int32_t GrabacionVigilada::Ejecuta(const std::string& sql, const DbParams& params, bool bMsg) {
    const char escribe = QueEscribe(sql);
    if (!escribe) return ExecSql(db_, sql, params, bMsg);
    // The rows as the statement left them, in the same round trip.
    RecordsetPtr rs =
        OpenRs(db_, InsertIdSql(sql, escribe == 'D' ? cargadas_->clave_ : std::string("*")), params, bMsg);
    RsCloser cierre(rs);
    if (!rs) return -1;
    int32_t n = 0;
    if (escribe == 'D') {
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            const int64_t c = rs->Fields(0).Value().I64();
            if (Conservada(c) || cargadas_->Tiene(c)) escritas_[c] = std::nullopt;
        }
    } else {
        for (auto& [c, f] : cargadas_->FilasDe(*rs)) {
            ++n;
            if (escribe == 'I') Conserva(c);
            if (Conservada(c) || cargadas_->Tiene(c)) escritas_[c] = std::move(f);
        }
    }
    DbSession.RecordsAffected = n;
    return n;
}

int32_t GrabacionVigilada::Escribe(const std::string& sql, const DbParams& params, bool bMsg) {
    const int32_t n = Ejecuta(sql, params, bMsg);
    if (n < 0) FilasCargadas::FallaSentencia();
    return n;
}

int64_t GrabacionVigilada::InsertaOFalla(const std::string& sql, const std::string& idColumn, const DbParams& params,
                                         bool bMsg) {
    const int64_t id = Inserta(sql, idColumn, params, bMsg);
    if (id <= 0) FilasCargadas::FallaSentencia();
    return id;
}

int64_t GrabacionVigilada::Inserta(const std::string& sql, const std::string& idColumn, const DbParams& params,
                                   bool bMsg) {
    // A row of the loaded table, kept by the window from now on.
    const bool laTabla = cargadas_ && EqualNoCase(idColumn, cargadas_->clave_) && Clase(sql) == 'I';
    if (laTabla && devuelve_) {
        const size_t antes = conservar_.size();
        if (Ejecuta(sql, params, bMsg) != 1 || conservar_.size() != antes + 1) return 0;
        return conservar_.back();
    }
    RecordsetPtr rs = OpenRs(db_, InsertIdSql(sql, idColumn), params, bMsg);
    RsCloser cierre(rs);
    const int64_t id = rs && !rs->Eof() ? rs->Fields(0).Value().I64() : 0;
    if (id > 0 && laTabla) Conserva(id);
    return id;
}

void GrabacionVigilada::Commit() {
    if (cargadas_) {
        std::vector<int64_t> faltan;
        for (int64_t c : conservar_)
            if (!escritas_.count(c) || releer_.count(c))
                faltan.push_back(c);
        FilasCargadas::Filas ahora = cargadas_->LeeClaves(db_, faltan, false);
        for (int64_t c : faltan) {
            const auto it = ahora.find(c);
            escritas_[c] = it == ahora.end() ? std::nullopt : std::optional<FilasCargadas::Fila>(std::move(it->second));
        }
    }
    try {
        t_.Commit();
    } catch (const std::exception& e) {
        // Stored or not, nobody knows: the window keeps the rows it loaded,
        // and its next check tells a change of them as possibly this save's.
        if (cargadas_ && EsConfirmacionIncierta(e)) cargadas_->RecuerdaIncierta(std::move(escritas_));
        throw;
    }
    if (!cargadas_) return;
    cargadas_->AsientaIncierta();
    // Only now, once the server has stored them, are they the window's.
    for (auto& [c, f] : escritas_) {
        if (!f) {
            cargadas_->filas_.erase(c);
            continue;
        }
        const auto it = cargadas_->filas_.find(c);
        if (it != cargadas_->filas_.end()) f->fila = std::move(it->second.fila);
        cargadas_->filas_[c] = std::move(*f);
    }
    escritas_.clear();
}

}  // namespace qsr
