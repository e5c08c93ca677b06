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
#include "db/DbSession.h"
#include "db/DbText.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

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

// The failure of a read or write of the guard's own, as the session kept
// it: thrown with its number and its description (the sentence before the
// engine's list of errors), which the save's message names once.
void FilasCargadas::FallaSentencia() {
    const std::string& texto = DbSession.LastErrText;
    std::string causa = TrimBlanks(texto.substr(0, texto.find('\t')));
    if (causa.empty()) causa = "La base de datos no confirmó la fila escrita.";
    throw QsrError(DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal, causa);
}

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

bool InformaFilaCambiada(const std::string& rechazo, const CargaGuardados& carga) {
    if (!carga) {
        Informa({TipoAviso::Advertencia, rechazo});
        return false;
    }
    if (!Confirma(rechazo + "\r\n\r\n" + kMsgCargarGuardados, true, TipoAviso::Advertencia)) return false;
    try {
        carga();
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr(e.what());
    }
    return true;
}

bool InformaFilaCambiada(const std::string& noGrabado, const FilaCambiada& e, const CargaGuardados& carga) {
    return InformaFilaCambiada(noGrabado + "\r\n\r\n" + e.what(), carga);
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

void FilasCargadas::AsientaIncierta() {
    for (const auto& [c, f] : inciertas_) {
        const auto it = filas_.find(c);
        // A row it added: nothing the check locked, and the server may yet
        // show it.
        if (it == filas_.end()) continue;
        if (!f || f->valores != it->second.valores) {
            incierta_ = false;
            inciertas_.clear();
            return;
        }
    }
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

}  // namespace qsr
