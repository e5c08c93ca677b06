// The rows a window loaded, checked again by its save (see FilasCargadas.h).
#include "payroll/FilasCargadas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Keys per statement of a check: a month of a large company in a few reads.
constexpr size_t kClavesPorLectura = 500;

// One value as exact text: a number that is whole is written as one
// whatever kind the engine gave it, other reals by their bits, texts with
// their length so no two rows' texts run into each other.
void AgregaValor(std::string& s, const DbValue& v) {
    switch (v.kind()) {
        case DbValue::Kind::Null: s += "n;"; return;
        case DbValue::Kind::Empty: s += "e;"; return;
        case DbValue::Kind::Integer: s += "i" + std::to_string(v.I64()) + ";"; return;
        case DbValue::Kind::Real: {
            const double d = v.Dbl();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
                s += "i" + std::to_string(static_cast<int64_t>(d)) + ";";
            } else {
                char b[24];
                std::snprintf(b, sizeof b, "r%016llx;",
                              static_cast<unsigned long long>(std::bit_cast<uint64_t>(d)));
                s += b;
            }
            return;
        }
        case DbValue::Kind::Text:
        case DbValue::Kind::Blob:
            s += "t" + std::to_string(v.Raw().size()) + ":" + v.Raw() + ";";
            return;
    }
}

std::string ListaClaves(const std::vector<int64_t>& claves, size_t desde, size_t hasta) {
    std::string s;
    for (size_t i = desde; i < hasta; ++i) s += (s.empty() ? "" : ",") + std::to_string(claves[i]);
    return s;
}

}  // namespace

std::string MensajeFilaCambiada(int32_t idEmpl, const std::string& que, bool borrada) {
    std::string quien = que;
    if (idEmpl > 0) {
        Consulta q("SELECT " + SqlNombreEmplSimple(true) + ", Rut FROM Empleados WHERE idEmpl=?",
                   {DbValue(idEmpl)});
        if (!q.Eof()) {
            quien = "los datos de " + ProperCase(TrimBlanks(q.Txt("Nombre")));
            if (q.Dbl("Rut") > 0) quien += " (RUT " + FmtRut(q.Dbl("Rut")) + ")";
        }
    }
    return std::string("Otro usuario ") + (borrada ? "borró " : "cambió ") + quien +
           " después de que esta ventana los cargó; lo que usted ingresó sigue en la ventana.\r\n"
           "Vuelva a cargar los datos para ver los valores guardados.";
}

std::string MensajeFilaCambiada(const std::string& fila, CambioFila cambio) {
    std::string quien = fila;
    // A row named by its values ("los valores de Marzo de 2024") is said as
    // it is; "de el feriado" is written "del feriado".
    if (cambio != CambioFila::Agregada && fila.rfind("los ", 0) != 0)
        quien = fila.rfind("el ", 0) == 0 ? "los datos del " + fila.substr(3) : "los datos de " + fila;
    const char* hizo = cambio == CambioFila::Cambiada ? "cambió " : cambio == CambioFila::Borrada ? "borró " : "agregó ";
    const char* cuando = cambio == CambioFila::Agregada ? " después de que esta ventana cargó los datos"
                                                        : " después de que esta ventana los cargó";
    return std::string("Otro usuario ") + hizo + quien + cuando +
           "; lo que usted ingresó sigue en la ventana.\r\n"
           "Vuelva a cargar los datos para ver los valores guardados.";
}

FilasCargadas::FilasCargadas(std::string tabla, std::string clave, std::string que)
    : tabla_(std::move(tabla)), clave_(std::move(clave)), que_(std::move(que)) {}

std::unordered_map<int64_t, FilasCargadas::Fila> FilasCargadas::Lee(const std::string& donde, const DbParams& params,
                                                                    bool bloquea) const {
    std::string sql = "SELECT * FROM " + tabla_ + " WHERE ";
    sql += filtro_.empty() ? donde : "(" + donde + ") AND (" + filtro_ + ")";
    const bool servidor = bloquea && SessionDialect() == kDialectServer;
    if (!orden_.empty()) sql += " ORDER BY " + clave_ + ", " + orden_;
    else if (servidor) sql += " ORDER BY " + clave_;
    if (servidor) sql += " FOR UPDATE";
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, params, true);
    RsCloser cierre(rs);
    if (!rs) throw QsrError(DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal, DbSession.LastErrText);
    int colClave = -1, colEmpl = -1;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const std::string nombre = LCase(rs->Fields(i).Name());
        if (nombre == LCase(clave_)) colClave = i;
        if (nombre == "idempl") colEmpl = i;
    }
    if (colClave < 0) throw QsrError(kErrInternal, "La tabla " + tabla_ + " no tiene la columna " + clave_ + ".");
    std::unordered_map<int64_t, Fila> filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        Fila f;
        for (int i = 0; i < rs->FieldCount(); ++i) AgregaValor(f.valores, rs->Fields(i).Value());
        if (colEmpl >= 0) f.idEmpl = rs->Fields(colEmpl).Value().Lng();
        if (orden_.empty()) filas[rs->Fields(colClave).Value().I64()] = std::move(f);
        else filas[rs->Fields(colClave).Value().I64()].valores += "|" + f.valores;
    }
    return filas;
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
    if (!f.fila.empty()) return MensajeFilaCambiada(f.fila, borrada ? CambioFila::Borrada : CambioFila::Cambiada);
    return MensajeFilaCambiada(f.idEmpl, que_, borrada);
}

void FilasCargadas::Toma(const std::string& donde, const DbParams& params) {
    if (tabla_.empty()) return;
    for (auto& [clave, fila] : Lee(donde, params, false)) filas_[clave] = std::move(fila);
}

void FilasCargadas::TomaClaves(const std::vector<int64_t>& claves) {
    if (tabla_.empty()) return;
    std::vector<int64_t> faltan;
    for (int64_t c : claves)
        if (c > 0 && !filas_.count(c) && std::find(faltan.begin(), faltan.end(), c) == faltan.end())
            faltan.push_back(c);
    for (size_t i = 0; i < faltan.size(); i += kClavesPorLectura) {
        const size_t fin = std::min(faltan.size(), i + kClavesPorLectura);
        for (auto& [c, f] : Lee(clave_ + " IN (" + ListaClaves(faltan, i, fin) + ")", {}, false))
            filas_[c] = std::move(f);
    }
}

void FilasCargadas::Comprueba(const std::vector<int64_t>& claves) const {
    std::vector<int64_t> vistas;
    for (int64_t c : claves)
        if (filas_.count(c) && std::find(vistas.begin(), vistas.end(), c) == vistas.end()) vistas.push_back(c);
    if (vistas.empty()) return;
    std::vector<int64_t> orden = vistas;
    std::sort(orden.begin(), orden.end());
    std::unordered_map<int64_t, Fila> ahora;
    for (size_t i = 0; i < orden.size(); i += kClavesPorLectura) {
        const size_t fin = std::min(orden.size(), i + kClavesPorLectura);
        for (auto& [c, f] : Lee(clave_ + " IN (" + ListaClaves(orden, i, fin) + ")", {}, true))
            ahora[c] = std::move(f);
    }
    // The first changed row in the caller's order: the one the clerk reads
    // about is the first the save would have written.
    for (int64_t c : vistas) {
        const Fila& antes = filas_.at(c);
        const auto it = ahora.find(c);
        if (it == ahora.end()) throw FilaCambiada(Mensaje(antes, true), c, true);
        if (it->second.valores != antes.valores) throw FilaCambiada(Mensaje(antes, false), c, false);
    }
}

void FilasCargadas::CompruebaNueva(const std::string& donde, const DbParams& params, const std::string& fila) const {
    if (tabla_.empty()) return;
    if (SessionDialect() == kDialectServer) {
        // Nothing locks a row that is not there yet: two saves adding one
        // key at once would both find it free.  Saves that add to a table
        // take their turns until their transactions end (the data file's
        // saves already do, one at a time), so the later one finds the row.
        RecordsetPtr turno = OpenRs(DbSession.Db, "SELECT pg_advisory_xact_lock(hashtext(?))",
                                    {DbValue("qsr.agrega." + LCase(tabla_))}, true);
        RsCloser cierreTurno(turno);
        if (!turno) throw QsrError(DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal, DbSession.LastErrText);
    }
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT " + clave_ + " FROM " + tabla_ + " WHERE " + donde, params, true);
    RsCloser cierre(rs);
    if (!rs) throw QsrError(DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal, DbSession.LastErrText);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int64_t c = rs->Fields(0).Value().I64();
        if (!filas_.count(c)) throw FilaCambiada(MensajeFilaCambiada(fila, CambioFila::Agregada), c, false);
    }
}

FilasCargadas FilasCargadas::Relee(const std::vector<int64_t>& claves) const {
    FilasCargadas r(tabla_, clave_, que_);
    r.JuntaFilas(orden_, filtro_);
    if (tabla_.empty()) return r;
    for (int64_t c : claves)
        if (c > 0) r.releidas_.push_back(c);
    for (size_t i = 0; i < r.releidas_.size(); i += kClavesPorLectura) {
        const size_t fin = std::min(r.releidas_.size(), i + kClavesPorLectura);
        for (auto& [c, f] : Lee(clave_ + " IN (" + ListaClaves(r.releidas_, i, fin) + ")", {}, false))
            r.filas_[c] = std::move(f);
    }
    return r;
}

void FilasCargadas::Adopta(const FilasCargadas& releidas) {
    if (tabla_.empty()) {
        *this = FilasCargadas(releidas.tabla_, releidas.clave_, releidas.que_);
        JuntaFilas(releidas.orden_, releidas.filtro_);
    }
    for (int64_t c : releidas.releidas_) {
        const auto it = releidas.filas_.find(c);
        if (it == releidas.filas_.end()) {
            filas_.erase(c);
        } else {
            std::string fila = filas_.count(c) ? filas_[c].fila : std::string();
            filas_[c] = it->second;
            if (filas_[c].fila.empty()) filas_[c].fila = std::move(fila);
        }
    }
}

}  // namespace qsr
