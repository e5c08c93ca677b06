// The rows a window loaded, checked again by its save (see FilasCargadas.h).
#include "payroll/FilasCargadas.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <unordered_set>

#include "common/Msg.h"
#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaChanges.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// From this many rows checked, a save is one of many rows (GrabacionVigilada).
constexpr size_t kMuchasFilas = 64;

void AgregaNumero(std::string& s, char tipo, int64_t n) {
    char b[24];
    s += tipo;
    s.append(b, std::to_chars(b, b + sizeof b, n).ptr);
    s += ';';
}

// One value as exact text: a number that is whole is written as one
// whatever kind the engine gave it, other reals by their bits, texts with
// their length so no two rows' texts run into each other.
void AgregaValor(std::string& s, const DbValue& v) {
    switch (v.kind()) {
        case DbValue::Kind::Null: s += "n;"; return;
        case DbValue::Kind::Empty: s += "e;"; return;
        case DbValue::Kind::Integer: AgregaNumero(s, 'i', v.I64()); return;
        case DbValue::Kind::Real: {
            const double d = v.Dbl();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
                AgregaNumero(s, 'i', static_cast<int64_t>(d));
            else
                AgregaNumero(s, 'r', std::bit_cast<int64_t>(d));
            return;
        }
        case DbValue::Kind::Text:
        case DbValue::Kind::Blob:
            AgregaNumero(s, 't', static_cast<int64_t>(v.Raw().size()));
            s.back() = ':';
            s += v.Raw();
            s += ';';
            return;
    }
}

// The failure of a read or write of the guard's own, as the session kept
// it: thrown with its number and its description (the sentence before the
// engine's list of errors), which the save's message names once.
[[noreturn]] void FallaSentencia() {
    const std::string& texto = DbSession.LastErrText;
    std::string causa = TrimBlanks(texto.substr(0, texto.find('\t')));
    if (causa.empty()) causa = "La base de datos no confirmó la fila escrita.";
    throw QsrError(DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal, causa);
}

// Whose data a changed row of an employee holds: "los datos de Juan Pérez
// Soto (RUT 12.345.678-5)", or que when the row names no employee.
std::string QuienEmpleado(int32_t idEmpl, const std::string& que) {
    std::string quien = que;
    if (idEmpl > 0) {
        Consulta q("SELECT " + SqlNombreEmplSimple(true) + ", Rut FROM Empleados WHERE idEmpl=?",
                   {DbValue(idEmpl)});
        if (!q.Eof()) {
            quien = "los datos de " + ProperCase(TrimBlanks(q.Txt("Nombre")));
            if (q.Dbl("Rut") > 0) quien += " (RUT " + FmtRut(q.Dbl("Rut")) + ")";
        }
    }
    return quien;
}

// The same for a row named in the clerk's words: a row named by its values
// ("los valores de Marzo de 2024") is said as it is; "de el feriado" is
// written "del feriado".
std::string QuienFila(const std::string& fila) {
    if (fila.rfind("los ", 0) == 0) return fila;
    return fila.rfind("el ", 0) == 0 ? "los datos del " + fila.substr(3) : "los datos de " + fila;
}

// A change found after a save whose commit's answer never came: what was
// found (hecho: "Se cambiaron los datos de ..."), and that it may be that
// save's own doing, never another user's.
std::string MensajeIncierto(const std::string& hecho, bool agregada) {
    return hecho +
           (agregada ? " después de que esta ventana cargó los datos." : " después de que esta ventana los cargó.") +
           " Puede haberlo hecho su propia grabación anterior, de la que no se supo si quedó grabada: los valores "
           "guardados pueden ser los suyos. Lo que usted ingresó sigue en la ventana.\r\n"
           "Vuelva a cargar los datos para ver los valores guardados.";
}

}  // namespace

std::string MensajeFilaCambiada(int32_t idEmpl, const std::string& que, bool borrada) {
    return std::string("Otro usuario ") + (borrada ? "borró " : "cambió ") + QuienEmpleado(idEmpl, que) +
           " después de que esta ventana los cargó; lo que usted ingresó sigue en la ventana.\r\n"
           "Vuelva a cargar los datos para ver los valores guardados.";
}

std::string MensajeFilaCambiada(const std::string& fila, CambioFila cambio) {
    const std::string quien = cambio == CambioFila::Agregada ? fila : QuienFila(fila);
    const char* hizo = cambio == CambioFila::Cambiada ? "cambió " : cambio == CambioFila::Borrada ? "borró " : "agregó ";
    const char* cuando = cambio == CambioFila::Agregada ? " después de que esta ventana cargó los datos"
                                                        : " después de que esta ventana los cargó";
    return std::string("Otro usuario ") + hizo + quien + cuando +
           "; lo que usted ingresó sigue en la ventana.\r\n"
           "Vuelva a cargar los datos para ver los valores guardados.";
}

bool AvisaFilaCambiada(const std::string& rechazo, const CargaGuardados& carga) {
    if (!carga) {
        Informa({TipoAviso::Advertencia, rechazo});
        return false;
    }
    if (!Confirma(rechazo + "\r\n\r\n" + kMsgCargarGuardados, true, TipoAviso::Advertencia)) return false;
    carga();
    return true;
}

FilasCargadas::FilasCargadas(std::string tabla, std::string clave, std::string que)
    : tabla_(std::move(tabla)), clave_(std::move(clave)), que_(std::move(que)) {}

FilasCargadas::Filas FilasCargadas::FilasDe(Recordset& rs) const {
    // Every statement of a large save returns its rows here: the names are
    // compared as the engines spell them, plain ASCII.
    int colClave = -1, colEmpl = -1;
    const int columnas = rs.FieldCount();
    for (int i = 0; i < columnas; ++i) {
        const std::string nombre = rs.Fields(i).Name();
        if (EqualNoCase(nombre, clave_)) colClave = i;
        if (EqualNoCase(nombre, "idEmpl")) colEmpl = i;
    }
    if (colClave < 0) throw QsrError(kErrInternal, "La tabla " + tabla_ + " no tiene la columna " + clave_ + ".");
    Filas filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        Fila f;
        f.valores.reserve(static_cast<size_t>(columnas) * 12);
        for (int i = 0; i < columnas; ++i) AgregaValor(f.valores, rs.Fields(i).Value());
        if (colEmpl >= 0) f.idEmpl = rs.Fields(colEmpl).Value().Lng();
        if (orden_.empty()) filas[rs.Fields(colClave).Value().I64()] = std::move(f);
        else filas[rs.Fields(colClave).Value().I64()].valores += "|" + f.valores;
    }
    return filas;
}

FilasCargadas::Filas FilasCargadas::Lee(const DbRef& db, const std::string& donde, const DbParams& params,
                                        bool bloquea) const {
    std::string sql = "SELECT * FROM " + tabla_ + " WHERE ";
    sql += filtro_.empty() ? donde : "(" + donde + ") AND (" + filtro_ + ")";
    const bool servidor = bloquea && DbDialect(db) == kDialectServer;
    if (!orden_.empty()) sql += " ORDER BY " + clave_ + ", " + orden_;
    else if (servidor) sql += " ORDER BY " + clave_;
    if (servidor) sql += " FOR UPDATE";
    RecordsetPtr rs = OpenRs(db, sql, params, true);
    RsCloser cierre(rs);
    if (!rs) FallaSentencia();
    return FilasDe(*rs);
}

FilasCargadas::Filas FilasCargadas::LeeClaves(const DbRef& db, const std::vector<int64_t>& claves,
                                              bool bloquea) const {
    if (claves.empty()) return {};
    // The keys go as one bound value, so that the statement's text is the
    // same for any keys: the server prepares it once for the session, where
    // a text with the keys written in it would be prepared anew each save.
    std::string lista;
    for (int64_t c : claves) lista += (lista.empty() ? "" : ",") + std::to_string(c);
    if (DbDialect(db) == kDialectServer)
        return Lee(db, clave_ + " = ANY (CAST(? AS bigint ARRAY))", {DbValue("{" + lista + "}")}, bloquea);
    return Lee(db, clave_ + " IN (SELECT value FROM json_each(?))", {DbValue("[" + lista + "]")}, bloquea);
}

std::vector<int64_t> FilasCargadas::Claves() const {
    std::vector<int64_t> c;
    for (const auto& f : filas_) c.push_back(f.first);
    std::sort(c.begin(), c.end());
    return c;
}

std::vector<int64_t> FilasCargadas::ClavesDe(const std::vector<int32_t>& empleados) const {
    std::vector<int64_t> c;
    for (const auto& [clave, fila] : filas_)
        if (std::find(empleados.begin(), empleados.end(), fila.idEmpl) != empleados.end()) c.push_back(clave);
    std::sort(c.begin(), c.end());
    return c;
}

void FilasCargadas::JuntaFilas(std::string orden, std::string filtro) {
    orden_ = std::move(orden);
    filtro_ = std::move(filtro);
}

void FilasCargadas::Nombra(int64_t clave, std::string fila) {
    const auto it = filas_.find(clave);
    if (it != filas_.end()) it->second.fila = std::move(fila);
}

std::string FilasCargadas::Mensaje(const Fila& f, bool borrada) const {
    if (incierta_)
        return MensajeIncierto(std::string(borrada ? "Se borraron " : "Se cambiaron ") +
                                   (f.fila.empty() ? QuienEmpleado(f.idEmpl, que_) : QuienFila(f.fila)),
                               false);
    if (!f.fila.empty()) return MensajeFilaCambiada(f.fila, borrada ? CambioFila::Borrada : CambioFila::Cambiada);
    return MensajeFilaCambiada(f.idEmpl, que_, borrada);
}

void FilasCargadas::Olvida() {
    filas_.clear();
    incierta_ = false;
    inciertas_.clear();
}

void FilasCargadas::RecuerdaIncierta(Escritas escritas) {
    incierta_ = true;
    for (auto& [c, f] : escritas) inciertas_[c] = std::move(f);
}

void FilasCargadas::Toma(const std::string& donde, const DbParams& params) {
    if (tabla_.empty()) return;
    incierta_ = false;
    inciertas_.clear();
    for (auto& [clave, fila] : Lee(DbSession.Db, donde, params, false)) filas_[clave] = std::move(fila);
}

void FilasCargadas::TomaClaves(const std::vector<int64_t>& claves) {
    if (tabla_.empty()) return;
    std::vector<int64_t> faltan;
    for (int64_t c : claves)
        if (c > 0 && !filas_.count(c) && std::find(faltan.begin(), faltan.end(), c) == faltan.end())
            faltan.push_back(c);
    for (auto& [c, f] : LeeClaves(DbSession.Db, faltan, false)) filas_[c] = std::move(f);
}

void FilasCargadas::Comprueba(const DbRef& db, const std::vector<int64_t>& claves) const {
    std::vector<int64_t> vistas;
    std::unordered_set<int64_t> una;
    for (int64_t c : claves)
        if (filas_.count(c) && una.insert(c).second) vistas.push_back(c);
    // The rows a save whose outcome was not known wrote, in key order after
    // those of this save: read in the same statement.
    std::vector<int64_t> suyas;
    for (const auto& [c, f] : inciertas_)
        if (!una.count(c)) suyas.push_back(c);
    std::sort(suyas.begin(), suyas.end());
    std::vector<int64_t> leidas = vistas;
    leidas.insert(leidas.end(), suyas.begin(), suyas.end());
    if (leidas.empty()) return;
    // On the server the statement locks them in key order (Lee).
    const Filas ahora = LeeClaves(db, leidas, true);
    // The first changed row in the caller's order: the one the clerk reads
    // about is the first the save would have written.
    for (int64_t c : vistas) {
        const Fila& antes = filas_.at(c);
        const auto it = ahora.find(c);
        if (it == ahora.end()) throw FilaCambiada(Mensaje(antes, true), c, true);
        if (it->second.valores != antes.valores) throw FilaCambiada(Mensaje(antes, false), c, false);
    }
    for (int64_t c : suyas) {
        const auto it = ahora.find(c);
        const auto cargada = filas_.find(c);
        if (cargada == filas_.end()) {
            // A row that save added, stored now: saving again would add it twice.
            if (it != ahora.end())
                throw FilaCambiada(MensajeIncierto("Se agregaron " + QuienEmpleado(it->second.idEmpl, que_), true),
                                   c, false);
            continue;
        }
        if (it == ahora.end()) throw FilaCambiada(Mensaje(cargada->second, true), c, true);
        if (it->second.valores != cargada->second.valores) throw FilaCambiada(Mensaje(cargada->second, false), c, false);
    }
}

void FilasCargadas::CompruebaNueva(const std::string& donde, const DbParams& params, const std::string& fila) const {
    CompruebaNueva(DbSession.Db, donde, params, fila, true);
}

void FilasCargadas::CompruebaNueva(const DbRef& db, const std::string& donde, const DbParams& params,
                                   const std::string& fila, bool tomaTurno) const {
    if (tabla_.empty()) return;
    if (tomaTurno && DbDialect(db) == kDialectServer) {
        // Nothing locks a row that is not there yet: two saves adding one
        // key at once would both find it free.  Saves that add to a table
        // take their turns until their transactions end (the data file's
        // saves already do, one at a time), so the later one finds the row.
        RecordsetPtr turno = OpenRs(db, "SELECT pg_advisory_xact_lock(hashtext(?))",
                                    {DbValue("qsr.agrega." + LCase(tabla_))}, true);
        RsCloser cierreTurno(turno);
        if (!turno) FallaSentencia();
    }
    RecordsetPtr rs = OpenRs(db, "SELECT " + clave_ + " FROM " + tabla_ + " WHERE " + donde, params, true);
    RsCloser cierre(rs);
    if (!rs) FallaSentencia();
    for (; !rs->Eof(); rs->MoveNext()) {
        const int64_t c = rs->Fields(0).Value().I64();
        if (filas_.count(c)) continue;
        throw FilaCambiada(incierta_ ? MensajeIncierto("Se agregó " + fila, true)
                                     : MensajeFilaCambiada(fila, CambioFila::Agregada),
                           c, false);
    }
}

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
    if (n < 0) FallaSentencia();
    return n;
}

int64_t GrabacionVigilada::InsertaOFalla(const std::string& sql, const std::string& idColumn, const DbParams& params,
                                         bool bMsg) {
    const int64_t id = Inserta(sql, idColumn, params, bMsg);
    if (id <= 0) FallaSentencia();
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
