// The one transaction in which a save writes rows a window loaded: it checks
// them against what the window loaded before anything is written, and hands
// the window what was stored only once the commit has answered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "db/DbSession.h"
#include "db/DbValue.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

// The one way a save writes rows a window loaded.  Taken inside the save,
// it begins the save's transaction and checks there, before anything is
// written, that the rows the save changes or deletes still hold what the
// window loaded (FilaCambiada for the first that does not: nothing is
// written, and the window shows the refusal with InformaFilaCambiada).
// The save's statements go through it: in a save of a few rows those that
// write the loaded table return the rows they wrote within themselves (in a
// save of many, the rows are read again in one statement before the
// commit), and the window keeps them once Commit stores the save, so that
// its next save is checked against what this one stored.  Left without
// Commit (a refusal, an error, a return), the save is rolled back and the
// window keeps what it had.
//
// A read of its own that fails (a lost connection, a time-out) is told as
// its statements are (no box while the save holds a GuardadoQueAvisa) and
// thrown as QsrError with the database's number and description, for the
// save's one message to name.
//
// Without rows (nullptr, or rows never taken) it is the save's transaction
// alone.  On the server the check is one statement whatever the number of
// rows, and, in a save of a few rows, nothing else is sent for it but the
// turn taken once before the first new natural key.
class GrabacionVigilada {
public:
    GrabacionVigilada(FilasCargadas* cargadas, const std::vector<int64_t>& claves, const DbRef& db = DbSession.Db);
    ~GrabacionVigilada() = default;
    GrabacionVigilada(const GrabacionVigilada&) = delete;
    GrabacionVigilada& operator=(const GrabacionVigilada&) = delete;

    // A row the save adds: FilasCargadas::CompruebaNueva.
    void CompruebaNueva(const std::string& donde, const DbParams& params, const std::string& fila);

    // A statement of the save, as ExecSql runs it: the rows it wrote, or -1
    // (told when bMsg, unless the save tells its own failure: GuardadoQueAvisa).  One that writes the loaded table keeps what it
    // wrote for the window: the rows it inserted, and those it updated or
    // deleted among the rows the window keeps.
    int32_t Ejecuta(const std::string& sql, const DbParams& params, bool bMsg = true);
    // The same for a statement the save cannot do without: its failure
    // (told as Ejecuta tells it) throws QsrError with the database's number
    // and description, so that the save rolls back and can name the cause.
    int32_t Escribe(const std::string& sql, const DbParams& params, bool bMsg = true);
    // An INSERT of one row: the key (idColumn) it was given, 0 when it
    // failed (told when bMsg).
    int64_t Inserta(const std::string& sql, const std::string& idColumn, const DbParams& params, bool bMsg = true);
    // The same for a row the save cannot do without: a failure, or no key
    // read back, throws QsrError as Escribe does.
    int64_t InsertaOFalla(const std::string& sql, const std::string& idColumn, const DbParams& params,
                          bool bMsg = true);
    // Once checked, the rows are let go: a save whose caller keeps nothing
    // of what it writes (the replace import reads the month anew) commits
    // without reading them back, and they stay as they were taken.
    void SoloComprueba() { cargadas_ = nullptr; }
    // A stored row the window did not load that the save takes over (a row
    // kept out of the clerk's view, written anew): the window keeps it too.
    void Conserva(int64_t clave);
    // Kept rows that a step of the save writes besides its statements (the
    // removal of a stored result resets its re-liquidations): read again
    // before the commit, whatever a statement returned of them.
    void Releer(const std::vector<int64_t>& claves);

    // Stores the save.  Rows the window keeps that no statement returned
    // (written by a step of its own, or checked and left) are read again
    // first, and the window keeps the rows as stored once the commit has
    // answered.  A commit the server refused leaves the window as it was; one
    // whose answer never came (kDbConfirmacionIncierta, thrown on) leaves the
    // rows as loaded and has them remember it: the next save that finds a row
    // changed says that the stored values may be this save's.  A later save
    // that finds unchanged a row that one changed or deleted, and whose
    // commit answers, settles it: it was not stored.
    void Commit();

private:
    // What a statement writes of the loaded table: 'I', 'U', 'D', or 0;
    // QueEscribe only for a statement that returns what it wrote.
    char Clase(const std::string& sql) const;
    char QueEscribe(const std::string& sql) const;
    bool Conservada(int64_t clave) const;

    FilasCargadas* cargadas_;  // nullptr: nothing checked, nothing kept
    DbRef db_;
    DbTransaction t_;
    std::vector<int64_t> conservar_;  // checked, taken over or added, in that order
    std::unordered_set<int64_t> conservadas_;  // the same, to look up
    // The kept rows as the save left them; nullopt: deleted.
    std::unordered_map<int64_t, std::optional<FilasCargadas::Fila>> escritas_;
    std::unordered_set<int64_t> releer_;  // Releer
    bool turno_ = false;  // the server's turn for new keys is taken
    bool devuelve_ = false;  // the writes return their rows (a save of few rows)
};

}  // namespace qsr
