// The list of Cajas de Compensación (see Cajas.h).
#include "params/Cajas.h"

#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {

// Ordered by name and then by key, so Cajas with the same name always come back in the same order.
std::string SqlListaCajas() { return "SELECT Caja, CodPrevired, CodDT, idCaja FROM Cajas ORDER BY Caja, idCaja"; }

bool PuedeEditarCajas(const PayrollContext& ctx) { return TienePriv(ctx, PrivDatosBasicos); }

// The snapshot covers the whole table ("1=1" matches every row) and is keyed by idCaja, with each
// key named by its Caja's trimmed name.
FilasCargadas CajasCargadas() {
    FilasCargadas c("Cajas", "idCaja");
    c.Toma("1=1", {});
    for (Consulta q("SELECT idCaja, Caja FROM Cajas"); !q.Eof(); q.MoveNext())
        c.Nombra(q.Lng("idCaja"), "la Caja de Compensación " + TrimBlanks(q.Txt("Caja")));
    return c;
}

bool GrabaCajas(const PayrollContext& ctx, const DbRef& db, const std::vector<FilaCaja>& filas,
                FilasCargadas* cargadas, std::string* causa) {
    // A user without the basic-data privilege gets false before anything is read or written, and
    // causa is left as it was.
    if (!PuedeEditarCajas(ctx)) return false;
    std::vector<int64_t> claves;
    // Only stored rows that are being changed and have a name are watched, because the loops below
    // skip nameless rows and new rows have no key yet.
    for (const FilaCaja& f : filas)
        if (f.estado == 'U' && f.id > 0 && !TrimBlanks(f.nombre).empty()) claves.push_back(f.id);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, claves, db);
        // Name and Previred code are each held by one Caja only.
        for (const FilaCaja& f : filas) {
            const std::string nombre = TrimBlanks(f.nombre);
            // Rows with a blank name and untouched rows are neither checked nor written.
            if (nombre.empty() || (f.estado != 'I' && f.estado != 'U')) continue;
            const std::string que = "la Caja de Compensación " + nombre;
            // Both the name and a non-empty Previred code are checked against rows another user
            // stored since the snapshot was taken.
            t.CompruebaNueva("Caja=?", {DbValue(nombre)}, que);
            if (!f.codPrevired.empty()) t.CompruebaNueva("CodPrevired=?", {DbValue(f.codPrevired)}, que);
        }
        for (const FilaCaja& f : filas) {
            const std::string nombre = TrimBlanks(f.nombre);
            if (nombre.empty() || (f.estado != 'I' && f.estado != 'U')) continue;
            // A directorate code of 0 and an empty Previred code are both bound as NULL.
            const DbValue codDT = f.codDT > 0 ? DbValue(f.codDT) : DbValue();
            const DbValue codPrevired = f.codPrevired.empty() ? DbValue() : DbValue(f.codPrevired);
            int32_t n = 0;
            if (f.estado == 'I')
                n = t.Ejecuta("INSERT INTO Cajas (Caja, CodPrevired, CodDT) VALUES (?, ?, ?)",
                              DbParams{DbValue(nombre), codPrevired, codDT});
            else
                n = t.Ejecuta("UPDATE Cajas SET Caja=?, CodPrevired=?, CodDT=? WHERE idCaja=?",
                              DbParams{DbValue(nombre), codPrevired, codDT, DbValue(f.id)});
            // A negative count means the statement failed, so the session's last error is thrown
            // as a QsrError for the catch below to handle.
            if (n < 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        }
        t.Commit();
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        const std::optional<std::string> causaFalla = CausaFallaGrabacion(avisa, e);
        // When CausaFallaGrabacion gives no cause, the exception is rethrown to the caller
        // unchanged.
        if (!causaFalla) throw;
        const std::string& porque = *causaFalla;
        SetErr(e);
        if (causa) *causa = porque;
        return false;
    }
    return true;
}

}  // namespace qsr
