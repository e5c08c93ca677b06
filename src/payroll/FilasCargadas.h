// The stored rows a window loaded and may write back, as they were when it
// loaded them.  Several clerks share one server: a save that updates or
// deletes such a row first checks, inside its transaction, that the row
// still holds what the window loaded; a row another user changed or deleted
// in the meantime refuses the whole save (FilaCambiada), so that nobody's
// saved work is written over without a word.
//
// What is kept of a row is every stored column's value, read by the same
// query at load and at the check, so nothing depends on which columns the
// window writes and no stored file needs a column of its own.  The rows are
// read before the window's own query, so a change that slips in between
// refuses a save rather than being lost.  On the server the check locks the
// rows it reads (FOR UPDATE) until the save ends: a second save of the same
// rows waits for the first and then sees what it stored.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/QsrError.h"
#include "db/DbValue.h"

namespace qsr {

// A save refused because a row it would write changed since it was loaded.
// what() is the clerk's message: whose data, by whom, and what to do.
class FilaCambiada : public QsrError {
public:
    FilaCambiada(const std::string& mensaje, int64_t clave, bool borrada)
        : QsrError(kErrInternal, mensaje), clave_(clave), borrada_(borrada) {}
    int64_t Clave() const { return clave_; }
    bool Borrada() const { return borrada_; }

private:
    int64_t clave_;
    bool borrada_;
};

// The message of a changed (or deleted) row of an employee: names the
// employee and RUT, says another user changed it since the window loaded
// it and that loading again shows the stored values.  que: what the row is
// when it names no employee ("los parámetros del mes").
std::string MensajeFilaCambiada(int32_t idEmpl, const std::string& que, bool borrada);

class FilasCargadas {
public:
    FilasCargadas() = default;
    // The table and its whole-number key column; que names its rows in the
    // message when they have no idEmpl column.
    FilasCargadas(std::string tabla, std::string clave, std::string que = "los datos");

    // Reads the rows the condition selects (the text after WHERE, with
    // bound values) on the session's database and keeps what each holds,
    // besides what was kept of other rows.  Before the window's own query.
    void Toma(const std::string& donde, const DbParams& params);
    // Reads and keeps the rows of the keys not kept yet (rows a window
    // shows that its month's reading did not take).
    void TomaClaves(const std::vector<int64_t>& claves);
    // Forgets every row (a new search takes them again).
    void Olvida() { filas_.clear(); }
    bool Tiene(int64_t clave) const { return filas_.count(clave) != 0; }
    bool Vacia() const { return filas_.empty(); }
    // The keys kept, in ascending order.
    std::vector<int64_t> Claves() const;
    // The keys kept of the employees' rows, in ascending order.
    std::vector<int64_t> ClavesDe(const std::vector<int32_t>& empleados) const;

    // Inside the save's transaction, before it writes: each of the keys that
    // was loaded still holds what was kept; throws FilaCambiada for the
    // first that does not (changed or gone).  A key never loaded is not
    // looked at.  The rows stay locked on the server until the save ends.
    void Comprueba(const std::vector<int64_t>& claves) const;

    // Inside the save's transaction, after it wrote: what the keys hold now
    // (nothing for a deleted row), to be kept once the save commits.
    FilasCargadas Relee(const std::vector<int64_t>& claves) const;
    // After the commit: the reread rows replace what was kept of them, and
    // the keys reread without a row are forgotten.
    void Adopta(const FilasCargadas& releidas);

private:
    struct Fila {
        std::string valores;  // every column, one exact text
        int32_t idEmpl = 0;   // the employee the row belongs to, 0 none
    };
    // The rows of the keys as stored now.
    std::unordered_map<int64_t, Fila> Lee(const std::string& donde, const DbParams& params, bool bloquea) const;

    std::string tabla_;
    std::string clave_;
    std::string que_;
    std::unordered_map<int64_t, Fila> filas_;
    std::vector<int64_t> releidas_;  // Relee's keys, those without a row included
};

}  // namespace qsr
