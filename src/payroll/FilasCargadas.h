// The stored rows a window loaded and may write back, as they were when it
// loaded them.  Several clerks share one server: a save that updates or
// deletes such a row first checks, inside its transaction, that the row
// still holds what the window loaded; a row another user changed or deleted
// in the meantime refuses the whole save (FilaCambiada), so that nobody's
// saved work is written over without a word.
//
// What is kept of a row is every stored column's value, read by the same
// query at load and at the check (and returned so by the save's own
// statements), so nothing depends on which columns the window writes and
// no stored file needs a column of its own.  The rows are
// read before the window's own query, so a change that slips in between
// refuses a save rather than being lost.  On the server the check locks the
// rows it reads (FOR UPDATE) until the save ends: a second save of the same
// rows waits for the first and then sees what it stored.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/QsrError.h"
#include "db/DbSession.h"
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

// What another user did to a row a save would write.
enum class CambioFila : uint8_t { Cambiada, Borrada, Agregada };
// The same message for a row the clerk knows by what it is rather than by
// an employee: fila names it as the clerk reads it in the window ("la
// sucursal Centro", "el feriado del 18 de Septiembre de 2024").  A changed
// or deleted row is "los datos de" the row, unless its name already says
// "los ..." ("los valores de Marzo de 2024"); an added one is the row itself.
std::string MensajeFilaCambiada(const std::string& fila, CambioFila cambio);

// The way back to the stored values that a window gives with the refusal
// of a stale save: its own loading of them.  A window that holds its month
// or its lists while it has edits (or asks for a save before a search)
// cannot load again otherwise.
using CargaGuardados = std::function<void()>;

// The offer's question, for the windows and their tests.
inline constexpr const char* kMsgCargarGuardados =
    "¿Desea cargar ahora los valores guardados? Lo que usted ingresó se perderá; con «No» lo ingresado sigue "
    "en la ventana.";

// Tells the clerk a stale save's refusal (rechazo: that nothing was saved,
// who did what) and, with carga, offers to load the stored values now
// ("No", what a box answers when nobody is there, keeps the typed values;
// an error of the loading is shown).  True when the clerk took the offer.
bool InformaFilaCambiada(const std::string& rechazo, const CargaGuardados& carga);
// The same for a save's own sentence that nothing was saved (noGrabado)
// followed by the refusal's words.
bool InformaFilaCambiada(const std::string& noGrabado, const FilaCambiada& e, const CargaGuardados& carga);

class GrabacionVigilada;

class FilasCargadas {
public:
    FilasCargadas() = default;
    // The table and its whole-number key column; que names its rows in the
    // message when they have no idEmpl column.
    FilasCargadas(std::string tabla, std::string clave, std::string que = "los datos");

    // The rows of one key make one record (a company's option rows, kept by
    // the company's number): they are kept together, in the order of the
    // columns orden, and only those the condition filtro selects (the text
    // after WHERE, program text without bound values) count, at load and at
    // the check.  Set before the first Toma.
    void JuntaFilas(std::string orden, std::string filtro);

    // Reads the rows the condition selects (the text after WHERE, with
    // bound values) on the session's database and keeps what each holds,
    // besides what was kept of other rows.  Before the window's own query.
    // A load: a save whose outcome was not known is forgotten.
    void Toma(const std::string& donde, const DbParams& params);
    // Reads and keeps the rows of the keys not kept yet (rows a window
    // shows that its month's reading did not take).
    void TomaClaves(const std::vector<int64_t>& claves);
    // Names a kept row in the clerk's words ("la sucursal Centro"), for the
    // message about it; a row not named is told by its employee or by the
    // table's que.  A row a save writes keeps its name.
    void Nombra(int64_t clave, std::string fila);
    // Forgets every row (a new search takes them again), and a save whose
    // outcome was not known.
    void Olvida();
    bool Tiene(int64_t clave) const { return filas_.count(clave) != 0; }
    // The table the rows are kept of; empty for rows never taken.
    const std::string& Tabla() const { return tabla_; }
    // The keys kept, in ascending order.
    std::vector<int64_t> Claves() const;
    // The keys kept of the employees' rows, in ascending order.
    std::vector<int64_t> ClavesDe(const std::vector<int32_t>& empleados) const;

    // Inside a save's transaction, before it writes a row whose natural key
    // (the condition, with bound values) is new to the window: no stored row
    // has that key other than rows the window loaded, or else another user
    // added it since, and FilaCambiada naming fila (as for Nombra) is thrown
    // (after a save whose outcome was not known, saying it may be its own).
    // Checked before the table's own index would refuse the row with the
    // engine's words, or, where no index holds the key, take it twice.  A
    // save asks it through its GrabacionVigilada.
    void CompruebaNueva(const std::string& donde, const DbParams& params, const std::string& fila) const;

private:
    friend class GrabacionVigilada;
    struct Fila {
        std::string valores;  // every column, one exact text
        int32_t idEmpl = 0;   // the employee the row belongs to, 0 none
        std::string fila;     // the row in the clerk's words (Nombra), "" none
    };
    using Filas = std::unordered_map<int64_t, Fila>;

    using Escritas = std::unordered_map<int64_t, std::optional<Fila>>;

    // A failed read or write of the guard's own, as the session kept it:
    // thrown as QsrError with its number and description, which the save's
    // one message names.
    [[noreturn]] static void FallaSentencia();

    // The message about a kept row.
    std::string Mensaje(const Fila& f, bool borrada) const;
    // A save whose commit's answer never came: escritas, the rows as it
    // would have left them (nullopt: deleted), kept until the next load or
    // until a later save settles it (AsientaIncierta).
    void RecuerdaIncierta(Escritas escritas);
    // Once a save's check passed and its commit answered: that save is
    // known not to have been stored when a row it changed or deleted, which
    // the check read locked, still held what was loaded (a transaction is
    // stored whole or not at all), and it is forgotten; a change found from
    // then on is another user's.  One that only added rows stays until the
    // next load.
    void AsientaIncierta();
    // The rows the condition selects as stored now, on db; bloquea (inside
    // a save) locks them on the server until the save ends.
    Filas Lee(const DbRef& db, const std::string& donde, const DbParams& params, bool bloquea) const;
    // The same for a list of keys, in one statement whatever their number.
    Filas LeeClaves(const DbRef& db, const std::vector<int64_t>& claves, bool bloquea) const;
    // The rows of a result that holds the table's columns (a query's, or
    // those a write returns).
    Filas FilasDe(Recordset& rs) const;
    // Each of the keys that was loaded still holds what was kept; throws
    // FilaCambiada for the first that does not (changed or gone).  After a
    // save whose outcome was not known, the rows it wrote are looked at
    // too: one of them changed (or added) may be its own doing, and every
    // change found is told so.
    void Comprueba(const DbRef& db, const std::vector<int64_t>& claves) const;
    void CompruebaNueva(const DbRef& db, const std::string& donde, const DbParams& params, const std::string& fila,
                        bool tomaTurno) const;

    std::string tabla_;
    std::string clave_;
    std::string que_;
    std::string orden_;   // JuntaFilas: "" while each key is one row
    std::string filtro_;
    Filas filas_;
    // A save whose commit's answer never came since the last load, and the
    // rows as it would have left them.
    bool incierta_ = false;
    Escritas inciertas_;
};

}  // namespace qsr
